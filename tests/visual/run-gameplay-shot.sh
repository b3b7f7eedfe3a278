#!/bin/sh
# Plays the game from its first scene under Xvfb with an input script, takes a screenshot at a
# given time and checks it with pixel probes: how the visual tests reach a gameplay screen through
# the menus, as a player does.
#   run-gameplay-shot.sh GAME PROBE CONTENT SCRIPT SHOT_AT OUT_DIR PROBE...
# VISUAL_SCREEN sets the display's size [default 1280x720]; VISUAL_OPTIONS adds options of the
# game (a window size, a first scene other than the splash). VISUAL_SAVE (KEY=VALUE pairs of
# save_file_tool, at VISUAL_SAVE_TOOL) starts the run from a save that has reached a later level.
set -eu
game=$1 probe=$2 content=$3 script=$4 at=$5 out=$6
shift 6
mkdir -p "$out"
shot="$out/shot.png"
rm -rf "$shot" "$out/data"
if [ -n "${VISUAL_SAVE:-}" ]; then
    mkdir -p "$out/data"
    # shellcheck disable=SC2086
    "$VISUAL_SAVE_TOOL" "$content" "$out/data" write $VISUAL_SAVE
fi
# The run lasts one second past the shot; parallel CTest runs take turns on Xvfb.
seconds=$(awk "BEGIN { print $at + 1 }")
# shellcheck disable=SC2086
flock -o "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 ${VISUAL_SCREEN:-1280x720}x24" \
    "$game" --content "$content" ${VISUAL_OPTIONS:-} --script "$script" --data-dir "$out/data" \
    --screenshot "$shot" --screenshot-at "$at" --seconds "$seconds" --log-level error
if [ ! -f "$shot" ]; then
    echo "no screenshot was written to $shot" >&2
    exit 1
fi
"$probe" "$shot" "$@"
