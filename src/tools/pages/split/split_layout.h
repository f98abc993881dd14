#pragma once
// The split tool's layout: for each page whether it is dropped, kept whole
// or split; for a split page the length and start of every part along the
// cutting axis and the order in which the parts are written. Pure: the
// settings and the page boxes in, the part pages and the warnings out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/rect.h"
#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "tools/pages/split/split_settings.h"

namespace orvane {

struct page_part {
    double length = 0;  // along the cutting axis, points
    double shift = 0;   // start from the box's left (horizontal) or lower (vertical) edge
};

struct split_page {
    std::size_t index = 0;  // source page, from 0
    bool whole = false;     // not chosen: one part page of the whole page
    double pg_width = 0, pg_height = 0;
    std::vector<page_part> parts;  // in writing order, left-out blanks removed
};

struct split_layout {
    bool ok = false;
    std::string message;                // why the file is not split
    std::vector<std::string> warnings;  // shown, the file is still written
    std::vector<split_page> pages;      // pages that give part pages, in page order
    std::size_t part_pages = 0;
};

// `spno` is the fenced page list ("," n ","), used when All Pages is not
// chosen; `diff_size` whether the file's pages differ in size; `file`
// names the file a refusal's page is of, where a run reads more than one.
split_layout plan_split(const split_settings& s, geometry::unit u, const geometry::rect_table& page_dim,
                        bool diff_size, const std::string& spno, std::string_view file = {});

}  // namespace orvane
