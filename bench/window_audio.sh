#!/usr/bin/env bash
# The window's sound at the device, in the real window on a virtual X server
# with SDL's disk audio driver: the frames the device took per second of
# wall time and the gaps under five loads (a counting loop, a "DELAY" loop,
# 19 counting programs, a program that repaints the screen every round, a
# wave and music with a counting loop), kemt's own account of its queue, and
# the latency from a key that starts a tone to the tone's first sample at
# the device, waiting alone and beside a counting program. Three rounds;
# with a second build, the two alternate. bench/window_audio.py does the
# measuring and tells how.
#   bench/window_audio.sh [path/to/kemt [path/to/other/kemt]]
# SECONDS_PER_LOAD (default 10), KEYS (default 40) and ROUNDS (default 3) in the environment change the run.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
builds=("${@:-$source/build/kemt}")
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
source "$source/bench/virtual_display.sh"
start_virtual_display
python3 "$source/bench/window_audio.py" "$source" "$display" "${builds[@]}" \
  --seconds "${SECONDS_PER_LOAD:-10}" --keys "${KEYS:-40}" --rounds "${ROUNDS:-3}"
