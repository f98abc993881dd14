#pragma once
// The add text engine's pure part: which pages the run writes and stamps,
// the stamp text of each, where it stands, how each line is measured,
// aligned and drawn, and the gradient painted through the glyphs. Every
// function takes the settings and the font metrics and returns numbers or
// content-stream text, so tables test them without a file.
//
// Stamp texts are held as Windows-1252 bytes, unescaped: they are measured
// as printed and escaped only when written into a string operand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/page_list.h"
#include "geometry/units.h"
#include "pdf/page/fonts.h"
#include "tools/pages/add_text/add_text_settings.h"

namespace orvane {

// --- pages -----------------------------------------------------------------

// Copies of one page: a Qty of 1 or more.
bool add_text_repeat_mode(const add_text_settings& s);
// The number of pages the output has, for the page tree and the engine
// alike: the whole part of a Qty of 1 or more, else one per source page.
std::int64_t add_text_output_pages(const add_text_settings& s, std::int64_t source_pages);
// The fenced page selection (",1,3,")of the page field for a document.
geometry::page_selection add_text_selection(const add_text_settings& s, std::int64_t source_pages);
// Whether output page k (from 0) gets the stamp.
bool add_text_stamps(const add_text_settings& s, const geometry::page_selection& selection, std::int64_t k);
// A message that stops the file before anything is written: a Qty past the
// house bound, or a page to repeat that the file lacks. nullopt: go on.
std::optional<std::string> add_text_check(const add_text_settings& s, std::int64_t source_pages);
// The source page (from 0) that output page k draws.
std::int64_t add_text_source_page(const add_text_settings& s, std::int64_t k);

// --- stamp text --------------------------------------------------------------

// The data-count warnings shown before a file is written, in order.
std::vector<std::string> add_text_data_warnings(const add_text_settings& s, std::int64_t source_pages);

// Composes the stamp texts of one file, page after page, keeping the number
// and record counters.
class add_text_composer {
public:
    // `unprintable`, when given, notes what of the texts prints as "?".
    add_text_composer(const add_text_settings& s, std::int64_t source_pages,
                      pdf::unprintable_characters* unprintable = nullptr);
    // The Windows-1252 stamp text of output page k (from 0), called once per
    // page in order; `in_list`: the selection holds page k + 1.
    std::string next(bool in_list);

private:
    // The Windows-1252 form of a UTF-8 piece of the stamp.
    std::string printed(std::string_view utf8);

    const add_text_settings& s_;
    pdf::unprintable_characters* unprintable_;
    std::int64_t source_pages_;
    std::int64_t number_ = 0;
    std::size_t record_ = 0;
    std::string pattern_;
};

// The number piece: the counter padded to the digits pattern, " of " and
// the page count when asked for and a pattern exists.
std::string add_text_number(std::int64_t number, std::size_t min_digits, bool of_pages,
                            std::int64_t page_count);

// --- position ------------------------------------------------------------------

struct add_text_position {
    double x = 0, y = 0;                    // front page
    double mirrored_x = 0, mirrored_y = 0;  // facing page
};
// The stamp's position on a page W by H points from the X and Y fields.
add_text_position add_text_place(const add_text_settings& s, double w, double h, geometry::unit u);
// The first line's origin on output page k.
std::pair<double, double> add_text_origin(const add_text_settings& s, const add_text_position& p,
                                          std::int64_t k);

// --- measuring and alignment -----------------------------------------------------

// The width in points of one line as printed (kerning, growth or plain).
double add_text_line_width(const add_text_settings& s, const pdf::font_metrics& m, std::string_view line,
                           geometry::unit u);
// The line start's shift from the origin for the chosen alignment, left and
// right exchanged on facing pages under "Right,Left".
double add_text_align_offset(const add_text_settings& s, double width, std::int64_t k);
// The distance in points from one line origin to the next.
double add_text_leading(const add_text_settings& s, geometry::unit u);

// --- drawing ----------------------------------------------------------------------

// The text rendering operators of the run ("0 Tr ", "2 Tr 0.25 w ", ...).
std::string add_text_render_ops(const add_text_settings& s);
// The colour line, translation and rotation that open a stamped line.
std::string add_text_line_opening(const add_text_settings& s, double x, double y);
// The size and stroke width as written: the typed text when it is a number,
// else the number read from it.
std::string add_text_size_text(const add_text_settings& s);
std::string add_text_width_text(const add_text_settings& s);

// What drawing one line leaves for the gradient painting.
struct add_text_drawn {
    std::string text;         // the content appended
    double box_height = 0;    // H
    std::string height_text;  // Hs
};
// The translation by the offset and the text object of one line, by the
// path the settings choose (spacing, size increase, whole line).
add_text_drawn add_text_draw_line(const add_text_settings& s, const pdf::font_metrics& m,
                                  std::string_view line, double offset, const std::string& render_ops,
                                  geometry::unit u);
// The gradient painting after the text object (empty without a gradient, or
// for a linear angle other than 0, 90, 180, 270), without the closing "Q".
std::string add_text_gradient_paint(const add_text_settings& s, const pdf::font_metrics& m, double width,
                                    double box_height, const std::string& height_text);

// The content of one output page after its two opening lines: every
// stamped line of the stamp text (nothing when the page is not stamped).
std::string add_text_page_lines(const add_text_settings& s, const pdf::font_metrics& m,
                                std::string_view stamp, const add_text_position& p, std::int64_t k,
                                bool stamped, geometry::unit u);

}  // namespace orvane
