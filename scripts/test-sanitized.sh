#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitized/ and runs the tests there: a
# memory error or undefined behaviour anywhere fails the test that caused it.
# Usage: scripts/test-sanitized.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" -DORVELLA_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitized

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
# Qt, fontconfig and the platform plugins keep caches until the process ends,
# which the leak checker would report as leaks of ours: it stays off.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The source checks and the installed layout say nothing about memory.
ctest --test-dir build-sanitized --output-on-failure -j "$(nproc)" \
  -E '^(Source\.|Install)' "$@"
