#!/usr/bin/env bash
# Fails when a source file includes a header from a higher layer. Each folder
# of src/ may include only from its own layer or below:
#   1 common   2 imaging   3 effects, frames (side by side)   4 jobs   5 album
#   6 app, ui (the front ends: nothing includes them)
# Usage: scripts/check-layers.sh [SRC_FOLDER]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

declare -A layer=([common]=1 [imaging]=2 [effects]=3 [frames]=3 [jobs]=4 [album]=5 [app]=6 [ui]=6)

status=0
while IFS=: read -r file line text; do
    from="${file#"$src"/}"
    from="${from%%/*}"
    to="${text#*\"}"
    to="${to%%/*}"
    [ -n "${layer[$from]:-}" ] && [ -n "${layer[$to]:-}" ] || continue
    [ "$from" = "$to" ] && continue
    if [ "${layer[$to]}" -ge "${layer[$from]}" ]; then
        echo "$file:$line: $from (layer ${layer[$from]}) includes $to (layer ${layer[$to]})" >&2
        status=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$src" --include='*.h' --include='*.cpp')

if [ "$status" -ne 0 ]; then
    echo "Includes must run from higher layers to lower ones only." >&2
fi
exit "$status"
