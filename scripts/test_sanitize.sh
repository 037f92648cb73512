#!/usr/bin/env bash
# The headless suites built with AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow
# included), then under Xvfb the hostile-data sweep, which drives the whole client and its map, and
# the display suites whose work runs on workers (label "workers").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
BUILD="${QUIVERN_ASAN_BUILD_DIR:-build-asan}"
JOBS="$(nproc)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIVERN_SANITIZE=ON -DQUIVERN_BENCH=OFF
# Only the suites run below are built (with what they start): the other GUI suites never run
# under the checkers, and built they took more than a third of the folder on disk.
mapfile -t SUITES < <(cd "$BUILD" && ctest -N -L "headless|sweep|workers" | awk '$1 == "Test" && $2 ~ /^#/ {print $3}')
if [ "${#SUITES[@]}" -eq 0 ]; then
    echo "test_sanitize: no suites labelled headless, sweep or workers" >&2
    exit 1
fi
cmake --build "$BUILD" -j "$JOBS" --target "${SUITES[@]}"
cd "$BUILD"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --output-on-failure -j "$JOBS" -L headless "$@"
# Without strict string checks: the X platform plugin's keyboard library copies a counted name
# that holds no terminating zero with strndup, which those checks take for an overflow.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -L "sweep|workers" "$@"
