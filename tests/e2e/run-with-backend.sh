#!/bin/sh
# Runs the game (through run-game.sh) against the stand-in backend on loopback, then checks the
# reviews it stored: RECORD_TEXT must be among them (empty: none may have arrived).
#   run-with-backend.sh REVIEW_MODE RECORD_TEXT STATUS STDERR_TEXT GAME ARGS...
set -u
mode=$1 text=$2
shift 2
work=$(mktemp -d)
python3 "$(dirname "$0")/stand-in-backend.py" "$work/port" "$work/reviews" "$mode" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.05; done
[ -f "$work/port" ] || { echo "the stand-in backend did not start" >&2; exit 1; }
QUILLON_CORE_URL="http://127.0.0.1:$(cat "$work/port")" "$(dirname "$0")/run-game.sh" "$@" || exit 1
touch "$work/reviews"
if [ -z "$text" ]; then
    [ -s "$work/reviews" ] && { echo "unexpected reviews:" >&2; cat "$work/reviews" >&2; exit 1; }
elif ! grep -qF -- "$text" "$work/reviews"; then
    echo "no stored review holds: $text" >&2
    cat "$work/reviews" >&2
    exit 1
fi
exit 0
