#!/bin/sh
# The save file as the real game meets it on start-up: a tampered file is kept aside and replaced
# by the defaults, a legacy plain file is converted into the new file and deleted.
#   run-save-files.sh GAME SAVE_TOOL CONTENT DATA TAMPERED_SCRIPT
set -eu
game=$1 tool=$2 content=$3 data=$4 tampered_script=$5

rm -rf "$data"
mkdir -p "$data/tampered" "$data/legacy"

# Written with the kit's own code, then spoiled in the middle.
"$tool" "$content" "$data/tampered" write Level=5 Coins=900
printf 'spoiled' | dd of="$data/tampered/SaveData.sav" bs=1 seek=10 conv=notrunc 2>/dev/null
cp "$data/tampered/SaveData.sav" "$data/spoiled.sav"
"$game" --headless --content "$content" --data-dir "$data/tampered" --script "$tampered_script"
"$tool" "$content" "$data/tampered" expect Level=1 Coins=0
if ! cmp -s "$data/spoiled.sav" "$data/tampered/SaveData.sav.corrupt"; then
    echo "the tampered save file was not kept as SaveData.sav.corrupt" >&2
    exit 1
fi

printf '{"Level": 4, "Coins": 321, "Gems": 7}' >"$data/legacy/SavedGame.json"
"$game" --headless --content "$content" --data-dir "$data/legacy" --seconds 2
if [ -e "$data/legacy/SavedGame.json" ]; then
    echo "the legacy save file was not deleted" >&2
    exit 1
fi
"$tool" "$content" "$data/legacy" expect Level=4 Coins=321
