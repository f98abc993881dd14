/*
 * Writes flat page trees in which a source page may be listed more than once. Both tree forms
 * reserve the copies' numbers first, then write the tree that names them, and write the copies
 * last, each rewritten from the cached source object with its parent set to the new tree. The
 * pages' own objects are listed here but not written. The page order copy wraps the ordered form
 * in a phase, which it hands to write_copy with the page handling and catalog options.
 */
#include "pdf/page_tree_writer.h"

#include "pdf/lexer.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/page_view.h"

namespace orvane::pdf {

namespace {

// The object of a page rewritten from the source's `source` as a value: its
// cached value copied for the edit.
pdf_object rewritten_page(tool_phase_context& c, std::int64_t source, const page_rewrite_input& input,
                          page_object_form form) {
    auto parts = rewritten_page_object(c.state, source, input, form, c.user);
    return parts ? std::move(parts->value) : pdf_object();
}

}  // namespace

void write_last_page_tree(tool_phase_context& c, const page_attribute_lookup& inherited) {
    const auto& pages = c.state.pages;
    if (pages.size() <= 1) {
        c.out.add_page_tree(c.page_tree, pages);
        return;
    }
    // Three pages give the kids page 0, copy, page 1, copy; the last page's own object is not
    // listed.
    std::vector<reference> kids, copies;
    kids.reserve(2 * (pages.size() - 1));
    for (std::size_t j = 0; j + 1 < pages.size(); ++j) {
        copies.push_back(c.out.reserve());
        kids.push_back(pages[j]);
        kids.push_back(copies.back());
    }
    c.out.add_page_tree(c.page_tree, kids);

    // The box stays unset because the parent_only form returns before it reads one. One value then
    // serves every copy, as nothing in it depends on the copy's number.
    page_rewrite_input input;
    input.parent = c.page_tree.number;
    input.inherited = inherited;
    input.page = pages.back().number;
    const pdf_object copy = rewritten_page(c, input.page, input, page_object_form::parent_only);
    for (const reference at : copies) c.out.add(at, copy);
}

std::int64_t write_ordered_page_tree(tool_phase_context& c, const std::vector<std::size_t>& order,
                                     const page_attribute_lookup& inherited) {
    const auto& pages = c.state.pages;
    std::vector<bool> placed(pages.size(), false);
    std::vector<std::pair<reference, std::size_t>> copies;  // the copy, its page index
    std::vector<reference> kids;
    for (const std::size_t p : order) {
        // An index past the last page is skipped, so there may be fewer kids than entries in the
        // order.
        if (p >= pages.size()) continue;
        // The order 0, 1, 0 lists page 0, page 1 and one copy of page 0, and 1 is returned.
        if (!placed[p]) {
            placed[p] = true;
            kids.push_back(pages[p]);
            continue;
        }
        copies.emplace_back(c.out.reserve(), p);
        kids.push_back(copies.back().first);
    }
    c.out.add_page_tree(c.page_tree, kids);
    for (const auto& [at, p] : copies) {
        page_rewrite_input input;
        input.parent = c.page_tree.number;
        if (p < c.state.page_dim.size()) input.box = c.state.page_dim[p];
        input.box_exchanged = c.state.options.rotation_swap;
        input.inherited = inherited;
        input.page = pages[p].number;
        input.turn = page_view(c.state, input.page, c.user).turn();
        c.out.add(at, rewritten_page(c, input.page, input, page_object_form::full));
    }
    return static_cast<std::int64_t>(copies.size());
}

copy_result write_page_order_copy(const std::filesystem::path& pdf_out, reader_state& state,
                                  const std::vector<std::size_t>& order,
                                  const page_attribute_lookup& inherited, base::user_port& user) {
    copy_writer_options options;
    options.pages = page_handling::page_full;
    options.catalog = document_pages_catalog();
    const tool_phase phase = [&](tool_phase_context& c) -> std::optional<std::string> {
        write_ordered_page_tree(c, order, inherited);
        return std::nullopt;
    };
    bool warned = false;
    return write_copy(pdf_out, state, options, inherited, phase, user, warned);
}

}  // namespace orvane::pdf
