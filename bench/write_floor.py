#!/usr/bin/env python3
"""The floor under a step whose output is about as large as its input: the
step and its peer timed beside the plainest programs that write the same
number of bytes, so a ratio to the peer can be read against the most any
writer of that file could reach.

    bench/write_floor.py [options] OUR_BENCH INPUT

Rows, each run in turn (the order reversed every other round), pinned to
--cpus, medians of --rounds of wall time and of user + system CPU read from
the finished child's own usage, and the median maximum resident set:
  ours      OUR_BENCH run WORD SETTINGS INPUT (the output beside the input)
  peer      mutool poster -x 2 (split and saddle to perfect), -x 2 -y 2 (tile)
  cp        cp of the input: the kernel copies file to file (copy_file_range)
  cat       cat of the input into a file: read into memory, then written
  dd        dd of zeros of the output's size: writing alone, nothing read
  dd+fsync  the same, synced to the disk before it ends
Every output is deleted before the next run, so no run replaces a file (our
writer syncs only an output that replaces one). The ratio column is the
row's wall and CPU against ours (above 1: ours is the faster).
Not a test: it times, and times belong to no test run.
"""

import argparse
import os
import shutil
import statistics
import tempfile
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import step_table  # noqa: E402

PEERS = {
    "split": ["mutool", "poster", "-x", "2"],
    "ss_perfect": ["mutool", "poster", "-x", "2"],
    "tile": ["mutool", "poster", "-x", "2", "-y", "2"],
}


def run_once(argv, cwd, cpus):
    """(wall s, user + system s, max RSS MB), by the step table's one runner."""
    code, wall, cpu, rss = step_table.run_once(argv, cwd, cpus, 600, 0)
    if code != "0":
        raise SystemExit(f"{argv[0]} failed: {' '.join(argv)}")
    return wall, cpu, rss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("ours")
    parser.add_argument("input")
    parser.add_argument("--word", default="split", choices=sorted(PEERS))
    parser.add_argument("--settings", default="")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--cpus", default="2,3")
    parser.add_argument("--work", help="run folder (default: a fresh one under /tmp)")
    args = parser.parse_args()

    cpus = {int(c) for c in args.cpus.split(",")}
    work = args.work or tempfile.mkdtemp(prefix="write_floor_")
    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, "in.pdf")
    if not os.path.exists(source):
        try:
            os.link(os.path.abspath(args.input), source)
        except OSError:
            shutil.copy(args.input, source)

    def clean():
        for name in os.listdir(work):
            if name != "in.pdf":
                os.remove(os.path.join(work, name))

    # The output's size, from one run of ours.
    clean()
    run_once([os.path.abspath(args.ours), "run", args.word, args.settings, "in.pdf"], work, cpus)
    written = [n for n in os.listdir(work) if n != "in.pdf"]
    out_size = sum(os.path.getsize(os.path.join(work, n)) for n in written)
    blocks = max(1, out_size >> 20)
    rows = {
        "ours": [os.path.abspath(args.ours), "run", args.word, args.settings, "in.pdf"],
        "peer": PEERS[args.word] + ["in.pdf", "peer.pdf"],
        "cp": ["cp", "in.pdf", "copy.pdf"],
        "cat": ["sh", "-c", "cat in.pdf > cat.pdf"],
        "dd": ["dd", "if=/dev/zero", "of=zeros.bin", "bs=1M", f"count={blocks}", "status=none"],
        "dd+fsync": ["dd", "if=/dev/zero", "of=zeros.bin", "bs=1M", f"count={blocks}", "conv=fsync",
                     "status=none"],
    }
    figures = {k: [] for k in rows}
    for r in range(1 + args.rounds):  # one warm-up round
        order = list(rows) if r % 2 == 0 else list(reversed(rows))
        for k in order:
            clean()
            figure = run_once(rows[k], work, cpus)
            if r > 0:
                figures[k].append(figure)
    clean()

    def median(k, i):
        return statistics.median(f[i] for f in figures[k])

    print(f"{args.word} of {os.path.getsize(source):,} bytes into {out_size:,}; medians of {args.rounds} "
          f"rounds on processors {args.cpus}")
    print("| row | wall s | CPU s | peak MB | row / ours wall | row / ours CPU |")
    print("|---|---|---|---|---|---|")
    for k in rows:
        label = {"peer": " ".join(PEERS[args.word])}.get(k, k)
        print(f"| {label} | {median(k, 0):.3f} | {median(k, 1):.3f} | {median(k, 2):.0f} | "
              f"{median(k, 0) / median('ours', 0):.2f} | {median(k, 1) / median('ours', 1):.2f} |")
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
