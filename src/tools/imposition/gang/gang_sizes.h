#pragma once
// The size-wise packing: the pages, the larger areas first, each at the
// lowest place (then the leftmost) that the pages placed before it leave
// free in the room the sheet gives them, upright where it fits so and else
// turned a quarter (or turned first, where that places more); the block of
// pages then hangs from a typed top margin and stands beside a typed left
// margin, or lies centred, and a page left off is tried again in the room
// the block leaves around it as it lies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet_marks/descriptions.h"
#include "sheet_marks/sheet_plate.h"
#include "tools/imposition/gang/gang_layout.h"

namespace orvane {

// Where the block of placed pages lies on the sheet, points from its lower
// left corner, and its size: every place is measured from the corner.
// Under a typed top margin the block's top stands on the margin's line (5
// mm lower with the colour strip), beside a typed left margin its left edge
// on the margin; otherwise it lies centred in the room the print area
// gives, and on a plate it stands above the gripper.
struct gang_block {
    double left = 0, bottom = 0;
    // Where a typed top margin stops the pages, points from the sheet's
    // bottom edge; without one the print area's top does.
    std::optional<double> ceiling;
    double width = 0, height = 0;
};

// The names of the margin fields in the refusals.
inline constexpr std::string_view gang_left_margin_field = "Left margin",
                                  gang_top_margin_field = "Top margin";
// The refusal of a typed margin in every packing. A margin is the
// distance of the pages from its own edge of the sheet (a back mirrors it
// on the opposite edge), so one nearer that edge than the print area's
// edge and the cut marks' reach would print where the press cannot: it is
// refused naming the least that keeps them in ("Left margin "4" puts the
// cut marks outside the print area; the least is 4.5 mm."); the size-wise
// strip stands in the 5 mm above the pages and keeps to the print area
// itself. One that leaves no room inside the print area past it is
// refused so: "Top margin "500" leaves no room on the sheet." On a plate
// the size-wise top margin plays no part. Both empty when the sheet holds
// both margins.
struct gang_margin_check {
    std::string outside, no_room;
    // Where `outside` names a least: the field and that least, in points.
    std::string_view field;
    double least = 0;
    bool held() const { return outside.empty() && no_room.empty(); }
};
gang_margin_check gang_check_margins(const gang_settings& settings, geometry::unit u,
                                     const sheets::plate& plate);

// How a size-wise sheet is written. The live writer opens a save at the
// block's corner, mirrors a back sheet (Back ticked: the block and every
// place) and draws cut marks, keeping the pages and their marks inside the
// print area; on the back of a two-sided run it draws each front's partner
// in its front's place (`backing`). The plain variant places the block by
// a bare translation inside the print area centred on the sheet, never
// mirrors and draws no marks ("/Pn Do Q").
struct gang_size_options {
    bool plain = false;
    gang_backing backing;
};

// The block and the pages placed in it. A page is left off only where no
// place the pages before it leave holds it either way round, so a page
// placed in a set is placed where it was in the set without the pages the
// set left off.
struct gang_size_sheet {
    gang_block block;
    gang_sheet sheet;
};
gang_size_sheet gang_pack_sizes(const gang_settings& settings, geometry::unit u,
                                const std::vector<gang_page>& pages, const gang_details& details,
                                const sheets::plate& plate, const gang_size_options& options = {});

// The size-wise sheet furniture, before the block shift: on a plate the
// sheet's shift onto it, the plate description and the colour patches;
// the registration marks and the top colour bar; the job description.
std::string gang_furniture(const gang_settings& settings, geometry::unit u, const gang_details& details,
                           gang_block block, const sheets::plate& plate,
                           const sheets::description_fields& fields);

// Writes the plain size-wise sheet by write_gang_sheet under `page_tree`,
// naming the forms only, and gives back the sheet laid out.
gang_sheet write_gang_plain_size_sheet(const gang_settings& settings, geometry::unit u,
                                       const std::vector<gang_page>& pages, const gang_details& details,
                                       pdf::pdf_output& out, pdf::reference page_tree);

}  // namespace orvane
