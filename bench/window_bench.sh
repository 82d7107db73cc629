#!/usr/bin/env bash
# Measures the window's responsiveness (bench/window_bench.cpp) on a folder of
# N 12-megapixel photographs (8 distinct ones, linked under N names).
#
#   bench/window_bench.sh [N]      N defaults to 200
set -euo pipefail
cd "$(dirname "$0")/.."

count="${1:-200}"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orvella_window_bench orvella_samplemaker orvella

export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work"
trap 'rm -rf "$work"' EXIT

source="build/bench-data/large-8"
if [ "$(find "$source" -name 'large-*.jpg' 2>/dev/null | wc -l)" -ne 8 ]; then
    rm -rf "$source"
    mkdir -p "$source"
    build/tools/orvella_samplemaker large 8 "$source" >/dev/null
fi
mkdir -p "$work/photos" "$work/program"
for i in $(seq -w 1 "$count"); do
    n=$(( (10#$i - 1) % 8 + 1 ))
    ln "$source/large-00$n.jpg" "$work/photos/photo-$i.jpg" 2>/dev/null \
        || cp "$source/large-00$n.jpg" "$work/photos/photo-$i.jpg"
done
build/bench/orvella_window_bench "$work/photos" "$work/program"
