#include "tools/imposition/signatures/signature_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"
#include "pdf/object_text.h"
#include "tools/imposition/signatures/signature_templates.h"

namespace orvane {

namespace {

// A popup value read as a replay reads it: its leading number, toward zero.
int popup_index(std::string_view value) {
    const double v = geometry::read_number(value);
    if (!std::isfinite(v) || v > 1e9 || v < -1e9) return -1;
    return static_cast<int>(std::trunc(v));
}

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
    return base::same_text(signature_type_name(s), "Custom");
}

void choose_signature_template(signature_settings& s, int row) {
    const auto names = signature_template_names();
    if (row < 0 || row >= static_cast<int>(names.size())) return;
    s.signature_type = row;
    const std::string& name = names[static_cast<std::size_t>(row)];
    if (base::same_text(name, "Custom")) {
        s.sides.clear();
        s.rows.clear();
        s.columns.clear();
        s.custom.clear();
        return;
    }
    const auto t = builtin_template(name);
    if (!t) return;
    s.sides = t->counts.sides;
    s.rows = t->counts.rows;
    s.columns = t->counts.columns;
    s.h_gap = t->counts.h_gap;
    s.v_gap = t->counts.v_gap;
    s.custom = t->custom;
}

signature_settings signature_defaults() {
    signature_settings s;
    choose_signature_template(s, 0);
    return s;
}

std::string signature_help_label(const signature_settings& s) {
    if (s.sides.empty() || s.rows.empty() || s.columns.empty()) return "One line per side";
    const std::string n =
        geometry::short_number(geometry::read_number(s.columns) * geometry::read_number(s.rows));
    const char* middle = geometry::read_number(s.sides) > 1 ? " lines with " : " line with ";
    return s.sides + middle + n + " entries each separated by space";
}

std::string signature_settings_line(const signature_settings& s) {
    base::settings_line l;
    l.add("signature_type", std::to_string(s.signature_type));
    l.add("sides", s.sides);
    l.add("rows", s.rows);
    l.add("columns", s.columns);
    l.add("landscape", base::one_zero(s.landscape));
    l.add("custom", base::replace_all(pdf::linefeed(s.custom), "\n", "^"));
    l.add("job_desc", s.job_desc);
    l.add("job_desc_size", s.job_desc_size);
    l.add("plate_desc", s.plate_desc);
    l.add("plate_desc_size", s.plate_desc_size);
    l.add("sh_wd", s.sh_wd);
    l.add("sh_ht", s.sh_ht);
    l.add("cut_color_picker", std::to_string(s.cut_color_picker));
    l.add("cut_mark_color", s.cut_mark_color);
    l.add("bleed", s.bleed);
    l.add("bleed_length", s.bleed_length);
    l.add("bleed_offset", s.bleed_offset);
    l.add("draw_sheet", base::one_zero(s.draw_sheet));
    l.add("cut_marks", base::one_zero(s.cut_marks));
    l.add("inner", base::one_zero(s.inner));
    l.add("r_mark", base::one_zero(s.r_mark));
    l.add("top_strip", base::one_zero(s.top_strip));
    l.add("side_lay", base::one_zero(s.side_lay));
    l.add("pageno", base::one_zero(s.pageno));
    l.add("section", base::one_zero(s.section));
    return l.text();
}

void apply_signature_line(signature_settings& s, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode) {
    auto items = base::settings_line::parse(line);
    if (decode) items.transform_values(decode);
    for (const auto& item : items.items()) {
        const std::string& k = item.key;
        const std::string& v = item.value;
        auto is = [&k](std::string_view key) { return base::same_text(k, key); };
        if (is("signature_type")) {
            // An edited script may name a row the popup does not have.
            const int row = popup_index(v);
            if (row != s.signature_type) choose_signature_template(s, row);
        } else if (is("sides"))
            s.sides = v;
        else if (is("rows"))
            s.rows = v;
        else if (is("columns"))
            s.columns = v;
        else if (is("landscape"))
            s.landscape = base::true_false(v);
        else if (is("custom"))
            s.custom = base::replace_all(v, "^", "\r");
        else if (is("job_desc"))
            s.job_desc = v;
        else if (is("job_desc_size"))
            s.job_desc_size = v;
        else if (is("plate_desc"))
            s.plate_desc = v;
        else if (is("plate_desc_size"))
            s.plate_desc_size = v;
        else if (is("sh_wd"))
            s.sh_wd = v;
        else if (is("sh_ht"))
            s.sh_ht = v;
        else if (is("cut_color_picker")) {
            const int row = popup_index(v);
            if (row >= 0 && row < static_cast<int>(geometry::color_rows.size()) &&
                row != s.cut_color_picker) {
                s.cut_color_picker = row;
                s.cut_mark_color = cut_colour_for(row);
            }
        } else if (is("cut_mark_color"))
            s.cut_mark_color = v;
        else if (is("bleed"))
            s.bleed = v;
        else if (is("bleed_length"))
            s.bleed_length = v;
        else if (is("bleed_offset"))
            s.bleed_offset = v;
        else if (is("draw_sheet"))
            s.draw_sheet = base::true_false(v);
        else if (is("cut_marks"))
            s.cut_marks = base::true_false(v);
        else if (is("inner"))
            s.inner = base::true_false(v);
        else if (is("r_mark"))
            s.r_mark = base::true_false(v);
        else if (is("top_strip"))
            s.top_strip = base::true_false(v);
        else if (is("side_lay"))
            s.side_lay = base::true_false(v);
        else if (is("pageno"))
            s.pageno = base::true_false(v);
        else if (is("section"))
            s.section = base::true_false(v);
    }
}

void write_signature_step(base::line_writer& script, const signature_settings& s) {
    script.write_line("signature");
    script.write_line(signature_settings_line(s));
}

}  // namespace orvane
