/*
 * Turns PDF rectangles into geometry and back, tidies a page's rotation and unit, and works out
 * the area a page shows. page_box() ties these together: the boxes are read through page_view,
 * clipped to one another, turned sideways if the options ask for it, and scaled to points last.
 */
#include "pdf/reader/page_boxes.h"

#include <array>
#include <cmath>

#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/reader/page_view.h"

namespace orvane::pdf {

// Writes left, bottom, right, top. The 1e9 bound keeps the cast to an integer in range; 612.0 is
// written as 612, while 595.28 goes through stream_number.
pdf_object box_value(const geometry::rect& box) {
    pdf_object a = pdf_object::array(made_blanks::between, 4);
    for (const double v : {box.left(), box.bottom(), box.right(), box.top()}) {
        // Most boxes lie on whole points, which need no rounding to write.
        if (std::fabs(v) < 1e9 && v == std::floor(v))
            a.push_back(pdf_object::integer(static_cast<std::int64_t>(v)));
        else
            a.push_back(pdf_object::number_text(geometry::stream_number(v)));
    }
    return a;
}

// `open` follows references, for the array and for each number in it. One bad value among the
// first four rejects the whole box.
std::optional<geometry::rect> read_rect(const pdf_object& value,
                                        const std::function<const pdf_object&(const pdf_object&)>& open,
                                        bool past_stray_parens) {
    const pdf_object& box = open(value);
    if (!box.is_array()) return std::nullopt;
    // Only the first four count; a fifth is passed over, as viewers do.
    std::array<double, 4> v{};
    std::size_t found = 0;
    for (const pdf_object& item : box.items()) {
        if (found == v.size()) break;
        // A skipped parenthesis takes no slot, so [0 0 ( 612 792] still gives four numbers.
        if (past_stray_parens && item.kind() == object_kind::other && item.source() == "(") continue;
        const auto number = open(item).number();
        if (!number || !std::isfinite(*number)) return std::nullopt;
        v[found++] = *number;
    }
    if (found < v.size()) return std::nullopt;
    return geometry::rect(v[0], v[1], v[2], v[3]);
}

// True for a number written with a point or exponent, even 90.0, and for one off the quarter
// turns, such as 45. 450 gives false, being a multiple of 90.
bool turn_read_apart(const pdf_object& rotate) {
    if (!rotate.is_number()) return false;
    if (rotate.source().find_first_of(".eE") != std::string_view::npos) return true;
    const auto degrees = rotate.number();
    return degrees && std::isfinite(*degrees) && std::fmod(*degrees, 90) != 0;
}

pdf_object whole_turn(const pdf_object& rotate) { return pdf_object::integer(page_turn(rotate.number())); }

// The result is finite and above zero, which in_units relies on when it divides by it.
double user_unit(std::optional<double> value) {
    return value && std::isfinite(*value) && *value > 0 ? *value : 1;
}

int page_turn(std::optional<double> rotate) {
    if (!rotate || !std::isfinite(*rotate) || std::fabs(*rotate) > 1e9) return 0;
    // Adding 360 brings a negative remainder into range: -90 becomes 270, and 450 becomes 90. The
    // 1e9 test above keeps the cast within an int.
    const int turn = (static_cast<int>(std::trunc(*rotate)) % 360 + 360) % 360;
    return turn % 90 == 0 ? turn : 0;
}

geometry::rect page_boxes::shown() const {
    std::optional<geometry::rect> r;
    // The first box present is the start and later ones clip it: media 0 0 612 792 with crop 50 50
    // 700 700 shows 50 50 612 700.
    for (const auto& box : {media, crop, bleed}) {
        if (!box) continue;
        if (!r) {
            r = *box;
            continue;
        }
        // A box that does not meet the page (a damaged or hand-edited
        // file's) is passed over, as viewers and Ghostscript pass it over.
        if (const geometry::rect common = r->intersect(*box); !common.empty()) r = common;
    }
    return r.value_or(default_page_box);
}

geometry::rect page_boxes::displayed() const {
    const geometry::rect r = shown();
    return turn == 90 || turn == 270 ? r.swapped() : r;
}

page_boxes read_page_boxes(reader_state& state, std::int64_t page, base::user_port& user) {
    return page_view(state, page, user).boxes();
}

// A box 612 wide with a unit of 2 becomes 1224 points wide.
geometry::rect in_points(const geometry::rect& box, double unit) {
    return unit == 1 ? box : box.transform({unit, 0, 0, unit, 0, 0});
}

geometry::rect in_units(const geometry::rect& box, double unit) {
    return unit == 1 ? box : box.transform({1 / unit, 0, 0, 1 / unit, 0, 0});
}

geometry::rect page_box(const reader_state& state, const page_boxes& boxes) {
    return in_points(state.options.rotation_swap ? boxes.displayed() : boxes.shown(), boxes.unit);
}

geometry::rect page_box(reader_state& state, std::int64_t page, base::user_port& user) {
    return page_box(state, read_page_boxes(state, page, user));
}

}  // namespace orvane::pdf
