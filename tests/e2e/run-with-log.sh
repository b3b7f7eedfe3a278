#!/bin/sh
# Runs the game through run-game.sh, then checks the Player.log it wrote: the file exists, its
# first line holds FIRST_LINE_TEXT and some line holds LOG_TEXT.
#   run-with-log.sh LOG_FILE FIRST_LINE_TEXT LOG_TEXT STATUS STDERR_TEXT GAME ARGS...
set -u
log=$1 first=$2 text=$3
shift 3
rm -f "$log"
"$(dirname "$0")/run-game.sh" "$@" || exit 1
if [ ! -f "$log" ]; then
    echo "no Player.log at $log" >&2
    exit 1
fi
if ! head -n 1 "$log" | grep -qF -- "$first"; then
    echo "the first line of $log does not hold: $first" >&2
    head -n 1 "$log" >&2
    exit 1
fi
if ! grep -qF -- "$text" "$log"; then
    echo "$log does not hold: $text" >&2
    exit 1
fi
