#!/bin/bash
# What the game does under fixed seeds, for a change that must not change it (a restructuring, a
# faster path): bot runs of each stage, the tutorial, the novice and the title, each run's console
# lines and state dump, and the layout check's screenshots of every screen in both languages.
#   tools/fingerprint.sh BINARY OUTDIR            writes the fingerprint (about 15 s)
#   tools/fingerprint.sh --compare BASE OUTDIR    lists the files that differ; exit 1 if any
set -u
if [ "${1:-}" = "--compare" ]; then
  base=$2 new=$3 bad=0
  for f in $(cd "$base" && find . -type f | sort); do
    [ "$f" = ./layout.out ] && continue
    cmp -s "$base/$f" "$new/$f" || { echo "differs: $f"; bad=1; }
  done
  grep -q 'layout rc=0' "$new/layout.out" || { echo "the layout check failed: $new/layout.out"; bad=1; }
  [ $bad = 0 ] && echo "identical"
  exit $bad
fi
[ $# -eq 2 ] || { sed -n 2,7p "$0"; exit 2; }
bin=$(readlink -f "$1") out=$2
src=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out" && mkdir -p "$out"
run() {  # name, then the game's options
  local name=$1 docs
  shift
  docs=$(mktemp -d)
  "$bin" --headless --fixed-step --documents "$docs" "$@" --dump-state "$out/$name.json" \
    >"$out/$name.out" 2>&1
  echo "rc=$?" >>"$out/$name.out"
  rm -rf "$docs"
}
for s in 1 2 3 4 5; do run "stage$s" --start "1:$s:2" --bot --levels 3 --seed 7 & done
run tutorial --start 1:1:1 --bot --levels 3 --seed 3 &
run novice --start 1:1:1 --bot novice --levels 2 --seed 5 &
run title --frames 120 --screenshot "$out/title.png" &
wait
/usr/bin/python3 "$src/tests/layout/layout_check.py" --binary "$bin" --screens "$out/screens" \
  >"$out/layout.out" 2>&1
echo "layout rc=$?" >>"$out/layout.out"
