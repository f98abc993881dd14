#!/usr/bin/env bash
# Checks that every tracked C++ file (*.cpp, *.h) is as clang-format writes it
# with the project's .clang-format; prints each file that differs and exits 1
# when one does (2 when git or clang-format is missing). Nothing is changed:
# tools/format_changed.sh formats the files a change touches.
# Usage: tools/check_format.sh [TREE]   (a git work tree; this one by default)
# The clang-format run is the one setup/install_deps.sh installs; another
# version may break lines differently. CLANG_FORMAT names another binary.
set -u
tree=${1:-"$(dirname "$0")/.."}
cd "$tree" || exit 2
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" > /dev/null; then
    echo "check_format: $clang_format is not installed (setup/install_deps.sh installs it)" >&2
    exit 2
fi
files=$(git ls-files -- '*.cpp' '*.h') || exit 2
[ -n "$files" ] || exit 0

# One clang-format per batch of files, the batches side by side; each file
# that differs is named by its first diagnostic.
out=$(mktemp) || exit 2
trap 'rm -f "$out"' EXIT
printf '%s\n' "$files" |
    xargs -d '\n' -n 40 -P "$(nproc)" "$clang_format" --dry-run -Werror --ferror-limit=1 > "$out" 2>&1
status=$?
differ=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$out" | sort -u)
if [ -n "$differ" ]; then
    printf '%s\n' "$differ" | sed 's/$/: differs from what clang-format writes/'
    echo "$(printf '%s\n' "$differ" | wc -l) file(s) to format: clang-format -i FILE..., or tools/format_changed.sh"
    exit 1
fi
if [ "$status" != 0 ]; then
    # clang-format failed some other way (a file it cannot read, a bad style).
    cat "$out" >&2
    exit 2
fi
exit 0
