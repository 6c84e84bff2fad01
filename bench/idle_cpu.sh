#!/usr/bin/env bash
# The host's CPU share of the example desktop left idle in the window on a
# virtual X server, and of a counting loop and a drawing loop beside it for
# comparison: host CPU seconds used over a measured span of wall time, the
# threads and the resident memory at the end, and the renderer the window
# drew with.
#   bench/idle_cpu.sh [path/to/kemt] [seconds]
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
kemt=$(realpath "${1:-$source/build/kemt}")
seconds=${2:-10}
settle=5  # the start delay and the desktop's first drawing
work=$(mktemp -d)
program=
trap 'kill $program $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
source "$source/bench/virtual_display.sh"
start_virtual_display

# CPU seconds (user + system) of a process so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# Runs kemt in a folder, lets it settle, and measures it over the span.
measure() {
  local label=$1 folder=$2
  (cd "$folder" && SDL_AUDIODRIVER=dummy DISPLAY=$display exec "$kemt" --mute --frame-stats OS.OS) >/dev/null 2>"$work/stderr" &
  program=$!
  sleep $settle
  local before after
  before=$(cpu_seconds $program)
  sleep "$seconds"
  after=$(cpu_seconds $program)
  local threads rss
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$program/status")
  rss=$(awk '/^VmRSS:/ { print $2 / 1024 }' "/proc/$program/status")
  kill $program
  wait $program 2>/dev/null || true
  local renderer
  renderer=$(sed -n 's/.* by the \(.*\) renderer$/\1/p' "$work/stderr")
  awk -v label="$label" -v used="$after" -v start="$before" -v span="$seconds" \
      -v threads="$threads" -v rss="$rss" -v renderer="${renderer:-unnamed}" \
      'BEGIN { printf "%-14s %6.2f %% of one core, %s threads, %.0f MB resident, %s renderer\n", label, 100 * (used - start) / span, threads, rss, renderer }'
}

cp -r "$source/examples" "$work/desktop"
measure "idle desktop" "$work/desktop"

mkdir "$work/busy"
cp "$source/examples/fontstd.fnt" "$work/busy"
# A counter that goes round, so that it never stands still.
printf 'LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n1000000\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\nGOTO\r\nloop\r\n' > "$work/busy/OS.OS"
measure "busy loop" "$work/busy"

mkdir "$work/drawing"
cp "$source/examples/fontstd.fnt" "$work/drawing"
# bench/window_fps.sh's program: the whole screen in a new colour at every
# round, so that the window presents a new frame every time it may.
printf 'INITSCREEN\r\n12\r\nLOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n15\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\nLINEBF\r\n0\r\n0\r\n639\r\n479\r\nVAR1\r\nGOTO\r\nloop\r\n' > "$work/drawing/OS.OS"
measure "drawing loop" "$work/drawing"
