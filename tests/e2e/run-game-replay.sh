#!/bin/sh
# Plays a script through the real game from a prepared save, recorded with --record (in a window
# under Xvfb, or headless), checks the save file the run left, then replays the recording
# headless from the same prepared save and checks that the replay took the same path: its own
# comparison passes, and a recording of the replay holds the same log lines, scenes, save record
# and player positions (within 1e-4), and leaves the same save file.
#   run-game-replay.sh GAME SAVE_TOOL CONTENT OUT SCRIPT SECONDS window|headless PREPARED...
#                      -- EXPECTED...
#   (PREPARED and EXPECTED are KEY=VALUE pairs of save_file_tool)
set -eu
game=$1 tool=$2 content=$3 out=$4 script=$5 seconds=$6 mode=$7
shift 7
prepared=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    prepared="$prepared $1"
    shift
done
[ $# -gt 0 ] && shift
rm -rf "$out"
mkdir -p "$out/recorded" "$out/replayed"
# shellcheck disable=SC2086
"$tool" "$content" "$out/recorded" write $prepared
# shellcheck disable=SC2086
"$tool" "$content" "$out/replayed" write $prepared

if [ "$mode" = window ]; then
    # A fixed frame time keeps the level's events on the script's timeline however slowly the
    # machine draws.
    play() {
        flock -o "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" \
            "$game" --window 960x540 --frame-time 0.0166667 "$@"
    }
else
    play() { "$game" --headless "$@"; }
fi
play --content "$content" --data-dir "$out/recorded" --script "$script" --seconds "$seconds" \
    --record "$out/recording.script"
"$tool" "$content" "$out/recorded" expect "$@"
# A run that reached the level has its player's positions to compare.
if grep -q '^check-scene [0-9]* "GamePlay"' "$out/recording.script" &&
    ! grep -q '^check-player ' "$out/recording.script"; then
    echo "the recording holds no player position" >&2
    exit 1
fi

"$game" --headless --content "$content" --data-dir "$out/replayed" \
    --replay "$out/recording.script" --record "$out/replayed.script" 2>"$out/replay.err" || {
    cat "$out/replay.err" >&2
    echo "the replay of the recording failed" >&2
    exit 1
}
"$(dirname "$0")/compare-replay.sh" "$out"
