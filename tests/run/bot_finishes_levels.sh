#!/bin/sh
# The automatic player finishes levels 01_01 to 01_03 in a row from the game's own start-up and
# exits 0; the saved record then holds their progress and the coins they paid.
set -eu
game="$1"
docs=$(mktemp -d)
trap 'rm -rf "$docs"' EXIT
out="$docs/console.txt"
status=0
LD_PRELOAD="${QUILL_GAME_PRELOAD:-}" "$game" --headless --fixed-step --start 1:1:2 --bot --levels 3 --documents "$docs" >"$out" 2>&1 ||
    status=$?
grep '^bot: level' "$out" || true
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
for level in 01_01 01_02 01_03; do
    grep -q "^bot: level $level finished: distance [0-9]* m, stars [0-3], coins [0-9]*, time [0-9.]* s$" "$out" ||
        { echo "no finished line for $level"; exit 1; }
done
[ "$(grep -c '^bot: level .* finished:' "$out")" -eq 3 ] || { echo "not three finished lines"; exit 1; }
python3 - "$docs/player_data.txt" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
stage = record["progress"][0][0]
for entry in (2, 3, 4):
    assert isinstance(stage[entry - 1], dict) and stage[entry - 1]["bestScore"] > 0, entry
assert record["money"] > 0, record["money"]
PY
