#!/bin/sh
# Runs every fuzz harness of a build for a while, two at a time, each on a corpus made afresh
# from the project's own files (scenes, templates, settings, project files, save files, input
# scripts) and the JSON dictionary beside this script.
#   run-fuzzers.sh BUILD_DIR SECONDS_EACH
# Exits non-zero when a harness found a crash; its input is kept in BUILD_DIR/fuzz-crashes/.
set -u
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
corpus=$build/fuzz-corpus
crashes=$build/fuzz-crashes

# seed NAME FILE... copies the files into the harness's corpus.
seed() {
    name=$1
    shift
    mkdir -p "$corpus/$name"
    for file in "$@"; do
        [ -f "$file" ] && cp "$file" "$corpus/$name/seed-$(echo "$file" | cksum | cut -d' ' -f1)"
    done
}

# Save files are flushed to disk; on a memory file system that costs nothing.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

rm -rf "$corpus"
mkdir -p "$crashes"
json=$(find "$source/content" "$source/tests" -name '*.json' -not -path '*/fuzz-*')
seed Content $json
seed Records $json
seed ProjectFile $(find "$source/content" "$source/tests" -name project.json)
seed InputScript $(find "$source/tests" -name '*.script')
# The save file and the preference store as the game leaves them at its first start.
data=$(mktemp -d)
"$build/bin/game" --headless --frames 2 --data-dir "$data" >/dev/null 2>&1
seed SaveFile "$source"/tests/kit/fixtures/save/* "$data/SaveData.sav" $json
seed Prefs "$data/prefs.db"
rm -rf "$data"

# run NAME: one harness for the given time; prints its executions.
run() {
    log=$build/fuzz-$1.log
    # Backend answers are small; longer inputs only slow the record harness down.
    limit=
    [ "$1" = Records ] && limit=-max_len=8192
    "$build/bin/fuzz_$1" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 $limit \
        -dict="$here/json.dict" -artifact_prefix="$crashes/$1-" -print_final_stats=1 \
        "$corpus/$1" >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ "$status" -eq 0 ]; then
        echo "fuzz $1: ${runs:-0} executions in ${seconds}s, no crash"
    else
        echo "fuzz $1: FAILED after ${runs:-?} executions (exit $status); see $log" >&2
        tail -n 40 "$log" >&2
    fi
    return "$status"
}

failed=0
set -- Content Records SaveFile ProjectFile InputScript Prefs
while [ $# -gt 0 ]; do
    run "$1" &
    first=$!
    second=
    if [ $# -gt 1 ]; then
        run "$2" &
        second=$!
    fi
    wait "$first" || failed=1
    [ -n "$second" ] && { wait "$second" || failed=1; }
    shift
    [ $# -gt 0 ] && shift
done
exit "$failed"
