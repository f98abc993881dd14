/*
 * Turns an image row of the item table into PDF page content that places, turns, clips and
 * outlines the image. image_placement leads: it takes the size from image_item_size, writes the
 * moves to the anchor point and draws the image as a numbered XObject. rounded_path supplies the
 * outline used once as a clip and once for the stroke when the row has a corner radius. Lengths in
 * the row are millimetres and are written as points, apart from the outline's width, which is
 * written as it stands.
 */
#include "tools/pages/variable_data/variable_data_images.h"

#include <cmath>

#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"

namespace orvane {

namespace {
constexpr char cr = '\r';
// A cell as the run's check read it whole; an empty one 0.
double num(std::string_view text) { return geometry::whole_number(text).value_or(0); }
double abs_points(double mm) { return std::fabs(geometry::to_points(mm, geometry::unit::mm)); }
// Millimetres as the content writes them: their exact points.
std::string points_text(double mm) {
    return geometry::stream_number(geometry::to_points(mm, geometry::unit::mm));
}
}  // namespace

// Refuses ".." anywhere, so "a..b.jpg" fails as well as "../b.jpg". The cast keeps bytes above 127
// from counting as negative where char is signed, so accented UTF-8 names pass.
bool safe_image_name(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
    }
    return true;
}

image_size image_item_size(const variable_item& row, int px_width, int px_height) {
    const auto mm_of = [](const std::string& cell) {
        return geometry::length_in(cell, geometry::unit::mm).value_or(0);
    };
    image_size s{mm_of(row[vcol_width]), mm_of(row[vcol_height])};
    // A width of 0 follows the height by the pixel ratio: 600 x 400 pixels with height 20 gives 30
    // x 20. The cast avoids integer division and the test a division by zero. With both at 0 the
    // size stays 0 x 0.
    if (s.w == 0 && px_height > 0) s.w = static_cast<double>(px_width) / px_height * s.h;
    if (s.h == 0 && px_width > 0) s.h = static_cast<double>(px_height) / px_width * s.w;
    return s;
}

std::string rounded_path(double w, double h, double r) {
    // Distance of a curve's control points from the corner's ends, which makes each cubic curve
    // nearly a quarter circle. A radius of 10 gives 5.523.
    const double k = r * 0.5523;
    const double x = w / 2, y = h / 2;
    std::string out;
    auto line = [&](std::initializer_list<double> v, std::string_view op) {
        for (double d : v) out += geometry::stream_number(d) + " ";
        out += std::string(op) + cr;
    };
    // Moves the origin to the rectangle's centre and leaves it there, so the caller has to move
    // back before drawing from the corner. The path then runs from the left side over the top and
    // ends at its starting point.
    out += "1 0 0 1 " + geometry::stream_number(x) + " " + geometry::stream_number(y) + " cm" + cr;
    line({-x, r - y}, "m");
    line({-x, y - r}, "l");
    line({-x, y - r + k, r - x - k, y, r - x, y}, "c");
    line({x - r, y}, "l");
    line({x - r + k, y, x, y - r + k, x, y - r}, "c");
    line({x, r - y}, "l");
    line({x, r - y - k, x - r + k, -y, x - r, -y}, "c");
    line({r - x, -y}, "l");
    line({r - x - k, -y, -x, r - y - k, -x, r - y}, "c");
    return out;
}

std::string image_placement(const variable_item& row, std::int64_t image, int px_width, int px_height,
                            double pg_width, double pg_height) {
    const image_size size = image_item_size(row, px_width, px_height);
    auto anchor = [](const std::string& cell, double extent) {
        if (cell.empty()) return extent / 2;
        const double v = geometry::to_points(num(cell), geometry::unit::mm);
        // The minus sign is looked for in the text so that "-0" lands on the far edge. On a page
        // 595 points wide, "-10" gives 595 - 28.35 = 566.65, and a blank cell gives 297.5.
        return cell.find('-') != std::string::npos ? v + extent : v;
    };
    std::string out = "q /Perceptual ri 1 0 0 1 " + geometry::stream_number(anchor(row[vcol_x], pg_width)) +
                      " " + geometry::stream_number(anchor(row[vcol_y], pg_height)) + " cm ";
    const double angle = num(row[vcol_angle]);
    // Written after the move to the anchor and before the alignment shifts, so the image turns
    // about its anchor and the shifts follow the turned axes.
    if (angle != 0) out += geometry::rotate_deg(angle) + " ";
    const std::string& align = row[vcol_align];
    if (!align.empty()) {
        // The first letter is horizontal and the last vertical: "CT" shifts by half the width and
        // the full height. A lone "C" is both first and last and centres both ways. L and B need
        // no shift.
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(align.front())));
        const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(align.back())));
        if (first == 'C') out += "1 0 0 1 -" + points_text(size.w / 2) + " 0 cm ";
        if (first == 'R') out += "1 0 0 1 -" + points_text(size.w) + " 0 cm ";
        if (last == 'C') out += "1 0 0 1 0 -" + points_text(size.h / 2) + " cm ";
        if (last == 'T') out += "1 0 0 1 0 -" + points_text(size.h) + " cm ";
    }
    const double radius_mm = geometry::length_in(row[vcol_size], geometry::unit::mm).value_or(0);
    const double w = abs_points(size.w), h = abs_points(size.h), r = abs_points(radius_mm);
    if (radius_mm > 0) {
        // "W n" makes the path a clip without painting it. The move that follows undoes the one in
        // rounded_path, so the image is again drawn from its corner.
        out += rounded_path(w, h, r) + "W n" + cr;
        out +=
            "1 0 0 1 " + geometry::stream_number(-w / 2) + " " + geometry::stream_number(-h / 2) + " cm" + cr;
    }
    // The matrix stretches the unit square an image fills to the row's size. Its own q and Q keep
    // that scale away from the outline's path and line width.
    out += "q " + points_text(size.w) + " 0 0 " + points_text(size.h) + " 0 0 cm /Im" +
           std::to_string(image) + " Do Q" + cr;
    // The outline: fields 2 and 3 of the Outline cell.
    const std::string& color_cell = row[vcol_color];
    // For "None,0 0 0 1,.5,100,100" this finds the colour "0 0 0 1" and the width ".5". Without a
    // comma the colour stays "None" and no outline is drawn; with a single comma the width stays
    // ".25".
    const std::size_t c1 = color_cell.find(',');
    std::string colour = "None", width = ".25";
    if (c1 != std::string::npos) {
        const std::size_t c2 = color_cell.find(',', c1 + 1);
        colour = color_cell.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
        if (c2 != std::string::npos) {
            const std::size_t c3 = color_cell.find(',', c2 + 1);
            width = color_cell.substr(c2 + 1, c3 == std::string::npos ? std::string::npos : c3 - c2 - 1);
        }
    }
    if (!base::same_text(colour, "None")) {
        // A colour or width that would break the operator is written as the
        // panel's default.
        bool four = true;
        // The colour is split at runs of spaces and must give exactly four numbers, as the K
        // operator takes four. "0 0 0" has three and is replaced by "0 0 0 1".
        int count = 0;
        std::size_t i = 0;
        while (i < colour.size()) {
            while (i < colour.size() && colour[i] == ' ') ++i;
            if (i >= colour.size()) break;
            std::size_t j = colour.find(' ', i);
            if (j == std::string::npos) j = colour.size();
            if (!geometry::whole_number(std::string_view(colour).substr(i, j - i))) four = false;
            ++count;
            i = j;
        }
        if (!four || count != 4) colour = "0 0 0 1";
        if (!geometry::whole_number(width)) width = ".25";
        out += colour + " K " + width + " w" + cr;
        if (radius_mm > 0) {
            // The path about the centre again, from the image's corner.
            out += rounded_path(w, h, r) + "S" + cr;
        } else {
            out += "0 0 " + geometry::stream_number(w) + " " + geometry::stream_number(h) + " re" + cr + "S" +
                   cr;
        }
    }
    // Closes the q written at the start, so the moves, the clip and the stroke settings end with
    // this image.
    return out + "Q" + cr;
}

}  // namespace orvane
