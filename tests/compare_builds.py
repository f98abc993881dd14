#!/usr/bin/env python3
"""Runs every tool with two builds of orvane_bench and compares what they
wrote, file by file: the check that a change of how files are written left
what they show as it was.

    tests/compare_builds.py OLD_BENCH NEW_BENCH WORK_FOLDER [--jobs N] [PDF ...]

The inputs are the files tools/compare_page_tools.py makes (filled forms
turned four ways, an outline, labels, named destinations and links, plain
pages; each as other producers write it, and damaged), the PDF fixtures
kept in the repository (fuzz/corpus), and any PDF named on the line.

Each step of the table below runs on each input (combine on the input with
a copy of itself and with the next input) in folders of its own for each
build, twice: with the main menu's Ignore Bookmarks box ticked (the outline
dropped) and unticked (the outline carried, so an outline item lost or led
astray shows). The two builds must give the same messages word for word and write
files of the same names. A pair of files that differ in their bytes must
agree on the page count, every page's boxes and turn (pdfinfo), its words
(pdftotext), its pixels (pdftoppm), its annotations with their rects and
destinations, the outline, the page labels and the fields with their values
(qpdf --json); every file the new build writes must pass qpdf --check
without a warning, unless the old build's file drew one too (a damaged
input), which is listed apart. Prints one line per difference, the files that changed
in their bytes (what changed is for a reader to name), and a count; exits 1
when any difference was found.
"""

import hashlib
import os
import shutil
import subprocess
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))

import compare_page_tools as pages  # noqa: E402

# Every tool a script runs, each with the settings its benchmarks and the
# page tools' comparison use (an empty line: the tool's defaults).
STEPS = [
    ("single_copy", "defaults", ""),
    ("ups", "defaults", ""),
    ("tile", "defaults", ""),
    ("signature", "defaults", ""),
    ("ss_perfect", "defaults", ""),
    ("ss_perfect", "halves", "ss_or_perfect~1,0|ex_pages~|hor_ver~1,0|last_rotate~0"),
    ("centre_pin", "defaults", ""),
    ("gang", "defaults", ""),
    ("opa_marks", "defaults", ""),
    ("color_strip", "defaults", ""),
    ("split", "defaults", ""),
    ("split", "described", "margin~10|desc~Job [page]"),
    ("shapes", "defaults", ""),
    ("duplicate", "twice", "times~2"),
    ("duplicate", "page wise", "pg_no~|delete_others~0|times~2|page_wise~1"),
    ("scale", "wide", "s_width~400"),
    ("scale", "exact", "s_width~105|s_height~148|exact_size~1|fill_color_picker~1"),
    ("resize", "defaults", ""),
    ("resize", "bleed", "as_bleed~1"),
    ("rotate", "defaults", ""),
    ("rotate", "turned", "rotate_flip~1,0|hor_ver~1,0|rot~0|sides~0,0,1,0,0,0|ex_pages~"),
    ("join", "defaults", ""),
    ("join", "marked", "jpages~2|cut_marks~1|bleed~3"),
    ("add_text", "defaults", ""),
    ("blank_page", "one after each", "vblanks~1|vpage~1"),
    ("pagebox", "sides", "leftm~5|rightm~5"),
    ("opacity", "half", "stroke_opacity_value~50|fill_opacity_value~50"),
    ("bookmarks", "defaults", ""),
    ("page_labels", "defaults", ""),
    ("variable_data", "defaults", ""),
] + [("page", name, line.replace("{list}", "2,1,3-4,1")) for name, line in pages.PAGE_STEPS]


def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def fixtures():
    root = os.path.join(HERE, "..", "fuzz", "corpus")
    found = []
    for d, _, names in os.walk(root):
        found += [os.path.abspath(os.path.join(d, n)) for n in names if n.lower().endswith(".pdf")]
    return sorted(found)


def compare(job):
    """One step on one set of files with both builds: (runs, differences,
    files that changed in their bytes, files that stayed)."""
    old_bench, new_bench, work, k, word, name, line, files, keep = job
    label = f"{word} {name}{' keeping bookmarks' if keep else ''} on " \
            f"{' + '.join(os.path.basename(f) for f in files)}"
    old_dir, new_dir = os.path.join(work, f"job{k}", "old"), os.path.join(work, f"job{k}", "new")
    old = pages.run_step(old_bench, word, line, files, old_dir, keep)
    new = pages.run_step(new_bench, word, line, files, new_dir, keep)
    differences, changed, warned, same = [], [], [], 0
    if old[1].replace(old_dir, "FOLDER") != new[1].replace(new_dir, "FOLDER"):
        differences.append(f"{label}: report\n  old: {old[1]!r}\n  new: {new[1]!r}")
    if old[2] != new[2]:
        differences.append(f"{label}: files written\n  old: {old[2]}\n  new: {new[2]}")
    else:
        for rel in new[2]:
            if not rel.lower().endswith(".pdf"):
                continue
            a, b = os.path.join(old_dir, rel), os.path.join(new_dir, rel)
            identical = sha(a) == sha(b)
            if complaints := pages.check_warnings(b):
                # A warning the old build's file gave too is the input's
                # (a damaged fixture), not this change's.
                if identical or pages.check_warnings(a):
                    warned.append(f"{label}: {rel}: qpdf --check: {complaints[:1]}")
                else:
                    differences.append(f"{label}: {rel}: qpdf --check: {complaints[:3]}")
            if identical:
                same += 1
                continue
            changed.append(f"{label}: {rel}")
            for what, reader in (("boxes and turns", pages.boxes), ("words", pages.words),
                                 ("pixels", lambda p: pages.pixels(p, p + ".pixels")),
                                 ("structure", pages.qpdf_facts)):
                x, y = reader(a), reader(b)
                if x != y:
                    differences.append(f"{label}: {rel}: {what}\n  old: {x}\n  new: {y}")
            # The pair is kept for a reader to see what changed.
            keep = os.path.join(work, "changed", f"job{k}")
            os.makedirs(keep, exist_ok=True)
            shutil.copy(a, os.path.join(keep, "old_" + os.path.basename(rel)))
            shutil.copy(b, os.path.join(keep, "new_" + os.path.basename(rel)))
    shutil.rmtree(os.path.join(work, f"job{k}"), ignore_errors=True)
    return label, differences, changed, warned, same


def main():
    args = sys.argv[1:]
    workers = os.cpu_count() or 4
    if "--jobs" in args:
        at = args.index("--jobs")
        workers = int(args[at + 1])
        del args[at:at + 2]
    if len(args) < 3:
        print(__doc__)
        return 2
    old_bench, new_bench, work = (os.path.abspath(a) for a in args[:3])
    shutil.rmtree(os.path.join(work, "changed"), ignore_errors=True)
    inputs = pages.make_inputs(os.path.join(work, "inputs")) + fixtures()
    inputs += [os.path.abspath(p) for p in args[3:]]
    partners = os.path.join(work, "partners")
    os.makedirs(partners, exist_ok=True)
    jobs = []
    for i, path in enumerate(inputs):
        for word, name, line in STEPS:
            jobs.append((word, name, line, [path]))
        copy = os.path.join(partners, f"copy{i}_" + os.path.basename(path))
        shutil.copy(path, copy)
        pairs = [[path, copy], [path, inputs[(i + 1) % len(inputs)]]]
        for pair in pairs:
            for name, line in pages.COMBINE_STEPS:
                jobs.append(("combine", name, line, pair))
    jobs = [j + (keep,) for j in jobs for keep in (False, True)]
    jobs = [(old_bench, new_bench, work, k) + j for k, j in enumerate(jobs)]
    differences = changed = warnings = same = 0
    with Pool(workers) as pool:
        for label, found, moved, warned, kept in pool.imap_unordered(compare, jobs, chunksize=4):
            for d in found:
                print("DIFFERS", d)
            for c in moved:
                print("CHANGED", c)
            for w in warned:
                print("WARNS IN BOTH", w)
            differences += len(found)
            changed += len(moved)
            warnings += len(warned)
            same += kept
    print(f"{len(jobs)} runs compared on {len(inputs)} inputs: {same} files the same to the byte, "
          f"{changed} changed in their bytes, {warnings} warned of by qpdf --check in both builds' files, "
          f"{differences} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
