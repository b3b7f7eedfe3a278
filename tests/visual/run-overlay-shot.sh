#!/bin/sh
# Screenshots a fixture scene that places the game's own templates: a copy of the real content
# with the fixture folder laid over it, then run-visual-test.sh on that copy.
#   run-overlay-shot.sh GAME PROBE CONTENT OVERLAY SCENE OUT_DIR PROBE...
set -eu
game=$1 probe=$2 content=$3 overlay=$4 scene=$5 out=$6
shift 6
rm -rf "$out/content"
mkdir -p "$out"
cp -R "$content" "$out/content"
cp -R "$overlay"/. "$out/content/"
exec "$(dirname "$0")/run-visual-test.sh" "$game" "$probe" "$out/content" "$scene" "$out" "$@"
