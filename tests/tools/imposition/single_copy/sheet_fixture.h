#pragma once
// A sheet context for tests of the sheet pieces: a hand-set layout in
// millimetres (made points as the plan holds them), the window's defaults with every optional mark off.

#include <string>
#include <vector>

#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane::test {

inline single_copy_sheet_input sheet_input() {
    single_copy_sheet_input in;
    in.settings = single_copy_defaults(geometry::unit::mm);
    in.settings.cut_marks = false;
    in.unit = geometry::unit::mm;
    auto& l = in.layout;
    l.sheet_wd = 320, l.sheet_ht = 475;
    l.ocol = 1, l.orow = 1, l.stacks = 1;
    l.pw = l.card_wd = 210, l.ph = l.card_ht = 297;
    l.twd = 210, l.tht = 297;
    l.plm = 55, l.pbm = l.ptm = 89;
    in.pg_width = 595.28, in.pg_height = 841.89;
    in.file_name = "job.pdf";
    in.date = "05-03-2026";
    in.side_count = 2;
    return in;
}

// A layout set by hand in the run's unit as the plan holds it, in exact
// points.
inline single_copy_layout in_points(single_copy_layout l, geometry::unit u) {
    for (double* v : {&l.card_wd, &l.card_ht,  &l.bl,       &l.bll,       &l.blo,       &l.msp, &l.ssp,
                      &l.tsp,     &l.sheet_wd, &l.sheet_ht, &l.print_wd,  &l.print_ht,  &l.pw,  &l.ph,
                      &l.plm,     &l.pbm,      &l.ptm,      &l.gutter_wd, &l.gutter_ht, &l.twd, &l.tht})
        *v = geometry::to_points(*v, u);
    for (auto* cells : {&l.front, &l.back}) {
        for (auto& c : *cells) c.x = geometry::to_points(c.x, u), c.y = geometry::to_points(c.y, u);
    }
    return l;
}

// A length of the context's layout (points) in millimetres.
inline double mm_of(double points) { return geometry::from_points(points, geometry::unit::mm); }

// The context of a hand-set layout, its lengths taken in the input's unit.
inline single_copy_sheet_context sheet_context(single_copy_sheet_input in,
                                               const std::vector<std::int64_t>& pages = {}) {
    in.layout = in_points(std::move(in.layout), in.unit);
    return single_copy_sheet_context_for(std::move(in), pages);
}

inline int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Every "q" operator closed by a "Q", never more "Q" than open "q" at any
// point: tokens split at blanks and line ends, strings skipped.
inline bool q_balanced(const std::string& content) {
    int depth = 0;
    std::string token;
    bool in_string = false;
    auto end_token = [&] {
        if (token == "q") ++depth;
        if (token == "Q" && --depth < 0) return false;
        token.clear();
        return true;
    };
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char ch = content[i];
        if (in_string) {
            if (ch == '\\')
                ++i;
            else if (ch == ')')
                in_string = false;
            continue;
        }
        if (ch == '(') {
            if (!end_token()) return false;
            in_string = true;
            continue;
        }
        if (ch == ' ' || ch == '\r' || ch == '\n') {
            if (!end_token()) return false;
            continue;
        }
        token += ch;
    }
    return end_token() && depth == 0;
}

}  // namespace orvane::test
