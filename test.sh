#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once as a normal build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded tests with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

echo "== formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --style=file --dry-run -Werror

# run_suite DIR SANITIZERS [LABEL TARGETS...]: configure, build (everything or the targets), run the tests.
run_suite() {
  local dir=$1 sanitizers=$2 label=${3:-}
  shift $(($# < 3 ? $# : 3))
  local targets=("${@:-all}")
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_WERROR=ON -DQUILLMERE_SANITIZERS="$sanitizers"
  cmake --build "$dir" --target "${targets[@]}"
  if [ -n "$label" ]; then
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -L "$label"
  else
    ctest --test-dir "$dir" --output-on-failure --no-tests=error
  fi
}

echo "== normal build"
run_suite build-test ""
echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_suite build-asan "address;undefined"
echo "== ThreadSanitizer (the thumbnail run, the wizard, the print job and the printer service)"
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
  run_suite build-tsan "thread" threads worker_tests wizard_tests gui_tests
echo "== Windows: the cross-build under Wine"
if [ -f /opt/quillmere-win/.built-qtbase ] || [ -n "${QUILLMERE_WINDOWS:-}" ]; then
  bash tests/windows/run.sh
else
  echo "skipped: the Windows libraries are not in /opt/quillmere-win." \
    "scripts/get-windows-deps.sh puts them there (it unpacks quillmere-win-deps.tar.xz when given one," \
    "else builds them from Debian's source packages, about an hour on two cores); then run ./test.sh again."
fi
