/*
 * Works out the geometry of a folded book's sheets and writes each sheet side as a page object and
 * a content stream. centre_pin_frame_for computes cell, sheet size and origin once, and the later
 * steps read that frame. write_centre_pin_sheets walks the sides in order, carries the running
 * creep from one to the next, and has a horizontal or vertical placer write the page blocks. The
 * placers track matrix and clip in a drawing_state beside the text, so an operator changed in one
 * must be changed in the other.
 */
#include "tools/imposition/centre_pin/centre_pin_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "sheet_marks/sheet_objects.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

namespace {

// The digits of a page's creep shift.
constexpr int creep_decimals = 2;

}  // namespace

// A description that does not match as a whole passes through as typed. The cut is at the first
// ".pdf", not the last: "book.pdf.v2.pdf" gives "File : book", and a name without one is kept
// whole.
std::string centre_pin_desc_text(std::string_view desc, std::string_view file_name) {
    if (!base::same_text(desc, "filename")) return std::string(desc);
    std::size_t at = file_name.size();
    // The sum i + 4 is compared because size() - 4 is unsigned and would wrap for a name under
    // four characters.
    for (std::size_t i = 0; i + 4 <= file_name.size(); ++i) {
        if (base::same_text(file_name.substr(i, 4), ".pdf")) {
            at = i;
            break;
        }
    }
    return "File : " + std::string(file_name.substr(0, at));
}

centre_pin_frame centre_pin_frame_for(const centre_pin_settings& s, geometry::unit u,
                                      const geometry::rect& box, std::string_view file_name,
                                      std::int64_t nosec) {
    centre_pin_frame f;
    f.horizontal = s.horizontal();
    f.desc_text = centre_pin_desc_text(s.desc, file_name);
    // The marks' room is a fixed length in every unit: exactly 5 mm (or
    // 2 mm), never a length rounded in the unit or in points.
    if (s.ecut_marks)
        f.mark_pt = geometry::to_points(5, geometry::unit::mm);
    else if (s.cut_marks || !s.desc.empty())
        f.mark_pt = geometry::to_points(2, geometry::unit::mm);
    // External marks win when both kinds are ticked: 5 mm is about 14.17 pt, so the two margins
    // make 28.35 pt.
    f.margin = 2 * f.mark_pt;
    // The creep grows by this step on every sheet: a step rounded to two
    // decimals of a point would add its rounding once per sheet.
    f.thick_pt = s.thick.magnitude(u);
    f.thick_typed = s.thick.text();
    f.unit = u;
    // The run refuses a negative bleed or extra space; their size is what
    // counts.
    f.bleed_pt = s.bleed.magnitude(u);
    f.spine_bleed_pt = s.centre_bleed ? f.bleed_pt : 0;
    f.xspace = s.extra.magnitude(u);
    const double width = box.width(), height = box.height();
    // A count of zero is taken as one, which keeps section_step from dividing by zero.
    const double sections = static_cast<double>(std::max<std::int64_t>(1, nosec));
    if (f.horizontal) {
        // Only the size across the fold gives up the spine bleed. A 600 pt wide box with 9 pt at
        // the spine gives a 591 pt cell and, with 28.35 pt of margin and no extra space, a sheet
        // 1210.35 pt wide.
        f.pg_width = width - f.spine_bleed_pt;
        f.pg_height = height;
        f.sheet_wd = (2 * f.pg_width + f.margin) + 2 * f.xspace;
        f.sheet_ht = (f.margin + f.pg_height) + 2 * f.xspace;
        f.section_step = f.pg_height / sections;
    } else {
        f.pg_width = width;
        f.pg_height = height - f.spine_bleed_pt;
        f.sheet_wd = (f.margin + f.pg_width) + 2 * f.xspace;
        f.sheet_ht = (2 * f.pg_height + f.margin) + 2 * f.xspace;
        f.section_step = f.pg_width / sections;
    }
    f.sheet_width = geometry::stream_number(f.sheet_wd);
    f.sheet_height = geometry::stream_number(f.sheet_ht);
    f.page_area = f.xspace + f.mark_pt;
    f.origin = geometry::stream_number(f.page_area);
    return f;
}

// Each value builds on the previous side's, so callers must go through the sides in order without
// skipping one. With a step of 0.5 and markers {0, 4}, sides 0 to 7 get 0, 0, 0.5, 0.5, 0, 0, 0.5,
// 0.5.
double next_creep(double creep_pt, std::int64_t side_index, const std::vector<std::int64_t>& sec_marker,
                  double thick_pt) {
    if (std::find(sec_marker.begin(), sec_marker.end(), side_index) != sec_marker.end()) return 0;
    return side_index % 2 == 0 ? creep_pt + thick_pt : creep_pt;
}

std::optional<std::string> centre_pin_bleed_check(const centre_pin_settings& s, geometry::unit u,
                                                  const geometry::rect& box) {
    const double bleed = s.bleed.magnitude(u);
    if (!(bleed > 0)) return std::nullopt;
    // Across the fold the page loses the bleed at its outer edge, and with
    // Centre at the spine as well; along it, at both ends.
    const double across = s.horizontal() ? box.width() : box.height();
    const double along = s.horizontal() ? box.height() : box.width();
    const double across_edges = s.centre_bleed ? 2 : 1;
    // Both directions must hold, so the smaller bound wins. A horizontal 420 by 600 pt page with
    // Centre gives min(420 / 2, 600 / 2) = 210 pt.
    const double bound = std::min(across / across_edges, along / 2);
    // A bleed is taken where it leaves more page than the fit allowance.
    const auto leaves_page = [&](double b) { return bound - b > geometry::fit_slack; };
    if (leaves_page(bleed)) return std::nullopt;
    // The most named is the last hundredth of the unit the same test takes
    // (the bound itself leaves no page), so typing it runs.
    double shown = std::floor(geometry::round_decimal(geometry::from_points(bound, u) * 100, 6)) / 100;
    // A bound of 210 pt is 2.9166 in and floors to 2.91, or 209.52 pt, which passes at once. A
    // bound of 216 pt is exactly 3 in and leaves no page, so the loop steps down to 2.99.
    while (shown > 0 && !leaves_page(geometry::to_points(shown, u)))
        shown = geometry::round_decimal(shown - 0.01, 2);
    return "Bleed \"" + std::string(base::trim_blanks(s.bleed.as_typed())) +
           "\" leaves no page inside the trim; the most is " + sheets::length_text(std::max(shown, 0.0)) +
           " " + geometry::unit_text(u) + ".";
}

// Replays the creep as write_centre_pin_sheets runs it, from the same start and through
// next_creep. A change to the start or the stepping has to be made in both, or this check would
// judge a creep the sheets do not use.
std::optional<std::string> centre_pin_creep_check(const centre_pin_frame& f, const centre_pin_plan& plan) {
    const double cell = f.horizontal ? f.pg_width : f.pg_height;
    // Starting one step below zero brings side 0 to 0 even when no marker stands there.
    double creep = -f.thick_pt;
    double most = 0;
    for (std::size_t i = 0; i < plan.sides.size(); ++i) {
        creep = next_creep(creep, static_cast<std::int64_t>(i), plan.sec_marker, f.thick_pt);
        most = std::max(most, creep);
    }
    // A creep within a hundredth of a point of the page reaches it: an A4
    // page of 595.276 pt is the 210 mm that three steps of 70 mm make.
    if (most > 0 && geometry::fits_within(cell, most)) {
        // Told in the unit the Creep Value was typed in, with what was typed.
        const std::string unit = geometry::unit_text(f.unit);
        return "Creep Value \"" + f.thick_typed + "\" makes a creep of " +
               geometry::stream_number(geometry::from_points(most, f.unit)) + " " + unit +
               ", which reaches the page " + (f.horizontal ? "width" : "height") + " of " +
               sheets::length_text(geometry::from_points(cell, f.unit)) + " " + unit +
               ". Please use a smaller Creep Value.";
    }
    // Without any creep the cell can still be used up, when the spine bleed takes the whole size
    // across the fold.
    if (cell <= 0) return std::string("The pages of this file leave no room on the sheet.");
    return std::nullopt;
}

namespace {

// The matrix and clip in force as the page blocks are written, for the
// record of where each page is drawn: every "cm" and "re W n" below is told
// to it as it is written.
struct drawing_state {
    pdf::placement ctm;
    std::optional<geometry::rect> clip;
    // In PDF a new cm acts on coordinates before the matrix already in force, so m goes first and
    // these calls must follow the order of the written operators.
    void cm(const pdf::placement& m) { ctm = pdf::then(m, ctm); }
    void clip_to(double x, double y, double w, double h) {
        // The rectangle is taken to sheet space with the matrix of this moment, so later cm calls
        // do not move the clip.
        const geometry::rect r =
            geometry::rect(x, y, x + w, y + h).transform({ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f});
        clip = clip ? clip->intersect(r) : r;
    }
    void draws(std::int64_t form, std::vector<pdf::drawn_source>* drawn) const {
        if (drawn) drawn->push_back({form, ctm, clip});
    }
};

// Where the blocks start: the sheet's page origin, which its content sets
// before them.
drawing_state frame_origin(const centre_pin_frame& f) {
    // Has to match the opening cm that write_centre_pin_sheets writes, or each recorded matrix
    // would be off by the origin.
    drawing_state base;
    base.cm(pdf::translation(f.page_area, f.page_area));
    return base;
}

}  // namespace

// Writes the left page, the note, then the right page; a page number of 0 leaves its cell empty.
// The closing " Q" ends a q that the caller must have written before this text.
std::string place_pages_hor(const centre_pin_frame& f, const centre_pin_side& side, double creep_pt,
                            bool creep_scale, std::string_view note, std::vector<pdf::drawn_source>* drawn) {
    const double w = f.pg_width, h = f.pg_height;
    const std::string W = geometry::stream_number(w), H = geometry::stream_number(h),
                      ct = geometry::stream_number(creep_pt, creep_decimals);
    const bool creep = creep_pt > 0;
    drawing_state base = frame_origin(f);
    std::string t;
    // Each piece goes straight onto the text: a file's sheets write
    // thousands of them.
    const auto put = [&t](const auto&... parts) { (t += ... += parts); };
    if (side.first != 0) {
        // Copying base plays the part of q and dropping the copy that of Q, so the left page's
        // creep does not reach the right one.
        drawing_state d = base;
        if (creep && creep_scale) {
            // With w = 600 and a creep of 6, the shift and the scale of 0.99 make the page cover 6
            // to 600, its spine edge held in place.
            put("q 1 0 0 1 ", ct, " 0 cm ", geometry::stream_number((w - creep_pt) / w), " 0 0 1 0 0 cm\r");
            d.cm(pdf::translation(creep_pt, 0));
            d.cm(pdf::scaling((w - creep_pt) / w, 1));
        } else if (creep) {
            // Unscaled, the page moves toward the spine and the clip cuts what would cross it: 0
            // to 594 of the page shows at 6 to 600.
            put("q 1 0 0 1 ", ct, " 0 cm 0 0 ", geometry::stream_number(w - creep_pt), " ", H, " re W n\r");
            d.cm(pdf::translation(creep_pt, 0));
            d.clip_to(0, 0, w - creep_pt, h);
        }
        put("q 0 0 ", W, " ", H, " re W n ", f.centring.shift_text(side.first), "/P",
            std::to_string(side.first), "  Do Q ");
        d.clip_to(0, 0, w, h);
        d.cm(f.centring.shift(side.first));
        d.draws(side.first, drawn);
        if (creep) t += "Q ";
    }
    t += note;
    // Stands outside the inner q pairs so that it lasts for the right page, and is written even
    // when the left cell is empty. The note before it therefore uses the left cell's coordinates.
    put("1 0 0 1 ", W, " 0 cm \r");
    base.cm(pdf::translation(w, 0));
    if (side.second != 0) {
        drawing_state d = base;
        if (creep && creep_scale) {
            put("q ", geometry::stream_number((w - creep_pt) / w), " 0 0 1 0 0 cm\r");
            d.cm(pdf::scaling((w - creep_pt) / w, 1));
        } else if (creep) {
            // The clip precedes the shift so that it stays fixed to the cell while the page slides
            // past the spine.
            put("q 0 0 ", geometry::stream_number(w - creep_pt), " ", H, " re W n 1 0 0 1 -", ct, " 0 cm\r");
            d.clip_to(0, 0, w - creep_pt, h);
            d.cm(pdf::translation(-creep_pt, 0));
        }
        const std::string sb = geometry::stream_number(f.spine_bleed_pt);
        // The right page has its spine bleed at its start, so it is pulled back by that much. For
        // a 600 pt box with 9 pt at the spine, the left cell shows 0 to 591 and the right 9 to
        // 600.
        put("q 1 0 0 1 -", sb, " 0 cm ", sb, " 0 ", W, " ", H, " re W n ", f.centring.shift_text(side.second),
            "/P", std::to_string(side.second), " Do Q ");
        d.cm(pdf::translation(-f.spine_bleed_pt, 0));
        d.clip_to(f.spine_bleed_pt, 0, w, h);
        d.cm(f.centring.shift(side.second));
        d.draws(side.second, drawn);
        if (creep) t += "Q ";
    }
    t += " Q\r";
    return t;
}

// Creep acts on the height here. The lower page sits at the frame's origin, so it is written
// before the matrix moves up one cell.
std::string place_pages_ver(const centre_pin_frame& f, const centre_pin_side& side, double creep_pt,
                            bool creep_scale, bool turn_upper, std::vector<pdf::drawn_source>* drawn) {
    const double w = f.pg_width, h = f.pg_height;
    const std::string W = geometry::stream_number(w), H = geometry::stream_number(h),
                      ct = geometry::stream_number(creep_pt, creep_decimals);
    const bool creep = creep_pt > 0;
    drawing_state base = frame_origin(f);
    std::string t;
    // The lower page is the side's second.
    if (side.second != 0) {
        drawing_state d = base;
        if (creep && creep_scale) {
            t += "q 1 0 0 1 0 " + ct + " cm 1 0 0 " + geometry::stream_number((h - creep_pt) / h) +
                 " 0 0 cm\r";
            d.cm(pdf::translation(0, creep_pt));
            d.cm(pdf::scaling(1, (h - creep_pt) / h));
        } else if (creep) {
            t += "q 1 0 0 1 0 " + ct + " cm 0 0 " + W + " " + geometry::stream_number(h - creep_pt) +
                 " re W n\r";
            d.cm(pdf::translation(0, creep_pt));
            d.clip_to(0, 0, w, h - creep_pt);
        }
        t += "q 0 0 " + W + " " + H + " re W n " + f.centring.shift_text(side.second) + "/P" +
             std::to_string(side.second) + " Do Q ";
        d.clip_to(0, 0, w, h);
        d.cm(f.centring.shift(side.second));
        d.draws(side.second, drawn);
        if (creep) t += "Q ";
    }
    if (turn_upper) {
        // Puts the page's origin at the top right corner of the upper cell and its head on the
        // fold: page point (0, H) lands at (W, H).
        t += "1 0 0 1 " + W + " " + geometry::stream_number(2 * h) + " cm -1 0 0 -1 0 0 cm\r";
        base.cm(pdf::translation(w, 2 * h));
        base.cm(pdf::placement{-1, 0, 0, -1, 0, 0});
    } else {
        t += "1 0 0 1 0 " + H + " cm \r";
        base.cm(pdf::translation(0, h));
    }
    if (side.first != 0) {
        drawing_state d = base;
        if (creep && creep_scale) {
            t += "q 1 0 0 " + geometry::stream_number((h - creep_pt) / h) + " 0 0 cm\r";
            d.cm(pdf::scaling(1, (h - creep_pt) / h));
        } else if (creep) {
            t += "q 0 0 " + W + " " + geometry::stream_number(h - creep_pt) + " re W n 1 0 0 1 0 -" + ct +
                 " cm\r";
            d.clip_to(0, 0, w, h - creep_pt);
            d.cm(pdf::translation(0, -creep_pt));
        }
        t += "q ";
        if (turn_upper) {
            // Turned, the head lies at the fold and the cell height already leaves the spine bleed
            // off it, so no shift is needed as it is below.
            t += "0 0 " + W + " " + H + " re W n ";
            d.clip_to(0, 0, w, h);
        } else {
            const std::string sb = geometry::stream_number(f.spine_bleed_pt);
            t += "1 0 0 1 0 -" + sb + " cm 0 " + sb + " " + W + " " + H + " re W n ";
            d.cm(pdf::translation(0, -f.spine_bleed_pt));
            d.clip_to(0, f.spine_bleed_pt, w, h);
        }
        t += f.centring.shift_text(side.first) + "/P" + std::to_string(side.first) + " Do Q ";
        d.cm(f.centring.shift(side.first));
        d.draws(side.first, drawn);
        if (creep) t += "Q ";
    }
    t += " Q\r";
    return t;
}

pdf::new_page centre_pin_page(pdf::reference parent, pdf::reference content, const centre_pin_frame& f,
                              std::int64_t font_obj, const centre_pin_side& side) {
    pdf::new_page page;
    page.parent = parent.number;
    page.media = pdf::sheet_box(f.sheet_wd, f.sheet_ht);
    // The blocks call a page as "/P" and its number, so the resources must name it the same way.
    page.resources =
        pdf::page_resources(font_obj, pdf::named_references("P", std::array{side.first, side.second}));
    page.contents = {content.number};
    return page;
}

void write_centre_pin_sheets(const centre_pin_sheet_input& in, pdf::pdf_output& out,
                             const std::function<void(std::int64_t side)>& on_side,
                             const centre_pin_side_blocks& blocks) {
    const centre_pin_frame& f = in.frame;
    const auto& sides = in.plan.sides;
    // With no pages, -1 is used because 0 would match an empty upper cell and turn it.
    const std::int64_t last_page = in.plan.pages.empty() ? -1 : in.plan.pages.back();
    // The numbers are reserved first because the page tree lists pages that are written only
    // later.
    const auto [pages, contents] = out.reserve_sheets(sides.size());
    out.add_page_tree({in.page_tree, 0}, pages);
    double creep = -f.thick_pt;
    std::string content;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const centre_pin_side& side = sides[i];
        if (on_side) on_side(index);
        pdf::new_page page = centre_pin_page({in.page_tree, 0}, contents[i], f, in.font_obj, side);
        creep = next_creep(creep, index, in.plan.sec_marker, f.thick_pt);
        const bool turn = !f.horizontal && in.settings.last_rotate && side.first == last_page;
        content = "q 1 0 0 1 " + f.origin + " " + f.origin + " cm\r";
        if (f.horizontal) {
            const bool note = index == 2 && in.plan.notes;
            content += place_pages_hor(f, side, creep, in.settings.creep_scale,
                                       note ? std::string_view(in.note) : "", &page.shows);
        } else {
            content += place_pages_ver(f, side, creep, in.settings.creep_scale, turn, &page.shows);
        }
        // The placer above fills page.shows, so the page can be handed over only after it has run.
        out.add_page(pages[i], std::move(page));
        if (blocks) {
            // With markers {0, 8, 16}, side 8 opens section 1 and side 9 gives -1.
            const auto at = std::find(in.plan.sec_marker.begin(), in.plan.sec_marker.end(), index);
            blocks(content, index,
                   at == in.plan.sec_marker.end()
                       ? -1
                       : static_cast<std::int64_t>(at - in.plan.sec_marker.begin()));
        }
        // Comes last so that the stream takes in what the blocks appended after the pages' closing
        // " Q".
        out.add_stream(contents[i], {}, content);
    }
}

}  // namespace orvane
