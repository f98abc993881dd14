#pragma once
// A part page of the split tool: its page object, the clip and placement of
// the source page's form, and the slug line with its colour and field tags.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/units.h"
#include "pdf/lexer.h"
#include "pdf/page/page_writer.h"

namespace orvane {

// The values the slug's field tags take on one part page.
struct slug_fields {
    std::int64_t page = 0;       // "[page]": the part page's number in writing order, from 1
    std::string_view file_name;  // "[filename]"
    std::string_view date;       // "[date]"
    const std::vector<std::string>* var_page = nullptr;  // "[var]" records
    const std::vector<std::string>* var_data = nullptr;
};

// The runs of a slug text ("0 0 0 1 k (Job ) Tj ..."), each in its colour;
// text after a "[" with no "]" is printed as it stands.
std::string slug_runs(std::string_view desc, const slug_fields& f);

// The slug block: opening line, runs, closing text; empty for no text.
// `margin_points` is the slug margin in points (the vertical slug stands in
// it, turned).
std::string slug_block(std::string_view desc, double font_size, bool horizontal, double margin_points,
                       const slug_fields& f);

// The clip and placement lines of a part page of w × h points: form
// `form` ("/P<form>") moved back by the part's start and aside by the
// margin (points). `drawn` (when given) is told where the part draws the
// page: that move, clipped to the part.
std::string part_placement(double w, double h, bool horizontal, double shift, double margin,
                           std::int64_t form, std::vector<pdf::drawn_source>* drawn = nullptr);

// The part page of w × h points drawing form `form` as "/P<form>", naming
// the slug font as /Tpage.
pdf::new_page part_page(pdf::reference parent, double w, double h, std::int64_t font_obj, std::int64_t form,
                        pdf::reference contents);

}  // namespace orvane
