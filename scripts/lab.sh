#!/usr/bin/env bash
# Opens a developer bench. Installs what is missing and builds first.
#
#   bash scripts/lab.sh planet          the planet lab over the project's presets and looks
#   bash scripts/lab.sh asteroid        the asteroid lab
#
# Every argument goes to quivern-lab (the bench's name first, then its own arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
BUILD="${QUIVERN_BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target quivern-lab
lab=("$BUILD/quivern-lab" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "lab: no display; the bench runs under Xvfb"
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" "${lab[@]}"
else
  "${lab[@]}"
fi
