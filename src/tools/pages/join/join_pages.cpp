/*
 * Turns one group of source pages into the size, form names and content stream of its joined page.
 * The functions share no state: everything comes from the join_page passed in, with its lengths in
 * points. join_content takes its offsets from join_positions and its cut marks from
 * join_mark_lines, and draws forms by the names join_xobjects lists. The gutter is counted once
 * for the size and once for the positions, so a change to one needs the same change in the other.
 */
#include "tools/pages/join/join_pages.h"

#include <algorithm>

#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/page_writer.h"

namespace orvane {

using geometry::default_number;

std::pair<double, double> join_page_size(const join_page& p) {
    double along = 0, across_w = 0, across_h = 0;
    for (std::size_t j = 0; j < p.entries.size(); ++j) {
        const auto& e = p.entries[j];
        // The gap counts from the second entry on, so a single entry adds no gutter. Widths of 200
        // and 300 in a row with a gutter of 10 give 200 + 310 = 510.
        const double gap = j > 0 ? p.gutter : 0;
        if (p.layout == join_layout::horizontal) along += e.width + gap;
        if (p.layout == join_layout::vertical) along += e.height + gap;
        across_w = std::max(across_w, e.width);
        across_h = std::max(across_h, e.height);
    }
    switch (p.layout) {
        case join_layout::horizontal: return {along, across_h};
        case join_layout::vertical: return {across_w, along};
        default: return {across_w, across_h};
    }
}

// Zeros and repeats are kept: a page listed twice in its group comes out twice here.
std::vector<std::int64_t> join_forms(const join_page& p, const std::vector<std::int64_t>& extra) {
    std::vector<std::int64_t> forms;
    forms.reserve(p.entries.size() + extra.size());
    for (const auto& e : p.entries) forms.push_back(e.number);
    forms.insert(forms.end(), extra.begin(), extra.end());
    return forms;
}

// The prefix has to stay the one join_content writes before an object number in its Do lines.
pdf::pdf_object join_xobjects(const join_page& p, const std::vector<std::int64_t>& extra) {
    return pdf::named_references("P", join_forms(p, extra));
}

// Coordinates start at the step's own lower-left corner, so the caller moves there first. The flag
// first asks for the ticks on the left edge, last for those on the right edge, and sides for those
// at the bottom and top. With w 200 and b 10, the sides ticks stand at x 10 and x 190.
std::string join_mark_lines(double w, double h, double b, bool first, bool last, bool sides) {
    // The marks are 1 mm long, at its exact points.
    const double dn = geometry::to_points(1, geometry::unit::mm);
    const std::string d = default_number(dn);
    std::string t;
    if (first) {
        t += "0 " + default_number(b) + " m " + d + " " + default_number(b) + " l s\r";
        t += "0 " + default_number(h - b) + "  m " + d + " " + default_number(h - b) + " l s\r";
    }
    if (last) {
        t += default_number(w - dn) + " " + default_number(b) + " m " + default_number(w) + " " +
             default_number(b) + " l s\r";
        t += default_number(w - dn) + " " + default_number(h - b) + "  m " + default_number(w) + " " +
             default_number(h - b) + " l s\r";
    }
    if (sides) {
        t += default_number(b) + " 0 m " + default_number(b) + " " + d + " l s\r";
        t += default_number(w - b) + " 0 m " + default_number(w - b) + " " + d + " l s\r";
        t += default_number(b) + " " + default_number(h - dn) + " m " + default_number(b) + " " +
             default_number(h) + " l s\r";
        t += default_number(w - b) + " " + default_number(h - dn) + " m " + default_number(w - b) + " " +
             default_number(h) + " l s\r";
    }
    return t;
}

std::vector<std::pair<double, double>> join_positions(const join_page& p) {
    const std::size_t stacks = p.entries.size();
    std::vector<std::pair<double, double>> at(stacks);
    double x = 0, y = 0;
    for (std::size_t l = 1; l <= stacks; ++l) {
        // Vertical stacks the group from its last entry, at the bottom.
        const std::size_t drawn = p.layout == join_layout::vertical ? stacks - l : l - 1;
        // Results are stored by group index, not by drawing step. Heights 100, 200 and 300 stacked
        // with a gutter of 10 give y 520, 310 and 0, and the first entry ends at 620, the height
        // join_page_size returns.
        at[drawn] = {x, y};
        if (p.layout == join_layout::horizontal)
            x += p.entries[drawn].width + p.gutter;
        else
            y += p.entries[stacks - l].height + p.gutter;
    }
    return at;
}

std::string join_content(const join_page& p, std::vector<pdf::drawn_source>* placed) {
    const std::size_t stacks = p.entries.size();
    const auto at = join_positions(p);
    std::string t;
    for (std::size_t l = 1; l <= stacks; ++l) {
        const std::size_t drawn = p.layout == join_layout::vertical ? stacks - l : l - 1;
        const join_entry& e = p.entries[drawn];
        // Plain names, not a structured binding: the lambda below captures them.
        const auto x = at[drawn].first;
        const auto y = at[drawn].second;
        auto template_line = [&](std::int64_t number) {
            // The q and Q around each form undo its move, so every offset counts from the page's
            // origin and none adds to the one before.
            if (number != 0) t += "q " + geometry::move(x, y) + "/P" + std::to_string(number) + " Do Q\r";
        };
        template_line(p.back_template);
        template_line(p.back_template_oe);
        // A blank place draws no form and reports nothing to placed, but its template pages and
        // cut marks are still written.
        if (e.number != 0) {
            // The page stands where the written offset puts it.
            double dx = 0, dy = 0;
            if (p.layout == join_layout::merge)
                t += "/P" + std::to_string(e.number) + " Do\r";
            else
                t += "q " + geometry::move(x, y, dx, dy) + "/P" + std::to_string(e.number) + " Do Q\r";
            if (placed) placed->push_back({e.number, pdf::translation(dx, dy), std::nullopt});
        }
        template_line(p.front_template);
        template_line(p.front_template_oe);
        if (p.cut_marks) {
            // In a horizontal row only the first step gets left ticks and only the last gets right
            // ones, so none falls where two pages meet.
            if (p.layout != join_layout::merge) {
                t += "q " + geometry::move(x, y) + "\r";
                t += join_mark_lines(e.width, e.height, p.bleed, l == 1, l == stacks, true);
                t += " Q\r";
            } else if (l == stacks) {
                t += "q \r" + join_mark_lines(e.width, e.height, p.bleed, true, true, true) + " Q\r";
            }
        }
    }
    return t;
}

}  // namespace orvane
