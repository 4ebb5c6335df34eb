#!/bin/sh
# Renders the application icon's PNG sizes from tessary.svg. Run it after changing the drawing and
# commit the PNGs, so building the program needs no SVG renderer.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "tessary-$size.png" tessary.svg
done
