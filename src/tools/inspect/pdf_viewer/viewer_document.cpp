#include "tools/inspect/pdf_viewer/viewer_document.h"

#include <unordered_map>
#include <unordered_set>

#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/page_closure.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/short_analysis.h"
#include "tools/inspect/pdf_viewer/one_page_file.h"

namespace orvane::inspect {

pdf::reader_options viewer_options() {
    pdf::reader_options o = pdf::short_analysis_options();
    o.accept_no_pages = true;
    o.closure_stateful = true;
    return o;
}

working_copy make_working_copy(pdf::reader_state& state, base::user_port& user) {
    working_copy copy;
    copy.last_obj = state.last_obj;
    copy.root_reference = pdf::trailer_root(state.trailer_object);
    copy.bytes = "%PDF-1.4\r";

    // What the pages reach, each object once across all pages.
    state.got_objects.clear();
    state.got_set.clear();
    std::unordered_set<std::int64_t> required;
    std::unordered_map<std::int64_t, std::size_t> page_index;
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        const std::int64_t page = pdf::reference_number(state.pages[i]);
        page_index.emplace(page, i);
        // With what the page inherits from its old ancestors: the rewritten
        // page carries it as its own, so its objects must come along.
        pdf::add_page_closure(state, page, user, required);
    }
    const auto catalog_header = pdf::read_object_header(state.root_object, 0);
    const std::int64_t catalog = catalog_header ? catalog_header->number : 0;
    pdf::catalog_options catalog_form;
    catalog_form.page_tree_offset = 1;
    catalog_form.removed_keys.clear();
    catalog_form.drop_stale_open_action = false;
    const pdf::page_attribute_lookup inherited = pdf::reader_attributes(state, user);

    for (const pdf::xref_entry& entry : state.entries) {
        const std::int64_t n = entry.number;
        if (n == 0 || entry.type == 'f' || entry.type == 'F') continue;
        std::string text;
        if (n == catalog) {
            text = pdf::new_root(state, n, catalog_form, false, user);
        } else if (!required.count(n)) {
            continue;
        } else if (const auto it = page_index.find(n); it != page_index.end()) {
            pdf::page_rewrite_input input;
            input.parent = state.last_obj + 1;
            input.box = state.page_dim[it->second];
            input.box_exchanged = state.options.rotation_swap;
            input.inherited = inherited;
            input.page = n;
            text = pdf::new_object(pdf::get_object(state, n, user), input, pdf::page_object_form::full);
        } else {
            text = std::string(pdf::get_object(state, n, user));
        }
        if (text.empty()) continue;
        copy.objects.push_back({n, 0, static_cast<std::int64_t>(copy.bytes.size())});
        copy.bytes += text;
        copy.bytes += '\r';
    }
    return copy;
}

std::optional<std::string> one_page_file(const working_copy& copy, const pdf::reader_state& state,
                                         std::int64_t page) {
    if (page < 1 || page > static_cast<std::int64_t>(state.pages.size())) return std::nullopt;
    auto ending = one_page_ending(copy.objects, static_cast<std::int64_t>(copy.bytes.size()), copy.last_obj,
                                  state.pages[static_cast<std::size_t>(page - 1)], copy.root_reference);
    if (!ending) return std::nullopt;
    return copy.bytes + *ending;
}

std::string loaded_caption(std::size_t pages) {
    return pages == 1 ? "PDF Loaded - 1 page" : "PDF Loaded - " + std::to_string(pages) + " pages";
}

}  // namespace orvane::inspect
