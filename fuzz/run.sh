#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer and UBSan) and runs each for SECONDS (default 600).
# Crashing or hanging inputs land in fuzz/regressions/, which the test suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMERE_SANITIZERS="address;undefined" -DQUILLMERE_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz --target ProbeFuzzer ThumbnailFuzzer
mkdir -p fuzz-corpus/probe fuzz-corpus/thumbnail fuzz/regressions
for name in Probe Thumbnail; do
  corpus=fuzz-corpus/$(echo "$name" | tr 'A-Z' 'a-z')
  ./build-fuzz/fuzz/${name}Fuzzer "$corpus" fuzz/seeds -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=3072 -artifact_prefix=fuzz/regressions/ -print_final_stats=1 > "build-fuzz/${name}.log" 2>&1 &
done
wait
grep -h -E 'stat::number_of_executed_units|Done' build-fuzz/*.log || true
