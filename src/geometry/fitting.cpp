#include "geometry/fitting.h"

#include <bit>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "geometry/number_text.h"

namespace orvane::geometry {

double fit_slack_in(unit u) { return fit_slack / to_points(1, u); }

std::int64_t fitting_count(double room, double cell, double gutter, double reserved, double slack) {
    if (!(cell > 0) || !std::isfinite(cell) || !std::isfinite(gutter) || !std::isfinite(reserved)) return 0;
    const auto fits = [&](std::int64_t k) {
        return reserved + double(k) * cell + double(k - 1) * gutter <= room + slack;
    };
    // Never more cells than lie side by side in the room, whatever the
    // gutter: a negative one overlaps them, it does not add any.
    std::int64_t n = std::max<std::int64_t>(0, bounded_count(std::floor((room + slack) / cell)));
    if (n == 0 || fits(n)) return n;
    // A gutter as negative as the cell is wide makes fewer cells no smaller.
    if (!(cell + gutter > 0)) return 0;
    // The closed form lands next to the answer, so a tiny cell or a wide
    // gutter costs a step or two, never one step per cell.
    const double estimate = std::floor((room + slack - reserved + gutter) / (cell + gutter));
    if (estimate + 2 < double(n)) n = std::max<std::int64_t>(0, bounded_count(estimate) + 2);
    while (n > 0 && !fits(n)) --n;
    return n;
}

std::int64_t fitting_beside(double sheet, double margin, double cell, double gutter, double slack) {
    if (!(margin >= -slack)) return 0;
    return fitting_count(sheet, cell, gutter, margin, slack);
}

spread_cells spread_on_print_area(print_spread how, double sheet, double print, double near, double far,
                                  std::int64_t n, double cell, std::int64_t beside, double beside_cell) {
    spread_cells p;
    if (n <= 0) return p;
    const double room = print - near - far - double(beside) * beside_cell;
    const double cells = double(n) + double(beside);
    const double inset = (sheet - print) / 2;
    if (how == print_spread::centre_page) {
        p.gutter = (room - double(n) * cell) / cells;
        p.offset = inset + near + p.gutter / 2;
    } else {
        p.gutter = (room - double(n) * cell) / (cells + 1);
        p.offset = inset + near + p.gutter;
    }
    return p;
}

std::int64_t covering_count(double extent, double piece, double slack) {
    if (!(piece > 0) || !std::isfinite(extent) || !std::isfinite(piece)) return 0;
    if (!(extent > slack)) return 0;
    return bounded_count(std::ceil((extent - slack) / piece));
}

bool same_paper_side(double a, double b) {
    return fits_within(a, b, 2 * paper_side_overhang + fit_slack) &&
           fits_within(b, a, 2 * paper_side_overhang + fit_slack);
}

std::size_t cell_page(const rect_table& boxes) {
    struct size_key {
        std::uint64_t w, h;
        bool operator==(const size_key&) const = default;
    };
    struct size_hash {
        std::size_t operator()(const size_key& k) const {
            return std::hash<std::uint64_t>()(k.w) ^
                   (std::hash<std::uint64_t>()(k.h) * 0x9e3779b97f4a7c15ULL);
        }
    };
    struct seen {
        std::size_t count = 0, first = 0;
    };
    std::unordered_map<size_key, seen, size_hash> sizes;
    std::size_t best = 0, best_count = 0;
    // Pages of one size come in runs: the size last met answers most pages
    // without a lookup.
    std::optional<size_key> last;
    seen* last_seen = nullptr;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const rect& b = boxes[k];
        const size_key key{std::bit_cast<std::uint64_t>(b.width()), std::bit_cast<std::uint64_t>(b.height())};
        if (!last || !(*last == key)) {
            last = key;
            last_seen = &sizes.try_emplace(key, seen{0, k}).first->second;
        }
        // Among sizes as many pages share, the one met first.
        ++last_seen->count;
        if (last_seen->count > best_count || (last_seen->count == best_count && last_seen->first < best)) {
            best_count = last_seen->count;
            best = last_seen->first;
        }
    }
    return best;
}

std::optional<std::size_t> first_page_off(const rect_table& boxes, std::size_t cell) {
    if (cell >= boxes.size()) return std::nullopt;
    const rect& c = boxes[cell];
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const rect& box = boxes[k];
        if (!same_paper_side(box.width(), c.width()) || !same_paper_side(box.height(), c.height())) return k;
    }
    return std::nullopt;
}

bool one_paper_size(const rect_table& boxes) {
    return !boxes.empty() && !first_page_off(boxes, cell_page(boxes));
}

}  // namespace orvane::geometry
