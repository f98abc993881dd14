// Every imposition tool's sheets against the print area, read back from the
// written file by the shared print-area check (qpdf's reading of every
// placed page and painted mark), never through a layout's own numbers: no
// copy and no cut mark outside the print area, the count the most the
// margins and the marks leave room for (worked by hand beside each row),
// each message word for word, and on every two-sided run the turn the
// message names is the one over which the back-up check finds every back
// behind its front. Small fixtures, shared between rows.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

enum class turn { none, side, tumble };
// How the written sheets pair: every sheet a front; fronts and backs on
// alternate sheets (duplex); or both on one sheet (work and turn or tumble).
enum class pairing { fronts, alternate, one_sheet };

struct area_row {
    const char* name;
    const char* tool;
    std::string line;
    int cards;
    double w, h;  // card, mm
    int rotate;
    double print_w, print_h;  // mm, centred on the sheet
    int per_sheet;            // pages placed on the first sheet; -1 unchecked
    std::string said;         // the run's whole last message; a refusal writes nothing
    turn t = turn::none;
    pairing pairs = pairing::fronts;
    bool head_to_foot = false;
    // The placed pages of every sheet stand as a block centred on it.
    bool centred = false;
};

const std::string side_line = "\rTurn over the side edge.";
const std::string tumble_line = "\rTumble over the gripper edge.";

std::string sc_made(const std::string& extra = "") {
    return "Single Copy cards_single.pdf file created." + extra;
}
std::string ups_made(int cols, int rows, const std::string& extra = "") {
    return "cards_ups.pdf file created with " + std::to_string(cols) +
           (cols == 1 ? " column and " : " columns and ") + std::to_string(rows) +
           (rows == 1 ? " row." : " rows.") + extra;
}
// The room kept for 1 mm cut marks at 1 mm, in millimetres.
std::string sc_room(int placed, int without) {
    return "\rThe room kept for the cut marks, 2 mm on each side, leaves " + std::to_string(placed) +
           " pages on a sheet; the print area holds " + std::to_string(without) + " without it.";
}
std::string ups_room(int placed, int without) {
    return "\rThe room kept for the cut marks, 2 mm on each side, leaves " + std::to_string(placed) +
           " copies on a sheet; the print area holds " + std::to_string(without) + " without it.";
}

// The default sheet: 320 x 475 mm, a print area of 315 x 450 (2.5 mm in at
// the sides, 12.5 at the head and foot), 1 mm cut marks 1 mm off the trim:
// 2 mm of marks' room beside every copy. Cards of 90 x 55 unless said.
//
// Single copy, 90 x 55 upright: 3 columns (270 + 4 of 315; 4 need 364) by
// 8 rows (440 + 4 of 450) = 24; turned, 5 x 4 (275 + 4 of 315; 360 + 4 of
// 450, 5 rows need 454) = 20. Without the marks turned holds 5 x 5 = 25.
// Center Individual page: each column gets (315 - 4) / 3 = 103.67 mm, the
// cards centred in it; each row (450 - 4) / 8 = 55.75 mm.
const std::vector<area_row>& rows() {
    static const std::vector<area_row> r = {
        {"single copy Center Individual page, one-sided", "single_copy", "duplex~0|centre_page~1", 48, 90, 55,
         0, 315, 450, 24, sc_made(sc_room(24, 25))},
        {"single copy Equal Margins, one-sided", "single_copy", "duplex~0|equal_margins~1", 48, 90, 55, 0,
         315, 450, 24, sc_made(sc_room(24, 25))},
        {"single copy Center Individual page, duplex", "single_copy", "duplex~1|centre_page~1", 48, 90, 55, 0,
         315, 450, 24, sc_made(side_line + sc_room(24, 25)), turn::side, pairing::alternate},
        {"single copy Equal Margins, duplex", "single_copy", "duplex~1|equal_margins~1", 48, 90, 55, 0, 315,
         450, 24, sc_made(side_line + sc_room(24, 25)), turn::side, pairing::alternate},
        // Vertical backs stand head to foot behind their fronts.
        {"single copy duplex Vertical", "single_copy", "duplex~1|hor_ver~0,1|centre_page~1", 48, 90, 55, 0,
         315, 450, 24, sc_made(side_line + sc_room(24, 25)), turn::side, pairing::alternate, true},
        // 85 x 55: 3 columns (255 + 4), 8 rows = 24; turned 5 (275 + 4) x 5
        // (425 + 4) = 25, the marks costing nothing: 50 cards a sheet.
        {"single copy 85 x 55 centred, duplex", "single_copy", "duplex~1|centre_page~1", 50, 85, 55, 0, 315,
         450, 25, sc_made(side_line), turn::side, pairing::alternate},
        // A6 105 x 148: 2 columns (210 + 4; 3 need 319) by 3 rows (444 + 4
        // of 450) = 6; turned 148 x 105: 2 x 4 (296 + 4; 420 + 4) = 8.
        // Without marks: upright 3 x 3 = 9 (315, 444).
        {"single copy A6 Equal Margins", "single_copy", "duplex~0|equal_margins~1", 8, 105, 148, 0, 315, 450,
         8, sc_made(sc_room(8, 9))},
        // A5 148 x 210: 2 x 2 (296 + 4; 420 + 4) = 4; turned 210 x 148: 1 x 3
        // (444 + 4). Without marks the same 4.
        {"single copy A5 Center Individual page, duplex", "single_copy", "duplex~1|centre_page~1", 8, 148,
         210, 0, 315, 450, 4, sc_made(side_line), turn::side, pairing::alternate},
        // A4 210 x 297: 1 x 1; turned 297 x 210: 1 x 2 (420 + 4).
        {"single copy A4 Center Individual page", "single_copy", "duplex~0|centre_page~1", 2, 210, 297, 0,
         315, 450, 2, sc_made()},
        // Cards turned a quarter, a half and three quarters lie as shown.
        {"single copy turned 90", "single_copy", "duplex~1|centre_page~1", 48, 90, 55, 90, 315, 450, 24,
         sc_made(side_line + sc_room(24, 25)), turn::side, pairing::alternate},
        {"single copy turned 180", "single_copy", "duplex~1|equal_margins~1", 48, 90, 55, 180, 315, 450, 24,
         sc_made(side_line + sc_room(24, 25)), turn::side, pairing::alternate},
        {"single copy turned 270", "single_copy", "duplex~0|centre_page~1", 48, 90, 55, 270, 315, 450, 24,
         sc_made(sc_room(24, 25))},
        // A print area 10 mm in: 300 x 455 on 320 x 475. 3 x 8 (274; 444 of
        // 455) = 24; turned 5 x 5 (279; 454 of 455) = 25.
        {"single copy print area 10 mm in", "single_copy", "duplex~1|centre_page~1|prt_wd~300|prt_ht~455", 50,
         90, 55, 0, 300, 455, 25, sc_made(side_line), turn::side, pairing::alternate},
        // 20 mm in: 280 x 435. 3 x 7 (274; 385 + 4, 8 need 444) = 21; turned
        // 5 x 4 (279; 364) = 20. Without marks 5 x 4 (275; 450 > 435) = 20 and
        // 3 x 7 = 21: nothing lost.
        {"single copy print area 20 mm in", "single_copy", "duplex~0|equal_margins~1|prt_wd~280|prt_ht~435",
         42, 90, 55, 0, 280, 435, 21, sc_made()},
        // A typed left margin at the least, 2.5 + 2 = 4.5 mm: the columns run
        // from 4.5 to 317.5 less 2: 3 (4.5 + 270 = 274.5). Bottom margin 14.5
        // (12.5 + 2): 8 rows, 14.5 + 440 = 454.5 of 460.5. Beside the margins
        // the marks cost nothing: turned 5 x 4 (313 / 55, 448 / 90) = 20.
        {"single copy margins at the least", "single_copy", "duplex~1|left_margin~4.5|top_margin~14.5", 48,
         90, 55, 0, 315, 450, 24, sc_made(side_line), turn::side, pairing::alternate},
        {"single copy left margin in the cut marks' room", "single_copy", "duplex~1|left_margin~4", 48, 90,
         55, 0, 315, 450, 0,
         "Left margin \"4\" puts the cut marks outside the print area; the least is 4.5 mm."},
        {"single copy left margin outside the print area", "single_copy", "duplex~0|left_margin~1", 48, 90,
         55, 0, 315, 450, 0, "Left margin \"1\" puts the pages outside the print area; the least is 4.5 mm."},
        {"single copy bottom margin outside the print area", "single_copy", "duplex~0|top_margin~0", 48, 90,
         55, 0, 315, 450, 0,
         "Bottom margin \"0\" puts the pages outside the print area; the least is 14.5 mm."},
        // A refused margin is quoted as the line typed it, not as the field
        // shows it (3.46, 10.00).
        {"single copy left margin typed with three decimals", "single_copy", "duplex~0|left_margin~3.456", 48,
         90, 55, 0, 315, 450, 0,
         "Left margin \"3.456\" puts the cut marks outside the print area; the least is 4.5 mm."},
        {"single copy bottom margin typed in cm", "single_copy", "duplex~0|top_margin~1cm", 48, 90, 55, 0,
         315, 450, 0, "Bottom margin \"1cm\" puts the pages outside the print area; the least is 14.5 mm."},
        // Without cut marks the print area's own edge is the least: 2.5 mm.
        {"single copy no cut marks, left margin at the print area", "single_copy",
         "duplex~0|cut_marks~0|left_margin~2.5", 48, 90, 55, 0, 315, 450, 24, sc_made()},
        // In cm and in: the same sheet typed in the unit, marks 0.1 cm, 0.04 in
        // (1.016 mm). In inches the sheet is 12.6 x 18.7 with 12.4 x 17.72
        // (2.54 mm in at the side, 12.45 at the foot); 3 x 8 cards.
        {"single copy in cm", "single_copy",
         "duplex~1|centre_page~1|sh_wd~32|sh_ht~47.5|prt_wd~31.5|prt_ht~45|bleed_length~0.1|bleed_offset~0.1|"
         "pref_unit~cm",
         48, 90, 55, 0, 315, 450, 24,
         sc_made(
             side_line +
             "\rThe room kept for the cut marks, 0.2 cm on each side, leaves 24 pages on a sheet; the print "
             "area holds 25 without it."),
         turn::side, pairing::alternate},
        {"single copy in inches", "single_copy",
         "duplex~0|equal_margins~1|sh_wd~12.6|sh_ht~18.7|prt_wd~12.4|prt_ht~17.72|bleed_length~0.04|"
         "bleed_offset~0.04|pref_unit~in",
         48, 90, 55, 0, 12.4 * 25.4, 17.72 * 25.4, 24,
         sc_made(
             "\rThe room kept for the cut marks, 0.08 in on each side, leaves 24 pages on a sheet; the print "
             "area holds 25 without it.")},
        {"single copy left margin in inches", "single_copy",
         "duplex~0|left_margin~0.1|sh_wd~12.6|sh_ht~18.7|prt_wd~12.4|prt_ht~17.72|bleed_length~0.04|"
         "bleed_offset~0.04|pref_unit~in",
         48, 90, 55, 0, 12.4 * 25.4, 17.72 * 25.4, 0,
         "Left margin \"0.1\" puts the cut marks outside the print area; the least is 0.18 in."},
        {"single copy left margin in inches typed with three decimals", "single_copy",
         "duplex~0|left_margin~0.123|sh_wd~12.6|sh_ht~18.7|prt_wd~12.4|prt_ht~17.72|bleed_length~0.04|"
         "bleed_offset~0.04|pref_unit~in",
         48, 90, 55, 0, 12.4 * 25.4, 17.72 * 25.4, 0,
         "Left margin \"0.123\" puts the cut marks outside the print area; the least is 0.18 in."},
        {"single copy one page with the marks' room, in inches", "single_copy",
         "duplex~0|sh_wd~12.6|sh_ht~18.7|prt_wd~12.4|prt_ht~17.72|bleed_length~0.04|bleed_offset~0.04|"
         "pref_unit~in",
         2, 224, 224, 0, 12.4 * 25.4, 17.72 * 25.4, 1,
         sc_made("\rThe room kept for the cut marks, 0.08 in on each side, leaves 1 page on a sheet; the "
                 "print area "
                 "holds 2 without it.")},

        // OPA dots stand their typed margins from the sheet's edges with
        // their white discs 2 mm round them: the defaults (3 and 13.5 mm)
        // set the discs 1 mm from the side and 11.5 from the foot, outside
        // the print area; the least are 2.5 + 2 = 4.5 and 12.5 + 2 = 14.5.
        {"single copy OPA at the defaults", "single_copy", "duplex~0|opa~1", 48, 90, 55, 0, 315, 450, 0,
         "Side Margin \"3\" puts the OPA marks outside the print area; the least is 4.5 mm."},
        {"single copy OPA top margin 0.1 under the least", "single_copy",
         "duplex~0|opa~1|s_margin~4.5|t_margin~14.4", 48, 90, 55, 0, 315, 450, 0,
         "Top Margin \"14.4\" puts the OPA marks outside the print area; the least is 14.5 mm."},
        // The dots keep 10.5 mm above the grid: 7 rows (385 + 2 + 10.5 of
        // 450) by 3 = 21; turned 5 x 4 = 20.
        {"single copy OPA at the least, duplex", "single_copy", "duplex~1|opa~1|s_margin~4.5|t_margin~14.5",
         42, 90, 55, 0, 315, 450, 21,
         sc_made(
             side_line +
             "\rThe room kept for the marks leaves 21 pages on a sheet; the print area holds 25 without it."),
         turn::side, pairing::alternate},
        // A manual layout the print area cannot hold is refused as typed
        // rows and columns are; one it holds is laid out inside it.
        {"single copy manual layout too wide", "single_copy", "layout~R P4 P4 P4|duplex~0", 12, 90, 55, 0,
         315, 450, 0,
         "Manual Layout \"R P4 P4 P4\": 4 columns of 90 mm need 360 mm; the print width is 315 mm."},
        {"single copy manual layout", "single_copy", "layout~R P3 L2 P3|duplex~0", 8, 90, 55, 0, 315, 450, 8,
         sc_made()},
        // 224 x 224: one a sheet with the marks' 4 mm (448 + 4 of 450), two
        // without.
        {"single copy one page with the marks' room", "single_copy", "duplex~0", 2, 224, 224, 0, 315, 450, 1,
         sc_made(
             "\rThe room kept for the cut marks, 2 mm on each side, leaves 1 page on a sheet; the print area "
             "holds 2 without it.")},

        // Multiple copies: the print area 315 x 450, marks 2 mm. Step and
        // repeat counts as single copy does: 3 x 8 = 24 upright cards.
        {"step and repeat Center Individual page", "ups", "duplex~0|centre_page~1", 2, 90, 55, 0, 315, 450,
         24, ups_made(3, 8, ups_room(24, 25))},
        {"step and repeat typed margins 0", "ups", "duplex~0|left_margin~0|top_margin~0", 2, 90, 55, 0, 315,
         450, 0, "Left margin \"0\" puts the copies outside the print area; the least is 4.5 mm."},
        {"step and repeat top margin in the marks' room", "ups", "duplex~0|top_margin~13", 2, 90, 55, 0, 315,
         450, 0, "Top margin \"13\" puts the cut marks outside the print area; the least is 14.5 mm."},
        {"step and repeat top margin typed in cm", "ups", "duplex~0|top_margin~1cm", 2, 90, 55, 0, 315, 450,
         0, "Top margin \"1cm\" puts the copies outside the print area; the least is 14.5 mm."},
        {"duplex OPA side margin typed with three decimals", "ups", "duplex~1|opa~1|s_margin~3.456", 2, 90,
         55, 0, 315, 450, 0,
         "Side Margin \"3.456\" puts the OPA marks outside the print area; the least is 4.5 mm."},
        {"duplex left margin 1", "ups", "duplex~1|left_margin~1", 2, 90, 55, 0, 315, 450, 0,
         "Left margin \"1\" puts the copies outside the print area; the least is 4.5 mm."},
        // From 4.5: 3 columns (274.5 of 315.5); from the top 14.5: 8 rows.
        {"duplex margins at the least", "ups", "duplex~1|left_margin~4.5|top_margin~14.5", 2, 90, 55, 0, 315,
         450, 24, ups_made(3, 8, side_line), turn::side, pairing::alternate},
        {"duplex Equal Margins turned 90", "ups", "duplex~1|equal_margins~1", 2, 90, 55, 90, 315, 450, 24,
         ups_made(3, 8, side_line + ups_room(24, 25)), turn::side, pairing::alternate},
        // The back-side file: every sheet a back, its block mirrored, the
        // left margin kept from the right edge. Beside 10 mm: 3 columns
        // (10 + 270 of 315.5) by 8 = 24; without the room turned 5 x 5.
        {"the back-side file", "ups", "duplex~0|back_side~1|left_margin~10", 2, 90, 55, 0, 315, 450, 24,
         "cards_back_ups.pdf file created with 3 columns and 8 rows." + side_line + ups_room(24, 25)},
        // Work and turn: fronts at the left, their backs mirrored at the
        // right, an even count of columns: 4 need 360 + 4 of 315, so 2 (a
        // front and its back) by 8 rows: 16 cards on one sheet.
        {"work and turn Center Individual page", "ups", "turn~1|centre_page~1", 2, 90, 55, 0, 315, 450, 16,
         ups_made(2, 8, side_line), turn::side, pairing::one_sheet},
        {"work and turn left margin 4", "ups", "turn~1|left_margin~4", 2, 90, 55, 0, 315, 450, 0,
         "Left margin \"4\" puts the cut marks outside the print area; the least is 4.5 mm."},
        {"work and turn left margin 0", "ups", "turn~1|left_margin~0", 2, 90, 55, 0, 315, 450, 0,
         "Left margin \"0\" puts the copies outside the print area; the least is 4.5 mm."},
        // From 4.5 at the left to its mirror 4.5 from the right: 2 columns
        // (180 + 4 of the 311 between the margins; 4 need 364) by 8 rows.
        {"work and turn left margin at the least", "ups", "turn~1|left_margin~4.5", 2, 90, 55, 0, 315, 450,
         16, ups_made(2, 8, side_line), turn::side, pairing::one_sheet},
        // Work and tumble: pairs up, an even count of rows: 3 columns by 8
        // rows (444 of 450).
        {"work and tumble Equal Margins", "ups", "tumble~1|equal_margins~1", 2, 90, 55, 0, 315, 450, 24,
         ups_made(3, 8, tumble_line), turn::tumble, pairing::one_sheet},
        {"work and tumble top margin 12.5", "ups", "tumble~1|top_margin~12.5", 2, 90, 55, 0, 315, 450, 0,
         "Top margin \"12.5\" puts the cut marks outside the print area; the least is 14.5 mm."},
        {"work and tumble top margin 4", "ups", "tumble~1|top_margin~4", 2, 90, 55, 0, 315, 450, 0,
         "Top margin \"4\" puts the copies outside the print area; the least is 14.5 mm."},
        {"work and tumble margins at the least", "ups", "tumble~1|left_margin~4.5|top_margin~14.5", 2, 90, 55,
         0, 315, 450, 24, ups_made(3, 8, tumble_line), turn::tumble, pairing::one_sheet},
        // Head-Head: every second row stands on its head, its backs too, so
        // a back stands behind its front over the turn the message names.
        {"duplex Head-Head", "ups", "duplex~1|head~1", 2, 90, 55, 0, 315, 450, 24,
         ups_made(3, 8, side_line + ups_room(24, 25)), turn::side, pairing::alternate},
        {"duplex Head-Head, 85 x 55", "ups", "duplex~1|head~1", 2, 85, 55, 0, 315, 450, -1,
         ups_made(5, 5, side_line), turn::side, pairing::alternate},
        {"duplex Head-Head beside typed margins", "ups", "duplex~1|head~1|left_margin~10|top_margin~20", 2,
         90, 55, 0, 315, 450, -1, ups_made(3, 8, side_line), turn::side, pairing::alternate},
        // A6 turned a quarter on the sheet: 2 x 4 (296 + 4; 420 + 4).
        {"duplex Head-Head A6", "ups", "duplex~1|head~1", 2, 105, 148, 0, 315, 450, 8,
         ups_made(2, 4, side_line + ups_room(8, 9)), turn::side, pairing::alternate},
        {"duplex Head-Head turned 90", "ups", "duplex~1|head~1", 2, 90, 55, 90, 315, 450, -1,
         ups_made(3, 8, side_line + ups_room(24, 25)), turn::side, pairing::alternate},
        // The window never lets Head-Head stand beside Work & Turn or Work &
        // Tumble; a step line that ticks both is refused by name, in either
        // order, whatever else it ticks.
        {"Head-Head and work and turn", "ups", "turn~1|head~1", 2, 90, 55, 0, 315, 450, 0,
         "Head-Head and Work & Turn cannot be used together."},
        {"work and turn and Head-Head", "ups", "head~1|duplex~1|turn~1", 2, 90, 55, 0, 315, 450, 0,
         "Head-Head and Work & Turn cannot be used together."},
        {"Head-Head and work and tumble", "ups", "duplex~1|tumble~1|head~1", 2, 90, 55, 0, 315, 450, 0,
         "Head-Head and Work & Tumble cannot be used together."},
        // A line is read in order: a later item unticks Work & Turn, which
        // took the place of the two-sided box, and Head-Head stands alone.
        {"work and turn unticked after Head-Head", "ups", "duplex~1|turn~1|head~1|turn~0", 2, 90, 55, 0, 315,
         450, 24, ups_made(3, 8, ups_room(24, 25))},
        {"duplex OPA at the defaults", "ups", "duplex~1|opa~1", 2, 90, 55, 0, 315, 450, 0,
         "Side Margin \"3\" puts the OPA marks outside the print area; the least is 4.5 mm."},
        {"duplex OPA side margin 0.1 under the least", "ups", "duplex~1|opa~1|s_margin~4.4|t_margin~14.5", 2,
         90, 55, 0, 315, 450, 0,
         "Side Margin \"4.4\" puts the OPA marks outside the print area; the least is 4.5 mm."},
        // A margin that carries the dots across the sheet sets the far dot's
        // disc past the far edge of the print area: the most is 320 - 2.5 -
        // 4 - 2 = 311.5 mm across, 475 - 12.5 - 4 - 2 = 456.5 up.
        {"duplex OPA side margin past the most", "ups", "duplex~1|opa~1|s_margin~311.6|t_margin~14.5", 2, 90,
         55, 0, 315, 450, 0,
         "Side Margin \"311.6\" puts the OPA marks outside the print area; the most is 311.5 mm."},
        {"duplex OPA top margin past the most", "ups", "duplex~1|opa~1|s_margin~4.5|t_margin~457", 2, 90, 55,
         0, 315, 450, 0,
         "Top Margin \"457\" puts the OPA marks outside the print area; the most is 456.5 mm."},
        {"duplex OPA at the least", "ups", "duplex~1|opa~1|s_margin~4.5|t_margin~14.5", 2, 90, 55, 0, 315,
         450, -1, ups_made(3, 8, side_line + ups_room(24, 25)), turn::side, pairing::alternate},
        {"step and repeat one copy with the marks' room", "ups", "duplex~0", 2, 224, 224, 0, 315, 450, 1,
         ups_made(
             1, 1,
             "\rThe room kept for the cut marks, 2 mm on each side, leaves 1 copy on a sheet; the print area "
             "holds 2 without it.")},
        {"mixed with duplex, left margin 1", "ups", "mixed~1|duplex~1|left_margin~1", 2, 90, 55, 0, 315, 450,
         0, "Left margin \"1\" puts the copies outside the print area; the least is 4.5 mm."},
        // The grid of 3 x 8 leaves 45 mm beside it and 10 above: no strip of
        // turned cards (55 wide) fits.
        {"mixed with duplex turned 180", "ups", "mixed~1|duplex~1", 2, 90, 55, 180, 315, 450, 24,
         "cards_ups.pdf file created with 24 cards." + side_line, turn::side, pairing::alternate},
        // The mixed layout's turned strip is spaced as its own cells, inside
        // the print area, the whole block centred. A5 on 460 x 640 mm, print
        // 440 x 620, marks 2 mm a side: 2 columns (296 + 4 of 440; 3 need
        // 448) by 2 rows (420 + 4 of 620) leave 200 above, where one row of
        // turned cards 148 high stands, 2 across (420 + 4 of 440): 6 cards.
        // Center Individual page spreads the grid's 2 columns over the
        // print width; the strip's 2 are spread as their own.
        {"mixed with duplex, Center Individual page, A5", "ups",
         "sh_wd~460|sh_ht~640|prt_wd~440|prt_ht~620|mixed~1|duplex~1|centre_page~1", 2, 148, 210, 0, 440, 620,
         6, "cards_ups.pdf file created with 6 cards." + side_line, turn::side, pairing::alternate, false,
         true},
        {"mixed with duplex, A5", "ups", "sh_wd~460|sh_ht~640|prt_wd~440|prt_ht~620|mixed~1|duplex~1", 2, 148,
         210, 0, 440, 620, 6, "cards_ups.pdf file created with 6 cards." + side_line, turn::side,
         pairing::alternate, false, true},
        {"mixed with duplex, Equal Margins, A5", "ups",
         "sh_wd~460|sh_ht~640|prt_wd~440|prt_ht~620|mixed~1|duplex~1|equal_margins~1", 2, 148, 210, 0, 440,
         620, 6, "cards_ups.pdf file created with 6 cards." + side_line, turn::side, pairing::alternate,
         false, true},
        {"mixed one-sided, Center Individual page, A5 turned 90", "ups",
         "sh_wd~460|sh_ht~640|prt_wd~440|prt_ht~620|mixed~1|duplex~0|centre_page~1", 2, 148, 210, 90, 440,
         620, 6, "cards_ups.pdf file created with 6 cards.", turn::none, pairing::fronts, false, true},
        {"mixed with duplex, Center Individual page, A5 turned 270", "ups",
         "sh_wd~460|sh_ht~640|prt_wd~440|prt_ht~620|mixed~1|duplex~1|centre_page~1", 2, 148, 210, 270, 440,
         620, 6, "cards_ups.pdf file created with 6 cards." + side_line, turn::side, pairing::alternate,
         false, true},
        // In inches: A5 is 5.83 x 8.27, marks 0.08 a side: 2 x 2 (11.82 and
        // 16.7 of 17.32 and 24.41) leave 7.87 above: one turned row of 2
        // (16.7 of 17.32).
        {"mixed with duplex, Center Individual page, A5 in inches", "ups",
         "pref_unit~in|sh_wd~18.11|sh_ht~25.2|prt_wd~17.32|prt_ht~24.41|bleed_length~0.04|bleed_offset~0.04|"
         "mixed~1|duplex~1|centre_page~1",
         2, 148, 210, 0, 17.32 * 25.4, 24.41 * 25.4, 6,
         "cards_ups.pdf file created with 6 cards." + side_line, turn::side, pairing::alternate, false, true},
        // 90 x 55 on 340 x 460, print 330 x 450: 3 columns (270 + 4) by 8
        // rows (440 + 4) leave 60 beside them: one column of turned cards 55
        // wide, 4 high (360 + 4 of 450): 28 cards.
        {"mixed with duplex, Center Individual page, a strip at the right", "ups",
         "sh_wd~340|sh_ht~460|prt_wd~330|prt_ht~450|mixed~1|duplex~1|centre_page~1", 2, 90, 55, 0, 330, 450,
         28, "cards_ups.pdf file created with 28 cards." + side_line, turn::side, pairing::alternate, false,
         true},
        {"mixed with duplex, a strip at the right", "ups",
         "sh_wd~340|sh_ht~460|prt_wd~330|prt_ht~450|mixed~1|duplex~1", 2, 90, 55, 0, 330, 450, 28,
         "cards_ups.pdf file created with 28 cards." + side_line, turn::side, pairing::alternate, false,
         true},
        {"multiple copies print area 20 mm in, in cm", "ups",
         "duplex~1|sh_wd~32|sh_ht~47.5|prt_wd~28|prt_ht~43.5|bleed_length~0.1|bleed_offset~0.1|pref_unit~cm",
         2, 90, 55, 0, 280, 435, 21, ups_made(3, 7, side_line), turn::side, pairing::alternate},

        // 3 mm of bleed lies inside each 90 x 55 page: the marks stand 1 mm
        // off the trim, inside the bleed, yet the room beside the cells is
        // kept as without it: the same 24 (25 without the room).
        {"single copy bleed 3 mm", "single_copy", "duplex~0|centre_page~1|bleed~3", 48, 90, 55, 0, 315, 450,
         24, sc_made(sc_room(24, 25))},
        {"step and repeat bleed 3 mm, cut marks", "ups", "duplex~0|equal_margins~1|bleed~3", 2, 90, 55, 0,
         315, 450, 24, ups_made(3, 8, ups_room(24, 25))},
        // 61 x 97.3 upright: 5 columns (305 + 4 of 315) by 4 rows (389.2 + 4)
        // = 20; turned 97.3 x 61: 3 (291.9 + 4) by 7 (427 + 4 of 450) = 21.
        // Without the room the same 21.
        {"duplex odd size 61 x 97.3", "ups", "duplex~1|centre_page~1", 2, 61, 97.3, 0, 315, 450, 21,
         ups_made(3, 7, side_line), turn::side, pairing::alternate},
        // A4 beside a 2.5 mm margin without marks: 1 column (2.5 + 210 of
        // 317.5) by 1 row; turned 297 x 210: 1 by 2 (420 of 450).
        {"step and repeat A4 without cut marks, left margin 2.5", "ups",
         "duplex~0|cut_marks~0|left_margin~2.5", 2, 210, 297, 0, 315, 450, 2, ups_made(1, 2)},
        // In inches: 12.4 x 17.72 less 0.08 of marks each side, A6 is 4.13 x
        // 5.83 in. Upright 2 x 3 (8.27; 17.48 of 17.56) = 6; turned 5.83 wide
        // 2 x 4 (11.65 of 12.24; 16.54) = 8: fronts and backs in pairs.
        {"work and turn A6 in inches", "ups",
         "turn~1|equal_margins~1|sh_wd~12.6|sh_ht~18.7|prt_wd~12.4|prt_ht~17.72|bleed_length~0.04|"
         "bleed_offset~0.04|pref_unit~in",
         2, 105, 148, 0, 12.4 * 25.4, 17.72 * 25.4, 8, ups_made(2, 4, side_line), turn::side,
         pairing::one_sheet},

        // The other tools lay out whole sheets of their own: signatures on
        // the default sheet and its print area, centre pin on spreads that
        // are all print area, tile on the default sheet.
        {"signatures, the default template", "signature", "", 16, 148, 210, 0, 315, 450, -1,
         "Folded Signature cards_8 Portrait.pdf file created." + side_line, turn::side, pairing::alternate},
        {"centre pin, saddle stitch", "centre_pin", "", 16, 148, 210, 0, 0, 0, -1,
         "Imposed file cards_imposed.pdf created." + side_line, turn::side, pairing::alternate},
        {"tile an A2 page", "tile", "", 1, 420, 594, 0, 315, 450, -1, "Tiled cards_tiled.pdf file created."},
        // Two-sided tiles name their turn (the cards' words, cut by the
        // tiles, cannot show which: the tile tests render it).
        {"tile two pages, duplex", "tile", "duplex~1", 2, 500, 700, 0, 315, 450, -1,
         "Tiled cards_tiled.pdf file created." + side_line},
        // Inches as the preferred unit: the step's default sheet is the same.
        {"tile two pages, duplex, in inches", "tile", "duplex~1|pref_unit~in", 2, 500, 700, 0, 315, 450, -1,
         "Tiled cards_tiled.pdf file created." + side_line},
        // One page has no page to back it: its tiles have blank backs.
        {"tile one page, duplex", "tile", "duplex~1", 1, 500, 700, 0, 315, 450, -1,
         "Tiled cards_tiled.pdf file created.\rPage 1 has no page to back it, so its tiles have blank "
         "backs."},
        // A section gap narrower than the marks' room beside the block keeps
        // that room: the cut marks and the description stay on the sheet,
        // which is all print area.
        {"signatures, a section gap of 2 mm", "signature", "signature_type~0|h_gap~2", 16, 105, 148, 0, 0, 0,
         -1, "Folded Signature cards_8 Portrait.pdf file created." + side_line, turn::side,
         pairing::alternate},
        {"signatures, a section gap of 5 mm and a description", "signature",
         "signature_type~3|h_gap~5|job_desc~Job 7", 16, 105, 148, 0, 0, 0, -1,
         "Folded Signature cards_16 Landscape (8 in 8).pdf file created." + tumble_line, turn::tumble,
         pairing::alternate},
    };
    return r;
}

const char* turn_text(turn t) { return t == turn::side ? "side" : t == turn::tumble ? "tumble" : "none"; }

class shared_fixtures {
public:
    const fs::path& of(int count, double w, double h, int rotate) {
        const std::string key = std::to_string(count) + "_" + std::to_string(w) + "_" + std::to_string(h) +
                                "_" + std::to_string(rotate);
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        const fs::path p = dir_ / (key + ".pdf");
        test::write_bytes(p, test::front_back_cards(count, w, h, rotate));
        return made_.emplace(key, p).first->second;
    }
    const fs::path& dir() const { return dir_.path(); }

private:
    test::temp_folder dir_;
    std::map<std::string, fs::path> made_;
};

// The rows of the tools `tool` names ("" for every tool but single copy
// and multiple copies).
void run_rows(const std::string& tool) {
    shared_fixtures fixtures;
    int n = 0;
    for (const auto& r : rows()) {
        const std::string own = r.tool;
        if (tool.empty() ? own == "single_copy" || own == "ups" : own != tool) continue;
        SCOPED_TRACE(std::string(r.name) + ": " + r.tool + " " + r.line);
        const fs::path folder = fixtures.dir() / ("run" + std::to_string(n++));
        fs::create_directory(folder);
        const fs::path in = folder / "cards.pdf";
        fs::copy_file(fixtures.of(r.cards, r.w, r.h, r.rotate), in);
        test::recording_user_port user;
        user.answers = {true, true, true};
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), r.tool, r.line, {in}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(), r.said);
        const fs::path out = run.reports[0].output;
        if (r.per_sheet == 0) {
            EXPECT_FALSE(run.reports[0].ok);
            EXPECT_TRUE(out.empty() || !fs::exists(out));
            continue;
        }
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        EXPECT_QPDF_CHECK_OK(out);
        test::print_area_rules rules{test::print_area_mm(r.print_w), test::print_area_mm(r.print_h)};
        // The sheet centre marks start ticked: lines from edge to edge of the
        // sheet (between the halves of work and turn or tumble), the one
        // piece of furniture these runs ask for.
        rules.sheet_lines_outside = true;
        // Single copy's lines run in the gaps between the cards placed.
        rules.sheet_lines_between_pages = own == "single_copy";
        const auto area = test::check_print_area(out, rules);
        EXPECT_TRUE(area.inside()) << area.text();
        if (r.per_sheet > 0 && !area.pages.empty()) {
            EXPECT_EQ(area.pages[0], r.per_sheet) << area.text();
        }
        if (r.centred) {
            const auto sizes = test::pdfinfo_page_sizes(out);
            ASSERT_EQ(sizes.size(), area.forms.size());
            for (std::size_t k = 0; k < sizes.size(); ++k) {
                double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
                for (const auto& f : area.forms[k]) {
                    const auto b = test::placed_rect(f.bbox, f.matrix);
                    x0 = std::min(x0, b[0]), y0 = std::min(y0, b[1]);
                    x1 = std::max(x1, b[2]), y1 = std::max(y1, b[3]);
                }
                EXPECT_NEAR((x0 + x1) / 2, sizes[k].width / 2, 0.02) << "sheet " << k + 1;
                EXPECT_NEAR((y0 + y1) / 2, sizes[k].height / 2, 0.02) << "sheet " << k + 1;
            }
        }
        if (r.line.find("cut_marks~0") == std::string::npos && !area.marks.empty()) {
            EXPECT_GT(area.marks[0], 0) << area.text();
        }
        if (r.t == turn::none) continue;
        const auto sheet_turn = r.t == turn::side ? test::sheet_turn::side : test::sheet_turn::tumble;
        for (int front = 1; front <= area.sheets(); front += r.pairs == pairing::alternate ? 2 : 1) {
            const int back = r.pairs == pairing::alternate ? front + 1 : front;
            if (back > area.sheets()) break;
            const auto b = test::check_backing(out, front, back, sheet_turn, 1.0, r.head_to_foot);
            EXPECT_GT(b.fronts, 0) << "sheet " << front << " over the " << turn_text(r.t);
            EXPECT_EQ(b.backed, b.fronts)
                << "sheet " << front << " over the " << turn_text(r.t) << ": " << b.text();
        }
    }
}

TEST(print_area_table, single_copy) { run_rows("single_copy"); }
TEST(print_area_table, multiple_copies) { run_rows("ups"); }
TEST(print_area_table, signatures_centre_pin_and_tile) { run_rows(""); }

// Center Individual page ticks the sheet centre mark: its lines run from edge
// to edge of the sheet in the gaps between the cards placed, read from the
// written file, never through a card. Each sheet carries one line between
// each two columns and each two rows of the grid (worked above each row).
TEST(print_area_table, single_copy_centre_lines_run_between_the_cards) {
    struct row {
        const char* line;
        int cards;
        double w, h;
        int lines;  // on every sheet
    };
    const row rows[] = {
        // 3 columns by 8 rows: 2 lines up the sheet, 7 across it.
        {"duplex~0|centre_page~1", 48, 90, 55, 9},
        {"duplex~1|centre_page~1", 48, 90, 55, 9},
        // A last sheet with 6 of its 24 cells filled keeps the grid's lines.
        {"duplex~0|centre_page~1", 30, 90, 55, 9},
        // A5 2 by 2: one line each way.
        {"duplex~1|centre_page~1", 8, 148, 210, 2},
        // A4 turned, 1 column by 2 rows: one line across.
        {"duplex~0|centre_page~1", 2, 210, 297, 1},
        // Equal Margins with the mark ticked by its own item.
        {"duplex~0|equal_margins~1|sheet_centre~1", 24, 90, 55, 9},
    };
    shared_fixtures fixtures;
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.line) + " on " + std::to_string(r.cards) + " cards");
        const fs::path folder = fixtures.dir() / ("lines" + std::to_string(n++));
        fs::create_directory(folder);
        const fs::path in = folder / "cards.pdf";
        fs::copy_file(fixtures.of(r.cards, r.w, r.h, 0), in);
        test::recording_user_port user;
        user.answers = {true, true, true};
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "single_copy", r.line, {in}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        const fs::path out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        test::print_area_rules rules{test::print_area_mm(315), test::print_area_mm(450)};
        rules.sheet_lines_outside = rules.sheet_lines_between_pages = true;
        const auto area = test::check_print_area(out, rules);
        EXPECT_TRUE(area.inside()) << area.text();
        ASSERT_EQ(area.sheet_lines.size(), area.pages.size());
        for (std::size_t k = 0; k < area.sheet_lines.size(); ++k)
            EXPECT_EQ(area.sheet_lines[k], r.lines) << "sheet " << k + 1 << ": " << area.text();
    }
}

}  // namespace
}  // namespace orvane
