#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer in build-sanitized/ and runs the
# tests there: a memory error, undefined behaviour or a leak anywhere fails the
# test that caused it. Sets up the machine first, so it also runs alone.
# Usage: scripts/test-sanitized.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" -DORVELLA_TEST_DEBUG_INFO=ON >/dev/null
cmake --build build-sanitized

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
# What the leak checker may not blame on us: caches that Qt's own libraries
# keep until the process ends (scripts/lsan.supp says which).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The source checks and the installed layout say nothing about memory.
ctest --test-dir build-sanitized --output-on-failure -j "$(nproc)" \
  -E '^(Source\.|Install)' "$@"
