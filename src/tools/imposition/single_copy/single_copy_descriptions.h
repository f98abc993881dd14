#pragma once
// The texts printed on single-copy sheet sides: the placeholder expansion of
// the plate and job descriptions, their measures, the plate description
// under the sheet and the job description beside the block of cells.

#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/page/fonts.h"
#include "sheet_marks/descriptions.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {

// The font every sheet text is set in, named /Tpage on the sheet pages; the
// writer embeds this face. The description helpers are the shared ones.
inline constexpr pdf::font_face single_copy_mark_font = sheets::mark_font;
using sheets::description_fields;
using sheets::description_string;
using sheets::description_text_rise;
using sheets::expand_description;
using sheets::mark_text_width;

// The plate description under the sheet (empty without a plate or text).
std::string plate_description(const single_copy_sheet_context& c, const single_copy_side& side);

// The job description standing on end beside the block (empty without text).
std::string job_description(const single_copy_sheet_context& c, const single_copy_side& side);

}  // namespace orvane
