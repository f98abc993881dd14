#pragma once
// The streams that draw the tiles: each tile's drawing (tile_content) is
// the same for its place on every page of one grid, so it is written once
// and every such tile lists it. A long file of pages alike costs one set of
// streams; the last few sets are kept, so that pages of a few sizes in turn
// share theirs too, and a file of many sizes holds no more than those.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "pdf/writer/pdf_output.h"
#include "tools/imposition/tile/tile_pages.h"
#include "tools/imposition/tile/tile_plan.h"

namespace orvane {

class tile_drawings {
public:
    tile_drawings(pdf::pdf_output& out, const tile_sheet& sheet) : out_(out), sheet_(sheet) {}
    // The streams of grid g's tiles, row by row from the bottom, each row
    // from the left, for the form turned `degrees` and the label's second
    // part `lead` on (tile_content); written now where no set kept
    // matches. Valid until the next call.
    const std::vector<pdf::reference>& of(const tile_grid& g, int degrees, double lead);
    // How many streams were written, and how many sets are kept.
    std::size_t streams_written() const { return written_; }
    std::size_t sets_kept() const { return sets_.size(); }
    static constexpr std::size_t most_kept = 8;

private:
    struct drawing_set {
        tile_grid grid;
        int degrees = 0;
        double lead = 0;
        std::vector<pdf::reference> streams;
    };
    pdf::pdf_output& out_;
    tile_sheet sheet_;
    std::deque<drawing_set> sets_;
    std::size_t written_ = 0;
};

// Whether tile_content draws the tiles of grids a and b alike.
bool same_tile_drawing(const tile_grid& a, const tile_grid& b);

}  // namespace orvane
