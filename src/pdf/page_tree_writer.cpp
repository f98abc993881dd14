#include "pdf/page_tree_writer.h"

#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/page_view.h"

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
    const std::int64_t last = pages.back().number;
    if (pages.size() == 1) {
        write_page_tree(c.out, tree, pages.back().text() + " ", 1);
        return;
    }
    std::string kids;
    for (std::size_t j = 0; j + 1 < pages.size(); ++j) {
        kids += pages[j].text() + " " + std::to_string(tree + 1 + static_cast<std::int64_t>(j)) + " 0 R ";
    }
    const auto count = static_cast<std::int64_t>(2 * (pages.size() - 1));
    write_page_tree(c.out, tree, kids, count);

    page_rewrite_input input;
    input.parent = tree;
    input.inherited = inherited;
    input.page = last;
    const std::string content = get_object_content(
        new_object(get_object(c.state, last, c.user), input, page_object_form::parent_only));
    for (std::size_t j = 0; j + 1 < pages.size(); ++j) {
        const std::int64_t n = tree + 1 + static_cast<std::int64_t>(j);
        c.out.write_object(n, std::to_string(n) + " 0 obj\r" + content + "\rendobj");
    }
}

std::int64_t write_ordered_page_tree(tool_phase_context& c, std::int64_t tree,
                                     const std::vector<std::size_t>& order,
                                     const page_attribute_lookup& inherited) {
    const auto& pages = c.state.pages;
    std::vector<bool> placed(pages.size(), false);
    std::vector<std::pair<std::int64_t, std::size_t>> copies;  // number, page index
    std::string kids;
    std::int64_t count = 0;
    for (const std::size_t p : order) {
        if (p >= pages.size()) continue;
        ++count;
        if (!placed[p]) {
            placed[p] = true;
            kids += pages[p].text() + " ";
            continue;
        }
        const std::int64_t n = tree + 1 + static_cast<std::int64_t>(copies.size());
        copies.emplace_back(n, p);
        kids += std::to_string(n) + " 0 R ";
    }
    write_page_tree(c.out, tree, kids, count);
    for (const auto& [n, p] : copies) {
        const std::int64_t source = pages[p].number;
        page_rewrite_input input;
        input.parent = tree;
        if (p < c.state.page_dim.size()) input.box = c.state.page_dim[p];
        input.box_exchanged = c.state.options.rotation_swap;
        input.inherited = inherited;
        input.page = source;
        input.turn = page_view(c.state, source, c.user).turn();
        const std::string content = get_object_content(
            new_object(get_object(c.state, source, c.user), input, page_object_form::full));
        c.out.write_object(n, std::to_string(n) + " 0 obj\r" + content + "\rendobj");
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
    const std::int64_t tree = state.last_obj + options.catalog.page_tree_offset;
    const tool_phase phase = [&](tool_phase_context& c) -> std::optional<std::string> {
        write_ordered_page_tree(c, tree, order, inherited);
        return std::nullopt;
    };
    bool warned = false;
    return write_copy(pdf_out, state, options, inherited, phase, user, warned);
}

}  // namespace orvane::pdf
