#include "pdf/page_tree_writer.h"

#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"

namespace orvane::pdf {

std::string page_tree_text(std::int64_t number, std::int64_t count, std::string_view kids) {
    return std::to_string(number) + " 0 obj\r<</Type /Pages /Count " + std::to_string(count) + " /Kids [" +
           std::string(kids) + "]>>\rendobj";
}

void write_page_tree(pdf_output& out, std::int64_t tree, std::string_view kids, std::int64_t count) {
    out.write_object(tree, page_tree_text(tree, count, kids));
}

void write_last_page_tree(tool_phase_context& c, std::int64_t tree, const page_attribute_lookup& inherited) {
    const auto& pages = c.state.pages;
    if (pages.empty()) {
        write_page_tree(c.out, tree, "", 0);
        return;
    }
    const std::int64_t last = reference_number(pages.back());
    if (pages.size() == 1) {
        write_page_tree(c.out, tree, pages.back() + " ", 1);
        return;
    }
    std::string kids;
    for (std::size_t j = 0; j + 1 < pages.size(); ++j) {
        kids += pages[j] + " " + std::to_string(tree + 1 + static_cast<std::int64_t>(j)) + " 0 R ";
    }
    const auto count = static_cast<std::int64_t>(2 * (pages.size() - 1));
    write_page_tree(c.out, tree, kids, count);

    page_rewrite_input input;
    input.parent = tree;
    input.inherited = inherited;
    input.page = last;
    const std::string content =
        get_object_content(new_object(get_object(c.state, last, c.user), input, page_object_form::parent_only));
    for (std::size_t j = 0; j + 1 < pages.size(); ++j) {
        const std::int64_t n = tree + 1 + static_cast<std::int64_t>(j);
        c.out.write_object(n, std::to_string(n) + " 0 obj\r" + content + "\rendobj");
    }
}

}  // namespace orvane::pdf
