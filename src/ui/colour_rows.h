#pragma once
// The colour and opacity rows add text and shapes lay out for their fill
// (or text) and stroke: a colour popup over a hidden colour text, and an
// opacity percentage typed or slid, the two enabled together.

#include <string>

class QSlider;

namespace orvane::ui {

class color_picker;
class reporting_line_edit;

// An opacity slider from 0 to 100 % in steps of 1 (20 a page), at 100.
QSlider* make_opacity_slider();

// Shows the popup's row and the colour text it stands for.
void show_colour_row(color_picker* picker, reporting_line_edit* colour, int row, const std::string& text);

// Shows the opacity's text and slider position, both enabled or neither.
void show_opacity_row(reporting_line_edit* field, QSlider* slider, const std::string& text, int position,
                      bool enabled);

}  // namespace orvane::ui
