/*
 * Builds PDF content text from the sheet's measures, each piece a function that returns a string
 * and keeps no state. Sheet lengths arrive in points, while plate lengths and the side lay scales
 * are in the preferred unit and are converted where they are drawn. With a plate, two origins are
 * in play: sheet_background and job_band count from the plate's corner, the other pieces from the
 * sheet's corner. The move from plate_placement therefore has to come after the first two and
 * before the rest.
 */
#include "sheet_marks/sheet_marks.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/fitting.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "sheet_marks/sheet_text.h"

namespace orvane::sheets {

namespace {

using geometry::mark_decimals;
using geometry::stream_number;

// A millimetre length of the marks, exact in points whatever the unit.
double from_mm(double n) { return geometry::to_points(n, geometry::unit::mm); }

// A plate length, held in the preferred unit, in exact points.
double plate_points(const sheet_frame& f, double length) { return geometry::to_points(length, f.unit); }

// Ends with a space instead of a CR, so segments can be chained on one line; callers that want a
// line end add it.
std::string segment(double x1, double y1, double x2, double y2) {
    return stream_number(x1, mark_decimals) + " " + stream_number(y1, mark_decimals) + " m " +
           stream_number(x2, mark_decimals) + " " + stream_number(y2, mark_decimals) + " l s ";
}

double formed(double pts, point_form form) {
    return form == point_form::signed_points ? pts : std::fabs(pts);
}

// A side lay label centred on the tick at x, baseline at y.
std::string side_lay_label(double x, double y, const std::string& text, pdf::font_face face) {
    // Half the measured width is taken off, so the face given here decides the centring, while the
    // text itself is set in /Tpage. The text goes in unescaped, which holds for the plain numbers
    // passed by side_lay_scale.
    const double left = x - mark_text_width(text, 5, face) / 2;
    return "BT /Tpage 5 Tf 0 Tc 0 Tw " + stream_number(left) + " " + stream_number(y, mark_decimals) +
           " Td (" + text + ")Tj ET ";
}

// One scale, drawn in whole preferred units: the diagonal and base line from
// the inner end `inner` to the outer end `outer`, nine tick pairs from
// `first` stepping by `step` (half ticks half a unit further out), labels 0,
// 4, 8 on every fourth tick. `last` bounds the ticks, as the right scale
// starts at a whole unit. Lengths in the preferred unit above the gripper
// margin `g` (points), each made exact points where it is drawn.
std::string side_lay_scale(const sheet_frame& f, double g, double inner, double outer, double first,
                           double step, double last, pdf::font_face face) {
    const auto at = [&](double v) { return geometry::to_points(v, f.unit); };
    const auto up = [&](double v) { return g + at(v); };
    std::string t =
        segment(at(inner), up(5), at(outer), up(55)) + segment(at(inner), up(30), at(outer), up(30));
    // The left scale steps down and the right one up, so the sign of the step picks the side on
    // which `last` is the limit.
    const auto within = [&](double k) { return step > 0 ? k <= last : k >= last; };
    double top = 55, bottom = 5;
    int rounds = 0;
    // Nine pairs at most, whatever the sheet size: the bound keeps a huge
    // width, where adding 1 no longer moves the number, from looping.
    for (double k = first; within(k) && rounds < 9; k += step, ++rounds) {
        // Only the whole tick is tested against `last`. With ticks from 4 down to -4, the final
        // half tick stands at -4.5.
        t += segment(at(k), up(30), at(k), up(top)) +
             segment(at(k + step / 2), up(30), at(k + step / 2), up(bottom));
        // Long and short pairs alternate: whole ticks reach 55, 50, 55 and half ticks 5, 10, 5,
        // measured from the base line at 30.
        const bool long_pair = top == 55;
        top = long_pair ? 50 : 55;
        bottom = long_pair ? 10 : 5;
    }
    rounds = 0;
    // Starting at 4 with step -1, the upper labels 0, 4, 8 stand at 4, 0, -4, and the lower labels
    // 0.5, 4.5, 8.5 at 3.5, -0.5, -4.5. A shorter scale stops sooner: from 2 down to -4 only the
    // first two of each are drawn.
    for (double k = first, a = 0; within(k) && rounds < 3; k += 4 * step, a += 4, ++rounds) {
        t += side_lay_label(at(k), up(56), geometry::short_number(a), face);
        t += side_lay_label(at(k + step / 2), up(3), geometry::fixed_number(a + 0.5, 1), face);
    }
    return t;
}

}  // namespace

std::string sheet_background(const sheet_frame& f, const plate& p, std::string_view row,
                             std::string_view cmyk) {
    if (is_none(row)) return {};
    const bool on_plate = p.chosen();
    // The sheet is centred across the plate: a plate of 1000 points and a sheet of 800 give 100.
    // The offset is written into the rectangle itself, so this piece must not follow the move of
    // plate_placement, or it would be shifted twice.
    const std::string x =
        on_plate ? stream_number(std::fabs(plate_points(f, p.pl_x) - f.sheet_wd) / 2, mark_decimals) : "0";
    const std::string y = on_plate ? stream_number(std::fabs(plate_points(f, p.pl_o)), mark_decimals) : "0";
    return "q " + colour(cmyk) + " k " + x + " " + y + " " +
           stream_number(std::fabs(f.sheet_wd), mark_decimals) + " " +
           stream_number(std::fabs(f.sheet_ht), mark_decimals) + " re f Q\r";
}

std::string job_band(const sheet_frame& f, const plate& p, std::string_view row, std::string_view cmyk,
                     double band_space, bool right) {
    if (is_none(row)) return {};
    std::string x, y = "0";
    if (!p.chosen()) {
        // The band keeps 2.8 points clear of the block. With a sheet of 800, a left margin of 40
        // and a band space of 14, the left band runs from 26 to 37.2 and the right one from 762.8
        // to 774.
        x = right ? stream_number(std::fabs(f.sheet_wd - f.left_off) + 2.8)
                  : stream_number(std::fabs(f.left_off) - band_space);
    } else {
        const double plate_x = plate_points(f, p.pl_x);
        // On a plate the band lies against the sheet's outer edge instead of beside the block. For
        // a plate of 1000 and a sheet of 800 the left band starts at 100, and the right one runs
        // from 888.8 to 900, where the sheet ends.
        x = right ? stream_number(std::fabs(plate_x - (plate_x - f.sheet_wd) / 2) - band_space + 2.8)
                  : stream_number(std::fabs(plate_x - f.sheet_wd) / 2, mark_decimals);
        y = stream_number(std::fabs(plate_points(f, p.pl_o)), mark_decimals);
    }
    return "q " + colour(cmyk) + " k " + x + " " + y + " " + stream_number(band_space - 2.8) + " " +
           stream_number(std::fabs(f.sheet_ht), mark_decimals) + " re f Q\r";
}

std::string plate_placement(const sheet_frame& f, const plate& p) {
    if (!p.chosen()) return {};
    // No "q" is opened here, so the move lasts until the caller restores the graphics state. The
    // plate description and the colour patches rely on it, since their negative heights are
    // counted from the sheet's bottom edge.
    std::string t = geometry::move(std::fabs(plate_points(f, p.pl_x) - f.sheet_wd) / 2,
                                   std::fabs(plate_points(f, p.pl_o))) +
                    "\r";
    if (p.sheet_outline)
        t += "0 0 " + stream_number(std::fabs(f.sheet_wd), mark_decimals) + " " +
             stream_number(std::fabs(f.sheet_ht), mark_decimals) + " re s\r";
    return t;
}

std::string side_lay_marks(const sheet_frame& f, const plate& p, double inner, pdf::font_face face) {
    if (!p.chosen() || !p.side_lay) return {};
    // The right scale starts at the last whole unit inside the sheet; the
    // width comes back from points with binary noise (320 mm as
    // 319.99999999999994), which must not take it a unit further in.
    const double sheet_wd = geometry::round_decimal(geometry::from_points(f.sheet_wd, f.unit), 9);
    const double g = plate_points(f, p.pl_g);
    std::string t = "q .5 w ";
    // For a 320 mm sheet and an inner reach of 4, the left ticks run from 4 to -4 and the right
    // ones from 316 to 324, nine each. Both scales count outwards from their inner end.
    t += side_lay_scale(f, g, inner, -4, std::trunc(inner), -1, -4, face);
    t += side_lay_scale(f, g, sheet_wd - inner, sheet_wd + 4, std::trunc(sheet_wd - inner), 1, sheet_wd + 4,
                        face);
    return t + "Q\r";
}

std::string plate_description(const sheet_frame& f, const plate& p, const description_fields& fields,
                              colour_state state, pdf::font_face face, std::string_view cmyk) {
    if (!p.chosen() || p.plate_desc.empty()) return {};
    // Expanded before measuring, so that the centring fits the printed text and not its
    // placeholders.
    const std::string t = expand_description(p.plate_desc, fields);
    // The fallback 36 stands here and in the measuring below; the two must agree, or a field
    // without a value is centred for another size than the one printed.
    const std::string size = size_text(p.plate_desc_size, "36");
    const double w = mark_text_width(t, p.plate_desc_size.value().value_or(36), face);
    const double x = std::fabs(f.sheet_wd / 2) - w / 2;
    // The baseline lies halfway between the sheet's bottom edge and the plate's.
    const std::string line = colour(cmyk) + " k BT /Tpage " + size + " Tf 0 Tc 0 Tw " + stream_number(x) +
                             " " + stream_number(-plate_points(f, p.pl_o) / 2, mark_decimals) + " Td " +
                             description_string(t) + "Tj ET";
    // Wrapped so that the registration colour stays off the placed pages.
    return state == colour_state::own ? "q " + line + " Q\r" : line + "\r";
}

std::string colour_letter_patches(const sheet_frame& f, const plate& p, colour_state state,
                                  patch_letters letters) {
    if (!p.chosen()) return {};
    const double mid = f.sheet_wd / 2;
    const double u20 = from_mm(20), u10 = from_mm(10), u11 = from_mm(11), u1 = from_mm(1);
    struct patch {
        const char* fill;
        double square;
        const char* letter;
        double letter_x;
    };
    // The four 10 mm squares touch and are centred as a row on the sheet. Nudging moves only two
    // letters, M 1 mm to the left and Y 1 mm to the right; the squares stay.
    const bool nudged = letters == patch_letters::nudged;
    const patch patches[] = {
        {"1 0 0 0 k ", mid - u20, "C", mid - u20},
        {"0 1 0 0 k ", mid - u10, "M", nudged ? mid - u11 : mid - u10},
        {"0 0 1 0 k ", mid, "Y", nudged ? mid + u1 : mid},
        {"0 0 0 1 k ", mid + u10, "K", mid + u10},
    };
    const std::string below = stream_number(from_mm(-8), mark_decimals),
                      side = stream_number(from_mm(10), mark_decimals);
    // In the frame state nothing is restored, so the last fill colour, the white of the K, stays
    // in force for whatever the caller draws next.
    const bool own = state == colour_state::own;
    const std::string open = own ? "q " : "", close = own ? " Q\r" : "\r";
    std::string t;
    for (const auto& q : patches) {
        t += open + q.fill + stream_number(q.square, mark_decimals) + " " + below + " " + side + " " + side +
             " re f" + close;
        // White letter over its own square, so it has to be written after the square's fill.
        t += open + "0 0 0 0 k BT /Tpage 36 Tf " + stream_number(q.letter_x, mark_decimals) + " " + below +
             " Td (" + q.letter + ")Tj ET" + close;
    }
    return t;
}

std::string side_register_marks(const sheet_frame& f, point_form y_form) {
    // The centre of the block, not of the sheet: a bottom margin of 50 and a block height of 400
    // give 250.
    const double y = formed(f.bottom_off + f.block_height / 2, y_form);
    const double u3 = from_mm(3);
    return geometry::register_mark(f.sheet_wd - f.left_off + u3, y, 90) +
           geometry::register_mark(f.left_off - u3, y, 90);
}

std::string top_colour_strip(const sheet_frame& f) {
    const double y = f.bottom_off + f.block_height + from_mm(3);
    // The length takes the right margin as equal to the left: a sheet of 800 with a left margin of
    // 40 gets a strip of 720, centred on the sheet.
    return geometry::register_mcmykd(f.sheet_wd / 2, y, 0, std::fabs(f.sheet_wd - 2 * f.left_off)) + "\r";
}

std::string job_description(const sheet_frame& f, std::string_view text,
                            const geometry::held_number& size_field, const description_fields& fields,
                            point_form x_form, std::string_view cmyk) {
    if (text.empty()) return {};
    const std::string t = expand_description(text, fields);
    const std::string size = size_text(size_field, "10");
    // The baseline stands off the block by the ascent at the printed size plus 1 mm. The fallback
    // 10 must match the one given to size_text above.
    const double g = from_mm(description_text_rise(size_field.value().value_or(10)));
    const double x = formed(f.sheet_wd - f.left_off + g, x_form);
    const double y = from_mm(2) + f.bottom_off;
    // The move comes before the turn, so that x and y are measured along the sheet's own axes; the
    // text then starts at the turned origin.
    return "q " + geometry::move(x, y) + " " + geometry::rotate_deg(-90) + "\r" + colour(cmyk) +
           " k BT /Tpage " + size + " Tf 0 Tc 0 Tw 0 0 Td " + description_string(t) + "Tj ET Q\r";
}

std::string sheet_centre_lines(const sheet_frame& f, std::int64_t rows, std::int64_t columns,
                               std::string_view cmyk) {
    std::string t = "q " + colour(cmyk) + " K\r";
    // Starts at 1, so the sheet's edges get no line: 3 rows on a height of 600 give lines at 200
    // and 400. With 1 row or none the loop does not run, and the division is never reached with
    // zero.
    for (std::int64_t i = 1; i < rows; ++i) {
        const double y = double(i) * (f.sheet_ht / double(rows));
        t += segment(0, y, f.sheet_wd, y) + "\r";
    }
    for (std::int64_t j = 1; j < columns; ++j) {
        const double x = double(j) * (f.sheet_wd / double(columns));
        t += segment(x, 0, x, f.sheet_ht) + "\r";
    }
    return t + " Q\r";
}

namespace {

// The middles of the gaps between the spans [low, high] of the cells along
// one axis, ascending. Spans that meet within the fit allowance touch.
std::vector<double> gap_middles(std::vector<std::pair<double, double>> spans) {
    std::vector<double> middles;
    if (spans.empty()) return middles;
    // Sorted by lower end, so one pass with the furthest upper end seen so far finds each gap.
    std::sort(spans.begin(), spans.end());
    double reach = spans.front().second;
    for (std::size_t k = 1; k < spans.size(); ++k) {
        const auto [low, high] = spans[k];
        // Spans 0 to 100 and 110 to 200 give 105. Cells of the same row share a span and start
        // below `reach`, so they add no line.
        if (low >= reach - geometry::fit_slack) middles.push_back((reach + low) / 2);
        // The maximum matters when a short span lies inside a long one. After 0 to 100 and 10 to
        // 20, a fall back to 20 would open a false gap before a span starting at 50 and put a line
        // through the first cell.
        reach = std::max(reach, high);
    }
    return middles;
}

}  // namespace

std::string lines_between_cells(const sheet_frame& f, std::span<const geometry::rect> cells,
                                std::string_view cmyk) {
    std::vector<std::pair<double, double>> across, up;
    across.reserve(cells.size());
    up.reserve(cells.size());
    for (const auto& c : cells) {
        // Vertical extents yield the horizontal lines and horizontal extents the vertical ones.
        // Without cells both lists stay empty and only the colour setting in its "q" and "Q" is
        // returned.
        up.emplace_back(c.bottom(), c.top());
        across.emplace_back(c.left(), c.right());
    }
    std::string t = "q " + colour(cmyk) + " K\r";
    for (const double y : gap_middles(std::move(up))) t += segment(0, y, f.sheet_wd, y) + "\r";
    for (const double x : gap_middles(std::move(across))) t += segment(x, 0, x, f.sheet_ht) + "\r";
    return t + " Q\r";
}

std::string sheet_centre_line(const sheet_frame& f, bool vertical, std::string_view cmyk) {
    // Takes the middle of the sheet itself, so it falls between the halves only when they lie
    // evenly about that middle.
    const std::string line = vertical ? segment(f.sheet_wd / 2, 0, f.sheet_wd / 2, f.sheet_ht)
                                      : segment(0, f.sheet_ht / 2, f.sheet_wd, f.sheet_ht / 2);
    return "q " + colour(cmyk) + " K\r" + line + " Q\r";
}

}  // namespace orvane::sheets
