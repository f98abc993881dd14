/*
 * Lays out the resize dialog at fixed places and keeps it in step with the engine's settings. A
 * change in a control goes through change(), which applies a resize_form handler to the settings;
 * show_form() then writes the settings back to the controls, since one handler can alter many of
 * them. The showing_ flag is up during that write. A new setting therefore needs a control, a
 * connection in wire_controls() and a line in show_form().
 */
#include "tools/pages/resize/resize_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/color_picker.h"
#include "ui/form_parts.h"
#include "ui/form_wiring.h"
#include "ui/length_field.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

resize_window::resize_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_resize_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("RESIZE PAGES"));
    // QWidget's destructor deletes the child widgets after this class's own members are gone, so a
    // signal sent that late must not reach a handler that uses them.
    disconnect_children_when_destroyed();
    build_controls();
    // The margins as they stand round the page: top, left, right, bottom.
    declare_tab_order({"as_bleed", "set_size", "crop_size", "max", "min", "topm", "leftm", "rightm",
                       "bottomm", "anchor", "fill_color_picker", "fill_col", "sides#3", "sides#0", "sides#1",
                       "sides#2", "pg_no"});
    // The controls are filled before they are wired, so the first values do not come back as
    // changes by the user.
    show_form();
    topm_->setFocus();
    wire_controls();
}

// Runs before the rest of the constructor's steps: the tab order refers to the object names given
// here, and show_form and wire_controls use the pointers without testing them.
void resize_window::build_controls() {
    // The frame's controls at this window's places.
    place_frame({.tab_panel = QRect(50, 29, 800, 525),
                 .script = QRect(50, 10, 80, 20),
                 .action = QRect(252, 444, 396, 78),
                 .pdf_file = QRect(349, 412, 299, 22)});
    form_logo();
    form_file_labels({238, 412}, {252, 525});

    rows_.build_sides(*this, {"Odd Pages", "Even Pages", "All Pages", "Selected"},
                      {QRect(348, 332, 94, 20), QRect(454, 330, 100, 20), QRect(571, 332, 100, 20),
                       QRect(250, 332, 83, 20)});
    label12_ =
        form_label("Label12", "Positive values increase white space and negative values crop the image", 252,
                   266, 396, Qt::AlignHCenter, 20);
    label_bottom_ = form_label("label_bottom", "Bottom", 423, 242, 60, Qt::AlignHCenter, 20);
    bottomm_ = place_length(*this, "bottomm", QRect(423, 219, 60, 22), true);
    label_right_ = form_label("label_right", "Right", 537, 179, 41, Qt::AlignLeft, 20);
    rightm_ = place_length(*this, "rightm", QRect(475, 178, 60, 22), true);
    label13_ = form_label("Label13", "mm", 440, 179, 24, Qt::AlignHCenter, 20);
    label13_->setText(to_qt(state().pref_unit));
    leftm_ = place_length(*this, "leftm", QRect(370, 178, 60, 22), true);
    label_left_ = form_label("label_left", "Left", 326, 179, 40, Qt::AlignRight, 20);
    topm_ = place_length(*this, "topm", QRect(423, 137, 60, 22), true);
    label_top_ = form_label("label_top", "Top", 423, 115, 60, Qt::AlignHCenter, 20);
    set_size_ = form_check("set_size", "Set Size", 481, 88, 77, 20);
    // Minimum and Maximum lie partly over the Top field, which spans 423 to 483 across at nearly
    // the same height. show_form shows either the field or the two boxes.
    min_ = form_check("min", "Minimum", 458, 138, 100, 20);
    max_ = form_check("max", "Maximum", 359, 138, 88, 20);
    // Qt makes radio buttons with the same parent exclude one another, so the anchors get a parent
    // of their own and do not interfere with the page choice.
    anchor_box_ = new QGroupBox(QStringLiteral("Anchor"));
    place(anchor_box_, "anchor_box", QRect(582, 137, 76, 89));
    for (int i = 0; i < 9; ++i) {
        auto* b = new QRadioButton(anchor_box_);
        b->setObjectName(QStringLiteral("anchor"));
        // Three columns and three rows, 20 pixels apart. Button 5 has column 2 and row 1, so it
        // sits at 7 + 40 = 47 across and 22 + 20 = 42 down, at the middle right.
        b->setGeometry(7 + 20 * (i % 3), 22 + 20 * (i / 3), 20, 20);
        anchors_[static_cast<std::size_t>(i)] = b;
    }
    rows_.build_page_list(*this, QRect(252, 356, 396, 22));
    rows_.pg_label = form_label("pg_label", "e.g. 1,5-10,12 or Right,Left or Bottom,Top", 252, 378, 396,
                                Qt::AlignHCenter, 20);
    as_bleed_ = form_check("as_bleed", "Extend as Bleed", 343, 88, 126, 20);
    crop_size_ = form_check("crop_size", "Crop Size", 621, 88, 91, 20);
    // The crop margins file has no writer; the box stays out of reach.
    crop_size_->hide();
    crop_size_->setEnabled(false);
    rows_.build_fill(*this, QRect(439, 292, 97, 20), QRect(554, 292, 80, 22));
    rows_.fill_label = form_label("fill_label", "Fill Colour", 358, 292, 69, Qt::AlignRight, 20);
}

// The form is made inside a lambda, from the settings and the ports as they are at that moment.
// showing_ goes along so that changes made by show_form can be told from the user's.
void resize_window::change(const std::function<void(resize_form&)>& apply) {
    change_form(
        showing_, [this] { return resize().form(rows_.fill_colour(), &user()); }, apply,
        [this] { show_form(); });
}

void resize_window::wire_controls() {
    const form_wiring<resize_form, resize_settings> wiring{
        this, [this](const std::function<void(resize_form&)>& apply) { change(apply); },
        [this]() -> resize_settings& { return resize().settings(); }};
    wiring.on_tick(as_bleed_, &resize_form::set_as_bleed);
    wiring.on_tick(set_size_, &resize_form::set_set_size);
    wiring.on_tick(max_, &resize_form::set_max);
    wiring.on_tick(min_, &resize_form::set_min);
    wiring.on_tick(crop_size_, &resize_form::set_crop);
    // Gives the four margin fields the same behaviour; they differ in the setter and in which
    // margin Return copies from.
    auto on_length = [&](reporting_line_edit* field, void (resize_form::*set)(std::string),
                         resize_form::margin which) {
        // The form holds the exact length a unit's name gives; the field
        // shows it to two decimals.
        field->report_unit_names(true);
        wiring.on_text(field, set);
        // The connected lambda outlives this call, so it captures which by value; the inner one
        // can take it by reference.
        connect(field, &QLineEdit::returnPressed, this,
                [this, which] { change([&](resize_form& f) { f.copy_margin(which); }); });
    };
    on_length(topm_, &resize_form::set_topm, resize_form::margin::top);
    on_length(leftm_, &resize_form::set_leftm, resize_form::margin::left);
    on_length(rightm_, &resize_form::set_rightm, resize_form::margin::right);
    on_length(bottomm_, &resize_form::set_bottomm, resize_form::margin::bottom);
    rows_.wire(wiring, resize_sides::selected);
    // The place of a button in anchors_ is the anchor value itself, so the array has to stay in
    // the order it was built in.
    wiring.on_choice(anchors_.data(), anchors_.size(), [](resize_form& f, int i) { f.set_anchor(i); });
}

void resize_window::show_form() {
    // Setting a check box or a text can send the same signals as a user's change. The flag stays
    // up until the last control is written, so new lines belong between the two assignments.
    showing_ = true;
    const auto& s = resize().settings();
    show_tick(as_bleed_, s.as_bleed);
    show_tick(set_size_, s.set_size);
    show_tick(max_, s.max);
    show_tick(min_, s.min);
    show_tick(crop_size_, s.crop_size);
    show_text(topm_, s.topm.text());
    show_text(leftm_, s.leftm.text());
    show_text(rightm_, s.rightm.text());
    show_text(bottomm_, s.bottomm.text());
    // These two go grey under Maximum or Minimum, while their text still shows "max" or "min".
    leftm_->setEnabled(s.sizes_enabled);
    rightm_->setEnabled(s.sizes_enabled);
    rows_.show(s);
    for (int i = 0; i < 9; ++i) show_tick(anchors_[static_cast<std::size_t>(i)], s.anchor == i);
    // Under Set Size the left and right fields serve as width and height: they are recaptioned,
    // and the top and bottom fields are hidden.
    const bool size = s.size_layout;
    label_top_->setVisible(!size);
    topm_->setVisible(!size);
    label_bottom_->setVisible(!size);
    bottomm_->setVisible(!size);
    label_left_->setText(size ? QStringLiteral("Width") : QStringLiteral("Left"));
    label_right_->setText(size ? QStringLiteral("Height") : QStringLiteral("Right"));
    anchor_box_->setVisible(size);
    max_->setVisible(size);
    min_->setVisible(size);
    label12_->setVisible(!size);
    showing_ = false;
}

// The caller owns the dialog through a QDialog pointer; QObject's virtual destructor makes
// deleting it that way run resize_window's own.
std::unique_ptr<QDialog> make_resize_window(QWidget* parent, app_state& state) {
    return std::make_unique<resize_window>(parent, state);
}

}  // namespace orvane::ui
