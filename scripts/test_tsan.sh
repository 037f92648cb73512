#!/usr/bin/env bash
# The suites that hand work to workers (the belt's, the link's frame reading, the shape caches, the
# sky's bake, the near-body detail), built with ThreadSanitizer in a build folder of their own. Only these suites
# are built; they run headless.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
bash scripts/install_deps.sh
BUILD="${QUIVERN_TSAN_BUILD_DIR:-build-tsan}"
JOBS="${QUIVERN_TSAN_JOBS:-$(nproc)}"
SUITES=(test_belt_walk test_belt_layer test_knowledge test_world_link test_game_link test_net_client test_net_link test_belt_shapes test_belt_sky test_belt_detail)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUIVERN_TSAN=ON -DQUIVERN_BENCH=OFF
cmake --build "$BUILD" -j "$JOBS" --target "${SUITES[@]}"
cd "$BUILD"
# Qt's own libraries are not built with the checker, so races inside them go unseen; the belt's
# hand-overs use standard locks that the checker sees.
# Allocations that Qt makes and frees itself (the events a worker posts to the main thread) are
# not counted as our memory accesses; its locks still order what they guard.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$ROOT/scripts/tsan.supp"
export QT_QPA_PLATFORM=offscreen
pattern="^($(IFS='|'; echo "${SUITES[*]}"))\$"
ctest --output-on-failure -j "$JOBS" -R "$pattern" "$@"
