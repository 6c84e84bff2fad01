#!/usr/bin/env bash
# Frames presented per second by the window on a virtual X server, while a
# program fills the whole 640 × 480 screen with a new colour in a tight loop.
#   bench/window_fps.sh [path/to/kemt]
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
kemt=$(realpath "${1:-$source/build/kemt}")
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$source/examples/fontstd.fnt" "$work"
printf 'INITSCREEN\r\n12\r\nLOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n15\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\nLINEBF\r\n0\r\n0\r\n639\r\n479\r\nVAR1\r\nGOTO\r\nloop\r\n' > "$work/os.os"
source "$source/bench/virtual_display.sh"
start_virtual_display
cd "$work"
DISPLAY=$display "$kemt" --frame-stats --until 13 --events /dev/null OS.OS
