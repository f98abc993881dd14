#!/usr/bin/env bash
# Formats, in place, the C++ files changed against a revision (main by
# default), staged or not, with the project's .clang-format.
# Usage: tools/format_changed.sh [REV]
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
rev=${1:-main}
git diff --name-only --diff-filter=ACMR "$rev" -- '*.h' '*.cpp' | while IFS= read -r f; do
    [ -f "$f" ] && clang-format -i "$f"
done
