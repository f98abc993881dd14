#include "tools/imposition/single_copy/single_copy_descriptions.h"

#include <algorithm>
#include <cstdlib>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "pdf/fonts.h"
#include "pdf/text_string.h"

namespace orvane {

namespace {

using geometry::read_number;

void replace_first(std::string& text, std::string_view placeholder, std::string_view by) {
    const auto at = base::find_ignoring_case(text, placeholder);
    if (at != std::string_view::npos) text.replace(at, placeholder.size(), by);
}

description_fields fields_of(const single_copy_sheet_context& c, const single_copy_side& side) {
    return {c.in.file_name, side.number(), c.in.side_count, c.in.date};
}

}  // namespace

std::string expand_description(std::string_view text, const description_fields& f) {
    std::string t(text);
    replace_first(t, "[filename]", f.file_name);
    replace_first(t, "[pageof]", std::to_string(f.side) + " of " + std::to_string(f.side_count));
    replace_first(t, "[page]", std::to_string(f.side));
    replace_first(t, "[date]", f.date);
    return t;
}

double description_text_rise(double size) {
    const auto& m = pdf::metrics_of(single_copy_mark_font);
    const double ascent = m.ascent, descent = std::abs(m.descent);
    return size * ascent / (ascent + descent) * 25.4 / 72 + 1;
}

double mark_text_width(std::string_view utf8, double size) {
    const auto& m = pdf::metrics_of(single_copy_mark_font);
    double sum = 0;
    for (unsigned char code : pdf::to_windows_1252(utf8)) sum += m.width_of(code);
    const double millimetres = sum / 1000 * 25.4 * (size / 72);
    return read_number(geometry::mm(millimetres));
}

std::string plate_description(const single_copy_sheet_context& c, const single_copy_side& side) {
    const auto& p = c.in.plate;
    if (!c.plate() || p.plate_desc.empty()) return {};
    const std::string t = expand_description(p.plate_desc, fields_of(c, side));
    const std::string size = sheet_text::size_text(p.plate_desc_size, "36");
    const double w = mark_text_width(t, read_number(size));
    const double x = sheet_text::pt(c, c.l.osx / 2) - w / 2;
    // Wrapped so that the registration colour stays off the placed pages.
    return "q 1 1 1 1 k BT /Tpage " + size + " Tf 0 Tc 0 Tw " + sheet_text::num(x) + " " +
           geometry::spoints(-p.pl_o / 2, c.u()) + " Td " + pdf::winansi_literal(t) + "Tj ET Q\r";
}

std::string job_description(const single_copy_sheet_context& c, const single_copy_side& side) {
    const auto& s = c.s();
    if (s.job_desc.empty()) return {};
    const std::string t = expand_description(s.job_desc, fields_of(c, side));
    const std::string size = sheet_text::size_text(s.job_desc_size, "10");
    const double g = sheet_text::u_mm(c, description_text_rise(read_number(size)));
    const double x = sheet_text::sp(c, c.l.osx - c.l.plm + g);
    const double y = sheet_text::sp(c, sheet_text::u_mm(c, 2) + c.l.pbm);
    return "q " + geometry::move(x, y) + " " + geometry::rotate_deg(-90) + "\r1 1 1 1 k BT /Tpage " + size +
           " Tf 0 Tc 0 Tw 0 0 Td " + pdf::winansi_literal(t) + "Tj ET Q\r";
}

}  // namespace orvane
