#!/usr/bin/env bash
# Fails when two source files of one target define the same file-local name.
# The unity build (-DCMAKE_UNITY_BUILD=ON) compiles a few files of a target
# as one, so two such files clash as soon as they land in one batch, and a
# file added anywhere in the target can move them there.
#
# File-local: a name declared at namespace scope inside an anonymous
# namespace (functions, variables and constants, types, enumerators,
# using-aliases and typedefs), or marked `static` there, or a constant at
# namespace scope (`const` or `constexpr`, not `inline` or `extern`: it has
# internal linkage). Names inside classes
# and functions are their own scope's and never clash. Where two files write
# the same small helper, one shared helper is better than a second name.
#
# Which files form a target comes from the build: configuring writes one
# list per target into the build folder (see orvella_list_target_sources in
# CMakeLists.txt), its source folder on the first line, its sources after.
#
# Usage: scripts/check-unity-names.sh BUILD_FOLDER/unity-targets   check the targets
#        scripts/check-unity-names.sh --self-test                  show that it catches planted clashes
set -euo pipefail

# Prints "target<TAB>name<TAB>file:line file:line..." for every name that
# more than one file of a target defines. Files outside the source tree or in
# the build folder (what the build generates) are not ours and are left out.
clashes() {
    local lists="$1" tree="$2"
    local build
    build="$(cd "$lists/.." && pwd)"
    perl -e '
        use strict;
        use warnings;
        my $tree = shift @ARGV;
        my $build = shift @ARGV;
        my %cache;
        for my $list (sort @ARGV) {
            open(my $in, "<", $list) or die "cannot read $list\n";
            chomp(my @lines = <$in>);
            close $in;
            my $dir = shift @lines;
            (my $target = $list) =~ s{.*/}{};
            $target =~ s{\.txt$}{};
            my (%where, %seen);
            for my $source (@lines) {
                next unless $source =~ /\.(cpp|cc|cxx)$/;
                my $file = $source =~ m{^/} ? $source : "$dir/$source";
                next unless -f $file && index($file, "$tree/") == 0 && index($file, "$build/") != 0;
                next if $seen{$file}++;
                $cache{$file} //= [ fileLocalNames($file) ];
                for my $found (@{ $cache{$file} }) {
                    my ($name, $line) = @$found;
                    (my $relative = $file) =~ s{^\Q$tree\E/}{};
                    push @{ $where{$name} }, "$relative:$line";
                }
            }
            for my $name (sort keys %where) {
                my @at = @{ $where{$name} };
                print "$target\t$name\t@at\n" if @at > 1;
            }
        }

        # The source with comments, strings, character literals and
        # preprocessor lines blanked, newlines kept.
        sub stripped {
            my ($text) = @_;
            $text =~ s{(?<=[0-9A-Fa-f])\x27(?=[0-9A-Fa-f])}{}g; # digit separators
            $text =~ s{(//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\2"|"(?:[^"\\\n]|\\.)*"|\x27(?:[^\x27\\\n]|\\.)*\x27)}{
                my $t = $1;
                my $kept = ($t =~ tr/\n//);
                ($t =~ m{^(//|/\*)} ? " " : " \"\" ") . ("\n" x $kept)
            }gse;
            $text =~ s{^[ \t]*#(?:[^\n]*\\\n)*[^\n]*}{ my $t = $&; "\n" x ($t =~ tr/\n//) }gme;
            return $text;
        }

        # The names a file defines at namespace scope with internal linkage.
        sub fileLocalNames {
            my ($file) = @_;
            open(my $in, "<", $file) or die "cannot read $file\n";
            local $/;
            my $text = stripped(<$in>);
            close $in;
            my (@tokens, @lines);
            my $line = 1;
            while ($text =~ /\G(?:(\n)|[ \t\r\f]+|(""|::|[A-Za-z_]\w*|\d[\w.]*|.))/gs) {
                if (defined $1) { ++$line; next; }
                next unless defined $2;
                push @tokens, $2;
                push @lines, $line;
            }
            my @found;
            my %named;
            # Each open scope: "ns" (a named namespace or a linkage block),
            # "anon", "enum" (an unscoped enumeration at namespace scope),
            # or "block" (anything else: a class, a function, an initialiser).
            my @scopes;
            my $anonymous = sub { scalar grep { $_ eq "anon" } @scopes };
            my $atNamespaceScope = sub { !@scopes || $scopes[-1] eq "ns" || $scopes[-1] eq "anon" };
            my @head; # the declaration at namespace scope so far: indices of tokens
            my $parens = 0;
            my $skipToSemicolon = 0;
            my $enumExpectsName = 0;
            my $blockDepth = 0; # braces inside a block
            my $add = sub {
                my ($name, $at) = @_;
                return if $named{$name}++;
                push @found, [ $name, $lines[$at] ];
            };
            for (my $i = 0; $i < @tokens; ++$i) {
                my $t = $tokens[$i];
                if (@scopes && $scopes[-1] eq "block") {
                    if ($t eq "{") { ++$blockDepth; }
                    elsif ($t eq "}") {
                        if ($blockDepth > 0) { --$blockDepth; } else { pop @scopes; }
                    }
                    next;
                }
                if (@scopes && $scopes[-1] eq "enum") {
                    if ($t eq "}") { pop @scopes; next; }
                    if ($t eq "{") { push @scopes, "block"; $blockDepth = 0; next; }
                    if ($t eq ",") { $enumExpectsName = 1; next; }
                    if ($enumExpectsName && $t =~ /^[A-Za-z_]\w*$/) {
                        $add->($t, $i) if $anonymous->();
                        $enumExpectsName = 0;
                    }
                    next;
                }
                # At namespace scope.
                if ($skipToSemicolon) {
                    if ($t eq ";") { $skipToSemicolon = 0; }
                    elsif ($t eq "{") { push @scopes, "block"; $blockDepth = 0; }
                    elsif ($t eq "}") { pop @scopes; $skipToSemicolon = 0; }
                    next;
                }
                if ($t eq "(") { ++$parens; push @head, $i; next; }
                if ($t eq ")") { --$parens; push @head, $i; next; }
                if ($t eq "{" && $parens > 0) {
                    # A default argument written with braces.
                    push @scopes, "block";
                    $blockDepth = 0;
                    next;
                }
                if ($t eq "}") {
                    pop @scopes;
                    @head = ();
                    next;
                }
                if ($t eq ";" || $t eq "{") {
                    my @words = map { $tokens[$_] } @head;
                    my $opens = $t eq "{";
                    if ($opens && (!@words || $words[0] eq "namespace" || $words[0] eq "inline"
                            && @words > 1 && $words[1] eq "namespace")) {
                        my @rest = grep { $_ ne "inline" && $_ ne "namespace" } @words;
                        push @scopes, @rest ? "ns" : "anon";
                    } elsif ($opens && $words[0] eq "extern" && @words == 2 && $words[1] eq q("")) {
                        push @scopes, "ns";
                    } else {
                        my ($name, $at, $kind, $constant) = declared(\@tokens, \@head);
                        my $local = $anonymous->()
                            || grep({ $_ eq "static" } @words)
                            || ($kind eq "variable" && $constant
                                && !grep({ $_ eq "inline" || $_ eq "extern" } @words));
                        $add->($name, $at) if defined $name && $local;
                        if ($opens) {
                            if ($kind eq "enum") {
                                push @scopes, "enum";
                                $enumExpectsName = 1;
                            } else {
                                push @scopes, "block";
                                $blockDepth = 0;
                                # After a body: a function ends there; a
                                # class or an initialiser at its semicolon.
                                $skipToSemicolon = $kind ne "function";
                            }
                        }
                    }
                    @head = ();
                    $parens = 0;
                    next;
                }
                push @head, $i;
            }
            return @found;
        }

        # What a declaration at namespace scope names: (name, token index,
        # kind, constant), kind one of function, variable, type, enum
        # (unscoped: its enumerators are names too), alias or other; constant
        # when a variable is itself const (not merely what it points to).
        sub declared {
            my ($tokens, $head) = @_;
            my @h = @$head;
            my $word = sub { $tokens->[ $h[ $_[0] ] ] };
            # template <...> and [[attributes]]
            my $k = 0;
            while ($k < @h) {
                if ($word->($k) eq "template" && $k + 1 < @h && $word->($k + 1) eq "<") {
                    my $depth = 0;
                    for (++$k; $k < @h; ++$k) {
                        ++$depth if $word->($k) eq "<";
                        if ($word->($k) eq ">" && --$depth == 0) { ++$k; last; }
                    }
                } elsif ($word->($k) eq "[" && $k + 1 < @h && $word->($k + 1) eq "[") {
                    $k += 2;
                    ++$k while $k < @h && $word->($k) ne "]";
                    $k += 2;
                } else {
                    last;
                }
            }
            @h = @h[ $k .. $#h ];
            return (undef, undef, "other") unless @h;
            my @w = map { $tokens->[$_] } @h;
            my $identifier = qr/^[A-Za-z_]\w*$/;
            if ($w[0] eq "using") {
                return (undef, undef, "other") if @w < 3 || $w[1] eq "namespace" || $w[2] ne "=";
                return ($w[1], $h[1], "alias");
            }
            for my $j (0 .. $#w) {
                next unless $w[$j] =~ /^(struct|class|union|enum)$/;
                my $kind = $w[$j] eq "enum" ? "enum" : "type";
                my $n = $j + 1;
                if ($kind eq "enum" && $n < @w && $w[$n] =~ /^(class|struct)$/) {
                    $kind = "type";
                    ++$n;
                }
                ++$n while $n < @w && $w[$n] eq "[";
                # An unnamed enumeration has only its enumerators.
                return (undef, undef, $kind) if $n >= @w || $w[$n] !~ $identifier;
                # A type at the head of a variable or function: that one.
                my $after = $n + 1 < @w ? $w[ $n + 1 ] : "";
                last if $after =~ $identifier && $after ne "final" || $after eq "*" || $after eq "&";
                return ($w[$n], $h[$n], $kind);
            }
            if ($w[0] eq "typedef") {
                my $last;
                for my $j (1 .. $#w) { $last = $j if $w[$j] =~ $identifier; }
                return defined $last ? ($w[$last], $h[$last], "alias") : (undef, undef, "other");
            }
            # The last identifier before the first "(", "=", "[" or ":" that
            # stands outside template arguments.
            my $angles = 0;
            my $name;
            my $constant = 0;
            for my $j (0 .. $#w) {
                my $x = $w[$j];
                if ($angles == 0 && ($x eq "const" || $x eq "constexpr")) { $constant = 1; next; }
                if ($angles == 0 && ($x eq "*" || $x eq "&")) { $constant = 0; next; }
                if ($x eq "operator") { return (undef, undef, "function"); }
                if ($x eq "<") { ++$angles; next; }
                if ($x eq ">") { --$angles if $angles > 0; next; }
                next if $angles > 0;
                if ($x eq "(") {
                    return (undef, undef, "other") unless defined $name;
                    # A macro at namespace scope (TEST, BENCHMARK) makes names
                    # of its own; ours are never all capitals.
                    return (undef, undef, "function") if $w[$name] =~ /^[A-Z][A-Z0-9_]*$/;
                    return ($w[$name], $h[$name], "function");
                }
                if ($x eq "=" || $x eq "[" || $x eq ":") {
                    return defined $name ? ($w[$name], $h[$name], "variable", $constant)
                                         : (undef, undef, "other");
                }
                $name = $j if $x =~ $identifier;
            }
            return defined $name ? ($w[$name], $h[$name], "variable", $constant) : (undef, undef, "other");
        }
    ' "$tree" "$build" "$lists"/*.txt
}

check() {
    local lists="$1" tree="$2"
    if ! compgen -G "$lists/*.txt" >/dev/null; then
        echo "No target lists in $lists: configure the build first." >&2
        return 2
    fi
    local report
    if ! report="$(clashes "$lists" "$tree")"; then
        echo "Could not read the targets' sources." >&2
        return 2
    fi
    [ -z "$report" ] && return 0
    while IFS=$'\t' read -r target name where; do
        echo "$target: '$name' is file-local in each of $where" >&2
    done <<<"$report"
    echo "A unity build compiles files of one target together: give each its own name," \
        "or share one helper where they do the same." >&2
    return 1
}

selfTest() {
    local tree
    tree="$(mktemp -d)"
    trap 'rm -rf "$tree"' RETURN
    local lists="$tree/build/unity-targets"
    mkdir -p "$tree/src" "$lists"
    # Every kind of file-local name, planted in two files of one target.
    cat >"$tree/src/first.cpp" <<'EOF'
#include "first.h"
#define TWICE(x) \
    ((x) * 2)
namespace Orvella { 
namespace {
int helper(QSize size) { return size.width(); } // "a { brace in a string"
constexpr int Limit = 4;
const QString name = QStringLiteral("}");
struct Entry
{
    int size() const { return 1; }
};
using Names = QList<QString>;
typedef int Count;
enum Colour { Red, Green = 2 };
template<typename T> T twice(T value) { return value + value; }
BENCHMARK(BM_Twice)->Arg(2);
TEST(Twice, Doubles) { EXPECT_EQ(twice(2), 4); }
} // namespace
static bool counted(int value, QSize at = {}) { return value > 0; }
static QList<int> seen;
constexpr char Separator = '}';
const char *const Title = "first";
const char *pattern = "*.jpg";
int everywhere() { int helper = 0; return helper; }
class Shared
{
    static int instances;
};
} // namespace Orvella
EOF
    cat >"$tree/src/second.cpp" <<'EOF'
namespace Orvella {
const auto table = [] { return std::array<int, 2> { 1, 2 }; }();
namespace {
std::function<void(int)> helper;
const int Limit = 5;
QString name;
class Entry;
using Names = QStringList;
using Count = long;
enum { Red };
int twice(int v) { return 2 * v; }
BENCHMARK(BM_Thrice)->Arg(3);
TEST(Twice, IsNoThrice) { EXPECT_NE(twice(2), 6); }
} // namespace
namespace {
}
static int counted = 1;
static QSet<int> seen;
inline constexpr char Separator = ';';
const char *const Title = "second";
const char *pattern = "*.gif";
extern const int Shared;
int everywhere();
struct Shared
{
    int instances = 0;
};
} // namespace Orvella
EOF
    # The same names in a file of another target clash with neither.
    cp "$tree/src/first.cpp" "$tree/src/other.cpp"
    # What the build generates is not checked.
    mkdir -p "$tree/build/generated"
    cp "$tree/src/first.cpp" "$tree/build/generated/moc_first.cpp"
    printf '%s\n' "$tree/src" first.cpp second.cpp first.h "$tree/build/generated/moc_first.cpp" \
        >"$lists/one.txt"
    printf '%s\n' "$tree/src" other.cpp /elsewhere/generated.cpp >"$lists/two.txt"
    local report
    if report=$(check "$lists" "$tree" 2>&1); then
        echo "self-test: the planted clashes were not found" >&2
        return 1
    fi
    local expected="Count Entry Limit Names Red Title counted helper name seen twice"
    local named
    named=$(sed -n "s/^one: '\([A-Za-z]*\)'.*/\1/p" <<<"$report" | LC_ALL=C sort | tr '\n' ' ')
    if [ "${named% }" != "$expected" ] || grep -q '^two:' <<<"$report"; then
        echo "self-test: expected the clashes $expected in target one only; the check said:" >&2
        echo "$report" >&2
        return 1
    fi
    if ! grep -q "^one: 'helper' is file-local in each of src/first.cpp:6 src/second.cpp:4$" \
        <<<"$report"; then
        echo "self-test: a clash was not named with its files and lines:" >&2
        echo "$report" >&2
        return 1
    fi
    rm "$tree/src/second.cpp"
    if ! check "$lists" "$tree"; then
        echo "self-test: a target without clashes was refused" >&2
        return 1
    fi
    echo "self-test: planted clashes of every kind are named with their files; other targets' are not"
}

if [ "${1:-}" = "--self-test" ]; then
    selfTest
    exit $?
fi
if [ $# -ne 1 ]; then
    echo "Usage: $0 BUILD_FOLDER/unity-targets | --self-test" >&2
    exit 2
fi
check "$1" "$(cd "$(dirname "$0")/.." && pwd)"
