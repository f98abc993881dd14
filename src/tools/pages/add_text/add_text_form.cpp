/*
 * Turns each change to the form into the settings the run reads and the view the window shows. A
 * setter compares the new value with the held one, stores it and runs the rules that hang on it,
 * often by calling another setter, so the order of steps inside a rule decides what the nested
 * rule sees. Settings and view belong to the caller and are held by reference; the gradient stop
 * list belongs to the form and reaches the settings through sync_gradient. A replayed line goes
 * through table(), whose rows name the setter to run or the member to write. read_add_text_data
 * stands apart and yields the records that load_data takes.
 */
#include "tools/pages/add_text/add_text_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/limits.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "data_files/data_file.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

using geometry::read_number;

// A number read from a text as a whole number toward zero, held to int.
int whole_int(std::string_view text) {
    // The fraction is dropped toward zero: 3.7 gives 3 and -3.7 gives -3. What is not finite must
    // leave before the clamp, which would let a NaN through, and the clamp must come before the
    // cast, since a double outside int's range has no defined result. 2.0e9 lies just inside the
    // 32-bit limit.
    const double v = read_number(text);
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

// A held percentage as a slider's whole position; 0 where the text holds
// no number ("2,5" moves it to 0, never to 2).
int slider_position(const geometry::held_number& n) {
    // Held to int only. Both callers narrow the result to 0 to 100 themselves, so an opacity of
    // 250 arrives here as 250 and puts the slider at 100.
    const double v = n.number();
    return static_cast<int>(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

// Looks at the last two characters alone, so "10mm" and a bare "mm" both pass, and what stands
// before the unit is left for the length reader to judge.
bool ends_in_unit(std::string_view text) {
    if (text.size() < 2) return false;
    const std::string_view end = text.substr(text.size() - 2);
    return base::same_text(end, "in") || base::same_text(end, "mm") || base::same_text(end, "cm");
}

bool is_word(std::string_view text, std::string_view word) { return base::same_text(text, word); }

}  // namespace

// Keeps references to both structs, which must outlive the form, and changes neither: the opening
// values are laid out by open().
add_text_form::add_text_form(add_text_settings& s, add_text_view& v, geometry::unit u, custom_color custom)
    : s_(s), v_(v), u_(u), custom_(std::move(custom)) {}

// The Custom row asks the callback anew on each call; with no callback set the colour is an empty
// text. The other rows, None included, take their text from the shared colour table.
std::string add_text_form::color_text(int row) const {
    if (row == geometry::custom_row) return custom_ ? custom_() : std::string();
    return std::string(geometry::color_row_cmyk(row));
}

std::string add_text_form::converted(const std::string& text) const {
    if (!ends_in_unit(text)) return text;
    return geometry::held_length::typed_line(text, u_);
}

// A unit ending sends the text through typed(). Comparing the result's text with the input tells
// whether typed() took it up; where it came back unchanged, the text from converted() is held
// instead. Text without a unit ending is held as typed.
geometry::held_length add_text_form::held(std::string text) const {
    if (!ends_in_unit(text)) return geometry::held_length(std::move(text));
    geometry::held_length h = geometry::held_length::typed(text, u_);
    if (h.text() != text) return h;
    return geometry::held_length(converted(text));
}

// Lays the form out by resetting both structs and then choosing through the setters, which return
// early when nothing changes. Each member is therefore first given a value that differs from the
// one about to be chosen, so that the rule really runs.
void add_text_form::open() {
    const std::vector<std::string> records = std::move(s_.records);
    s_ = add_text_settings{};
    v_ = add_text_view{};
    // The popups start on Black; the opening then chooses None for the
    // stroke, which runs its rule.
    s_.stroke_color_picker = 0;
    // An opacity of "100" differs from the "0" that None sets, so set_stroke_opacity does not
    // return early and takes the slider down to 0 with the text. After None is chosen the opacity
    // and the width both read "0" and both fields are disabled.
    s_.stroke_col = "0 0 0 1";
    s_.stroke_opacity = "100";
    s_.stroke_width = "0.25";
    set_stroke_color(geometry::none_row);
    // All Pages is chosen as laid out; its rule fixes the page list and Qty.
    s_.odd_even = add_text_pages::selected;
    // The choice stands on selected and the list is empty, so choosing all is a real change: it
    // writes "All" into the list, clears Qty and disables both fields. Starting from all,
    // set_odd_even would return at its first test and leave them enabled.
    s_.pg_no.clear();
    set_odd_even(add_text_pages::all);
    s_.records.clear();
    // "Field" and its box stand in the window from the start; a data file
    // read later decides whether they stay.
    v_.field_visible = true;
    v_.focus = "num_start";
    gradient_ = pdf::gradient_stop_list(true);
    // The settings were reset above, so the new list has to be copied over their defaults for the
    // list and the run to agree from the start.
    sync_gradient();
}

// X also chooses the alignment: an emptied field centres (row 1), a negative one aligns right (row
// 2), any other left (row 0). So "-20" gives row 2 and "20" gives row 0.
void add_text_form::set_p_x(std::string text) {
    if (text == s_.p_x.text()) return;
    if (text.empty()) {
        s_.p_x.clear();
        set_text_align(1);
        return;
    }
    // The field as it now stands: a unit typed alone has emptied it.
    s_.p_x = held(std::move(text));
    // "-0" is compared as text because its number is not below 0. add_text_place makes the same
    // two tests to measure X from the right edge, so the two places have to change together.
    set_text_align(s_.p_x.number(u_) < 0 || s_.p_x.text() == "-0" ? 2 : 0);
}

// Y moves no other control, whereas X and the leading also choose the alignment.
void add_text_form::set_p_y(std::string text) {
    if (text == s_.p_y.text()) return;
    s_.p_y = held(std::move(text));
}

void add_text_form::set_p_kern(std::string text) {
    if (text == s_.p_kern.text()) return;
    s_.p_kern = held(std::move(text));
}

// An emptied leading centres and a negative one aligns right, but 0 or more leaves the alignment
// as it was, unlike X. The sign has no other use, since add_text_leading takes the magnitude.
void add_text_form::set_p_lead(std::string text) {
    if (text == s_.p_lead.text()) return;
    s_.p_lead = held(std::move(text));
    if (s_.p_lead.empty()) {
        set_text_align(1);
    } else if (s_.p_lead.number(u_) < 0) {
        set_text_align(2);
    }
}

// Digits grow to the length of the typed start number and are not cut back by a shorter one: "007"
// raises 2 digits to 3, while 5 digits stay 5 for "12". The length counts characters, so a sign
// counts too.
void add_text_form::set_num_start(std::string text) {
    if (text == s_.num_start.text()) return;
    s_.num_start = std::move(text);
    // The word is no number, so its four letters must not widen the digits to 4.
    if (is_word(s_.num_start.text(), "Data")) return;
    const auto n = static_cast<double>(s_.num_start.text().size());
    if (s_.digits.number() < n) {
        s_.digits = std::to_string(s_.num_start.text().size());
    } else if (s_.num_start.empty()) {
        s_.digits = geometry::held_count();
    }
}

// Needs no test for an unchanged row, because the alignment runs no further rule.
void add_text_form::set_text_align(int row) {
    if (row >= 0 && row <= 2) s_.text_align = row;
}

// Colour and opacity move as a pair. None forces the opacity to "0" and locks it; another colour
// unlocks it and brings back "100" only where the text still reads "0", so a typed "40" survives a
// change from one colour to another. The early return also keeps a repeated Custom row from asking
// for its colour again.
void add_text_form::set_text_color(int row) {
    if (row < 0 || row > geometry::none_row || row == s_.text_color_picker) return;
    s_.text_color_picker = row;
    s_.text_col = color_text(row);
    if (row == geometry::none_row) {
        set_fill_opacity("0");
        v_.fill_opacity_enabled = false;
    } else {
        v_.fill_opacity_enabled = true;
        if (s_.fill_opacity.text() == "0") set_fill_opacity("100");
    }
}

// Follows set_text_color and carries the width along as well. None sets it to "0" and every other
// row to "0.25", whatever was typed before, so a replayed line must name stroke_width after
// stroke_color_picker for its own width to last.
void add_text_form::set_stroke_color(int row) {
    if (row < 0 || row > geometry::none_row || row == s_.stroke_color_picker) return;
    s_.stroke_color_picker = row;
    s_.stroke_col = color_text(row);
    if (row == geometry::none_row) {
        set_stroke_opacity("0");
        v_.stroke_opacity_enabled = false;
        s_.stroke_width = "0";
        v_.stroke_width_enabled = false;
    } else {
        v_.stroke_opacity_enabled = true;
        s_.stroke_width = "0.25";
        v_.stroke_width_enabled = true;
        if (s_.stroke_opacity.text() == "0") set_stroke_opacity("100");
    }
}

// Writes the slider's member directly. Going through set_fill_slider would write the whole number
// back over the typed text, turning "33.5" into "33".
void add_text_form::set_fill_opacity(std::string text) {
    if (text == s_.fill_opacity.text()) return;
    s_.fill_opacity = std::move(text);
    // The slider follows what was typed; the field keeps it as typed
    // ("2,5" stays for the run to refuse, never the slider's 2).
    v_.fill_slider = std::clamp(slider_position(s_.fill_opacity), 0, 100);
}

// The clamp comes first, so 150 with the slider already at 100 counts as no change. The slider is
// stored before the text, and set_fill_opacity then works out the same position from that text,
// which ends the exchange.
void add_text_form::set_fill_slider(int value) {
    value = std::clamp(value, 0, 100);
    if (value == v_.fill_slider) return;
    v_.fill_slider = value;
    set_fill_opacity(std::to_string(value));
}

// Works as set_fill_opacity does, on the stroke's own text and slider.
void add_text_form::set_stroke_opacity(std::string text) {
    if (text == s_.stroke_opacity.text()) return;
    s_.stroke_opacity = std::move(text);
    // The slider follows what was typed; the field keeps it as typed
    // ("2,5" stays for the run to refuse, never the slider's 2).
    v_.stroke_slider = std::clamp(slider_position(s_.stroke_opacity), 0, 100);
}

void add_text_form::set_stroke_slider(int value) {
    value = std::clamp(value, 0, 100);
    if (value == v_.stroke_slider) return;
    v_.stroke_slider = value;
    set_stroke_opacity(std::to_string(value));
}

void add_text_form::set_odd_even(add_text_pages choice) {
    if (choice == s_.odd_even) return;
    s_.odd_even = choice;
    // Leaving out the first page matters only where the choice could stamp it. Even pages never
    // include page 1 and a selected list names its own pages, so there the tick is dropped and the
    // box hidden.
    if (choice == add_text_pages::odd || choice == add_text_pages::all) {
        v_.first_page_visible = true;
    } else {
        s_.first_page = false;
        v_.first_page_visible = false;
    }
    switch (choice) {
        case add_text_pages::all:
        case add_text_pages::odd:
        case add_text_pages::even:
            // set_pg_no enables Qty for any text without a comma or dash, "All" included, so Qty
            // has to be cleared and disabled after this call and not before it.
            set_pg_no(choice == add_text_pages::all ? "All" : choice == add_text_pages::odd ? "Odd" : "Even");
            v_.pg_no_enabled = false;
            s_.pg_qty = geometry::held_count();
            v_.pg_qty_enabled = false;
            break;
        case add_text_pages::selected:
            v_.pg_qty_enabled = true;
            // Only a word left by another choice gives way to "1"; a list already in the field
            // stays. load_data relies on this when it writes its list first and chooses Selected
            // afterwards.
            if (is_word(s_.pg_no, "All") || is_word(s_.pg_no, "Odd") || is_word(s_.pg_no, "Even")) {
                set_pg_no("1");
                v_.pg_no_enabled = true;
                v_.focus = "pg_no";
            }
            break;
    }
}

void add_text_form::set_pg_no(std::string text) {
    if (text == s_.pg_no) return;
    s_.pg_no = std::move(text);
    // The nested call stores the long form and returns here with s_.pg_no already changed. The
    // comma in it then leads the test below to clear and disable Qty.
    if (is_word(s_.pg_no, "R") || is_word(s_.pg_no, "L")) set_pg_no("Right,Left");
    if (is_word(s_.pg_no, "B") || is_word(s_.pg_no, "T")) set_pg_no("Bottom,Top");
    // Qty repeats one page, so a list, a range or an empty field rules it out. A single entry such
    // as "7" allows it: with a Qty of 4 the run writes page 7 four times.
    if (s_.pg_no.find_first_of(",-") != std::string::npos || s_.pg_no.empty()) {
        s_.pg_qty = geometry::held_count();
        v_.pg_qty_enabled = false;
    } else {
        v_.pg_qty_enabled = true;
    }
}

// Sets Qty, then the page list, then the page choice, and each later step may override the one
// before. The old records go first, so a cancelled dialog also leaves the form without any.
void add_text_form::load_data(std::optional<std::vector<std::string>> lines) {
    s_.records.clear();
    if (!lines) {
        v_.focus = "num_start";
        return;
    }
    s_.records = std::move(*lines);
    v_.field_visible = false;
    s_.field = geometry::held_count();
    // An empty file ends here, with Field hidden and cleared but Qty, the page list and the page
    // choice untouched.
    if (s_.records.empty()) return;
    // One stamp for each record. Where no field names the pages and the list held "All", choosing
    // Selected below turns the list into "1", so a file of three records stamps three copies of
    // page 1.
    s_.pg_qty = std::to_string(s_.records.size());
    v_.pg_qty_visible = true;
    v_.pg_qty_enabled = true;
    if (!s_.records.front().empty()) {
        v_.field_visible = true;
        // With "1" in d_page the first field holds the page, so Field starts at the last field of
        // the first record: "3" for a record of three. Otherwise it starts at the first.
        s_.field = s_.d_page.text() == "1"
                       ? std::to_string(data_files::split_fields(s_.records.front()).size())
                       : "1";
    }
    if (!s_.d_page.empty()) {
        const double n = std::trunc(s_.d_page.number());
        std::string list;
        bool first = true;
        for (const std::string& record : s_.records) {
            std::string_view value;
            // Field numbers count from 1. A record too short for the field gives an empty entry
            // but still its comma, so the list keeps one place for each record: 4, nothing and 9
            // give "4,,9".
            if (n >= 1) {
                const auto fields = data_files::split_fields(record);
                if (n <= static_cast<double>(fields.size())) value = fields[static_cast<std::size_t>(n) - 1];
            }
            if (!first) list += ',';
            list += value;
            first = false;
        }
        // With two or more records the list holds a comma, so this call clears the Qty set above:
        // the list then names the pages and nothing is repeated.
        set_pg_no(list);
        v_.pg_no_enabled = false;
    } else {
        v_.pg_no_enabled = true;
    }
    set_odd_even(add_text_pages::selected);
    // Set last, because choosing Selected may have sent the focus to "pg_no".
    v_.focus = "prefix_text";
}

// Writes the members directly, so no rule runs and the page list and page choice keep what they
// hold.
void add_text_form::clear_data() {
    s_.pg_qty = geometry::held_count();
    s_.d_page = geometry::held_count();
    s_.field = geometry::held_count();
    s_.records.clear();
}

// Writes the angle only when the row changes, so choosing the row already shown leaves the field
// as it is.
void add_text_form::set_ang_menu(int row) {
    static constexpr const char* angles[] = {"0", "90", "180", "270"};
    if (row < 0 || row > 3 || row == v_.ang_menu) return;
    v_.ang_menu = row;
    s_.ang_rad = angles[row];
}

// Linear and Radial exclude each other, so ticking one unticks the other here, on the list itself.
// With neither ticked the field is hidden and emptied.
void add_text_form::linear_rule() {
    if (gradient_.linear()) {
        gradient_.set_radial(false);
        v_.ang_rad_caption = "Angle";
        v_.ang_rad_visible = false;
        set_ang_menu(0);
    }
    if (!gradient_.linear() && !gradient_.radial()) {
        v_.ang_rad_visible = false;
        s_.ang_rad = geometry::held_number();
        set_ang_menu(0);
    }
}

void add_text_form::radial_rule() {
    if (gradient_.radial()) {
        gradient_.set_linear(false);
        v_.ang_rad_caption = "Radius";
        v_.ang_rad_visible = true;
        // The popup goes back to its first row before the field is emptied, since a change of row
        // writes "0" into the field.
        set_ang_menu(0);
        // An empty radius paints to half the line.
        s_.ang_rad = geometry::held_number();
    }
    if (!gradient_.linear() && !gradient_.radial()) {
        v_.ang_rad_visible = false;
        s_.ang_rad = geometry::held_number();
        set_ang_menu(0);
    }
}

// Each comparison reads the list afresh, because the first rule may have changed the other tick.
// Ticking Linear over Radial runs linear_rule, which unticks Radial, and then radial_rule, which
// finds Linear ticked and does nothing. The copy comes last so that it takes the final state.
void add_text_form::types_changed(bool was_linear, bool was_radial) {
    if (gradient_.linear() != was_linear) linear_rule();
    if (gradient_.radial() != was_radial) radial_rule();
    sync_gradient();
}

void add_text_form::gradient_add() {
    // Both ticks are noted before the list is touched, since types_changed can tell what moved
    // only by comparing with the earlier state.
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.add(s_.text_col);
    types_changed(l, r);
}

void add_text_form::gradient_remove(std::optional<std::size_t> selected) {
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.select(selected);
    gradient_.remove_selected();
    types_changed(l, r);
}

void add_text_form::gradient_clear() {
    gradient_.clear();
    sync_gradient();
}

void add_text_form::gradient_location(std::size_t row, std::string text) {
    gradient_.set_location(row, std::move(text));
    sync_gradient();
}

void add_text_form::set_gradient_linear(bool ticked) {
    if (ticked == gradient_.linear()) return;
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.set_linear(ticked);
    types_changed(l, r);
}

void add_text_form::set_gradient_radial(bool ticked) {
    if (ticked == gradient_.radial()) return;
    const bool l = gradient_.linear(), r = gradient_.radial();
    gradient_.set_radial(ticked);
    types_changed(l, r);
}

// The run reads only these copies, so every change of the list has to end here. The radial tick is
// not copied: add_text_gradient_paint treats a gradient that is not linear as radial.
void add_text_form::sync_gradient() {
    s_.gradient = gradient_.stops();
    s_.linear = gradient_.linear();
}

void add_text_form::apply_line(std::string_view line,
                               const std::function<std::string(std::string_view)>& decode) {
    table().apply(*this, s_, line, u_, decode);
}

// The rows are built once, at the first call, and serve every form. Their functions therefore take
// the form and settings as arguments and capture nothing but member pointers and row counts.
const scripts::settings_table<add_text_settings, add_text_form>& add_text_form::table() {
    using t = scripts::setting_rows<add_text_settings, add_text_form>;
    using S = add_text_settings;
    using F = add_text_form;
    using scripts::setting_kind;
    // A popup the line sets directly; a row the popup lacks selects its
    // first row.
    auto plain_row = [](std::string_view key, int S::*m, int rows) {
        return t::index(
            key, m,
            [m, rows](F&, S& s, const std::string& v) {
                const int row = whole_int(v);
                s.*m = row >= 0 && row < rows ? row : 0;
            },
            rows);
    };
    auto colour_row = [](std::string_view key, int S::*m, void (F::*choose)(int)) {
        return t::index(
            key, m,
            [choose](F& f, const std::string& v) {
                int row = whole_int(v);
                // Changed to Black here because the setter ignores a row it does not know, which
                // would leave the earlier colour standing.
                if (row < 0 || row > geometry::none_row) row = 0;
                (f.*choose)(row);
            },
            geometry::none_row + 1);
    };
    static const scripts::settings_table<add_text_settings, add_text_form> rows{{
        // The data file's field stamped on each page, and the field that
        // names each record's page; an empty one names none.
        t::number("field", &S::field).counted("Field", geometry::zero_or_more),
        t::number("d_page", &S::d_page).counted("Pages", geometry::zero_or_more),
        t::number("num_start", &S::num_start, &F::set_num_start)
            .counted("Number Start", geometry::any_length),
        t::tick("of_pages", &S::of_pages),
        t::number("digits", &S::digits).counted("Min. Digits", geometry::zero_or_more),
        t::text("prefix_text", &S::prefix_text),
        t::text("suffix_text", &S::suffix_text),
        t::length("p_x", &S::p_x, &F::set_p_x).captioned("Location X", geometry::any_length),
        t::length("p_y", &S::p_y, &F::set_p_y).captioned("Location Y", geometry::any_length),
        plain_row("text_align", &S::text_align, 3),
        t::number("rot", &S::rot).numbered("Rotate", geometry::any_length),
        t::length("p_lead", &S::p_lead, &F::set_p_lead).captioned("Leading", geometry::any_length),
        t::length("p_kern", &S::p_kern, &F::set_p_kern).captioned("Kern", geometry::any_length),
        plain_row("kern_align", &S::kern_align, 3),
        plain_row("font_name", &S::font_name, 8),
        t::number("text_size", &S::text_size)
            .numbered("Size", geometry::above_zero)
            .saying_of_zero(" prints no text: a text size must be more than 0."),
        // An empty increase grows the size by nothing.
        t::number("increase_by", &S::increase_by).numbered("Increase by", geometry::zero_or_more),
        colour_row("text_color_picker", &S::text_color_picker, &F::set_text_color),
        t::colour("text_col", &S::text_col),
        t::number("fill_opacity", &S::fill_opacity, &F::set_fill_opacity)
            .numbered("Text Opacity", geometry::percentage),
        colour_row("stroke_color_picker", &S::stroke_color_picker, &F::set_stroke_color),
        t::colour("stroke_col", &S::stroke_col),
        t::number("stroke_opacity", &S::stroke_opacity, &F::set_stroke_opacity)
            .numbered("Stroke Opacity", geometry::percentage),
        // The outline's width in points, as shapes' Thick.
        t::number("stroke_width", &S::stroke_width).numbered("Width", geometry::zero_or_more),
        // The parts name the members in order; the last ticked member is the
        // choice, parts beyond the four are passed over.
        t::custom(
            "odd_even", setting_kind::radio, &S::odd_even,
            [](const S& s) { return base::radio_value(static_cast<int>(s.odd_even), 4); },
            [](F& f, S&, const std::string& v) {
                // Collected first and applied once, so that set_odd_even and its nested rules run
                // for the final choice alone. A value that ticks no member leaves the choice as it
                // is.
                std::optional<add_text_pages> chosen;
                base::select_members(v, 4, [&chosen](int m) { chosen = static_cast<add_text_pages>(m); });
                if (chosen) f.set_odd_even(*chosen);
            },
            4),
        t::tick("first_page", &S::first_page),
        // The pages "Selected" stamps; with a Qty the one page it repeats,
        // which the run reads whole itself.
        t::text("pg_no", &S::pg_no, &F::set_pg_no).page_list("Selected").read_while([](const S& s) {
            // The Qty test has to stay the opposite of add_text_repeat_mode, whose page
            // add_text_check reads, or the field would be checked twice or not at all.
            return s.odd_even == add_text_pages::selected && !(s.pg_qty.number() >= 1);
        }),
        t::number("pg_qty", &S::pg_qty).counted("Qty", geometry::zero_or_more),
        // Not in the step: the gradient the window keeps hidden, and the
        // data file's records, which a run reads anew.
        t::kept_out("gradient", &S::gradient),
        t::kept_out("linear", &S::linear),
        // The angle of a linear gradient or the radius of a radial one,
        // which the run refuses by the caption the gradient gives it.
        t::number("ang_rad", &S::ang_rad).kept_out_read_by_tool("Angle"),
        t::kept_out("records", &S::records),
    }};
    return rows;
}

// Gives either records or a message: each failure after opening drops the records gathered so far,
// so part of a file never reaches the form as if it were the whole.
add_text_data read_add_text_data(const std::filesystem::path& file) {
    add_text_data out;
    data_files::line_source source;
    const base::io_status opened = source.open(file);
    if (!opened.ok) {
        out.message = data_files::read_error(file, opened);
        return out;
    }
    std::string line;
    while (source.read_line(line)) {
        // Tested before the line is added, so a file of exactly the allowed number is read and one
        // more line refuses it.
        if (static_cast<std::int64_t>(out.records.size()) >= base::limits::max_user_count) {
            out.records.clear();
            out.message =
                "The data file holds more than " + std::to_string(base::limits::max_user_count) + " records.";
            return out;
        }
        out.records.push_back(line);
    }
    // The loop ends both at the end of the file and on a read error; only the status tells them
    // apart.
    if (!source.status().ok) {
        out.records.clear();
        out.message = data_files::read_error(file, source.status());
        return out;
    }
    out.notice = data_files::bad_text_notice(file, source);
    return out;
}

}  // namespace orvane
