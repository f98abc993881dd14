/*
 * Writes the signature settings as one line of script text, replays such a line, and fills the
 * settings from a chosen template. One table serves both directions, so an item keeps the same
 * place when written and when read. Replaying a changed template row goes through
 * choose_signature_template, which signature_defaults also uses for its starting values. That
 * choice overwrites the counts, the page lists and, for a built-in template, the gaps, so the
 * items that carry those values have to come after it.
 */
#include "tools/imposition/signatures/signature_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "sheet_marks/sheet_text.h"
#include "tools/imposition/signatures/signature_templates.h"

namespace orvane {

namespace {

// A popup value read as a replay reads it: its leading number, toward zero.
int popup_index(std::string_view value) {
    const double v = geometry::read_number(value);
    // Converting a double that int can't hold is undefined, so such values, infinities and NaN
    // become -1, a row no popup has. Otherwise 2.9 gives 2 and -0.5 gives 0.
    if (!std::isfinite(v) || v > 1e9 || v < -1e9) return -1;
    return static_cast<int>(std::trunc(v));
}

// Gives the empty text for a row that has no fixed colour, including any row outside the table, so
// the lookup below only sees valid rows.
std::string cut_colour_for(int row) {
    // During replay the Custom row opens no dialog and hands over nothing.
    if (row < 0 || row >= static_cast<int>(geometry::color_rows.size()) || row == geometry::custom_row)
        return {};
    return std::string(geometry::color_row_cmyk(row));
}

}  // namespace

std::string signature_type_name(const signature_settings& s) {
    const auto names = signature_template_names();
    if (s.signature_type < 0 || s.signature_type >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(s.signature_type)];
}

bool signature_custom(const signature_settings& s) {
    // Goes by the row's name, not its number, so the test holds wherever "Custom" stands in the
    // list. A row outside the popup has an empty name and isn't custom.
    return base::same_text(signature_type_name(s), "Custom");
}

geometry::held_length signature_gap_in(geometry::held_length gap, geometry::unit from, geometry::unit to) {
    // With equal units the conversion is skipped, so the text is kept exactly as it was typed.
    if (from != to) gap.convert(from, to);
    return gap;
}

void choose_signature_template(signature_settings& s, int row, geometry::unit u) {
    const auto names = signature_template_names();
    if (row < 0 || row >= static_cast<int>(names.size())) return;
    // The row is stored before the template is looked up. A name without a built-in template
    // therefore changes the row but leaves the counts, gaps and page lists as they were.
    s.signature_type = row;
    const std::string& name = names[static_cast<std::size_t>(row)];
    if (base::same_text(name, "Custom")) {
        // Emptied, not set to zero: signature_help_label tests for empty counts and then falls
        // back to its general caption.
        s.sides = geometry::held_count();
        s.rows = geometry::held_count();
        s.columns = geometry::held_count();
        s.custom.clear();
        return;
    }
    const auto t = builtin_template(name);
    if (!t) return;
    s.sides = t->counts.sides;
    s.rows = t->counts.rows;
    s.columns = t->counts.columns;
    s.h_gap = signature_gap_in(t->counts.h_gap, geometry::unit::mm, u);
    s.v_gap = signature_gap_in(t->counts.v_gap, geometry::unit::mm, u);
    s.custom = t->custom;
}

signature_settings signature_defaults() {
    signature_settings s;
    // Called directly because s already holds row 0: the table's handler would see an unchanged
    // row and fill nothing in. Fields a template doesn't set keep the initial values of the
    // struct.
    choose_signature_template(s, 0, geometry::unit::mm);
    return s;
}

std::string signature_help_label(const signature_settings& s) {
    if (s.sides.empty() || s.rows.empty() || s.columns.empty()) return "One line per side";
    // A side has columns times rows cells, and each needs one entry: 4 columns and 2 rows with 2
    // sides give "2 lines with 8 entries each separated by space", and with 1 side "1 line with 8
    // entries...".
    const std::string n = geometry::short_number(s.columns.number() * s.rows.number());
    const char* middle = s.sides.number() > 1 ? " lines with " : " line with ";
    return s.sides.text() + middle + n + " entries each separated by space";
}

// The rows are built on the first call and shared by later ones, so the returned reference stays
// valid. Their order is the order of items in the script line: moving, adding or removing one
// changes how recorded lines are read. The template has to stay ahead of the counts, "custom" and
// the gaps, or replaying it would overwrite the recorded values with the template's own.
const scripts::settings_table<signature_settings, scripts::no_form>& signature_settings_table() {
    using t = scripts::setting_rows<signature_settings, scripts::no_form>;
    using S = signature_settings;
    using scripts::setting_kind;
    // The sizes take a replayed value as written, in the preferred unit.
    static const scripts::settings_table<signature_settings, scripts::no_form> rows{{
        t::index(
            "signature_type", &S::signature_type,
            [](scripts::no_form&, S& s, const std::string& v, geometry::unit u) {
                // An edited script may name a row the popup does not have.
                const int row = popup_index(v);
                // An unchanged row leaves the counts, gaps and lists alone, so they aren't reset
                // to the template's. A bad row such as -1 does get through this test, but
                // choose_signature_template ignores it.
                if (row != s.signature_type) choose_signature_template(s, row, u);
            },
            static_cast<int>(signature_template_names().size())),
        t::number("sides", &S::sides).counted("Sides", geometry::zero_or_more),
        t::number("rows", &S::rows).counted("Rows", geometry::zero_or_more),
        t::number("columns", &S::columns).counted("Columns", geometry::zero_or_more),
        t::tick("landscape", &S::landscape),
        // One page list per side, the lines joined by "^".
        t::custom(
            "custom", setting_kind::list, &S::custom,
            [](const S& s) { return base::replace_all(pdf::linefeed(s.custom), "\n", "^"); },
            [](scripts::no_form&, S& s, const std::string& v) {
                // Side lists are held with "\r" between them, so "1 2^3 4" is stored as two lines.
                // Writing passes the text through pdf::linefeed first and then replaces "\n".
                s.custom = base::replace_all(v, "^", "\r");
            }),
        t::text("job_desc", &S::job_desc),
        // An empty size is the description's default size.
        t::number("job_desc_size", &S::job_desc_size)
            .numbered("Job description size", geometry::size_or_empty),
        t::text("plate_desc", &S::plate_desc),
        t::number("plate_desc_size", &S::plate_desc_size)
            .numbered("Plate description size", geometry::size_or_empty),
        // The sheet's sizes are refused as sizes only where a sheet set is
        // chosen (signature_sheet_check); with none, only a text that is no
        // length.
        t::plain_length("sh_wd", &S::sh_wd).captioned(sheets::sheet_width_field, geometry::any_length),
        t::plain_length("sh_ht", &S::sh_ht).captioned(sheets::sheet_height_field, geometry::any_length),
        t::index(
            "cut_color_picker", &S::cut_color_picker,
            [](scripts::no_form&, S& s, const std::string& v) {
                const int row = popup_index(v);
                // The range is tested here so that a bad row can't reach cut_color_picker; testing
                // only the colour lookup would still store it.
                if (row >= 0 && row < static_cast<int>(geometry::color_rows.size()) &&
                    row != s.cut_color_picker) {
                    s.cut_color_picker = row;
                    // On the Custom row this empties the colour. The cut_mark_color item comes
                    // later in the table, so a recorded colour is applied after this and wins.
                    s.cut_mark_color = cut_colour_for(row);
                }
            },
            static_cast<int>(geometry::color_rows.size())),
        t::colour("cut_mark_color", &S::cut_mark_color),
        t::plain_length("bleed", &S::bleed).captioned("Bleed", geometry::zero_or_more),
        t::plain_length("bleed_length", &S::bleed_length).captioned("Cut Mark", geometry::zero_or_more),
        t::plain_length("bleed_offset", &S::bleed_offset)
            .captioned("Cut Mark offset", geometry::zero_or_more),
        t::tick("draw_sheet", &S::draw_sheet),
        t::tick("cut_marks", &S::cut_marks),
        t::tick("inner", &S::inner),
        t::tick("r_mark", &S::r_mark),
        t::tick("top_strip", &S::top_strip),
        t::tick("side_lay", &S::side_lay),
        t::tick("pageno", &S::pageno),
        t::tick("section", &S::section),
        // Carried after the items above, as recorded, since each changes
        // the sheet: the section gaps (which a template choice on the way
        // would reset), the hidden print area, the sheet set and plate
        // names and the job colour.
        t::carried("h_gap", &S::h_gap, setting_kind::length)
            .captioned("Section Gap Hor", geometry::zero_or_more),
        t::carried("v_gap", &S::v_gap, setting_kind::length)
            .captioned("Section Gap Ver", geometry::zero_or_more),
        t::carried("prt_wd", &S::prt_wd, setting_kind::length)
            .captioned(sheets::print_width_field, geometry::any_length),
        t::carried("prt_ht", &S::prt_ht, setting_kind::length)
            .captioned(sheets::print_height_field, geometry::any_length),
        t::carried("set_name", &S::set_name),
        t::carried("plate_name", &S::plate_name),
        t::carried("job_color_picker", &S::job_color_picker, setting_kind::row,
                   static_cast<int>(geometry::color_rows.size())),
        t::carried("job_color", &S::job_color, setting_kind::colour),
    }};
    return rows;
}

std::string signature_settings_line(const signature_settings& s) {
    return signature_settings_table().line(s);
}

void apply_signature_line(signature_settings& s, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode, geometry::unit u) {
    // A replay has no window, so an empty form is handed over; the handlers here leave that
    // argument unused and work on s alone. They compare rows with what s holds at that moment, so
    // the settings passed in decide whether the template and colour handlers act.
    scripts::no_form none;
    signature_settings_table().apply(none, s, line, u, decode);
}

void write_signature_step(base::line_writer& script, const signature_settings& s) {
    // A step is two lines, the tool's name and then its settings, in that order.
    script.write_line("signature");
    script.write_line(signature_settings_line(s));
}

}  // namespace orvane
