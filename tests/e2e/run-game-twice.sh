#!/bin/sh
# Runs the game twice on one fresh data folder, each run with its own input script, and fails
# when either run does: what the first run saved must be there for the second.
#   run-game-twice.sh GAME DATA_DIR FIRST_SCRIPT SECOND_SCRIPT ARGS...
set -u
game=$1 data=$2 first=$3 second=$4
shift 4
rm -rf "$data"
"$game" --data-dir "$data" --script "$first" "$@" || { echo "first run failed" >&2; exit 1; }
"$game" --data-dir "$data" --script "$second" "$@" || { echo "second run failed" >&2; exit 1; }
