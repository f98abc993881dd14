#include "tools/imposition/ss_perfect/ss_perfect_pages.h"

#include "geometry/number_text.h"
#include "pdf/page_reader.h"
#include "pdf/stream_object.h"

namespace orvane {

namespace {

std::string f3(double v) { return geometry::fixed_number(v, 3); }

bool first_half(std::int64_t q) { return q % 2 != 0; }

}  // namespace

std::string half_page_content(const half_page_input& in) {
    const std::string draw = "/P" + std::string(in.form) + " Do\r";
    if (in.split == spread_split::horizontal) {
        // The form already puts the spread's corner at the origin; "-0" is
        // how the left half has always been written.
        return first_half(in.position) ? "1 0 0 1 -0 0 cm " + draw
                                       : "1 0 0 1 -" + f3(in.spread_width / 2) + " 0 cm " + draw;
    }
    return first_half(in.position) ? "1 0 0 1 0 -" + f3(in.spread_height / 2) + " cm " + draw
                                   : "1 0 0 1 0 0 cm " + draw;
}

std::string half_page_object(const half_page_input& in) {
    const bool horizontal = in.split == spread_split::horizontal;
    const double w = horizontal ? in.spread_width / 2 : in.spread_width;
    const double h = horizontal ? in.spread_height : in.spread_height / 2;
    std::string text = std::to_string(in.number) + " 0 obj\r<</Type /Page /Parent " + std::to_string(in.parent) +
                       " 0 R /MediaBox [0 0 " + f3(w) + " " + f3(h) + "] /Resources <</XObject <<";
    if (!in.form.empty() && pdf::reference_number(std::string(in.form) + " 0 R") != 0) {
        text += "/P" + std::string(in.form) + " " + std::string(in.form) + " 0 R ";
    }
    text += ">>>> /Contents [" + std::to_string(in.number + 1) + " 0 R ";
    text += (!horizontal && in.turned) ? "] /Rotate 180>>" : "]>>";
    text += "\rendobj";
    return text;
}

std::string half_page_stream(const half_page_input& in) {
    return pdf::stream_object_text(in.number + 1, half_page_content(in));
}

std::string half_page_tree(std::int64_t number, std::int64_t first_page, std::int64_t count) {
    std::string kids;
    kids.reserve(static_cast<std::size_t>(count) * 10);
    for (std::int64_t i = 0; i < count; ++i) {
        if (i) kids += ' ';
        kids += std::to_string(first_page + 2 * i) + " 0 R";
    }
    return std::to_string(number) + " 0 obj\r<</Type /Pages /Count " + std::to_string(count) + " /Kids [\r" + kids +
           "]>>\rendobj";
}

}  // namespace orvane
