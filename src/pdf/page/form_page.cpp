/*
 * Fills a new_page record from a form_page_input, leaving the sheet box and resource dictionary to
 * helper functions.
 */
#include "pdf/page/form_page.h"

#include <algorithm>

#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/page_reader.h"

namespace orvane::pdf {

new_page form_page(const form_page_input& in) {
    new_page page;
    page.number = in.number;
    page.parent = in.parent;
    page.media = sheet_box(in.width, in.height);
    page.annots = in.annots;
    // A negative form number becomes 0, the value that stands for no form.
    const std::int64_t forms[] = {std::max<std::int64_t>(in.form, 0)};
    page.resources = page_resources(in.tpage_font, named_references("P", forms));
    page.contents = {in.contents};
    page.rotate = in.rotate;
    return page;
}

}  // namespace orvane::pdf
