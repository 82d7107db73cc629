#!/usr/bin/env bash
# Orvella's published album tree against thumbsup, a static gallery generator.
#
#   bench/album_bench.sh [RUNS] [big]    RUNS rounds (default 3); "big" (or BIG=1)
#                                        adds the 2,000-photo part
#
# A tree of 24 12-megapixel JPEGs (4000 x 3000) in three albums,
# ROOT/2024/summer, ROOT/2024/winter and ROOT/2025/wedding, 8 photos each, is
# published by each side in the same run, in rounds that alternate which side
# goes first:
#   (a) a full run of the fresh tree,
#   (b) a re-run after adding 3 photos to ROOT/2025/wedding,
#   (c) a re-run with nothing changed.
# Orvella runs `orvella --album --recursive --album-style=modern ROOT`: an
# album page in each folder holding photos, overview pages above them, and a
# re-run that redoes only what changed. Each album makes thumbnails at 120
# pixels (quality 90), the larger ones beside them and the browser-ready
# photo the viewer shows (long side 2048; src/album/albumfolders.h).
# thumbsup runs with comparable work, into an output folder of its own:
#   --thumb-size 120 --small-size 300 --large-size 1536 --photo-quality 90
#   --photo-download symlink --include-videos false --concurrency <cores>
# i.e. square 120-pixel thumbnails, 300-pixel-high small photos and
# 2048 x 1536 web-size photos (the long side Orvella's viewer photo has) for
# the lightbox, with downloads linking to the originals, as Orvella's page
# does; it keeps its database in the output folder, so (b) and (c) are its
# incremental runs. Measured: thumbsup 2.18.0 (the only 2.18 release) on
# Node.js 20.20, GraphicsMagick 1.3.40, ExifTool 12.57.
# Prints the median elapsed time of each side, the ratio thumbsup/Orvella and
# the goals: (a) at least 10x, (b) at least 5x, (c) Orvella under 0.1 s per
# 1,000 photos, judged on the 2,000-photo tree (at 27 photos its start
# dominates).
#
# Then, Orvella only: the modern album of one folder of 24 12-megapixel JPEGs
# against the classic album of the same folder (goal: modern at most 2.5
# times the classic time). With "big": a tree of 2,000 photos (40 albums of
# 50, 12 megapixels, copies of the same 5 scenes), full run, re-run after
# adding 3 photos, re-run with nothing changed (BIG_RUNS rounds, default 1).
#
# thumbsup is installed when missing into build/thumbsup-2.18.0 (npm; its
# better-sqlite3 is compiled there against the system's Node.js headers),
# with its runtime tools graphicsmagick and libimage-exiftool-perl (apt-get,
# as root; nodejs and npm too when missing): a yardstick, never something
# Orvella needs. The photographs are made once with orvella_samplemaker and
# kept in build/bench-data. ORVELLA=path/to/orvella measures another build;
# its folder is copied, so its own Orvella.ini is never touched.
# ALBUM_RUN=folders measures a build without --recursive: one
# `orvella --album --album-style=modern FOLDER...` over the album folders, a
# stand-in that makes no overview pages and redoes every album on a re-run.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
big="${BIG:-0}"
for argument in "$@"; do
    case "$argument" in
    big) big=1 ;;
    *)
        if ! [[ "$argument" =~ ^[1-9][0-9]*$ ]]; then
            echo "usage: $0 [RUNS] [big]   (RUNS a positive whole number)" >&2
            exit 2
        fi
        runs="$argument"
        ;;
    esac
done
album_run="${ALBUM_RUN:-recursive}"
if [ "$album_run" != recursive ] && [ "$album_run" != folders ]; then
    echo "ALBUM_RUN is recursive (the default) or folders" >&2
    exit 2
fi
big_runs="${BIG_RUNS:-1}"
if ! [[ "$big_runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "BIG_RUNS is a positive whole number" >&2
    exit 2
fi
cores="$(nproc)"

# thumbsup, pinned, installed beside the build; moved into place only when
# complete, so an interrupted install is never reused.
thumbsup_version=2.18.0
thumbsup_dir="$PWD/build/thumbsup-$thumbsup_version"
thumbsup="$thumbsup_dir/node_modules/.bin/thumbsup"
thumbsup_works() {
    [ -x "$thumbsup" ] && (cd "$thumbsup_dir" && node -e "require('better-sqlite3')(':memory:')") >/dev/null 2>&1
}
missing_packages=()
command -v node >/dev/null || missing_packages+=(nodejs)
command -v npm >/dev/null || missing_packages+=(npm)
command -v gm >/dev/null || missing_packages+=(graphicsmagick)
command -v exiftool >/dev/null || missing_packages+=(libimage-exiftool-perl)
if [ "${#missing_packages[@]}" -gt 0 ]; then
    echo "Installing ${missing_packages[*]} for the comparison" >&2
    apt-get update >/dev/null
    apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing_packages[@]}" >/dev/null
fi
if ! thumbsup_works; then
    echo "Installing thumbsup $thumbsup_version in $thumbsup_dir (slow, once)" >&2
    mkdir -p build
    staging="$(mktemp -d build/thumbsup-making.XXXXXX)"
    # A package file of its own, so npm installs here and not in a folder above.
    echo '{ "private": true }' >"$staging/package.json"
    (cd "$staging" && npm install --no-audit --no-fund --loglevel=error --save-exact \
        "thumbsup@$thumbsup_version" >/dev/null)
    # Its database module has no prebuilt binary for this Node.js here.
    if ! (cd "$staging" && node -e "require('better-sqlite3')(':memory:')") >/dev/null 2>&1; then
        (cd "$staging" && npm rebuild --build-from-source --nodedir=/usr better-sqlite3 >/dev/null)
    fi
    rm -rf "$thumbsup_dir"
    mv "$staging" "$thumbsup_dir"
    if ! thumbsup_works; then
        echo "thumbsup did not install into $thumbsup_dir" >&2
        exit 1
    fi
fi
installed="$(cd "$thumbsup_dir" && node -p "require('thumbsup/package.json').version")"
if [ "$installed" != "$thumbsup_version" ]; then
    echo "$thumbsup_dir holds thumbsup $installed, not $thumbsup_version" >&2
    exit 1
fi

# shellcheck source=bench/benchsetup.sh
. bench/benchsetup.sh album

# The five scenes, made once, then copied under many names.
shopt -s nullglob
scenes="build/bench-data/scenes-5"
made=("$scenes"/large-*.jpg)
if [ "${#made[@]}" -ne 5 ]; then
    echo "Making 5 photographs in $scenes (slow, once)" >&2
    mkdir -p build/bench-data
    cmake --build build --target orvella_samplemaker >/dev/null
    staging="$(mktemp -d build/bench-data/making.XXXXXX)"
    build/tools/orvella_samplemaker large 5 "$staging" jpg >/dev/null
    rm -rf "$scenes"
    mv "$staging" "$scenes"
    made=("$scenes"/large-*.jpg)
fi

# COUNT photos named NAME-01.jpg ... in FOLDER, numbered from FIRST.
put_photos() { # FOLDER NAME FIRST COUNT
    mkdir -p "$1"
    local i
    for ((i = $3; i < $3 + $4; i++)); do
        cp "${made[$((i % 5))]}" "$(printf '%s/%s-%02d.jpg' "$1" "$2" "$i")"
    done
}

# The small tree: 24 photos in three albums; the 3 added later go to the wedding.
albums=(2024/summer 2024/winter 2025/wedding)
make_tree() { # ROOT
    rm -rf "$1"
    local album
    for album in "${albums[@]}"; do
        put_photos "$1/$album" "${album#*/}" 1 8
    done
}
add_photos() { # ROOT
    put_photos "$1/2025/wedding" wedding 9 3
}

# A program folder of its own: default settings with thumbnails of 120
# pixels at quality 90, made by the album (lines 3, 5, 15 and 59).
program="$work/program"
mkdir -p "$program"
cp "$ORVELLA" "$program/orvella"
"$program/orvella" "$work/empty-does-not-exist" >/dev/null 2>&1 || true
if [ ! -f "$program/Orvella.ini" ]; then
    echo "$program/orvella did not write its Orvella.ini" >&2
    exit 1
fi
awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
    NR == 3 { $0 = 120 } NR == 5 { $0 = 90 } NR == 15 { $0 = 1 } NR == 59 { $0 = 1 } { print }' \
    "$program/Orvella.ini" >"$work/settings.ini"
mv "$work/settings.ini" "$program/Orvella.ini"
if [ "$album_run" = recursive ] && ! "$program/orvella" --help 2>&1 | grep -q -- --recursive; then
    echo "$ORVELLA has no --album --recursive; ALBUM_RUN=folders measures the per-folder stand-in" >&2
    exit 1
fi

# One timed command: appends "elapsed user system maxrss-kB" to the file.
timed() { # RESULTFILE COMMAND...
    local out="$1"
    shift
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/stdout" 2>"$work/stderr" || {
        echo "failed: $*" >&2
        tail -n 5 "$work/stderr" "$work/stdout" >&2
        exit 1
    }
    tail -n 1 "$work/time" >>"$out"
}

# Orvella publishes the tree below ROOT in place.
orvella_tree() { # ROOT RESULTFILE
    if [ "$album_run" = recursive ]; then
        timed "$2" "$program/orvella" --album --recursive --album-style=modern "$1"
    else
        local folders
        mapfile -t folders < <(find "$1" -name '*.jpg' -not -path '*/index*' -printf '%h\n' | sort -u)
        timed "$2" "$program/orvella" --album --album-style=modern "${folders[@]}"
    fi
}

# What a run must leave, so that a side that did less is never timed as fast.
expect_pages() { # ROOT PHOTOS-IN-THE-WEDDING
    local album count
    for album in "${albums[@]}"; do
        [ -f "$1/$album/index.html" ] || { echo "no album page in $1/$album" >&2 && exit 1; }
    done
    count="$(find "$1/2025/wedding/index" -maxdepth 1 -name '*.jpg' | wc -l)"
    if [ "$count" -ne "$2" ]; then
        echo "$1/2025/wedding/index holds $count thumbnails, not $2" >&2
        exit 1
    fi
    if [ "$album_run" = recursive ]; then
        for album in . 2024 2025; do
            [ -f "$1/$album/index.html" ] || { echo "no overview page in $1/$album" >&2 && exit 1; }
        done
    fi
}

thumbsup_tree() { # ROOT OUTPUT RESULTFILE
    timed "$3" "$thumbsup" --input "$1" --output "$2" \
        --thumb-size 120 --small-size 300 --large-size 1536 --photo-quality 90 \
        --photo-download symlink --include-videos false --concurrency "$cores"
}
expect_gallery() { # OUTPUT PHOTOS
    local kind count
    for kind in thumbs small large; do
        count="$(find "$1/media/$kind" -name '*.jpg' | wc -l)"
        if [ "$count" -ne "$2" ]; then
            echo "thumbsup wrote $count $kind photos in $1/media/$kind, not $2" >&2
            exit 1
        fi
    done
}

orvella_round() {
    local root="$work/tree-orvella"
    make_tree "$root"
    orvella_tree "$root" "$work/full.orvella"
    expect_pages "$root" 8
    add_photos "$root"
    orvella_tree "$root" "$work/added.orvella"
    expect_pages "$root" 11
    orvella_tree "$root" "$work/same.orvella"
    expect_pages "$root" 11
}
thumbsup_round() {
    local root="$work/tree-thumbsup" out="$work/gallery"
    make_tree "$root"
    rm -rf "$out"
    thumbsup_tree "$root" "$out" "$work/full.thumbsup"
    expect_gallery "$out" 24
    add_photos "$root"
    thumbsup_tree "$root" "$out" "$work/added.thumbsup"
    expect_gallery "$out" 27
    thumbsup_tree "$root" "$out" "$work/same.thumbsup"
    expect_gallery "$out" 27
}

# Median of a column of a result file.
median() { # FILE COLUMN
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() { # TITLE STEP GOAL
    awk -v title="$1" -v o="$(median "$work/$2.orvella" 1)" -v p="$(median "$work/$2.thumbsup" 1)" \
        -v goal="$3" -v user="$(median "$work/$2.orvella" 2)" -v sys="$(median "$work/$2.orvella" 3)" \
        -v rss="$(median "$work/$2.orvella" 4)" -v puser="$(median "$work/$2.thumbsup" 2)" \
        -v psys="$(median "$work/$2.thumbsup" 3)" 'BEGIN {
        printf "%s (median of the rounds)\n", title
        printf "  orvella:   %7.3f s   (%.2f s user + %.2f s system, peak memory %.0f MB)\n",
            o, user, sys, rss / 1024
        printf "  thumbsup:  %7.3f s   (%.2f s user + %.2f s system, its tools included)\n", p, puser, psys
        printf "  ratio:     %7.1f x   thumbsup/orvella", (o > 0 ? p / o : 0)
        if (goal > 0)
            printf ", goal at least %d x: %s", goal, (p >= goal * o ? "met" : "NOT met")
        printf "\n"
    }'
}

echo "machine: $cores cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start" >&2
if [ "$album_run" = folders ]; then
    echo "Orvella runs the per-folder stand-in (ALBUM_RUN=folders): no overview pages, no skipping" >&2
fi
for ((r = 1; r <= runs; r++)); do
    echo "round $r of $runs" >&2
    if ((r % 2)); then
        orvella_round
        thumbsup_round
    else
        thumbsup_round
        orvella_round
    fi
done
report "(a) full run, 24 photos in 3 albums" full 10 0
report "(b) re-run after adding 3 photos" added 5 0
report "(c) re-run with nothing changed, 27 photos" same 0
# At this size the program's start dominates; the goal is judged at scale
# on the 2,000-photo tree ("big").
awk -v o="$(median "$work/same.orvella" 1)" 'BEGIN {
    printf "  orvella per 1,000 photos: %.3f s here, start included (goal under 0.1 s, judged on 2,000 photos: big)\n",
        1000 * o / 27 }'

# The modern album against the classic one, one folder of 24 photos.
single="$work/single"
for ((r = 1; r <= runs; r++)); do
    echo "modern and classic album, round $r of $runs" >&2
    for style in modern classic; do
        rm -rf "$single"
        put_photos "$single" photo 1 24
        timed "$work/$style.single" "$program/orvella" --album --album-style="$style" "$single"
        [ -f "$single/index.html" ] || { echo "no $style album page in $single" >&2 && exit 1; }
    done
done
awk -v m="$(median "$work/modern.single" 1)" -v c="$(median "$work/classic.single" 1)" 'BEGIN {
    printf "one folder of 24 photos, modern album against classic (median of the rounds)\n"
    printf "  modern:    %7.3f s\n  classic:   %7.3f s\n", m, c
    printf "  ratio:     %7.2f x   goal at most 2.5 x: %s\n", m / c, (m <= 2.5 * c ? "met" : "NOT met")
}'

[ "$big" = 1 ] || exit 0

# 2,000 photos in 40 albums of 50 (ROOT/2021/album-01 ... ROOT/2024/album-10),
# Orvella only; BIG_RUNS rounds (default 1: a full run takes minutes).
big_root="$work/big"
big_albums=()
for year in 2021 2022 2023 2024; do
    for n in 01 02 03 04 05 06 07 08 09 10; do
        big_albums+=("$year/album-$n")
    done
done
for ((r = 1; r <= big_runs; r++)); do
    echo "2,000 photos, round $r of $big_runs (copying)" >&2
    rm -rf "$big_root"
    for album in "${big_albums[@]}"; do
        put_photos "$big_root/$album" photo 1 50
    done
    echo "2,000 photos, round $r of $big_runs (publishing)" >&2
    orvella_tree "$big_root" "$work/big-full.orvella"
    put_photos "$big_root/${big_albums[-1]}" photo 51 3
    orvella_tree "$big_root" "$work/big-added.orvella"
    orvella_tree "$big_root" "$work/big-same.orvella"
    count="$(find "$big_root/${big_albums[-1]}/index" -maxdepth 1 -name '*.jpg' | wc -l)"
    if [ "$count" -ne 53 ] || [ ! -f "$big_root/${big_albums[0]}/index.html" ]; then
        echo "the 2,000-photo tree was not published (last album: $count thumbnails)" >&2
        exit 1
    fi
done
rm -rf "$big_root"
big_report() { # STEP TITLE
    awk -v title="$2" -v o="$(median "$work/big-$1.orvella" 1)" -v user="$(median "$work/big-$1.orvella" 2)" \
        -v sys="$(median "$work/big-$1.orvella" 3)" -v rss="$(median "$work/big-$1.orvella" 4)" 'BEGIN {
        rounds = '"$big_runs"'
        printf "%s (orvella, %s)\n", title, (rounds == 1 ? "one round" : "median of " rounds " rounds")
        printf "  %7.3f s   (%.2f s user + %.2f s system, peak memory %.0f MB)\n", o, user, sys, rss / 1024
    }'
}
big_report full "full run, 2,000 photos in 40 albums"
big_report added "re-run after adding 3 photos"
big_report same "re-run with nothing changed, 2,003 photos"
# Per 1,000 photos whole, and beyond the small tree's time (the start and
# what does not grow with the photos taken out).
awk -v o="$(median "$work/big-same.orvella" 1)" -v small="$(median "$work/same.orvella" 1)" 'BEGIN {
    printf "  per 1,000 photos: %.3f s, goal under 0.1 s: %s\n", o / 2.003, (o / 2.003 < 0.1 ? "met" : "NOT met")
    printf "  per 1,000 photos beyond the 27-photo tree: %.3f s\n", 1000 * (o - small) / (2003 - 27)
}'
