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
    const std::string_view text = get_object(c.state, source, c.user);
    if (text.empty()) return {};
    // The full form and a page with comments are written as one cleaned
    // text, which the value then stands for.
    if (form == page_object_form::full || text.find('%') != std::string_view::npos)
        return pdf_object::parse_owned(get_object_content(new_object(c.state, source, input, form, c.user)));
    pdf_object page = cached_parts(c.state, source, text).value;
    make_turn_whole(c.state, page);
    rewrite_page(page, input, form);
    return page;
}

}  // namespace

void write_last_page_tree(tool_phase_context& c, const page_attribute_lookup& inherited) {
    const auto& pages = c.state.pages;
    if (pages.size() <= 1) {
        c.out.add_page_tree(c.page_tree, pages);
        return;
    }
    std::vector<reference> kids, copies;
    kids.reserve(2 * (pages.size() - 1));
    for (std::size_t j = 0; j + 1 < pages.size(); ++j) {
        copies.push_back(c.out.reserve());
        kids.push_back(pages[j]);
        kids.push_back(copies.back());
    }
    c.out.add_page_tree(c.page_tree, kids);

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
        if (p >= pages.size()) continue;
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

std::unordered_set<std::int64_t> page_closure(reader_state& state, const std::vector<std::size_t>& pages,
                                              const page_attribute_lookup& inherited, base::user_port& user) {
    std::unordered_set<std::int64_t> needed;
    state.got_objects.clear();
    state.got_set.clear();
    auto walk = [&](std::int64_t start) {
        get_page_objects(state, start, user);
        needed.insert(state.page_objects.begin(), state.page_objects.end());
    };
    for (const std::size_t p : pages) {
        if (p >= state.pages.size()) continue;
        const std::int64_t n = state.pages[p].number;
        if (needed.count(n) == 0) walk(n);
        // Inherited attributes move onto the rewritten page; what they name
        // must come along, though the walk never climbs the old tree.
        if (inherited) {
            for (const std::string_view key : page_view::inheritable) {
                for_each_reference(inherited(n, key), [&](std::int64_t r) {
                    if (needed.count(r) == 0) walk(r);
                });
            }
        }
    }
    // The catalog's text begins with its number.
    const std::string_view root = state.root_object;
    const std::size_t start = skip_white_space(root, 0);
    std::size_t end = start;
    while (end < root.size() && root[end] >= '0' && root[end] <= '9') ++end;
    if (const auto catalog = as_integer(root.substr(start, end - start))) walk(*catalog);
    return needed;
}

copy_result write_page_order_copy(const std::filesystem::path& pdf_out, reader_state& state,
                                  const std::vector<std::size_t>& order,
                                  const page_attribute_lookup& inherited, base::user_port& user) {
    const std::unordered_set<std::int64_t> needed = page_closure(state, order, inherited, user);
    copy_writer_options options;
    options.pages = page_handling::page_full;
    options.catalog = document_pages_catalog();
    options.keep_object = [&needed](std::int64_t n) { return needed.count(n) != 0; };
    const tool_phase phase = [&](tool_phase_context& c) -> std::optional<std::string> {
        write_ordered_page_tree(c, order, inherited);
        return std::nullopt;
    };
    bool warned = false;
    return write_copy(pdf_out, state, options, inherited, phase, user, warned);
}

}  // namespace orvane::pdf
