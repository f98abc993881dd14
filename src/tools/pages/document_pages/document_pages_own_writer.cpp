/*
 * Reads a PDF, gets its page order from own_writer_order and hands that to the copy writer for one
 * output file. A missing suffix, an unreadable input, a failed analysis or a refused order ends
 * the run before an output path is set. Once the path is set, only the written flag tells whether
 * the copy succeeded.
 */
#include "tools/pages/document_pages/document_pages_own_writer.h"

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
        // The message is shown before it is moved into the result, since its content is not
        // dependable after the move.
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
    // Orders count from 1 and the writer's indexes from 0. emit lets no page below 1 through, so
    // the unsigned value cannot wrap.
    for (const std::int64_t p : order.pages) indexes.push_back(static_cast<std::size_t>(p - 1));

    const pdf::page_attribute_lookup lookup = pdf::reader_attributes(state, user);
    result.output = output_name(pdf_in, suffix);
    const auto copied = pdf::write_page_order_copy(result.output, state, indexes, lookup, user);
    result.written = copied.written;
    result.message = copied.error;
    return result;
}

}  // namespace orvane
