#!/usr/bin/env bash
# Sets up a fresh machine, builds Orvella and runs its main job on the bundled
# sample photos: every image of the folder becomes a JPEG thumbnail.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the program and its data: the tests are built by ./test.sh.
cmake --build build --target orvella

# Work on a copy, so the samples in the repository stay as they are.
demo="$PWD/build/demo/samples"
rm -rf "$demo"
mkdir -p "$demo"
cp samples/*.jpg samples/*.JPG samples/*.bmp samples/*.gif "$demo"/

echo "Making thumbnails of $demo" >&2
build/bin/orvella "$demo"
echo "Thumbnails are in $demo/index/" >&2

echo "Making the HTML album of $demo" >&2
page=$(build/bin/orvella --album "$demo")
echo "The album is $page" >&2
