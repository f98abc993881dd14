/*
 * Keeps the page boxes tool's settings consistent, carries them to and from a step's text line,
 * and turns them into new box entries on a page object. One table of rows drives both writing and
 * replaying the line, and its print and sides rows run the same handlers the window calls on a
 * click. For the rewrite, pagebox_pages picks the pages, pagebox_fits tells whether the margins
 * leave room, and pagebox_page edits one page, taking its trim box from pagebox_trim.
 */
#include "tools/pages/pagebox/pagebox_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/writer/form_object.h"

namespace orvane {

// Sets ticks, preset number and unlocked state together so they cannot disagree. The ticks run
// Media, Art, Crop, Bleed, Trim: Print leaves out Art, and Online keeps Media and Crop, so its
// margins have no effect. A number outside 0 to 2 returns early and changes nothing, the stored
// preset included.
void select_preset(pagebox_settings& s, int member) {
    switch (member) {
        case 0: s.boxes = {true, false, true, true, true}; break;
        case 1: s.boxes = {true, false, true, false, false}; break;
        case 2: s.boxes = {true, true, true, true, true}; break;
        default: return;
    }
    s.print = member;
    s.boxes_enabled = member == 2;
}

// The list is cleared even when member is 3, so a list has to be set after the choice.
void select_pagebox_sides(pagebox_settings& s, int member) {
    s.sindex = member;
    s.ex_pages.clear();
}

namespace {

// Both arrays follow the order of pagebox_box and of the boxes array, because one index is used
// for all of them; reordering one alone would tie a tick to another box.
constexpr const char* box_keys[5] = {"mediabox", "artbox", "cropbox", "bleedbox", "trimbox"};
constexpr const char* box_names[5] = {"MediaBox", "ArtBox", "CropBox", "BleedBox", "TrimBox"};

}  // namespace

const scripts::settings_table<pagebox_settings, scripts::no_form>& pagebox_settings_table() {
    using t = scripts::setting_rows<pagebox_settings, scripts::no_form>;
    using S = pagebox_settings;
    // Built on the first call and shared afterwards. The print row stands before the five box
    // rows, and sides before ex_pages, because their handlers overwrite what the later rows set:
    // select_preset replaces all the ticks and select_pagebox_sides empties the list.
    static const scripts::settings_table<pagebox_settings, scripts::no_form> rows{{
        // The margins take a replayed value as written.
        t::plain_length("topm", &S::topm).captioned("Top", geometry::any_length),
        t::plain_length("bottomm", &S::bottomm).captioned("Bottom", geometry::any_length),
        t::plain_length("leftm", &S::leftm).captioned("Left", geometry::any_length),
        t::plain_length("rightm", &S::rightm).captioned("Right", geometry::any_length),
        t::radio("print", &S::print, 3, [](S& s, int m) { select_preset(s, m); }),
        t::custom(
            box_keys[0], scripts::setting_kind::tick, &S::boxes,
            [](const S& s) { return base::one_zero(s.boxes[0]); },
            [](scripts::no_form&, S& s, const std::string& v) { s.boxes[0] = base::true_false(v); }),
        t::custom(
            box_keys[1], scripts::setting_kind::tick, &S::boxes,
            [](const S& s) { return base::one_zero(s.boxes[1]); },
            [](scripts::no_form&, S& s, const std::string& v) { s.boxes[1] = base::true_false(v); }),
        t::custom(
            box_keys[2], scripts::setting_kind::tick, &S::boxes,
            [](const S& s) { return base::one_zero(s.boxes[2]); },
            [](scripts::no_form&, S& s, const std::string& v) { s.boxes[2] = base::true_false(v); }),
        t::custom(
            box_keys[3], scripts::setting_kind::tick, &S::boxes,
            [](const S& s) { return base::one_zero(s.boxes[3]); },
            [](scripts::no_form&, S& s, const std::string& v) { s.boxes[3] = base::true_false(v); }),
        t::custom(
            box_keys[4], scripts::setting_kind::tick, &S::boxes,
            [](const S& s) { return base::one_zero(s.boxes[4]); },
            [](scripts::no_form&, S& s, const std::string& v) { s.boxes[4] = base::true_false(v); }),
        t::radio("sides", &S::sindex, 4, [](S& s, int m) { select_pagebox_sides(s, m); }),
        // Read beside "Select Pages" alone.
        t::text("ex_pages", &S::ex_pages).page_list("Select Pages").read_while([](const S& s) {
            return s.sindex == 3;
        }),
        // Not in the step: the boxes unlock under Custom, which "print" chooses.
        t::kept_out("boxes_enabled", &S::boxes_enabled),
    }};
    return rows;
}

std::string pagebox_settings_line(const pagebox_settings& s) { return pagebox_settings_table().line(s); }

void apply_pagebox_line(pagebox_settings& s, std::string_view line,
                        const std::function<std::string(std::string_view)>& decode) {
    pagebox_settings_table().apply(s, line, decode);
}

void write_pagebox_step(base::line_writer& script, const pagebox_settings& s) {
    script.write_line("pagebox");
    script.write_line(pagebox_settings_line(s));
}

std::vector<bool> pagebox_pages(const pagebox_settings& s, std::int64_t count) {
    // A negative count is taken as 0, which gives an empty result instead of a huge size after the
    // cast.
    std::vector<bool> chosen(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), false);
    if (s.sindex == 3) {
        const std::string fenced =
            geometry::fenced_page_list(s.ex_pages, count, geometry::others_word::as_typed);
        return geometry::page_selection(fenced).pages(count);
    }
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        // The index j starts at 0, so odd page numbers sit at even indexes: with three pages, Odd
        // gives true, false, true and Even gives false, true, false. A sindex outside 0 to 3
        // chooses no page.
        chosen[j] = s.sindex == 2 || (s.sindex == 0 && j % 2 == 0) || (s.sindex == 1 && j % 2 == 1);
    }
    return chosen;
}

// Works on its own parts, edited step by step. When the margins are refused the result is nullopt,
// so the boxes already set on it never reach the caller as a page.
std::optional<pdf::object_text_parts> pagebox_page(pdf::object_text_parts parts,
                                                   const geometry::rect& points_box,
                                                   const pagebox_settings& s, geometry::unit u,
                                                   std::string& error, double page_unit) {
    const geometry::rect base_box = pdf::in_units(points_box, page_unit);
    const double x0 = base_box.left(), y0 = base_box.bottom(), x1 = base_box.left() + base_box.width(),
                 y1 = base_box.bottom() + base_box.height();
    const pdf::pdf_object base_box_value = pdf::box_value(geometry::rect(x0, y0, x1, y1));
    pdf::pdf_object& page = parts.value;
    // MediaBox is written without looking at its tick; the other four boxes follow theirs.
    page.set(box_names[media_box], base_box_value);
    for (const int b : {art_box, crop_box, bleed_box}) {
        // An unticked box is erased, not skipped, or the page object would keep the entry it came
        // with.
        if (s.boxes[static_cast<std::size_t>(b)])
            page.set(box_names[b], base_box_value);
        else
            page.erase(box_names[b]);
    }
    if (!s.boxes[trim_box]) {
        page.erase(box_names[trim_box]);
        return parts;
    }
    // Takes points_box, not base_box, because pagebox_trim converts to page units itself; a
    // converted box would be scaled twice.
    const auto trim = pagebox_trim(points_box, s, u, page_unit);
    if (!trim) {
        error = pagebox_margins_refusal;
        return std::nullopt;
    }
    page.set(box_names[trim_box], pdf::box_value(*trim));
    return parts;
}

std::optional<geometry::rect> pagebox_trim(const geometry::rect& points_box, const pagebox_settings& s,
                                           geometry::unit u, double page_unit) {
    const geometry::rect base_box = pdf::in_units(points_box, page_unit);
    const double x0 = base_box.left(), y0 = base_box.bottom(), x1 = base_box.left() + base_box.width(),
                 y1 = base_box.bottom() + base_box.height();
    // Each margin in exact points, without its sign.
    auto margin = [u, page_unit](const geometry::held_length& field) {
        // The margins are brought to the same page units as the box: with a page_unit of 2, a
        // margin of 10 points becomes 5 units.
        return field.magnitude(u) / page_unit;
    };
    const double left = margin(s.leftm), bottom = margin(s.bottomm), right = margin(s.rightm),
                 top = margin(s.topm);
    // With a box of 0 0 612 792 and margins of 9 all round, the trim box is 9 9 603 783. Left 300
    // with right 312 puts both edges at 300, which is refused.
    const double tx0 = x0 + left, ty0 = y0 + bottom, tx1 = x1 - right, ty1 = y1 - top;
    // Margins that meet or cross leave no trim box a printer could cut to.
    if (tx1 <= tx0 || ty1 <= ty0) return std::nullopt;
    return geometry::rect(tx0, ty0, tx1, ty1);
}

// Runs the same pagebox_trim as the rewrite, so the two answers agree for the same arguments. With
// the trim box unticked, margins of any size pass.
bool pagebox_fits(const geometry::rect& points_box, const pagebox_settings& s, geometry::unit u,
                  double page_unit) {
    return !s.boxes[trim_box] || pagebox_trim(points_box, s, u, page_unit).has_value();
}

}  // namespace orvane
