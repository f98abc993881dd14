/*
 * Builds the PDF operators for what is printed around the pages: note, cut marks, collation mark
 * and side text. The free functions turn settings and frame into strings, empty when the option is
 * off. centre_pin_side_marks joins them for one side at a time; it builds the unchanging parts
 * once and counts the sides within a section, so append has to be called once per side, in sheet
 * order.
 */
#include "tools/imposition/centre_pin/centre_pin_marks.h"

#include <charconv>
#include <cmath>

#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"
#include "geometry/operators.h"
#include "pdf/page/fonts.h"
#include "tools/imposition/single_copy/single_copy_descriptions.h"

namespace orvane {

namespace {

// A length's points as the marks write a fixed length: two decimals, no
// trailing zeros ("8.5", "2.83"); every sum and difference takes the exact
// points.
constexpr int fixed_length_decimals = 2;

// The tick of every cut mark: 1 mm.
const double tick_pt = geometry::to_points(1, geometry::unit::mm);

// Where a note edge lies: empty centres, a negative length counts from the
// far edge, anything else from the near edge.
void place(const geometry::held_length& edge, geometry::unit u, double extent, double width, double& anchor,
           double* offset) {
    // The anchor is the point the note hangs on, the offset how far its start lies from there
    // along the text. With an extent of 600 and a width of 100, an empty edge gives 300 and -50,
    // an edge of -40 points gives 560 and -100 so that the text ends there, and 28 points give 28
    // and 0.
    const double at = edge.points(u);
    if (edge.empty()) {
        anchor = extent / 2;
        if (offset) *offset = -width / 2;
    } else if (at < 0) {
        anchor = extent + at;
        if (offset) *offset = -width;
    } else {
        anchor = at;
        if (offset) *offset = 0;
    }
}

}  // namespace

note_size_reading read_note_size(const geometry::held_number& held, bool noted) {
    note_size_reading r;
    const std::string_view t = held.text();
    if (base::trim_blanks(t).empty()) {
        // With no note the field is emptied and read by nobody.
        if (noted) r.refusal = "Size is empty.";
        return r;
    }
    const auto comma = t.find(',');
    // Without a comma the whole field is the size and the angle is 0. With one, the field is split
    // at the first comma, so "40,90" reads as size 40 turned by 90 degrees.
    std::optional<double> size = held.value(), angle = 0.0;
    if (comma != std::string_view::npos) {
        size = geometry::held_number::read(t.substr(0, comma));
        angle = geometry::held_number::read(t.substr(comma + 1));
    }
    // Both parts have to read as numbers, but only the size has a range: a negative angle is
    // accepted. On a refusal, size and angle keep their defaults.
    if (!size || !angle) {
        r.refusal = geometry::field_and_typed("Size", t) + " is not a number.";
    } else if (*size <= 0) {
        // A note at size 0 prints nothing.
        r.refusal = geometry::field_and_typed("Size", t) + " is not more than 0.";
    } else {
        r.size = *size;
        r.angle = *angle;
    }
    return r;
}

std::optional<note_layout> measure_note(const centre_pin_settings& s, geometry::unit u, double pg_width,
                                        double pg_height) {
    if (s.note_text.empty()) return std::nullopt;
    note_layout note;
    note.text = s.note_text;
    // The refusal is not looked at here, because check_run has already turned down a note whose
    // size does not read.
    const note_size_reading size = read_note_size(s.note_size, true);
    note.size = size.size;
    note.angle = size.angle;
    // The face measured has to be the one /Tpage stands for, or centred and far-edge notes would
    // shift.
    note.width = geometry::round_decimal(pdf::text_width(pdf::font_face::open_sans, note.text, note.size), 2);
    place(s.note_x, u, pg_width, note.width, note.anchor_x, &note.offset);
    // The Y edge takes no offset, since the offset runs along the text and the X edge has already
    // set it.
    place(s.note_y, u, pg_height, note.width, note.anchor_y, nullptr);
    return note;
}

std::string draw_note(const note_layout& note) {
    std::string t = "\rq ";
    if (note.angle == 0) {
        t += geometry::move(note.anchor_x + note.offset, note.anchor_y);
    } else {
        // Moves to the anchor, turns, then moves back along the turned baseline, so the note turns
        // about its anchor. Applying the offset before the turn would swing the text around its
        // start instead.
        t += geometry::move(note.anchor_x, note.anchor_y) + " " + geometry::rotate_deg(note.angle) + " " +
             geometry::move(note.offset, 0);
    }
    t += " \rBT /Tpage " + geometry::stream_number(note.size) + " Tf 0 Tc 0 Tw 0 0 Td " +
         description_string(note.text) + "Tj ET Q\r";
    return t;
}

std::string centre_pin_cut_marks(const centre_pin_settings& s, const centre_pin_frame& f) {
    if (!s.cut_marks) return {};
    // Two pages lie side by side on a horizontal sheet and one above the other on a vertical one.
    // Marks sit one bleed in from the outer edges of the pair and point outwards.
    const double bv = f.bleed_pt, tv = tick_pt, w = f.pg_width, h = f.pg_height;
    const std::string b = geometry::stream_number(bv, fixed_length_decimals),
                      t = geometry::stream_number(tv, fixed_length_decimals);
    const std::string m = geometry::stream_number(f.page_area);
    std::string out;
    // The vertical sheets stroke their marks in the stream's initial black.
    if (f.horizontal) out += "\r" + geometry::cmyk_or_black(s.cut_color) + " K\r";
    // Moves the origin to the lower left corner of the pages, so the coordinates below count from
    // there and not from the sheet's corner.
    out += "q 1 0 0 1 " + m + " " + m + " cm\r";
    // A bleed of 3 mm and the 1 mm tick give "8.5 0 m 8.5 -2.83 l s" for the lower left corner.
    // The minus is joined on as text, so the tick has to be positive.
    out += b + " 0 m " + b + " -" + t + " l s 0 " + b + " m -" + t + " " + b + " l s\r";
    const double top = f.horizontal ? h : 2 * h, right = f.horizontal ? 2 * w : w;
    out += b + " " + geometry::stream_number(top) + " m " + b + " " + geometry::stream_number(top + tv) +
           " l s 0 " + geometry::stream_number(top - bv) + " m -" + t + " " +
           geometry::stream_number(top - bv) + " l s\r";
    // The ticks where the two pages meet: at the page width on a horizontal sheet, at the page
    // height on a vertical one. No bleed is taken off there.
    if (f.horizontal) {
        out += geometry::stream_number(w) + " 0 m " + geometry::stream_number(w) + " -" + t + " l s " +
               geometry::stream_number(w) + " " + geometry::stream_number(h) + " m " +
               geometry::stream_number(w) + " " + geometry::stream_number(h + tv) + " l s\r";
    } else {
        out += "0 " + geometry::stream_number(h) + " m -" + t + " " + geometry::stream_number(h) + " l s " +
               geometry::stream_number(w) + " " + geometry::stream_number(h) + " m " +
               geometry::stream_number(w + tv) + " " + geometry::stream_number(h) + " l s\r";
    }
    out += geometry::stream_number(right) + " " + b + " m " + geometry::stream_number(right + tv) + " " + b +
           " l s " + geometry::stream_number(right - bv) + " 0 m " + geometry::stream_number(right - bv) +
           " -" + t + " l s\r";
    out += geometry::stream_number(right) + " " + geometry::stream_number(top - bv) + " m " +
           geometry::stream_number(right + tv) + " " + geometry::stream_number(top - bv) + " l s " +
           geometry::stream_number(right - bv) + " " + geometry::stream_number(top) + " m " +
           geometry::stream_number(right - bv) + " " + geometry::stream_number(top + tv) + " l s\r";
    out += "Q\r";
    return out;
}

std::string centre_pin_external_cut_marks(const centre_pin_settings& s, const centre_pin_frame& f) {
    if (!s.ecut_marks) return {};
    // These coordinates count from the sheet's own corner, and the ticks point inwards from its
    // edges. With a sheet 600 wide and a distance of 10, a horizontal sheet gets ticks at 10, 300
    // and 590 along the bottom and top.
    const double dv = f.mark_pt, tv = tick_pt, swv = f.sheet_wd, shv = f.sheet_ht;
    const std::string d = geometry::stream_number(dv, fixed_length_decimals),
                      t = geometry::stream_number(tv, fixed_length_decimals);
    const std::string& sw = f.sheet_width;
    const std::string& sh = f.sheet_height;
    const std::string top_d = geometry::stream_number(shv - dv), right_d = geometry::stream_number(swv - dv),
                      right_t = geometry::stream_number(swv - tv), top_t = geometry::stream_number(shv - tv);
    std::string out;
    if (f.horizontal) {
        const std::string mid = geometry::stream_number(swv / 2);
        out += "\r" + geometry::cmyk_or_black(s.ecut_color) + " K\r";
        out += "0 " + d + " m " + t + " " + d + " l s 0 " + top_d + " m " + t + " " + top_d + " l s\r";
        out += sw + " " + d + " m " + right_t + " " + d + " l s " + sw + " " + top_d + " m " + right_t + " " +
               top_d + " l s\r";
        out += d + " 0 m " + d + " " + t + " l s " + mid + " 0 m " + mid + " " + t + " l s " + right_d +
               " 0 m " + right_d + " " + t + " l s\r";
        out += d + " " + sh + " m " + d + " " + top_t + " l s " + mid + " " + sh + " m " + mid + " " + top_t +
               " l s " + right_d + " " + sh + " m " + right_d + " " + top_t + " l s\r";
    } else {
        // The middle tick marks the line between the two pages, which on a vertical sheet runs
        // across, so it stands on the left and right edges.
        const std::string mid = geometry::stream_number(shv / 2);
        out += "0 " + d + " m " + t + " " + d + " l s 0 " + mid + " m " + t + " " + mid + " l s 0 " + top_d +
               " m " + t + " " + top_d + " l s\r";
        out += sw + " " + d + " m " + right_t + " " + d + " l s " + sw + " " + mid + " m " + right_t + " " +
               mid + " l s " + sw + " " + top_d + " m " + right_t + " " + top_d + " l s\r";
        out += d + " 0 m " + d + " " + t + " l s " + right_d + " 0 m " + right_d + " " + t + " l s\r";
        out += d + " " + sh + " m " + d + " " + top_t + " l s " + right_d + " " + sh + " m " + right_d + " " +
               top_t + " l s\r";
    }
    return out;
}

std::string centre_pin_collation_mark(const centre_pin_settings& s, geometry::unit u,
                                      const centre_pin_frame& f, std::int64_t section) {
    const double w = s.sm_width.magnitude(u);
    if (!s.sec_mark || !(w > 0)) return {};
    // Each section's bar starts one step further along, so the gathered sections show a staircase
    // and a missing or misplaced one breaks it. With a page area of 10 and a step of 20, section 0
    // starts at 10 and section 3 at 70.
    const double along = f.page_area + static_cast<double>(section) * f.section_step;
    std::string out = "\r" + geometry::cmyk_or_black(s.scut_color) + " k\r";
    if (f.horizontal) {
        // Half the width is taken off so that the bar lies centred on the fold; the vertical
        // branch does the same with the sheet height.
        const double across = f.sheet_wd / 2 - w / 2;
        out += geometry::stream_number(across) + " " + geometry::stream_number(along) + " " +
               geometry::stream_number(w, fixed_length_decimals) + " " +
               geometry::stream_number(f.section_step) + " re f\r";
    } else {
        const double across = f.sheet_ht / 2 - w / 2;
        out += geometry::stream_number(along) + " " + geometry::stream_number(across) + " " +
               geometry::stream_number(f.section_step) + " " +
               geometry::stream_number(w, fixed_length_decimals) + " re f\r";
    }
    return out;
}

centre_pin_side_marks::centre_pin_side_marks(const centre_pin_settings& s, geometry::unit u,
                                             const centre_pin_frame& f, std::int64_t sides)
    : s_(s),
      u_(u),
      f_(f),
      pages_(2 * sides),
      // Neither kind of cut mark depends on the side.
      cut_(centre_pin_cut_marks(s, f)),
      ecut_(centre_pin_external_cut_marks(s, f)) {
    const bool sections = s_.sec_pages.number() > 0 || !s_.custom_sec.empty();
    // Leaves side_lead_ empty, which sends append_side_text to side_text. Section texts change
    // with the section, and without a mark margin a plain side has no text.
    if (sections || !(f_.mark_pt > 0)) return;
    const std::string size = s_.ecut_marks ? "8" : "5";
    const std::string base = s_.ecut_marks ? "2" : "1";
    // Has to give the same position as side_text: 5 mm, counted from the sheet's middle when
    // horizontal, and 7 mm on a vertical sheet without a description.
    const double x = !s_.desc.empty() || f_.horizontal
                         ? (f_.horizontal ? geometry::to_points(5, geometry::unit::mm) + f_.sheet_wd / 2
                                          : geometry::to_points(5, geometry::unit::mm))
                         : geometry::to_points(7, geometry::unit::mm);
    side_lead_ =
        "BT /Tpage " + size + " Tf 0 Tc 0 Tw " + geometry::stream_number(x) + " " + base + " Td (Side ";
    side_tail_ = " Pages : " + std::to_string(pages_);
    if (!s_.desc.empty()) {
        // description_string returns the text in its parentheses; they are cut off because the
        // string opened in side_lead_ is still open.
        const std::string desc = description_string(f_.desc_text);
        side_tail_ += " " + desc.substr(1, desc.size() - 2);
    }
    side_tail_ += "  " + std::string(sheet_turn_text(centre_pin_turn(f_))) + ")Tj ET\r";
}

void centre_pin_side_marks::append_side_text(std::string& out, std::int64_t side_index) {
    if (side_lead_.empty()) {
        out += side_text(side_index);
        return;
    }
    out += side_lead_;
    char digits[24];
    // Only the side number differs between sides, counted from 1 in print. The 24 characters hold
    // any 64-bit number.
    out.append(digits, std::to_chars(digits, digits + sizeof(digits), side_index + 1).ptr);
    out += side_tail_;
}

// The side text, the engine's back_turn option and its closing message all take the turn from
// here, so they cannot contradict each other.
sheet_turn centre_pin_turn(const centre_pin_frame& f) {
    return f.horizontal ? sheet_turn::side : sheet_turn::tumble;
}

std::string centre_pin_side_marks::side_text(std::int64_t side_index) {
    const std::string size = s_.ecut_marks ? "8" : "5";
    const std::string base = s_.ecut_marks ? "2" : "1";
    const bool sections = s_.sec_pages.number() > 0 || !s_.custom_sec.empty();
    const std::string start = "BT /Tpage " + size + " Tf 0 Tc 0 Tw ";
    const std::string x_right =
        geometry::stream_number(geometry::to_points(5, geometry::unit::mm) + f_.sheet_wd / 2);
    const std::string pages = std::to_string(pages_);
    // The press needs to know how the sheet goes back for its second side.
    const std::string turn = "  " + std::string(sheet_turn_text(centre_pin_turn(f_)));
    std::string out;
    if (sections) {
        // A vertical sheet prints its section text even without a mark margin; a horizontal one
        // needs the margin.
        if (!f_.horizontal || f_.mark_pt > 0) {
            const std::string x =
                f_.horizontal ? x_right : geometry::stream_number(geometry::to_points(5, geometry::unit::mm));
            const std::string desc = description_string(f_.desc_text);
            out = start + x + " " + base + " Td ( Section " + std::to_string(section_index_ + 1) + "-" +
                  std::to_string(section_side_) + "  Pages : " + pages + " " +
                  desc.substr(1, desc.size() - 2) + turn + ")Tj ET\r";
        }
        // Advances even when nothing was printed. A call left out or repeated would number the
        // remaining sides of the section wrongly.
        ++section_side_;
        return out;
    }
    if (!(f_.mark_pt > 0)) return out;
    const std::string side = std::to_string(side_index + 1);
    if (!s_.desc.empty()) {
        const std::string x =
            f_.horizontal ? x_right : geometry::stream_number(geometry::to_points(5, geometry::unit::mm));
        const std::string desc = description_string(f_.desc_text);
        return start + x + " " + base + " Td (Side " + side + " Pages : " + pages + " " +
               desc.substr(1, desc.size() - 2) + turn + ")Tj ET\r";
    }
    const std::string x =
        f_.horizontal ? x_right : geometry::stream_number(geometry::to_points(7, geometry::unit::mm));
    return start + x + " " + base + " Td (Side " + side + " Pages : " + pages + turn + ")Tj ET\r";
}

void centre_pin_side_marks::append(std::string& content, std::int64_t side_index, std::int64_t section) {
    content += ecut_;
    content += cut_;
    // A section number of 0 or more marks the first side of a section, a negative one a side
    // within it. The counters have to be reset before the side text is added: calls with 0, -1,
    // -1, -1, 1 print 1-1, 1-2, 1-3, 1-4 and 2-1. The collation mark goes on the first side only.
    if (section >= 0) {
        section_index_ = section;
        section_side_ = 1;
        content += centre_pin_collation_mark(s_, u_, f_, section);
    }
    append_side_text(content, side_index);
}

}  // namespace orvane
