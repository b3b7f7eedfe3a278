#!/bin/sh
# Takes a screenshot of a fixture scene in a real window under Xvfb (Mesa's software GL) and
# checks it with pixel probes.
#   run-visual-test.sh GAME PROBE CONTENT SCENE OUT_DIR PROBE...
# VISUAL_SHOT_AT sets the screenshot time [seconds, default 0.5], for scenes that fade in;
# VISUAL_GAME_ARGS adds options to the game's command line.
set -eu
game=$1 probe=$2 content=$3 scene=$4 out=$5
shift 5
mkdir -p "$out"
shot="$out/$scene.png"
rm -f "$shot"
# The data folder is the test's own, so no user's saves or preferences are touched. xvfb-run -a
# picks its display number racily, so parallel CTest runs take turns.
flock -o "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" "$game" --content "$content" --scene "$scene" \
    --data-dir "$out/data" --screenshot "$shot" --screenshot-at "${VISUAL_SHOT_AT:-0.5}" --seconds 30 --log-level warning ${VISUAL_GAME_ARGS:-}
if [ ! -f "$shot" ]; then
    echo "no screenshot was written to $shot" >&2
    exit 1
fi
"$probe" "$shot" "$@"
