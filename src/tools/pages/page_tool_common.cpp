#include "tools/pages/page_tool_common.h"

#include "geometry/number_text.h"

namespace orvane {

void write_text_object(pdf::pdf_output& out, std::int64_t number, std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    out.write_object(number, text);
}

std::unique_ptr<pdf::carry_over> page_tool_carry_over(pdf::reader_state& state, base::user_port& user,
                                                      bool ignore_bookmarks, pdf::page_mapping mapping,
                                                      pdf::link_options links,
                                                      pdf::copy_writer_options& options) {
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

std::string forms_page_object(std::int64_t number, std::int64_t parent, std::string_view annots,
                              std::string_view width, std::string_view height, std::string_view xobjects,
                              std::int64_t contents) {
    std::string t = std::to_string(number) + " 0 obj\r";
    if (!annots.empty())
        t += "<</Type /Page /Annots " + std::string(annots) + "/Parent ";
    else
        t += "<</Type /Page /Parent ";
    t += std::to_string(parent) + " 0 R /MediaBox [0 0 " + std::string(width) + " " + std::string(height) +
         "]";
    t += " /Resources <</XObject <<" + std::string(xobjects);
    t += ">>>> /Contents [" + std::to_string(contents) + " 0 R ]>>\rendobj\r";
    return t;
}

std::string form_page_object(std::int64_t number, std::int64_t parent, std::string_view annots,
                             std::string_view width, std::string_view height, std::string_view src,
                             std::int64_t contents) {
    std::string xobjects;
    if (!src.empty() && geometry::read_number(src) != 0)
        xobjects = "/P" + std::string(src) + " " + std::string(src) + " 0 R ";
    return forms_page_object(number, parent, annots, width, height, xobjects, contents);
}

std::string content_stream_object(std::int64_t number, std::string_view content) {
    // The LF after "stream" keeps readers from taking a CR of the content
    // for the end of the keyword's line.
    return std::to_string(number) + " 0 obj\r<</Length " + std::to_string(content.size()) + ">>\rstream\r\n" +
           std::string(content) + "endstream\rendobj\r";
}

std::vector<std::string> numbered_references(std::int64_t first, std::int64_t step, std::size_t count) {
    std::vector<std::string> refs;
    refs.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        refs.push_back(std::to_string(first + step * static_cast<std::int64_t>(k)) + " 0 R");
    return refs;
}

}  // namespace orvane
