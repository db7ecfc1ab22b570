#!/usr/bin/env bash
# Renders the program's icon from resources/icons/quillmere.svg into the PNG sizes the hicolor
# theme and the window use. Run it after changing the SVG and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (package librsvg2-bin)" >&2; exit 2; }
for size in 16 32 48 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "resources/icons/quillmere-$size.png" \
    resources/icons/quillmere.svg
done
