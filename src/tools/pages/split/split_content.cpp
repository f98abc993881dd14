/*
 * Builds the page object and content of one part of a split page. part_placement clips to the part
 * and draws the source page's form moved into place, slug_block adds the text line in the margin
 * strip through slug_runs, and part_page makes the page whose resources name what both draw with.
 * No state is kept between calls; the caller joins placement and slug into one stream, placement
 * first.
 */
#include "tools/pages/split/split_content.h"

#include <cmath>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "geometry/units.h"
#include "pdf/page/fonts.h"
#include "pdf/page/page_text.h"
#include "pdf/page/page_writer.h"

namespace orvane {

namespace {

struct colour_tag {
    std::string_view tag, colour;
};
// Each colour is a CMYK fill setting with its trailing space, since a run puts the text string
// straight after it.
constexpr colour_tag colour_tags[] = {{"[r]", "0 1 1 0 k "}, {"[g]", "1 0 1 0 k "}, {"[b]", "1 1 0 0 k "},
                                      {"[c]", "1 0 0 0 k "}, {"[m]", "0 1 0 0 k "}, {"[y]", "0 0 1 0 k "},
                                      {"[k]", "0 0 0 1 k "}};

// Takes the data at the place where the page's key stands; the first of equal keys wins, and the
// search stops at the shorter list. With records 0 = A and 3 = B, part page 3 gets B and part page
// 4 gets A.
std::string var_value(const slug_fields& f) {
    if (!f.var_page || !f.var_data) return {};
    std::string value;
    const auto& pages = *f.var_page;
    const auto& data = *f.var_data;
    auto find = [&](const std::string& key) -> const std::string* {
        for (std::size_t k = 0; k < pages.size() && k < data.size(); ++k)
            if (pages[k] == key) return &data[k];
        return nullptr;
    };
    // A record for the page wins over the record "0", which serves the rest.
    if (const auto* every = find("0")) value = *every;
    if (const auto* own = find(std::to_string(f.page))) value = *own;
    return value;
}

}  // namespace

// Cuts the text at its tags. A colour tag prints nothing and holds until the next one, so "Job
// [r][page]" on part page 3 gives "Job " in black, then "3" in 0 1 1 0 k. An unknown tag in closed
// brackets is dropped.
std::string slug_runs(std::string_view desc, const slug_fields& f) {
    std::string colour = "0 0 0 1 k ";
    std::string out;
    auto run = [&](std::string_view text) { out += colour + pdf::page_text_string(text) + " Tj "; };
    std::string_view rest = desc;
    while (true) {
        const auto open = rest.find('[');
        if (open == std::string_view::npos) break;
        if (open > 0) {
            run(rest.substr(0, open));
            rest.remove_prefix(open);
        }
        const auto close = rest.find(']');
        // An unclosed bracket would never shrink the text: the rest is text.
        if (close == std::string_view::npos) break;
        const std::string_view tag = rest.substr(0, close + 1);
        rest.remove_prefix(close + 1);
        bool known = false;
        for (const auto& c : colour_tags) {
            if (base::same_text(tag, c.tag)) {
                colour = c.colour;
                known = true;
            }
        }
        if (known) continue;
        if (base::same_text(tag, "[var]"))
            run(var_value(f));
        else if (base::same_text(tag, "[filename]"))
            run(f.file_name);
        else if (base::same_text(tag, "[date]"))
            run(f.date);
        else if (base::same_text(tag, "[page]"))
            run(std::to_string(f.page));
    }
    if (!rest.empty()) run(rest);
    return out;
}

std::string slug_block(std::string_view desc, double font_size, bool horizontal, double margin_points,
                       const slug_fields& f) {
    if (desc.empty()) return {};
    const auto& m = pdf::metrics_of(pdf::font_face::open_sans_bold);
    const double ascent = m.ascent, descent = std::abs(m.descent);
    // The descent's share of the font height, cut to a whole point: 2.5 becomes 2.
    const double baseline = std::trunc(font_size * descent / (ascent + descent));
    const double two_mm = geometry::to_points(2, geometry::unit::mm);
    const double one_mm = geometry::to_points(1, geometry::unit::mm);
    std::string t;
    // The turn has a q of its own around the text block's, hence the second Q at the end; the two
    // must stay paired.
    if (!horizontal)
        t += "q " + geometry::move(margin_points - baseline, one_mm) + " " + geometry::rotate_deg(270) + "\r";
    t += "q " + geometry::move(two_mm, horizontal ? baseline : one_mm) +
         " 0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r";
    t += slug_runs(desc, f);
    t += horizontal ? "ET Q\r" : "ET Q Q\r";
    return t;
}

// The shift may be negative: vertical lengths of 150 and 150 points on a page 250 high start the
// second part at -50, so the form moves up by 50. A horizontal shift of 100 with a margin of 20
// moves it by (-100, 20).
std::string part_placement(double w, double h, bool horizontal, double shift, double margin,
                           std::int64_t form, std::vector<pdf::drawn_source>* drawn) {
    if (drawn)
        drawn->push_back({form,
                          horizontal ? pdf::translation(-shift, margin) : pdf::translation(margin, -shift),
                          geometry::rect(0, 0, w, h)});
    const std::string src = std::to_string(form);
    const std::string margin_text = geometry::stream_number(margin);
    // The translation undoes the shift: "-" and the shift, or a negative
    // shift's size alone.
    const std::string back =
        shift >= 0 ? "-" + geometry::short_number(shift) : geometry::short_number(-shift);
    // The clip's corner to three decimals.
    constexpr int clip_decimals = 3;
    // The clip stands outside the q and Q, so it also bounds the slug that follows in the same
    // stream.
    std::string t = "0 0 " + geometry::stream_number(w, clip_decimals) + " " +
                    geometry::stream_number(h, clip_decimals) + " re W n\r";
    if (horizontal)
        t += "q 1 0 0 1 " + back + " " + margin_text + " cm /P" + src + " Do Q\r";
    else
        t += "q 1 0 0 1 " + margin_text + " " + back + " cm /P" + src + " Do Q\r";
    return t;
}

pdf::new_page part_page(pdf::reference parent, double w, double h, std::int64_t font_obj, std::int64_t form,
                        pdf::reference contents) {
    pdf::new_page page;
    page.parent = parent.number;
    page.media = pdf::sheet_box(w, h);
    const std::int64_t forms[] = {form};
    // The name is P and the form's number, as part_placement draws it; the two must change
    // together.
    page.resources = pdf::page_resources(font_obj, pdf::named_references("P", forms));
    page.contents = {contents.number};
    return page;
}

}  // namespace orvane
