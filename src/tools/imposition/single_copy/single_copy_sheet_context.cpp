#include "tools/imposition/single_copy/single_copy_sheet_context.h"

#include <algorithm>
#include <cmath>

#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace sheet_text {

bool is_none(std::string_view row) { return sheets::is_none(row); }

std::string colour(std::string_view cmyk) { return sheets::colour(cmyk); }

std::string size_text(const geometry::held_number& size, std::string_view fallback) {
    return sheets::size_text(size, fallback);
}

}  // namespace sheet_text

sheets::sheet_frame sheet_frame_of(const single_copy_sheet_context& c) {
    const auto& l = c.l;
    const auto u = c.u();
    return {u,     l.sheet_wd, l.sheet_ht,
            l.plm, l.pbm,      double(l.orow) * l.ph + double(l.orow - 1) * l.gutter_ht};
}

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
        c.l.ptm = geometry::to_points(c.in.plate.pl_g, c.u()) + c.l.msp;
        if (c.l.manual) {
            c.l.pbm = c.l.ptm;
        } else {
            const double block = double(c.l.orow) * c.l.ph + double(c.l.orow - 1) * c.l.gutter_ht;
            c.l.pbm = c.l.sheet_ht - block - c.l.ptm;
        }
    }
    c.pg_width = c.in.pg_width * c.l.scalex;
    c.pg_height = c.in.pg_height * c.l.scaley;
    // The job band's width is the margin in exact points, as the marks take
    // it, so a band as wide as the margin starts on the sheet's edge.
    c.bar_room = std::min(std::fabs(c.l.plm), 14.0);
    c.page_numbers.reserve(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        c.page_numbers.try_emplace(pages[i], static_cast<std::int64_t>(i) + 1);
    }
    return c;
}

}  // namespace orvane
