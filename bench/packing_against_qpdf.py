#!/usr/bin/env python3
"""What our packing of a step's output costs beside qpdf's packing of the
same objects: each job's output, rewritten by qpdf --object-streams=generate,
set against ours by size, object streams, the readers' CPU (pdftotext,
pdftoppm of the middle page, Ghostscript to nothing; with
--reader-instructions their instructions under callgrind) and, with
--instructions, the step's own instructions under callgrind and its peak,
printed as markdown tables.

    bench/packing_against_qpdf.py [--work DIR] [--rounds N] [--instructions] [--base OLD_BENCH]
                                  [--reader-instructions] [--no-readers] [--jobs NAME,NAME...]
                                  [--form-maker PATH] OUR_BENCH

The files, written once into --work (make-form-mk.py is found as step_table.py
finds it, or given by --form-maker):
  objstm       2,000 A4 pages (step_table.py's plain file) rewritten by qpdf
               --object-streams=generate
  form_objstm  the 2,000-page filled form rewritten the same way
  form20k      the 20,000-page filled form (classic)
The jobs: the form in object streams reversed by document pages and
rotated; combine of the 20,000-page form with the object-stream file;
rotate and page labels of the object-stream file. The aim: our outputs at
or under qpdf's, the readers as quick on ours. With --base, the older
build's output size, instructions and peak stand beside ours.

Sizes do not depend on the machine; the readers' times are medians of
--rounds runs. Not a test: it times.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import packed_reading_times as reading  # noqa: E402
import step_table  # noqa: E402

REVERSE = "even_odd~0,0,0,1,0,0,0,0,0"
JOBS = [
    ("form_reverse", "document pages reversed", "page", REVERSE, ["form_objstm"]),
    ("form_rotate", "rotate", "rotate", "", ["form_objstm"]),
    ("combine", "combine", "combine", "", ["form20k", "objstm"]),
    ("rotate", "rotate", "rotate", "", ["objstm"]),
    ("page_labels", "page labels", "page_labels", "", ["objstm"]),
]


def inputs(work, maker):
    made = {}
    for kind in ("objstm", "form", "form20k"):
        made[kind] = step_table.make_input(kind, work, maker)
    made["form_objstm"] = os.path.join(work, "form_objstm.pdf")
    if not os.path.exists(made["form_objstm"]):
        subprocess.run(["qpdf", "--object-streams=generate", made["form"], made["form_objstm"]], check=True)
    return made


def run_step(bench, word, line, files, folder, counting):
    """Runs one step on copies of `files` in `folder`: (the file it wrote,
    millions of instructions or None, peak KB)."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    copies = []
    for f in files:
        copies.append(os.path.join(folder, os.path.basename(f)))
        os.link(f, copies[-1]) if os.stat(f).st_dev == os.stat(folder).st_dev else shutil.copy(f, copies[-1])
    argv = [bench, "run", word, line, *copies]
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(argv, cwd=folder, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("%s failed" % " ".join(argv))
    peak = usage.ru_maxrss
    instructions = reading.instructions_of(argv) if counting else None
    written = [os.path.join(folder, n) for n in os.listdir(folder) if os.path.join(folder, n) not in copies]
    return (written[0] if len(written) == 1 else None), instructions, peak


def object_streams(path):
    done = subprocess.run(["qpdf", "--show-xref", path], capture_output=True, text=True)
    return len({line.split("stream = ")[1].split(",")[0] for line in done.stdout.splitlines()
                if "compressed; stream = " in line})


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("ours")
    p.add_argument("--work", default="/tmp/packing_against_qpdf")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--instructions", action="store_true")
    p.add_argument("--base")
    p.add_argument("--jobs", default=",".join(j[0] for j in JOBS))
    p.add_argument("--no-readers", action="store_true")
    p.add_argument("--reader-instructions", action="store_true",
                   help="count the readers' instructions under callgrind (one run) in place of their CPU time")
    p.add_argument("--form-maker")
    args = p.parse_args()
    reading.COUNTING = args.reader_instructions
    unit = "M instr" if args.reader_instructions else "s"
    os.makedirs(args.work, exist_ok=True)
    files = inputs(args.work, step_table.form_maker(args.form_maker))
    wanted = args.jobs.split(",")
    fmt = lambda v, f="%.2f": "-" if v is None else f % v
    sizes, times = [], []
    for name, job, word, line, sources in JOBS:
        if name not in wanted:
            continue
        source_files = [files[s] for s in sources]
        label = job + " of " + " + ".join(sources)
        ours, instructions, peak = run_step(os.path.abspath(args.ours), word, line, source_files,
                                            os.path.join(args.work, "ours", name), args.instructions)
        old = (None, None, None)
        if args.base:
            old = run_step(os.path.abspath(args.base), word, line, source_files,
                           os.path.join(args.work, "base", name), args.instructions)
        theirs = os.path.join(args.work, "ours", name + ".qpdf.pdf")
        subprocess.run(["qpdf", "--object-streams=generate", ours, theirs], check=True)
        a, b = os.path.getsize(ours), os.path.getsize(theirs)
        sizes.append("| %s | %d (%d) | %d (%d) | %.3f | %s | %s | %s | %s | %s |" % (
            label, a, object_streams(ours), b, object_streams(theirs), a / b,
            fmt(old[0] and os.path.getsize(old[0]), "%d"), fmt(instructions, "%.1f"), fmt(old[1], "%.1f"),
            fmt(peak and peak / 1024, "%.0f"), fmt(old[2] and old[2] / 1024, "%.0f")))
        print(sizes[-1], file=sys.stderr)
        if args.no_readers:
            continue
        prefix = os.path.join(args.work, "page")
        for reader in reading.readers(ours, prefix):
            t_ours = reading.median_cpu(reading.readers(ours, prefix)[reader], args.rounds)
            t_theirs = reading.median_cpu(reading.readers(theirs, prefix)[reader], args.rounds)
            ratio = "-" if not t_ours or not t_theirs else "%.2f" % (t_ours / t_theirs)
            times.append("| %s | %s | %s | %s | %s |" % (label, reader, fmt(t_ours), fmt(t_theirs), ratio))
            print(times[-1], file=sys.stderr)
    print("| job | ours bytes (object streams) | qpdf's packing | ours / qpdf | base bytes | M instr | base M instr "
          "| peak MB | base peak MB |")
    print("|---|---|---|---|---|---|---|---|---|")
    print("\n".join(sizes))
    if times:
        print()
        print("| job | reader | ours %s | qpdf's packing %s | ours / qpdf |" % (unit, unit))
        print("|---|---|---|---|---|")
        print("\n".join(times))


if __name__ == "__main__":
    main()
