#pragma once
// The settings of the rotate or flip tool, the rules its option groups run
// when a member is selected, the settings line of its step, and the pure
// page choice, pages and content streams of its output.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/rect.h"
#include "geometry/rect_table.h"
#include "pdf/lexer.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/page/page_writer.h"

namespace orvane {

struct rotate_settings {
    int rot_flip = 0;  // 0 Rotate, 1 Flip
    int h_v = 0;       // 0 Horizontal (left and right exchanged), 1 Vertical
    int rot = 0;       // angle row: 0 "90", 1 "180", 2 "270"
    int sindex = 2;    // 0 Odd, 1 Even, 2 All, 3 Select Pages, 4 Landscape, 5 Portrait
    std::string ex_pages;

    bool operator==(const rotate_settings&) const = default;
};

// The group rules: choosing Flip selects Horizontal; choosing Landscape or
// Portrait selects the angle "270".
void select_mode(rotate_settings& s, int member);
void select_axis(rotate_settings& s, int member);
void select_sides(rotate_settings& s, int member);

// "90", "180" or "270".
std::string_view rotate_angle_text(int row);

// "rotate_flip~1,0|hor_ver~1,0|rot~0|sides~0,0,1,0,0,0|ex_pages~".
std::string rotate_settings_line(const rotate_settings& s);
const scripts::settings_table<rotate_settings, scripts::no_form>& rotate_settings_table();
// A replayed line: each radio element reading 1 selects its member and runs
// its rule; the recorded angle is applied after the page choice, so a step
// recorded with Landscape and 180 replays at 180.
void apply_rotate_line(rotate_settings& s, std::string_view line,
                       const std::function<std::string(std::string_view)>& decode = {});
void write_rotate_step(base::line_writer& script, const rotate_settings& s);

// Which pages (by index) the settings change, from the pages' boxes as the
// reader gives them (turned pages exchanged).
std::vector<bool> rotate_req_pages(const rotate_settings& s, const geometry::rect_table& page_dim);

// The new page for a source page and its content stream.
struct rotate_page_input {
    pdf::reference parent;    // the new page tree
    pdf::reference contents;  // the page's content stream
    std::int64_t form = 0;    // the source page, its form object: "/P<form>"
    geometry::rect box;       // page_dim
    pdf::pdf_object annots;   // the new page's /Annots value (null: none)
    bool changed = false;     // in req_pages
};
pdf::new_page rotate_page(const rotate_settings& s, rotate_page_input in);
// The page's content stream, which draws the page's form mirrored for a
// flipped page, else where it stands (a turn is the new page's /Rotate,
// which viewers apply to its annotations and boxes as well); `drawn` is
// told the matrix it writes.
std::string rotate_content(const rotate_settings& s, const rotate_page_input& in,
                           std::vector<pdf::drawn_source>* drawn = nullptr);

}  // namespace orvane
