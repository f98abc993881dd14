#include "tools/pages/add_text/add_text_output.h"

#include "geometry/number_text.h"

namespace orvane {

namespace {
constexpr char cr = '\r';
std::string ref(std::int64_t n) { return std::to_string(n) + " 0 R"; }
std::string header(std::int64_t n) { return std::to_string(n) + " 0 obj" + cr; }
}  // namespace

std::vector<std::string> add_text_numbering::new_pages() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(pages > 0 ? pages : 0));
    for (std::int64_t i = 0; i < pages; ++i) out.push_back(ref(page(i)));
    return out;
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

std::string add_text_one_operator_stream(std::int64_t number, char op) {
    return header(number) + "<</Length 1>>" + cr + "stream\r\n" + op + cr + "endstream" + cr + "endobj";
}

std::string add_text_page_tree(const add_text_numbering& n) {
    std::string kids;
    for (std::int64_t i = 0; i < n.pages; ++i) {
        if (i) kids += ' ';
        kids += ref(n.page(i));
    }
    return header(n.page_tree()) + "<</Type /Pages /Count " + std::to_string(n.pages) + " /Kids [" + cr +
           kids + "]>>" + cr + "endobj";
}

std::string add_text_page_object(const add_text_numbering& n, std::int64_t i, const add_text_page_refs& r) {
    std::string d = "<</Type /Page ";
    if (!r.annots.empty()) d += "/Annots " + r.annots;
    d += "/Parent " + ref(n.page_tree()) + " /MediaBox [0 0 " + geometry::fixed_number(r.width, 3) + " " +
         geometry::fixed_number(r.height, 3) + "] /Resources <</XObject <<";
    if (r.form != 0) d += "/P" + std::to_string(r.form) + " " + ref(r.form) + " ";
    d += ">>";
    if (r.shading) d += "/Shading<</Shorvane " + ref(n.shading()) + ">>";
    d += "/Font <</Fpage " + ref(n.font()) + ">> /ExtGState<</GST " + ref(n.opacity()) + ">>>> /Contents [" +
         ref(n.content(i)) + " ]>>";
    return header(n.page(i)) + d + cr + "endobj";
}

std::string add_text_page_content(std::int64_t form, std::string_view lines) {
    std::string out;
    // Without a form to draw, a "Do" would name a resource the page lacks.
    if (form != 0) out += "/P" + std::to_string(form) + " Do" + cr;
    out += std::string("/GST gs") + cr;
    out += lines;
    return out;
}

std::string add_text_content_object(std::int64_t number, std::string_view content) {
    return header(number) + "<</Length " + std::to_string(content.size()) + " >>" + cr + "stream\r\n" +
           std::string(content) + cr + "endstream" + cr + "endobj";
}

}  // namespace orvane
