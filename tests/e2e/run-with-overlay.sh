#!/bin/sh
# Runs the game on a copy of the real content with a fixture folder laid over it, so a fixture
# scene places the game's own templates.
#   run-with-overlay.sh GAME CONTENT OVERLAY WORK_DIR ARGS...
set -u
game=$1 content=$2 overlay=$3 work=$4
shift 4
rm -rf "$work"
mkdir -p "$work/data"
cp -R "$content" "$work/content"
cp -R "$overlay"/. "$work/content/"
exec "$game" --content "$work/content" --data-dir "$work/data" "$@"
