#!/usr/bin/env bash
# Start-up time to the first presented frame: the app against a bare SDL2 + OpenGL
# window, medians of N runs each, under a display (run it inside xvfb-run -a).
#   bench/startup/measure.sh BUILD_DIR [N]
set -euo pipefail
build="${1:?build dir}"
n="${2:-15}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
bare=$(for _ in $(seq "$n"); do "$build/bench/bare_window" | awk '{print $4}'; done | median)
runs="$(mktemp)"
for _ in $(seq "$n"); do
  "$build/game/lumira2" --data-dir "$data" --report-startup 2>/dev/null >>"$runs"
done
app=$(awk '/^first frame/ {print $4}' "$runs" | median)
scene=$(awk '/^first scene frame/ {print $5}' "$runs" | median)
rm -f "$runs"
echo "bare SDL2 + OpenGL window: median $bare ms"
echo "lumira2 first frame:       median $app ms (the window with its background)"
echo "lumira2 splash drawn:      median $scene ms (shaders, fonts and pictures ready)"
awk -v a="$app" -v b="$bare" 'BEGIN {printf "ratio: %.2f\n", a / b}'
