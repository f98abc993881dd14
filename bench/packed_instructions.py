#!/usr/bin/env python3
"""Every step word of bench/step_lines.tsv on the 2,000-page object-stream
file, counted in instructions under callgrind by each build given, printed
as one markdown table with each build's count over the first's.

    bench/packed_instructions.py [--work DIR] [--jobs N] [--steps W,W...] OLD_BENCH NEW_BENCH...

The input is step_table.py's plain file rewritten by qpdf
--object-streams=generate, written once into --work. The first build is
the one the others are set against (the aim for a packed output: 1.15 at
most over a build that writes a classic table). Each build's outputs are
kept in --work/run.<word>.<line>.<k>/, so that their sizes and readers may be
looked at after. Counts compare code only between builds made alike (the
same compiler, the core linked in or shared alike). Not a test: it counts.
"""
import argparse
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import step_table  # noqa: E402


def count(bench, word, settings, files, folder):
    os.makedirs(folder, exist_ok=True)
    argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", bench, "run", word,
            settings.replace("{last}", "2000")] + files
    done = subprocess.run(argv, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    for line in done.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1].strip()), done.returncode
    return None, done.returncode


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("benches", nargs="+")
    p.add_argument("--work")
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--steps", default="")
    args = p.parse_args()
    if len(args.benches) < 2:
        sys.exit("give an older build and at least one newer")
    benches = [os.path.abspath(b) for b in args.benches]
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="orvane_packed_instructions."))
    os.makedirs(work, exist_ok=True)
    source = step_table.make_input("objstm", work, None)
    rows = step_table.steps()
    if args.steps:
        wanted = set(args.steps.split(","))
        rows = [r for r in rows if r[0] in wanted]
    jobs = [(r, k) for r in rows for k in range(len(benches))]

    def one(job):
        (word, name, settings), k = job
        folder = os.path.join(work, f"run.{word}.{name.replace(' ', '_')}.{k}")
        os.makedirs(folder, exist_ok=True)
        files = []
        for leaf in ["in.pdf"] + (["in2.pdf"] if word == "combine" else []):
            files.append(os.path.join(folder, leaf))
            if not os.path.exists(files[-1]):
                os.link(source, files[-1])
        figure, code = count(benches[k], word, settings, files, folder)
        return word, name, k, figure, code

    figures = {}
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for word, name, k, figure, code in pool.map(one, jobs):
            figures[(word, name, k)] = (figure, code)
            print(f"  {word} ({name}) build {k}: {figure} (exit {code})", file=sys.stderr, flush=True)

    head = "| step | " + " | ".join(f"build {k} M" for k in range(len(benches)))
    head += " | " + " | ".join(f"{k} / 0" for k in range(1, len(benches))) + " |"
    print("builds: " + "; ".join(f"{k} {b}" for k, b in enumerate(benches)))
    print(head)
    print("|" + "---|" * (1 + 2 * len(benches) - 1))
    for word, name, _ in rows:
        counts = [figures[(word, name, k)][0] for k in range(len(benches))]
        cells = [f"{c / 1e6:.1f}" if c else "failed" for c in counts]
        ratios = [f"{c / counts[0]:.2f}" if c and counts[0] else "-" for c in counts[1:]]
        print(f"| {word} ({name}) | " + " | ".join(cells + ratios) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
