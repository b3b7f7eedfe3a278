#!/bin/sh
# Runs the game (through run-game.sh) against the stand-in backend on loopback, whose review
# answers cannot be processed.
#   run-with-backend.sh STATUS STDERR_TEXT GAME ARGS...
set -u
work=$(mktemp -d)
python3 "$(dirname "$0")/stand-in-backend.py" "$work/port" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.05; done
[ -f "$work/port" ] || { echo "the stand-in backend did not start" >&2; exit 1; }
QUILLON_CORE_URL="http://127.0.0.1:$(cat "$work/port")" "$(dirname "$0")/run-game.sh" "$@"
