#!/usr/bin/env python3
"""A LaTeX-like file of many pages packed as pdfTeX packs one: objects
numbered as they are made, page by page (the content stream, the links,
the resources, the page), the shared fonts and the names last; every
object that is no stream in object streams of at most 100 objects, in the
order made; a cross-reference stream.

    bench/latex_like.py PAGES OUT.pdf [NAMES_PER_PAGE]

NAMES_PER_PAGE (1 unless given): the named destinations each page holds,
its section's and then, as hyperref makes them, equations' ("equation.P.K"),
each an object of its own; a long manual holds some tens a page.

Imported by packed_reading_times.py.
"""
import random
import sys
import zlib

WORDS = ("the of and to in is that for it as with was on be by this are at from or an which have "
         "not their has more one its can all been were would also such other these only most many "
         "print sheet plate press colour proof trim bleed margin signature binding").split()
FONTS = [("F15", "Times-Roman"), ("F16", "Times-Bold"), ("F17", "Times-Italic"), ("F18", "Courier"),
         ("F19", "Helvetica")]


def page_text(rng, p):
    lines = [b"BT /F16 14.35 Tf 72 770 Td (Section %d) Tj ET" % (p + 1)]
    y = 740
    while y > 90:
        words = " ".join(rng.choice(WORDS) for _ in range(12))
        font = b"F15" if rng.random() < 0.85 else rng.choice([b"F17", b"F18", b"F19"])
        lines.append(b"BT /%s 9.96 Tf 72 %d Td [(%s)-333(%s)]TJ ET" % (font, y, words[:40].encode(),
                                                                        words[40:].encode()))
        y -= 12
    lines.append(b"BT /F15 9.96 Tf 300 50 Td (%d) Tj ET" % (p + 1))
    return b"\n".join(lines)


def write(pages, path, seed=1, names_per_page=1):
    rng = random.Random(seed)
    bodies = {}      # number -> bytes (no stream: packed)
    streams = {}     # number -> bytes (a whole stream object body)
    count = [0]

    def new():
        count[0] += 1
        return count[0]

    catalog, tree = new(), new()
    font_numbers = {name: new() for name, _ in FONTS}
    procset = new()
    kids, dests = [], []
    for p in range(pages):
        content = new()
        data = zlib.compress(page_text(rng, p), 6)
        streams[content] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream"
        annots = []
        for k in range(rng.randint(2, 7)):
            a = new()
            target = rng.randrange(pages)
            y = 700 - 60 * k
            bodies[a] = (b"<< /Type /Annot /Subtype /Link /Border [0 0 1] /H /I /C [1 0 0] /Rect [71 %d 120 %d] "
                         b"/A << /S /GoTo /D (section.%d) >> >>" % (y, y + 10, target + 1))
            annots.append(a)
        xobj = b""
        if p % 9 == 4:
            form = new()
            fdata = b"0.5 w 0 0 m 200 100 l S 0 100 m 200 0 l S"
            streams[form] = (b"<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Resources << /ProcSet %d 0 R >>"
                             b" /Length %d >>\nstream\n" % (procset, len(fdata)) + fdata + b"\nendstream")
            xobj = b" /XObject << /Im%d %d 0 R >>" % (p, form)
        res = new()
        fonts = b" ".join(b"/%s %d 0 R" % (n.encode(), font_numbers[n]) for n, _ in FONTS)
        bodies[res] = b"<< /Font << %s >>%s /ProcSet %d 0 R >>" % (fonts, xobj, procset)
        page = new()
        bodies[page] = (b"<< /Type /Page /Contents %d 0 R /Resources %d 0 R /MediaBox [0 0 612 792] /Parent %d 0 R "
                        b"/Annots [%s] >>" % (content, res, tree, b" ".join(b"%d 0 R" % a for a in annots)))
        kids.append(page)
        dest = new()
        bodies[dest] = b"<< /D [%d 0 R /XYZ 72 770 null] >>" % page
        dests.append((b"(section.%d)" % (p + 1), dest))
        for k in range(1, names_per_page):
            dest = new()
            bodies[dest] = b"[%d 0 R /XYZ 72 %d null]" % (page, 760 - 20 * (k % 30))
            dests.append((b"(equation.%d.%d)" % (p + 1, k), dest))
    bodies[procset] = b"[/PDF /Text]"
    for name, base in FONTS:
        widths, desc = new(), new()
        bodies[widths] = b"[" + b" ".join(b"%d" % rng.randint(250, 750) for _ in range(224)) + b"]"
        bodies[desc] = (b"<< /Type /FontDescriptor /FontName /%s /Flags 4 /FontBBox [-168 -218 1000 898] /Ascent 683 "
                        b"/CapHeight 662 /Descent -217 /ItalicAngle 0 /StemV 84 >>" % base.encode())
        bodies[font_numbers[name]] = (b"<< /Type /Font /Subtype /Type1 /BaseFont /%s /FirstChar 32 /LastChar 255 "
                                      b"/Widths %d 0 R /FontDescriptor %d 0 R >>" % (base.encode(), widths, desc))
    names = new()
    pairs = sorted(dests)
    bodies[names] = b"<< /Names [%s] >>" % b" ".join(b"%s %d 0 R" % (n, d) for n, d in pairs)
    bodies[catalog] = b"<< /Type /Catalog /Pages %d 0 R /Names << /Dests %d 0 R >> /PageMode /UseOutlines >>" % (
        tree, names)
    bodies[tree] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, b" ".join(b"%d 0 R" % k for k in kids))
    info = new()
    bodies[info] = b"<< /Producer (pdfTeX-1.40.25) /Creator (TeX) >>"

    out = bytearray(b"%PDF-1.5\n%\xd0\xd4\xc5\xd8\n")
    where = {}
    packed = [n for n in sorted(bodies)]
    stream_of = {}
    groups = [packed[k:k + 100] for k in range(0, len(packed), 100)]
    next_number = count[0] + 1
    # Streams first in number order, each object stream after its group.
    for n in sorted(streams):
        where[n] = (1, len(out))
        out += b"%d 0 obj\n" % n + streams[n] + b"\nendobj\n"
    for g in groups:
        sn = next_number
        next_number += 1
        head, data = [], bytearray()
        for i, n in enumerate(g):
            head.append(b"%d %d" % (n, len(data)))
            data += bodies[n] + b"\n"
            stream_of[n] = (sn, i)
        h = b" ".join(head) + b"\n"
        z = zlib.compress(bytes(h + data), 9)
        where[sn] = (1, len(out))
        out += (b"%d 0 obj\n<< /Type /ObjStm /N %d /First %d /Length %d /Filter /FlateDecode >>\nstream\n"
                % (sn, len(g), len(h), len(z)) + z + b"\nendstream\nendobj\n")
    xref = next_number
    size = xref + 1
    rows = bytearray()
    for n in range(size):
        if n in stream_of:
            rows += bytes([2]) + stream_of[n][0].to_bytes(3, "big") + stream_of[n][1].to_bytes(2, "big")
        elif n in where:
            rows += bytes([1]) + where[n][1].to_bytes(3, "big") + b"\0\0"
        elif n == xref:
            rows += bytes([1]) + len(out).to_bytes(3, "big") + b"\0\0"
        else:
            rows += bytes([0, 0, 0, 0, 0xff, 0xff])
    z = zlib.compress(bytes(rows), 9)
    at = len(out)
    out += (b"%d 0 obj\n<< /Type /XRef /Size %d /W [1 3 2] /Root %d 0 R /Info %d 0 R "
            b"/ID [<8f2e0c1d4b5a69788796a5b4c3d2e1f0> <8f2e0c1d4b5a69788796a5b4c3d2e1f0>] /Length %d "
            b"/Filter /FlateDecode >>\nstream\n" % (xref, size, catalog, info, len(z)) + z +
            b"\nendstream\nendobj\nstartxref\n%d\n%%%%EOF\n" % at)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write(int(sys.argv[1]), sys.argv[2], names_per_page=int(sys.argv[3]) if len(sys.argv) > 3 else 1)
