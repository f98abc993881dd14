#pragma once
// A joined page: its size from the boxes of its group's entries, its page
// object naming the forms it draws, and its content: each entry placed side
// by side, stacked or merged, template pages behind or in front, and the
// cut marks of every placed page.

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "tools/pages/join/join_settings.h"

namespace orvane {

struct join_entry {
    std::int64_t number = 0;  // the source page's object number, 0 for a blank place
    double width = 0, height = 0;
};

struct join_page {
    std::vector<join_entry> entries;  // group order
    join_layout layout = join_layout::horizontal;
    double gutter = 0;  // points
    bool cut_marks = false;
    double bleed = 0;  // points
    // Template pages drawn at every step, by object number (0: none).
    std::int64_t back_template = 0, back_template_oe = 0;
    std::int64_t front_template = 0, front_template_oe = 0;
};

// The joined page's size: the entries' lengths along the layout plus the
// gutters, and across it the largest entry's, so no page is cut off.
std::pair<double, double> join_page_size(const join_page& p);

// The forms the joined page names: every entry (0 for a blank place), then
// `extra` (template or constant pages).
std::vector<std::int64_t> join_forms(const join_page& p, const std::vector<std::int64_t>& extra);
// The /XObject entries of those: each named once, blank places left out.
pdf::pdf_object join_xobjects(const join_page& p, const std::vector<std::int64_t>& extra);

// Where each entry (in group order) is drawn: its form's lower-left corner
// on the joined page. A merged page draws every entry at the origin.
std::vector<std::pair<double, double>> join_positions(const join_page& p);

// The content text, every line ended by CR. `placed` is told where each
// entry is drawn, by the offset the stream writes; the template pages
// drawn behind or in front of every step are the sheet's background and
// place no page.
std::string join_content(const join_page& p, std::vector<pdf::drawn_source>* placed = nullptr);

// The marks of one step (lines 1 to 8 as the step asks), without the
// surrounding "q" and "Q".
std::string join_mark_lines(double w, double h, double bleed, bool first, bool last, bool sides);

}  // namespace orvane
