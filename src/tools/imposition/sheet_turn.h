#pragma once
// How a two-sided sheet goes back into the press for its second side, so
// that every back prints behind its own front with its head the same way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/page/catalog_table.h"
#include "pdf/reader/reader_state.h"

namespace orvane {

// Turned over its side edge, or tumbled over its gripper edge; `none` for a
// layout that backs its pages neither way (a custom one).
enum class sheet_turn { none, side, tumble };

// The edge the turn goes over, as the output's catalog names it for a
// viewer's two-sided print (pdf::sheet_duplex).
pdf::turn_edge turn_edge_of(sheet_turn t);

// The other turn: a block laid a quarter turn round on its sheet backs over
// the other edge.
sheet_turn crosswise(sheet_turn t);

// The one mirror of a two-sided sheet: where a box lies on the back, behind
// where it lies on the front. Along the axis the turn reverses (the width for
// a side turn, the height for a tumble), `start` and `extent` are the front
// box's near edge and size and `sheet` the sheet's length; the answer is the
// back box's near edge, the same distance in from the opposite edge. The
// other axis keeps its places.
constexpr double behind(double sheet, double start, double extent) { return sheet - start - extent; }

// "Turn over the side edge" or "Tumble over the gripper edge", as the sheet
// and the run's message say it; empty for `none`.
std::string_view sheet_turn_text(sheet_turn t);

// The sentence a two-sided run's message ends with: "Turn over the side
// edge." or "Tumble over the gripper edge."; empty for `none`.
std::string sheet_turn_sentence(sheet_turn t);
// The same after a CR, as it follows a file's sentence.
std::string sheet_turn_line(sheet_turn t);

// A job description as a two-sided sheet prints it, the turn after two
// blanks, as the signatures and centre pin sheets do: "Job [page]  Turn over
// the side edge". An empty description stays empty (the sheet prints
// none), and `none` adds nothing.
std::string described_turn(std::string_view job_desc, sheet_turn t);

// How far a back may pass its front's cell on each side and still be laid
// in it, centred: a point, less than any cutter holds, so that the
// roundings two producers write for one paper size (A4 as 595.28 x 841.89
// and as 595 x 842) back each other. Points.
inline constexpr double back_overhang = 1.0;

// The refusal of page `page` (from 1), `width` x `height` points, that fits
// its cell of `cell_w` x `cell_h` points in neither way: "Cannot impose
// page 2 of 210 x 297 mm in its cell of 148 x 210 mm."
std::string cell_refusal(std::int64_t page, double width, double height, double cell_w, double cell_h,
                         geometry::unit u);
// The same of a back held against its front's cell, which says so: "Cannot
// impose page 6 of 211.41 x 298.41 mm in its cell of 210 x 297 mm: page 6
// is the back of page 5 and prints in its cell."
std::string back_cell_refusal(std::int64_t page, std::int64_t front, double width, double height,
                              double cell_w, double cell_h, geometry::unit u);

// Whether a back's side of `back` points lies in its front's side of
// `front` points, the overhang on both ends allowed.
bool back_side_fits(double back, double front);

// How a back of `back_w` x `back_h` points stands in its front's place of
// `front_w` x `front_h` (both as laid, the front's place as the front fills
// it, never the larger cell it may stand in): as it is, turned a quarter
// (the way back_head_turn gives), or nowhere. The one rule of every
// two-sided path, so that a back passes its front by at most the overhang
// whatever else shares the sheet.
enum class back_stand { upright, turned, none };
back_stand back_stand_in(double front_w, double front_h, double back_w, double back_h);

// The clockwise quarter turn from its front's head at which a back turned a
// quarter to fit its front's cell shows its head as the finished piece
// shows it (seen through the sheet over its turn). A back stored turned a
// quarter (`stored`, 0 to 359 as a viewer shows it) shows its stored turn,
// so that the turn is undone and its content stands upright behind its
// front; any other (a landscape design behind a portrait card) shows it at
// 90 degrees, its head to the front's right. The product is the same
// whichever way the job is printed.
int back_head_turn(int stored);

// Each page's stored turn (page_view::turn) where back_head_turn may need
// it: a back (every second page) shaped unlike its front, which alone can
// be turned to fit its front's cell; the boxes no longer show it. 0 for
// every other page; empty where no back needs one. `box(k)` is page k's box.
template <typename Box>
std::vector<int> stored_back_turns(pdf::reader_state& reader, std::size_t count, Box&& box,
                                   base::user_port& user);
int stored_turn_of(pdf::reader_state& reader, std::size_t page, base::user_port& user);

template <typename Box>
std::vector<int> stored_back_turns(pdf::reader_state& reader, std::size_t count, Box&& box,
                                   base::user_port& user) {
    std::vector<int> turns;
    const auto wide = [&](std::size_t k) {
        const geometry::rect& b = box(k);
        return b.width() > b.height();
    };
    for (std::size_t k = 1; k < count; k += 2) {
        if (wide(k) == wide(k - 1)) continue;
        turns.resize(count, 0);
        turns[k] = stored_turn_of(reader, k, user);
    }
    return turns;
}

}  // namespace orvane
