#include "tools/marks/color_strip/color_strip_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/marks.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_writer.h"

namespace orvane {

namespace {

// An Angle or Size cell as the run's check read it whole (an empty one 0);
// a cell that is no number, which every run refuses first, holds none.
double cell_number(std::string_view cell) { return geometry::whole_number(cell).value_or(0); }

}  // namespace

double strip_position(std::string_view cell, double extent) {
    if (cell.empty()) return extent / 2;
    // The run has refused a cell that is no length and held one typed with
    // a unit's name as its millimetres: the exact length, not its two
    // decimals of points.
    const double v =
        geometry::to_points(geometry::length_in(cell, geometry::unit::mm).value_or(0), geometry::unit::mm);
    if (v < 0 || (v == 0 && cell.find('-') != std::string_view::npos)) return extent + v;
    return v;
}

int strip_text_size(std::string_view cell) {
    const double v = std::trunc(cell_number(cell));
    // A size no page could show is still a number the operator can take.
    constexpr double most = std::numeric_limits<int>::max();
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -most, most));
}

double strip_text_width(std::string_view utf8, int size) {
    const std::string bytes = pdf::to_windows_1252(utf8);
    return geometry::round_decimal(pdf::metrics_of(pdf::font_face::open_sans).width_1252(bytes, size), 2);
}

std::string strip_text_string(std::string_view utf8) {
    const std::string bytes = pdf::to_windows_1252(utf8);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        out += c;
    }
    return out;
}

std::string strip_text_fragment(const strip_item& item, double x, double y) {
    const int size = strip_text_size(item.size);
    const double w = strip_text_width(item.text, size);
    std::string t = "q " + geometry::move(x, y) + " ";
    const double angle = cell_number(item.angle);
    if (angle > 0) t += geometry::rotate_deg(angle) + " ";
    if (base::same_text(item.align, "Centre")) {
        t += geometry::move(w / -2, 0) + "\r";
    } else if (base::same_text(item.align, "Right")) {
        t += geometry::move(w / -1, 0) + "\r";
    }
    t += "BT /Tpage " + std::to_string(size) + " Tf 0 Tc 0 Tw 0 0 Td (" + strip_text_string(item.text) +
         ")Tj ET Q\r";
    return t;
}

std::string strip_item_fragment(const strip_item& item, double page_width, double page_height) {
    const double x = strip_position(item.x, page_width);
    const double y = strip_position(item.y, page_height);
    const double angle = cell_number(item.angle);
    if (base::same_text(item.type, "Color")) return geometry::register_colord(x, y, angle) + "\r";
    if (base::same_text(item.type, "CMYK")) return geometry::register_cmykd(x, y, angle) + "\r";
    if (base::same_text(item.type, "C+CMYK")) return geometry::register_ccmykd(x, y, angle) + "\r";
    if (base::same_text(item.type, "TEXT")) return strip_text_fragment(item, x, y);
    return {};
}

bool strip_draws_nothing(const std::vector<strip_item>& items) {
    // What an item draws depends on its Type alone, wherever it stands.
    return std::all_of(items.begin(), items.end(),
                       [](const strip_item& item) { return strip_item_fragment(item, 0, 0).empty(); });
}

pdf::new_page strip_page(pdf::reference parent, std::int64_t form_number, std::int64_t font_object,
                         double width, double height, pdf::reference contents) {
    pdf::new_page page;
    page.parent = parent.number;
    page.media = pdf::sheet_box(width, height);
    page.resources = pdf::page_resources(font_object, pdf::named_references("P", std::array{form_number}));
    page.contents = {contents.number};
    return page;
}

std::string strip_page_content(std::int64_t form_number, const std::vector<strip_item>& items, double width,
                               double height, std::vector<pdf::drawn_source>* drawn) {
    if (drawn) drawn->push_back({form_number, pdf::placement{}, std::nullopt});
    std::string content = "/P" + std::to_string(form_number) + " Do\r";
    for (const strip_item& item : items) content += strip_item_fragment(item, width, height);
    return content;
}

}  // namespace orvane
