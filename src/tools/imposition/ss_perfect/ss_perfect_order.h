#pragma once
// Which half of which spread is each book page. Spreads of a saddle-stitched
// section are nested sheets, so the outermost spread carries the section's
// last and first page; a section breakup ("8x16,1x8+4,1x8") lists sections of
// a perfect-bound book, each saddle-stitched on its own, an item
// "outer+inner" folding an insert into the middle of its section.
//
// The result lists, for book pages 1, 2, 3 ..., the position of their half:
// position 2k-1 is the first (left or upper) half of spread k, 2k its second
// half; 0 for a book page no spread carries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// How a breakup's items are read.
enum class breakup_reading {
    // "count x size" or "count x outer+inner"; an item without "x" is no
    // section at all (the tool's window).
    sections,
    // "count x size", or a bare size that is one section; "+" has no meaning
    // (the document pages tool's older order).
    sizes_only,
};

// The breakup used for a file of `spreads` spreads: "1x" and twice the
// spread count when saddle-stitched or when the field is empty, else the
// field's text.
std::string effective_breakup(bool saddle_stitch, std::string_view field, std::int64_t spreads);

// The book page on every position, two per spread (first half, second half).
std::vector<std::int64_t> spread_sequence(std::string_view breakup,
                                          breakup_reading reading = breakup_reading::sections);

// The positions of book pages 1 ... N (N the sequence's length), found
// through an index of the sequence.
std::vector<std::int64_t> page_order(std::string_view breakup,
                                     breakup_reading reading = breakup_reading::sections);

// The order as the text "2,3,6,7,8,5,4,1".
std::string order_text(const std::vector<std::int64_t>& order);

// Nothing but an order that takes every half of `spreads` spreads exactly
// once can be written: otherwise the page tree and the pages written would
// disagree. The message names the book pages the breakup gives and the
// halves the file holds.
std::optional<std::string> check_order(const std::vector<std::int64_t>& order, std::int64_t spreads);

}  // namespace orvane
