#!/bin/sh
# Runs spotlight_shot in a window under Xvfb and checks its screenshot with pixel probes.
#   run-spotlight-shot.sh SHOT_TOOL PROBE CONTENT OUT_DIR PROBE...
set -eu
tool=$1 probe=$2 content=$3 out=$4
shift 4
mkdir -p "$out"
shot="$out/spotlight.png"
rm -f "$shot"
flock "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" "$tool" "$content" "$out/data" "$shot"
"$probe" "$shot" "$@"
