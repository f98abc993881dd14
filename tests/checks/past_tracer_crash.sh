#!/usr/bin/env bash
# Runs a test, and runs it once more only where LeakSanitizer's own tracer
# crashed as the process ended ("Tracer caught signal 11", then "LeakSanitizer
# has encountered a fatal error"): a fault of the sanitizer's runtime, met now
# and then on a busy machine after every case has passed, which says nothing
# of the code. A failing case, a leak found or any other crash fails as it is.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
  ! grep -qE "detected memory leaks|FAIL!|Failure|\[  FAILED  \]" "$out"; then
  echo "LeakSanitizer's tracer crashed at the end of a passing run: run once more."
  "$@"
  rc=$?
fi
exit "$rc"
