#!/bin/sh
# Runs the game (through run-game.sh) against the real backend on a free loopback port, over a
# fresh SQLite file or a fresh database on a private PostgreSQL server, seeded with the demo
# seed, on an empty data folder; then checks what the backend stored with one of its admin
# commands.
#   run-with-real-backend.sh BACKEND PRIVATE_POSTGRES sqlite|postgresql SETUP CHECK EXPECT GAME ARGS...
# SETUP: an admin command run before the game starts ("-": none), e.g. "project set-config 1
# --ads off"; CHECK: an admin command run after the game ("-": none) whose output must hold
# each '|'-separated text of EXPECT.
set -u
backend=$1 private_postgres=$2 store=$3 setup=$4 check=$5 expect=$6
shift 6
content=$(cd "$(dirname "$0")/../../content" && pwd)
work=$(mktemp -d)
server= postgres=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    [ -n "$postgres" ] && kill "$postgres" 2>/dev/null && wait "$postgres" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [ "$store" = postgresql ]; then
    "$private_postgres" > "$work/postgres-url" &
    postgres=$!
    for _ in $(seq 600); do [ -s "$work/postgres-url" ] && break; kill -0 "$postgres" 2>/dev/null || break; sleep 0.05; done
    [ -s "$work/postgres-url" ] || { echo "the private PostgreSQL server did not start" >&2; exit 1; }
    database=$(cat "$work/postgres-url")
else
    database="$work/backend.sqlite"
fi

admin() {
    # shellcheck disable=SC2086
    "$backend" --database "$database" $1
}
admin "--seed $content/backend/seed.json project list" > /dev/null || exit 1
if [ "$setup" != - ]; then admin "$setup" >&2 || exit 1; fi

"$backend" --port 0 --database "$database" --files "$content/backend/files" 2> "$work/backend.log" &
server=$!
for _ in $(seq 200); do grep -q "serving on" "$work/backend.log" && break; sleep 0.05; done
url=$(sed -n 's/^backend: serving on \(http:[^ ]*\)$/\1/p' "$work/backend.log")
[ -n "$url" ] || { echo "the backend did not start:" >&2; cat "$work/backend.log" >&2; exit 1; }

# Every run is a first launch: the data folder given with --data-dir starts empty.
previous=
for argument in "$@"; do
    [ "$previous" = --data-dir ] && rm -rf "$argument"
    previous=$argument
done
QUILLON_CORE_URL="$url" QUILLON_ANALYTICS_URL="$url" "$(dirname "$0")/run-game.sh" "$@"
status=$?
kill "$server" && wait "$server"
server=
[ "$status" -eq 0 ] || { echo "backend log:" >&2; cat "$work/backend.log" >&2; exit 1; }

[ "$check" = - ] && exit 0
admin "$check" > "$work/listed" || exit 1
old_ifs=$IFS
IFS='|'
for text in $expect; do
    if ! grep -qF -- "$text" "$work/listed"; then
        echo "'backend $check' does not hold: $text" >&2
        cat "$work/listed" >&2
        exit 1
    fi
done
IFS=$old_ifs
exit 0
