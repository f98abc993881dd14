#pragma once
// Fixtures for what a copy keeps and leaves: a file holding every part a
// tool may carry or leave out, and one whose image stream's /Length is an
// object run into its "endobj".

#include <string>

namespace orvane::test {

// Three A4 pages that say "Page N", with an outline ("One" by a /Dest
// array, "Two" by a name in the /Names tree, "Three" by a go-to action of
// its own), a named destination, links on every page (to the next page, by
// name, to a web address), a filled text field on page 1 (widget and field
// in one, with its appearance and the form's /DR), a layer hidden in the
// default configuration that page 2 draws a square in, page labels, /Info
// and /ID; its objects in object streams (qpdf --object-streams=generate).
std::string parts_pdf();
// The same file as the test builder writes it: each object on its own, a
// classic cross-reference table.
std::string parts_pdf_classic();

// Two pages drawing one image whose /Length is an object written
// "N 0 obj 1endobj" (a number glued to the keyword), in a classic file.
std::string glued_length_pdf();

}  // namespace orvane::test
