#!/usr/bin/env bash
# Builds the libFuzzer targets (frame packages, the settings file, images,
# colour profiles) with clang, AddressSanitizer and UBSan in build-fuzz/ and
# runs each on a corpus seeded from real files: the default settings, a
# shipped frame packed as a package, images of every format with what the
# loader reads besides pixels (JPEG with a profile and EXIF, CMYK JPEG and
# TIFF with a print profile, PNG palette, 16-bit, eXIf and iCCP, TIFF with a
# profile and orientation, WebP with ICCP and EXIF chunks, HEIC with a
# thumbnail, rotation, profile or nclx colours, AVIF), and RGB and CMYK
# profiles. Each input must finish within 5 s (-timeout) and the target stay
# under 2 GB (AddressSanitizer's share included); inputs slower than 2 s are
# listed in the log as slow units.
# Usage: tests/fuzz.sh [seconds per target, default 30]
# FUZZ_SEEDS="DIR..." adds every file under those folders (test suites such as
# ../shared/corpus/webp) to each target's corpus, named by its SHA-1 as
# libFuzzer names the inputs it keeps.
# Inputs that crash are kept in build-fuzz/findings/; the corpus grows in
# build-fuzz/corpus/ from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

# libFuzzer's runtime comes with the compiler-rt package of clang's own version.
ORVELLA_SETUP_EXTRAS="clang" ./scripts/setup.sh
clang_major="$(clang++ -dumpversion | cut -d. -f1)"
ORVELLA_SETUP_EXTRAS="clang libclang-rt-${clang_major}-dev" ./scripts/setup.sh

# Instrument the whole core; a UBSan finding stops the run like a crash.
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
sanitizers+=" -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DORVELLA_FUZZ=ON -DORVELLA_BUILD_TESTS=OFF -DORVELLA_BUILD_BENCH=OFF >/dev/null
# FUZZ_TARGETS="image colourprofile" runs only those.
read -r -a targets <<<"${FUZZ_TARGETS:-package settings image colourprofile}"
read -r -a seed_folders <<<"${FUZZ_SEEDS:-}"
cmake --build build-fuzz --target "${targets[@]/%/_fuzz}"

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
fi
mkdir -p build-fuzz/findings
# Leaks inside codec libraries that Orvella cannot free (see the file).
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt"
status=0
for target in "${targets[@]}"; do
  binary="build-fuzz/fuzz/${target}_fuzz"
  corpus="build-fuzz/corpus/$target"
  ORVELLA_FUZZ_WRITE_SEEDS="$corpus" "$binary"
  for folder in "${seed_folders[@]}"; do
    find "$folder" -type f -print0 | while IFS= read -r -d '' file; do
      cp "$file" "$corpus/$(sha1sum <"$file" | cut -d' ' -f1)"
    done
  done
  log="build-fuzz/findings/$target.log"
  echo "== $target: fuzzing for ${seconds} s (log: $log)" >&2
  # A decoded image may take a few hundred MB under AddressSanitizer; more
  # than this is a finding of its own.
  if "$binary" -max_total_time="$seconds" -timeout=5 -report_slow_units=2 -rss_limit_mb=2048 \
    -malloc_limit_mb=1200 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|Slowest unit' "$log" >&2 || true
    echo "== $target: nothing found" >&2
  else
    status=1
    grep -E 'ERROR|SUMMARY|_fuzz:|Test unit written|runtime error' "$log" >&2 || tail -n 20 "$log" >&2
    echo "== $target: FOUND A PROBLEM, input kept in build-fuzz/findings/" >&2
  fi
done
exit "$status"
