#!/usr/bin/env bash
# Fails when a layer below the jobs writes a sentence for the user. The
# folders src/common, src/imaging, src/effects and src/frames return what went
# wrong as a kind and its facts; the words are in src/jobs (failuremessages.cpp,
# jobmessages.cpp, packagemessages.cpp), so a translation or a new front end
# changes one place.
#
# The rule: no string literal there (comments aside) holds two words of
# letters joined by a space ("The file is empty." does; "II*", "%1\r%2",
# "Orvella.ini" and "True" do not). A one-word message would slip through;
# none of ours is one. Literals that are no message (a file name, a key) are
# listed below with why.
#
# Usage: scripts/check-messages.sh [SRC_FOLDER]   check the folders
#        scripts/check-messages.sh --self-test    show that it catches a planted sentence
set -euo pipefail

folders=(common imaging effects frames)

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
)

# Prints "file:line: literal" for every string literal with two words in a
# row, comments, character literals and raw strings' delimiters understood.
literalsWithWords() {
    local src="$1"
    local files=()
    for folder in "${folders[@]}"; do
        [ -d "$src/$folder" ] || continue
        while IFS= read -r -d '' file; do
            files+=("$file")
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
        echo "Below the jobs, a failure is a kind and its facts: word it in src/jobs" \
            "(failuremessages.cpp), or list a literal that is no message in $0." >&2
    fi
    return "$status"
}

selfTest() {
    local tree
    tree="$(mktemp -d)"
    trap 'rm -rf "$tree"' RETURN
    mkdir -p "$tree/imaging" "$tree/jobs"
    # Nothing to find: facts, comments with sentences, a file name, a
    # sentence in the jobs, and an allowed literal.
    cat >"$tree/imaging/clean.cpp" <<'EOF'
// The file is empty: said by the jobs.
/* "Not enough memory to decode the image." */
Error empty() { return Error { .kind = Error::EmptyFile, .reason = QStringLiteral("%1\r%2") }; }
const char *name = "Orvella.ini"; // "quoted words in a comment"
const char quote = '"';
EOF
    cat >"$tree/jobs/words.cpp" <<'EOF'
QString text() { return QStringLiteral("The file is empty."); }
EOF
    mkdir -p "$tree/common"
    echo 'const QString frame = QStringLiteral("/Frames/Modern/Knit Roses/");' >"$tree/common/settings.cpp"
    if ! check "$tree" 2>/dev/null; then
        echo "self-test: a clean tree was refused" >&2
        return 1
    fi
    # A sentence planted below the jobs, after a character literal holding a
    # quote and on a continued line, must be named with its line.
    cat >"$tree/imaging/planted.cpp" <<'EOF'
const char quote = '"';
Error planted()
{
    return Error { .reason = QStringLiteral("The file could not be "
                                            "decoded.") };
}
EOF
    local report
    if report=$(check "$tree" 2>&1); then
        echo "self-test: the planted sentence was not found" >&2
        return 1
    fi
    if ! grep -q "imaging/planted.cpp:4: The file could not be " <<<"$report"; then
        echo "self-test: the planted sentence was not named where it is:" >&2
        echo "$report" >&2
        return 1
    fi
    echo "self-test: a clean tree passes; a planted sentence is named with its line"
}

if [ "${1:-}" = "--self-test" ]; then
    selfTest
    exit $?
fi
check "${1:-$(dirname "$0")/../src}"
