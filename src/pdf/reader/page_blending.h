#pragma once
// How a page blends: the space its own transparency group names. Read
// once for each page a copy draws, it is what decides which group a new
// page or sheet writes for the pages it shows.

#include <cstdint>

#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

enum class blending_space : std::uint8_t {
    none,       // no transparency group of its own: the page blends where it is printed
    unnamed,    // a group that names no space (/CS absent): the same space, as a group
    four_inks,  // /DeviceCMYK, or an ICC profile of four components
    other,      // any other space (grey, RGB, calibrated, Lab, an ICC profile of one or three)
};

struct page_blending {
    blending_space space = blending_space::none;
    bool isolated = false;  // the group says /I true
    bool operator==(const page_blending&) const = default;
};

// The blending of a page whose /Group entry is `group` (its value as the
// page holds it, a reference followed here; null or absent: none). A
// dictionary whose /S is not /Transparency groups nothing a reader blends.
page_blending group_blending(reader_state& state, const pdf_object* group);

// A blending in one byte, for a table of a file's pages, and back.
std::uint8_t packed(const page_blending& b);
page_blending unpacked_blending(std::uint8_t byte);

}  // namespace orvane::pdf
