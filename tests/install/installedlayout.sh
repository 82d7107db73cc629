#!/usr/bin/env bash
# The installed program: the build is installed into a temporary root as the
# Debian package lays it out (prefix /usr), then the installed orvella runs as
# a user with a fresh, temporary home. Its program folder must then be the
# per-user folder, filled from share/orvella/, and never the folder of the
# executable. Everything it makes is removed at the end, whatever the result.
# Usage: installedlayout.sh CMAKE BUILD_FOLDER SAMPLES_FOLDER
set -euo pipefail
cmake=$1
build=$2
samples=$3

work=$(mktemp -d)
window=
xvfb=
# Every program this test starts runs from $work; none may outlive the test.
leftovers() {
    pgrep -f -- "$work/root/usr/bin/orvella" || true
}
cleanup() {
    status=$?
    for started in "$window" "$xvfb"; do
        if [ -n "$started" ]; then
            kill "$started" 2>/dev/null || true
            wait "$started" 2>/dev/null || true
        fi
    done
    left=$(leftovers)
    if [ -n "$left" ]; then
        echo "FAIL: processes started by this test are still running: $left" >&2
        kill $left 2>/dev/null || true
        status=1
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

id=org.orvella.Orvella
root=$work/root
usr=$root/usr
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# What is installed, and nothing else (no test, benchmark or tool).
for file in bin/orvella \
    "share/orvella/Frames/Modern/Knit Roses/S_L.bmp" share/orvella/Backgrounds/backgnd.jpg \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/orvella.1.gz; do
    [ -f "$usr/$file" ] || fail "not installed: $file"
done
[ -x "$usr/bin/orvella" ] || fail "the installed program is not executable"
unexpected=$(cd "$root" && find . -type f | sed 's|^\./usr/||' \
    | grep -vE '^(bin/orvella|share/orvella/(Frames|Backgrounds|help)/|share/applications/|share/metainfo/|share/icons/hicolor/|share/man/man1/orvella\.1\.gz$)' || true)
[ -z "$unexpected" ] || fail "installed but not part of the program: $unexpected"
for size in 48 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}px icon"
    # Width and height stand big-endian at bytes 16 to 23 of a PNG.
    read -r -a header < <(od -An -tu1 -j16 -N8 "$png")
    got="$((header[2] * 256 + header[3]))x$((header[6] * 256 + header[7]))"
    [ "$got" = "${size}x${size}" ] || fail "the ${size}px icon is $got"
done

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop entry"
else
    echo "desktop-file-validate not installed: desktop entry not validated" >&2
fi
# "Open With Orvella" in a file manager opens the window on what was chosen,
# never a run that would process it unasked.
grep -qx 'Exec=orvella --window %f' "$usr/share/applications/$id.desktop" \
    || fail "the desktop entry does not open the window on the file"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 \
        || { cat "$work/appstream.log" >&2; fail "AppStream metainfo"; }
else
    echo "appstreamcli not installed: metainfo not validated" >&2
fi
if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$usr/share/man/man1/orvella.1.gz" | groff -man -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "manual page: $warnings"
fi

# A user with a fresh home and no display.
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
user=$home/.local/share/orvella
# A plain command, not a function: started in the background, its process
# id is the program's own, so it can be ended.
user_env=(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$home"
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen)
as_user() {
    "${user_env[@]}" "$@"
}

as_user "$usr/bin/orvella" --help >"$work/help.txt" || fail "--help"
grep -qF "Program folder: $user" "$work/help.txt" || fail "--help does not name $user: $(cat "$work/help.txt")"

# A folder run writes its thumbnails; the first start fills the per-user folder.
photos=$work/photos
mkdir -p "$photos"
cp "$samples/landscape.jpg" "$samples/portrait.jpg" "$photos/"
as_user "$usr/bin/orvella" "$photos" >"$work/out.txt" 2>"$work/err.txt" \
    || fail "folder run: $(cat "$work/err.txt")"
for name in landscape portrait; do
    [ -s "$photos/index/$name.jpg" ] || fail "no thumbnail of $name.jpg"
done
[ -f "$user/Orvella.ini" ] || fail "no Orvella.ini in $user"
beside=$(find "$root" -name Orvella.ini)
[ -z "$beside" ] || fail "settings written into the install: $beside"
diff -r "$usr/share/orvella/Frames" "$user/Frames" >/dev/null || fail "frames not copied whole"
diff -r "$usr/share/orvella/Backgrounds" "$user/Backgrounds" >/dev/null \
    || fail "backgrounds not copied whole"

# The user's own files stay: one replaced, one frame deleted. Without the
# list of what was offered, only what is missing comes back.
echo "my own pattern" >"$user/Backgrounds/backgnd.jpg"
rm -r "$user/Frames/Natural/Ivy"
as_user "$usr/bin/orvella" "$photos/landscape.jpg" >/dev/null 2>&1 || fail "second run"
[ "$(cat "$user/Backgrounds/backgnd.jpg")" = "my own pattern" ] || fail "a user's file was replaced"
[ ! -e "$user/Frames/Natural/Ivy" ] || fail "a frame the user deleted came back"
rm "$user/.shipped-files"
as_user "$usr/bin/orvella" "$photos/landscape.jpg" >/dev/null 2>&1 || fail "third run"
[ -f "$user/Frames/Natural/Ivy/S_L.bmp" ] || fail "a missing frame was not copied again"
[ "$(cat "$user/Backgrounds/backgnd.jpg")" = "my own pattern" ] || fail "a user's file was replaced"

# A frame package dropped in the per-user folder is unpacked when the window
# starts: two entries, "left" and "rght", below Frames\Tests\.
printf 'Test source\tTest frames\tFrames\\Tests\\\t3\tPlain\\S_L.bmp\t3\tPlain\\S_R.bmp\t\0leftrght' \
    >"$user/test.cfp"
"${user_env[@]}" "$usr/bin/orvella" >"$work/window.txt" 2>&1 &
window=$!
for _ in $(seq 300); do
    [ ! -e "$user/test.cfp" ] && [ -f "$user/Frames/Tests/Plain/S_R.bmp" ] && break
    kill -0 "$window" 2>/dev/null || fail "the window ended early: $(cat "$work/window.txt")"
    sleep 0.1
done
[ ! -e "$user/test.cfp" ] || fail "the package was not unpacked within 30 s"
[ "$(cat "$user/Frames/Tests/Plain/S_L.bmp")" = left ] || fail "the package's first file"
[ "$(cat "$user/Frames/Tests/Plain/S_R.bmp")" = rght ] || fail "the package's second file"
kill "$window"
wait "$window" 2>/dev/null || true
window=
[ -z "$(leftovers)" ] || fail "the window still runs after it was ended"

# On a real display without a session bus, the window starts no D-Bus daemon
# of its own that would outlive it (the D-Bus library would otherwise launch
# one on first use).
if command -v Xvfb >/dev/null; then
    display=":$((200 + $$ % 500))"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    sleep 1
    daemons_before=$(pgrep -c -f 'dbus-launch --autolaunch' || true)
    env -u DBUS_SESSION_BUS_ADDRESS -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb "$usr/bin/orvella" >"$work/xwindow.txt" 2>&1 &
    window=$!
    sleep 3
    kill -0 "$window" 2>/dev/null || fail "the window on a display ended early: $(cat "$work/xwindow.txt")"
    kill "$window"
    wait "$window" 2>/dev/null || true
    window=
    daemons_after=$(pgrep -c -f 'dbus-launch --autolaunch' || true)
    [ "$daemons_after" -le "$daemons_before" ] || fail "the window left a D-Bus daemon behind"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=
else
    echo "Xvfb not installed: the window was not run on a display" >&2
fi

# A per-user folder that cannot be made (its parent is a file, which stops
# root too): a clear message, and the run still goes on with the defaults.
touch "$work/blocked"
rm -r "$photos/index"
as_user env XDG_DATA_HOME="$work/blocked/data" "$usr/bin/orvella" "$photos" >/dev/null 2>"$work/err.txt" \
    || fail "run without a program folder"
grep -qF "The program folder $work/blocked/data/orvella could not be made ready" "$work/err.txt" \
    || fail "no message about the program folder: $(cat "$work/err.txt")"
[ -s "$photos/index/landscape.jpg" ] || fail "no thumbnail made with the defaults"

echo "installed layout: all checks passed"
