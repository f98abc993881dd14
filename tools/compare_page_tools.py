#!/usr/bin/env python3
"""Runs every operation of document pages and combine with two builds of
orvane_bench and compares what they wrote, file by file.

    tools/compare_page_tools.py OLD_BENCH NEW_BENCH WORK_FOLDER [PDF ...]

Without PDF files it makes its own: a file with a filled form (with and
without /NeedAppearances, pages turned 0, 90, 180 and 270), an outline,
page labels, named destinations (name tree and /Dests) and links, and the
plain A4 pages of a generated file; then each of them as other producers
write it (qpdf with object streams, qpdf's QDF form, mutool clean,
pdftocairo) and damaged (the tail cut off, the table's offsets wrong).

For every input and operation both builds run in folders of their own, on a
copy of the inputs. They must give the same messages word for word and
write files of the same names; each pair of files must agree on the page
count, every page's boxes and turn (pdfinfo), its words (pdftotext), its
pixels (pdftoppm), its annotations with their destinations, the outline,
the page labels and the fields with their values (qpdf --json); and every
file written by the new build must pass qpdf --check without a warning.
Prints one line per difference and a count; exits 1 when any was found.
"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

PAGE_STEPS = [
    ("select", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~{list}"),
    ("select back", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~{list}|back~1"),
    ("even", "even_odd~0,1,0,0,0,0,0,0,0"),
    ("odd", "even_odd~0,0,1,0,0,0,0,0,0"),
    ("reverse", "even_odd~0,0,0,1,0,0,0,0,0"),
    ("interleave", "even_odd~0,0,0,0,1,0,0,0,0|inter_pages~2"),
    ("delete", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~{list}"),
    ("split count", "even_odd~0,0,0,0,0,0,1,0,0|ex_pages~2"),
    ("split ranges", "even_odd~0,0,0,0,0,0,1,0,0|ex_pages~1-2,3-4"),
    ("split sections", "even_odd~0,0,0,0,0,0,1,0,0|ex_pages~S2"),
    ("calendar", "even_odd~0,0,0,0,0,0,0,1,0"),
    ("separate", "even_odd~0,0,0,0,0,0,0,0,1|back~1"),
    ("separate no back", "even_odd~0,0,0,0,0,0,0,0,1|back~0"),
    # Refusals: a page list past the end, an empty list.
    ("select past the end", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~99999"),
    ("select empty", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~"),
]

# Combine takes two files: the input and a second one (itself, or the next).
COMBINE_STEPS = [
    ("join", ""),
    ("odd and even", "odd_even~1"),
    ("page from last", "last_interleave~1"),
    ("each with last", "last_pdf~1"),
    ("insert", "last_insert~1|after~1"),
    ("replace", "last_replace~1|replace_page~1-2"),
    ("insert past the end", "last_insert~1|after~99999"),
]


def run(argv, cwd=None):
    p = subprocess.run(argv, cwd=cwd, capture_output=True, text=True, errors="replace")
    return p.returncode, p.stdout, p.stderr


def sha(data):
    return hashlib.sha1(data).hexdigest()[:12]


# ---------------------------------------------------------------- inputs


def pdf_file(objects, info=True, extra_trailer=""):
    """A classic file of the objects (number -> body), comments and CR LF
    line ends among them, as producers write them."""
    out = b"%PDF-1.6\r\n%\xe2\xe3\xcf\xd3\r\n"
    offsets = {}
    for n in sorted(objects):
        offsets[n] = len(out)
        out += (f"{n} 0 obj % object {n}\r\n".encode() + objects[n].encode("latin-1") + b"\r\nendobj\r\n")
    size = max(objects) + 1
    xref = len(out)
    out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
    for n in range(1, size):
        out += (f"{offsets[n]:010d} 00000 n \n" if n in offsets else "0000000000 00000 f \n").encode()
    trailer = f"/Size {size} /Root 1 0 R" + (" /Info 2 0 R" if info else "")
    trailer += " /ID [<0123456789abcdef0123456789abcdef> <fedcba9876543210fedcba9876543210>]" + extra_trailer
    out += f"trailer\n<< {trailer} >>\nstartxref\n{xref}\n%%EOF\n".encode()
    return out


def structured_pdf(need_appearances, turn):
    """Six pages under a tree that gives them their box, resources and turn;
    an outline (a heading with bookmarks under it, by /Dest, by a go-to
    action and by name), named destinations in a name tree and in /Dests,
    links between the pages, page labels and a filled form on pages 1 to 4."""
    pages = 6
    o = {}
    first_page = 20
    page_numbers = [first_page + 3 * i for i in range(pages)]
    refs = [f"{n} 0 R" for n in page_numbers]
    o[1] = ("<< /Type /Catalog /Pages 3 0 R /Outlines 4 0 R /PageMode /UseOutlines"
            " /Names << /Dests 9 0 R >> /Dests 10 0 R /AcroForm 11 0 R"
            " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D /P (A-) /St 5 >> 5 << /S /A >>] >> >>")
    o[2] = "<< /Title (Compared file) /Author (Orvane) /Producer (hand) >>"
    o[3] = (f"<< /Type /Pages /Count {pages} /Kids [{' '.join(refs)}] /MediaBox [0 0 420 595]"
            f" /CropBox [10 10 410 585] /Rotate {turn} /Resources << /Font << /F1 12 0 R /Helv 12 0 R >> >> >>")
    o[4] = "<< /Type /Outlines /First 5 0 R /Last 8 0 R /Count 4 >>"
    o[5] = f"<< /Title (Part one) /Parent 4 0 R /Next 8 0 R /First 6 0 R /Last 7 0 R /Count 2 /Dest [{refs[0]} /Fit] >>"
    o[6] = f"<< /Title (Page three) /Parent 5 0 R /Next 7 0 R /A << /S /GoTo /D [{refs[2]} /XYZ 0 500 0] >> >>"
    o[7] = "<< /Title (By name) /Parent 5 0 R /Prev 6 0 R /Dest (five) >>"
    o[8] = f"<< /Title (Last page) /Parent 4 0 R /Prev 5 0 R /Dest [{refs[5]} /FitH 400] /C [1 0 0] /F 2 >>"
    o[9] = f"<< /Names [(five) [{refs[4]} /Fit] (two) << /D [{refs[1]} /XYZ 0 0 0] >>] >>"
    o[10] = f"<< /four [{refs[3]} /Fit] /six [{refs[5]} /Fit] >>"
    fields = []
    o[12] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    next_number = first_page + 3 * pages
    for i, n in enumerate(page_numbers):
        annots = []
        # A link to the next page (the last page's to the first) and one by name.
        target = refs[(i + 1) % pages]
        o[next_number] = f"<< /Type /Annot /Subtype /Link /Rect [20 20 120 40] /Border [0 0 0] /Dest [{target} /Fit] >>"
        annots.append(f"{next_number} 0 R")
        next_number += 1
        o[next_number] = "<< /Type /Annot /Subtype /Link /Rect [20 50 120 70] /A << /S /GoTo /D /four >> >>"
        annots.append(f"{next_number} 0 R")
        next_number += 1
        o[next_number] = "<< /Type /Annot /Subtype /Link /Rect [20 80 120 100] /A << /S /URI /URI (https://example.org/) >> >>"
        annots.append(f"{next_number} 0 R")
        next_number += 1
        if i < 4:
            name = f"field{i % 2}"  # two pages share each name: one field, two widgets
            widget = (f"<< /Type /Annot /Subtype /Widget /FT /Tx /T (f{i}) /V (Value {i + 1}) /F 4"
                      f" /Rect [150 300 350 330] /P {refs[i]} /DA (/Helv 11 Tf 0 g)"
                      " /MK << /BC [0 0 1] /BG [0.9 0.9 1] >> /BS << /W 1 /S /S >>")
            if i % 2 == 0:
                ap = next_number + 1
                content = f"/Tx BMC q BT /Helv 11 Tf 0 g 2 8 Td (Value {i + 1}) Tj ET Q EMC"
                o[ap] = (f"<< /Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /Helv 12 0 R >> >>"
                         f" /Length {len(content)} >>\r\nstream\r\n{content}\r\nendstream")
                widget += f" /AP << /N {ap} 0 R >>"
            o[next_number] = widget + " >>"
            annots.append(f"{next_number} 0 R")
            fields.append(f"{next_number} 0 R")
            next_number += 2
            del name
        content = (f"BT /F1 24 Tf 60 500 Td (Page {i + 1} of the compared file) Tj ET"
                   f" {0.2 * (i % 3)} {0.5 if i % 2 else 0} 0 rg 60 400 100 50 re f")
        o[n] = f"<< /Type /Page /Parent 3 0 R /Contents {n + 1} 0 R /Annots [{' '.join(annots)}] >>"
        o[n + 1] = f"<< /Length {len(content)} >>\r\nstream\r\n{content}\r\nendstream"
    o[11] = (f"<< /Fields [{' '.join(fields)}] /DR << /Font << /Helv 12 0 R >> >> /DA (/Helv 0 Tf 0 g)"
             + (" /NeedAppearances true" if need_appearances else "") + " >>")
    return pdf_file(o)


def plain_pdf(pages):
    o = {1: "<< /Type /Catalog /Pages 3 0 R >>", 2: "<< /Producer (plain) >>"}
    kids = []
    for i in range(pages):
        n = 10 + 2 * i
        kids.append(f"{n} 0 R")
        content = f"BT /F1 12 Tf 72 720 Td (Plain page {i + 1}) Tj ET"
        o[n] = f"<< /Type /Page /Parent 3 0 R /Contents {n + 1} 0 R >>"
        o[n + 1] = f"<< /Length {len(content)} >>\nstream\n{content}\nendstream"
    o[3] = (f"<< /Type /Pages /Count {pages} /Kids [{' '.join(kids)}] /MediaBox [0 0 595 842]"
            " /Resources << /Font << /F1 4 0 R >> >> >>")
    o[4] = "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"
    return pdf_file(o)


def truncated(data):
    """The file cut after its trailer's dictionary: no startxref, no %%EOF."""
    return data[: data.rfind(b"startxref")]


def cut(data):
    """The file cut at two thirds: its last objects, table and trailer gone."""
    return data[: len(data) * 2 // 3]


def bad_offsets(data):
    """Every in-use entry of the table 7 bytes off."""
    at = data.rfind(b"\nxref\n") + 1
    fixed = re.sub(rb"(\d{10}) 00000 n", lambda m: b"%010d 00000 n" % (int(m.group(1)) + 7), data[at:])
    return data[:at] + fixed


def make_inputs(folder):
    os.makedirs(folder, exist_ok=True)
    made = []

    def write(name, data):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        made.append(path)
        return path

    seeds = []
    for need in (False, True):
        for turn in (0, 90, 180, 270):
            seeds.append(write(f"form{'_need' if need else ''}_{turn}.pdf", structured_pdf(need, turn)))
    seeds.append(write("plain.pdf", plain_pdf(7)))
    for seed in seeds:
        stem = os.path.splitext(seed)[0]
        variants = {
            "objstm": ["qpdf", "--object-streams=generate", seed, stem + "_objstm.pdf"],
            "qdf": ["qpdf", "--qdf", seed, stem + "_qdf.pdf"],
            "mutool": ["mutool", "clean", "-gg", seed, stem + "_mutool.pdf"],
            "cairo": ["pdftocairo", "-pdf", seed, stem + "_cairo.pdf"],
        }
        for argv in variants.values():
            if run(argv)[0] in (0, 3) and os.path.exists(argv[-1]):
                made.append(argv[-1])
        with open(seed, "rb") as f:
            data = f.read()
        write(os.path.basename(stem) + "_truncated.pdf", truncated(data))
        write(os.path.basename(stem) + "_cut.pdf", cut(data))
        write(os.path.basename(stem) + "_bad_offsets.pdf", bad_offsets(data))
    return made


# ---------------------------------------------------------------- reading outputs


# A string of qpdf's JSON, kept whole (it may hold any text), or a number
# token outside one.
JSON_TOKEN = re.compile(r'"(?:[^"\\]|\\.)*"|[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?')


def json_number(token):
    """A number as a PDF file spells it ("+.5", "595.", "00012", "-.25")
    spelt as JSON spells the same number ("0.5", "595.0", "12", "-0.25")."""
    sign = "-" if token[0] == "-" else ""
    body = token.lstrip("+-")
    exponent = ""
    for mark in "eE":
        if mark in body:
            body, exponent = body.split(mark, 1)
            exponent = "e" + exponent
    if "." in body:
        whole, fraction = body.split(".", 1)
        body = (whole.lstrip("0") or "0") + "." + (fraction or "0")
    else:
        body = body.lstrip("0") or "0"
    return sign + body + exponent


def read_qpdf_json(text):
    """qpdf's --json output read as values: qpdf prints each number as the
    file spells it, which JSON may not ("+.5", "595.", "00012"), so every
    number outside a string is spelt as JSON spells it first."""
    def spelt(match):
        token = match.group(0)
        return token if token[0] == '"' else json_number(token)

    return json.loads(JSON_TOKEN.sub(spelt, text))


def qpdf_facts(path):
    """Page count, annotations with their destinations as page positions,
    the outline, the labels and the fields with their values; object
    numbers left out, so two writers' files compare."""
    code, out, err = run(["qpdf", "--json=2", "--json-key=pages", "--json-key=outlines", "--json-key=pagelabels",
                          "--json-key=acroform", "--json-key=qpdf", path])
    if code not in (0, 3):
        # Named by the file's name alone: the two builds write in folders of their own.
        return {"unreadable": err.strip().replace(path, os.path.basename(path))}
    doc = read_qpdf_json(out)
    objects = doc["qpdf"][1]
    page_of = {p["object"]: p["pageposfrom1"] for p in doc["pages"]}

    def value(ref_or_value):
        if isinstance(ref_or_value, str) and ref_or_value.endswith(" R"):
            obj = objects.get("obj:" + ref_or_value, {})
            return obj.get("value", obj.get("stream", {}).get("dict"))
        return ref_or_value

    names = {}
    root = value(doc["qpdf"][1]["trailer"]["value"]["/Root"])

    def read_tree(node, depth=0):
        node = value(node)
        if not isinstance(node, dict) or depth > 20:
            return
        items = node.get("/Names", [])
        for k in range(0, len(items) - 1, 2):
            names[str(items[k])] = items[k + 1]
        for kid in node.get("/Kids", []):
            read_tree(kid, depth + 1)

    tree = value(root.get("/Names", {})) if root else {}
    if isinstance(tree, dict) and "/Dests" in tree:
        read_tree(tree["/Dests"])
    old = value(root.get("/Dests")) if root else None
    if isinstance(old, dict):
        for k, v in old.items():
            names["name:" + k] = v

    def dest_page(dest, depth=0):
        dest = value(dest)
        if isinstance(dest, dict):
            return dest_page(dest.get("/D"), depth + 1)
        if isinstance(dest, str) and depth < 3:
            key = ("name:" + dest) if dest.startswith("/") else dest
            if key in names:
                return dest_page(names[key], depth + 1)
            return "unresolved " + dest
        if isinstance(dest, list) and dest:
            return page_of.get(dest[0], "not a page")
        return None

    annotations = []
    for p in doc["pages"]:
        page = value(p["object"])
        if not isinstance(page, dict):
            # A page the tree lists and the file does not hold.
            annotations.append((p["pageposfrom1"], "no page object", None, None, None))
            continue
        annots = value(page.get("/Annots", [])) or []
        for a in annots if isinstance(annots, list) else [annots]:
            annot = value(a)
            if not isinstance(annot, dict):
                # A damaged list names a number or a string where an annotation stands.
                annotations.append((p["pageposfrom1"], "not an annotation", str(annot), None, None))
                continue
            action = value(annot.get("/A"))
            action = action if isinstance(action, dict) else {}
            target = dest_page(annot["/Dest"]) if "/Dest" in annot else (
                dest_page(action.get("/D")) if action.get("/S") == "/GoTo" else action.get("/S"))
            annotations.append((p["pageposfrom1"], annot.get("/Subtype"), str(annot.get("/Rect")),
                                str(annot.get("/T")), target))

    def outline(items):
        return [(i.get("title"), i.get("destpageposfrom1"), i.get("open"), outline(i.get("kids", [])))
                for i in items]

    fields = sorted((f.get("fullname"), str(f.get("value")), f.get("pageposfrom1"), f.get("fieldtype"))
                    for f in doc.get("acroform", {}).get("fields", []))
    return {
        "pages": len(doc["pages"]),
        "labels": [(l["index"], json.dumps(l["label"], sort_keys=True)) for l in doc.get("pagelabels", [])],
        "annotations": annotations,
        "outline": outline(doc.get("outlines", [])),
        "fields": fields,
        "need appearances": doc.get("acroform", {}).get("needappearances"),
    }


def boxes(path):
    code, out, _ = run(["pdfinfo", "-f", "1", "-l", "100000", "-box", path])
    kept = ("Page ", "Pages:", "Title:", "Author:", "Producer:", "Form:")
    return [line for line in out.splitlines() if line.startswith(kept)] if code == 0 else ["unreadable"]


def words(path):
    code, out, _ = run(["pdftotext", "-q", path, "-"])
    return sha(out.encode()) if code == 0 else "unreadable"


def pixels(path, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    run(["pdftoppm", "-q", "-r", "24", path, os.path.join(folder, "p")])
    out = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out.append(sha(f.read()))
    return out


def check_warnings(path):
    code, out, err = run(["qpdf", "--check", path])
    complaints = [l for l in (out + err).splitlines() if "WARNING" in l]
    return [] if code == 0 and not complaints else complaints or [f"exit {code}"]


# ---------------------------------------------------------------- running


def run_step(bench, word, line, inputs, folder, keep_bookmarks=False):
    """Runs the step on copies of the inputs in `folder`: its report, and
    the files it wrote (relative names) beside the copies. With
    `keep_bookmarks` the main menu's Ignore Bookmarks box is unticked, so
    the outline is carried."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    copies = []
    for path in inputs:
        copy = os.path.join(folder, os.path.basename(path))
        if not os.path.exists(copy):
            shutil.copy(path, copy)
        copies.append(copy)
    before = {os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs}
    keep = ["--keep-bookmarks"] if keep_bookmarks else []
    code, out, err = run([bench, "run"] + keep + [word, line] + copies)
    # The report names the copies' folder and the time each run took.
    report = re.sub(r"\t[0-9.]+ ms\t", "\t", re.sub(re.escape(folder), "FOLDER", out + err))
    written = sorted(os.path.relpath(os.path.join(d, f), folder)
                     for d, _, fs in os.walk(folder) for f in fs if os.path.join(d, f) not in before)
    return code, report, written


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    old_bench, new_bench, work = (os.path.abspath(a) for a in sys.argv[1:4])
    inputs = [os.path.abspath(p) for p in sys.argv[4:]] or make_inputs(os.path.join(work, "inputs"))
    differences = 0
    compared = 0

    def differ(what):
        nonlocal differences
        differences += 1
        print("DIFFERS", what)

    # Combine takes each file with a copy of itself (kept in the work folder,
    # never beside the inputs) and with the next file.
    partners = os.path.join(work, "partners")
    os.makedirs(partners, exist_ok=True)
    jobs = []
    for k, path in enumerate(inputs):
        for name, line in PAGE_STEPS:
            jobs.append(("page", name, line.replace("{list}", "2,1,3-4,1"), [path]))
        copy = os.path.join(partners, "copy_of_" + os.path.basename(path))
        shutil.copy(path, copy)
        pairs = [[path, copy]]
        if len(inputs) > 1:
            pairs.append([path, inputs[(k + 1) % len(inputs)]])
        for pair in pairs:
            for name, line in COMBINE_STEPS:
                jobs.append(("combine", name, line, pair))
    for word, name, line, files in jobs:
        label = f"{word} {name} on {' + '.join(os.path.basename(f) for f in files)}"
        old_dir, new_dir = os.path.join(work, "old"), os.path.join(work, "new")
        old = run_step(old_bench, word, line, files, old_dir)
        new = run_step(new_bench, word, line, files, new_dir)
        compared += 1
        if old[1] != new[1]:
            differ(f"{label}: report\n  old: {old[1]!r}\n  new: {new[1]!r}")
        if old[2] != new[2]:
            differ(f"{label}: files written\n  old: {old[2]}\n  new: {new[2]}")
            continue
        for rel in new[2]:
            if not rel.lower().endswith(".pdf"):
                continue
            a, b = os.path.join(old_dir, rel), os.path.join(new_dir, rel)
            for what, reader in (("boxes and turns", boxes), ("words", words),
                                 ("pixels", lambda p: pixels(p, p + ".pixels")), ("structure", qpdf_facts)):
                x, y = reader(a), reader(b)
                if x != y:
                    differ(f"{label}: {rel}: {what}\n  old: {x}\n  new: {y}")
            if complaints := check_warnings(b):
                differ(f"{label}: {rel}: qpdf --check: {complaints[:3]}")
    print(f"{compared} runs compared, {differences} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
