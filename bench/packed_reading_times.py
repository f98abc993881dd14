#!/usr/bin/env python3
"""How long other programs take to read what a step writes from a file
whose objects stand in object streams: pdftotext of the whole file,
Ghostscript drawing every page to nothing (-sDEVICE=nullpage) and pdftoppm
drawing the middle page, each on the source, on the output of an older
build that writes a classic table, and on our packed output of the same
job, printed as one markdown table.

    bench/packed_reading_times.py [--work DIR] [--rounds N] [--instructions] [--sources S,S...]
        --base OLD_BENCH OUR_BENCH

The sources, written into --work:
  latex800, latex1600  LaTeX-like files packed as pdfTeX packs them
                       (latex_like.py): a resource dictionary and links a
                       page, shared fonts, 100 objects an object stream
  objstm               2,000 A4 pages, each with a content stream of its own
                       (step_table.py's plain file), rewritten by qpdf
                       --object-streams=generate
The jobs: document pages of every page, rotate and scale. Figures are the
median CPU time (user + system) of the reader over --rounds runs, taken
from the finished child's own usage, or with --instructions the reader's
instructions under callgrind (one run; a busy machine leaves them as they
are, where its times move by a tenth); the ratio is packed over classic
(the aim: 1.1 at most). --sources and --jobs pick some of the sources and
jobs by name. Not a test: it times.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import latex_like  # noqa: E402
import step_table  # noqa: E402

JOBS = [("page", "document pages", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-{last}", "_Selected"),
        ("rotate", "rotate", "", "_rotated"),
        ("scale", "scale", "s_width~400", None)]


def cpu_of(command):
    """The CPU seconds of one run of `command`, its output thrown away."""
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(command, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        return None
    return usage.ru_utime + usage.ru_stime


def instructions_of(command):
    """The instructions of one run of `command` under callgrind, in millions:
    the same on a busy machine as on an idle one."""
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        return None
    for line in done.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1].strip()) / 1e6
    return None


COUNTING = False


def median_cpu(command, rounds):
    if COUNTING:
        return instructions_of(command)
    runs = [cpu_of(command) for _ in range(rounds)]
    return None if None in runs else statistics.median(runs)


def page_count(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def readers(path, out_prefix):
    middle = str(max(1, page_count(path) // 2))
    return {
        "pdftotext": ["pdftotext", path, os.devnull],
        "gs nullpage": ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", path],
        "pdftoppm p" + middle: ["pdftoppm", "-f", middle, "-l", middle, "-r", "72", path, out_prefix],
    }


def sources(work):
    made = {}
    for pages in (800, 1600):
        path = os.path.join(work, "latex%d.pdf" % pages)
        if not os.path.exists(path):
            latex_like.write(pages, path)
        made["latex%d" % pages] = path
    plain = os.path.join(work, "plain.pdf")
    if not os.path.exists(plain):
        step_table.write_plain(plain)
    objstm = os.path.join(work, "objstm.pdf")
    if not os.path.exists(objstm):
        subprocess.run(["qpdf", "--object-streams=generate", plain, objstm], check=True)
    made["objstm"] = objstm
    return made


def output_of(bench, word, line, source, folder):
    """Runs one step on a copy of `source` in `folder`; the file it wrote."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    copy = os.path.join(folder, os.path.basename(source))
    shutil.copy(source, copy)
    subprocess.run([bench, "run", word, line.replace("{last}", str(page_count(source))), copy],
                   capture_output=True, check=True)
    written = [n for n in os.listdir(folder) if n != os.path.basename(source)]
    return os.path.join(folder, written[0]) if len(written) == 1 else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--work", default="/tmp/packed_reading_times")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--base", required=True, help="the older orvane_bench, which writes classic tables")
    parser.add_argument("--instructions", action="store_true",
                        help="count each reader's instructions under callgrind (one run) in place of its CPU time")
    parser.add_argument("--sources", default="latex800,latex1600,objstm", help="the sources to read, by name")
    parser.add_argument("--jobs", default="page,rotate,scale", help="the jobs to run, by step word")
    parser.add_argument("ours", help="our orvane_bench")
    args = parser.parse_args()
    global COUNTING
    COUNTING = args.instructions
    unit = "M instr" if COUNTING else "s"
    os.makedirs(args.work, exist_ok=True)
    print("| source | job | reader | source %s | classic %s | packed %s | packed / classic | packed / source |"
          % (unit, unit, unit))
    print("|---|---|---|---|---|---|---|---|")
    for kind, source in sources(args.work).items():
        if kind not in args.sources.split(","):
            continue
        source_times = {}
        for word, job, line, _ in JOBS:
            if word not in args.jobs.split(","):
                continue
            classic = output_of(args.base, word, line, source, os.path.join(args.work, "classic", kind, word))
            packed = output_of(args.ours, word, line, source, os.path.join(args.work, "packed", kind, word))
            if classic is None or packed is None:
                print("| %s | %s | (no output) |||||" % (kind, job))
                continue
            prefix = os.path.join(args.work, "page")
            for reader, command in readers(source, prefix).items():
                if reader not in source_times:
                    source_times[reader] = median_cpu(command, args.rounds)
                times = [median_cpu(readers(f, prefix).get(reader, ["false"]), args.rounds)
                         for f in (classic, packed)]
                s, c, p = source_times[reader], times[0], times[1]
                fmt = lambda v: "-" if v is None else ("%.0f" if COUNTING else "%.2f") % v
                ratio = lambda a, b: "-" if a is None or not b else "%.2f" % (a / b)
                print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (kind, job, reader, fmt(s), fmt(c), fmt(p),
                                                                    ratio(p, c), ratio(p, s)))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
