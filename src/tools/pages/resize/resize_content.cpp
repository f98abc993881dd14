/*
 * Builds the content stream of one resized page as text, from a geometry worked out beforehand.
 * The order of operators matters: the clip comes first and bounds all that follows, the fill goes
 * under the artwork, and the shift to the page's offset precedes the form and its mirrored copies.
 */
#include "tools/pages/resize/resize_content.h"

#include "geometry/number_text.h"

namespace orvane {

std::string resize_content(const resize_page_geometry& g, const resize_drawing& d, std::int64_t form_number,
                           double pg_width, double pg_height, std::vector<pdf::drawn_source>* drawn) {
    const std::string form = "/P" + std::to_string(form_number) + " Do";
    // Reads the offsets back from the text the stream uses, so the recorded place has the same
    // rounding as the drawing.
    if (drawn)
        drawn->push_back({form_number,
                          pdf::translation(geometry::read_number(g.x_text), geometry::read_number(g.y_text)),
                          std::nullopt});
    const std::string& w = g.width_text;
    const std::string& h = g.height_text;
    std::string t = "0 0 " + w + " " + h + " re W n\r";
    if (d.fill) {
        t += d.fill_col + " k 0 0 " + w + " " + h + " re f\r";
        t += "0 0 0 0 k " + g.x_text + " " + g.y_text + " " +
             geometry::stream_number(pg_width, resize_decimals) + " " +
             geometry::stream_number(pg_height, resize_decimals) + " re f\r";
    }
    // The translation stays in force: the bleed copies are placed from the
    // page's corner.
    t += "1 0 0 1 " + g.x_text + " " + g.y_text + " cm " + form + "\r";
    if (d.bleed) {
        // A mirrored copy falls on the negative side of the axis, and twice the page's size moves
        // it past the far edge: at a width of 612, x goes to 1224 - x, covering 612 to 1224. Each
        // copy has its own q and Q, so its flip does not reach the next.
        const std::string w2 = geometry::stream_number(2.0 * pg_width, resize_decimals),
                          h2 = geometry::stream_number(2.0 * pg_height, resize_decimals);
        t += "q -1 0 0 1 0 0 cm " + form + " Q\r";
        t += "q 1 0 0 1 " + w2 + " 0 cm -1 0 0 1 0 0 cm " + form + " Q\r";
        t += "q 1 0 0 1 0 " + h2 + " cm 1 0 0 -1 0 0 cm " + form + " Q\r";
        t += "q 1 0 0 -1 0 0 cm " + form + " Q\r";
        t += "q -1 0 0 -1 0 0 cm " + form + " Q\r";
        t += "q 1 0 0 1 0 " + h2 + " cm -1 0 0 -1 0 0 cm " + form + " Q\r";
        t += "q 1 0 0 1 " + w2 + " " + h2 + " cm -1 0 0 -1 0 0 cm " + form + " Q\r";
        t += "q 1 0 0 1 " + w2 + " 0 cm -1 0 0 -1 0 0 cm " + form + " Q\r";
    }
    return t;
}

}  // namespace orvane
