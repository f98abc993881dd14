#pragma once
// The colour and opacity rows add text and shapes lay out for their fill
// (or text) and stroke: a colour popup over a hidden colour text, and an
// opacity percentage typed or slid, the two enabled together.

#include <functional>
#include <string>

#include <QObject>
#include <QRect>
#include <QSlider>

#include "ui/form_wiring.h"

namespace orvane::ui {

class color_picker;
class tool_window;

// An opacity slider from 0 to 100 % in steps of 1 (20 a page), at 100.
QSlider* make_opacity_slider();

// Shows the popup's row and the colour text it stands for.
void show_colour_row(color_picker* picker, reporting_line_edit* colour, int row, const std::string& text);

// Shows the opacity's text and slider position, both enabled or neither.
void show_opacity_row(reporting_line_edit* field, QSlider* slider, const std::string& text, int position,
                      bool enabled);

// One such row: the popup, the hidden colour text it stands for, and the
// opacity's text and slider.
struct colour_row {
    color_picker* picker = nullptr;
    reporting_line_edit* colour = nullptr;
    reporting_line_edit* opacity = nullptr;
    QSlider* slider = nullptr;

    // Shows the popup's row and its colour text, then the opacity.
    void show(int row, const std::string& colour_text, const std::string& opacity_text, int position,
              bool enabled) const;

    // Sends a typed opacity through `typed(form, text)` and a slid one
    // through `slid(form, position)`.
    template <typename Form, typename Settings, typename Typed, typename Slid>
    void wire_opacity(const form_wiring<Form, Settings>& wiring, Typed typed, Slid slid) const {
        wiring.on_text(opacity, typed);
        QObject::connect(slider, &QSlider::valueChanged, wiring.owner, [change = wiring.change, slid](int v) {
            change([&](Form& f) { std::invoke(slid, f, v); });
        });
    }
};

// Where a row's controls stand, in the window's content coordinates.
struct colour_row_places {
    QRect picker;
    QRect colour;
    QRect opacity;
    QRect slider;
};

// The popup "<colour>_color_picker" (its Custom row edits the shared CMYK)
// with its colour text "<colour>_col", then the opacity "<opacity>_opacity"
// and its slider "<opacity>_opacity_slider".
colour_row build_colour_row(tool_window& w, const char* colour, const char* opacity,
                            const colour_row_places& places);

}  // namespace orvane::ui
