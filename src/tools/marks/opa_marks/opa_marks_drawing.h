#pragma once
// What the OPA and CNC marks tool writes on each page: the size question,
// the margins a page sees, the OPA dots or CNC corner marks, the two Code
// 128 batch barcodes with the page and barcode list, and the objects of the
// marked file (spot colour, page tree, pages). Pure text builders over the
// settings; nothing here writes a file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "tools/marks/opa_marks/opa_marks_settings.h"

namespace orvane {

// The question asked before a file whose first page (width and height in
// points) is not the sheet size, in OPA mode with barcodes; nullopt when
// the sizes agree or no question is due.
std::optional<std::string> size_question(const opa_settings& s, double width, double height);

// The settings as a page of this size sees them: on a page wider than tall
// the top and side margins change places.
opa_settings page_settings(const opa_settings& s, double width, double height);

// The colour of CNC marks: the CMYK text when it holds four numbers, else
// black.
std::string mark_colour(std::string_view cmyk);

struct point {
    double x = 0, y = 0;
};
// The four OPA dot centres, lower left, lower right, upper left, upper
// right, and the diameters of dot and white halo, in points.
struct opa_geometry {
    std::array<point, 4> centres;
    double dot = 0;
    double halo = 0;
};
opa_geometry opa_dot_geometry(const opa_settings& s, double width, double height);

// The marks of one page (already in the page's margins): OPA dots with
// their white halos, or the four CNC corner marks, as one q ... Q group.
std::string opa_dots(const opa_settings& s, double width, double height);
std::string cnc_marks(const opa_settings& s, double width, double height);
std::string page_marks(const opa_settings& s, double width, double height);

// The batch text of page index i: the prefix and the start number plus i.
std::string batch_text(const opa_settings& s, std::int64_t page_index);
// A message when the batch prefix holds a character that Code 128 code set
// B cannot print (outside 32 to 127); checked before any output.
std::optional<std::string> check_batch_text(const opa_settings& s);

// The module width and the drawing of one barcode (column 1 or 2 of the
// table) carrying `text`; the text must pass check_batch_text.
std::string module_width_text(double width, std::size_t modules);
std::string batch_barcode(const opa_settings& s, int column, std::string_view text);

// The list's heading and the text between records.
inline constexpr std::string_view barcode_list_heading = "ScodixPage,ScodixBarcode";
std::string_view list_line_end();

// The spot colour space of the OPA marks.
pdf::pdf_object spot_colour_value(const opa_settings& s);
// The marked page showing form `form` (`width` by `height` points) under
// `tree`, its contents `contents`; the spot colour space `scodix` named
// /OPA in its resources when there is one.
pdf::new_page opa_page(pdf::reference tree, std::int64_t form, double width, double height,
                       std::optional<pdf::reference> scodix, pdf::reference contents);
// The dictionary of a page's content stream, which is compressed.
pdf::pdf_object opa_content_dictionary();

}  // namespace orvane
