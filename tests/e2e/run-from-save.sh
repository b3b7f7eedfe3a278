#!/bin/sh
# Plays a script through the real game binary from a prepared save, then checks the save file
# the run left behind. SECONDS bounds the run; a script may end it earlier with `quit`.
#   run-from-save.sh GAME SAVE_TOOL CONTENT DATA_DIR SCRIPT SECONDS PREPARED... -- EXPECTED...
#   (PREPARED and EXPECTED are KEY=VALUE pairs of save_file_tool)
set -eu
game=$1 tool=$2 content=$3 data=$4 script=$5 seconds=$6
shift 6
prepared=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    prepared="$prepared $1"
    shift
done
[ $# -gt 0 ] && shift
rm -rf "$data"
mkdir -p "$data"
# shellcheck disable=SC2086
"$tool" "$content" "$data" write $prepared
"$game" --headless --content "$content" --data-dir "$data" --script "$script" --seconds "$seconds"
"$tool" "$content" "$data" expect "$@"
