#!/usr/bin/env bash
# Makes the desktop's screenshots in docs/ from the scripted tour of
# examples/desktop.events, headless, in a scratch copy of examples/ (the tour
# writes and deletes files):
#   docs/desktop.png        the notepad, the colour mixer and the clock, 9.5 s in
#   docs/desktop-files.png  the file manager with a copied note opened, 20.8 s in
# Usage: tools/make_screenshots.sh [KEMT]   (default build/kemt)
set -euo pipefail
cd "$(dirname "$0")/.."
kemt=$(realpath "${1:-build/kemt}")
docs=$(pwd)/docs
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r examples/. "$scratch"
cd "$scratch"
shoot() {
  rm -rf "$scratch/run" && mkdir "$scratch/run" && cp -r "$scratch"/*.* "$scratch/run"/ && cd "$scratch/run"
  "$kemt" --headless --events desktop.events --until "$1" --screenshot "$docs/$2" OS.OS
  cd "$scratch"
}
shoot 9.5 desktop.png
shoot 20.8 desktop-files.png
