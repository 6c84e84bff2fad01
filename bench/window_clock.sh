#!/usr/bin/env bash
# Machine time against wall time in the window on a virtual X server, under
# the loads that once ran the window's clock ahead: a busy counting loop, a
# loop of "DELAY", 19 busy programs, a program that repaints the whole
# screen every round, and a wave with background music over a busy loop.
# Each load runs for SECONDS of wall time (--timeout), side by side, each
# on its own display.
#   bench/window_clock.sh [path/to/kemt] [seconds]
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
kemt=$(realpath "${1:-$source/build/kemt}")
seconds=${2:-60}
work=$(mktemp -d)
servers=()
trap 'kill "${servers[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
source "$source/bench/virtual_display.sh"

counting='LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n1000000\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\nGOTO\r\nloop\r\n'
make_load() {
  local load=$1 folder=$work/$1
  mkdir -p "$folder"
  cp "$source/examples/fontstd.fnt" "$folder"
  case $load in
    busy) printf "$counting" > "$folder/OS.OS" ;;
    delay) printf 'LOOP\r\nDELAY\r\n0.01\r\nGOTO\r\nloop\r\n' > "$folder/OS.OS" ;;
    nineteen)
      printf "$counting" > "$folder/LOOP.OS"
      { printf '+\r\n'; for _ in $(seq 18); do printf 'KEXEXEC\r\nLOOP.OS\r\n'; done; printf -- "-\r\n$counting"; } > "$folder/OS.OS" ;;
    repaint)
      printf 'INITSCREEN\r\n12\r\nLOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n15\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\nLINEBF\r\n0\r\n0\r\n639\r\n479\r\nVAR1\r\nGOTO\r\nloop\r\n' > "$folder/OS.OS" ;;
    sound)
      # 8-bit mono at 22050 Hz, a 441 Hz square, longer than the run.
      python3 -c "
import struct, sys
frames = 22050 * ($seconds + 20)
data = bytes((0xC0 if (i // 25) % 2 else 0x40) for i in range(frames))
header = b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, 1, 22050, 22050, 1, 8) + b'data' + struct.pack('<I', len(data))
open(sys.argv[1], 'wb').write(header + data)" "$folder/LONG.WAV"
      printf "WAVEPLAY\r\nLONG.WAV\r\nLOOP\r\nPLAY\r\nMB T180 L8 O3 CEGECEGE\r\n${counting#LOOP\\r\\n}" > "$folder/OS.OS" ;;
  esac
}

# One run of SECONDS of wall time; --frame-stats has the window say, at the
# end, its machine time and the host time its clock followed, and how far
# machine time was ever ahead of the host's at one of its turns.
measure() {
  local load=$1 display=$2
  (cd "$work/$load" && SDL_AUDIODRIVER=dummy DISPLAY=$display "$kemt" --mute --frame-stats \
      --timeout "$seconds" OS.OS >/dev/null 2>"$work/$load.stderr" || true)
  python3 - "$load" "$work/$load.stderr" <<'REPORT'
import re, sys
load, text = sys.argv[1], open(sys.argv[2]).read()
found = re.search(r"machine time ([0-9.e+-]+) s after ([0-9.e+-]+) s of host time, at most ([0-9.e+-]+) ms ahead", text)
if not found:
    sys.exit(f"{load}: no clock statistics in {text!r}")
machine, host, ahead = (float(value) for value in found.groups())
print(f"{load:<9} {machine / host:8.4f} machine s per host s over {host:5.1f} s, at most {ahead:+6.2f} ms ahead, "
      f"{(host - machine) * 1000:6.1f} ms behind at the end")
REPORT
}

loads=(busy delay nineteen repaint sound)
measures=()
for load in "${loads[@]}"; do
  make_load "$load"
  start_virtual_display
  servers+=("$server")
  measure "$load" "$display" > "$work/$load.result" &
  measures+=($!)
done
for job in "${measures[@]}"; do wait "$job" || true; done
for load in "${loads[@]}"; do cat "$work/$load.result"; done
