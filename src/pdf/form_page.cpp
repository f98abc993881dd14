#include "pdf/form_page.h"

#include <algorithm>

#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"

namespace orvane::pdf {

std::string form_page_text(const form_page_input& in) {
    std::string text = std::to_string(in.number) + " 0 obj\r<</Type /Page ";
    if (!in.annots.empty()) text += "/Annots " + one_line_value(in.annots) + " ";
    text += "/Parent " + std::to_string(in.parent) + " 0 R /MediaBox [0 0 " +
            geometry::fixed_number(in.width, 3) + " " + geometry::fixed_number(in.height, 3) +
            "] /Resources <<";
    if (in.tpage_font > 0) text += "/Font <</Tpage " + std::to_string(in.tpage_font) + " 0 R>> ";
    text += "/XObject <<";
    if (!in.form.empty() && reference_number(std::string(in.form) + " 0 R") != 0) {
        text += "/P" + std::string(in.form) + " " + std::string(in.form) + " 0 R ";
    }
    text += ">>>> /Contents [" + std::to_string(in.contents) + " 0 R ]";
    text += in.extra;
    text += ">>\rendobj";
    return text;
}

std::string page_tree_text(std::int64_t number, const std::vector<std::int64_t>& kids) {
    std::string list;
    list.reserve(kids.size() * 10);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (i) list += ' ';
        list += std::to_string(kids[i]) + " 0 R";
    }
    return std::to_string(number) + " 0 obj\r<</Type /Pages /Count " + std::to_string(kids.size()) +
           " /Kids [\r" + list + "]>>\rendobj";
}

std::string flat_page_tree_text(std::int64_t number, std::int64_t first_page, std::int64_t count) {
    std::string kids;
    kids.reserve(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)) * 10);
    for (std::int64_t i = 0; i < count; ++i) {
        if (i) kids += ' ';
        kids += std::to_string(first_page + 2 * i) + " 0 R";
    }
    return std::to_string(number) + " 0 obj\r<</Type /Pages /Count " + std::to_string(count) + " /Kids [\r" +
           kids + "]>>\rendobj";
}

std::string stream_object_text(std::int64_t number, std::string_view data, std::string_view after_data) {
    std::string t =
        std::to_string(number) + " 0 obj\r<</Length " + std::to_string(data.size()) + ">>\rstream\r\n";
    t.reserve(t.size() + data.size() + after_data.size() + 20);
    t += data;
    t += after_data;
    t += "endstream\rendobj";
    return t;
}

}  // namespace orvane::pdf
