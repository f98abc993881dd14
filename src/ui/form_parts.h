#pragma once
// Pieces the sheet-layout windows (single copy, multiple copies, gang,
// centre pin, signatures, tile) build their forms from: the length field in
// the preferred unit, the colour popup tied to the shared custom colour, the
// sheet-size and layout groups, and the wiring of the sheet-set and plate
// popups. Each control is tied to its row of the tool's settings table by
// table_bindings.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRect>

#include "geometry/colors.h"
#include "ui/form_wiring.h"
#include "ui/length_field.h"
#include "ui/shown_values.h"
#include "ui/tab_order.h"
#include "ui/table_bindings.h"

class QLineEdit;

namespace orvane {
struct app_state;
}

namespace orvane::ui {

class color_picker;
class tool_window;

// A right-aligned length field that converts into the unit `unit` reads;
// `negative` makes it an offset field (measure_n), which keeps a minus sign.
length_field* new_length_field(length_field::unit_source unit, bool negative = false);
// The same in the preferred unit of the window's state, named and placed on
// the window's form.
reporting_line_edit* place_length(tool_window& window, const char* name, const QRect& at,
                                  bool negative = false);

// A colour popup named and placed on the window's form, whose "Custom" row
// edits the application's shared custom colour and keeps quiet in replay.
color_picker* place_color_picker(tool_window& window, const char* name, const QRect& at);
// What the popup's "Custom" row gives: outside replay it asks in the CMYK
// dialog; during replay it gives the empty text and shows nothing.
std::string custom_color_of(color_picker* picker);

// The name of the preferred unit, as the unit labels show it.
QString preferred_unit_caption(const app_state& state);

// Focuses the field with all its text selected, ready to be typed over.
void ready_to_type(QLineEdit* field);

// The engine opened its form before the window existed; a first sheet set
// whose cut colour is "Custom" asks for it now, as its loading does.
template <typename Settings>
void ask_opening_cut_color(Settings& s, color_picker* picker) {
    if (s.cut_color_picker == geometry::custom_row) s.cut_mark_color = custom_color_of(picker);
}

// The sheet column of the copies windows (single copy, multiple copies)
// as Tab reads it down: the unit and the presets, the sheet and print
// sizes, the bleed and folds, the cut mark and its colour, the centring.
std::vector<tab_stop> copies_sheet_column();

// The sheet group a sheet set fills: sheet and print sizes, bleed, and the
// cut mark's length and offset. Each field shows the row of its name.
struct sheet_size_fields {
    reporting_line_edit *sh_wd = nullptr, *sh_ht = nullptr, *prt_wd = nullptr, *prt_ht = nullptr;
    reporting_line_edit *bleed = nullptr, *bleed_length = nullptr, *bleed_offset = nullptr;

    // Each field under the step key of the member it shows.
    control_list controls() const {
        return {{"sh_wd", sh_wd},
                {"sh_ht", sh_ht},
                {"prt_wd", prt_wd},
                {"prt_ht", prt_ht},
                {"bleed", bleed},
                {"bleed_length", bleed_length},
                {"bleed_offset", bleed_offset}};
    }
};

// The gutters and margins of a layout and the job description with its
// size, each showing the row of its name.
struct layout_fields {
    reporting_line_edit *xg = nullptr, *yg = nullptr, *left_margin = nullptr, *top_margin = nullptr;
    reporting_line_edit *job_desc = nullptr, *job_desc_size = nullptr;

    // The gutters and margins, which a form opens and closes together.
    std::array<reporting_line_edit*, 4> margins() const { return {xg, yg, left_margin, top_margin}; }

    // Each field under the step key of the member it shows.
    control_list controls() const {
        return {{"xg", xg},
                {"yg", yg},
                {"left_margin", left_margin},
                {"top_margin", top_margin},
                {"job_desc", job_desc},
                {"job_desc_size", job_desc_size}};
    }
};

// The sheet-set popup and the Switch button: each runs its rule on the form
// and leaves the sheet width ready to be typed over.
template <typename Form, typename Settings>
void wire_sheet_set(const form_wiring<Form, Settings>& wiring, QComboBox* set_names,
                    QPushButton* switch_button, QLineEdit* sh_wd) {
    QObject::connect(set_names, &QComboBox::currentIndexChanged, wiring.owner,
                     [run = wiring.change, sh_wd](int row) {
                         run([row](Form& f) { f.select_set(row); });
                         ready_to_type(sh_wd);
                     });
    QObject::connect(switch_button, &QPushButton::clicked, wiring.owner, [run = wiring.change, sh_wd] {
        run([](Form& f) { f.switch_sizes(); });
        ready_to_type(sh_wd);
    });
}

// The plate popup: the chosen row goes to the form's plate rule.
template <typename Form, typename Settings>
void wire_plate(const form_wiring<Form, Settings>& wiring, QComboBox* plate_names) {
    QObject::connect(plate_names, &QComboBox::currentIndexChanged, wiring.owner,
                     [run = wiring.change](int row) { run([row](Form& f) { f.select_plate(row); }); });
}

}  // namespace orvane::ui
