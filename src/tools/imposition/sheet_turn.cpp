/*
 * Maps a sheet turn to its catalog edge, its crosswise partner and its wording, and decides how a
 * back stands behind its front. The wording builds in steps: the sentence adds a full stop to the
 * bare text, and the line puts a CR before the sentence. Only stored_turn_of goes to the reader;
 * the rest works from its arguments alone.
 */
#include "tools/imposition/sheet_turn.h"

#include "geometry/fitting.h"
#include "pdf/reader/page_view.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

pdf::turn_edge turn_edge_of(sheet_turn t) {
    switch (t) {
        case sheet_turn::side: return pdf::turn_edge::side;
        case sheet_turn::tumble: return pdf::turn_edge::gripper;
        case sheet_turn::none: break;
    }
    return pdf::turn_edge::none;
}

sheet_turn crosswise(sheet_turn t) {
    switch (t) {
        case sheet_turn::side: return sheet_turn::tumble;
        case sheet_turn::tumble: return sheet_turn::side;
        case sheet_turn::none: break;
    }
    return sheet_turn::none;
}

std::string_view sheet_turn_text(sheet_turn t) {
    switch (t) {
        case sheet_turn::side: return "Turn over the side edge";
        case sheet_turn::tumble: return "Tumble over the gripper edge";
        case sheet_turn::none: break;
    }
    return {};
}

std::string sheet_turn_sentence(sheet_turn t) {
    // Without this return, `none` would give a lone full stop, and sheet_turn_line needs the same
    // guard against a lone CR.
    if (t == sheet_turn::none) return {};
    return std::string(sheet_turn_text(t)) + ".";
}

std::string sheet_turn_line(sheet_turn t) {
    if (t == sheet_turn::none) return {};
    return "\r" + sheet_turn_sentence(t);
}

std::string described_turn(std::string_view job_desc, sheet_turn t) {
    if (job_desc.empty() || t == sheet_turn::none) return std::string(job_desc);
    return std::string(job_desc) + "  " + std::string(sheet_turn_text(t));
}

bool back_side_fits(double back, double front) {
    // The back is centred, so the overhang counts once for each end: 2 points in all, before the
    // slack.
    return geometry::fits_within(back, front, 2 * back_overhang + geometry::fit_slack);
}

back_stand back_stand_in(double front_w, double front_h, double back_w, double back_h) {
    // Upright is tried first, so a nearly square back that fits both ways is not turned: 100 x 101
    // in 101 x 100 stays upright.
    if (back_side_fits(back_w, front_w) && back_side_fits(back_h, front_h)) return back_stand::upright;
    if (back_side_fits(back_h, front_w) && back_side_fits(back_w, front_h)) return back_stand::turned;
    return back_stand::none;
}

std::string cell_refusal(std::int64_t page, double width, double height, double cell_w, double cell_h,
                         geometry::unit u) {
    const auto shown = [u](double pts) { return sheets::length_text(geometry::from_points(pts, u)); };
    const std::string unit = geometry::unit_text(u);
    return "Cannot impose page " + std::to_string(page) + " of " + shown(width) + " x " + shown(height) +
           " " + unit + " in its cell of " + shown(cell_w) + " x " + shown(cell_h) + " " + unit + ".";
}

std::string back_cell_refusal(std::int64_t page, std::int64_t front, double width, double height,
                              double cell_w, double cell_h, geometry::unit u) {
    std::string text = cell_refusal(page, width, height, cell_w, cell_h, u);
    // Drops the full stop that cell_refusal ends with, so the sentence can run on; the two endings
    // must change together.
    text.pop_back();
    return text + ": page " + std::to_string(page) + " is the back of page " + std::to_string(front) +
           " and prints in its cell.";
}

// Only 270 is kept; 0, 90 and 180 all give 90.
int back_head_turn(int stored) { return stored == 270 ? 270 : 90; }

int stored_turn_of(pdf::reader_state& reader, std::size_t page, base::user_port& user) {
    // `page` counts from 0 and must be below reader.pages.size(), as the index is not checked
    // here.
    return pdf::page_view(reader, reader.pages[page].number, user).turn();
}

}  // namespace orvane
