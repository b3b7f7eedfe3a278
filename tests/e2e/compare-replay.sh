#!/bin/sh
# Compares a recording with the recording made while replaying it: the same log lines (of the
# main thread and of the workers), scenes and save record, the same save file left in each run's
# data folder, and the player's positions within 1e-4.
#   compare-replay.sh OUT   (OUT holds recording.script, replayed.script, recorded/, replayed/)
set -eu
out=$1
checks() { grep "^check-$1 " "$2" || true; }
for kind in log worker-log scene save; do
    checks "$kind" "$out/recording.script" >"$out/$kind.recorded"
    checks "$kind" "$out/replayed.script" >"$out/$kind.replayed"
    diff "$out/$kind.recorded" "$out/$kind.replayed" >&2 || {
        echo "the replay's $kind checks differ from the recording's" >&2
        exit 1
    }
done
if [ -f "$out/recorded/SaveData.sav" ] || [ -f "$out/replayed/SaveData.sav" ]; then
    cmp "$out/recorded/SaveData.sav" "$out/replayed/SaveData.sav"
fi
checks player "$out/recording.script" >"$out/player.recorded"
checks player "$out/replayed.script" >"$out/player.replayed"
paste -d' ' "$out/player.recorded" "$out/player.replayed" | awk '
    function off(a, b) { d = a - b; return d < 0 ? -d : d }
    NF != 10 || $2 != $7 || off($3, $8) > 1e-4 || off($4, $9) > 1e-4 || off($5, $10) > 1e-4 {
        print "player positions differ: " $0 > "/dev/stderr"; bad = 1 }
    END { exit bad }'
[ "$(wc -l <"$out/player.recorded")" -eq "$(wc -l <"$out/player.replayed")" ]
