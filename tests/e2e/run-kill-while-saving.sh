#!/bin/sh
# The real game killed with SIGKILL at random moments while it saves its settings over and over
# (each save a new music volume): every restart reads a whole record, the old one or the new
# one, never a reset; and a normal start afterwards leaves no temporary save file behind.
#   run-kill-while-saving.sh GAME SAVE_TOOL CONTENT DATA KILLS MAX_DELAY_MS
set -u
game=$1 tool=$2 content=$3 data=$4 kills=$5 max_delay=$6
rm -rf "$data"
mkdir -p "$data/folder"
folder=$data/folder
"$tool" "$content" "$folder" write Level=3 Coins=750 || exit 1

# Settings opened, the music slider moved, saved, and again, until the kill comes.
script=$data/save-loop.script
{
    echo "at 0.6"
    echo "tap Canvas/SidePanel/SettingsButton"
    round=0
    while [ "$round" -lt 400 ]; do
        step=$((round % 2 * 2 - 1))
        echo "wait 0.05"
        echo "drag GameSettings/Panel/Window/MusicSlider $((step * 60)) 0 0.02"
        echo "wait 0.05"
        echo "tap GameSettings/Panel/Window/Save"
        echo "wait 0.05"
        echo "tap Canvas/SidePanel/SettingsButton"
        round=$((round + 1))
    done
    echo "quit"
} >"$script"

fail() {
    echo "$1" >&2
    [ -f "$2" ] && cat "$2" >&2
    exit 1
}

# A whole record read at start, or none at all (killed before it read): never a broken one.
check_start() {
    if grep -qE "save file is invalid|save file could not be read|Deleting current save file" "$1"; then
        fail "a restart did not read the old or the new record" "$1"
    fi
}

output=$data/run.out
left=0
kill_round=0
while [ "$kill_round" -lt "$kills" ]; do
    delay=$(($(od -An -N2 -tu2 /dev/urandom) % max_delay))
    "$game" --headless --content "$content" --data-dir "$folder" --scene MainMenu \
        --script "$script" >"$output" 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' "$delay")"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check_start "$output"
    if ls "$folder"/SaveData.sav.tmp-* >/dev/null 2>&1; then left=$((left + 1)); fi
    kill_round=$((kill_round + 1))
done
echo "$left of $kills kills came in the middle of a save (a temporary file was left)"

"$game" --headless --content "$content" --data-dir "$folder" --scene MainMenu --frames 5 \
    >"$output" 2>&1 || fail "the run after the kills failed" "$output"
check_start "$output"
grep -qF "Game save file successfully loaded" "$output" || fail "the save was not loaded" "$output"
if ls "$folder"/SaveData.sav.tmp* >/dev/null 2>&1; then
    fail "temporary save files are left after a normal start" "$output"
fi
[ -e "$folder/SaveData.sav.corrupt" ] && fail "a save was found corrupt" "$output"
"$tool" "$content" "$folder" expect Level=3 Coins=750
