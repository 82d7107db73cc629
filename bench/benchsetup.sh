# shellcheck shell=bash
# Sourced by the benches that time whole runs, after `cd` to the repository:
#   . bench/benchsetup.sh NAME
# Builds Orvella and the sample maker unless ORVELLA names a build to
# measure, and gives the run a headless Qt, a runtime folder of its own and
# a work folder $work (/tmp/orvella-NAME.*), both removed on exit.
if [ -z "${ORVELLA:-}" ]; then
    ./scripts/setup.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target orvella orvella_samplemaker
    ORVELLA="build/bin/orvella"
fi

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
work="$(mktemp -d "/tmp/orvella-$1.XXXXXX")"
trap 'rm -rf "$XDG_RUNTIME_DIR" "$work"' EXIT
