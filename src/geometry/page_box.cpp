#include "geometry/page_box.h"

#include <algorithm>
#include <array>

#include "geometry/number_text.h"
#include "geometry/operators.h"

namespace orvane::geometry {

namespace {

// The first four fields of a box text, brackets dropped and split at runs of
// blanks, tabs and line ends; a missing field is empty.
std::array<std::string_view, 4> box_fields(std::string_view text) {
    std::array<std::string_view, 4> fields{};
    const auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '[' || c == ']';
    };
    std::size_t i = 0;
    for (auto& field : fields) {
        while (i < text.size() && separator(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !separator(text[i])) ++i;
        field = text.substr(start, i - start);
    }
    return fields;
}

}  // namespace

std::string get_box(std::string_view first, std::string_view second, std::string_view third) {
    std::array<std::string_view, 4> box{"0", "0", "9999999999", "9999999999"};
    // The first box given is taken whole, wherever it starts: without a crop
    // box a page shows its whole media box, a strip below zero included.
    bool taken = false;
    for (const auto text : {first, second, third}) {
        if (text.empty()) continue;
        const auto f = box_fields(text);
        // A box with a field that is no number is no box: a damaged file's
        // "[0 ( % lower left" must not put a "(" or "%" into the box written.
        // (A missing field still reads 0.)
        if (!std::all_of(f.begin(), f.end(),
                         [](std::string_view v) { return v.empty() || whole_number(v).has_value(); }))
            continue;
        if (!taken) {
            box = f;
            taken = true;
            continue;
        }
        for (int i = 0; i < 2; ++i)
            if (read_number(f[i]) > read_number(box[i])) box[i] = f[i];
        for (int i = 2; i < 4; ++i)
            if (read_number(f[i]) < read_number(box[i])) box[i] = f[i];
    }
    std::string out = "[";
    out.append(box[0]).append(" ").append(box[1]).append(" ").append(box[2]).append(" ").append(box[3]);
    out += "]";
    return out;
}

std::string rotate_page(double, double, double width, double height, double angle) {
    if (angle == 0) return "";
    std::string shift;
    if (angle == 180)
        shift = "1 0 0 1 " + fixed_number(width, 3) + " " + fixed_number(height, 3) + " cm ";
    else if (angle == 90)
        shift = "1 0 0 1 0.000 " + fixed_number(width, 3) + " cm ";
    else if (angle == 270 || angle == -90)
        shift = "1 0 0 1 " + fixed_number(height, 3) + " 0.000" + " cm ";
    return shift + rotate_deg(angle);
}

}  // namespace orvane::geometry
