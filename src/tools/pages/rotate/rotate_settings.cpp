/*
 * Holds the rules of the rotate tool: how one choice sets another, how a script line is read and
 * written, which pages are chosen and what a new page contains. Turning and mirroring happen in
 * different places: rotate_page sets a /Rotate angle, while rotate_content writes a mirror matrix,
 * and a page gets at most one of the two. The two functions must agree on the name of the form
 * object.
 */
#include "tools/pages/rotate/rotate_settings.h"

#include <cmath>
#include <optional>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "geometry/units.h"
#include "pdf/writer/form_object.h"

namespace orvane {

namespace {

// The digits of the translation that brings a flipped page back onto its box.
constexpr int flip_decimals = 2;

}  // namespace

// Choosing flip puts the axis back to 0, so a script's axis has to follow its mode. Choosing
// rotate leaves the axis alone.
void select_mode(rotate_settings& s, int member) {
    s.rot_flip = member;
    if (member != 0) select_axis(s, 0);
}

void select_axis(rotate_settings& s, int member) { s.h_v = member; }

void select_sides(rotate_settings& s, int member) {
    s.sindex = member;
    // Choosing pages by their shape presets row 2, the 270 degree angle; a rot value applied later
    // replaces it.
    if (member == 4 || member == 5) s.rot = 2;
}

std::string_view rotate_angle_text(int row) {
    static constexpr std::string_view angles[] = {"90", "180", "270"};
    // A row outside the table falls back to "90".
    return row >= 0 && row <= 2 ? angles[row] : angles[0];
}

const scripts::settings_table<rotate_settings, scripts::no_form>& rotate_settings_table() {
    using t = scripts::setting_rows<rotate_settings, scripts::no_form>;
    using S = rotate_settings;
    static const scripts::settings_table<rotate_settings, scripts::no_form> rows{{
        t::radio("rotate_flip", &S::rot_flip, 2, [](S& s, int m) { select_mode(s, m); }),
        t::radio("hor_ver", &S::h_v, 2, [](S& s, int m) { select_axis(s, m); }),
        // The angle applies after the line: choosing Landscape or Portrait
        // sets one of its own. A row the popup does not have leaves the
        // angle as it is.
        t::index(
            "rot", &S::rot,
            [](scripts::no_form&, S& s, const std::string& v) {
                // Truncation comes before the range test: 1.9 selects row 1 and -0.5 becomes row
                // 0, while 3 changes nothing. A NaN fails both comparisons and is ignored too.
                const double row = std::trunc(geometry::read_number(v));
                if (row >= 0 && row <= 2) s.rot = static_cast<int>(row);
            },
            3)
            .applied(scripts::apply_order::after),
        t::radio("sides", &S::sindex, 6, [](S& s, int m) { select_sides(s, m); }),
        // Read beside "Select Pages" alone.
        t::text("ex_pages", &S::ex_pages).page_list("Select Pages").read_while([](const S& s) {
            return s.sindex == 3;
        }),
    }};
    return rows;
}

std::string rotate_settings_line(const rotate_settings& s) { return rotate_settings_table().line(s); }

void apply_rotate_line(rotate_settings& s, std::string_view line,
                       const std::function<std::string(std::string_view)>& decode) {
    rotate_settings_table().apply(s, line, decode);
}

void write_rotate_step(base::line_writer& script, const rotate_settings& s) {
    script.write_line("rotate");
    script.write_line(rotate_settings_line(s));
}

// Gives one flag per page, by index from 0. A sindex outside the known choices selects no page.
std::vector<bool> rotate_req_pages(const rotate_settings& s, const geometry::rect_table& page_dim) {
    const std::size_t count = page_dim.size();
    std::vector<bool> req(count, false);
    if (s.sindex == 3) {
        const std::string fenced = geometry::fenced_page_list(s.ex_pages, static_cast<std::int64_t>(count),
                                                              geometry::others_word::as_typed);
        return geometry::page_selection(fenced).pages(static_cast<std::int64_t>(count));
    }
    for (std::size_t j = 0; j < count; ++j) {
        if (s.sindex == 4 || s.sindex == 5) {
            const geometry::rect& g = page_dim[j];
            // Choice 4 takes pages taller than wide and 5 those wider than tall. A page of 595 by
            // 842 passes under 4, and a square one under neither.
            req[j] = s.sindex == 4 ? g.height() > g.width() : g.width() > g.height();
        } else {
            // j counts from 0, so an even j is an odd page number: j = 0 is page 1 and belongs to
            // choice 0.
            req[j] = s.sindex == 2 || (s.sindex == 0 && j % 2 == 0) || (s.sindex == 1 && j % 2 == 1);
        }
    }
    return req;
}

// Takes its input by value because the annotations are moved out of it.
pdf::new_page rotate_page(const rotate_settings& s, rotate_page_input in) {
    pdf::new_page page;
    page.annots = std::move(in.annots);
    page.parent = in.parent.number;
    page.media = pdf::sheet_box(in.box.width(), in.box.height());
    const std::int64_t forms[] = {in.form};
    // The prefix "P" has to match the name rotate_content draws; with another prefix the content
    // would refer to a resource the page does not have.
    page.resources = pdf::page_resources(0, pdf::named_references("P", forms));
    page.contents = {in.contents.number};
    // A mirrored page gets no angle, since its content does the work. Row 1 sets 180 here.
    if (s.rot_flip == 0 && in.changed)
        page.rotate = static_cast<int>(geometry::read_number(rotate_angle_text(s.rot)));
    return page;
}

std::string rotate_content(const rotate_settings& s, const rotate_page_input& in,
                           std::vector<pdf::drawn_source>* drawn) {
    // The mirror's shift is written with the digits the flip fixes, and
    // the page is placed by what is written.
    const bool flipped = s.rot_flip != 0 && in.changed;
    pdf::placement m;
    // Mirroring alone would put the page left of its box, so it is shifted back by the width. With
    // a width of 595.276 the shift is 595.28, and a point at x = 100 lands at -100 + 595.28 =
    // 495.28.
    if (flipped && s.h_v == 0) m = {-1, 0, 0, 1, geometry::round_decimal(in.box.width(), flip_decimals), 0};
    if (flipped && s.h_v != 0) m = {1, 0, 0, -1, 0, geometry::round_decimal(in.box.height(), flip_decimals)};
    // Records the form and its placement for a caller that asks; a null pointer skips this. m has
    // to describe the same transformation as the operators written below.
    if (drawn) drawn->push_back({in.form, m, std::nullopt});
    const std::string draw = "/P" + std::to_string(in.form) + " Do\r";
    // In PDF the later cm acts on the coordinates first, so the mirror is written after the shift.
    // Swapped, the shift would be mirrored too and move the page the wrong way.
    if (flipped && s.h_v == 0)
        return "1 0 0 1 " + geometry::stream_number(m.e) + " 0 cm -1 0 0 1 0 0 cm " + draw;
    if (flipped) return "1 0 0 1 0 " + geometry::stream_number(m.f) + " cm 1 0 0 -1 0 0 cm " + draw;
    return "1 0 0 1 0 0 cm " + draw;
}

}  // namespace orvane
