/*
 * Reads destination arrays and rewrites them in place when their page moves to a new one. All of
 * it relies on fixed slots: the page at 0, the view name at 1, coordinates from 2 on, their
 * meaning set by the view. place_destination comes first and clamp_destination after it, because
 * placing may rename the view and moves the coordinates into the new page's space, where the
 * visible box is measured. shown_part computes such a box from the matrix that draws the page.
 */
#include "pdf/carry/destination_value.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/limits.h"
#include "geometry/number_text.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"

namespace orvane::pdf {

namespace {

bool holds_destination_at(const pdf_object& value, int depth) {
    // Nesting past the limit counts as holding no destination, which also bounds the recursion.
    if (depth > base::limits::max_tree_depth) return false;
    if (value.is_array()) {
        const std::vector<pdf_object>& items = value.items();
        // The first item is not checked, so a view name in second place is enough whatever stands
        // before it.
        if (items.size() >= 2 && items[1].is_name() && may_be_view_name(items[1].name_text())) return true;
        for (const pdf_object& item : items)
            if ((item.is_array() || item.is_dictionary()) && holds_destination_at(item, depth + 1))
                return true;
        return false;
    }
    if (!value.is_dictionary()) return false;
    for (const dictionary_entry& e : value.entries())
        if ((e.value.is_array() || e.value.is_dictionary()) && holds_destination_at(e.value, depth + 1))
            return true;
    return false;
}

}  // namespace

bool holds_destination(const pdf_object& value) { return holds_destination_at(value, 0); }

std::optional<destination_page> page_of_destination(std::string_view array) {
    const std::vector<std::string_view> items = array_items(array);
    if (items.empty()) return std::nullopt;
    const auto ref = as_reference(items.front());
    // Object number 0 is never a usable object in a PDF, so such a reference names no page. The
    // span returned points into the caller's text and is valid only as long as that text.
    if (!ref || ref->number <= 0) return std::nullopt;
    return destination_page{items.front(), ref->number, ref->generation};
}

std::optional<destination_page> page_of_destination(const pdf_object& array) {
    // One item is enough here: "[3 0 R]" gives page 3 although it has no view name.
    if (!array.is_array() || array.items().empty()) return std::nullopt;
    const pdf_object& first = array.items().front();
    if (!first.is_reference() || first.ref_number() <= 0) return std::nullopt;
    return destination_page{first.source(), first.ref_number(), first.ref_generation()};
}

bool is_fit_name(const pdf_object& value) {
    for (std::string_view fit : {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"})
        if (value.is_name(fit)) return true;
    return false;
}

namespace {

// `k` counts from the start of the array, so 2 is the first coordinate. A slot past the end gives
// nullopt, which lets short arrays be read without a check by the caller.
std::optional<double> coordinate(const pdf_object& array, std::size_t k) {
    const std::vector<pdf_object>& items = array.items();
    if (k >= items.size()) return std::nullopt;
    return items[k].number();
}

// A null that reads as a value: a null made of no text stands for an entry
// that reads as none, and a sound copy of the array leaves it out, which
// would shift the coordinates after it onto the wrong axis.
pdf_object coordinate_value(std::optional<double> v) {
    if (!v || !std::isfinite(*v)) return pdf_object::of("null");
    return pdf_object::number_text(geometry::fixed_number(*v, 2));
}

// Whether the matrix exchanges the axes (a quarter turn, with or without a
// mirror): x then follows y and y follows x.
bool swaps_axes(const placement& m) {
    // A quarter turn (a 0, b 1, c -1, d 0) compares 0 < 2 and swaps; the identity compares 2 < 0
    // and does not.
    return std::fabs(m.a) + std::fabs(m.d) < std::fabs(m.b) + std::fabs(m.c);
}

}  // namespace

destination_spot spot_of_destination(const pdf_object& array) {
    if (!array.is_array() || array.items().size() < 2) return {};
    const pdf_object& view = array.items()[1];
    if (view.is_name("XYZ")) return {coordinate(array, 2), coordinate(array, 3)};
    if (view.is_name("FitH") || view.is_name("FitBH")) return {std::nullopt, coordinate(array, 2)};
    if (view.is_name("FitV") || view.is_name("FitBV")) return {coordinate(array, 2), std::nullopt};
    if (view.is_name("FitR")) {
        const auto l = coordinate(array, 2), b = coordinate(array, 3), r = coordinate(array, 4),
                   t = coordinate(array, 5);
        // The middle needs all four edges: "/FitR 100 200 300 600" gives (200, 400), and with one
        // edge missing no spot is given.
        if (l && b && r && t) return {(*l + *r) / 2, (*b + *t) / 2};
    }
    return {};
}

void place_destination(pdf_object& array, std::int64_t new_page, const placement& m) {
    if (!array.is_array() || array.items().empty()) return;
    *array.edit_item(0) = pdf_object::reference_to(new_page);
    if (array.items().size() < 2) return;
    // A copy, not a reference: the array grows and its items are replaced below, while view_is
    // goes on asking for the original name.
    const pdf_object view_name = array.items()[1];
    const auto view_is = [&](std::string_view name) { return view_name.is_name(name); };
    // An /XYZ array is written whole: a left, top or zoom left out reads as
    // null, and a turn that moves a coordinate to the other axis needs the
    // place it moves to.
    if (view_is("XYZ"))
        while (array.items().size() < 5) array.push_back(pdf_object::of("null"));
    // By now the page is set and /XYZ is padded, so returning here still leaves an array that
    // leads to the new page. Under the identity the coordinates keep their text as written.
    if (m == placement{} || !is_usable(m)) return;
    const bool swap = swaps_axes(m);
    // One coordinate of a line or a corner whose other coordinate is
    // unknown: an axis-true matrix places each on its own, a turned one
    // puts the x of the page on the y of the sheet and back.
    const auto x_of = [&](double x) { return m.a * x + m.e; };
    const auto y_of = [&](double y) { return m.d * y + m.f; };
    // With a 0, b 1, c -1, d 0, e 792, f 0, a line at y 700 lands at x = -700 + 792 = 92.
    const auto x_from_y = [&](double y) { return m.c * y + m.e; };
    const auto y_from_x = [&](double x) { return m.b * x + m.f; };
    const auto set = [&](std::size_t k, std::optional<double> v) {
        if (k < array.items().size()) *array.edit_item(k) = coordinate_value(v);
    };
    if (view_is("XYZ")) {
        const auto x = coordinate(array, 2), y = coordinate(array, 3);
        // Only a full point can go through the whole matrix. With one coordinate known, a turn
        // moves it to the other slot and puts null where it was: under the matrix above "/XYZ null
        // 700" becomes "/XYZ 92 null".
        if (x && y) {
            double px = *x, py = *y;
            place_point(m, px, py);
            set(2, px);
            set(3, py);
        } else if (swap) {
            set(2, y ? std::optional<double>(x_from_y(*y)) : std::nullopt);
            set(3, x ? std::optional<double>(y_from_x(*x)) : std::nullopt);
        } else {
            if (x) set(2, x_of(*x));
            if (y) set(3, y_of(*y));
        }
        return;
    }
    const bool horizontal = view_is("FitH") || view_is("FitBH");
    if (horizontal || view_is("FitV") || view_is("FitBV")) {
        const auto v = coordinate(array, 2);
        const bool bounded = view_is("FitBH") || view_is("FitBV");
        // The view name changes even when the coordinate is null, since the line changes direction
        // either way. `horizontal` still describes the old view, so "/FitH 700" becomes "/FitV 92"
        // under the same matrix.
        if (swap) {
            *array.edit_item(1) =
                pdf_object::name(std::string(bounded ? "FitB" : "Fit") + (horizontal ? "V" : "H"));
            if (v) set(2, horizontal ? x_from_y(*v) : y_from_x(*v));
        } else if (v) {
            set(2, horizontal ? y_of(*v) : x_of(*v));
        }
        return;
    }
    if (view_is("FitR")) {
        const auto l = coordinate(array, 2), b = coordinate(array, 3), r = coordinate(array, 4),
                   t = coordinate(array, 5);
        if (!(l && b && r && t)) return;
        // All four corners are placed because a turn or mirror can make any of them the lowest or
        // the leftmost; taking the least and greatest keeps left below right and bottom below top.
        // Under that quarter turn "100 200 300 600" becomes "192 100 592 300".
        double xs[4] = {*l, *r, *l, *r}, ys[4] = {*b, *b, *t, *t};
        for (int k = 0; k < 4; ++k) place_point(m, xs[k], ys[k]);
        set(2, std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3])));
        set(3, std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3])));
        set(4, std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3])));
        set(5, std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3])));
    }
}

void clamp_destination(pdf_object& array, const geometry::rect& visible) {
    // An array without a coordinate, such as "[3 0 R /Fit]", has nothing to clamp.
    if (!array.is_array() || array.items().size() < 3) return;
    const pdf_object view_name = array.items()[1];
    const auto view_is = [&](std::string_view name) { return view_name.is_name(name); };
    const auto clamp_item = [&](std::size_t k, double low, double high) {
        const auto v = coordinate(array, k);
        // std::clamp is undefined when its low bound exceeds the high one, so an inverted box
        // changes nothing.
        if (!v || !std::isfinite(*v) || low > high) return;
        const double kept = std::clamp(*v, low, high);
        // Written only when the value moved, so a coordinate already inside keeps its exact text.
        if (kept != *v) *array.edit_item(k) = coordinate_value(kept);
    };
    const double l = visible.left(), r = visible.right(), b = visible.bottom(), t = visible.top();
    // In a box of 0 to 612 by 0 to 792, "/XYZ 50 900" becomes "/XYZ 50 792".
    if (view_is("XYZ")) {
        clamp_item(2, l, r);
        clamp_item(3, b, t);
    } else if (view_is("FitH") || view_is("FitBH")) {
        clamp_item(2, b, t);
    } else if (view_is("FitV") || view_is("FitBV")) {
        clamp_item(2, l, r);
    } else if (view_is("FitR")) {
        clamp_item(2, l, r);
        clamp_item(3, b, t);
        clamp_item(4, l, r);
        clamp_item(5, b, t);
    }
}

geometry::rect shown_part(const geometry::rect& visible, const placement& drawing, double width,
                          double height) {
    // Written as !(width > 0) so that a NaN size is turned away along with zero and negative ones.
    if (!is_usable(drawing) || !(width > 0) || !(height > 0)) return visible;
    const geometry::rect page = geometry::rect{0, 0, width, height}.transform(
        {drawing.a, drawing.b, drawing.c, drawing.d, drawing.e, drawing.f});
    // A 612 by 792 page drawn at half size with e 306 and f 0 covers 306 to 612 by 0 to 396, and
    // that is the part returned when `visible` is the full 612 by 792 sheet. An empty overlap
    // falls back to `visible`, which leaves clamp_destination a box to work with.
    const geometry::rect shown = page.intersect(visible);
    return shown.empty() ? visible : shown;
}

}  // namespace orvane::pdf
