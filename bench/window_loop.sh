#!/usr/bin/env bash
# Commands per second of a tight counting loop in the window on a virtual X
# server against the same loop headless, over the same wall time. Each run
# ends by --timeout and writes a dump; a short and a long run are taken and
# the difference of their "commands" over the difference of their timeouts
# leaves the start (the window's, the start delay) out. Three rounds,
# alternating; the medians and their ratio at the end.
#   bench/window_loop.sh [path/to/kemt] [seconds]
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
kemt=$(realpath "${1:-$source/build/kemt}")
seconds=${2:-6}
short=4  # the start delay and the window's opening, with room to spare
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
source "$source/bench/virtual_display.sh"
start_virtual_display

cp "$source/examples/fontstd.fnt" "$work"
# The loop of "CALC", "IF>THEN", "ENDIF" and "GOTO"; the counter goes round
# at a million, so that it never stands still (a counter that stopped
# growing would let the idle machine sleep in the window).
printf 'LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n1000000\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\nGOTO\r\nloop\r\n' > "$work/OS.OS"
cd "$work"

# The commands a run of the front end fetched before its timeout.
commands_within() {
  local front_end=$1 timeout=$2
  SDL_AUDIODRIVER=dummy DISPLAY=$display "$kemt" $front_end --timeout "$timeout" --dump dump.json OS.OS \
    >/dev/null 2>&1 || true
  python3 -c 'import json, sys; print(json.load(open("dump.json"))["commands"])'
}

# Millions of commands per second of wall time past the start.
rate() {
  local front_end=$1 first last
  first=$(commands_within "$front_end" $short)
  last=$(commands_within "$front_end" $((short + seconds)))
  awk -v first="$first" -v last="$last" -v span="$seconds" 'BEGIN { printf "%.1f", (last - first) / span / 1e6 }'
}

window=() headless=()
for round in 1 2 3; do
  window+=("$(rate --mute)")
  headless+=("$(rate --headless)")
  echo "round $round: window ${window[-1]}, headless ${headless[-1]} million commands/s"
done
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
awk -v window="$(median "${window[@]}")" -v headless="$(median "${headless[@]}")" \
    'BEGIN { printf "medians: window %.1f, headless %.1f million commands/s; window / headless %.2f\n", window, headless, window / headless }'
