#include "tools/imposition/single_copy/single_copy_sheet_context.h"

#include <algorithm>

#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

// A PDF number: an optional sign, digits with at most one point, at least
// one digit.
bool plain_number(std::string_view t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    bool digit = false, point = false;
    for (char ch : t) {
        if (ch >= '0' && ch <= '9') digit = true;
        else if (ch == '.' && !point) point = true;
        else return false;
    }
    return digit;
}

}  // namespace

namespace sheet_text {

bool is_none(std::string_view row) { return sheets::is_none(row); }

std::string num(double v) { return geometry::short_number(geometry::round_decimal(v, 6)); }

double sp(const single_copy_sheet_context& c, double length) {
    return geometry::read_number(geometry::spoints(length, c.u()));
}

double pt(const single_copy_sheet_context& c, double length) {
    return geometry::read_number(geometry::points(length, c.u()));
}

double u_mm(const single_copy_sheet_context& c, double n) {
    return geometry::read_number(geometry::convert_units(geometry::short_number(n) + "mm", c.u()));
}

std::string colour(std::string_view cmyk) {
    if (base::trim_blanks(cmyk).empty()) return "0 0 0 1";
    return std::string(cmyk);
}

std::string size_text(std::string_view typed, std::string_view fallback) {
    const auto t = base::trim_blanks(typed);
    return plain_number(t) ? std::string(t) : std::string(fallback);
}

}  // namespace sheet_text

single_copy_sheet_context single_copy_sheet_context_for(single_copy_sheet_input in,
                                                        std::span<const std::int64_t> pages) {
    single_copy_sheet_context c;
    c.in = std::move(in);
    c.l = c.in.layout;
    if (c.in.plate.chosen() && !c.in.settings.opa) {
        // The grid hangs the gripper margin and its mark space below the
        // sheet's top edge; the marks beside it measure from its lower edge.
        // A manual layout keeps its own cells, and its marks stand on that
        // height above the bottom edge.
        c.l.ptm = c.in.plate.pl_g + c.l.msp;
        if (c.l.manual) {
            c.l.pbm = c.l.ptm;
        } else {
            const double block = double(c.l.orow) * c.l.ph + double(c.l.orow - 1) * c.l.ogy;
            c.l.pbm = c.l.osy - block - c.l.ptm;
        }
    }
    c.pg_width = c.in.pg_width * c.l.scalex;
    c.pg_height = c.in.pg_height * c.l.scaley;
    c.bar_room = std::min(sheet_text::pt(c, c.l.plm), 14.0);
    c.page_numbers.reserve(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        c.page_numbers.try_emplace(pages[i], static_cast<std::int64_t>(i) + 1);
    }
    return c;
}

}  // namespace orvane
