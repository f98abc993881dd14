#include "tools/pages/scale/scale_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/page_list_field.h"
#include "ui/product_logo.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

scale_window::scale_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, scale_tool_description(),
                  [&state]() -> std::unique_ptr<tool_engine> { return make_scale_engine(state).engine; }()) {
    tab_panel()->setTabText(0, QStringLiteral("SCALE PAGES"));
    tab_panel()->setGeometry(50, 29, 800, 525);
    // This window shows its SCRIPT button above the tab panel.
    script_button()->setGeometry(50, 10, 80, 20);
    script_button()->show();
    build_controls();
    show_form();
    s_width_->setFocus();
    wire_controls();
}

scale_window::~scale_window() {
    // The dialog's teardown moves the focus, and a length field formats its
    // text when it loses it: nothing may reach a window already half gone.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void scale_window::build_controls() {
    place_on_tab(0, action_button(), QRect(252, 420, 396, 78));
    place_on_tab(0, pdf_file(), QRect(349, 388, 299, 22));
    auto place = [this](QWidget* w, const char* name, QRect r) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, r);
    };
    auto* canvas = new QLabel();
    canvas->setPixmap(product_logo());
    place(canvas, "Canvas1", QRect(785, 60, 50, 50));
    form_label("Label1", "PDF Filename", 239, 388, 100, Qt::AlignRight, 20);

    exact_ = form_check("exact_size", "Increase to Exact Size", 254, 236, 160, 20);
    label14_ = form_label("Label14", "mm", 522, 200, 37, Qt::AlignLeft, 20);
    label16_ = form_label("Label16", "mm", 522, 166, 37, Qt::AlignLeft, 20);
    form_label("Label17", "Page Width", 318, 166, 100, Qt::AlignRight, 20);
    form_label("Label15", "Page Height", 318, 200, 100, Qt::AlignRight, 20);
    s_width_ = new reporting_line_edit();
    s_width_->setAlignment(Qt::AlignRight);
    place(s_width_, "s_width", QRect(430, 165, 80, 22));
    max_ = form_check("max", "Maximum", 365, 95, 91, 20);
    min_ = form_check("min", "Minimum", 468, 95, 91, 20);
    rows_.build_sides(*this, {"All Pages", "Even Pages", "Odd Pages", "Selected"},
                      {QRect(573, 305, 100, 20), QRect(461, 305, 100, 20), QRect(350, 305, 94, 20),
                       QRect(252, 305, 83, 20)});
    rows_.build_page_list(*this, QRect(254, 329, 396, 22));
    rows_.pg_label = form_label("pg_label", "e.g. 1,5-10,12", 254, 351, 396, Qt::AlignHCenter, 20);
    QFont small = rows_.pg_label->font();
    small.setPointSize(10);
    rows_.pg_label->setFont(small);
    values_ = form_check("values", "Value", 365, 134, 68, 20);
    percentage_ = form_check("Percentage", "Percentage", 468, 134, 91, 20);
    crop_ = form_check("crop_size", "Crop to Exact Size", 421, 236, 138, 20);
    stretch_ = form_check("stretch_size", "Stretch to size", 565, 236, 114, 20);
    repeat_ = form_check("repeat_size", "Repeat to size", 567, 174, 110, 20);
    stretch_side_ = form_check("stretch_side", "Stretch Side", 567, 196, 110, 20);
    rows_.build_fill(*this, QRect(430, 268, 97, 20), QRect(538, 268, 80, 22));
    s_height_ = new reporting_line_edit();
    s_height_->setAlignment(Qt::AlignRight);
    place(s_height_, "s_height", QRect(430, 199, 80, 22));
    rows_.fill_label = form_label("fill_label", "Fill Colour", 340, 269, 78, Qt::AlignRight, 20);
    form_label("Label11", "Drop pdf files into the above button or Click the button to select pdf files", 252,
               501, 396, Qt::AlignHCenter, 20);
}

void scale_window::change(const std::function<void(scale_form&)>& apply) {
    if (showing_) return;
    auto form = scale().form([this](int row) { return from_qt(rows_.fill_picker->color_value(row)); });
    apply(form);
    show_form();
}

void scale_window::wire_controls() {
    auto on_tick = [this](QCheckBox* b, void (scale_form::*set)(bool)) {
        connect(b, &QCheckBox::toggled, this,
                [this, set](bool on) { change([&](scale_form& f) { (f.*set)(on); }); });
    };
    on_tick(max_, &scale_form::set_max);
    on_tick(min_, &scale_form::set_min);
    on_tick(values_, &scale_form::set_values);
    on_tick(percentage_, &scale_form::set_percentage);
    on_tick(exact_, &scale_form::set_exact);
    on_tick(crop_, &scale_form::set_crop);
    on_tick(stretch_, &scale_form::set_stretch);
    on_tick(repeat_, &scale_form::set_repeat);
    on_tick(stretch_side_, &scale_form::set_stretch_side);
    connect(s_width_, &reporting_line_edit::value_changed, this,
            [this](const QString& t) { change([&](scale_form& f) { f.set_width(from_qt(t)); }); });
    connect(s_height_, &reporting_line_edit::value_changed, this,
            [this](const QString& t) { change([&](scale_form& f) { f.set_height(from_qt(t)); }); });
    rows_.wire<scale_form>(
        this, [this](const std::function<void(scale_form&)>& apply) { change(apply); },
        std::function<scale_settings&()>([this]() -> scale_settings& { return scale().settings(); }),
        scale_sides::selected);
}

void scale_window::show_form() {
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
    show_text(s_width_, s.s_width);
    show_text(s_height_, s.s_height);
    s_width_->setEnabled(s.sizes_enabled);
    s_height_->setEnabled(s.sizes_enabled);
    rows_.show(s);
    label14_->setText(to_qt(s.unit_label));
    label16_->setText(to_qt(s.unit_label));
    exact_->setVisible(s.exact_shown);
    crop_->setVisible(s.crop_shown);
    stretch_->setVisible(s.stretch_shown);
    repeat_->setVisible(s.repeat_shown);
    stretch_side_->setVisible(s.stretch_side_shown);
    showing_ = false;
}

std::unique_ptr<QDialog> make_scale_window(QWidget* parent, app_state& state) {
    return std::make_unique<scale_window>(parent, state);
}

}  // namespace orvane::ui
