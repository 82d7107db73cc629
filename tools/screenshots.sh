#!/usr/bin/env bash
# Takes screenshots of the main window under a virtual X display, as a user
# would see it: with both browser panes, with none, during a folder run and
# minimised during one, at 1280 x 800 and 1920 x 1080; then once at scale
# factor 2 (2560 x 1600) and once under a dark palette. Needs xvfb, xdotool
# and imagemagick (ORVELLA_SETUP_EXTRAS="xvfb xauth xdotool imagemagick"
# scripts/setup.sh); with openbox installed the windows get a desktop's frame.
# Usage: tools/screenshots.sh [OUTPUT_FOLDER]   (default build/screenshots)
# ORVELLA_DISPLAY chooses the virtual display (default :93).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
trap 'kill "${app:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# A program folder and a pictures folder of their own, so the user's
# settings stay as they are.
cp -r build/bin "$work/program"
rm -f "$work/program/Orvella.ini"
mkdir -p "$work/home/Pictures"
cp samples/*.jpg samples/*.JPG samples/*.bmp samples/*.gif "$work/home/Pictures/"
# Enough 12-megapixel images that a folder run lasts long enough to be seen.
build/tools/orvella_samplemaker large 1 "$work" >/dev/null
for i in $(seq -w 1 60); do cp "$work/large-001.jpg" "$work/home/Pictures/run-$i.jpg"; done

display="${ORVELLA_DISPLAY:-:93}"
# Waits (up to a minute) until the folder run has a thumbnail for every photo,
# so the next run starts on an empty index/ folder however busy the machine is.
wait_for_run() {
    local photos
    photos="$(find "$work/home/Pictures" -maxdepth 1 -type f | wc -l)"
    for _ in $(seq 120); do
        [ "$(find "$work/home/Pictures/index" -maxdepth 1 -type f 2>/dev/null | wc -l)" -ge "$photos" ] && return
        sleep 0.5
    done
}
shot() { # shot NAME [SECONDS TO WAIT FIRST]
    sleep "${2:-1.5}"
    DISPLAY=$display import -window root "$out/$1.png"
    echo "$out/$1.png"
}

# start_window SIZE [VARIABLE=VALUE...]: a virtual screen of that size, the
# window manager if there is one, and the program on it, shown.
start_window() {
    local size=$1
    shift
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    wm=
    if command -v openbox >/dev/null; then
        DISPLAY=$display openbox >/dev/null 2>&1 &
        wm=$!
        sleep 0.5
    fi
    env HOME="$work/home" XDG_RUNTIME_DIR="$work" DISPLAY=$display "$@" "$work/program/orvella" &
    app=$!
    DISPLAY=$display xdotool search --sync --onlyvisible --name '^Orvella$' >/dev/null
}
# stop_window: ends all three, and forgets the settings the program saved.
stop_window() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$work/program/Orvella.ini"
}

for size in 1280x800 1920x1080; do
    start_window "$size"
    win=$(DISPLAY=$display xdotool search --onlyvisible --name '^Orvella$' | head -n 1)
    if [ -n "$wm" ]; then
        DISPLAY=$display xdotool windowactivate --sync "$win"
    else
        DISPLAY=$display xdotool windowfocus --sync "$win"
    fi
    shot "window-$size-both-panes"
    DISPLAY=$display xdotool key ctrl+o ctrl+f
    shot "window-$size-no-panes"
    DISPLAY=$display xdotool key ctrl+o ctrl+f
    sleep 0.5
    DISPLAY=$display xdotool key ctrl+a
    shot "window-$size-folder-run" 0.1
    wait_for_run
    if [ -n "$wm" ]; then
        # Minimised when a run starts: the run counts in the caption only.
        rm -rf "$work/home/Pictures/index"
        DISPLAY=$display xdotool windowminimize --sync "$win"
        DISPLAY=$display xdotool key --window "$win" ctrl+a
        sleep 1
        DISPLAY=$display xprop -id "$win" WM_NAME | tee "$out/window-$size-minimised-caption.txt"
        DISPLAY=$display xdotool windowactivate --sync "$win" 2>/dev/null || true
        shot "window-$size-restored-during-run" 0.5
        wait_for_run
    fi
    stop_window
    rm -rf "$work/home/Pictures/index"
done

# One more look each: a dense screen (scale factor 2 on 2560 x 1600) and a
# dark desktop palette, the one a KDE session with a dark colour scheme
# hands to Qt (its kdeglobals in the test's home).
mkdir -p "$work/dark/.config"
cat > "$work/dark/.config/kdeglobals" <<'COLOURS'
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
COLOURS
oneshot() { # oneshot NAME SIZE [VARIABLE=VALUE...]
    local name=$1 size=$2
    shift 2
    start_window "$size" "$@"
    shot "$name" 3
    stop_window
}
oneshot window-2560x1600-scale-2 2560x1600 QT_SCALE_FACTOR=2
cp "$work/dark/.config/kdeglobals" "$work/home/.config/" 2>/dev/null \
    || { mkdir -p "$work/home/.config" && cp "$work/dark/.config/kdeglobals" "$work/home/.config/"; }
oneshot window-1280x800-dark-palette 1280x800 XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
    QT_QPA_PLATFORMTHEME=
