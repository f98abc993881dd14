#include "tools/imposition/cell_centring.h"

#include <algorithm>
#include <cmath>

#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/sheet_turn.h"

namespace orvane {

// A page a rounding off its cell passes it by no more than a back may pass
// its front's.
static_assert(geometry::paper_side_overhang == back_overhang);

one_size_cell one_size_cell_of(const geometry::rect_table& boxes, geometry::unit u) {
    one_size_cell c;
    c.page = geometry::cell_page(boxes);
    const auto off = geometry::first_page_off(boxes, c.page);
    if (!off) return c;
    const geometry::rect& cell = boxes[c.page];
    const auto of_cell = [&cell](const geometry::rect& b) {
        return geometry::same_paper_side(b.width(), cell.width()) &&
               geometry::same_paper_side(b.height(), cell.height());
    };
    std::size_t pages_off = 0;
    for (std::size_t k = 0; k < boxes.size(); ++k) pages_off += of_cell(boxes[k]) ? 0 : 1;
    const geometry::rect& page = boxes[*off];
    const auto size = [u](const geometry::rect& b) {
        const auto shown = [u](double pts) { return sheets::length_text(geometry::from_points(pts, u)); };
        return shown(b.width()) + " x " + shown(b.height()) + " " + geometry::unit_text(u);
    };
    // "The others" holds only where the page named is the one page off;
    // where more are, the cell is named by the page whose size it is.
    const std::string others = pages_off == 1 ? "the others " : "page " + std::to_string(c.page + 1) + " ";
    c.refusal = std::string(different_sizes_text).substr(0, different_sizes_text.size() - 1) + ": page " +
                std::to_string(*off + 1) + " is " + size(page) + ", " + others + size(cell) + ".\r" +
                std::string(resize_pages_text);
    return c;
}

void cell_centring::note(std::int64_t form, double dx, double dy) {
    // Boxes of one size read alike to the bit, or apart by arithmetic noise
    // far below anything a press shows: no move.
    constexpr double none = 1e-6;
    if (std::fabs(dx) < none && std::fabs(dy) < none) return;
    offsets_.try_emplace(form, offset{dx, dy, dx < -none || dy < -none});
}

pdf::placement cell_centring::shift(std::int64_t form) const {
    const auto it = offsets_.find(form);
    return it == offsets_.end() ? pdf::placement{} : pdf::translation(it->second.x, it->second.y);
}

std::string cell_centring::shift_text(std::int64_t form) const {
    const auto it = offsets_.find(form);
    if (it == offsets_.end()) return {};
    return "1 0 0 1 " + geometry::stream_number(it->second.x) + " " + geometry::stream_number(it->second.y) +
           " cm ";
}

std::string cell_centring::draw_text(std::int64_t form) const {
    const std::string draw = "/P" + std::to_string(form) + " Do";
    const auto it = offsets_.find(form);
    if (it == offsets_.end()) return draw;
    const std::string clip = it->second.passes ? geometry::clip_box(0, 0, cell_w_, cell_h_) : std::string();
    return "q " + clip + shift_text(form) + draw + " Q";
}

std::optional<geometry::rect> cell_centring::clip(std::int64_t form, const pdf::placement& cell) const {
    const auto it = offsets_.find(form);
    if (it == offsets_.end() || !it->second.passes) return std::nullopt;
    double x0 = 0, y0 = 0, x1 = cell_w_, y1 = cell_h_;
    pdf::place_point(cell, x0, y0);
    pdf::place_point(cell, x1, y1);
    return geometry::rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

}  // namespace orvane
