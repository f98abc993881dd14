#include "pdf/page_writer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "geometry/number_text.h"

namespace orvane::pdf {

geometry::rect sheet_box(double width, double height) {
    return geometry::rect(0, 0, std::fabs(width), std::fabs(height));
}

pdf_object box_value(const geometry::rect& box) {
    pdf_object a = pdf_object::array(made_blanks::between);
    for (const double v : {box.left(), box.bottom(), box.right(), box.top()})
        a.push_back(pdf_object::number_text(geometry::stream_number(v)));
    return a;
}

pdf_object named_references(std::string_view prefix, std::span<const std::int64_t> numbers) {
    pdf_object d = pdf_object::dictionary(made_blanks::after_each);
    // A sheet shows a few forms: a look along the list beats a hash set.
    std::vector<std::int64_t> listed;
    std::unordered_set<std::int64_t> many;
    listed.reserve(std::min<std::size_t>(numbers.size(), 16));
    for (const std::int64_t n : numbers) {
        if (n == 0) continue;
        if (listed.size() < 16) {
            if (std::find(listed.begin(), listed.end(), n) != listed.end()) continue;
            listed.push_back(n);
        } else if (std::find(listed.begin(), listed.end(), n) != listed.end() || !many.insert(n).second) {
            continue;
        }
        d.add(std::string(prefix) + std::to_string(n), pdf_object::reference_to(n));
    }
    return d;
}

pdf_object page_resources(std::int64_t tpage_font, pdf_object xobjects) {
    pdf_object r = pdf_object::dictionary(made_blanks::between);
    if (tpage_font > 0) {
        pdf_object font = pdf_object::dictionary();
        font.add("Tpage", pdf_object::reference_to(tpage_font));
        r.add("Font", std::move(font));
    }
    r.add("XObject", std::move(xobjects));
    return r;
}

pdf_object page_dictionary(new_page page) {
    // A new page's keys are its own and each comes once: added, not looked
    // for first. Extra entries go through set, so one of them may stand in
    // for a key already made.
    pdf_object d = pdf_object::dictionary(made_blanks::between);
    d.add("Type", pdf_object::name("Page"));
    if (!page.annots.is_null()) d.add("Annots", std::move(page.annots));
    d.add("Parent", pdf_object::reference_to(page.parent));
    d.add("MediaBox", box_value(page.media));
    if (page.crop) d.add("CropBox", box_value(*page.crop));
    if (page.bleed) d.add("BleedBox", box_value(*page.bleed));
    if (page.trim) d.add("TrimBox", box_value(*page.trim));
    if (!page.resources.is_null()) d.add("Resources", std::move(page.resources));
    pdf_object contents = pdf_object::array(made_blanks::after_each);
    for (const std::int64_t c : page.contents) contents.push_back(pdf_object::reference_to(c));
    d.add("Contents", std::move(contents));
    if (page.rotate != 0) d.add("Rotate", pdf_object::integer(page.rotate));
    for (auto& [key, value] : page.extra) d.set(key, std::move(value));
    return d;
}

std::string page_object_text(new_page page) {
    std::string out;
    // A sheet's dictionary with its boxes and a few resources: written once
    // into room made for it.
    out.reserve(320);
    out += std::to_string(page.number);
    out += " 0 obj\r";
    page_dictionary(std::move(page)).write_to(out);
    out += "\rendobj";
    return out;
}

}  // namespace orvane::pdf
