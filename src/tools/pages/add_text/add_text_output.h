#pragma once
// The objects of a "_text.pdf" file above the source's numbers, and their
// numbering. With L the reader's last_obj: the opacity state L+1, the font
// L+2 to L+4, the "q" and "Q" streams L+5 and L+6, the page tree P = L+7,
// output page i at P+1+2i with its content at P+2+2i, and the gradient's
// objects from P+1+2N for N output pages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/object.h"
#include "tools/frame/tool_run.h"

namespace orvane {

struct add_text_numbering {
    std::int64_t last_obj = 0;  // L
    std::int64_t pages = 0;     // N

    std::int64_t opacity() const { return last_obj + 1; }
    std::int64_t font() const { return last_obj + 2; }
    std::int64_t q_stream() const { return last_obj + 5; }
    std::int64_t page_tree() const { return last_obj + 7; }
    std::int64_t page(std::int64_t i) const { return page_tree() + 1 + 2 * i; }
    std::int64_t content(std::int64_t i) const { return page_tree() + 2 + 2 * i; }
    std::int64_t shading() const { return page_tree() + 1 + 2 * pages; }
    std::vector<std::string> new_pages() const;
};

tool_description add_text_tool_description();
// "<name> file created."
std::string add_text_created_text(std::string_view file_name);

// What one output page's dictionary names.
struct add_text_page_refs {
    std::int64_t form = 0;  // the source page's form object; 0: none
    pdf::pdf_object annots;  // the new page's /Annots value (null: none)
    double width = 0, height = 0;
    bool shading = false;  // the gradient is painted
};
std::string add_text_page_object(const add_text_numbering& n, std::int64_t i, const add_text_page_refs& r);
// The page content: the form drawn, the stamp's state selected, the lines.
std::string add_text_page_content(std::int64_t form, std::string_view lines);
// The dictionary of a page's content stream: a blank after its one entry,
// the length the output document sets.
pdf::pdf_object add_text_content_dictionary();

}  // namespace orvane
