#!/usr/bin/env bash
# Renders the application icon orvella.svg to the PNG sizes the desktop asks
# for (orvella-48.png, orvella-128.png, orvella-256.png). The PNGs are kept in
# the repository, so a build needs no SVG renderer; run this after changing
# the SVG. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128 256; do
    rsvg-convert --width "$size" --height "$size" orvella.svg --output "orvella-$size.png"
done
