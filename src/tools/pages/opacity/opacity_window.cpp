/*
 * Shows the opacity settings as two percentage rows, a link box and a page choice, and writes
 * edits straight back to them. The settings live in the engine and the controls are a view of
 * them: a handler changes the settings first, and where that can reach other controls it calls
 * show_settings to redraw them all. While the redraw runs, showing_ is set, so the signals its own
 * writes raise do not come back as edits.
 */
#include "tools/pages/opacity/opacity_window.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include "ui/page_choice.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

opacity_window::opacity_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_opacity_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("SET OPACITY OF PAGES"));
    const char* value_names[2] = {"stroke_opacity_value", "fill_opacity_value"};
    const char* slider_names[2] = {"stroke_opacity_slider", "fill_opacity_slider"};
    const char* captions[2] = {"Stroke Opacity %", "Fill Opacity %"};
    const char* label_names[2] = {"Label14", "Label15"};
    for (int r = 0; r < 2; ++r) {
        const int y = 110 + 40 * r;
        auto* l = new QLabel(QString::fromLatin1(captions[r]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(l, label_names[r], 150, y, 130, 20);
        values_[r] = new QLineEdit();
        values_[r]->setAlignment(Qt::AlignRight);
        place(values_[r], value_names[r], 290, y, 50, 22);
        sliders_[r] = new QSlider(Qt::Horizontal);
        sliders_[r]->setRange(0, 100);
        sliders_[r]->setSingleStep(1);
        sliders_[r]->setPageStep(1);
        place(sliders_[r], slider_names[r], 350, y, 250, 22);
        const opacity_row row = r == 0 ? opacity_row::stroke : opacity_row::fill;
        // textEdited comes from typing, not from setText, so this handler needs no showing_ check.
        connect(values_[r], &QLineEdit::textEdited, this, [this, row](const QString& t) {
            opacity().note_typed(row);
            set_opacity_text(opacity().settings(), row, t.toStdString(), opacity_typing::in_window);
            show_settings();
        });
        // valueChanged fires for setValue too. Without the check, showing a typed 12.9 would move
        // the slider to 12, and the slider would write 12 back over the text.
        connect(sliders_[r], &QSlider::valueChanged, this, [this, row](int v) {
            if (showing_) return;
            set_opacity_slider(opacity().settings(), row, v);
            show_settings();
        });
    }
    same_value_ = new QCheckBox(QStringLiteral("Same Opacity"));
    place(same_value_, "same_value", 620, 130, 130, 20);
    // Ticking the box changes neither value; the rows come together at the next edit of one of
    // them.
    connect(same_value_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) opacity().settings().same_value = on;
    });
    // In member order (Odd, Even, All, Select), not screen order: All stands leftmost with Select
    // under it.
    const QRect side_places[4] = {
        {370, 220, 100, 20}, {480, 220, 110, 20}, {250, 220, 100, 20}, {250, 250, 120, 20}};
    const page_choice pages = build_page_choice(
        *this, sides_, {"Odd Pages", "Even Pages", "All Pages", "Select Pages"}, side_places);
    ex_pages_ = pages.ex_pages;
    form_file_labels({233, 418}, {248, 524}, 10);

    show_settings();
    // idClicked comes from a click, not from setChecked, so redrawing the choice cannot run
    // select_opacity_sides again and overwrite a typed page list.
    connect(pages.group, &QButtonGroup::idClicked, this, [this](int m) {
        select_opacity_sides(opacity().settings(), m);
        show_settings();
        if (m == 3) ex_pages_->setFocus();
    });
    connect(ex_pages_, &reporting_line_edit::value_changed, this, [this](const QString& t) {
        if (!showing_) opacity().settings().ex_pages = t.toStdString();
    });
    // Follows the screen from left to right, so All (sides_2) comes before Odd and Even.
    declare_tab_order({"stroke_opacity_value", "stroke_opacity_slider", "fill_opacity_value",
                       "fill_opacity_slider", "same_value", "sides_2", "sides_0", "sides_1", "sides_3",
                       "ex_pages"});
}

void opacity_window::show_settings() {
    showing_ = true;
    const opacity_settings& s = opacity().settings();
    const geometry::held_number* percents[2] = {&s.stroke, &s.fill};
    for (int r = 0; r < 2; ++r) {
        // A field being typed keeps its text; only a different one is set.
        show_text(values_[r], percents[r]->text());
        // The settings may hold a percentage the slider cannot show: 250 stays in the field while
        // the slider stands at 100.
        sliders_[r]->setValue(std::clamp(opacity_slider(*percents[r]), 0, 100));
    }
    same_value_->setChecked(s.same_value);
    show_page_choice(sides_, 4, s.sindex, ex_pages_, s.ex_pages);
    showing_ = false;
}

std::unique_ptr<QDialog> make_opacity_window(QWidget* parent, app_state& state) {
    return std::make_unique<opacity_window>(parent, state);
}

}  // namespace orvane::ui
