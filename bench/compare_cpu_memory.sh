#!/usr/bin/env bash
# CPU time and peak memory of every step word, two (or more) builds of
# orvane_bench side by side on the long filled form that memory_bench
# writes, printed as two markdown tables.
#
#   bench/compare_cpu_memory.sh OLD_BENCH[,OLD_BENCH...] NEW_BENCH [pages...]
#
# OLD_BENCH may name several older builds, joined by commas: each is
# measured in the same rounds, and the new build is set against each.
# Pages default to 2000 and 20000. Each step runs ROUNDS times per build
# (by default 5 on forms up to 5,000 pages and 3 on longer ones), the builds
# taking turns in an order that moves on each round, so that a busy moment
# of a shared machine falls on no one build alone; one run at a time.
# Figures are medians of user + system CPU and of the maximum resident set,
# read from the run's resource usage in microseconds (GNU time's hundredths
# of a second are too coarse for runs of a fifth of a second). The memory
# table is of the longest form, in MB of 2^20 bytes, beside the house's
# goal: twice the input plus 64 MB; for combine, which reads the form and a
# copy of it, three times one input plus 64 MB, as pdf_library_bench scale
# holds it.
#
# Environment: ROUNDS (rounds for every form), FORM_WRITER (a memory_bench
# to write the forms; by default the one beside NEW_BENCH), WORK (folder for
# the inputs, the outputs and raw.tsv, the figures of every run; by default
# a fresh folder under /tmp, kept), STEPS (words to run, blank-separated;
# by default all), RAW (a raw.tsv of an earlier run, of the same builds in
# the same order: its tables are printed again and nothing is run).
#
# Not a test: it times, and times belong to no test run.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
    exit 2
fi

IFS=',' read -r -a olds <<<"$1"
new=$2
shift 2
pages_list=("$@")
[[ ${#pages_list[@]} -gt 0 ]] || pages_list=(2000 20000)

builds=("$new" "${olds[@]}")
for b in "${builds[@]}"; do
    [[ -x $b ]] || { echo "not a program: $b" >&2; exit 2; }
done
writer=${FORM_WRITER:-$(dirname "$new")/memory_bench}
[[ -x $writer ]] || { echo "no memory_bench to write the forms: set FORM_WRITER" >&2; exit 2; }
for ((k = 0; k < ${#builds[@]}; k++)); do builds[k]=$(realpath "${builds[k]}"); done
work=${WORK:-$(mktemp -d /tmp/orvane_cpu_memory.XXXXXX)}
mkdir -p "$work"
raw=$work/raw.tsv
if [[ -n ${RAW:-} ]]; then
    raw=$RAW
    pages_list=()
else
    : >"$raw"
fi

# The steps, one settings line per word: bench/step_lines.tsv.
steps() {
    grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/step_lines.tsv"
}

# Runs the program given and prints its exit status, user and system
# seconds and maximum resident set in KB, from the child's own usage.
measure='
import os, subprocess, sys
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
print(os.waitstatus_to_exitcode(status), usage.ru_utime, usage.ru_stime, usage.ru_maxrss)
'

# Leaves only the inputs in the run folder: some tools write folders.
clean() {
    local keep
    find "$1" -mindepth 1 -maxdepth 1 | while read -r keep; do
        case $(basename "$keep") in
        form.pdf | copy_of_form.pdf) ;;
        *) rm -rf "$keep" ;;
        esac
    done
}

for pages in ${pages_list[@]+"${pages_list[@]}"}; do
    rounds=${ROUNDS:-$((pages > 5000 ? 3 : 5))}
    dir=$work/run$pages
    mkdir -p "$dir"
    "$writer" write "$pages" "$dir/form.pdf"
    cp "$dir/form.pdf" "$dir/copy_of_form.pdf"
    bytes=$(stat -c %s "$dir/form.pdf")
    echo "form of $pages pages: $bytes bytes; $rounds rounds" >&2
    while IFS=$'\t' read -r word name line; do
        if [[ -n ${STEPS:-} && " $STEPS " != *" $word "* ]]; then continue; fi
        line=${line//\{last\}/$pages}
        line=$(printf '%b' "$line") # the bookmark line holds a tab
        files=("$dir/form.pdf")
        inputs=$bytes
        if [[ $word == combine ]]; then
            files+=("$dir/copy_of_form.pdf")
            inputs=$((2 * bytes))
        fi
        for ((r = 0; r < rounds; r++)); do
            for ((j = 0; j < ${#builds[@]}; j++)); do
                b=$(((j + r) % ${#builds[@]}))
                clean "$dir"
                figures=$(cd "$dir" && python3 -c "$measure" "${builds[$b]}" run "$word" "$line" "${files[@]}")
                read -r status user sys rss <<<"$figures"
                printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$pages" "$inputs" "$word" "$name" "$b" "$user" \
                    "$sys" "$rss" "$status" >>"$raw"
            done
        done
        echo "  $word ($name) done" >&2
    done < <(steps)
    clean "$dir"
done

python3 - "$raw" "$new" "${olds[@]}" <<'EOF'
import statistics
import sys
from collections import defaultdict

raw, builds = sys.argv[1], sys.argv[2:]
cpu, rss, failed, inputs = defaultdict(list), defaultdict(list), set(), {}
order = []
for row in open(raw):
    pages, size, word, name, b, user, sys_, peak, status = row.rstrip("\n").split("\t")
    key = (int(pages), word, name)
    if key not in order:
        order.append(key)
    inputs[key] = int(size)
    b = int(b)
    if status != "0":
        failed.add((key, b))
    try:
        cpu[key, b].append((float(user) + float(sys_)) * 1000)
        rss[key, b].append(int(peak) / 1024)
    except ValueError:
        failed.add((key, b))

def med(values):
    return statistics.median(values) if values else float("nan")

def pct(new, old):
    if not old or old != old:
        return "-"
    p = (new / old - 1) * 100
    return f"{p:+.1f} %" + (" **slower**" if p > 5 else "")

def mark(key, b):
    return " (failed)" if (key, b) in failed else ""

names = ["new"] + [f"old {k}" for k in range(1, len(builds))]
print("Builds: " + "; ".join(f"{n} = {p}" for n, p in zip(names, builds)))
print()
for pages in sorted({k[0] for k in order}):
    print(f"### CPU, user + system ms, medians: {pages}-page filled form")
    print()
    head = "| step | new |" + "".join(f" {n} | new vs {n} |" for n in names[1:])
    print(head)
    print("|" + "---|" * (head.count("|") - 1))
    for key in order:
        if key[0] != pages:
            continue
        n = med(cpu[key, 0])
        cells = [f"{key[1]} ({key[2]})", f"{n:.0f}{mark(key, 0)}"]
        for b in range(1, len(builds)):
            o = med(cpu[key, b])
            cells += [f"{o:.0f}{mark(key, b)}", pct(n, o)]
        print("| " + " | ".join(cells) + " |")
    print()
longest = max(k[0] for k in order)
print(f"### Peak memory, MB (maximum resident set, medians): {longest}-page filled form")
print()
head = "| step | input MB | goal MB |" + "".join(f" {n} |" for n in names) + " new holds |"
print(head)
print("|" + "---|" * (head.count("|") - 1))
for key in order:
    if key[0] != longest:
        continue
    size = inputs[key] / (1 << 20)
    goal = (1.5 if key[1] == "combine" else 2) * size + 64
    peaks = [med(rss[key, b]) for b in range(len(builds))]
    cells = [f"{key[1]} ({key[2]})", f"{size:.1f}", f"{goal:.0f}"]
    cells += [f"{p:.0f}{mark(key, b)}" for b, p in enumerate(peaks)]
    cells.append("yes" if peaks[0] <= goal else "**no**")
    print("| " + " | ".join(cells) + " |")
EOF
echo "raw figures: $raw" >&2
