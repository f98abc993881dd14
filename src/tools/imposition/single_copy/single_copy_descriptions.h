#pragma once
// The texts printed on single-copy sheet sides: the placeholder expansion of
// the plate and job descriptions, their measures, the plate description
// under the sheet and the job description beside the block of cells.

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/fonts.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

// The font every sheet text is set in, named /Tpage on the sheet pages; the
// writer embeds this face.
inline constexpr pdf::font_face single_copy_mark_font = pdf::font_face::open_sans_bold;

struct description_fields {
    std::string_view file_name;  // "[filename]"
    std::int64_t side = 0;       // "[page]"; "[pageof]" is "side of count"
    std::int64_t side_count = 0;
    std::string_view date;       // "[date]"
};

// Replaces the first "[filename]", "[pageof]", "[page]" and "[date]" (in that
// order, letter case ignored), each step searching what the one before left.
std::string expand_description(std::string_view text, const description_fields& f);

// The height the mark font's ascent reaches at `size` points, plus 1 mm, in
// millimetres.
double description_text_rise(double size);

// Width in points (two decimals) of a text in the mark font at `size`.
double mark_text_width(std::string_view utf8, double size);

// The plate description under the sheet (empty without a plate or text).
std::string plate_description(const single_copy_sheet_context& c, const single_copy_side& side);

// The job description standing on end beside the block (empty without text).
std::string job_description(const single_copy_sheet_context& c, const single_copy_side& side);

}  // namespace orvane
