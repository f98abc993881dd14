#include "tools/pages/page_tool_common.h"

namespace orvane {

void write_text_object(pdf::pdf_output& out, std::int64_t number, std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    out.write_object(number, text);
}

std::unique_ptr<pdf::carry_over> page_tool_carry_over(pdf::reader_state& state, base::user_port& user,
                                                      bool ignore_bookmarks, pdf::page_mapping mapping,
                                                      pdf::link_options links, pdf::copy_writer_options& options) {
    auto carry = std::make_unique<pdf::carry_over>(state, user);
    if (!ignore_bookmarks) {
        carry->get_dests(true);
        carry->import_bm();
    }
    carry->set_mapping(std::move(mapping));
    carry->set_link_options(std::move(links));
    options.ignore_bookmarks = ignore_bookmarks;
    pdf::carry_over* c = carry.get();
    options.copy_object = [c](std::int64_t n, std::string_view t) { return c->copy_object(n, t); };
    return carry;
}

std::vector<std::string> numbered_references(std::int64_t first, std::int64_t step, std::size_t count) {
    std::vector<std::string> refs;
    refs.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        refs.push_back(std::to_string(first + step * static_cast<std::int64_t>(k)) + " 0 R");
    return refs;
}

}  // namespace orvane
