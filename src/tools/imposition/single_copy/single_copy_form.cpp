#include "tools/imposition/single_copy/single_copy_form.h"

#include <cmath>
#include <limits>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "defaults/presets_file.h"
#include "defaults/sheet_presets.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/number_text.h"
#include "state/app_state.h"

namespace orvane {

namespace {

using geometry::convert_units;
using geometry::read_number;

// A length field turns a text ending in a unit into the preferred unit the
// moment it is set; plain numbers, empty texts, "max" and "min" stay.
std::string length_text(std::string v, geometry::unit u) {
    return geometry::length_text_on_change(v, u).value_or(std::move(v));
}

}  // namespace

single_copy_form::single_copy_form(single_copy_settings& s, single_copy_view& v, geometry::unit u,
                                   sheet_sets sets, custom_color custom)
    : s_(s), v_(v), u_(u), sets_(sets), custom_(std::move(custom)) {}

std::string single_copy_form::color_text(int row) const { return geometry::color_row_value(row, custom_); }

int single_copy_form::set_rows_count() const {
    return 1 + static_cast<int>(defaults::listed(sets_.names).size());
}

void single_copy_form::open() {
    // The window is laid out with gutters of "0"; the opening empties them,
    // and the rest of its starting values are the laid-out ones.
    s_.rows.clear(), s_.columns.clear();
    s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
    s_.fold_h = "0";
    s_.fold_v = "0";
    s_.r_mark = false;
    // No plate in this window: rotation stays the tool's own choice.
    s_.auto_rotate = true;
    // The popup has no row selected until it is filled, so selecting the
    // first row always loads its set.
    s_.set_names = -1;
    select_set(set_rows_count() > 1 ? 1 : 0);
    set_job_color("None");
    set_back_color("None");
    v_.scale_caption = geometry::unit_text(u_);
}

void single_copy_form::select_set(int row) {
    if (row < 0 || row >= set_rows_count() || row == s_.set_names) return;
    s_.set_names = row;
    load_defaults(row == 0 ? std::string_view("Custom") : std::string_view((*sets_.names)[row - 1]));
}

void single_copy_form::load_defaults(std::string_view name) {
    defaults::sheet_preset_fields f = defaults::sheet_fields_of(s_);
    f.cut_colour = [this](std::string_view colour) { set_cut_color_name(colour); };
    defaults::load_sheet_preset(name, defaults::listed(sets_.names), defaults::listed(sets_.values), u_, f);
    set_columns({});
    set_rows({});
}

void single_copy_form::switch_sizes() { defaults::switch_sheet(defaults::sheet_fields_of(s_)); }

void single_copy_form::counts_changed() {
    // A typed count of rows or columns fixes the grid, so the tool no longer
    // turns the pages to fit more of them.
    s_.auto_rotate = s_.rows.empty() && s_.columns.empty();
    v_.auto_rotate_caption = s_.auto_rotate ? "Auto Rotate" : "Rotate";
}

void single_copy_form::set_rows(std::string v) {
    if (v == s_.rows) return;
    s_.rows = std::move(v);
    counts_changed();
}

void single_copy_form::set_columns(std::string v) {
    if (v == s_.columns) return;
    s_.columns = std::move(v);
    counts_changed();
}

void single_copy_form::set_centre_page(bool on) {
    if (on == s_.centre_page) return;
    s_.centre_page = on;
    if (on) {
        set_equal_margins(false);
        s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
    } else {
        s_.xg.clear(), s_.yg.clear();
    }
    v_.margins_enabled = !on;
    s_.inner = on;
    s_.sheet_centre = on;
}

void single_copy_form::set_equal_margins(bool on) {
    if (on == s_.equal_margins) return;
    s_.equal_margins = on;
    if (on) {
        set_centre_page(false);
        s_.xg.clear(), s_.yg.clear(), s_.left_margin.clear(), s_.top_margin.clear();
    } else {
        s_.xg.clear(), s_.yg.clear();
    }
    v_.margins_enabled = !on;
    s_.inner = on;
}

void single_copy_form::set_duplex(bool on) {
    if (on == s_.duplex) return;
    s_.duplex = on;
    v_.direction_enabled = on;
    s_.hor_ver = {true, false};
    // Cut and stack is the only order a duplex job can be cut in.
    if (on) s_.cut_stack = true;
    v_.cut_stack_enabled = !on;
}

void single_copy_form::set_cut_marks(bool on) {
    if (on == s_.cut_marks) return;
    s_.cut_marks = on;
    if (!on) {
        s_.inner = false;
        v_.inner_enabled = false;
    } else if (!s_.layout.empty()) {
        s_.inner = true;
        v_.inner_enabled = false;
    } else {
        v_.inner_enabled = true;
    }
}

void single_copy_form::set_layout(std::string v) {
    if (v == s_.layout) return;
    s_.layout = std::move(v);
    if (s_.cut_marks && !s_.layout.empty()) {
        s_.inner = true;
        v_.inner_enabled = false;
    } else if (s_.cut_marks) {
        s_.inner = false;
        v_.inner_enabled = true;
    } else {
        s_.inner = false;
        v_.inner_enabled = false;
    }
}

void single_copy_form::set_repeat(bool on) {
    if (on == s_.repeat) return;
    s_.repeat = on;
    if (!on) s_.page_wise = false;
    v_.page_wise_enabled = on;
}

void single_copy_form::set_percent(bool on) {
    if (on == s_.percent) return;
    s_.percent = on;
    v_.scale_caption = on ? "%" : geometry::unit_text(u_);
}

void single_copy_form::set_cut_color(int row) {
    if (row == s_.cut_color_picker) return;
    s_.cut_color_picker = row;
    s_.cut_mark_color = color_text(row);
}

void single_copy_form::set_cut_color_name(std::string_view name) {
    set_cut_color(geometry::color_row_index(name));
}

void single_copy_form::set_no_pg(std::string v) {
    if (v == s_.no_pg) return;
    s_.no_pg = std::move(v);
    set_rows({});
    set_columns({});
    const auto n = static_cast<long long>(std::trunc(read_number(s_.no_pg)));
    if (n % 2 == 1) {
        // One page per sheet is printed on one side, never stacked.
        set_duplex(false);
        s_.cut_stack = false;
        v_.pages_caption = s_.no_pg == "1" ? "page" : "pages";
    }
}

void single_copy_form::set_page_number(bool on) {
    if (on == s_.page_number) return;
    s_.page_number = on;
    if (on) {
        const std::string g = convert_units("5mm", u_);
        s_.xg = g;
        s_.yg = g;
        // Each ticking takes the two page-number bands off the print height.
        s_.prt_ht = geometry::fixed_number(std::fabs(read_number(s_.prt_ht) - 2 * read_number(g)), 2);
        set_back_color("Gray 20");
    } else {
        set_back_color("None");
        s_.xg.clear(), s_.yg.clear();
    }
}

void single_copy_form::set_fit_page(bool on) {
    if (on == s_.fit_page) return;
    s_.fit_page = on;
    if (on) {
        if (s_.rows.empty() && s_.columns.empty()) {
            set_no_pg("1");
            set_page_number(true);
        }
    } else {
        set_no_pg({});
        set_page_number(false);
    }
}

void single_copy_form::set_job_color(std::string_view name) {
    geometry::choose_named_color(name, s_.job_color_row, s_.job_color, custom_);
}

void single_copy_form::set_back_color(std::string_view name) {
    geometry::choose_named_color(name, s_.back_color_row, s_.back_color, custom_);
}

void single_copy_form::apply_line(std::string_view line,
                                  const std::function<std::string(std::string_view)>& decode) {
    // Items apply in the order written; a repeated key applies again.
    const base::settings_line items = base::settings_line::parse(line);
    const defaults::sheet_preset_fields sheet = defaults::sheet_fields_of(s_);
    for (const base::setting_item& item : items.items()) {
        const std::string_view key = item.key;
        const std::string v = decode ? decode(item.value) : item.value;
        const bool tick = base::true_false(v);
        auto is = [&](const char* k) { return base::same_text(key, k); };
        if (defaults::apply_sheet_item(key, v, u_, sheet)) continue;
        if (is("set_names")) {
            if (!sets_.names) {
                // Without the list of named sets only "Custom" has values of
                // its own; the recorded fields that follow carry the rest.
                const auto row = geometry::popup_row(v, std::numeric_limits<int>::max());
                if (row && *row != s_.set_names) {
                    s_.set_names = *row;
                    if (*row == 0) load_defaults("Custom");
                }
            } else if (const auto row = geometry::popup_row(v, set_rows_count())) {
                select_set(*row);
            }
        } else if (is("cut_color_picker")) {
            if (const auto row = geometry::popup_row(v, static_cast<int>(geometry::color_rows.size())))
                set_cut_color(*row);
        } else if (is("hor_ver")) {
            const auto parts = base::split_text(v, ',');
            for (std::size_t i = 0; i < parts.size() && i < 2; ++i) {
                if (base::true_false(parts[i])) {
                    s_.hor_ver = {i == 0, i == 1};
                } else {
                    s_.hor_ver[i] = false;
                }
            }
        } else if (is("fold_h"))
            s_.fold_h = v;
        else if (is("fold_v"))
            s_.fold_v = v;
        else if (is("cut_mark_color"))
            s_.cut_mark_color = v;
        else if (is("rows"))
            set_rows(v);
        else if (is("columns"))
            set_columns(v);
        else if (is("centre_page"))
            set_centre_page(tick);
        else if (is("equal_margins"))
            set_equal_margins(tick);
        else if (is("scale_x"))
            s_.scale_x = v;
        else if (is("scale_y"))
            s_.scale_y = v;
        else if (is("percent"))
            set_percent(tick);
        else if (is("xg"))
            s_.xg = length_text(v, u_);
        else if (is("yg"))
            s_.yg = length_text(v, u_);
        else if (is("job_desc"))
            s_.job_desc = v;
        else if (is("job_desc_size"))
            s_.job_desc_size = v;
        else if (is("duplex"))
            set_duplex(tick);
        else if (is("auto_rotate"))
            s_.auto_rotate = tick;
        else if (is("cut_marks"))
            set_cut_marks(tick);
        else if (is("inner"))
            s_.inner = tick;
        else if (is("repeat"))
            set_repeat(tick);
        else if (is("page_wise"))
            s_.page_wise = tick;
        else if (is("cut_stack"))
            s_.cut_stack = tick;
        else if (is("layout"))
            set_layout(v);
        else if (is("opa"))
            s_.opa = tick;
        else if (is("s_margin"))
            s_.s_margin = length_text(v, u_);
        else if (is("t_margin"))
            s_.t_margin = length_text(v, u_);
        else if (is("w_margin"))
            s_.w_margin = length_text(v, u_);
        else if (is("sheet_centre"))
            s_.sheet_centre = tick;
        else if (is("fit_page"))
            set_fit_page(tick);
    }
}

}  // namespace orvane
