#!/usr/bin/env bash
# The format check itself, on a tiny git repository with the project's
# .clang-format: files as clang-format writes them pass; one misindented
# line in one tracked file fails the check, which names that file alone; a
# file git does not track is not looked at.
# Usage: check_format_test.sh CHECK_FORMAT_SH CLANG_FORMAT_STYLE
set -u
check=$(realpath "$1") || exit 2
style=$(realpath "$2") || exit 2
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 2
git init -q . || exit 2
cp "$style" .clang-format
mkdir -p src/pdf
cat > src/pdf/page.cpp <<'CPP'
#include "pdf/page.h"

namespace orvane::pdf {

int turn_of(int rotate) {
    int turn = rotate % 360;
    if (turn < 0) turn += 360;
    return turn;
}

}  // namespace orvane::pdf
CPP
cat > src/pdf/page.h <<'CPP'
#pragma once

namespace orvane::pdf {

int turn_of(int rotate);

}  // namespace orvane::pdf
CPP
# The files as this clang-format writes them, whatever its version.
clang-format -i src/pdf/page.cpp src/pdf/page.h || exit 2
git add .clang-format src
failed=0

expect() {
    local name=$1 want_status=$2 want_out=$3 out status
    out=$(bash "$check" "$tmp" 2>&1)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$out" != "$want_out" ]; then
        echo "FAIL $name: expected status $want_status and \"$want_out\"; got status $status: \"$out\""
        failed=1
    fi
}

expect formatted_tree_passes 0 ""

# An untracked file is no file of the tree.
printf 'int  stray( ){return 1;}\n' > src/pdf/stray.cpp
expect untracked_file_is_passed_over 0 ""
rm src/pdf/stray.cpp

# One line indented by two spaces more than the style's four.
sed -i 's/^    int turn = rotate % 360;/      int turn = rotate % 360;/' src/pdf/page.cpp
grep -q '^      int turn' src/pdf/page.cpp || exit 2
expect misindented_line_fails 1 "src/pdf/page.cpp: differs from what clang-format writes
1 file(s) to format: clang-format -i FILE..., or tools/format_changed.sh"

clang-format -i src/pdf/page.cpp
expect formatted_again_passes 0 ""
exit $failed
