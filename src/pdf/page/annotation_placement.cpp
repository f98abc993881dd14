#include "pdf/page/annotation_placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/page_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/text_string.h"

namespace orvane::pdf {

placement translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }

placement scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

placement turning(double degrees) {
    const double c = geometry::cos_deg(degrees), s = geometry::sin_deg(degrees);
    return {c, -s, s, c, 0, 0};
}

placement turned_at(double degrees, double x, double y) { return then(turning(degrees), translation(x, y)); }

placement page_turning(double width, double height, double degrees) {
    if (degrees == 0) return {};
    const placement turn = turning(degrees);
    if (degrees == 180) return then(turn, translation(width, height));
    if (degrees == 90) return then(turn, translation(0, width));
    if (degrees == 270 || degrees == -90) return then(turn, translation(height, 0));
    return turn;
}

placement then(const placement& m, const placement& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}

void place_point(const placement& m, double& x, double& y) {
    const double px = m.a * x + m.c * y + m.e;
    const double py = m.b * x + m.d * y + m.f;
    x = px;
    y = py;
}

bool is_usable(const placement& m) {
    for (const double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(v)) return false;
    return std::abs(m.a * m.d - m.b * m.c) > 1e-12;
}

bool keeps_orientation(const placement& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

double text_scale(const placement& m) { return std::min(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

bool scales_text(const placement& m) {
    const double scale = text_scale(m);
    return std::isfinite(scale) && scale > 0 && std::abs(scale - 1) >= 1e-6;
}

namespace {

// A placed coordinate, by the one number rule of what the pages carry.
pdf_object coordinate(double v) { return pdf_object::number_text(geometry::stream_number(v)); }

// The numbers of an array value, an item that is no number read as 0;
// nullopt for a value that is no array.
std::optional<std::vector<double>> numbers_of(const pdf_object& array) {
    if (!array.is_array()) return std::nullopt;
    std::vector<double> v;
    v.reserve(array.items().size());
    for (const pdf_object& item : array.items()) v.push_back(item.number().value_or(0));
    return v;
}

// A flat list of x y pairs placed point by point; an odd last number (a
// damaged list) is kept where it stands.
std::optional<pdf_object> place_points(const pdf_object& array, const placement& m) {
    auto v = numbers_of(array);
    if (!v || v->empty()) return std::nullopt;
    pdf_object out = pdf_object::array(made_blanks::between, v->size());
    for (std::size_t i = 0; i < v->size(); i += 2) {
        double x = (*v)[i];
        if (i + 1 == v->size()) {
            out.push_back(coordinate(x));
            break;
        }
        double y = (*v)[i + 1];
        place_point(m, x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
        out.push_back(coordinate(x));
        out.push_back(coordinate(y));
    }
    return out;
}

// A widget's frame width and font size are written to two decimals, as a
// field's text has always been sized.
constexpr int widget_size_decimals = 2;

// A widget on a page whose content turned a quarter or a half: a viewer
// that draws the field afresh (no appearance, or the form asks for new
// ones) sets its value by the widget's own turn, /MK /R, which turns with
// the page's content so the value stays upright with the page's text. A
// /MK given by reference is left as it is; other pages may share it.
void turn_widget(pdf_object& annotation, const placement& m) {
    if (!is_widget(annotation)) return;
    if (!(m.a * m.d - m.b * m.c > 0)) return;
    const double degrees = std::atan2(m.b, m.a) * 180 / M_PI;
    const long quarter = std::lround(degrees / 90);
    if (std::abs(degrees - 90.0 * static_cast<double>(quarter)) > 0.01) return;
    const long turn = ((quarter % 4) + 4) % 4 * 90;
    if (turn == 0) return;
    const pdf_object* mk = annotation.get("MK");
    if (mk && !mk->is_dictionary()) return;
    pdf_object given = mk ? *mk : pdf_object::dictionary();
    const pdf_object* r_entry = given.get("R");
    const std::int64_t old = r_entry ? r_entry->as_int().value_or(0) : 0;
    given.set("R", pdf_object::integer((((old + turn) % 360) + 360) % 360));
    annotation.set("MK", std::move(given));
}

// A widget whose box the placement scales: a viewer that draws the field
// afresh sets the value in its /DA font size, which would stay as large in
// the smaller box and lose lines and options. The size scales with the box
// (by its smaller axis, so every line still fits); a size of 0 fits the box
// by itself and stays. Its frame's width scales by the same factor, or the
// frame would be thinner or thicker than its share of the page.
void scale_widget(pdf_object& annotation, const placement& m) {
    if (!is_widget(annotation)) return;
    const double scale = text_scale(m);
    if (!scales_text(m)) return;
    const auto scaled_width = [scale](const pdf_object& width) -> std::optional<pdf_object> {
        const auto w = width.number();
        if (!w || !(*w > 0) || !std::isfinite(*w)) return std::nullopt;
        return pdf_object::number_text(geometry::stream_number(*w * scale, widget_size_decimals));
    };
    if (const pdf_object* bs = annotation.get("BS"); bs && bs->is_dictionary()) {
        if (const pdf_object* w = bs->get("W")) {
            if (auto scaled = scaled_width(*w)) *annotation.edit("BS")->edit("W") = std::move(*scaled);
        }
    } else if (const pdf_object* border = annotation.get("Border");
               border && border->is_array() && border->items().size() >= 3) {
        if (auto scaled = scaled_width(border->items()[2]))
            *annotation.edit("Border")->edit_item(2) = std::move(*scaled);
    }
    const pdf_object* da = annotation.get("DA");
    if (!da) return;
    const std::string bytes = string_token_bytes(da->source());
    // The operand of the last "Tf": the number just before it.
    std::size_t tf = std::string::npos;
    for (std::size_t at = bytes.find("Tf"); at != std::string::npos; at = bytes.find("Tf", at + 2)) {
        const bool alone =
            (at == 0 || is_pdf_white_space(static_cast<unsigned char>(bytes[at - 1]))) &&
            (at + 2 == bytes.size() || is_pdf_white_space(static_cast<unsigned char>(bytes[at + 2])) ||
             is_pdf_delimiter(static_cast<unsigned char>(bytes[at + 2])));
        if (alone) tf = at;
    }
    if (tf == std::string::npos) return;
    std::size_t end = tf;
    while (end > 0 && is_pdf_white_space(static_cast<unsigned char>(bytes[end - 1]))) --end;
    std::size_t start = end;
    while (start > 0 && !is_pdf_white_space(static_cast<unsigned char>(bytes[start - 1])) &&
           !is_pdf_delimiter(static_cast<unsigned char>(bytes[start - 1])))
        --start;
    const auto size = geometry::whole_number(bytes.substr(start, end - start));
    if (!size || !(*size > 0) || !std::isfinite(*size)) return;
    const std::string scaled = bytes.substr(0, start) +
                               geometry::stream_number(*size * scale, widget_size_decimals) +
                               bytes.substr(end);
    annotation.set("DA", pdf_object::string_text("(" + escape_page_text(scaled) + ")"));
}

}  // namespace

std::optional<geometry::rect> place_rect(const pdf_object& rect, const placement& m) {
    const auto r = read_rect(rect, [](const pdf_object& item) -> const pdf_object& { return item; });
    if (!r) return std::nullopt;
    for (const double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        if (!std::isfinite(v)) return std::nullopt;
    const geometry::rect placed = r->transform({m.a, m.b, m.c, m.d, m.e, m.f});
    for (const double v : {placed.left(), placed.bottom(), placed.right(), placed.top()})
        if (!std::isfinite(v)) return std::nullopt;
    return placed;
}

bool place_annotation(pdf_object& annotation, const placement& m) {
    const pdf_object* rect = annotation.get("Rect");
    if (!rect) return false;
    const auto placed = place_rect(*rect, m);
    if (!placed) return false;
    // Every key placed is one entry set, not another walk and copy of the
    // whole dictionary.
    annotation.set("Rect", box_value(*placed));
    for (std::string_view key : {"QuadPoints", "Vertices", "L", "CL"}) {
        const pdf_object* value = annotation.get(key);
        if (!value) continue;
        if (auto moved = place_points(*value, m)) annotation.set(key, std::move(*moved));
    }
    turn_widget(annotation, m);
    scale_widget(annotation, m);
    if (const pdf_object* ink = annotation.get("InkList"); ink && ink->is_array()) {
        pdf_object paths = pdf_object::array(made_blanks::between, ink->items().size());
        for (const pdf_object& path : ink->items()) {
            auto moved = place_points(path, m);
            paths.push_back(moved ? std::move(*moved) : path);
        }
        annotation.set("InkList", std::move(paths));
    }
    return true;
}

bool turn_appearance(pdf_object& dictionary, std::string_view text, const placement& m) {
    if (keeps_orientation(m) || !dictionary.is_dictionary() || !find_stream_data(text)) return false;
    placement own;
    if (const pdf_object* matrix = dictionary.get("Matrix")) {
        const auto v = numbers_of(*matrix);
        if (v && v->size() == 6) own = {(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]};
    }
    const placement turned = then(own, {m.a, m.b, m.c, m.d, 0, 0});
    pdf_object matrix = pdf_object::array(made_blanks::between, 6);
    for (const double x : {turned.a, turned.b, turned.c, turned.d, turned.e, turned.f}) {
        if (!std::isfinite(x)) return false;
        matrix.push_back(coordinate(x));
    }
    dictionary.set("Matrix", std::move(matrix));
    return true;
}

}  // namespace orvane::pdf
