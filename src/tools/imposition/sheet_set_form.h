#pragma once
// What the forms of the sheet tools (single copy, multiple copies) share:
// the named sheet sets of their popup, loading a set into the sheet fields,
// "Switch", the counts that decide the automatic rotation, the cut-mark and
// job colours, and the step rows of the sheet, margins and marks, which both
// tools record under the same keys in the same order.
//
// `Form` is the tool's form, which derives from this; it answers
// set_cut_color(row), its own rule for the cut-mark popup. `Settings` and
// `View` are the tool's values and what its window shows beside them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "defaults/sheet_presets.h"
#include "frame/settings_table.h"
#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "sheet_marks/sheet_text.h"

namespace orvane {

template <typename Form, typename Settings, typename View>
class sheet_set_form {
public:
    // The value of a colour popup's "Custom" row: the window asks in the
    // CMYK dialog; during replay and without a window it is empty.
    using custom_color = std::function<std::string()>;

    // Number of rows of the sheet-set popup: "Custom", then the named sets.
    int set_rows_count() const { return 1 + static_cast<int>(defaults::listed(set_names_).size()); }

    // Loads "Custom" or the first named set of that name; typed counts of
    // rows and columns go.
    void load_defaults(std::string_view name) {
        defaults::sheet_preset_fields f = defaults::sheet_fields_of(s_);
        f.cut_colour = [this](std::string_view colour) { set_cut_color_name(colour); };
        defaults::load_sheet_preset(name, defaults::listed(set_names_), defaults::listed(set_values_), u_, f);
        form().set_columns({});
        form().set_rows({});
    }

    // "Switch": exchanges width and height of the sheet and the print area.
    void switch_sizes() { defaults::switch_sheet(defaults::sheet_fields_of(s_)); }

    void set_rows(std::string v) {
        if (v == s_.rows.text()) return;
        s_.rows = geometry::held_count(std::move(v));
        counts_changed();
    }
    void set_columns(std::string v) {
        if (v == s_.columns.text()) return;
        s_.columns = geometry::held_count(std::move(v));
        counts_changed();
    }

    // Selects a colour row by name; a name that is no row selects Black.
    void set_cut_color_name(std::string_view name) { form().set_cut_color(geometry::color_row_index(name)); }
    void set_job_color(std::string_view name) {
        geometry::choose_named_color(name, s_.job_color_row, s_.job_color, custom_);
    }

protected:
    sheet_set_form(Settings& s, View& v, geometry::unit u, const std::vector<std::string>* set_names,
                   const std::vector<std::string>* set_values, custom_color custom)
        : s_(s), v_(v), u_(u), set_names_(set_names), set_values_(set_values), custom_(std::move(custom)) {}

    // The OPA margins' defaults, 3, 13.5 and 2 mm, in the preferred unit: they
    // are millimetres, never that many inches, and keep their exact length
    // (under inches never the 0.12, 0.53 and 0.08 that set the marks 0.14 pt
    // off).
    void open_opa_margins() {
        const auto in_unit = [this](std::string_view mm) {
            return u_ == geometry::unit::mm
                       ? geometry::held_length(std::string(mm))
                       : geometry::held_length::converted(geometry::read_number(mm), geometry::unit::mm, u_);
        };
        s_.s_margin = in_unit("3");
        s_.t_margin = in_unit("13.5");
        s_.w_margin = in_unit("2");
    }

    // The text of a colour popup's row.
    std::string color_text(int row) const { return geometry::color_row_value(row, custom_); }

    using rows = scripts::setting_rows<Settings, Form>;
    using row_list = std::vector<scripts::setting_row<Settings, Form>>;

    // The sheet of the step: sizes, bleed, folds, bleed marks, the cut-mark
    // colour popup and its text, the counts of rows and columns.
    static row_list sheet_rows() {
        using t = rows;
        using S = Settings;
        return {
            t::length("sh_wd", &S::sh_wd).captioned(sheets::sheet_width_field),
            t::length("sh_ht", &S::sh_ht).captioned(sheets::sheet_height_field),
            t::length("prt_wd", &S::prt_wd).captioned(sheets::print_width_field),
            t::length("prt_ht", &S::prt_ht).captioned(sheets::print_height_field),
            t::length("bleed", &S::bleed).captioned("Bleed", geometry::zero_or_more),
            t::number("fold_h", &S::fold_h).counted("Folds H", geometry::zero_or_more),
            t::number("fold_v", &S::fold_v).counted("Folds V", geometry::zero_or_more),
            t::length("bleed_length", &S::bleed_length).captioned("Cut Mark", geometry::zero_or_more),
            t::length("bleed_offset", &S::bleed_offset).captioned("Cut Mark offset", geometry::zero_or_more),
            t::index(
                "cut_color_picker", &S::cut_color_picker,
                [](Form& f, S& s, const std::string& v) {
                    // A row out of range is ignored; the row already chosen
                    // raises nothing, as a popup does.
                    const auto row = geometry::popup_row(v, static_cast<int>(geometry::color_rows.size()));
                    if (row && *row != s.cut_color_picker) {
                        s.cut_color_picker = *row;
                        s.cut_mark_color = f.color_text(*row);
                    }
                },
                static_cast<int>(geometry::color_rows.size())),
            t::colour("cut_mark_color", &S::cut_mark_color),
            // An empty count is as many as fit.
            t::number("rows", &S::rows, &Form::set_rows).counted("Rows", geometry::zero_or_more),
            t::number("columns", &S::columns, &Form::set_columns).counted("Columns", geometry::zero_or_more),
        };
    }
    // The margins and the job description; `top` is the caption of the
    // second margin's field.
    static row_list margin_rows(std::string_view top = sheets::top_margin_field) {
        using t = rows;
        using S = Settings;
        return {
            t::length("xg", &S::xg).captioned("Gutter X", geometry::zero_or_more),
            t::length("yg", &S::yg).captioned("Gutter Y", geometry::zero_or_more),
            t::length("left_margin", &S::left_margin)
                .captioned(sheets::left_margin_field, geometry::zero_or_more),
            t::length("top_margin", &S::top_margin).captioned(top, geometry::zero_or_more),
            t::text("job_desc", &S::job_desc),
            // An empty size is the description's default size.
            t::number("job_desc_size", &S::job_desc_size)
                .numbered("Job description size", geometry::size_or_empty),
        };
    }
    // The OPA marks and the sheet centre mark, added to the step after its
    // first items.
    static row_list mark_rows() {
        using t = rows;
        using S = Settings;
        return {
            t::tick("opa", &S::opa),
            t::length("s_margin", &S::s_margin).captioned("Side Margin", geometry::zero_or_more),
            t::length("t_margin", &S::t_margin).captioned("Top Margin", geometry::zero_or_more),
            t::length("w_margin", &S::w_margin).captioned("White Margin", geometry::zero_or_more),
            t::tick("sheet_centre", &S::sheet_centre),
        };
    }
    // The side mark, colour strip and job colour, carried after the
    // step's other items: each changes the sheet.
    static row_list carried_mark_rows() {
        using t = rows;
        using S = Settings;
        return {
            t::carried("r_mark", &S::r_mark),
            t::carried("top_strip", &S::top_strip),
            t::carried("job_color_row", &S::job_color_row),
            t::carried("job_color", &S::job_color, scripts::setting_kind::colour),
        };
    }
    // The parts of a table, in order.
    static row_list joined(std::initializer_list<row_list> parts) {
        row_list all;
        for (const row_list& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    Settings& s_;
    View& v_;
    geometry::unit u_;
    const std::vector<std::string>* set_names_;
    const std::vector<std::string>* set_values_;
    custom_color custom_;

private:
    Form& form() { return static_cast<Form&>(*this); }

    // A typed count of rows or columns fixes the grid, so the tool no longer
    // turns the pages to fit more of them.
    void counts_changed() {
        s_.auto_rotate = s_.rows.empty() && s_.columns.empty();
        v_.auto_rotate_caption = s_.auto_rotate ? "Auto Rotate" : "Rotate";
    }
};

}  // namespace orvane
