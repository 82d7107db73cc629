#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

# Chromium lets the album's end-to-end test look at the page in a browser;
# without it that test checks the page on disk only.
ORVELLA_SETUP_EXTRAS="chromium" ./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

# Qt wants a private runtime folder; tests never need a display. The folder
# goes when the tests end, whatever their result.
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The same tests again in a second build under AddressSanitizer and
# UndefinedBehaviorSanitizer, so memory errors fail the run too.
scripts/test-sanitized.sh
