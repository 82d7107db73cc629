#!/usr/bin/env bash
# Takes screenshots of every settings dialog under a virtual X display of
# 1280 x 800 and of 1920 x 1080, at the default font and at 1.5 times its
# size, to check that nothing is cut off. Needs xvfb, xdotool and
# imagemagick; with openbox installed the dialogs get a desktop's frame.
# Usage: tools/dialogshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
#   (defaults: build, build/dialogshots; the build folder must hold orvella_ui)
# ORVELLA_DISPLAY chooses the virtual display (default :91).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build}" && pwd)"
out="${2:-build/dialogshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
trap 'kill "${app:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

cmake --build "$build" --target orvella_ui orvella_assets >/dev/null
cmake -S tools/dialogshots -B "$work/build" -G Ninja -DORVELLA_BUILD_DIR="$build" >/dev/null
cmake --build "$work/build" >/dev/null

display="${ORVELLA_DISPLAY:-:91}"

declare -A titles=([output]="Output Settings" [album]="HTML Album Settings" [colours]="Color Settings"
    [buttonizer]="Buttonizer Settings" [pattern]="Patterned Border Settings"
    [sepia]="Sepia Tone Settings" [border]="Border Settings" [image]="Image Settings"
    [jpeg]="JPEG Compression Settings")
for size in 1280x800 1920x1080; do
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    wm=
    if command -v openbox >/dev/null; then
        DISPLAY=$display openbox >/dev/null 2>&1 &
        wm=$!
        sleep 0.5
    fi
    for dialog in output album colours buttonizer pattern sepia border image jpeg; do
        for scale in 1 1.5; do
            XDG_RUNTIME_DIR="$work" DISPLAY=$display QT_QPA_PLATFORM=xcb \
                "$work/build/dialogshots" "$dialog" "$build/bin" "$scale" &
            app=$!
            id=$(DISPLAY=$display xdotool search --sync --name "^${titles[$dialog]}\$" | head -n 1)
            sleep 1
            name="$dialog-$size-font-$scale"
            DISPLAY=$display import -window "$id" "$out/$name.png"
            DISPLAY=$display import -window root "$out/$name-over-window.png"
            echo "$out/$name.png"
            kill "$app" 2>/dev/null || true
            wait "$app" 2>/dev/null || true
        done
    done
    [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
done
