#!/usr/bin/env python3
"""Time and peak memory of the steps that read a file's named destinations,
on one page whose catalog names N destinations, beside qpdf doing the same
job; one markdown table.

    bench/named_destinations_times.py [--work DIR] [--counts 25000,50000,...] [--words rotate,combine] OUR_BENCH

Two files for each count: `dests`, an old-style /Dests dictionary in the
catalog (`/nK [3 0 R /XYZ 0 792 0]` a name), and `tree`, a /Names /Dests
name tree of one leaf holding the same names as strings. The reading of
names is linear when four times the names take four times the time; the
memory bound is twice the input plus 64 MB. One run of each; not a test.
"""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import step_table  # noqa: E402

DEST = b"[3 0 R /XYZ 0 792 0]"


def write_names(path, count, tree, own_object=False):
    """`own_object`: the /Dests dictionary stands in an object of its own."""
    page = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"
    kids = b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
    if tree:
        pairs = b" ".join(b"(n%d) %s" % (k, DEST) for k in range(count))
        objects = [b"<< /Type /Catalog /Pages 2 0 R /Names 4 0 R >>", kids, page, b"<< /Dests 5 0 R >>",
                   b"<< /Names [" + pairs + b"] >>"]
    else:
        dests = b"\n".join(b"/n%d %s" % (k, DEST) for k in range(count))
        if own_object:
            objects = [b"<< /Type /Catalog /Pages 2 0 R /Dests 4 0 R >>", kids, page, b"<<\n" + dests + b"\n>>"]
        else:
            objects = [b"<< /Type /Catalog /Pages 2 0 R /Dests <<\n" + dests + b"\n>> >>", kids, page]
    step_table.classic(objects, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ours")
    parser.add_argument("--work", default="/tmp/orvane_names_bench")
    parser.add_argument("--counts", default="25000,50000,100000,300000")
    parser.add_argument("--words", default="rotate,combine,page,bookmarks")
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()
    args.ours = os.path.abspath(args.ours)
    words = args.words.split(",")
    rows = [r for r in step_table.steps() if r[0] in words]
    seen = set()
    rows = [r for r in rows if not (r[0] in seen or seen.add(r[0]))]
    os.makedirs(args.work, exist_ok=True)
    print("| file | names | MB | step | ours s | ours MB | bound MB | peer | peer s | peer MB |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for count in (int(c) for c in args.counts.split(",")):
        for kind in ("dests", "tree"):
            folder = os.path.join(args.work, f"{kind}_{count}")
            os.makedirs(folder, exist_ok=True)
            data_in = os.path.join(folder, "in.pdf")
            write_names(data_in, count, kind == "tree")
            shutil.copy(data_in, os.path.join(folder, "in2.pdf"))
            size = os.path.getsize(data_in)
            values = {"{in}": data_in, "{in2}": os.path.join(folder, "in2.pdf"),
                      "{out}": os.path.join(folder, "peer_out.pdf")}
            for word, _name, settings in rows:
                label, template = step_table.peer_of(word, _name)
                files = [values["{in}"]] + ([values["{in2}"]] if word == "combine" else [])
                ours = [args.ours, "run", word, settings.replace("{last}", "1")] + files
                code, wall, _cpu, rss = step_table.run_once(ours, folder, None, args.timeout, None)
                pcode, pwall, _pcpu, prss = step_table.run_once(step_table.fill(template, values), folder, None,
                                                                args.timeout, None)
                ours_s = f"{wall:.2f}" if code == "0" else f"{code} ({wall:.0f})"
                peer_s = f"{pwall:.2f}" if pcode == "0" else f"{pcode} ({pwall:.0f})"
                print(f"| {kind} | {count} | {size / 1e6:.1f} | {word} | {ours_s} | {rss / 1024:.0f} | "
                      f"{(2 * size) / 1e6 + 64:.0f} | {label} | {peer_s} | {prss / 1024:.0f} |", flush=True)
                step_table.clean(folder, {"in.pdf", "in2.pdf"})
            shutil.rmtree(folder)


if __name__ == "__main__":
    main()
