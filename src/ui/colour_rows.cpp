/*
 * Builds the controls of a colour row and shows values in them. Building connects no opacity rule;
 * wire_opacity does that afterwards, so the slider's starting value reaches no form. Text and
 * slider position come in as separate arguments, and neither is worked out from the other here.
 */
#include "ui/colour_rows.h"

#include <QSlider>

#include "ui/color_picker.h"
#include "ui/form_parts.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"
#include "ui/tool_window.h"

namespace orvane::ui {

QSlider* make_opacity_slider() {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    // With tracking on, valueChanged comes at each step of a drag and not just on release, so a
    // rule wired by wire_opacity runs repeatedly while the slider moves.
    slider->setTracking(true);
    slider->setValue(100);
    return slider;
}

void show_colour_row(color_picker* picker, reporting_line_edit* colour, int row, const std::string& text) {
    // Silent, because a row_changed handler that calls color_value would open the CMYK dialog for
    // the custom row. The caller supplies the colour text instead.
    picker->select_row(row, change_report::silent);
    show_text(colour, text);
}

void show_opacity_row(reporting_line_edit* field, QSlider* slider, const std::string& text, int position,
                      bool enabled) {
    show_text(field, text);
    field->setEnabled(enabled);
    show_value(slider, position);
    slider->setEnabled(enabled);
}

void colour_row::show(int row, const std::string& colour_text, const std::string& opacity_text, int position,
                      bool enabled) const {
    show_colour_row(picker, colour, row, colour_text);
    show_opacity_row(opacity, slider, opacity_text, position, enabled);
}

colour_row build_colour_row(tool_window& w, const char* colour, const char* opacity,
                            const colour_row_places& places) {
    // The two prefixes are independent: "a" and "b" give a_color_picker, a_col, b_opacity and
    // b_opacity_slider. Each joined name lives until its statement ends, so its pointer is good
    // for that call alone.
    const std::string c(colour);
    const std::string o(opacity);
    colour_row row;
    row.picker = place_color_picker(w, (c + "_color_picker").c_str(), places.picker);
    row.opacity = new reporting_line_edit();
    row.opacity->setAlignment(Qt::AlignRight);
    w.place(row.opacity, (o + "_opacity").c_str(), places.opacity);
    row.slider = make_opacity_slider();
    w.place(row.slider, (o + "_opacity_slider").c_str(), places.slider);
    row.colour = new reporting_line_edit();
    row.colour->setAlignment(Qt::AlignLeft);
    w.place(row.colour, (c + "_col").c_str(), places.colour);
    return row;
}

}  // namespace orvane::ui
