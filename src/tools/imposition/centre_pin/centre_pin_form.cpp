/*
 * Keeps the centre-pin settings and what the form shows beside them consistent. A setter stores
 * its value and runs the rule tied to it, and that rule may call further setters, so one change
 * can reset several options. Most setters return early on an unchanged value, which keeps nested
 * rules from looping and also means that their rules do not run then. The settings table sends a
 * replayed line through the same setters, so the order of its rows has to respect what each rule
 * overwrites.
 */
#include "tools/imposition/centre_pin/centre_pin_form.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

using geometry::read_number;

// A popup value: the number at the start of the text, truncated.
long long row_of(std::string_view v) {
    // Clamped before the cast, because converting a double beyond the range of long long is
    // undefined. "3.9" gives row 3; a clamped value is far outside the popup and is_color_row
    // rejects it.
    const double d = std::trunc(read_number(v));
    return d > 1e9 ? 1'000'000'000LL : d < -1e9 ? -1'000'000'000LL : static_cast<long long>(d);
}

bool is_color_row(long long row) {
    return row >= 0 && row < static_cast<long long>(geometry::color_rows.size());
}

// The section configuration's marker: 3 mm exactly in any unit (under
// inches shown as 0.12, never the 3.048 mm that 0.12 in is).
geometry::held_length marker_width(geometry::unit u) {
    return geometry::held_length::converted(3, geometry::unit::mm, u);
}

}  // namespace

centre_pin_form::centre_pin_form(centre_pin_settings& s, centre_pin_view& v, geometry::unit u,
                                 custom_color custom)
    : s_(s), v_(v), u_(u), custom_(std::move(custom)) {}

std::string centre_pin_form::color_text(int row) const {
    // Without a callback the custom colour is empty. The table lists each colour text after its
    // popup row, so a replayed line can still fill it in.
    if (row == geometry::custom_row) return custom_ ? custom_() : std::string();
    return std::string(geometry::color_row_cmyk(row));
}

void centre_pin_form::open() {
    // The laid-out bleed and creep read "0"; the opening empties both, and
    // their rules then lock "Centre" and "Scale".
    s_.bleed = geometry::held_length("0");
    s_.thick = geometry::held_length("0");
    set_hor_member(0, true);
    // Set directly because set_hor_member returns early, without running hor_changed, when Hor is
    // already selected.
    s_.last_rotate = false;
    v_.last_rotate_enabled = false;
    // Runs its rule only because the field was just put to "0": set_bleed and set_thick return
    // early on an unchanged field, and one that was already empty would leave Centre or Scale as
    // it stood.
    set_bleed("");
    set_thick("");
    // Clears the note fields and the description only if the box was ticked; with it already off
    // they keep their values.
    set_auto_blanks(false);
}

void centre_pin_form::show_marker_group(bool shown) { v_.marker_group_shown = shown; }

void centre_pin_form::set_sec_pages(std::string v) {
    if (v == s_.sec_pages.text()) return;
    s_.sec_pages = geometry::held_count(std::move(v));
    sec_pages_changed();
}

// A section page count and a custom list exclude each other here: a count above 0 empties the list
// and locks its field. A count of 0 with a list present matches neither branch, so the list stays
// in force.
void centre_pin_form::sec_pages_changed() {
    const double pages = s_.sec_pages.number();
    v_.book_kind = pages == 0 && s_.custom_sec.empty() ? saddle_stitch_caption : section_sewed_caption;
    if (pages > 0) {
        // Puts back 4 whenever the section page count changes, so a minimum of 8 is lost when 16
        // pages become 32. The minimum has to be applied after the section pages.
        set_min_pages("4");
        v_.min_pages_enabled = true;
        v_.odd_sec_no_enabled = true;
        // Runs custom_sec_changed nested when there was a list. With 16 pages per section that
        // rule matches neither of its branches and leaves the minimum and the marker alone.
        set_custom_sec("");
        v_.custom_sec_enabled = false;
        s_.sec_mark = true;
        show_marker_group(true);
        s_.sm_width = marker_width(u_);
        set_scut_color(geometry::black_row);
        if (s_.hor[1]) s_.last_rotate = false;
    } else if (s_.custom_sec.empty()) {
        set_min_pages("");
        v_.min_pages_enabled = false;
        v_.odd_sec_no_enabled = false;
        s_.sec_mark = false;
        show_marker_group(false);
        s_.sm_width = marker_width(u_);
        set_scut_color(geometry::black_row);
        set_custom_sec("");
        v_.custom_sec_enabled = true;
    }
}

void centre_pin_form::set_custom_sec(std::string v) {
    if (v == s_.custom_sec) return;
    s_.custom_sec = std::move(v);
    custom_sec_changed();
}

// Works like sec_pages_changed but leaves the other field as it is: a custom list does not clear
// the section page count.
void centre_pin_form::custom_sec_changed() {
    const double pages = s_.sec_pages.number();
    v_.book_kind = pages == 0 && s_.custom_sec.empty() ? saddle_stitch_caption : section_sewed_caption;
    if (!s_.custom_sec.empty()) {
        set_min_pages("4");
        v_.min_pages_enabled = true;
        v_.odd_sec_no_enabled = true;
        s_.sec_mark = true;
        show_marker_group(true);
        s_.sm_width = marker_width(u_);
        set_scut_color(geometry::black_row);
    } else if (pages < 2) {
        // An emptied list falls back to saddle stitch only when the page count makes no sections
        // either. Without this test, the nested call from sec_pages_changed would wipe the minimum
        // of 4 it has just set.
        set_min_pages("");
        v_.min_pages_enabled = false;
        v_.odd_sec_no_enabled = false;
        s_.sec_mark = false;
        show_marker_group(false);
        s_.sm_width = marker_width(u_);
        set_scut_color(geometry::black_row);
    }
}

void centre_pin_form::set_min_pages(std::string v) {
    if (v == s_.min_pages.text()) return;
    s_.min_pages = geometry::held_count(std::move(v));
    min_pages_changed();
}

// A minimum above 1 turns the section marker on and resets its width and colour, so both must be
// applied after the minimum. With an empty minimum and 16 pages per section nothing changes; with
// fewer than 2 pages the marker goes off.
void centre_pin_form::min_pages_changed() {
    if (s_.min_pages.number() > 1) {
        s_.sec_mark = true;
        show_marker_group(true);
        s_.sm_width = marker_width(u_);
        set_scut_color(geometry::black_row);
        if (s_.hor[1]) s_.last_rotate = false;
    } else if (s_.sec_pages.number() < 2) {
        s_.sec_mark = false;
        show_marker_group(false);
        s_.sm_width = marker_width(u_);
        set_scut_color(geometry::black_row);
    }
}

void centre_pin_form::set_odd_sec_no(std::string v) {
    s_.odd_sec_no = geometry::held_count(std::move(v));
    v_.odd_sec_caption = s_.odd_sec_no.number() == 1 ? "section before last" : "sections before last";
}

void centre_pin_form::set_hor_member(int member, bool selected) {
    if (member < 0 || member > 1) return;
    const auto m = static_cast<std::size_t>(member);
    if (s_.hor[m] == selected) return;
    if (!selected) {
        // Clearing a member runs no rule and may leave both off for a moment. Replaying "0,1" over
        // Hor first clears Hor, then selects Ver, and hor_changed runs once.
        s_.hor[m] = false;
        return;
    }
    s_.hor = {member == 0, member == 1};
    hor_changed();
}

void centre_pin_form::hor_changed() {
    if (s_.hor[0]) {
        s_.last_rotate = false;
        v_.last_rotate_enabled = false;
    } else {
        // Ver ticks the box unless the section page count is 2 or more: an empty count ticks it,
        // 16 does not. Custom sections are not looked at here.
        s_.last_rotate = s_.sec_pages.number() < 2;
        v_.last_rotate_enabled = true;
    }
}

void centre_pin_form::set_last_rotate(bool on) { s_.last_rotate = on; }

void centre_pin_form::set_auto_blanks(bool on) {
    if (on == s_.auto_blanks) return;
    s_.auto_blanks = on;
    // Either way the note and the description are overwritten, so their own values have to be
    // applied after this tick. The empty X centres the note, and the negative Y counts from the
    // far edge.
    if (on) {
        s_.note_text = "Notes";
        s_.note_size = "40";
        s_.note_x.clear();
        s_.note_y = "-40";
        v_.notes_shown = true;
        s_.desc = "filename";
    } else {
        s_.note_text.clear();
        s_.note_size = geometry::held_number();
        s_.note_x.clear();
        s_.note_y.clear();
        v_.notes_shown = false;
        s_.desc.clear();
    }
}

void centre_pin_form::set_bleed(std::string v) {
    // A length typed with a unit is held as that length in the preferred
    // unit at once.
    geometry::held_length held = geometry::held_length::entered(std::move(v), u_);
    if (held.same_field(s_.bleed)) return;
    s_.bleed = std::move(held);
    // Every change of the bleed sets Centre anew: going from 3 to 5 ticks it again even if it had
    // been cleared. A bleed of 0 or an empty field unticks and locks it.
    const bool some = s_.bleed.number(u_) > 0;
    s_.centre_bleed = some;
    v_.centre_bleed_enabled = some;
}

void centre_pin_form::set_thick(std::string v) {
    // Shown with three decimals; a text that is not one length stays as
    // typed.
    geometry::held_length held = geometry::held_length::entered(std::move(v), u_, 3);
    if (held.same_field(s_.thick)) return;
    s_.thick = std::move(held);
    // Unlike the bleed with Centre, a positive creep only unlocks Scale and does not tick it; a
    // creep of 0 or an empty one also clears the tick.
    if (s_.thick.number(u_) > 0) {
        v_.creep_scale_enabled = true;
    } else {
        s_.creep_scale = false;
        v_.creep_scale_enabled = false;
    }
}

void centre_pin_form::set_extra(std::string v) {
    s_.extra = geometry::held_length::entered(std::move(v), u_);
}

void centre_pin_form::set_desc(std::string v) { s_.desc = std::move(v); }

void centre_pin_form::set_cut_color(int row) {
    // Choosing the row already held keeps its colour text, so a second choice of "Custom" does not
    // ask again. The other two colour setters do the same.
    if (!is_color_row(row) || row == s_.cut_color_picker) return;
    s_.cut_color_picker = row;
    s_.cut_color = color_text(row);
}

void centre_pin_form::set_ecut_color(int row) {
    if (!is_color_row(row) || row == s_.ecut_color_picker) return;
    s_.ecut_color_picker = row;
    s_.ecut_color = color_text(row);
}

void centre_pin_form::set_scut_color(int row) {
    if (!is_color_row(row) || row == s_.scut_color_picker) return;
    s_.scut_color_picker = row;
    s_.scut_color = color_text(row);
}

void centre_pin_form::apply_line(std::string_view line,
                                 const std::function<std::string(std::string_view)>& decode) {
    // Rows with a setter go through the form's rules; rows without one name only the settings
    // member.
    table().apply(*this, s_, line, u_, decode);
}

const scripts::settings_table<centre_pin_settings, centre_pin_form>& centre_pin_form::table() {
    using t = scripts::setting_rows<centre_pin_settings, centre_pin_form>;
    using S = centre_pin_settings;
    using F = centre_pin_form;
    using scripts::setting_kind;
    const int colour_rows = static_cast<int>(geometry::color_rows.size());
    // A colour popup: a row outside the popup is ignored.
    auto colour_row = [](void (F::*choose)(int)) {
        return [choose](F& f, const std::string& v) {
            // The row is tested while still a long long, so the narrowing to int cannot turn a
            // large number into a valid row.
            const auto row = row_of(v);
            if (is_color_row(row)) (f.*choose)(static_cast<int>(row));
        };
    };
    // Empty counts: no sections, no minimum, the odd section in the middle.
    const auto min_pages = t::number("min_pages", &S::min_pages, &F::set_min_pages)
                               .counted("Min. pages in the odd section", geometry::zero_or_more);
    // Row order matters, because an item's rule may overwrite others: "desc" stands after
    // "auto_blanks", "centre_bleed" after "bleed", and the marker's width and colour after the
    // section items. Moving one ahead would lose its recorded value on replay. The table is built
    // on the first call and then shared.
    static const scripts::settings_table<centre_pin_settings, centre_pin_form> rows{{
        // The 18 items of the first lines recorded.
        t::custom(
            "hor", setting_kind::radio, &S::hor,
            [](const S& s) { return base::one_zero(s.hor[0]) + "," + base::one_zero(s.hor[1]); },
            [](F& f, S&, const std::string& v) {
                // The pair has two members; parts beyond the second name none.
                const auto parts = base::split_text(v, ',');
                for (std::size_t i = 0; i < parts.size() && i < 2; ++i)
                    f.set_hor_member(static_cast<int>(i), base::true_false(parts[i]));
            },
            2),
        // Applied once the line's other items have run: the layout choice
        // and the custom sections after it set the box by their rules, and
        // the recorded tick stands over them.
        t::tick("last_rotate", &S::last_rotate, &F::set_last_rotate).applied(scripts::apply_order::after),
        t::tick("auto_blanks", &S::auto_blanks, &F::set_auto_blanks),
        t::number("sec_pages", &S::sec_pages, &F::set_sec_pages)
            .counted("Pages / section", geometry::zero_or_more),
        min_pages,
        t::number("odd_sec_no", &S::odd_sec_no, &F::set_odd_sec_no)
            .counted("Section before last", geometry::zero_or_more),
        t::text("desc", &S::desc, &F::set_desc),
        t::length("bleed", &S::bleed, &F::set_bleed).captioned("Bleed", geometry::zero_or_more),
        t::tick("centre_bleed", &S::centre_bleed),
        t::length("extra", &S::extra, &F::set_extra).captioned("Extra Space", geometry::zero_or_more),
        t::length("thick", &S::thick, &F::set_thick)
            .captioned("Creep Value", geometry::zero_or_more)
            .held_to(3),
        t::tick("creep_scale", &S::creep_scale),
        t::tick("cut_marks", &S::cut_marks),
        t::index("cut_color_picker", &S::cut_color_picker, colour_row(&F::set_cut_color), colour_rows),
        t::colour("cut_color", &S::cut_color),
        t::tick("ecut_marks", &S::ecut_marks),
        t::index("ecut_color_picker", &S::ecut_color_picker, colour_row(&F::set_ecut_color), colour_rows),
        t::colour("ecut_color", &S::ecut_color),
        // Recorded after them, so that a replay gives the output the recorded
        // run gave.
        t::list("custom_sec", &S::custom_sec, &F::set_custom_sec),
        // Custom sections put "4" into the minimum pages when they are
        // applied, so the minimum follows them again.
        t::again(min_pages, [](const S& s) { return !s.custom_sec.empty(); }),
        t::tick("sec_mark", &S::sec_mark),
        t::length("sm_width", &S::sm_width).captioned("Width", geometry::zero_or_more),
        t::index("scut_color_picker", &S::scut_color_picker, colour_row(&F::set_scut_color), colour_rows),
        t::colour("scut_color", &S::scut_color),
        t::text("note_text", &S::note_text),
        // A size and, after a ",", the note's turn: read and refused by
        // read_note_size; empty only without a note.
        t::number("note_size", &S::note_size).read_by_tool("Size"),
        t::length("note_x", &S::note_x).captioned("Note X", geometry::any_length),
        t::length("note_y", &S::note_y).captioned("Note Y", geometry::any_length),
    }};
    return rows;
}

}  // namespace orvane
