#!/usr/bin/env bash
# A published library under attack and cut short, as a user's machine may
# see it:
#
#   bench/album_hostile.sh [TRIALS]      (default 20)
#
# First, every link and hostile record a tree may hold, each on a freshly
# published library: a link where an album's folder belongs (index/,
# index@2x/, index@web/), in place of a picture, of the record
# (index/.orvella-album) and of a page, each pointing outside the library;
# the same folder links planted after a publish, with photos then removed
# (what the links point at is byte for byte what the album made); a record
# naming files outside the library and in a folder of the user's
# (index@mine/), with the digests they have, and a file the user put in
# index/, with the digest a record copied from another library carries; and
# a picture the user replaced with one of their own.
# After each: nothing outside the library changed and no file of the user's
# is gone.
#
# Then TRIALS publishes of a change to the library (photos added, removed
# and changed) cut short at a random moment by SIGINT, SIGTERM or SIGKILL in
# turn; after each, nothing outside changed, no file of the user's is gone,
# and a run that follows (exit 0) leaves exactly the files a fresh publish
# of the same photos makes (pages compared without their time stamps).
#
# Prints a line per check that fails and a summary; exits 1 when one does.
# ORVELLA=path/to/orvella tries another build (its folder is copied).
set -euo pipefail
cd "$(dirname "$0")/.."

trials="${1:-20}"
if ! [[ "$trials" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [TRIALS]   (TRIALS a positive whole number)" >&2
    exit 2
fi

# shellcheck source=bench/benchsetup.sh
. bench/benchsetup.sh album-hostile

program="$work/program"
cp -r "$(dirname "$ORVELLA")" "$program"
rm -f "$program/Orvella.ini" "$program/Orvella-extra.ini"
export HOME="$work/home"
mkdir -p "$HOME"

failed=0
check() { # WHAT CONDITION-STATUS
    if [ "$2" -ne 0 ]; then
        echo "  FAILED: $1" >&2
        failed=1
    fi
}

publish() { # LIBRARY [LOG]
    "$program/orvella" --album --recursive --album-style=modern "$1" </dev/null \
        >"${2:-/dev/null}" 2>&1
}

# Every entry below DIR (links not followed) with its kind and bytes.
snapshot() { # DIR
    (cd "$1" && find . -mindepth 1 \( -type l -printf '%p -> %l\n' \) -o \
        \( -type f -printf '%p ' -exec sh -c 'sha1sum <"$1" | cut -c1-40' _ {} \; \) \
        -o \( -type d -printf '%p/\n' \)) | LC_ALL=C sort
}

# The published files of a library as a fresh run must match them: the
# pages without their time stamps, the records without the digest of the
# page (which holds the time stamp).
published() { # DIR
    (cd "$1" && find . -type f | LC_ALL=C sort | while read -r file; do
        local digest
        case "$file" in
        */index.html) digest="$(sed 's/Compiled on [^<]*</Compiled on </' "$file" | sha1sum)" ;;
        */.orvella-album) digest="$(grep -v '"pageFile"' "$file" | sha1sum)" ;;
        *) digest="$(sha1sum <"$file")" ;;
        esac
        printf '%s %s\n' "${digest:0:40}" "$file"
    done)
}

photos=(samples/landscape.jpg samples/portrait.jpg samples/camera-rotated.jpg samples/BEACH.JPG)
put() { # FOLDER NAME COUNT [FIRST]
    mkdir -p "$1"
    local i
    for ((i = ${4:-1}; i < ${4:-1} + $3; i++)); do
        cp -p "${photos[$((i % 4))]}" "$(printf '%s/%s %02d.jpg' "$1" "$2" "$i")"
    done
}

# A library of five albums, with files of the user's among the album's own.
make_library() { # DIR
    put "$1/2024/summer" "sea #1" 16
    put "$1/2024/winter" snow 4
    put "$1/2025" "day?" 3
    put "$1/2025/wedding" "vows & rings" 8
    put "$1/Index Cards" card 2
    mkdir -p "$1/2024/summer/index" "$1/2025/index@mine"
    echo "the user's notes" >"$1/2024/summer/index/notes.txt"
    echo "the user's own" >"$1/2025/index@mine/own.txt"
    touch -d '2026-06-01 12:00' "$1"/*/*.jpg "$1"/*/*/*.jpg
}

user_files=("2024/summer/index/notes.txt" "2025/index@mine/own.txt")
users_files_stay() { # LIBRARY WHAT
    local file
    for file in "${user_files[@]}"; do
        [ -f "$1/$file" ] || check "$2: the user's $file stays" 1
    done
}

outside="$work/outside"
fresh_outside() {
    rm -rf "$outside"
    mkdir -p "$outside/folder"
    for name in "sea #1 01.jpg" "vows & rings 01.jpg" "day? 01.jpg" victim.jpg; do
        echo "not the program's" >"$outside/folder/$name"
    done
    echo "not the program's" >"$outside/file"
}

# --- Links and hostile records --------------------------------------------

base="$work/base/Library"
make_library "$base"
published_base="$work/published-base/Library"
mkdir -p "$(dirname "$published_base")"
cp -a "$base" "$published_base"
status=0
publish "$published_base" "$work/base.log" || status=$?
check "a first publish succeeds (exit $status)" "$status"

attempt() { # WHAT
    local log="$work/attempt.log"
    publish "$library" "$log" || true
    check "$1: nothing outside changed" "$(
        [ "$(snapshot "$outside")" = "$before" ]
        echo $?
    )"
    users_files_stay "$library" "$1"
}

library="$work/try/Library"
for plant in "2025/wedding/index:folder" "2024/summer/index@2x:folder" \
    "2025/wedding/index@web:folder" "2024/summer/index/sea #1 01.jpg:file" \
    "2024/winter/index/.orvella-album:file" "2025/wedding/index.html:file"; do
    where="${plant%%:*}"
    fresh_outside
    before="$(snapshot "$outside")"
    rm -rf "$work/try"
    mkdir -p "$work/try"
    cp -a "$base" "$library"
    mkdir -p "$(dirname "$library/$where")"
    ln -s "$outside/${plant##*:}" "$library/$where"
    attempt "a link at $where before the first publish"
done

# Folder links planted after a publish, in place of a copy of what the
# album made there; then photos are removed, so their pictures would go.
for where in 2025/wedding/index@web 2025/wedding/index 2024/winter/index; do
    rm -rf "$work/try" "$outside"
    mkdir -p "$work/try"
    cp -a "$published_base" "$library"
    mv "$library/$where" "$outside"
    ln -s "$outside" "$library/$where"
    before="$(snapshot "$outside")"
    rm -f "$library/2025/wedding/vows & rings 01.jpg" "$library"/2024/winter/*.jpg
    attempt "a link at $where planted after a publish"
done

# A record naming files outside the library and files of the user's, with
# the digests they have; a picture the user replaced.
rm -rf "$work/try"
fresh_outside
mkdir -p "$work/try"
cp -a "$published_base" "$library"
album="$library/2024/summer"
echo "the user's thumbnail" >"$album/index/mine.jpg"
echo "the user's own picture" >"$album/index@web/sea #1 02.jpg"
user_files+=("2024/summer/index/mine.jpg" "2024/summer/index@web/sea #1 02.jpg")
entry() { # PATH FILE
    printf '{"role": "web", "path": "%s", "sha1": "%s", "bytes": %d}' "$1" \
        "$(sha1sum <"$2" | cut -c1-40)" "$(stat -c %s "$2")"
}
# (mine.jpg as the same folder of another library has it: the program's.)
echo "another library's thumbnail" >"$work/theirs.jpg"
entries="$(entry "../../../../outside/folder/victim.jpg" "$outside/folder/victim.jpg"),$(
    entry "index/mine.jpg" "$work/theirs.jpg"),$(
    entry "../2025/index@mine/own.txt" "$library/2025/index@mine/own.txt"),$(
    entry "index@mine/../../2025/index@mine/own.txt" "$library/2025/index@mine/own.txt")"
sed -i "s|\"photos\": {|\"photos\": {\"gone.jpg\": {\"bytes\": 1, \"modified\": 1, \"files\": [$entries]},|" \
    "$album/index/.orvella-album"
before="$(snapshot "$outside")"
rm -f "$album/sea #1 02.jpg"
attempt "a hostile record"
check "a picture the user replaced stays" "$(
    [ "$(cat "$album/index@web/sea #1 02.jpg" 2>/dev/null)" = "the user's own picture" ]
    echo $?
)"
user_files=("${user_files[@]:0:2}")

# --- Publishes cut short ---------------------------------------------------

# The change each trial publishes: photos added, removed and changed.
change() { # LIBRARY
    put "$1/2025/wedding" "vows & rings" 16 9
    rm -f "$1/2024/summer/sea #1 02.jpg" "$1/2024/summer/sea #1 05.jpg" "$1"/2024/winter/*.jpg
    local name
    for name in "2025/day? 01.jpg" "2024/summer/sea #1 03.jpg" "2024/summer/sea #1 09.jpg"; do
        cp -p samples/BEACH.JPG "$1/$name"
        touch -d '2026-07-01 12:00' "$1/$name"
    done
}

# What a fresh publish of the changed photos makes, under the same name.
expected_tree="$work/fresh/Library"
mkdir -p "$(dirname "$expected_tree")"
cp -a "$base" "$expected_tree"
change "$expected_tree"
status=0
publish "$expected_tree" "$work/fresh.log" || status=$?
check "a fresh publish of the change succeeds (exit $status)" "$status"
expected="$(published "$expected_tree")"

# How long the change takes to publish uncut, to spread the cuts over.
timed="$work/timed/Library"
mkdir -p "$(dirname "$timed")"
cp -a "$published_base" "$timed"
change "$timed"
start=$(date +%s%N)
publish "$timed" || true
span=$((($(date +%s%N) - start) / 1000000))
echo "an uncut publish of the change: $span ms" >&2

signals=(INT TERM KILL)
library="$work/cut/Library"
for ((trial = 1; trial <= trials; trial++)); do
    signal="${signals[$((trial % 3))]}"
    wait_ms=$((RANDOM * (span + span / 4) / 32768))
    rm -rf "$work/cut"
    fresh_outside
    before="$(snapshot "$outside")"
    mkdir -p "$work/cut"
    cp -a "$published_base" "$library"
    # A link planted in place of a folder of an album.
    rm -rf "$library/2024/summer/index@8x"
    ln -s "$outside/folder" "$library/2024/summer/index@8x"
    change "$library"
    "$program/orvella" --album --recursive --album-style=modern "$library" </dev/null \
        >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v ms="$wait_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
    kill -s "$signal" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    what="trial $trial (SIG$signal after $wait_ms ms)"
    check "$what: nothing outside changed" "$(
        [ "$(snapshot "$outside")" = "$before" ]
        echo $?
    )"
    users_files_stay "$library" "$what"
    rm "$library/2024/summer/index@8x"
    status=0
    publish "$library" "$work/rerun.log" || status=$?
    check "$what: the run after it succeeds (exit $status)" "$status"
    if [ "$(published "$library")" != "$expected" ]; then
        check "$what: the run after it leaves a fresh publish's files" 1
        diff <(echo "$expected") <(published "$library") | head -n 10 >&2 || true
    fi
done

[ "$failed" -eq 0 ] && echo "every check held ($trials cut publishes)" >&2
exit "$failed"
