#!/usr/bin/env bash
# Runs every benchmark program once, each case for a minimal time, to catch a benchmark that no
# longer runs: a program that fails, crashes or reports an error in any case fails the run.
# Figures are not judged here. The programs that draw (looks, screens, ui, map, shell, battle) run
# under Xvfb with Mesa's software renderer. Usage: bench/smoke.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-${QUIVERN_BUILD_DIR:-build}}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export QT_QUICK_CONTROLS_STYLE=Basic

mapfile -t programs < <(find "$BUILD/bench" -type f -name 'bench_*' -perm -u+x | sort)
if [ "${#programs[@]}" -eq 0 ]; then
    echo "bench smoke: no benchmark programs under $BUILD/bench" >&2
    exit 1
fi

failed=0
for program in "${programs[@]}"; do
    name="$(basename "$program")"
    case "$program" in
        */bench/looks/* | */bench/screens/* | */bench/ui/* | */bench/map/* | */bench/shell/* | */bench/battle/*) runner=(xvfb-run -a -s "-screen 0 1920x1080x24") ;;
        *) runner=() ;;
    esac
    started=$SECONDS
    status=0
    timeout 600 "${runner[@]}" "$program" --benchmark_min_time=0.001 --benchmark_repetitions=1 \
        --benchmark_out="$OUT/$name.json" --benchmark_out_format=json >"$OUT/$name.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "bench smoke: $name failed (exit code $status)"
        tail -n 30 "$OUT/$name.log"
        failed=1
    elif [ ! -s "$OUT/$name.json" ] || grep -q '"error_occurred": true' "$OUT/$name.json"; then
        echo "bench smoke: $name reported an error"
        grep -A1 '"error_occurred": true' "$OUT/$name.json" | grep error_message || true
        failed=1
    else
        echo "bench smoke: $name ran ($((SECONDS - started)) s)"
    fi
done
exit "$failed"
