#!/bin/sh
# Shows a sandbox overlay over the fixture scene in a real window under Xvfb, takes a screenshot
# and checks it with pixel probes. The fixture's content gets the game's sandbox resources, so
# the overlays drawn are the shipped templates.
#   run-sandbox-shot.sh GAME PROBE FIXTURE SANDBOX_RESOURCES SCRIPT SHOT_AT OUT_DIR PROBE...
set -eu
game=$1 probe=$2 fixture=$3 sandbox=$4 script=$5 at=$6 out=$7
shift 7
rm -rf "$out"
mkdir -p "$out/content/resources"
cp -R "$fixture/." "$out/content/"
cp -R "$sandbox" "$out/content/resources/Sandbox"
shot="$out/shot.png"
seconds=$(awk "BEGIN { print $at + 1 }")
flock "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" "$game" \
    --content "$out/content" --scene AdStage --script "$script" --data-dir "$out/data" \
    --screenshot "$shot" --screenshot-at "$at" --seconds "$seconds" --log-level error
if [ ! -f "$shot" ]; then
    echo "no screenshot was written to $shot" >&2
    exit 1
fi
"$probe" "$shot" "$@"
