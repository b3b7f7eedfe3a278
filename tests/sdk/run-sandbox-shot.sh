#!/bin/sh
# Runs an input script over the fixture scene with the game's sandbox resources, so the overlays
# are the shipped templates. With SHOT_AT "-" the run is headless and passes when the script
# does; otherwise it is a real window under Xvfb whose screenshot at SHOT_AT is checked with
# pixel probes.
#   run-sandbox-shot.sh GAME PROBE FIXTURE SANDBOX_RESOURCES SCRIPT SHOT_AT OUT_DIR PROBE...
set -eu
game=$1 probe=$2 fixture=$3 sandbox=$4 script=$5 at=$6 out=$7
shift 7
rm -rf "$out"
mkdir -p "$out/content/resources"
cp -R "$fixture/." "$out/content/"
cp -R "$sandbox" "$out/content/resources/Sandbox"
if [ "$at" = "-" ]; then
    exec "$game" --headless --content "$out/content" --scene AdStage --script "$script" \
        --data-dir "$out/data" --seconds 60 --log-level warning
fi
shot="$out/shot.png"
seconds=$(awk "BEGIN { print $at + 1 }")
flock -o "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" "$game" \
    --content "$out/content" --scene AdStage --script "$script" --data-dir "$out/data" \
    --screenshot "$shot" --screenshot-at "$at" --seconds "$seconds" --log-level error
if [ ! -f "$shot" ]; then
    echo "no screenshot was written to $shot" >&2
    exit 1
fi
"$probe" "$shot" "$@"
