#include "tools/pages/document_pages/document_pages_own_writer.h"

#include <unordered_set>
#include <vector>

#include "base/file_io.h"
#include "pdf/copy_writer.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/page_tree_writer.h"
#include "pdf/reader_state.h"
#include "tools/frame/tool_run.h"
#include "tools/pages/document_pages/document_pages_own_order.h"

namespace orvane {

namespace fs = std::filesystem;

own_writer_result write_own_selection(const fs::path& pdf_in, const own_writer_request& request,
                                      base::user_port& user) {
    own_writer_result result;
    auto refuse = [&](std::string message) {
        user.message(message);
        result.message = std::move(message);
        return result;
    };
    const std::string suffix = own_writer_suffix(request.ex_index);
    if (suffix.empty()) return refuse("This operation writes no selection.");
    auto bytes = base::read_file(pdf_in);
    if (!bytes) return refuse("Unable to open " + pdf_in.filename().string());

    pdf::reader_state state;
    state.mb = std::move(*bytes);
    pdf::blank(state);
    if (!pdf::analyze(state, user)) {
        result.message = "Not a valid PDF.";
        return result;
    }
    const own_page_order order =
        own_writer_order(request.ex_index, request.ex_pages, request.back, request.inter_pages,
                         request.last_page, static_cast<std::int64_t>(state.pages.size()));
    if (order.refusal) return refuse(*order.refusal);

    std::vector<std::size_t> indexes;
    std::vector<bool> kept(state.pages.size(), false);
    for (const std::int64_t p : order.pages) {
        const auto i = static_cast<std::size_t>(p - 1);
        indexes.push_back(i);
        kept[i] = true;
    }
    std::vector<std::size_t> unique;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i]) unique.push_back(i);

    const pdf::page_attribute_lookup lookup = pdf::reader_attributes(state, user);
    const std::unordered_set<std::int64_t> needed = pdf::page_closure(state, unique, lookup, user);

    pdf::copy_writer_options options;
    options.pages = pdf::page_handling::page_full;
    options.catalog = pdf::document_pages_catalog();
    // Pages the kept objects reach (a link's target) are written too, though
    // only the kept pages stand in the tree.
    options.keep_object = [&needed](std::int64_t n) { return needed.count(n) != 0; };
    const std::int64_t tree = state.last_obj + options.catalog.page_tree_offset;
    const pdf::tool_phase phase = [&](pdf::tool_phase_context& c) -> std::optional<std::string> {
        pdf::write_ordered_page_tree(c, tree, indexes, lookup);
        return std::nullopt;
    };
    result.output = output_name(pdf_in, suffix);
    bool warned = false;
    const auto copied = pdf::write_copy(result.output, state, options, lookup, phase, user, warned);
    result.written = copied.written;
    result.message = copied.error;
    return result;
}

}  // namespace orvane
