#include "tools/imposition/single_copy/single_copy_sheet_context.h"

#include <algorithm>
#include <cmath>

#include "sheet_marks/sheet_text.h"
#include "tools/imposition/sheet_turn.h"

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

namespace {

// The boxes of one side's cells on the sheet. A back's cells stand behind
// its front's, mirrored about the sheet's centre line, as the placement
// lays them.
std::vector<geometry::rect> cell_boxes(const single_copy_layout& l, bool back) {
    std::vector<geometry::rect> boxes;
    const auto cells = single_copy_cells(l, false);
    boxes.reserve(cells.size());
    for (const auto& cell : cells) {
        const bool across = l.manual ? cell.angle != 0 : false;
        const double w = l.manual ? (across ? l.card_ht : l.card_wd) : l.pw;
        const double h = l.manual ? (across ? l.card_wd : l.card_ht) : l.ph;
        const double x = back ? behind(l.sheet_wd, cell.x, w) : cell.x;
        boxes.emplace_back(x, cell.y, x + w, cell.y + h);
    }
    return boxes;
}

}  // namespace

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
    if (c.in.settings.sheet_centre) {
        // The lines run in the gaps between the cells placed, never through
        // a page.
        const auto frame = sheet_frame_of(c);
        const auto& colour = c.in.settings.cut_mark_color;
        c.centre_lines_front = sheets::lines_between_cells(frame, cell_boxes(c.l, false), colour);
        if (c.in.settings.duplex)
            c.centre_lines_back = sheets::lines_between_cells(frame, cell_boxes(c.l, true), colour);
    }
    if (c.in.settings.page_number) {
        c.page_numbers.reserve(pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i)
            c.page_numbers.emplace_back(pages[i], static_cast<std::int64_t>(i) + 1);
        // By number, then place: the first of a number's places is its own.
        std::sort(c.page_numbers.begin(), c.page_numbers.end());
        const auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
        c.page_numbers.erase(std::unique(c.page_numbers.begin(), c.page_numbers.end(), same),
                             c.page_numbers.end());
        c.page_numbers.shrink_to_fit();
    }
    return c;
}

std::int64_t single_copy_sheet_context::page_number_of(std::int64_t n) const {
    const auto it =
        std::lower_bound(page_numbers.begin(), page_numbers.end(), n,
                         [](const auto& entry, std::int64_t number) { return entry.first < number; });
    return it == page_numbers.end() || it->first != n ? 0 : it->second;
}

}  // namespace orvane
