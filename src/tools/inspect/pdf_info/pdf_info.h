#pragma once
// The engine of the two inspection windows (PDF information and PDF
// analysis): their profiles of the one reader, the page summaries, the raw
// object scan with the image and font inventories built on it. Everything
// here returns text or rows; the windows only show them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "geometry/units.h"
#include "pdf/reader/reader_state.h"

namespace orvane::inspect {

// The information window's reader: page walk only, no captions, encrypted
// classic files read, every missing object reported, its own header and
// catalog messages, sizes compared in the preferred unit with the range and
// every page's own /Rotate kept, a document without pages accepted.
pdf::reader_options information_options(geometry::unit preferred);

// The analysis window's reader: as the information window's, but with
// "Not a valid PDF." for the header, sizes compared in millimetres and only
// the maximum kept, no rotations.
pdf::reader_options analysis_options();

struct reading {
    bool read = false;         // indexed and summarised
    bool xref_stream = false;  // newest section is a cross-reference stream
    bool encrypted = false;    // the classic trailer names /Encrypt
    // Only a file read through whose newest section is a stream offers the
    // standard copy: a refused reading never leaves it offered, so it never
    // writes from an earlier file's state.
    bool offer_standard_copy() const { return read && xref_stream; }
};

// Reads the file in state.mb with state.options; the messages go to `user`.
reading read_document(pdf::reader_state& state, base::user_port& user);

// The information window's text: "Page Size : …" CR CR "Page Count : N"
// when all pages agree, else the range head and one line per page (then
// `left_aligned`). An encrypted file's text begins "Encrypted File." and an
// empty line. A document without pages reads "Page Count : 0".
struct information_text {
    std::string text;
    bool left_aligned = false;
};
information_text information_summary(pdf::reader_state& state, geometry::unit preferred, bool encrypted);

// The analysis window's head line (its properties field) and long text (head,
// an empty line, one line per page with its reference, and its size when
// sizes differ).
struct analysis_text {
    std::string head, text;
};
analysis_text analysis_summary(const pdf::reader_state& state, geometry::unit preferred, bool encrypted);

// One object found by the raw scan: the text before "obj" on its line, where
// that line starts, and the object's bytes from there through "endobj" and
// the byte after it (clipped at the end of the file).
struct raw_object {
    std::string_view header;
    std::size_t line_start = 0;
    std::string_view text;
};

// Calls `found` for every delimited "obj" of the file in file order with its
// object up to the next "endobj". The scan always moves forward: an
// "endobj" standing before the header on its own line is passed over, and
// the scan ends at a header with no "endobj" after it.
void scan_raw_objects(std::string_view mb, const std::function<void(const raw_object&)>& found);

// The first blank-separated word of a header text.
std::string header_word(std::string_view header);

struct image_row {
    std::string number, colour_space, width, height, pages;
};
struct image_list {
    std::vector<image_row> rows;
};

// Every image the pages' resources name, found by walking each page's
// resources (given directly or by reference, or inherited from the page
// tree) and those of the forms, Type 3 fonts and tiling patterns inside
// them, to any depth, objects in object streams included. One row per image
// in the order the walk first meets it, with every page that names it once.
image_list list_images(pdf::reader_state& state, base::user_port& user);

// "" for 0, "1 Image", "N Images".
std::string image_count_caption(std::size_t count);

struct font_row {
    std::string number, name;
};

// Every font the pages' resources name, by the same walk as the images: one
// row per font object in the order the walk first meets it, with its
// /BaseFont less every "/" and the subset prefix up to the first "+" (empty
// for a Type 3 font without one).
std::vector<font_row> list_fonts(pdf::reader_state& state, base::user_port& user);

}  // namespace orvane::inspect
