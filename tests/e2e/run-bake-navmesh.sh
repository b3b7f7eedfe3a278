#!/bin/sh
# Bakes a scene's navigation mesh with the real game into a copy of a content folder, then plays
# the scene twice: once loading the baked file, once after the file was damaged, which must be
# refused by name and the mesh built instead.
#   run-bake-navmesh.sh GAME CONTENT WORK_DIR SCENE BAKED_FILE
set -u
game=$1 content=$2 work=$3 scene=$4 baked=$5
fail() { echo "$*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cp -r "$content" "$work/content"
"$game" --headless --content "$work/content" --data-dir "$work/data" --bake-navmesh "$scene" \
    >"$work/bake.out" 2>&1 || { cat "$work/bake.out" >&2; fail "baking failed"; }
grep -qF "game: baked $work/content/$baked" "$work/bake.out" || fail "no 'baked' line"
[ -s "$work/content/$baked" ] || fail "no baked file at $baked"

"$game" --headless --content "$work/content" --data-dir "$work/data" --scene "$scene" \
    --frames 10 >"$work/load.out" 2>&1 || { cat "$work/load.out" >&2; fail "the scene did not run"; }
grep -qF "loaded $work/content/$baked" "$work/load.out" || { cat "$work/load.out" >&2; fail "the baked file was not loaded"; }
! grep -q "building" "$work/load.out" || fail "built although a baked file was there"

printf 'damaged' | dd of="$work/content/$baked" bs=1 seek=200 conv=notrunc 2>/dev/null
"$game" --headless --content "$work/content" --data-dir "$work/data" --scene "$scene" \
    --frames 10 >"$work/damaged.out" 2>&1 || fail "the scene did not run with a damaged file"
grep -qF "$baked: checksum mismatch; the file is corrupted; building the navigation mesh instead" \
    "$work/damaged.out" || { cat "$work/damaged.out" >&2; fail "the damaged file was not refused"; }
grep -qF "built the navigation mesh" "$work/damaged.out" || fail "no mesh was built instead"
