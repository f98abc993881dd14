/*
 * Builds the page object that shows one form, as a structure or as text, and wraps stream data as
 * a numbered object.
 */
#include "pdf/form_page.h"

#include <algorithm>

#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_writer.h"

namespace orvane::pdf {

new_page form_page(const form_page_input& in) {
    new_page page;
    page.number = in.number;
    page.parent = in.parent;
    page.media = sheet_box(in.width, in.height);
    page.annots = in.annots;
    // A negative form number is raised to 0 before the resources name it.
    const std::int64_t forms[] = {std::max<std::int64_t>(in.form, 0)};
    page.resources = page_resources(in.tpage_font, named_references("P", forms));
    page.contents = {in.contents};
    page.rotate = in.rotate;
    return page;
}

std::string form_page_text(const form_page_input& in) { return page_object_text(form_page(in)); }

// /Length counts `data` alone, so `after_data` lies outside the stream's content, just before
// endstream.
std::string stream_object_text(std::int64_t number, std::string_view data, std::string_view after_data) {
    std::string t =
        std::to_string(number) + " 0 obj\r<</Length " + std::to_string(data.size()) + ">>\rstream\r\n";
    // The 20 covers the 16 characters of the closing keywords.
    t.reserve(t.size() + data.size() + after_data.size() + 20);
    t += data;
    t += after_data;
    t += "endstream\rendobj";
    return t;
}

}  // namespace orvane::pdf
