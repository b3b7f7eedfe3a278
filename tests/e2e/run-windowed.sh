#!/bin/sh
# run-game.sh in a real window under Xvfb. xvfb-run -a picks its display number racily, so
# parallel CTest runs take turns.
#   run-windowed.sh STATUS STDERR_TEXT GAME ARGS...
set -eu
exec flock -o "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$(dirname "$0")/run-game.sh" "$@"
