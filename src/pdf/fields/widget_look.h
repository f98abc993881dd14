#pragma once
// Inside the fields only (field_appearance.cpp and widget_look.cpp): how a
// widget looks behind its value, and the frame its drawing is made in.

#include <array>
#include <string>
#include <vector>

#include "pdf/fields/field_view.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// The room viewers leave between a field's edge and its text.
inline constexpr double padding = 2;

// Four decimals place text far finer than any printer's dot.
inline constexpr int appearance_decimals = 4;

// The widget's frame as the drawing sees it: its box turned by the widget's
// own turn, and the width of the border drawn inside it (0 for none).
struct text_box {
    double width = 0, height = 0;
    double inset = 0;
    // The room between the box's edge and its text.
    double pad() const { return padding + inset; }
};

// How a widget looks behind its value: its own turn and colours (/MK) and
// its border (/BS, or the older /Border array).
struct widget_look {
    int turn = 0;                       // /R: 0, 90, 180 or 270, counterclockwise
    std::vector<double> border_colour;  // /BC; empty: none
    std::vector<double> background;     // /BG; empty: none
    double border_width = 1;
    char style = 'S';  // S solid, D dashed, B beveled, I inset, U underline
    std::vector<double> dash = {3};
};

// The look of a widget: its /MK turn and colours, its /BS or /Border.
widget_look look_of(reader_state& state, const field_view& field);

// The background and border, drawn in the widget's turned frame under the
// value, as viewers draw them; empty when the widget has neither.
std::string frame_of(const widget_look& look, const text_box& box, bool round);

// The matrix that turns a drawing made in the turned frame onto the
// widget's box (before it is moved there): a counterclockwise turn.
std::array<double, 6> turn_matrix(int turn);

}  // namespace orvane::pdf
