#!/usr/bin/env bash
# The retry of a run whose sanitizer tracer crashed, on commands of its own:
# such a run is run once more and passes; a failing case, a leak and a plain
# failure are not run again and fail.
set -uo pipefail
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Crashes its tracer the first time, passes the second.
cat >"$dir/flaky" <<'SH'
#!/usr/bin/env bash
if [ ! -e "$1/ran" ]; then touch "$1/ran"; echo "Tracer caught signal 11"; echo "==1==LeakSanitizer has encountered a fatal error."; exit 134; fi
echo "Totals: 1 passed, 0 failed"
SH
chmod +x "$dir/flaky"
bash "$runner" "$dir/flaky" "$dir" >/dev/null || { echo "a tracer crash was not run again"; exit 1; }
# A failing case or a leak found is not run again: it fails.
for said in "FAIL!  : case" "==1==ERROR: LeakSanitizer: detected memory leaks"; do
  rm -f "$dir/ran"
  if bash "$runner" bash -c "[ -e '$dir/ran' ] && exit 0; touch '$dir/ran'; echo '$said'; echo '==1==LeakSanitizer has encountered a fatal error.'; exit 1" >/dev/null; then
    echo "run again after: $said"
    exit 1
  fi
done
bash "$runner" false >/dev/null && { echo "a failure passed"; exit 1; }
exit 0
