#!/bin/sh
# Plays each layout script headless at one window size, each from a fresh save, and fails when
# any of them fails (the game prints the faults it found).
#   run-layout.sh GAME DATA_DIR WINDOW INSETS SCRIPT...   (INSETS: L,T,R,B pixels, or - for none)
set -u
game=$1 data=$2 window=$3 insets=$4
shift 4
failed=0
for script in "$@"; do
    rm -rf "$data"
    mkdir -p "$data"
    set -- --headless --window "$window" --script "$script" --data-dir "$data" --log-level error
    [ "$insets" != "-" ] && set -- "$@" --safe-area-insets "$insets"
    if ! "$game" "$@"; then
        echo "layout faults at $window in $script" >&2
        failed=1
    fi
done
exit $failed
