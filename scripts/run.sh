#!/usr/bin/env bash
# Runs the windowed client. Installs what is missing and builds first.
#
#   bash scripts/run.sh                 the fake game server on loopback, and the client on it
#   bash scripts/run.sh wss://host/ws   the client on that server (no fake server)
#
# Arguments after the address (or, without one, all arguments starting with "-") go to the
# client, for example "--offline".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
BUILD="${QUIVERN_BUILD_DIR:-build}"

address=""
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  address="$1"
  shift
fi

targets=(quivern)
[ -z "$address" ] && targets+=(quivern-fake-server)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}"

if [ -z "$address" ]; then
  log="$(mktemp)"
  # Port 0: the server takes any free port on 127.0.0.1 and prints its address.
  "$BUILD/tests/support/quivern-fake-server" --port 0 >"$log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
  for _ in $(seq 100); do
    address="$(sed -n 's/^fake server: listening on //p' "$log")"
    [ -n "$address" ] && break
    if ! kill -0 "$server" 2>/dev/null; then
      cat "$log" >&2
      echo "run: the fake server did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  [ -n "$address" ] || { echo "run: the fake server gave no address" >&2; exit 1; }
  echo "run: fake server at $address"
fi

client=("$BUILD/quivern" "--server=$address" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display; the client runs under Xvfb"
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" "${client[@]}"
else
  "${client[@]}"
fi
