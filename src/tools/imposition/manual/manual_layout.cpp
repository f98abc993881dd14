/*
 * Fills and checks the data of a manual layout: sheet sizes and margins, one text row per source
 * page, and the texts the window shows for them. Presets set the sizes and centre the print area,
 * which gives the margins; a read then compares each page with that print area to fill its row.
 * Cells and fields keep their computed or typed text, and the shown forms are made separately, so
 * rounding for display never feeds back into a placement. Before a write, manual_length_refusal
 * goes over the typed lengths and the X and Y cells and reports the first one it cannot accept.
 */
#include "tools/imposition/manual/manual_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/list_text.h"
#include "base/text_compare.h"
#include "defaults/sheet_presets.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "geometry/units.h"

namespace orvane {

// The pointer leads into rows and is no longer valid once the list is replaced or grows, so it
// must not be kept across a read.
manual_row* manual_layout::row_at(int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}

const manual_row* manual_layout::row_at(int index) const {
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}

double cell_value(std::string_view text) { return geometry::read_number(text); }
std::string manual_length_refusal(const manual_layout& l) {
    using geometry::any_length;
    using geometry::zero_or_more;
    // Right and bottom margins are left out: they are derived from the other fields and may
    // rightly fall below 0.
    const struct {
        std::string_view name;
        const geometry::held_length& held;
        geometry::length_allowance allows;
    } fields[] = {
        {"Left margin", l.left_m, zero_or_more}, {"Top margin", l.top_m, zero_or_more},
        {"Gutter X", l.g_x, zero_or_more},       {"Gutter Y", l.g_y, zero_or_more},
        {"Bleed", l.bleed, zero_or_more},        {"Offset", l.bleed_offset, zero_or_more},
    };
    for (const auto& f : fields) {
        auto r = geometry::read_length(f.name, f.held.line_text(), manual_unit, f.allows);
        // The refusal is a member of r, which a plain return would copy; the move avoids that.
        if (!r.refusal.empty()) return std::move(r.refusal);
    }
    // A page may lie past the sheet's left or top edge: its place may be
    // negative. A page on a sheet the run writes needs both: an empty place
    // would set it wholly above the sheet.
    for (const manual_row& row : l.rows) {
        const double sheet = row[col_sheet].empty() ? 0 : cell_value(row[col_sheet]);
        // True for a whole sheet number from 1 to sheet_count: with 3 sheets, "2" passes, while
        // "2.5", "4" and an empty cell do not. A page that fails this may leave X and Y empty, but
        // a text such as "70,5" is still refused.
        const bool written = sheet >= 1 && sheet <= l.sheet_count && sheet == std::trunc(sheet);
        for (const int column : {col_x, col_y}) {
            const std::string name = "Page " + row[col_page] + " " + std::string(manual_headings[column]);
            auto r = geometry::read_length(name, row[static_cast<std::size_t>(column)], manual_unit,
                                           written ? geometry::any_number : any_length);
            if (!r.refusal.empty()) return std::move(r.refusal);
        }
    }
    return {};
}

double manual_cell_length(std::string_view text) {
    return geometry::length_in(text, manual_unit).value_or(0);
}

std::string cell_fixed(double value) { return geometry::fixed_number(value, 2); }
std::string cell_plain(double value) { return geometry::short_number(value); }

std::string manual_shown_cell(int column, std::string_view text) {
    if (column != col_width && column != col_height && column != col_x && column != col_y)
        return std::string(text);
    if (text.empty()) return {};
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string t(text);
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // Only a text that is a number to its last character is rounded: "70.256" shows as "70.26",
    // while "2cm" stays as typed. strtod also accepts "inf" and "nan", which the finite test
    // leaves alone.
    if (end == t.c_str() || *end != '\0' || !std::isfinite(value)) return t;
    return cell_fixed(value);
}

std::string manual_shown_field(std::string_view text) {
    const std::string_view t = base::trim_blanks(text);
    // The ending is tested first, so cutting two characters cannot run below the start of the
    // text. What stands before "mm" must itself be a number, or the text keeps its ending.
    if (geometry::unit_of_ending(t) == geometry::unit::mm &&
        geometry::whole_number(t.substr(0, t.size() - 2)))
        text = base::trim_blanks(t.substr(0, t.size() - 2));
    geometry::held_length shown{std::string(text)};
    shown.hold_shown();
    return shown.text();
}

std::string manual_size_class(double w, double h, double pw, double ph) {
    bool oversize = false;
    if (w == h) {
        // A turn changes nothing for a square, so passing either side is enough. Against 315 by
        // 450, a page of 320 by 320 is "X"; the test below would call it "90", since 320 is not
        // over 450.
        oversize = w > pw || w > ph;
    } else {
        const double longer = std::max(w, h);
        // Looks at the longer side alone, which must pass both sides of the print area. Against
        // 315 by 450, a page of 500 by 200 is "X", 420 by 297 is "90" and 210 by 297 fits
        // unturned.
        oversize = longer > pw && longer > ph;
    }
    if (oversize) return "X";
    if (w <= pw && h <= ph) return "";
    return "90";
}

manual_page_list manual_page_rows(const std::vector<geometry::rect>& page_dim, double pw, double ph) {
    manual_page_list out;
    out.rows.reserve(page_dim.size());
    for (std::size_t i = 0; i < page_dim.size(); ++i) {
        const double w = geometry::pref_units(page_dim[i].width(), geometry::unit::mm);
        const double h = geometry::pref_units(page_dim[i].height(), geometry::unit::mm);
        // Sheet, X and Y start empty: the page lies on no sheet until it is placed.
        manual_row row;
        row[col_page] = std::to_string(i + 1);
        row[col_width] = cell_plain(w);
        row[col_height] = cell_plain(h);
        // Uses the converted numbers, not the cell texts just written, so the short decimal form
        // cannot tip a page over the limit.
        row[col_r] = manual_size_class(w, h, pw, ph);
        row[col_scale] = "1";
        if (row[col_r] == "X") out.oversize.push_back(static_cast<std::int64_t>(i) + 1);
        out.rows.push_back(std::move(row));
    }
    return out;
}

std::string manual_oversize_message(const std::vector<std::int64_t>& oversize) {
    if (oversize.empty()) return {};
    const std::string pages = base::number_ranges_text(oversize);
    // The number of pages decides the wording, not the number of ranges: pages 2 to 4 form one
    // range but still take the plural.
    if (oversize.size() == 1)
        return "Page " + pages + " exceeds the print size. You can ignore them or scale them.\r";
    return "Pages " + pages + " exceed the print size. You can ignore them or scale them.\r";
}

// With a sheet of 320 and a print area of 315, a left margin of 2.5 leaves 2.5 on the right, and
// one of 10 leaves -5. The negative value is kept, so code that uses it must allow for it.
void manual_left_margin_changed(manual_layout& l) {
    l.right_m = geometry::held_length::exactly(l.sh_wd.number(manual_unit) - l.left_m.number(manual_unit) -
                                               l.prt_wd.number(manual_unit));
}

void manual_top_margin_changed(manual_layout& l) {
    l.bottom_m = geometry::held_length::exactly(l.sh_ht.number(manual_unit) - l.top_m.number(manual_unit) -
                                                l.prt_ht.number(manual_unit));
}

namespace {

// Each near margin must be set before its change function runs, since that reads it to get the
// opposite one. The built-in sizes give (320 - 315) / 2 = 2.5 left and right, and (475 - 450) / 2
// = 12.5 top and bottom.
void centre_print_area(manual_layout& l) {
    l.left_m =
        geometry::held_length::exactly((l.sh_wd.number(manual_unit) - l.prt_wd.number(manual_unit)) / 2);
    manual_left_margin_changed(l);
    l.top_m =
        geometry::held_length::exactly((l.sh_ht.number(manual_unit) - l.prt_ht.number(manual_unit)) / 2);
    manual_top_margin_changed(l);
}

}  // namespace

void manual_load_defaults(manual_layout& l, std::string_view name, const std::vector<std::string>& names,
                          const std::vector<std::string>& values) {
    // Only this branch sets bleed and offset; a named setting leaves both as they were.
    if (name.empty() || base::same_text(name, "Custom")) {
        l.sh_wd = "320.00mm";
        l.sh_ht = "475.00mm";
        l.prt_wd = "315.00mm";
        l.prt_ht = "450.00mm";
        l.bleed = "0.00";
        l.bleed_offset = "1.00mm";
    } else {
        // Only the four sizes come from a named setting; a size line before
        // the setting's unit line is a plain number in millimetres.
        defaults::sheet_preset_fields f;
        f.sh_wd = &l.sh_wd;
        f.sh_ht = &l.sh_ht;
        f.prt_wd = &l.prt_wd;
        f.prt_ht = &l.prt_ht;
        defaults::load_sheet_preset(name, names, values, manual_unit, f);
    }
    // Runs for both branches, so loading any setting replaces margins typed before.
    centre_print_area(l);
}

void manual_choose_sheet_set(manual_layout& l, std::string_view name, const std::vector<std::string>& names,
                             const std::vector<std::string>& values) {
    manual_load_defaults(l, name, names, values);
    // The unit labels read "mm": each size shows two decimals and keeps
    // the exact length it was loaded as.
    for (geometry::held_length* f : {&l.sh_wd, &l.sh_ht, &l.prt_wd, &l.prt_ht})
        f->convert(manual_unit, manual_unit);
}

void manual_init_defaults(manual_layout& l, const std::vector<std::string>& names,
                          const std::vector<std::string>& values) {
    // front() needs a name to exist. Without one the built-in sizes load directly and keep their
    // "mm" ending, which manual_shown_field takes off for display.
    if (!names.empty())
        manual_choose_sheet_set(l, names.front(), names, values);
    else
        manual_load_defaults(l, "", names, values);
}

}  // namespace orvane
