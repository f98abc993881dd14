#include "tools/pages/add_text/add_text_output.h"

#include <algorithm>
#include <array>

#include "geometry/number_text.h"
#include "pdf/page/page_writer.h"

namespace orvane {

namespace {
constexpr char cr = '\r';
}  // namespace

add_text_numbering number_add_text(pdf::object_numbers& numbers, std::int64_t pages,
                                   std::size_t gradient_stops) {
    add_text_numbering n;
    n.opacity = numbers.reserve();
    n.font = pdf::reserve_font_objects(numbers);
    n.q_stream = numbers.reserve();
    n.unq_stream = numbers.reserve();
    n.page_tree = numbers.reserve();
    n.pages = numbers.reserve_sheets(static_cast<std::size_t>(std::max<std::int64_t>(pages, 0)));
    if (gradient_stops >= 2) {
        n.shading = numbers.reserve().number;
    }
    return n;
}

tool_description add_text_tool_description() {
    tool_description t;
    t.key = "add_text";
    t.title = "Add Text";
    t.caption = "Add Text";
    t.prompt = "Select PDF files to add text";
    t.suffix = "_text.pdf";
    t.plural_prefix = "Text added to ";
    t.plural_text = " files.";
    t.help_key = "help_add_text";
    t.drag = drag_test::first_dots;
    return t;
}

std::string add_text_created_text(std::string_view file_name) {
    return std::string(file_name) + " file created.";
}

pdf::new_page add_text_page(const add_text_numbering& n, std::size_t i, const add_text_page_refs& r) {
    using pdf::pdf_object;
    const auto one = [](std::string_view name, std::int64_t number) {
        pdf_object d = pdf_object::dictionary();
        d.set(name, pdf_object::reference_to(number));
        return d;
    };
    pdf::new_page page;
    page.number = n.pages.pages[i].number;
    page.parent = n.page_tree.number;
    page.media = pdf::sheet_box(r.width, r.height);
    page.annots = r.annots;
    page.resources = pdf::page_resources(0, pdf::named_references("P", std::array{r.form}));
    if (r.shading) page.resources.set("Shading", one("Shorvane", n.shading));
    page.resources.set("Font", one("Fpage", n.font.dictionary.number));
    page.resources.set("ExtGState", one("GST", n.opacity.number));
    page.contents = {n.pages.contents[i].number};
    return page;
}

std::string add_text_page_content(std::int64_t form, std::string_view lines) {
    std::string out;
    // Without a form to draw, a "Do" would name a resource the page lacks.
    if (form != 0) out += "/P" + std::to_string(form) + " Do" + cr;
    out += std::string("/GST gs") + cr;
    out += lines;
    return out;
}

pdf::pdf_object add_text_content_dictionary() {
    return pdf::pdf_object::dictionary(pdf::made_blanks::after_each, 1);
}

}  // namespace orvane
