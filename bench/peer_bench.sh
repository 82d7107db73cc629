#!/usr/bin/env bash
# Orvella against libvips on the same folder of 12-megapixel JPEGs.
#
#   bench/peer_bench.sh [N] [RUNS]      N photographs (default 44), RUNS rounds (default 5)
#
# Two paths, each run by Orvella's command line (one process, a worker per
# core) and by the libvips tools as two processes (xargs -P2), in alternating
# rounds so that both see the same machine:
#   keep-size   Orvella with MakeThumb 0        vips copy IN OUT[Q=90,no_subsample]
#   thumbnail   Orvella with 120-pixel thumbs   vipsthumbnail -s 120 (Q=90, 4:4:4)
# Both write quality-90 JPEGs without chroma subsampling. Prints for each path
# the median elapsed time of each side, the throughput ratio (the peer's time
# over Orvella's), Orvella's processor time, its system share and its peak
# memory, then the peak memory of a keep-size run on one 50-megapixel JPEG.
# Then the same thumbnail path on 12-megapixel HEIC files (carrying a
# 320-pixel thumbnail image, as phones write them; vipsthumbnail also reads
# them through libheif and uses that image) and PNGs, Orvella run with
# --all-formats. FORMATS="jpg heic png" (the default) chooses the parts;
# webp, gif, bmp and avif are also parts, made from the five JPEG scenes by
# the field's own tools: cwebp -q 80, ImageMagick's convert (GIF, BMP) and
# heif-enc -A (AVIF), installed when missing like libvips-tools.
#
# The photographs are made once with orvella_samplemaker (5 scenes, copied
# under N names) and kept in build/bench-data. libvips-tools is installed
# here when missing (apt-get, as root): it is a yardstick, never something
# Orvella needs. ORVELLA=path/to/orvella measures another build; its folder
# is copied, so its own Orvella.ini is never touched. CORES=0,1 pins both
# sides to those cores (taskset), so that they share the same processors.
set -euo pipefail
cd "$(dirname "$0")/.."

count="${1:-44}"
runs="${2:-5}"
if ! [[ "$count" =~ ^[1-9][0-9]*$ && "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [N] [RUNS]   (positive whole numbers)" >&2
    exit 2
fi

if ! command -v vips >/dev/null || ! command -v vipsthumbnail >/dev/null; then
    echo "Installing libvips-tools for the comparison" >&2
    apt-get update >/dev/null
    apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 libvips-tools >/dev/null
fi

# shellcheck source=bench/benchsetup.sh
. bench/benchsetup.sh peer

formats="${FORMATS:-jpg heic png}"
for format in $formats; do
    case "$format" in
    jpg | heic | png) ;;
    webp) tool=cwebp package=webp ;;
    gif | bmp) tool=convert package=imagemagick ;;
    avif) tool=heif-enc package=libheif-examples ;;
    *)
        echo "unknown format in FORMATS: $format (jpg heic png webp gif bmp avif)" >&2
        exit 2
        ;;
    esac
    if [ -n "${tool:-}" ] && ! command -v "$tool" >/dev/null; then
        echo "Installing $package for the $format files" >&2
        apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "$package" >/dev/null
    fi
    tool=""
done

# The photographs of a format: five scenes, made once (HEIC is slow to
# encode), then copied under N names into a folder of their own.
shopt -s nullglob
photos_of() { # FORMAT
    local format="$1" scenes="build/bench-data/scenes-5"
    [ "$format" = jpg ] || scenes="build/bench-data/scenes-5-$format"
    made=("$scenes"/large-*."$format")
    case "$format" in webp | gif | bmp | avif)
        if [ "${#made[@]}" -ne 5 ]; then
            photos_of jpg # the JPEG scenes, converted by the field's tools
            echo "Making 5 $format files in $scenes from the JPEG scenes" >&2
            local staging scene
            staging="$(mktemp -d build/bench-data/making.XXXXXX)"
            for scene in build/bench-data/scenes-5/large-*.jpg; do
                local out
                out="$staging/$(basename "$scene" .jpg).$format"
                case "$format" in
                webp) cwebp -quiet -q 80 "$scene" -o "$out" ;;
                gif | bmp) convert "$scene" "$out" ;;
                avif) heif-enc -A -o "$out" "$scene" >/dev/null ;;
                esac
            done
            rm -rf "$scenes"
            mv "$staging" "$scenes"
            made=("$scenes"/large-*."$format")
        fi
        ;;
    esac
    if [ "${#made[@]}" -ne 5 ]; then
        echo "Making 5 $format photographs in $scenes (slow, once)" >&2
        mkdir -p build/bench-data
        cmake --build build --target orvella_samplemaker >/dev/null
        local staging
        staging="$(mktemp -d build/bench-data/making.XXXXXX)"
        build/tools/orvella_samplemaker large 5 "$staging" "$format" >/dev/null
        rm -rf "$scenes"
        mv "$staging" "$scenes"
        made=("$scenes"/large-*."$format")
    fi
    photos="$work/photos-$format"
    rm -rf "$photos"
    mkdir -p "$photos"
    for ((i = 0; i < count; i++)); do
        cp "${made[$((i % 5))]}" "$(printf '%s/photo-%03d.%s' "$photos" "$i" "$format")"
    done
}

# A program folder of its own, with the settings of each path.
program="$work/program"
mkdir -p "$program"
cp "$ORVELLA" "$program/orvella"
"$program/orvella" "$work/empty-does-not-exist" >/dev/null 2>&1 || true
if [ ! -f "$program/Orvella.ini" ]; then
    echo "$program/orvella did not write its Orvella.ini" >&2
    exit 1
fi
cp "$program/Orvella.ini" "$work/default.ini"
# Settings file lines: 3 ThumbSize, 5 JpegQuality, 15 MakeThumb.
settings() { # MAKETHUMB
    awk -v make="$1" 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
        NR == 3 { $0 = 120 } NR == 5 { $0 = 90 } NR == 15 { $0 = make } { print }' \
        "$work/default.ini" >"$program/Orvella.ini"
}

# One timed command: appends "elapsed user system maxrss-kB" to the file.
timed() { # RESULTFILE COMMAND...
    local out="$1"
    shift
    [ -z "${CORES:-}" ] || set -- taskset -c "$CORES" "$@"
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
        echo "failed: $*" >&2
        tail -n 5 "$work/stderr" >&2
        exit 1
    }
    tail -n 1 "$work/time" >>"$out"
}

orvella_run() { # MAKETHUMB RESULTFILE [OPTION]
    settings "$1"
    rm -rf "$photos/index"
    timed "$2" "$program/orvella" ${3:+"$3"} "$photos"
}

peer_run() { # keep|thumb RESULTFILE [FORMAT]
    local format="${3:-jpg}"
    rm -rf "$work/peer-out"
    mkdir -p "$work/peer-out"
    if [ "$1" = keep ]; then
        timed "$2" sh -c "cd '$photos' && ls *.jpg | xargs -P2 -I{} vips copy {} '$work/peer-out/{}[Q=90,no_subsample]'"
    else
        timed "$2" sh -c "cd '$photos' && ls *.$format | xargs -P2 -n4 vipsthumbnail -s 120 -o '$work/peer-out/%s.jpg[Q=90,no_subsample]'"
    fi
}

# Median of a column of a result file.
median() { # FILE COLUMN
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() { # NAME ORVELLAFILE PEERFILE PEERNAME
    local o p
    o="$(median "$2" 1)"
    p="$(median "$3" 1)"
    awk -v name="$1" -v o="$o" -v p="$p" -v peer="$4" -v n="$count" \
        -v user="$(median "$2" 2)" -v sys="$(median "$2" 3)" -v rss="$(median "$2" 4)" 'BEGIN {
        printf "%s, %d images (median of the rounds)\n", name, n
        printf "  orvella:   %6.2f s   %.1f images/s\n", o, n / o
        printf "  %-10s %6.2f s   %.1f images/s\n", peer ":", p, n / p
        printf "  ratio:     %6.2f x the throughput of %s\n", p / o, peer
        printf "  orvella processor time: %.2f s user + %.2f s system (system %.1f %%)\n",
            user, sys, 100 * sys / (user + sys)
        printf "  orvella peak memory:    %.0f MB\n", rss / 1024
    }'
}

for format in $formats; do
    photos_of "$format"
    if [ "$format" = jpg ]; then
        for ((r = 1; r <= runs; r++)); do
            echo "round $r of $runs" >&2
            orvella_run 0 "$work/keep.orvella"
            peer_run keep "$work/keep.peer"
            orvella_run 1 "$work/thumb.orvella"
            peer_run thumb "$work/thumb.peer"
        done
        report "keep-size" "$work/keep.orvella" "$work/keep.peer" "vips copy"
        report "thumbnail" "$work/thumb.orvella" "$work/thumb.peer" "vipsthumbnail"
        big_jpeg="${made[0]}"
    else
        for ((r = 1; r <= runs; r++)); do
            echo "$format round $r of $runs" >&2
            orvella_run 1 "$work/$format.orvella" --all-formats
            peer_run thumb "$work/$format.peer" "$format"
        done
        report "$format thumbnail" "$work/$format.orvella" "$work/$format.peer" "vipsthumbnail"
    fi
done
[ -n "${big_jpeg:-}" ] || exit 0

# One 50-megapixel photograph, kept at its size.
big="$work/big"
mkdir -p "$big"
vips resize "$big_jpeg" "$big/big.jpg[Q=90]" 2.165 --vscale 1.924334 --kernel linear
settings 0
timed "$work/big.orvella" "$program/orvella" "$big"
awk -v size="$(vipsheader -f width "$big/big.jpg")x$(vipsheader -f height "$big/big.jpg")" '{
    printf "one %s JPEG kept at its size: %.2f s, peak memory %.0f MB\n", size, $1, $4 / 1024 }' \
    "$work/big.orvella"
