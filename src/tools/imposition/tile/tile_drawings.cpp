/*
 * Finds or writes the streams for a grid's tiles, matching grid, turn and lead exactly, so that
 * pages with the same drawings share one set.
 */
#include "tools/imposition/tile/tile_drawings.h"

namespace orvane {

bool same_tile_drawing(const tile_grid& a, const tile_grid& b) {
    return a.cols == b.cols && a.rows == b.rows && a.esx == b.esx && a.esy == b.esy &&
           a.page_width == b.page_width && a.page_height == b.page_height && a.htile == b.htile &&
           a.vtile == b.vtile;
}

const std::vector<pdf::reference>& tile_drawings::of(const tile_grid& g, int degrees, double lead) {
    for (const drawing_set& s : sets_)
        if (s.degrees == degrees && s.lead == lead && same_tile_drawing(s.grid, g)) return s.streams;
    // Sets leave in the order they were written, and a match does not renew one: a ninth set drops
    // the first even if it was just used.
    if (sets_.size() >= most_kept) sets_.pop_front();
    drawing_set& set = sets_.emplace_back();
    set.grid = g;
    set.degrees = degrees;
    set.lead = lead;
    set.streams.reserve(static_cast<std::size_t>(g.tile_count));
    for (std::int64_t r = 0; r < g.rows; ++r) {
        for (std::int64_t c = 0; c < g.cols; ++c) {
            // Callers index by row * cols + col: with three columns, row 1, column 2 is entry 5.
            set.streams.push_back(out_.add_stream({}, tile_content(g, sheet_, r, c, degrees, lead),
                                                  pdf::stream_line_end::in_bytes));
            ++written_;
        }
    }
    return set.streams;
}

}  // namespace orvane
