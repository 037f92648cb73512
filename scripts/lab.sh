#!/usr/bin/env bash
# Opens a developer bench. Installs what is missing and builds first.
#
#   bash scripts/lab.sh planet          the planet lab over the project's presets and looks
#   bash scripts/lab.sh asteroid        the asteroid lab
#   bash scripts/lab.sh ring            the selection ring, body, sky and info card on one planet
#   bash scripts/lab.sh sky             the sky presets of data/skies side by side
#   bash scripts/lab.sh ship_anim       every ship class in a row with the idle animation
#   bash scripts/lab.sh ship_fx         every ship class firing a looping volley
#   bash scripts/lab.sh sfx             the sound leveller
#   bash scripts/lab.sh battle 2 shot   fight 2 on the battle screen, captured at its default moment
#   bash scripts/lab.sh minimap strip   the whole client with the minimap look's panel (needs a server)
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
