#!/usr/bin/env bash
# The whole test suite: installs what is missing, configures, builds incrementally and runs
# every suite (GUI suites under Xvfb with Mesa's software renderer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
BUILD="${QUIVERN_BUILD_DIR:-build}"
JOBS="$(nproc)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS"
cd "$BUILD"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$JOBS" "$@"
