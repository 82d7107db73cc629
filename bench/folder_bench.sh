#!/usr/bin/env bash
# Times the command-line folder run on N large photographs (4000 x 3000 JPEGs).
#
#   bench/folder_bench.sh [N]      N defaults to 8
#
# Builds what it needs, makes the photographs once with orvella_samplemaker and
# keeps them in build/bench-data/large-N for later runs, removes the previous
# thumbnails (index/), then runs `build/bin/orvella FOLDER` and reports the
# elapsed time, images per second and the number of files written to index/.
# Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."

count="${1:-8}"
if ! [[ "$count" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [N]   (N, the number of photographs, a positive whole number)" >&2
    exit 2
fi

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the benchmark runs, so work in progress elsewhere cannot stop it.
cmake --build build --target orvella orvella_samplemaker

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

data="build/bench-data/large-$count"
shopt -s nullglob
photos=("$data"/large-*.jpg)
if [ "${#photos[@]}" -ne "$count" ]; then
    echo "Making $count photographs in $data"
    mkdir -p build/bench-data
    # Made aside and moved into place, so an interrupted run is never reused.
    staging="$(mktemp -d build/bench-data/making.XXXXXX)"
    chmod 755 "$staging"
    build/tools/orvella_samplemaker large "$count" "$staging" >/dev/null
    rm -rf "$data"
    mv "$staging" "$data"
fi
rm -rf "$data/index"

log="build/bench-data/large-$count.log"
echo "Running build/bin/orvella $data"
start="$(date +%s.%N)"
status=0
build/bin/orvella "$data" >"$log" 2>&1 || status=$?
end="$(date +%s.%N)"

written=0
if [ -d "$data/index" ]; then
    written="$(find "$data/index" -type f | wc -l)"
fi
awk -v start="$start" -v end="$end" -v n="$count" -v written="$written" 'BEGIN {
    elapsed = end - start
    printf "images:          %d\n", n
    printf "elapsed:         %.3f s\n", elapsed
    printf "images/second:   %.2f\n", (elapsed > 0 ? n / elapsed : 0)
    printf "files in index/: %d\n", written
}'
if [ "$status" -ne 0 ]; then
    echo "orvella exited with status $status; its output ($log) ends:" >&2
    tail -n 20 "$log" >&2
    exit "$status"
fi
