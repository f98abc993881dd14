#!/usr/bin/env python3
"""Every step word of bench/step_lines.tsv timed beside its nearest peer on
five kinds of file, counted in instructions against an older build, and its
peak memory set against the house's bound, printed as one markdown table.

    bench/step_table.py [options] OUR_BENCH

OUR_BENCH is an orvane_bench (a release build). The kinds of file, written
once into --data and kept for the next run:
  plain    2,000 A4 pages, each with a content stream of its own
  form     the filled form: make-form-mk.py --pages 2000 --fields 13
  objstm   the plain file rewritten by qpdf --object-streams=generate
  image    500 pages of one 500 x 200 RGB image each (about 150 MB)
  million  1,000,000 distinct pages sharing one content stream (about 95 MB)
and, asked for by --kinds only (its peers take minutes):
  form20k  the long filled form: make-form-mk.py --pages 20000 --fields 13
           (55 MB), whose peaks the bound holds whatever the page count

Timings: each step and its peer run in turn (ours, peer; then peer, ours on
the next round), one at a time, pinned to --cpus; figures are medians of the
rounds of wall time and of user + system CPU, read from the finished child's
own usage; the ratio is the median of the pairs' peer / ours (above 1: ours
is the faster). One warm-up round first (none on the million-page file).
A run longer than --timeout is killed; a command whose first run is killed
is not run again on that file.

Peers: qpdf for the page tools (the nearest qpdf command: --rotate, --pages,
or a plain rewrite where qpdf has no such tool), mutool poster for split,
tile and saddle to perfect, pdftk stamp (or, where pdftk is not installed,
qpdf --overlay of a one-page stamp on every page) for the stamping tools,
pdfjam --nup 2x1 for the sheet tools (or, where pdfjam is not installed,
qpdf --pages copying every page: less work than any sheet, so a floor).

Instructions: with --base OLD_BENCH, each step on the filled form under
valgrind --tool=callgrind with both builds, --callgrind-jobs at a time on
--callgrind-cpus (counts do not depend on a busy machine, so these may run
beside the timings, on other processors). Counts compare code only between
builds made alike: the same compiler, the core linked in or shared alike
(the table's head says how each was built, and warns when they differ).

Peak: the median maximum resident set of our runs, beside the bound of twice
the input plus 64 MB (combine, which reads the input and a copy of it: three
times one input plus 64 MB).

Options:
  --data DIR            inputs (default: a folder step_table_data beside the work folder)
  --work DIR            run folders and the raw figures (default: a fresh folder under /tmp)
  --kinds K,K...        kinds to time (default: all five)
  --steps W,W...        step words to run (default: all)
  --rounds N            timed rounds (default 7)
  --million-rounds N    timed rounds on the million-page file (default 3)
  --cpus LIST           processors for the timings (default 2,3)
  --timeout S           bound on one run, seconds (default 30)
  --million-timeout S   the same on the million-page file (default 100)
  --memory-limit GB     address space of one timed run (default 6; 0: none): a run
                        over it fails (qpdf --overlay takes more than 8 GB on the
                        million-page file); a release build, not a sanitizer's
  --base OLD_BENCH      the older orvane_bench to count instructions against
  --callgrind-jobs N    callgrind runs at once (default 3)
  --callgrind-cpus LIST processors for them (default: all but --cpus)
  --form-maker PATH     make-form-mk.py (default: found in a folder shared above the repository)
  --table-only          run nothing: print the table of the raw figures in --work

Several calls may share one --work, each with other --kinds and --cpus (and
only one with --base); the last, with --table-only, prints them together.
Not a test: it times, and times belong to no test run.
"""

import argparse
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = ["plain", "form", "objstm", "image", "million"]
# Kinds timed only when --kinds names them.
ASKED_KINDS = ["form20k"]
DESCRIBED = {
    "plain": "2,000-page plain",
    "form": "2,000-page filled form",
    "objstm": "2,000-page object streams",
    "image": "500-page images",
    "million": "1,000,000 pages",
    "form20k": "20,000-page filled form",
}
SHEET = {"single_copy", "ups", "signature", "centre_pin", "gang", "join"}
STAMP = {"add_text", "shapes", "opa_marks", "color_strip", "variable_data"}
COPIED = ["qpdf", "--empty", "--pages", "{in}", "1-z", "--", "{out}"]


def steps():
    rows = []
    for line in open(os.path.join(HERE, "step_lines.tsv")):
        if line.startswith("#") or not line.strip():
            continue
        word, name, settings = (line.rstrip("\n").split("\t") + [""])[:3]
        rows.append((word, name, settings.replace("\\t", "\t")))
    return rows


def peer_of(word, name):
    """The nearest installed program doing the step's job, as (label, argv):
    {in}, {in2} (a copy of the input), {stamp} and {out} are replaced."""
    if word in ("tile",):
        return "mutool poster -x 2 -y 2", ["mutool", "poster", "-x", "2", "-y", "2", "{in}", "{out}"]
    if word in ("split", "ss_perfect"):
        return "mutool poster -x 2", ["mutool", "poster", "-x", "2", "{in}", "{out}"]
    if word in STAMP:
        if shutil.which("pdftk"):
            return "pdftk stamp", ["pdftk", "{in}", "stamp", "{stamp}", "output", "{out}"]
        return "qpdf --overlay", ["qpdf", "{in}", "--overlay", "{stamp}", "--repeat=1", "--", "{out}"]
    if word in SHEET:
        if shutil.which("pdfjam"):
            return "pdfjam --nup 2x1", ["pdfjam", "--nup", "2x1", "--landscape", "--outfile", "{out}", "{in}"]
        return "qpdf --pages (no pdfjam)", COPIED
    if word == "rotate":
        return "qpdf --rotate=+90", ["qpdf", "--rotate=+90", "{in}", "{out}"]
    if word == "combine":
        return "qpdf --pages a b", ["qpdf", "--empty", "--pages", "{in}", "{in2}", "--", "{out}"]
    if word == "duplicate":
        return "qpdf --pages 1-z 1-z", ["qpdf", "--empty", "--pages", "{in}", "1-z", "{in}", "1-z", "--", "{out}"]
    if word == "page" and name == "reverse":
        return "qpdf --pages z-1", ["qpdf", "--empty", "--pages", "{in}", "z-1", "--", "{out}"]
    if word in ("page", "scale", "resize", "blank_page"):
        return "qpdf --pages 1-z", COPIED
    return "qpdf in out", ["qpdf", "{in}", "{out}"]


# ---------------------------------------------------------------- inputs


def classic(objects, out_path):
    """Writes numbered objects (bytes, from 1) as a classic file with a table."""
    with open(out_path, "wb") as out:
        out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
        offsets, at = [], out.tell()
        for k, body in enumerate(objects, 1):
            offsets.append(at)
            chunk = b"%d 0 obj\n" % k + body + b"\nendobj\n"
            out.write(chunk)
            at += len(chunk)
        n = len(objects) + 1
        out.write(b"xref\n0 %d\n0000000000 65535 f \n" % n)
        out.write(b"".join(b"%010d 00000 n \n" % o for o in offsets))
        out.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (n, at))


def stream(body, entries=b""):
    return b"<< /Length %d%s >>\nstream\n" % (len(body), entries) + body + b"\nendstream"


def write_plain(path, pages=2000):
    # 1 catalog, 2 pages, 3 font, then page and content pairs.
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None,
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for p in range(pages):
        kids.append(b"%d 0 R" % (len(objects) + 1))
        objects.append(b"<< /Type /Page /Parent 2 0 R /Contents %d 0 R >>" % (len(objects) + 2))
        objects.append(stream(b"BT /F1 24 Tf 72 760 Td (Page %d) Tj ET 0.5 w 72 700 m 523 700 l S "
                              b"72 100 451 560 re S" % (p + 1)))
    objects[1] = (b"<< /Type /Pages /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Count %d "
                  b"/Kids [%s] >>" % (pages, b" ".join(kids)))
    classic(objects, path)


def write_images(path, pages=500, w=500, h=200):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    content = stream(b"q 500 0 0 200 50 300 cm /Im0 Do Q")
    for _ in range(pages):
        page = len(objects) + 1
        kids.append(b"%d 0 R" % page)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /Im0 %d 0 R "
                       b">> >> /Contents %d 0 R >>" % (page + 2, page + 1))
        objects.append(content)
        objects.append(stream(os.urandom(w * h * 3), b" /Type /XObject /Subtype /Image /Width %d /Height %d "
                              b"/ColorSpace /DeviceRGB /BitsPerComponent 8" % (w, h)))
    objects[1] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, b" ".join(kids))
    classic(objects, path)


def write_million(path, pages=1_000_000, fan=100):
    """Distinct page objects under a tree of nodes of `fan` kids, all sharing
    one content stream and the root's box and resources."""
    # 1 catalog, 2 root, 3 content, 4 font; then the pages; then the nodes.
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None,
               stream(b"BT /F1 24 Tf 72 760 Td (One of many) Tj ET"),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    first_page = 5
    level = list(range(first_page, first_page + pages))
    counts = [1] * pages
    parents = {}
    nodes = {}
    next_number = first_page + pages
    while len(level) > fan:
        up, up_counts = [], []
        for i in range(0, len(level), fan):
            number = next_number
            next_number += 1
            group = level[i:i + fan]
            for k in group:
                parents[k] = number
            nodes[number] = (group, sum(counts[i:i + fan]))
            up.append(number)
            up_counts.append(nodes[number][1])
        level, counts = up, up_counts
    for k in level:
        parents[k] = 2
    objects += [b"<< /Type /Page /Parent %d 0 R /Contents 3 0 R >>" % parents[first_page + p] for p in range(pages)]
    for number in range(first_page + pages, next_number):
        group, count = nodes[number]
        objects.append(b"<< /Type /Pages /Parent %d 0 R /Count %d /Kids [%s] >>"
                       % (parents[number], count, b" ".join(b"%d 0 R" % k for k in group)))
    objects[1] = (b"<< /Type /Pages /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Count %d "
                  b"/Kids [%s] >>" % (pages, b" ".join(b"%d 0 R" % k for k in level)))
    classic(objects, path)


def write_stamp(path):
    classic([b"<< /Type /Catalog /Pages 2 0 R >>",
             b"<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
             b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
             b"/Contents 4 0 R >>",
             stream(b"BT /F1 24 Tf 40 40 Td (Proof) Tj ET"),
             b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"], path)


def form_maker(given):
    if given:
        return given
    up = os.path.dirname(os.path.dirname(HERE))
    for d in (up, os.path.dirname(up), os.path.dirname(os.path.dirname(up))):
        candidate = os.path.join(d, "shared", "tools", "make-form-mk.py")
        if os.path.exists(candidate):
            return candidate
    sys.exit("no make-form-mk.py found: give --form-maker")


def make_input(kind, data, maker):
    path = os.path.join(data, kind + ".pdf")
    if os.path.exists(path):
        return path
    part = path + ".part"
    if kind == "plain":
        write_plain(part)
    elif kind in ("form", "form20k"):
        pages = "20000" if kind == "form20k" else "2000"
        subprocess.run([sys.executable, maker, part, "--pages", pages, "--fields", "13"], check=True)
    elif kind == "objstm":
        subprocess.run(["qpdf", "--object-streams=generate", make_input("plain", data, maker), part], check=True)
    elif kind == "image":
        write_images(part)
    elif kind == "million":
        write_million(part)
    os.replace(part, path)
    return path


# ---------------------------------------------------------------- running


def run_once(argv, cwd, cpus, timeout, memory_gb):
    """(exit status or 'timeout', wall s, user + system s, max RSS KB)."""
    killed = []

    def limit():
        if cpus:
            os.sched_setaffinity(0, cpus)
        # A peer that would take the machine's memory fails alone instead
        # of waking the kernel's out-of-memory killer on a shared machine.
        if memory_gb:
            cap = int(memory_gb * (1 << 30))
            resource.setrlimit(resource.RLIMIT_AS, (cap, cap))

    start = time.monotonic()
    child = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=limit)

    def kill():
        killed.append(True)
        try:
            os.killpg(child.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    timer = threading.Timer(timeout, kill)
    timer.start()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    timer.cancel()
    child.returncode = 0
    code = "timeout" if killed else str(os.waitstatus_to_exitcode(status))
    return code, wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def clean(folder, keep):
    for name in os.listdir(folder):
        if name in keep:
            continue
        p = os.path.join(folder, name)
        shutil.rmtree(p) if os.path.isdir(p) and not os.path.islink(p) else os.remove(p)


def fill(template, values):
    return [values.get(a, a) for a in template]


def time_kind(kind, args, ours, maker, rows, raw):
    data_in = make_input(kind, args.data, maker)
    folder = os.path.join(args.work, f"time_{kind}_{os.getpid()}")
    os.makedirs(folder, exist_ok=True)
    # The inputs are linked into the run folder: the step writes beside them.
    inputs = {"in.pdf": data_in, "in2.pdf": data_in}
    for name, src in inputs.items():
        dst = os.path.join(folder, name)
        if not os.path.exists(dst):
            try:
                os.link(src, dst)
            except OSError:
                shutil.copy(src, dst)
    write_stamp(os.path.join(folder, "stamp.pdf"))
    keep = set(inputs) | {"stamp.pdf"}
    values = {"{in}": os.path.join(folder, "in.pdf"), "{in2}": os.path.join(folder, "in2.pdf"),
              "{stamp}": os.path.join(folder, "stamp.pdf"), "{out}": os.path.join(folder, "peer_out.pdf")}
    size = os.path.getsize(data_in)
    last = {"plain": 2000, "form": 2000, "objstm": 2000, "image": 500, "million": 1_000_000, "form20k": 20000}[kind]
    rounds = args.million_rounds if kind == "million" else args.rounds
    warmup = 0 if kind == "million" else 1
    bound = args.million_timeout if kind == "million" else args.timeout
    cpus = {int(c) for c in args.cpus.split(",")}
    for word, name, settings in rows:
        label, template = peer_of(word, name)
        files = [values["{in}"]] + ([values["{in2}"]] if word == "combine" else [])
        commands = {"ours": [ours, "run", word, settings.replace("{last}", str(last))] + files,
                    "peer": fill(template, values)}
        gone = set()
        for r in range(warmup + rounds):
            order = ["ours", "peer"] if r % 2 == 0 else ["peer", "ours"]
            for who in order:
                if who in gone:
                    continue
                clean(folder, keep)
                code, wall, cpu, rss = run_once(commands[who], folder, cpus, bound, args.memory_limit)
                if code == "timeout":
                    gone.add(who)
                if r >= warmup or code == "timeout":
                    raw.write("\t".join([kind, str(size), word, name, who, label, str(r), code, f"{wall:.4f}",
                                         f"{cpu:.4f}", str(rss)]) + "\n")
                    raw.flush()
        clean(folder, keep)
        print(f"  {kind}: {word} ({name}) timed", file=sys.stderr, flush=True)
    shutil.rmtree(folder, ignore_errors=True)


def count_instructions(args, ours, maker, rows):
    form = make_input("form", args.data, maker)
    cpus = args.callgrind_cpus
    if not cpus:
        mine = {int(c) for c in args.cpus.split(",")}
        cpus = ",".join(str(c) for c in sorted(os.sched_getaffinity(0) - mine))
    cpuset = {int(c) for c in cpus.split(",")}
    jobs = [(b, who, row) for row in rows for who, b in (("ours", ours), ("base", args.base))]

    def one(k):
        bench, who, (word, name, settings) = jobs[k]
        folder = os.path.join(args.work, f"callgrind{k}")
        os.makedirs(folder, exist_ok=True)
        files = [os.path.join(folder, "in.pdf")]
        os.link(form, files[0]) if not os.path.exists(files[0]) else None
        if word == "combine":
            files.append(os.path.join(folder, "in2.pdf"))
            os.link(form, files[1]) if not os.path.exists(files[1]) else None
        argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", bench, "run", word,
                settings.replace("{last}", "2000")] + files
        done = subprocess.run(argv, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True,
                              preexec_fn=lambda: os.sched_setaffinity(0, cpuset))
        count = ""
        for line in done.stderr.splitlines():
            if "Collected :" in line:
                count = line.split(":")[-1].strip()
        shutil.rmtree(folder, ignore_errors=True)
        return word, name, who, count, done.returncode

    with open(os.path.join(args.work, "callgrind.tsv"), "a") as out, \
            ThreadPoolExecutor(max_workers=args.callgrind_jobs) as pool:
        for word, name, who, count, code in pool.map(one, range(len(jobs))):
            out.write("\t".join([word, name, who, count, str(code)]) + "\n")
            out.flush()
            print(f"  callgrind: {word} ({name}) {who} {count}", file=sys.stderr, flush=True)


def build_of(program):
    """The compiler that built a program and whether it loads the core as a
    shared library: instruction counts compare code only between builds
    alike in both."""
    comment = subprocess.run(["readelf", "-p", ".comment", program], capture_output=True, text=True).stdout
    libraries = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    compiler = "clang" if "clang" in comment else "gcc" if "GCC" in comment else "unknown compiler"
    return compiler + (", core shared" if "liborvane_core" in libraries else ", core static")


# ---------------------------------------------------------------- the table


def table(work, rows):
    notes = os.path.join(work, "runs.txt")
    if os.path.exists(notes):
        for line in open(notes):
            print(line.rstrip("\n") + "  ")
        print()
    timings = {}
    for kind in KINDS + ASKED_KINDS:
        raw = os.path.join(work, f"raw_{kind}.tsv")
        if not os.path.exists(raw):
            continue
        for line in open(raw):
            k, size, word, name, who, label, r, code, wall, cpu, rss = line.rstrip("\n").split("\t")
            entry = timings.setdefault((k, word, name), {"size": int(size), "label": label})
            entry.setdefault(who, {})[int(r)] = (code, float(wall), float(cpu), int(rss))
    counts = {}
    raw = os.path.join(work, "callgrind.tsv")
    if os.path.exists(raw):
        for line in open(raw):
            word, name, who, count, code = line.rstrip("\n").split("\t")
            if count and code == "0":
                counts[word, name, who] = int(count.replace(",", ""))

    rounds_of = {}
    for (kind, _, _), entry in timings.items():
        rounds_of[kind] = max([rounds_of.get(kind, 0)] + [len(entry.get(w, {})) for w in ("ours", "peer")])

    def med(values):
        return statistics.median(values) if values else None

    def s(v):
        return "-" if v is None else (f"{v:.3f}" if v < 10 else f"{v:.1f}")

    print("| step | file | ours wall s | ours CPU s | peer | peer wall s | peer CPU s | peer/ours wall | "
          "peer/ours CPU | instructions M (old) | vs old | peak MB / bound MB |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for word, name, _ in rows:
        step = word if name == "defaults" else f"{word} ({name})"
        for kind in KINDS + ASKED_KINDS:
            entry = timings.get((kind, word, name))
            if entry is None:
                continue
            ours, peer = entry.get("ours", {}), entry.get("peer", {})

            def figures(runs):
                good = {r: v for r, v in runs.items() if v[0] == "0"}
                note = ""
                if any(v[0] == "timeout" for v in runs.values()):
                    note = " (timed out)"
                elif len(good) < len(runs):
                    note = " (failed: exit " + ",".join(sorted({v[0] for v in runs.values() if v[0] != "0"})) + ")"
                return good, note

            og, onote = figures(ours)
            pg, pnote = figures(peer)
            # Fewer rounds than the file's other steps had: a run cut short.
            if og and len(og) < rounds_of[kind]:
                onote += f" (n={len(og)})"
            if pg and len(pg) < rounds_of[kind]:
                pnote += f" (n={len(pg)})"
            paired = [r for r in og if r in pg]
            wall_ratio = med([pg[r][1] / og[r][1] for r in paired if og[r][1] > 0])
            cpu_ratio = med([pg[r][2] / og[r][2] for r in paired if og[r][2] > 0])
            above = ""
            # A peer killed at the bound: its wall is at least the bound.
            killed = [v[1] for v in peer.values() if v[0] == "timeout"]
            if killed and not pg and og:
                wall_ratio = min(killed) / med([v[1] for v in og.values()])
                pnote, above = f" (killed at {min(killed):.0f} s)", "> "
            rss = med([v[3] for v in og.values()])
            mb = entry["size"] / (1 << 20)
            bound = (3 if word == "combine" else 2) * mb + 64
            peak = "-" if rss is None else f"{rss / 1024:.0f} / {bound:.0f}" + ("" if rss / 1024 <= bound else " **over**")
            instructions = vs = ""
            if kind == "form":
                a, b = counts.get((word, name, "ours")), counts.get((word, name, "base"))
                if a and b:
                    instructions = f"{a / 1e6:.0f} ({b / 1e6:.0f})"
                    p = (a / b - 1) * 100
                    vs = f"{p:+.1f} %" + (" **over 5 %**" if p > 5 else "")
            ratio = lambda v, want, a="": "-" if v is None else a + f"{v:.2f}" + ("" if v >= want else " **short**")
            print(f"| {step} | {DESCRIBED[kind]} | {s(med([v[1] for v in og.values()]))}{onote} | "
                  f"{s(med([v[2] for v in og.values()]))} | {entry['label']} | "
                  f"{s(med([v[1] for v in pg.values()]))}{pnote} | {s(med([v[2] for v in pg.values()]))} | "
                  f"{ratio(wall_ratio, 4, above)} | {ratio(cpu_ratio, 2)} | {instructions} | {vs} | {peak} |")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter,
                                usage=argparse.SUPPRESS, add_help=True)
    p.add_argument("ours", nargs="?")
    p.add_argument("--data")
    p.add_argument("--work")
    p.add_argument("--kinds", default=",".join(KINDS))
    p.add_argument("--steps", default="")
    p.add_argument("--rounds", type=int, default=7)
    p.add_argument("--million-rounds", type=int, default=3)
    p.add_argument("--cpus", default="2,3")
    p.add_argument("--timeout", type=float, default=30)
    p.add_argument("--million-timeout", type=float, default=100)
    p.add_argument("--memory-limit", type=float, default=6)
    p.add_argument("--base")
    p.add_argument("--callgrind-jobs", type=int, default=3)
    p.add_argument("--callgrind-cpus", default="")
    p.add_argument("--form-maker")
    p.add_argument("--table-only", action="store_true")
    args = p.parse_args()
    rows = steps()
    if args.steps:
        wanted = set(args.steps.split(","))
        rows = [r for r in rows if r[0] in wanted]
    if args.table_only:
        if not args.work:
            sys.exit("--table-only needs --work")
        table(args.work, rows)
        return 0
    if not args.ours or not os.access(args.ours, os.X_OK):
        print(__doc__)
        return 2
    ours = os.path.abspath(args.ours)
    args.work = os.path.abspath(args.work or __import__("tempfile").mkdtemp(prefix="orvane_step_table."))
    os.makedirs(args.work, exist_ok=True)
    args.data = os.path.abspath(args.data or os.path.join(os.path.dirname(args.work), "step_table_data"))
    os.makedirs(args.data, exist_ok=True)
    maker = form_maker(args.form_maker)
    kinds = [k for k in args.kinds.split(",") if k]
    for k in kinds:
        if k not in KINDS + ASKED_KINDS:
            sys.exit(f"no such kind: {k}")
    print(f"work folder {args.work}; inputs in {args.data}; timings on processors {args.cpus}", file=sys.stderr)
    for k in kinds:
        make_input(k, args.data, maker)
    with open(os.path.join(args.work, "runs.txt"), "a") as notes:
        notes.write(f"{','.join(kinds)}: {ours} ({build_of(ours)}), {args.rounds} rounds "
                    f"({args.million_rounds} on the million-page file) on processors {args.cpus}"
                    + (f"; steps {args.steps}" if args.steps else "") + "\n")
    counting = None
    if args.base:
        args.base = os.path.abspath(args.base)
        ours_build, base_build = build_of(ours), build_of(args.base)
        with open(os.path.join(args.work, "runs.txt"), "a") as notes:
            notes.write(f"instructions: {args.base} ({base_build}), {args.callgrind_jobs} at once"
                        + ("" if ours_build == base_build else " - NOT built alike: counts compare compilers too")
                        + "\n")
        counting = threading.Thread(target=count_instructions, args=(args, ours, maker, rows))
        counting.start()
    for k in kinds:
        with open(os.path.join(args.work, f"raw_{k}.tsv"), "a") as raw:
            time_kind(k, args, ours, maker, rows, raw)
    if counting:
        counting.join()
    table(args.work, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
