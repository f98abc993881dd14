#pragma once
// The objects of a "_text.pdf" file above the source's numbers, in the
// order the output document hands them out: the opacity state, the font's
// three objects, the "q" and "Q" streams, the page tree, each output page
// followed by its content, then the gradient's shading (its functions are
// numbered as they are written, after all of these).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/tool_run.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane {

struct add_text_numbering {
    pdf::reference opacity;
    pdf::font_objects font;
    pdf::reference q_stream, unq_stream;
    pdf::reference page_tree;
    pdf::object_numbers::sheet_numbers pages;
    std::int64_t shading = 0;  // 0: no gradient
};
// The numbers of `pages` output pages and, for two stops or more, a
// gradient of `gradient_stops` (its shading).
add_text_numbering number_add_text(pdf::object_numbers& numbers, std::int64_t pages,
                                   std::size_t gradient_stops);

tool_description add_text_tool_description();
// "<name> file created."
std::string add_text_created_text(std::string_view file_name);

// What one output page's dictionary names.
struct add_text_page_refs {
    std::int64_t form = 0;   // the source page's form object; 0: none
    pdf::pdf_object annots;  // the new page's /Annots value (null: none)
    double width = 0, height = 0;
    bool shading = false;  // the gradient is painted
};
pdf::new_page add_text_page(const add_text_numbering& n, std::size_t i, const add_text_page_refs& r);
// The page content: the form drawn, the stamp's state selected, the lines.
std::string add_text_page_content(std::int64_t form, std::string_view lines);
// The dictionary of a page's content stream: a blank after its one entry,
// the length the output document sets.
pdf::pdf_object add_text_content_dictionary();

}  // namespace orvane
