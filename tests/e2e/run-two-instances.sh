#!/bin/sh
# A second game started on the data folder of a running one: it says that the game is already
# running there (log and on-screen notice), plays on without writing, and the first one's save
# stays whole.
#   run-two-instances.sh GAME SAVE_TOOL CONTENT DATA SECOND_SCRIPT
set -u
game=$1 tool=$2 content=$3 data=$4 script=$5
rm -rf "$data"
mkdir -p "$data"
"$tool" "$content" "$data" write Level=2 Coins=420 || exit 1

# The first instance plays far longer than the second needs and is stopped at the end.
"$game" --headless --content "$content" --data-dir "$data" --seconds 100000 >/dev/null 2>&1 &
first=$!
tries=0
until grep -qF "Game save file successfully loaded" "$data/Player.log" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$first" 2>/dev/null; then
        echo "the first instance did not load its save" >&2
        kill "$first" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done

"$game" --headless --content "$content" --data-dir "$data" --script "$script"
status=$?
kill "$first"
wait "$first" 2>/dev/null
if [ "$status" -ne 0 ]; then
    echo "the second instance failed (status $status)" >&2
    exit 1
fi
"$tool" "$content" "$data" expect Level=2 Coins=420
