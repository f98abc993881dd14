// The rectangle steps of links: the resize and scale tools' shift and
// factors, a placement as a step, the steps of a long file's pages, and
// the double-width page boxes (replace_size).

#include "pdf/carry/link_rectangle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/page_boxes.h"

namespace orvane::pdf {

// Turns resize fields, scale factors or a placement into a link_rectangle, whose kind tells
// transform_rect which of its numbers to read when it is applied to a /Rect. Input that gives no
// step leaves kind none, which transform_rect answers with nullopt. page_steps keeps such steps by
// page index. replace_size shares nothing with these and edits only the boxes in a page's text.
page_steps::page_steps(std::initializer_list<link_rectangle> steps) {
    for (const link_rectangle& step : steps) steps_.push_back(step);
}

void page_steps::resize(std::size_t pages) { steps_.resize(pages, link_rectangle{}); }

void page_steps::set(std::size_t page, const link_rectangle& step) {
    // Setting page 5 of a list of two grows it to six, and pages 2 to 4 get kind none.
    if (page >= steps_.size()) resize(page + 1);
    steps_.set(page, step);
}

link_rectangle resize_link_shift(const resize_link_fields& f) {
    link_rectangle r;
    if (base::trim_blanks(f.leftm).empty() && base::trim_blanks(f.bottomm).empty()) return r;
    r.how = link_rectangle::kind::shift;
    // The shift at its exact points: only the rectangle written is rounded.
    const auto in_points = [&](const std::string& field, bool signed_value) {
        const double length = geometry::to_points(geometry::read_number(field), f.unit);
        // Margins keep their sign, so a negative one moves links left or down; a size typed as
        // -200 counts as 200.
        return signed_value ? length : std::fabs(length);
    };
    // Margins are the shift itself, so they return before the anchor could halve or clear them.
    if (f.setsize == 0) {
        r.dx = in_points(f.leftm, true);
        r.dy = in_points(f.bottomm, true);
        return r;
    }
    switch (f.setsize) {
        case 1:
            r.dx = in_points(f.leftm, false) - f.pg_width;
            r.dy = in_points(f.rightm, false) - f.pg_height;
            break;
        case 2:
            r.dx = f.max_wd - f.pg_width;
            r.dy = f.max_ht - f.pg_height;
            break;
        case 3:
            r.dx = f.min_wd - f.pg_width;
            r.dy = f.min_ht - f.pg_height;
            break;
        // An unknown setsize leaves dx and dy 0 but the kind stays shift.
        default: break;
    }
    // Clamped first, since -1 % 3 is -1 and would miss the left column's case.
    const std::int64_t anchor = std::clamp<std::int64_t>(f.anchor_index, 0, 8);
    switch (anchor % 3) {
        case 0: r.dx = 0; break;
        case 1: r.dx /= 2; break;
        default: break;
    }
    // PDF's y grows upward, so a top anchor keeps the whole growth and a bottom one none. Growth
    // of 100 by 200 gives 50, 100 at anchor 4 and 0, 200 at anchor 0.
    switch (anchor / 3) {
        case 1: r.dy /= 2; break;
        case 2: r.dy = 0; break;
        default: break;
    }
    return r;
}

link_rectangle scale_link_factors(double csfh, double csfv) {
    // One bad factor discards both: 0.5 with 0 gives no step at all.
    link_rectangle r;
    // Factors of 0 (never computed) would shrink every link to a point.
    if (!(std::isfinite(csfh) && std::isfinite(csfv) && csfh > 0 && csfv > 0)) return r;
    r.how = link_rectangle::kind::scale;
    r.sx = csfh;
    r.sy = csfv;
    return r;
}

link_rectangle placed_link(const placement& m) {
    link_rectangle r;
    if (!is_usable(m) || m == placement{}) return r;
    r.how = link_rectangle::kind::place;
    r.matrix = m;
    return r;
}

std::optional<geometry::rect> transform_rect(const pdf_object& rect, const link_rectangle& how) {
    if (how.how == link_rectangle::kind::none) return std::nullopt;
    // Handed over before the array checks below, which serve shift and scale only.
    if (how.how == link_rectangle::kind::place) return place_rect(rect, how.matrix);
    if (!rect.is_array()) return std::nullopt;
    const std::vector<pdf_object>& items = rect.items();
    if (items.size() < 4) return std::nullopt;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // Items run x, y, x, y: a shift of 5, -3 turns [10 20 110 40] into [15 17 115 37].
        const bool x = i % 2 == 0;
        // An item that is no number counts as 0, as it always has.
        v[i] = items[i].number().value_or(0);
        if (how.how == link_rectangle::kind::shift)
            v[i] += x ? how.dx : how.dy;
        else
            v[i] *= x ? how.sx : how.sy;
        // A finite item can still overflow when scaled; one such result gives up the whole
        // rectangle.
        if (!std::isfinite(v[i])) return std::nullopt;
    }
    return geometry::rect(v[0], v[1], v[2], v[3]);
}

std::string replace_size(std::string_view page_text, double pg_width, double pg_height) {
    // A page of 300 by 400 gets [0 0 600 400] under each key.
    const pdf_object box = box_value(geometry::rect(0, 0, 2 * pg_width, pg_height));
    object_text_parts parts = parse_object_text(page_text);
    for (std::string_view key : {"MediaBox", "BleedBox", "ArtBox", "CropBox", "TrimBox"})
        parts.value.set(key, box);
    return parts.write();
}

}  // namespace orvane::pdf
