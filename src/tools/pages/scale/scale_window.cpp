/*
 * Lays out the scale form's widgets and ties each to a scale_form setter, while the values
 * themselves stay in the engine's settings. A user's change goes through change to a form built on
 * those settings, and show_form then copies the outcome back to the widgets. The showing_ flag is
 * raised during that copy, so that writes made by the window can be told from input by the user.
 * The constructor builds, fills and only then wires the controls, and that order has to stay.
 */
#include "tools/pages/scale/scale_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/form_wiring.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

scale_window::scale_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_scale_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("SCALE PAGES"));
    disconnect_children_when_destroyed();
    // This window shows its SCRIPT button above the tab panel, clear of the
    // tab's caption.
    place_frame({.tab_panel = QRect(50, 29, 800, 525),
                 .script = QRect(50, 9, 80, 20),
                 .action = QRect(252, 420, 396, 78),
                 .pdf_file = QRect(349, 388, 299, 22)});
    script_button()->show();
    build_controls();
    // Row by row; the stretch fields beside the sizes after them.
    declare_tab_order({"max", "min", "values", "Percentage", "s_width", "s_height", "repeat_size",
                       "stretch_side", "exact_size", "crop_size", "stretch_size", "fill_color_picker",
                       "fill_col", "sides#3", "sides#2", "sides#1", "sides#0", "pg_no"});
    // The first fill and the focus come before the wiring, so neither can reach a setter and
    // change the settings that are being shown.
    show_form();
    s_width_->setFocus();
    wire_controls();
}

void scale_window::build_controls() {
    form_logo();
    form_file_labels({239, 388}, {252, 501});

    exact_ = form_check("exact_size", "Increase to Exact Size", 254, 236, 160, 20);
    // The numbers do not follow the rows: label14_ is the unit beside the height and label16_ the
    // one beside the width.
    label14_ = form_label("Label14", "mm", 522, 200, 37, Qt::AlignLeft, 20);
    label16_ = form_label("Label16", "mm", 522, 166, 37, Qt::AlignLeft, 20);
    form_label("Label17", "Page Width", 318, 166, 100, Qt::AlignRight, 20);
    form_label("Label15", "Page Height", 318, 200, 100, Qt::AlignRight, 20);
    s_width_ = form_text("s_width", 430, 165, 80);
    max_ = form_check("max", "Maximum", 365, 95, 91, 20);
    min_ = form_check("min", "Minimum", 468, 95, 91, 20);
    // The captions stand in the order of scale_sides, since the position is the member's value;
    // the rectangles place them in the reverse order, from x 573 down to 252.
    rows_.build_sides(*this, {"All Pages", "Even Pages", "Odd Pages", "Selected"},
                      {QRect(573, 305, 100, 20), QRect(461, 305, 100, 20), QRect(350, 305, 94, 20),
                       QRect(252, 305, 83, 20)});
    rows_.build_page_list(*this, QRect(254, 329, 396, 22));
    rows_.pg_label = form_small_label("pg_label", "e.g. 1,5-10,12", 254, 351, 396, 10);
    values_ = form_check("values", "Value", 365, 134, 68, 20);
    percentage_ = form_check("Percentage", "Percentage", 468, 134, 91, 20);
    crop_ = form_check("crop_size", "Crop to Exact Size", 421, 236, 138, 20);
    stretch_ = form_check("stretch_size", "Stretch to size", 565, 236, 114, 20);
    // Repeat and Stretch Side sit beside the two size fields because they belong to a target with
    // one size given, while Exact, Crop and Stretch share the row below.
    repeat_ = form_check("repeat_size", "Repeat to size", 567, 174, 110, 20);
    stretch_side_ = form_check("stretch_side", "Stretch Side", 567, 196, 110, 20);
    rows_.build_fill(*this, QRect(430, 268, 97, 20), QRect(538, 268, 80, 22));
    s_height_ = form_text("s_height", 430, 199, 80);
    rows_.fill_label = form_label("fill_label", "Fill Colour", 340, 269, 78, Qt::AlignRight, 20);
}

// The form is made by a callback, with the fill row's own colour source passed in, so that a newly
// chosen row can get its colour from the window.
void scale_window::change(const std::function<void(scale_form&)>& apply) {
    change_form(
        showing_, [this] { return scale().form(rows_.fill_colour()); }, apply, [this] { show_form(); });
}

void scale_window::wire_controls() {
    const form_wiring<scale_form, scale_settings> wiring{
        this, [this](const std::function<void(scale_form&)>& apply) { change(apply); },
        [this]() -> scale_settings& { return scale().settings(); }};
    wiring.on_tick(max_, &scale_form::set_max);
    wiring.on_tick(min_, &scale_form::set_min);
    wiring.on_tick(values_, &scale_form::set_values);
    wiring.on_tick(percentage_, &scale_form::set_percentage);
    wiring.on_tick(exact_, &scale_form::set_exact);
    wiring.on_tick(crop_, &scale_form::set_crop);
    wiring.on_tick(stretch_, &scale_form::set_stretch);
    wiring.on_tick(repeat_, &scale_form::set_repeat);
    wiring.on_tick(stretch_side_, &scale_form::set_stretch_side);
    // The form holds the exact length a unit's name gives; the fields show
    // it to two decimals.
    s_width_->report_unit_names(true);
    s_height_->report_unit_names(true);
    wiring.on_text(s_width_, &scale_form::set_width);
    wiring.on_text(s_height_, &scale_form::set_height);
    rows_.wire(wiring, scale_sides::selected);
}

void scale_window::show_form() {
    // Every path through this method must reach the reset at the end; an early return added in
    // between would leave the flag raised.
    showing_ = true;
    const auto& s = scale().settings();
    show_tick(max_, s.max);
    show_tick(min_, s.min);
    show_tick(values_, s.values);
    show_tick(percentage_, s.percentage);
    show_tick(exact_, s.exact_size);
    show_tick(crop_, s.crop_size);
    show_tick(stretch_, s.stretch_size);
    show_tick(repeat_, s.repeat_size);
    show_tick(stretch_side_, s.stretch_side);
    show_text(s_width_, s.s_width.text());
    show_text(s_height_, s.s_height.text());
    s_width_->setEnabled(s.sizes_enabled);
    s_height_->setEnabled(s.sizes_enabled);
    rows_.show(s);
    // Both labels take the one unit text, so the two fields cannot show different units.
    label14_->setText(to_qt(s.unit_label));
    label16_->setText(to_qt(s.unit_label));
    // Hiding a box does not untick it. The form has already cleared the boxes that an incomplete
    // size rules out, so the visibility only follows the settings here.
    exact_->setVisible(s.exact_shown);
    crop_->setVisible(s.crop_shown);
    stretch_->setVisible(s.stretch_shown);
    repeat_->setVisible(s.repeat_shown);
    stretch_side_->setVisible(s.stretch_side_shown);
    showing_ = false;
}

// The caller owns the window. It is handed out as a QDialog, whose virtual destructor lets it be
// deleted without knowledge of scale_window.
std::unique_ptr<QDialog> make_scale_window(QWidget* parent, app_state& state) {
    return std::make_unique<scale_window>(parent, state);
}

}  // namespace orvane::ui
