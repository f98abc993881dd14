#pragma once
// The drawing of text and barcode items on one output page: the settings a
// row's cells give, its colour operators, its value from the data record or
// the page number, its anchor on the page (mirrored on facing pages), and
// each line of it, measured and drawn as text or as bars with their
// readable digits. Numbers go into the content stream in the short form,
// "0.000" where a module width is named; every line ends with CR.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "barcodes/encoders.h"
#include "base/list_text.h"
#include "pdf/page/fonts.h"
#include "tools/pages/variable_data/variable_data_color.h"
#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane {

// What cells 1 to 9 of a row give (positions as typed, millimetres).
struct item_cells {
    std::string tp_x, tp_y, trot;
    double lead_points = 0;  // a text's leading, a barcode's height
    int align = -1;          // 0 Left, 1 Centre, 2 Right, -1 none of them
    std::string ttext_size;
    std::string tincrease_by;
    double kern_pitch = 0;  // points; text items only
    int font = 1;           // 1 to 8
};
// `cell_align` lives for the whole run: a text row's Kern cell sets it,
// others leave it.
item_cells read_item_cells(const variable_item& row, int& cell_align);

// The colour operators of a text or barcode item and its render prefix.
// A colour that is neither "None" nor four numbers is written Black, a
// stroke width that is no number ".25", so no operator is ever broken.
struct item_paint {
    std::string fill_op;    // "c m y k k", empty for none
    std::string stroke_op;  // "c m y k K", empty for none
    std::string stroke_w;
    std::string render_prefix;
    bool fill = true;    // whether anything is filled (digits, readable text)
    bool stroke = true;  // whether the bars are stroked
};
item_paint item_colours(const variable_item& row, const item_colors& c);

// The anchor of an item on one page.
struct item_anchor {
    double x = 0, y = 0;
    bool left_page = false;  // "Right,Left" on an even-numbered output page
};
item_anchor place_item(std::string_view tp_x, std::string_view tp_y, std::string_view pg_no, double pg_width,
                       double pg_height, std::int64_t out_index);

// The width in points of a line (Windows-1252 bytes) as the layouts draw
// it: plain, growing by `inc` per character, or `pitch` per character.
double line_width(const pdf::font_metrics& m, std::string_view line, double size, double inc, double pitch);

// Everything the drawing of one item on one page needs.
struct item_page {
    const variable_item* row = nullptr;
    const item_colors* colors = nullptr;
    std::int64_t gobj = 0;      // the row's shading, 0 without
    std::size_t row_index = 0;  // for "/Grad"
    std::string value;          // the expanded Text cell (UTF-8)
    std::string pg_no;
    double pg_width = 0, pg_height = 0;
    std::int64_t out_index = 0;
    bool on_page = true;  // the item page test
    // Notes what of the printed lines the font lacks; none when null.
    pdf::unprintable_characters* unprintable = nullptr;
};

// The content one text or barcode item adds to a page (after its "/GSTn gs"
// line), or nothing. `message` reports a value the barcode encoders refuse
// ("4006381333932: Invalid check digit"); the item is then left out.
std::string draw_item(const item_page& p, int& cell_align,
                      const std::function<void(const std::string&)>& message);

// The barcode values a run could not draw, gathered over its pages, so the
// run says once which values were refused and which pages went without
// their barcode, not once per page.
class barcode_refusals {
public:
    // `text` names the value and why it was refused; `page` counts from 1.
    void add(const std::string& text, std::int64_t page);
    bool empty() const { return values_.empty(); }
    // One line per value with its pages, then the pages (records, with a data
    // file) written without their barcode; each list bounded.
    std::string text(bool records) const;

private:
    base::numbered_texts values_;  // in the order first met
};

// One line's text objects, exposed for tests.
std::string plain_text_line(int font, std::string_view size_text, std::string_view prefix,
                            std::string_view line_1252);
std::string growing_text_line(const pdf::font_metrics& m, int font, double size, double inc,
                              std::string_view prefix, std::string_view line_1252);
std::string fixed_pitch_line(const pdf::font_metrics& m, int font, double size, double inc, double pitch,
                             int cell_align, std::string_view prefix, std::string_view line_1252);

// The shading of a gradient text line painted through the clip its glyphs
// left, ending the line with "Q": z is the size the line ended at, z_text
// its operand (the size as typed for a plain line), w the line's width,
// `row` the row whose "/Grad" it names, `angle_or_radius` the colour
// colour text's ang_rad, ascent and descent those of the item's font.
std::string paint_gradient(double z, std::string_view z_text, double w, std::size_t row, bool linear,
                           std::string_view angle_or_radius, int ascent, int descent);

}  // namespace orvane
