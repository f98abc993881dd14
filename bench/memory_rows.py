#!/usr/bin/env python3
"""Peak memory of the runs whose peaks sit nearest their bounds, one build
or several side by side; one markdown table.

    bench/memory_rows.py [--work DIR] [--form-maker PATH] OUR_BENCH [OTHER_BENCH...]

The runs: combine of the long filled form (make-form-mk.py --pages 20000
--fields 13) with a copy of itself and with two copies (every field of a
copy renamed apart), rotate, ups and tile on one page whose catalog's
/Dests dictionary names 300,000 and 500,000 destinations, and document
pages and combine with a copy of the shorter file of 500,000, its /Dests
in the catalog and in an object of its own (named_destinations_times.py
writes them; "[3 0 R /Fit]" a name for the shorter list of 500,000). The
bound: twice the input plus 64 MB; for combine, one and a half times its
inputs together plus 64 MB (three times one input with a copy of itself,
as compare_cpu_memory.sh holds it), in MB of 2^20 bytes. Figures are the
median maximum resident set of three runs of each. Not a test.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import named_destinations_times as names  # noqa: E402
import step_table  # noqa: E402


# Document pages of every page of a one-page file.
PAGE_LINE = "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-1"


def inputs(work, maker):
    made = {}
    form = os.path.join(work, "form20k.pdf")
    if not os.path.exists(form):
        subprocess.run([sys.executable, maker, form, "--pages", "20000", "--fields", "13"], check=True)
    made["form"] = form
    for count, dest, label, own in ((300000, b"[3 0 R /XYZ 0 792 0]", "dests_300000", False),
                                    (500000, b"[3 0 R /XYZ 0 792 0]", "dests_500000", False),
                                    (500000, b"[3 0 R /Fit]", "fit_500000", False),
                                    (500000, b"[3 0 R /Fit]", "fit_own_500000", True)):
        path = os.path.join(work, label + ".pdf")
        if not os.path.exists(path):
            names.DEST = dest
            names.write_names(path, count, False, own)
        made[label] = path
    return made


def peak_mb(bench, word, files, work, line=""):
    folder = os.path.join(work, "run")
    peaks = []
    for _ in range(3):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        # Copies in the run folder: each output is written beside its input.
        local = []
        for k, f in enumerate(files):
            dst = os.path.join(folder, f"in{k}.pdf")
            os.link(f, dst)
            local.append(dst)
        code, _wall, _cpu, rss = step_table.run_once([bench, "run", word, line] + local, folder, None, 300, None)
        peaks.append(rss / 1024 if code == "0" else float("nan"))
    shutil.rmtree(folder, ignore_errors=True)
    return statistics.median(peaks)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("benches", nargs="+")
    parser.add_argument("--work", default="/tmp/orvane_memory_rows")
    parser.add_argument("--form-maker", default=None)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    made = inputs(args.work, step_table.form_maker(args.form_maker))
    rows = [("combine", "form with a copy", [made["form"]] * 2),
            ("combine", "form with two copies", [made["form"]] * 3)]
    for label in ("dests_300000", "dests_500000", "fit_500000"):
        rows += [(word, label, [made[label]]) for word in ("rotate", "ups", "tile")]
    # Document pages and combine carry the names through the library's own
    # merge of them.
    rows += [("page", label, [made[label]]) for label in ("fit_500000", "fit_own_500000")]
    rows += [("combine", label + " with a copy", [made[label]] * 2) for label in ("fit_500000", "fit_own_500000")]
    benches = [os.path.abspath(b) for b in args.benches]
    print("| step | input | one input MB | bound MB | " + " | ".join(benches) + " |")
    print("|---|---|---|---|" + "---|" * len(benches))
    for word, label, files in rows:
        one = os.path.getsize(files[0]) / (1 << 20)
        bound = (1.5 * len(files) if word == "combine" else 2) * one + 64
        line = PAGE_LINE if word == "page" else ""
        peaks = [peak_mb(b, word, files, args.work, line) for b in benches]
        cells = [f"{p:.0f}" + ("" if p <= bound else " **over**") for p in peaks]
        print(f"| {word} | {label} | {one:.1f} | {bound:.0f} | " + " | ".join(cells) + " |", flush=True)


if __name__ == "__main__":
    main()
