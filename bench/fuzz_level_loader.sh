#!/bin/sh
# Fuzzes the level loader's checks with libFuzzer (clang, AddressSanitizer, UBSan) for a while,
# on one core. Usage: bench/fuzz_level_loader.sh [seconds, default 60]
# Builds into build/fuzz; seeds the corpus with the tower's levels and the test fixtures. Exits
# non-zero on a crash, an uncaught exception, a Box2D assertion or a sanitizer report.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build/fuzz"
mkdir -p "$out/level_corpus"
clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" \
  "$root/bench/fuzz/level_loader_fuzz.cpp" "$root/src/game/level_check.cpp" \
  "$root/src/engine/log.cpp" -lbox2d -o "$out/level_loader_fuzz"
cp "$root"/data/tower1/levels/*.json "$out/level_corpus/" 2>/dev/null || true
cp "$root"/tests/fixtures/levels/*.json "$out/level_corpus/" 2>/dev/null || true
cd "$out"
./level_loader_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 level_corpus
