#pragma once
// The colour text an item keeps in its Color cell, in its two forms: the
// comma form "fill,stroke,width,fill opacity,stroke opacity" and the keyed
// form "linear@1%radial@0%ang_menu@0%ang_rad@...%gradient_box@c*l$c*l...%
// text_col@None%stroke_col@...%stroke_width@...%fill_opacity@...%
// stroke_opacity@...", told apart by "Linear" (any case) at its start.
// The window's colour panel writes it (get_gradient, set_color); the writer
// and the pages read it (load_color).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/writer/gradient.h"
#include "tools/pages/variable_data/variable_data_settings.h"

namespace orvane {

// The per-item colour fields one reading fills.
struct item_colors {
    std::vector<std::string> gbc;  // stop colours
    std::vector<std::string> gbl;  // stop locations, empty at the ends
    bool lin_val = false;
    bool rad_val = false;
    int angmenu = 0;
    std::string angrad;
    std::string tcol;
    std::string scol;
    std::string swidth;
    std::string fopa;
    std::string sopa;

    std::vector<pdf::gradient_stop> stops() const;
};

bool is_keyed_cell(std::string_view color_cell);

// Reads a colour text over `c`: the stops are always renewed, every other field
// keeps its value when the colour text does not set it. Keyed values pass through
// `decode` (script variables). A comma text lacking fields 3 to 5 takes
// ".25", "100" and "100" for them, so a two-field colour text never hides its item
// behind opacity 0; a missing stroke colour is "None".
void load_color(item_colors& c, std::string_view color_cell,
                const std::function<std::string(std::string_view)>& decode = {});

// The colour panel as the window holds it.
struct color_panel {
    bool linear = true;
    bool radial = false;
    int ang_menu = 0;
    std::string ang_rad = "0";
    std::vector<pdf::gradient_stop> gradient_box;
    std::string text_col = "0 0 0 1";
    std::string stroke_col = "None";
    std::string stroke_width = ".25";
    std::string fill_opacity = "100";
    std::string stroke_opacity = "100";
};

// The keyed form of the panel.
std::string get_gradient(const color_panel& p);
// The comma form of the panel.
std::string comma_spec(const color_panel& p);
// Writes the panel into the Color cell of row `crow`: the keyed form for a
// text item with two or more stops, else the comma form. Nothing while
// `var_add` is set, and nothing for a row the table does not hold.
void set_color(std::vector<variable_item>& items, std::int64_t crow, const color_panel& p, bool var_add);

// The graphics-state opacities of a row (percent texts): both "100" for a
// keyed colour text, else fields 5 and 4, missing ones "100".
struct item_opacities {
    std::string stroke = "100";
    std::string fill = "100";
};
item_opacities opacities_of(std::string_view color_cell);

// The shading of a row: a text item with a keyed colour text of two or more stops.
bool has_shading(const variable_item& item);

}  // namespace orvane
