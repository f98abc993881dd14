#include "tools/pages/add_text/add_text_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include "geometry/colors.h"
#include "tools/pages/add_text/add_text_output.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/colour_rows.h"
#include "ui/form_parts.h"
#include "ui/form_wiring.h"
#include "ui/gradient_table.h"
#include "ui/numbering_fields.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/select_on_focus.h"
#include "ui/shown_values.h"

namespace orvane::ui {

add_text_window::add_text_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_add_text_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("ADD TEXT"));
    reshow_after_runs();
    build_controls();
    // Row by row; the gradient, beside the place and leading rows, after
    // them.
    declare_tab_order({"prefix_text",
                       "num_start",
                       "of_pages",
                       "digits",
                       "suffix_text",
                       "data_file",
                       "d_page",
                       "field",
                       "PushButton4",
                       "font_name",
                       "text_size",
                       "increase_by",
                       "text_color_picker",
                       "fill_opacity",
                       "fill_opacity_slider",
                       "text_col",
                       "stroke_color_picker",
                       "stroke_opacity",
                       "stroke_opacity_slider",
                       "stroke_width",
                       "stroke_col",
                       "p_x",
                       "p_y",
                       "text_align",
                       "rot",
                       "p_lead",
                       "p_kern",
                       "kern_align",
                       "PushButton3",
                       "PushButton1",
                       "PushButton2",
                       "gradient_box",
                       "linear",
                       "Radial",
                       "ang_menu",
                       "ang_rad",
                       "first_page",
                       "odd_even_2",
                       "odd_even_0",
                       "odd_even_1",
                       "odd_even_3",
                       "pg_qty",
                       "pg_no"});
    text_engine().set_custom_color([this] { return custom_color_of(fill_.picker); });
    show_form();
    wire_controls();
}

add_text_engine& add_text_window::text_engine() { return static_cast<add_text_engine&>(engine()); }

template <typename F>
void add_text_window::change(F&& f) {
    change_form(
        showing_, [this]() -> add_text_form& { return text_engine().form(); }, f, [this] { show_form(); });
}

void add_text_window::build_controls() {
    // Text and numbering.
    form_label("Label20", "Prefix Text", 60, 62, 90);
    numbering_.prefix_text = form_text("prefix_text", 155, 62, 150, Qt::AlignLeft);
    form_label("Label23", "Number Start", 315, 62, 90);
    numbering_.num_start = form_text("num_start", 410, 62, 50);
    numbering_.of_pages = form_check("of_pages", "of pages", 470, 63, 85);
    form_label("Label22", "Min. Digits", 555, 62, 80);
    numbering_.digits = form_text("digits", 640, 62, 40);
    form_label("Label19", "Suffix Text", 60, 92, 90);
    numbering_.suffix_text = form_text("suffix_text", 155, 92, 150, Qt::AlignLeft);

    // Data file.
    auto* data_file = form_push("data_file", "Data File", 320, 92, 80, form_field_height);
    connect(data_file, &QPushButton::clicked, this, &add_text_window::choose_data_file);
    form_label("page_label", "Pages", 405, 92, 42);
    d_page_ = form_text("d_page", 450, 92, 35);
    field_label_ = form_label("field_label", "Field", 490, 92, 40);
    field_label_->setEnabled(false);
    field_ = form_text("field", 533, 92, 35);
    auto* clear = form_push("PushButton4", "Clear Data", 580, 92, 90, form_field_height);
    connect(clear, &QPushButton::clicked, this, &add_text_window::clear_data);

    // Font and size.
    form_label("Label14", "Text Font", 60, 127, 90);
    font_name_ = new QComboBox();
    for (std::string_view row : add_text_font_rows) font_name_->addItem(to_qt(row));
    place(font_name_, "font_name", 155, 127, 170, form_field_height);
    form_label("Label13", "Size", 330, 127, 45);
    text_size_ = form_text("text_size", 380, 127, 45);
    form_label("Label32", "Increase by", 430, 127, 90);
    increase_by_ = form_text("increase_by", 525, 127, 45);

    // Fill and stroke.
    // The two rows are one layout at two heights.
    auto colour_row_at = [this](int y, const char* caption_name, const char* caption,
                                const char* opacity_caption_name, const char* colour, const char* opacity) {
        form_label(caption_name, caption, 60, y, 90);
        form_label(opacity_caption_name, "Opacity", 262, y, 55);
        return build_colour_row(
            *this, colour, opacity,
            {QRect(155, y, 100, form_field_height), QRect(660, y, 80, form_field_height),
             QRect(322, y, 40, form_field_height), QRect(370, y, 150, form_field_height)});
    };
    fill_ = colour_row_at(162, "Label12", "Text Color", "Label27", "text", "fill");
    stroke_ = colour_row_at(197, "Label28", "Stroke Color", "Label29", "stroke", "stroke");
    form_label("Label30", "Width", 525, 197, 50);
    stroke_width_ = form_text("stroke_width", 578, 197, 45);
    form_label("Label31", "pt.", 626, 197, 28, Qt::AlignLeft);

    // Position, rotation, leading and kerning.
    const QString unit = preferred_unit_caption(state());
    form_label("Label18", "Location X", 60, 232, 90);
    p_x_ = form_text("p_x", 155, 232, 60);
    form_label("Label17", "Y", 218, 232, 20);
    p_y_ = form_text("p_y", 241, 232, 60);
    unit_label_[0] = form_label("Label21", "mm", 304, 232, 32, Qt::AlignLeft);
    form_label("Label16", "Alignment", 338, 232, 75);
    text_align_ = form_popup("text_align", {"Left", "Centre", "Right"}, 418, 232, 90, form_field_height);
    form_label("Label24", "Rotate", 512, 232, 55);
    rot_ = form_text("rot", 570, 232, 45);
    form_small_label("Label15", "Blank-centre, Negative-distance from right/top", 140, 255, 200, 10);
    form_label("Label25", "Leading", 60, 280, 90);
    p_lead_ = form_text("p_lead", 155, 280, 60);
    unit_label_[1] = form_label("Label26", "mm", 218, 280, 32, Qt::AlignLeft);
    form_label("Label33", "Kern", 250, 280, 45);
    p_kern_ = form_text("p_kern", 298, 280, 60);
    unit_label_[2] = form_label("Label34", "mm", 361, 280, 32, Qt::AlignLeft);
    kern_align_ = form_popup("kern_align", {"Left", "Centre", "Right"}, 395, 280, 90, form_field_height);
    for (QLabel* l : unit_label_) l->setText(unit);

    // Page selection: on screen All, Odd, Even, Selected; by index Odd,
    // Even, All, Selected.
    first_page_ = form_check("first_page", "Skip First Page", 60, 322, 125);
    const QRect page_places[4] = {{283, 322, 92, form_label_height},
                                  {378, 322, 92, form_label_height},
                                  {188, 322, 92, form_label_height},
                                  {478, 322, 92, form_label_height}};
    form_radios(odd_even_, "odd_even_", {"Odd Pages", "Even Pages", "All Pages", "Selected"}, page_places);
    form_label("qty_label", "Qty", 565, 322, 30);
    pg_qty_ = form_text("pg_qty", 598, 322, 50);
    pg_no_ = new page_list();
    pg_no_->setAlignment(Qt::AlignLeft);
    place(pg_no_, "pg_no", 188, 350, 300, form_field_height);
    form_small_label("pg_label", "e.g. 1,5-10,12 or Right,Left or Bottom,Top", 188, 374, 300, 10);

    form_file_labels({233, 418}, {248, 524}, 11);

    // The gradient group, laid out hidden; nothing shows it.
    gradient_.table = make_gradient_table();
    place(gradient_.table, "gradient_box", 690, 240, 150, 90);
    auto* plus = form_push("PushButton1", "+", 760, 215, 25, form_field_height);
    auto* minus = form_push("PushButton2", "-", 788, 215, 25, form_field_height);
    auto* clear_stops = form_push("PushButton3", "C", 732, 215, 25, form_field_height);
    auto* gradient_label = form_label("Label35", "Gradient", 690, 215, 40, Qt::AlignLeft);
    gradient_.linear = form_check("linear", "Linear", 690, 335, 70);
    gradient_.radial = form_check("Radial", "Radial", 765, 335, 70);
    gradient_.ang_menu = form_popup("ang_menu", {"0", "90", "180", "270"}, 760, 360, 60, form_field_height);
    gradient_.ang_rad_label = form_label("ang_rad_label", "Angle", 690, 360, 65, Qt::AlignLeft);
    gradient_.ang_rad = form_text("ang_rad", 760, 360, 60);
    for (QWidget* w : std::initializer_list<QWidget*>{
             gradient_.table, plus, minus, clear_stops, gradient_label, gradient_.linear, gradient_.radial,
             gradient_.ang_menu, gradient_.ang_rad_label, gradient_.ang_rad, fill_.colour, stroke_.colour})
        w->hide();
    wire_gradient_table<add_text_form>(this, gradient_.table, plus, minus, clear_stops,
                                       [this](const std::function<void(add_text_form&)>& apply) {
                                           change([&](add_text_form& f) { apply(f); });
                                       });
    connect(gradient_.ang_menu, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](add_text_form& f) { f.set_ang_menu(row); }); });

    // Typing replaces the whole value.
    for (reporting_line_edit* f : {numbering_.digits, numbering_.num_start, p_kern_, p_lead_, p_x_, p_y_,
                                   pg_qty_, numbering_.prefix_text})
        select_all_on_focus(f);
}

void add_text_window::wire_controls() {
    const form_wiring<add_text_form, add_text_settings> wiring{
        this, [this](const std::function<void(add_text_form&)>& apply) { change(apply); },
        [this]() -> add_text_settings& { return text_engine().settings(); }};
    auto plain_index = [this](QComboBox* box, int add_text_settings::*member) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, member](int row) {
            change([&](add_text_form&) {
                if (row >= 0) text_engine().settings().*member = row;
            });
        });
    };

    numbering_.wire(wiring, &add_text_form::set_num_start);
    wiring.plain(d_page_, &add_text_settings::d_page);
    wiring.plain(field_, &add_text_settings::field);
    wiring.plain(text_size_, &add_text_settings::text_size);
    wiring.plain(increase_by_, &add_text_settings::increase_by);
    wiring.plain(fill_.colour, &add_text_settings::text_col);
    wiring.plain(stroke_.colour, &add_text_settings::stroke_col);
    wiring.plain(stroke_width_, &add_text_settings::stroke_width);
    wiring.plain(rot_, &add_text_settings::rot);
    wiring.plain(pg_qty_, &add_text_settings::pg_qty);
    wiring.plain(gradient_.ang_rad, &add_text_settings::ang_rad);
    wiring.on_text(p_x_, &add_text_form::set_p_x);
    wiring.on_text(p_y_, &add_text_form::set_p_y);
    wiring.on_text(p_kern_, &add_text_form::set_p_kern);
    wiring.on_text(p_lead_, &add_text_form::set_p_lead);
    fill_.wire_opacity(wiring, &add_text_form::set_fill_opacity, &add_text_form::set_fill_slider);
    stroke_.wire_opacity(wiring, &add_text_form::set_stroke_opacity, &add_text_form::set_stroke_slider);
    gradient_.wire_types(wiring, &add_text_form::set_gradient_linear, &add_text_form::set_gradient_radial);
    wiring.on_text(pg_no_, &add_text_form::set_pg_no);
    wiring.plain_tick(first_page_, &add_text_settings::first_page);
    plain_index(font_name_, &add_text_settings::font_name);
    plain_index(kern_align_, &add_text_settings::kern_align);
    connect(text_align_, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](add_text_form& f) { f.set_text_align(row); }); });
    connect(fill_.picker, &color_picker::row_changed, this, [this](int row) {
        change([&](add_text_form& f) {
            auto& s = text_engine().settings();
            // "Custom" chosen again asks for the colour anew.
            if (row == s.text_color_picker && row == geometry::custom_row) {
                s.text_col = custom_color_of(fill_.picker);
            } else {
                f.set_text_color(row);
            }
        });
    });
    connect(stroke_.picker, &color_picker::row_changed, this, [this](int row) {
        change([&](add_text_form& f) {
            auto& s = text_engine().settings();
            if (row == s.stroke_color_picker && row == geometry::custom_row) {
                s.stroke_col = custom_color_of(stroke_.picker);
            } else {
                // Both popups share the one custom colour and its dialog.
                f.set_stroke_color(row);
            }
        });
    });
    wiring.on_choice(odd_even_, 4,
                     [](add_text_form& f, int i) { f.set_odd_even(static_cast<add_text_pages>(i)); });
}

void add_text_window::choose_data_file() {
    std::optional<std::filesystem::path> file;
    if (choose_data_) {
        file = choose_data_(this);
    } else {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QString(), QString(), QStringLiteral("Text files (*.txt *.tab *.csv);;All files (*)"));
        if (!chosen.isEmpty()) file = std::filesystem::path(chosen.toStdString());
    }
    if (!file) {
        text_engine().blank();
        change([](add_text_form& f) { f.load_data(std::nullopt); });
        return;
    }
    const add_text_data data = read_add_text_data(*file);
    if (!data.message.empty()) {
        user().message(data.message);
        // A file that cannot be read leaves no records and the controls as
        // they were.
        change([](add_text_form& f) { f.load_data(std::nullopt); });
        return;
    }
    if (!data.notice.empty()) user().message(data.notice);
    change([&data](add_text_form& f) { f.load_data(data.records); });
}

void add_text_window::clear_data() {
    change([](add_text_form& f) { f.clear_data(); });
}

void add_text_window::show_form() {
    showing_ = true;
    add_text_settings& s = text_engine().settings();
    add_text_view& v = text_engine().view();
    numbering_.show(s);
    show_text(d_page_, s.d_page);
    show_text(field_, s.field);
    field_->setVisible(v.field_visible);
    field_label_->setVisible(v.field_visible);
    show_index(font_name_, s.font_name);
    show_text(text_size_, s.text_size);
    show_text(increase_by_, s.increase_by);
    fill_.show(s.text_color_picker, s.text_col, s.fill_opacity.text(), v.fill_slider, v.fill_opacity_enabled);
    stroke_.show(s.stroke_color_picker, s.stroke_col, s.stroke_opacity.text(), v.stroke_slider,
                 v.stroke_opacity_enabled);
    show_text(stroke_width_, s.stroke_width);
    stroke_width_->setEnabled(v.stroke_width_enabled);
    show_text(p_x_, s.p_x.text());
    show_text(p_y_, s.p_y.text());
    show_index(text_align_, s.text_align);
    show_text(rot_, s.rot);
    show_text(p_lead_, s.p_lead.text());
    show_text(p_kern_, s.p_kern.text());
    show_index(kern_align_, s.kern_align);
    show_tick(first_page_, s.first_page);
    first_page_->setVisible(v.first_page_visible);
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker quiet(odd_even_[i]);
        if (static_cast<int>(s.odd_even) == i) odd_even_[i]->setChecked(true);
    }
    show_text(pg_qty_, s.pg_qty);
    pg_qty_->setEnabled(v.pg_qty_enabled);
    pg_qty_->setVisible(v.pg_qty_visible);
    show_text(pg_no_, s.pg_no);
    pg_no_->setEnabled(v.pg_no_enabled);

    const auto& list = text_engine().form().gradient();
    show_gradient_stops(gradient_.table, list.stops(), list.selected());
    gradient_.show_types(list.linear(), list.radial(), list.types_enabled());
    gradient_.show_angle(v.ang_menu, s.ang_rad.text(), v.ang_rad_caption);
    showing_ = false;
    focus_requested(v.focus);
}

std::unique_ptr<QDialog> make_add_text_window(QWidget* parent, app_state& state) {
    return std::make_unique<add_text_window>(parent, state);
}

}  // namespace orvane::ui
