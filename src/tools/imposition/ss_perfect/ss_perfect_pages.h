#pragma once
// The output pages of the saddle-stitch-to-perfect tool: one page per book
// page, half its spread's size, drawing the whole spread's form object
// shifted so that the wanted half lies on the page. Nothing is clipped: the
// page's MediaBox leaves the other half outside.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/page/page_writer.h"

namespace orvane {

enum class spread_split { horizontal, vertical };

struct half_page_input {
    pdf::reference parent;                       // the page tree
    pdf::reference content;                      // the page's content stream
    std::int64_t position = 0;                   // q: odd for the first half, even for the second
    std::int64_t form = 0;                       // the spread's object number, its form object's too
    double spread_width = 0, spread_height = 0;  // the spread's box as it shows
    spread_split split = spread_split::horizontal;
    bool turned = false;  // vertical split, last page, "Last Page Rotate" ticked
};

// The content line, ending with CR: "1 0 0 1 -612.250 0 cm /P4 Do".
// `drawn` (when given) is told where the page draws the spread: the half's
// part of it brought to the page's corner.
std::string half_page_content(const half_page_input& in, std::vector<pdf::drawn_source>* drawn = nullptr);

// The page, drawn by the content stream `in.content` (uncompressed, its
// length counting the line's final CR).
pdf::new_page half_page(const half_page_input& in);

}  // namespace orvane
