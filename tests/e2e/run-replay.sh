#!/bin/sh
# Records a scripted run in a real window under Xvfb, replays the recording headless and checks
# that the replay took the same path: the replay's own comparison passes, and a recording of the
# replay holds the same log lines and save record and player positions within 1e-4. The replay
# F9 kept midway replays too. Then a copy with one feed removed must diverge, reported at the
# first check after the edit.
#   run-replay.sh GAME OUT SCRIPT GAME_ARGS...
set -eu
game=$1 out=$2 script=$3
shift 3
rm -rf "$out"
mkdir -p "$out"

flock "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" "$@" --window 960x540 --script "$script" --record "$out/recording.script" \
    --data-dir "$out/recorded"
grep -q '^check-player ' "$out/recording.script" || {
    echo "the recording holds no player position" >&2
    exit 1
}

"$game" --headless "$@" --replay "$out/recording.script" --record "$out/replayed.script" \
    --data-dir "$out/replayed" 2>"$out/replay.err" || {
    cat "$out/replay.err" >&2
    echo "the replay of the recording failed" >&2
    exit 1
}
"$(dirname "$0")/compare-replay.sh" "$out"

# F9 in the window kept the play up to then; that replays too.
for kept in "$out"/recorded/replays/*.script; do
    [ -f "$kept" ] || { echo "F9 kept no replay in the data folder" >&2; exit 1; }
    "$game" --headless "$@" --replay "$kept" --data-dir "$out/kept" 2>"$out/kept.err" || {
        cat "$out/kept.err" >&2
        echo "the replay F9 kept does not replay" >&2
        exit 1
    }
done

# Remove the first press of a pointer: what it started never happens.
edit=$(grep -n '^pointer-down ' "$out/recording.script" | head -n 1 | cut -d: -f1)
[ -n "$edit" ] || { echo "the recording holds no pointer press" >&2; exit 1; }
sed "${edit}d" "$out/recording.script" >"$out/edited.script"
expected=$(tail -n +"$edit" "$out/recording.script" | grep -m 1 '^check-player ' | cut -d' ' -f2)
if "$game" --headless "$@" --replay "$out/edited.script" --data-dir "$out/edited" \
    2>"$out/edited.err"; then
    echo "the edited recording replayed without a divergence" >&2
    exit 1
fi
grep -F "diverged at frame $expected:" "$out/edited.err" || {
    cat "$out/edited.err" >&2
    echo "expected the divergence at frame $expected" >&2
    exit 1
}
