#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer and UBSan) and runs each for SECONDS (default 600).
# Crashing or hanging inputs land in fuzz/regressions/, which the test suite replays; the script
# exits non-zero when any target found one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
bash scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMERE_SANITIZERS="address;undefined" -DQUILLMERE_FUZZ=ON -DBUILD_TESTING=OFF
targets=(Probe Header Thumbnail PlanWrite)
cmake --build build-fuzz --target "${targets[@]/%/Fuzzer}"
mkdir -p fuzz/regressions
found=$(mktemp -d)
for name in "${targets[@]}"; do
  corpus=fuzz-corpus/${name,,}
  mkdir -p "$corpus"
  # Crashes, timeouts and memory blow-ups are kept; slow-unit reports are not findings.
  ./build-fuzz/fuzz/${name}Fuzzer "$corpus" fuzz/seeds -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=512 -report_slow_units=1000000 -artifact_prefix="$found/" -print_final_stats=1 \
    > "build-fuzz/${name}.log" 2>&1 &
done
status=0
wait
grep -H -E 'stat::number_of_executed_units' build-fuzz/*.log || true
for f in "$found"/*; do
  [ -e "$f" ] || continue
  case $(basename "$f") in
    crash-*|timeout-*|oom-*|leak-*) cp "$f" fuzz/regressions/; echo "found: $(basename "$f")"; status=1 ;;
  esac
done
rm -rf "$found"
exit $status
