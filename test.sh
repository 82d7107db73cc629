#!/usr/bin/env bash
# Sets up a fresh machine, builds the program and its tests once, and runs
# every test. The sanitized run (scripts/test-sanitized.sh) is separate; CI
# runs it after this one.
set -euo pipefail
cd "$(dirname "$0")"

# Chromium lets the album's end-to-end test look at the page in a browser, and
# a virtual display lets the installed window run on a real display; without
# them those tests check less and say so.
ORVELLA_SETUP_EXTRAS="chromium xvfb xauth" ./scripts/setup.sh
# A unity build compiles a few files as one: each compiler run loads the
# precompiled headers anew, which costs more than most files' own code. The
# sanitized run builds file by file, so both ways stay buildable.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLA_DEBUG_INFO=OFF \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build

# Qt wants a private runtime folder; tests never need a display. The folder
# goes when the tests end, whatever their result.
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
