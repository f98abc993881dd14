#!/usr/bin/env python3
"""The size of what every step word of bench/step_lines.tsv writes from a
file whose objects stand in object streams, beside qpdf's rewrite of the
same job, printed as one markdown table.

    bench/object_streams_sizes.py [--work DIR] [--base OLD_BENCH] OUR_BENCH

OUR_BENCH is an orvane_bench. The files, written into --work:
  objstm  2,000 A4 pages, each with a content stream of its own (the plain
          file of step_table.py), rewritten by qpdf --object-streams=generate
  small   one page whose resources name 50,000 small graphics states, in
          object streams (qpdf --object-streams=generate)
Peers keep object streams as qpdf does by default: `qpdf in out`, and
`qpdf --rotate=+90 in out` for rotate, `qpdf in --pages in in2 -- out` for
combine, `qpdf in --pages in 1-z in 1-z -- out` for duplicate. The ratio is
ours over qpdf's; the aim is 1.25 less what the tool itself adds (rotate's
form and content stream a page, a sheet tool's sheets and marks). With
--base, the older build's sizes stand beside.

Sizes do not depend on the machine: one run of each; not a test.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import step_table  # noqa: E402


def write_small(path, count=50_000):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", None,
               step_table.stream(b"BT /F1 24 Tf 72 760 Td (Many small objects) Tj ET"),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    first = len(objects) + 1
    states = b" ".join(b"/G%d %d 0 R" % (k, first + k) for k in range(count))
    objects[2] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font "
                  b"<< /F1 5 0 R >> /ExtGState << " + states + b" >> >> >>")
    for k in range(count):
        objects.append(b"<< /Type /ExtGState /CA %d.%03d /ca 1 >>" % (k % 2, k % 1000))
    step_table.classic(objects, path)


def inputs(work):
    made = {}
    plain = os.path.join(work, "plain.pdf")
    if not os.path.exists(plain):
        step_table.write_plain(plain)
    small = os.path.join(work, "small_classic.pdf")
    if not os.path.exists(small):
        write_small(small)
    for kind, source in (("objstm", plain), ("small", small)):
        made[kind] = os.path.join(work, kind + ".pdf")
        if not os.path.exists(made[kind]):
            subprocess.run(["qpdf", "--object-streams=generate", source, made[kind]], check=True)
    return made


def peer(word):
    if word == "rotate":
        return ["qpdf", "--rotate=+90", "{in}", "{out}"]
    if word == "combine":
        return ["qpdf", "{in}", "--pages", "{in}", "{in2}", "--", "{out}"]
    if word == "duplicate":
        return ["qpdf", "{in}", "--pages", "{in}", "1-z", "{in}", "1-z", "--", "{out}"]
    return ["qpdf", "{in}", "{out}"]


def written(folder, keep):
    """The bytes of every PDF the run left beside its inputs."""
    total = 0
    for root, _, names in os.walk(folder):
        for n in names:
            if n.endswith(".pdf") and not (root == folder and n in keep):
                total += os.path.getsize(os.path.join(root, n))
    return total


def run_in(folder, source, argv_of):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for n in ("in.pdf", "in2.pdf"):
        shutil.copy(source, os.path.join(folder, n))
    argv = argv_of({"{in}": os.path.join(folder, "in.pdf"), "{in2}": os.path.join(folder, "in2.pdf"),
                    "{out}": os.path.join(folder, "peer_out.pdf")})
    env = dict(os.environ, HOME=folder, XDG_DATA_HOME=folder, XDG_CONFIG_HOME=folder)
    subprocess.run(argv, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    return written(folder, {"in.pdf", "in2.pdf"})


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("ours")
    p.add_argument("--base")
    p.add_argument("--work", default="/tmp/orvane_object_streams_sizes")
    args = p.parse_args()
    os.makedirs(args.work, exist_ok=True)
    files = inputs(args.work)
    builds = [("ours", os.path.abspath(args.ours))] + ([("base", os.path.abspath(args.base))] if args.base else [])
    head = "| file | step | qpdf MB | ours MB | ours / qpdf |" + ("".join(" base MB | base / qpdf |" for _ in builds[1:]))
    print(head)
    print("|" + "---|" * (head.count("|") - 1))
    for kind, source in files.items():
        last = "2000" if kind == "objstm" else "1"
        print(f"{kind}: {os.path.getsize(source) / 1e6:.2f} MB; qpdf in out "
              f"{run_in(os.path.join(args.work, 'run'), source, lambda v: [v.get(a, a) for a in peer('')]) / 1e6:.2f} MB",
              file=sys.stderr)
        for word, name, settings in step_table.steps():
            folder = os.path.join(args.work, "run")
            theirs = run_in(folder, source, lambda v: [v.get(a, a) for a in peer(word)])
            row = f"| {kind} | {word} ({name}) | {theirs / 1e6:.2f} |"
            for who, bench in builds:
                line = settings.replace("{last}", last)
                extra = ["{in2}"] if word == "combine" else []
                ours = run_in(folder, source,
                              lambda v: [bench, "run", word, line, v["{in}"]] + [v[e] for e in extra])
                row += f" {ours / 1e6:.2f} | {ours / theirs if theirs else 0:.2f} |"
            print(row, flush=True)
    shutil.rmtree(os.path.join(args.work, "run"), ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
