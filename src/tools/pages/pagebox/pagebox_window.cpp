/*
 * Shows the page boxes settings as a form and writes each edit straight into the engine's
 * settings, which hold the real state. A click on a preset or a page choice goes through the
 * settings' own handler, and show_settings then redraws the form, since one click can change
 * several values. While it redraws, showing_ keeps the widgets' change signals from being written
 * back. Return in a margin field is caught by the event filter and copies that margin to the other
 * three.
 */
#include "tools/pages/pagebox/pagebox_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/form_parts.h"
#include "ui/length_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

// The order top, bottom, left, right is shared with the names, places and margins_ arrays, so one
// index finds both a field and its setting. The index must be 0 to 3.
geometry::held_length* margin_of(pagebox_settings& s, int i) {
    geometry::held_length* m[4] = {&s.topm, &s.bottomm, &s.leftm, &s.rightm};
    return m[i];
}

}  // namespace

pagebox_window::pagebox_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_pagebox_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("ADD PAGE BOXES"));
    form_label("label_top1", "BLEED MARGINS", 120, 80, 200, Qt::AlignHCenter);
    const char* names[4] = {"topm", "bottomm", "leftm", "rightm"};
    const QRect places[4] = {{185, 125, 70, 22}, {185, 205, 70, 22}, {110, 165, 70, 22}, {260, 165, 70, 22}};
    for (int i = 0; i < 4; ++i) {
        auto* f = place_length(*this, names[i], places[i], true);
        f->installEventFilter(this);
        margins_[i] = f;
        // The settings hold the exact length a unit's name gives; the field
        // shows it to two decimals.
        f->report_unit_names(true);
        connect(f, &reporting_line_edit::value_changed, this, [this, i](const QString& t) {
            // The field shows a rounded length, so storing its text during a redraw would replace
            // the exact length held. The unit is read at each change, not once when the window is
            // built.
            if (!showing_)
                *margin_of(pagebox().settings(), i) = geometry::held_length::typed(
                    t.toStdString(), geometry::unit_from_text(this->state().pref_unit));
        });
    }
    form_label("label_top", "Top", 185, 105, 70, Qt::AlignHCenter);
    form_label("label_bottom", "Bottom", 185, 229, 70, Qt::AlignHCenter);
    form_label("label_left", "Left", 60, 166, 45, Qt::AlignHCenter);
    form_label("label_right", "Right", 335, 166, 45, Qt::AlignHCenter);
    form_label("Label14", state.pref_unit.c_str(), 195, 166, 50, Qt::AlignHCenter);

    auto* placard = new QFrame();
    placard->setFrameShape(QFrame::StyledPanel);
    place(placard, "Placard1", 480, 80, 240, 30);
    auto* presets = new QButtonGroup(this);
    const char* preset_names[3] = {"Print", "Online", "Custom"};
    for (int m = 0; m < 3; ++m) {
        print_online_[m] = new QRadioButton(QString::fromLatin1(preset_names[m]), placard);
        print_online_[m]->setObjectName(QStringLiteral("print_online_%1").arg(m));
        print_online_[m]->setGeometry(8 + 78 * m, 5, 74, 20);
        // The button's id is the preset number that select_preset takes, so the names must stay in
        // the order Print, Online, Custom.
        presets->addButton(print_online_[m], m);
    }
    const char* box_names[5] = {"mediabox", "artbox", "cropbox", "bleedbox", "trimbox"};
    const char* box_captions[5] = {"Media Box", "Art Box", "Crop Box", "Bleed Box", "Trim Box"};
    for (int b = 0; b < 5; ++b) {
        boxes_[b] = new QCheckBox(QString::fromLatin1(box_captions[b]));
        place(boxes_[b], box_names[b], 540, 120 + 24 * b, 120, 20);
        // The toggled signal also fires when show_settings calls setChecked, hence the guard.
        connect(boxes_[b], &QCheckBox::toggled, this, [this, b](bool on) {
            if (!showing_) pagebox().settings().boxes[static_cast<std::size_t>(b)] = on;
        });
    }
    // Listed by sindex, not by position: All Pages is third here but stands leftmost on the form,
    // and the tab order below starts with it too.
    const QRect side_places[4] = {
        {370, 270, 100, 20}, {480, 270, 110, 20}, {250, 270, 100, 20}, {370, 296, 120, 20}};
    auto* pages =
        form_radios(sides_, "sides_", {"Odd Pages", "Even Pages", "All Pages", "Select Pages"}, side_places);
    ex_pages_ = new QLineEdit();
    place(ex_pages_, "ex_pages", 248, 330, 396, 22);
    label13_ = form_label("Label13", "e.g. 1,5-7,10", 248, 354, 396, Qt::AlignHCenter);
    form_file_labels({233, 418}, {248, 524});

    // Has to come after all the widgets are made, because show_settings uses each of them, the
    // page list and its hint included.
    show_settings();
    margins_[0]->setFocus();
    // The idClicked signal answers a user's click and not setChecked, so the redraw inside this
    // handler cannot start it again.
    connect(presets, &QButtonGroup::idClicked, this, [this](int m) {
        select_preset(pagebox().settings(), m);
        show_settings();
    });
    connect(pages, &QButtonGroup::idClicked, this, [this](int m) {
        select_pagebox_sides(pagebox().settings(), m);
        // The redraw shows or hides the page list, so it runs before the list is given the focus.
        show_settings();
        if (m == 3) ex_pages_->setFocus();
    });
    connect(ex_pages_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showing_) pagebox().settings().ex_pages = t.toStdString();
    });
    // The box's row, then the margins as they stand round the page: top,
    // left, right, bottom.
    declare_tab_order({"print_online_0", "print_online_1", "print_online_2", "topm", "leftm", "rightm",
                       "bottomm", "mediabox", "artbox", "cropbox", "bleedbox", "trimbox", "sides_2",
                       "sides_0", "sides_1", "sides_3", "ex_pages"});
}

bool pagebox_window::eventFilter(QObject* watched, QEvent* event) {
    // Return in a margin field copies its length, as held, into the other three.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < 4; ++i) {
                if (watched != margins_[i]) continue;
                pagebox_settings& s = pagebox().settings();
                for (int j = 0; j < 4; ++j) {
                    // Copies the held lengths and not the shown text, so no margin loses digits.
                    // Return in the left field, where i is 2, sets top, bottom and right.
                    if (j != i) *margin_of(s, j) = *margin_of(s, i);
                }
                show_settings();
                return true;  // Return in a field does not press the window's default button
            }
        }
    }
    return tool_window::eventFilter(watched, event);
}

// Brings the whole form in line with the settings. The flag is raised first and lowered last; a
// return added in between would leave it up, and later edits would no longer reach the settings.
void pagebox_window::show_settings() {
    showing_ = true;
    pagebox_settings& s = pagebox().settings();
    for (int i = 0; i < 4; ++i) {
        const QString t = to_qt(margin_of(s, i)->text());
        // A field that already shows the right text is left alone, so a redraw does not disturb
        // it.
        if (margins_[i]->text() != t)
            static_cast<reporting_line_edit*>(margins_[i])->set_text(t, change_report::silent);
    }
    // A number outside the range leaves the buttons as they are and keeps the index inside the
    // array.
    if (s.print >= 0 && s.print < 3) print_online_[s.print]->setChecked(true);
    for (int b = 0; b < 5; ++b) {
        boxes_[b]->setChecked(s.boxes[static_cast<std::size_t>(b)]);
        // The boxes follow boxes_enabled, so under Print and Online they show the preset's ticks
        // but cannot be clicked.
        boxes_[b]->setEnabled(s.boxes_enabled);
    }
    if (s.sindex >= 0 && s.sindex < 4) sides_[s.sindex]->setChecked(true);
    show_text(ex_pages_, s.ex_pages);
    ex_pages_->setVisible(s.sindex == 3);
    label13_->setVisible(s.sindex == 3);
    showing_ = false;
}

std::unique_ptr<QDialog> make_pagebox_window(QWidget* parent, app_state& state) {
    return std::make_unique<pagebox_window>(parent, state);
}

}  // namespace orvane::ui
