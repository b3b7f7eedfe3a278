#!/bin/sh
# Runs the game binary and checks its exit status and, optionally, a text its error output holds.
#   run-game.sh STATUS STDERR_TEXT GAME ARGS...   (STDERR_TEXT empty: not checked)
set -u
status=$1 text=$2
shift 2
errors=$(mktemp)
"$@" 2>"$errors"
actual=$?
cat "$errors" >&2
if [ "$actual" -ne "$status" ]; then
    echo "expected exit status $status, got $actual" >&2
    rm -f "$errors"
    exit 1
fi
if [ -n "$text" ] && ! grep -qF -- "$text" "$errors"; then
    echo "expected the error output to hold: $text" >&2
    rm -f "$errors"
    exit 1
fi
rm -f "$errors"
