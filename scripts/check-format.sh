#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the project is not formatted as
# .clang-format says. Reformat with: scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -- '*.h' '*.cpp' 2>/dev/null || find src tests tools bench fuzz -name '*.h' -o -name '*.cpp')
if [ "${1:-}" = "--fix" ]; then
    # New files too, before they are first committed.
    mapfile -t new < <(git ls-files --others --exclude-standard -- '*.h' '*.cpp' 2>/dev/null)
    clang-format -i "${files[@]}" "${new[@]}"
    exit 0
fi

# One clang-format for all files; each complaint begins with the file's name.
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
    echo "Not formatted as .clang-format says (fix with scripts/check-format.sh --fix):" >&2
    printf '%s\n' "$report" | grep -oE '^[^:[:space:]]+\.(h|cpp):' | sort -u | sed 's/:$//; s/^/  /' >&2
    exit 1
fi
