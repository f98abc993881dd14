#!/usr/bin/env python3
"""The build comparison reads qpdf's JSON of a file whose numbers are spelt
as PDF allows and JSON does not ("+.5", "595.", "00012", "-0"): the numbers
read as the values they are, a string that looks like one stays a string,
and the page's facts come out whole.

    tests/checks/compare_page_tools_test.py TOOLS_FOLDER WORK_FOLDER
"""

import os
import subprocess
import sys

sys.path.insert(0, sys.argv[1])
import compare_page_tools as pages  # noqa: E402

failures = []


def expect(what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: got {got!r}, wanted {wanted!r}")


# Each spelling beside the JSON spelling of its number, written by hand.
NUMBERS = [
    ("+.5", "0.5"),
    (".5", "0.5"),
    ("-.25", "-0.25"),
    ("595.", "595.0"),
    ("595.0", "595.0"),
    ("00012", "12"),
    ("0", "0"),
    ("-0", "-0"),
    ("+7", "7"),
    ("000.50", "0.50"),
    ("-007.", "-7.0"),
    ("1.5e3", "1.5e3"),
]
for spelt, wanted in NUMBERS:
    expect(f"json_number({spelt})", pages.json_number(spelt), wanted)

# Numbers outside strings are read; a string that spells one, or holds a
# quote, is left as it stands.
expect("read_qpdf_json", pages.read_qpdf_json('{"a": [+.5, 595., 00012, -0], "u:+.5 595.": "x\\"00012 +.5"}'),
       {"a": [0.5, 595.0, 12, 0], "u:+.5 595.": 'x"00012 +.5'})
expect("valid JSON", pages.read_qpdf_json('[1, -2.5, 0.75, "1."]'), [1, -2.5, 0.75, "1."])


def pdf_of(objects):
    out = b"%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    table = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, table)
    return out


path = os.path.join(sys.argv[2], "spelt_numbers.pdf")
os.makedirs(sys.argv[2], exist_ok=True)
with open(path, "wb") as f:
    f.write(pdf_of([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595. 842] /Annots [4 0 R] /Resources << >> >>",
        b"<< /Type /Annot /Subtype /Square /Rect [+.5 -0 00012 -.25] /T (595.) /Border [0 0 1.] >>",
    ]))
check = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
expect("qpdf --check", (check.returncode, "WARNING" in check.stdout + check.stderr), (0, False))

facts = pages.qpdf_facts(path)
expect("pages", facts.get("pages"), 1)
expect("annotations", facts.get("annotations"), [(1, "/Square", "[0.5, 0, 12, -0.25]", "u:595.", None)])

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
