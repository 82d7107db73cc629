#!/usr/bin/env bash
# Runs the command line over a folder of hostile and unusual image files
# (bench/hostilefolder.cpp says what each tries) and checks what a user would:
#
#   bench/hostile_bench.sh
#
# Five runs: the default settings (files are recognised by their content, so
# most of the folder reaches the further formats' decoders anyway), with
# --all-formats, the album, and the modern album of the folder as a tree
# with every format, twice (the second run finds only the failures to do
# again). Each must end in seconds, stay under 1 GB
# (peak resident memory, /usr/bin/time), name every file it could not use,
# and leave alone what planted links point at. Prints a line a run, and exits
# 1 when a check fails. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
command -v /usr/bin/time >/dev/null || {
    apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 time >/dev/null
}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orvella orvella_hostilefolder

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
work="$(mktemp -d /tmp/orvella-hostile.XXXXXX)"
trap 'rm -rf "$XDG_RUNTIME_DIR" "$work"' EXIT
# HOSTILE_KEEP=1 keeps the folder and the logs for a look.
[ -n "${HOSTILE_KEEP:-}" ] && trap 'echo "kept in $work" >&2' EXIT

# A program folder of its own, so the build's Orvella.ini is never touched.
program="$work/program"
cp -r build/bin "$program"
rm -f "$program/Orvella.ini" "$program/Orvella-extra.ini"

folder="$work/photos"
build/bench/orvella_hostilefolder "$folder"
mkfifo "$folder/pipe.jpg"
ln -s loop.jpg "$folder/loop.jpg"
# Links planted where the outputs go: what they point at must stay as it was.
echo "not the program's" >"$work/precious"
mkdir -p "$folder/index"
ln -s "$work/precious" "$folder/index/good.jpg"
ln -s "$work/precious" "$folder/index.html"

failed=0
check() { # WHAT CONDITION-STATUS
    if [ "$2" -ne 0 ]; then
        echo "  FAILED: $1" >&2
        failed=1
    fi
}

run() { # NAME ARGS...
    local name="$1"
    shift
    local log="$work/$name.log"
    local status=0
    /usr/bin/time -f '%e %M' -o "$work/$name.time" \
        timeout 120 "$program/orvella" "$@" >"$log" 2>&1 || status=$?
    read -r seconds kilobytes < <(tail -n 1 "$work/$name.time")
    printf '%-12s exit %d  %6.2f s  peak %5d MB\n' "$name" "$status" "$seconds" \
        $((kilobytes / 1024))
    check "$name ended within 60 s" "$(awk -v s="$seconds" 'BEGIN { print (s < 60) ? 0 : 1 }')"
    check "$name stayed under 1 GB" $((kilobytes >= 1024 * 1024))
    check "$name reported its failures (exit 1)" $((status != 1))
    check "$name left the links' target alone" "$(grep -qx "not the program's" "$work/precious"; echo $?)"
}

run default "$folder"
run all-formats --all-formats "$folder"
run album --album "$folder"
run modern-album --album --album-style=modern --all-formats --recursive "$folder"
run album-again --album --album-style=modern --all-formats --recursive "$folder"

# Every file the runs could not use is named in what they said.
for file in "$folder"/*; do
    name="$(basename "$file")"
    case "$name" in
    good.jpg | index | index@* | index.html | "interlaced zeros"* | "print cmyk.jpg" | "print cmyk.tif" | "photo 1600x1200.png" \
        | "phone turned primary.heic" | "phone alpha primary.heic" | spacer.gif | same.bmp | profile*)
        continue ;; # these load
    esac
    grep -qF "$name" "$work/all-formats.log" || check "$name is named by the folder run" 1
done
for file in "$folder"/profile*; do
    name="$(basename "$file")"
    [ -f "$folder/index/${name%.*}.jpg" ] || check "$name got its thumbnail" 1
done
[ "$failed" -eq 0 ] && echo "every check held" >&2
exit "$failed"
