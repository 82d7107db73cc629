#!/usr/bin/env bash
# Fails when the core words a sentence for the user outside the message files
# of the jobs. The folders src/common, src/imaging, src/effects and src/frames
# return what went wrong as a kind and its facts, and the rest of src/jobs and
# src/album say what happened through the message files of src/jobs (listed in
# `messageFiles`), so each text is written once and a translation or a new
# front end changes one place.
#
# The rule: no string literal there (comments aside) holds two words of
# letters joined by a space ("The file is empty." does; "II*", "%1\r%2",
# "Orvella.ini" and "True" do not). A one-word message would slip through;
# none of ours is one. The album's page writers (listed in `pages`) write
# HTML: a literal of theirs holding markup (a "<" or ">") is page text, not a
# message. Other literals that are no message (a file name, a key) are listed
# below with why.
#
# Usage: scripts/check-messages.sh [SRC_FOLDER]   check the folders
#        scripts/check-messages.sh --self-test    show that it catches a planted sentence
set -euo pipefail

folders=(common imaging effects frames jobs album)

# Where the sentences live: skipped. (heldmessages.cpp keeps messages, it
# words none; the effect chain's table words what users read of an effect it
# adds with a key: its captions and its line of help.)
messageFiles=(jobs/failuremessages.cpp jobs/jobmessages.cpp jobs/albummessages.cpp jobs/formatnames.cpp
    jobs/packagemessages.cpp jobs/effectchain.cpp jobs/treemessages.cpp)

# The files that write the album's pages.
pages=(album/albumpage.cpp album/albummodernpage.cpp)

# "file:literal" (the literal without its quotes), each with why it stays.
allowed=(
    # The default frame's folder, a name shipped in assets/.
    'common/settings.cpp:/Frames/Modern/Knit Roses/'
    # A note for the developer when the build assumes the wrong byte order.
    'imaging/picturebuffer.cpp:the pixel words are laid out as RGBX bytes on little-endian machines'
    # A key of the run's memory (what was said once), never shown.
    'frames/framedrawing.cpp:frame missing:'
    # The form EXIF writes dates in, read, never shown.
    'imaging/exiforientation.cpp:yyyy:MM:dd HH:mm:ss'
    # The modern page's title, page text like its markup.
    'album/albummodernpage.cpp:Orvella Album'
)

# Prints "file:line: literal" for every string literal with two words in a
# row, comments, character literals and raw strings' delimiters understood.
literalsWithWords() {
    local src="$1"
    local files=()
    for folder in "${folders[@]}"; do
        [ -d "$src/$folder" ] || continue
        while IFS= read -r -d '' file; do
            local relative="${file#"$src"/}" words=0
            for messages in "${messageFiles[@]}"; do
                [ "$relative" = "$messages" ] && words=1
            done
            [ "$words" -eq 1 ] || files+=("$file")
        done < <(find "$src/$folder" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
    done
    if [ "${#files[@]}" -eq 0 ]; then
        echo "No C++ files in ${folders[*]} below $src." >&2
        return 1
    fi
    perl -0777 -ne '
        my $src = $ARGV;
        while (/\G.*?(\/\/[^\n]*|\/\*.*?\*\/|R"([^(\s]*)\((.*?)\)\2"|"((?:[^"\\\n]|\\.)*)"|\x27(?:[^\x27\\\n]|\\.)*\x27)/gs) {
            my ($token, $raw, $plain) = ($1, $3, $4);
            next if $token =~ m{^(//|/\*|\x27)};
            my $text = defined $raw ? $raw : $plain;
            next unless $text =~ /[A-Za-z]+ [A-Za-z]+/;
            my $line = 1 + (substr($_, 0, pos() - length($token)) =~ tr/\n//);
            print "$src:$line: $text\n";
        }
    ' "${files[@]}"
}

check() {
    local src="$1"
    local status=0
    local report
    # Scanned first, so a scanner that fails fails the check too.
    if ! report="$(literalsWithWords "$src")"; then
        echo "Could not scan $src for sentences." >&2
        return 2
    fi
    while IFS= read -r found; do
        [ -n "$found" ] || continue
        local file="${found%%:*}"
        local rest="${found#*: }"
        local relative="${file#"$src"/}"
        local permitted=0
        for page in "${pages[@]}"; do
            if [ "$relative" = "$page" ] && [[ "$rest" == *[\<\>]* ]]; then
                permitted=1
            fi
        done
        for entry in "${allowed[@]}"; do
            if [ "$entry" = "$relative:$rest" ]; then
                permitted=1
                break
            fi
        done
        if [ "$permitted" -eq 0 ]; then
            echo "$found" >&2
            status=1
        fi
    done <<<"$report"
    if [ "$status" -ne 0 ]; then
        echo "A sentence for the user is written in a message file of src/jobs" \
            "(${messageFiles[*]}; below the jobs, a failure is a kind and its facts), or a" \
            "literal that is no message is listed in $0." >&2
    fi
    return "$status"
}

selfTest() {
    local tree
    tree="$(mktemp -d)"
    trap 'rm -rf "$tree"' RETURN
    mkdir -p "$tree/imaging" "$tree/jobs" "$tree/album" "$tree/common"
    # Nothing to find: facts, comments with sentences, a file name, sentences
    # in a message file of the jobs, page markup, and an allowed literal.
    cat >"$tree/imaging/clean.cpp" <<'EOF'
// The file is empty: said by the jobs.
/* "Not enough memory to decode the image." */
Error empty() { return Error { .kind = Error::EmptyFile, .reason = QStringLiteral("%1\r%2") }; }
const char *name = "Orvella.ini"; // "quoted words in a comment"
const char quote = '"';
EOF
    cat >"$tree/jobs/albummessages.cpp" <<'EOF'
QString text() { return QStringLiteral("The album could not be written: \r%1"); }
EOF
    cat >"$tree/jobs/folderprocessing.cpp" <<'EOF'
void run() { host.showMessage(MessageIcon::Critical, folderNotFoundMessage(folder)); }
EOF
    cat >"$tree/album/albumpage.cpp" <<'EOF'
const QString cell = QStringLiteral("<td align=\"center\"><font color=\"");
EOF
    echo 'const QString frame = QStringLiteral("/Frames/Modern/Knit Roses/");' >"$tree/common/settings.cpp"
    if ! check "$tree" 2>/dev/null; then
        echo "self-test: a clean tree was refused" >&2
        return 1
    fi
    # Sentences planted below the jobs (after a character literal holding a
    # quote and on a continued line), in the jobs outside a message file (one
    # whose name only ends like theirs too), in the album, and in a page
    # writer without markup: each must be named with its line.
    cat >"$tree/imaging/planted.cpp" <<'EOF'
const char quote = '"';
Error planted()
{
    return Error { .reason = QStringLiteral("The file could not be "
                                            "decoded.") };
}
EOF
    cat >"$tree/jobs/startup.cpp" <<'EOF'
void tell()
{
    host.showMessage(MessageIcon::Exclamation, QStringLiteral("The settings file cannot be read."));
}
EOF
    echo 'const QString held = QStringLiteral("Held for later.");' >"$tree/jobs/heldmessages.cpp"
    cat >"$tree/album/album.cpp" <<'EOF'
bool view() { return host.askYesNo(MessageIcon::Information, QStringLiteral("View it now?")); }
EOF
    cat >>"$tree/album/albumpage.cpp" <<'EOF'
const QString none = QStringLiteral("No photos found");
EOF
    local report
    if report=$(check "$tree" 2>&1); then
        echo "self-test: the planted sentences were not found" >&2
        return 1
    fi
    local expected
    for expected in "imaging/planted.cpp:4: The file could not be " \
        "jobs/startup.cpp:3: The settings file cannot be read." \
        "jobs/heldmessages.cpp:1: Held for later." \
        "album/album.cpp:1: View it now?" \
        "album/albumpage.cpp:2: No photos found"; do
        if ! grep -qF "$expected" <<<"$report"; then
            echo "self-test: a planted sentence was not named where it is ($expected):" >&2
            echo "$report" >&2
            return 1
        fi
    done
    if grep -qE '/jobs/(albummessages|folderprocessing)\.cpp:|/album/albumpage\.cpp:1:' <<<"$report"; then
        echo "self-test: a message file or a clean line was named:" >&2
        echo "$report" >&2
        return 1
    fi
    echo "self-test: a clean tree passes; a sentence planted below the jobs, in the jobs" \
        "outside their message files, in the album or in a page writer's plain text is named" \
        "with its line"
}

if [ "${1:-}" = "--self-test" ]; then
    selfTest
    exit $?
fi
check "${1:-$(dirname "$0")/../src}"
