#!/usr/bin/env python3
"""Packed outputs (object streams and a cross-reference stream) of several
step words, damaged as transfers damage them, read by our page step and by
qpdf, poppler and MuPDF, printed as one markdown table per damage shape.

    bench/packed_damage_sweep.py [--work DIR] [--pages N] OUR_BENCH

The input: N pages (default 6), each drawing its number and words of its
own in a font all pages share, even pages a second font of their own, an
outline item a page; packed by qpdf --object-streams=generate. Each step
word below writes a packed output of it; each output is then
  cut      at 10 % to 99 % of its length, every 1 %
  flipped  one byte (xor 0xff) at the start, the middle and the end of the
           data of each object stream and of the cross-reference stream
and copied by our page step with every page kept. Ours passes where the
copy is refused naming a page and an object, or the catalog or page tree
the damage took (the catalog's number went with the table where the cut
took both), or written with every page's words as the undamaged output
holds them; a copy written with a page short of its words, or refused
naming none of these, is a silent loss and is listed. The other readers are told apart by what they give: every
page whole, some pages short of their words, or no pages.

Sizes and outcomes do not depend on the machine: one run; not a test.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

STEPS = [
    ("rotate", ""),
    ("scale", "s_width~400"),
    ("page", "even_odd~0,0,0,1,0,0,0,0,0"),
    ("page_labels", ""),
    ("ups", ""),
    ("bookmarks", "bookmark_box~1\tCover"),
]


def stream(body, entries=b""):
    return b"<< /Length %d%s >>\nstream\n" % (len(body), entries) + body + b"\nendstream"


def classic(objects, out_path):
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


def write_input(path, pages):
    # 1 catalog, 2 pages, 3 font, 4 outline; then page, content, (font) per page.
    objects = [b"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /PageMode /UseOutlines >>", None,
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", None]
    kids, items = [], []
    for p in range(1, pages + 1):
        page = len(objects) + 1
        kids.append(page)
        fonts = b"/F1 3 0 R" + (b" /F2 %d 0 R" % (page + 2) if p % 2 == 0 else b"")
        objects.append(b"<< /Type /Page /Parent 2 0 R /Contents %d 0 R /Resources << /Font << %s >> >> >>"
                       % (page + 1, fonts))
        text = b"BT /F1 20 Tf 72 760 Td (Page %d alpha%d beta%d) Tj ET" % (p, p, p)
        if p % 2 == 0:
            text += b" BT /F2 14 Tf 72 700 Td (gamma%d delta%d) Tj ET" % (p, p)
        objects.append(stream(text))
        if p % 2 == 0:
            objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
    first_item = len(objects) + 1
    for k, page in enumerate(kids):
        n = first_item + k
        links = b" /Prev %d 0 R" % (n - 1) if k else b""
        if k + 1 < len(kids):
            links += b" /Next %d 0 R" % (n + 1)
        objects.append(b"<< /Title (Page %d) /Parent 4 0 R /Dest [%d 0 R /Fit]%s >>" % (k + 1, page, links))
    objects[1] = b"<< /Type /Pages /MediaBox [0 0 595 842] /Count %d /Kids [%s] >>" % (
        pages, b" ".join(b"%d 0 R" % k for k in kids))
    objects[3] = b"<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>" % (
        first_item, first_item + pages - 1, pages)
    classic(objects, path)


def run(argv, cwd=None, timeout=60, both=True):
    """(exit status, output): stdout, and stderr after it where `both`."""
    try:
        p = subprocess.run(argv, cwd=cwd, capture_output=True, timeout=timeout)
        return p.returncode, (p.stdout + (p.stderr if both else b"")).decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return "timeout", ""


def page_words(path, tool):
    """Each page's words as poppler or MuPDF gives them; None where the file gives no pages."""
    if tool == "poppler":
        code, out = run(["pdftotext", "-layout", path, "-"], both=False)
        if code != 0 and not out.strip():
            return None
        pages = out.split("\f")
        if pages and not pages[-1].strip():
            pages = pages[:-1]
    else:
        code, out = run(["mutool", "draw", "-q", "-F", "txt", "-o", "-", path], both=False)
        pages = out.split("\f") if code == 0 else []
        if pages and not pages[-1].strip():
            pages = pages[:-1]
        if code != 0 and not pages:
            return None
    return [sorted(w for w in p.split() if re.match(r"^[A-Za-z]+\d*$", w)) for p in pages]


def qpdf_reading(path):
    code, out = run(["qpdf", "--check", path])
    npages = re.search(r"^(\d+)$", run(["qpdf", "--show-npages", path])[1], re.M)
    text = "ok" if code == 0 else ("warn" if code == 3 else "error")
    return text, int(npages.group(1)) if npages else 0


def shape_of(words, whole):
    if words is None or len(words) == 0:
        return "no pages"
    short = sum(1 for k, w in enumerate(words) if k >= len(whole) or w != whole[k])
    missing = len(whole) - len(words)
    if short == 0 and missing <= 0:
        return "all whole"
    return "%d of %d short" % (short + max(missing, 0), len(whole))


def streams_of(data):
    """(number, data begin, data end, type) of each stream object whose /Type is /ObjStm or /XRef."""
    found = []
    for m in re.finditer(rb"(\d+) 0 obj\s*<<(.*?)>>\s*stream\r?\n", data, re.S):
        kind = re.search(rb"/Type\s*/(ObjStm|XRef)", m.group(2))
        length = re.search(rb"/Length (\d+)", m.group(2))
        if kind and length:
            begin = m.end()
            found.append((int(m.group(1)), begin, begin + int(length.group(1)), kind.group(1).decode()))
    return found


def damaged_copies(data):
    for pct in range(10, 100):
        yield "cut %d %%" % pct, "cut", data[: len(data) * pct // 100]
    for number, begin, end, kind in streams_of(data):
        for where, at in (("start", begin), ("middle", (begin + end) // 2), ("end", end - 1)):
            spoilt = bytearray(data)
            spoilt[at] ^= 0xFF
            name = "ObjStm" if kind == "ObjStm" else "XRef"
            # Whether the spoilt data still inflate, their check aside.
            try:
                zlib.decompress(bytes(spoilt[begin:end]))
                inflates = "inflates whole"
            except zlib.error:
                try:
                    zlib.decompressobj(-15).decompress(bytes(spoilt[begin + 2:end - 4]))
                    inflates = "inflates, bad check"
                except zlib.error:
                    inflates = "does not inflate"
            yield "flip %s %d %s (%s)" % (name, number, where, inflates), "flip " + name, bytes(spoilt)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench")
    parser.add_argument("--work")
    parser.add_argument("--pages", type=int, default=6)
    parser.add_argument("--steps", help="step words to run, comma separated (default: all)")
    args = parser.parse_args()
    ours = os.path.abspath(args.bench)
    work = args.work or tempfile.mkdtemp(prefix="packed_damage_")
    os.makedirs(work, exist_ok=True)
    classic_in = os.path.join(work, "classic.pdf")
    write_input(classic_in, args.pages)
    source = os.path.join(work, "input.pdf")
    subprocess.run(["qpdf", "--object-streams=generate", classic_in, source], check=True)
    keep_every = "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-{last}"

    outcomes = collections.Counter()
    losses = []
    for word, line in STEPS:
        if args.steps and word not in args.steps.split(","):
            continue
        folder = os.path.join(work, word)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy(source, os.path.join(folder, "input.pdf"))
        code, said = run([ours, "run", word, line, os.path.join(folder, "input.pdf")])
        outs = [n for n in os.listdir(folder) if n != "input.pdf" and n.endswith(".pdf")]
        if len(outs) != 1:
            print("%s wrote %s: %s" % (word, outs, said.strip()), file=sys.stderr)
            continue
        packed = open(os.path.join(folder, outs[0]), "rb").read()
        whole = {tool: page_words(os.path.join(folder, outs[0]), tool) for tool in ("poppler", "mupdf")}
        count = len(whole["poppler"])
        for shape, kind, bytes_ in damaged_copies(packed):
            trial = os.path.join(work, "trial")
            shutil.rmtree(trial, ignore_errors=True)
            os.makedirs(trial)
            damaged = os.path.join(trial, "d.pdf")
            with open(damaged, "wb") as f:
                f.write(bytes_)
            code, said = run([ours, "run", "page", keep_every.replace("{last}", str(count)), damaged])
            written = [n for n in os.listdir(trial) if n != "d.pdf" and n.endswith(".pdf")]
            said = " ".join(line.split("\t")[-1] for line in said.strip().splitlines()[-1:])
            if written:
                got = page_words(os.path.join(trial, written[0]), "poppler")
                mine = shape_of(got, whole["poppler"])
                mine = "read, " + mine
                if "all whole" not in mine:
                    losses.append((word, shape, mine, said))
            elif re.search(r"page \d+", said) and re.search(r"object \d+", said):
                mine = "refused naming page and object"
            elif re.search(r"object stream \(object \d+\).*(catalog|page tree) \(object \d+\)", said):
                mine = "refused naming the stream and the catalog or tree"
            elif re.search(r"object stream \(object \d+\) is cut short, and with it the catalog is lost", said):
                mine = "refused naming the stream the cut took the catalog with"
            elif re.search(r"cut short, and with it the catalog and every page are lost|"
                           r"the page tree \(object \d+\) is (missing|cut short)", said):
                mine = "refused naming the catalog or tree the cut took"
            else:
                mine = "refused: " + said
                losses.append((word, shape, mine, said))
            q, qpages = qpdf_reading(damaged)
            pop = shape_of(page_words(damaged, "poppler"), whole["poppler"])
            mu = shape_of(page_words(damaged, "mupdf"), whole["mupdf"])
            outcomes[(kind, mine if mine.startswith("read") or "naming" in mine else "refused naming nothing",
                      "qpdf %s, %s pages" % (q, "all" if qpages == count else qpages),
                      "poppler " + pop, "mupdf " + mu)] += 1
            print("%-12s %-34s %-40s | qpdf %s %d | poppler %s | mupdf %s | %s" %
                  (word, shape, mine, q, qpages, pop, mu, said[:150]), flush=True)

    print("\n| damage | ours | qpdf | poppler | MuPDF | files |")
    print("|---|---|---|---|---|---|")
    for (kind, mine, q, pop, mu), n in sorted(outcomes.items()):
        print("| %s | %s | %s | %s | %s | %d |" % (kind, mine, q, pop, mu, n))
    print("\nsilent losses: %d" % len(losses))
    for loss in losses:
        print("  ", *loss)
    return 1 if losses else 0


if __name__ == "__main__":
    sys.exit(main())
