#!/bin/sh
# Fuzzes the bitmap-font reader with libFuzzer (clang, AddressSanitizer, UBSan) for a while.
# Usage: bench/fuzz_font_parser.sh [seconds, default 60]
# Builds into build/fuzz; seeds the corpus with the test fixtures and the generated fonts when
# the default build has made them. Exits non-zero on a crash or a sanitizer report.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build/fuzz"
mkdir -p "$out/corpus"
clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" \
  "$root/bench/fuzz/font_parser_fuzz.cpp" "$root/src/bitmap_text/font_parser.cpp" \
  "$root/src/engine/log.cpp" -o "$out/font_parser_fuzz"
cp "$root"/tests/fixtures/fonts/*.fnt "$out/corpus/" 2>/dev/null || true
cp "$root"/build/default/resources/art/fonts/*.fnt "$out/corpus/" 2>/dev/null || true
cd "$out"
./font_parser_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -print_final_stats=1 corpus
