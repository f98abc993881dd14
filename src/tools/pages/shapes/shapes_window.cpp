/*
 * Lays out the add shapes controls, connects them to the engine's form, and redraws them from what
 * that form holds. An edit that can affect other controls passes through change to an operation of
 * shapes_form, whose rules update the settings and the view, and show_form then copies both back
 * to the controls. The controls are thus a picture of the engine's state rather than a second copy
 * of it. The showing_ flag, raised while show_form writes, marks control signals that come from
 * drawing and not from the user. Controls have to be built before the first show, and handlers are
 * connected after it.
 */
#include "tools/pages/shapes/shapes_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include "geometry/colors.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/colour_rows.h"
#include "ui/form_parts.h"
#include "ui/form_wiring.h"
#include "ui/gradient_table.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

shapes_window::shapes_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_shapes_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("ADD SHAPES"));
    reshow_after_runs();
    build_controls();
    // The form calls this when it needs the text of a custom colour. The picker is looked up at
    // the time of the call, so the row made by build_controls must exist by then. It is tied to
    // the fill picker; the stroke's custom colour is read in wire_controls.
    shapes().set_custom_color([this] { return custom_color_of(fill_.picker); });
    show_form();
    wire_controls();
}

// The cast is unchecked and rests on the constructor handing tool_window the engine from
// make_shapes_engine. Passing another kind of engine there would still compile and make every use
// of this undefined.
shapes_engine& shapes_window::shapes() { return static_cast<shapes_engine&>(engine()); }

// The common path for edits that run a rule. The redraw passed along is the whole of show_form and
// not one control's, because a single rule can touch many: a new shape type alters captions,
// visible fields and colours at once.
template <typename F>
void shapes_window::change(F&& f) {
    change_form(
        showing_, [this]() -> shapes_form& { return shapes().form(); }, f, [this] { show_form(); });
}

void shapes_window::build_controls() {
    // Shape type and circle part.
    circle_menu_ = form_popup("circle_menu", {}, 358, 69, 109, form_label_height);
    // The row's position is the number stored in circle_menu, 0 for "Full" to 8 for "Bottom
    // Right". The settings table accepts exactly 9 rows on replay, so a row added to the array
    // needs that count raised, and a reordering changes what recorded steps draw.
    for (std::string_view row : shapes_circle_rows) circle_menu_->addItem(to_qt(row));
    // Rectangles and captions are matched by index, and the index is the value stored in line_box,
    // so both lists must keep the order of shapes_kind. The third entry, at x 383, is "Circle",
    // value 2.
    const QRect shape_places[6] = {{237, 97, 70, form_label_height}, {312, 97, 52, form_label_height},
                                   {383, 97, 55, form_label_height}, {465, 97, 55, form_label_height},
                                   {532, 97, 76, form_label_height}, {618, 97, 57, form_label_height}};
    form_radios(line_box_, "line_box_", {"Line", "Box", "Circle", "Oval", "Triangle", "Free"}, shape_places);

    // Position and size.
    first_x_ = form_label("Label18", "Origin X", 268, 133, 127);
    p_x1_ = form_text("p_x1", 407, 132, 50);
    form_label("Label17", "Y", 464, 133, 26);
    p_y1_ = form_text("p_y1", 502, 133, 50);
    unit1_ = form_label("Label21", "mm", 553, 133, 28, Qt::AlignLeft);
    second_x_ = form_label("type_def1", "End Point X", 295, 163, 100);
    p_x2_ = form_text("p_x2", 407, 162, 50);
    second_y_ = form_label("type_def2", "Y", 464, 163, 26);
    p_y2_ = form_text("p_y2", 502, 162, 50);
    unit2_ = form_label("Label22", "mm", 553, 163, 28, Qt::AlignLeft);
    rad_label_ = form_label("type_def4", "Rad", 584, 163, 26);
    p_r_ = form_text("p_r", 617, 162, 41);
    // The radius is a length like the positions, and shows its unit too.
    unit3_ = form_label("rad_unit", "mm", 660, 163, 22, Qt::AlignLeft);
    form_small_label("Label30",
                     "Leave fields blank for centre of page, negative values for distances from right or top",
                     233, 196, 434, 10);
    // The box covers y 130 to 230, over the coordinate rows at 132 and 162, so it may be visible
    // only while the free path is being edited. show_form takes that from path_box_visible.
    path_box_ = new QPlainTextEdit();
    path_box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    path_box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(path_box_, "path_box", 246, 130, 415, 100);

    // Line thickness, the repeat grid.
    form_label("type_def3", "Thick", 654, 265, 43);
    p_t_ = form_text("p_t", 703, 264, 50);
    form_label("Label23", "pt", 756, 264, 28, Qt::AlignLeft);
    dash_ = form_check("dash", "Dash", 784, 265, 54);
    form_label("type_def5", "Repeat", 682, 133, 49);
    r_n_ = form_text("r_n", 740, 133, 41);
    form_label("type_def6", "Times", 787, 134, 41, Qt::AlignHCenter);
    rx_label_ = form_label("rx_label", "X mm", 727, 157, 41, Qt::AlignHCenter);
    ry_label_ = form_label("ry_label", "Y mm", 777, 157, 41, Qt::AlignHCenter);
    r_x_ = form_text("r_x", 724, 181, 41);
    r_y_ = form_text("r_y", 777, 181, 41);

    // Page selection: on screen All, Odd, Even, Selected; by index Odd,
    // Even, All, Selected.
    const QRect page_places[4] = {{352, 315, 94, form_label_height},
                                  {452, 315, 100, form_label_height},
                                  {260, 315, 85, form_label_height},
                                  {557, 315, 84, form_label_height}};
    form_radios(odd_even_, "odd_even_", {"Odd Pages", "Even Pages", "All Pages", "Selected"}, page_places);
    pg_no_ = new page_list();
    pg_no_->setAlignment(Qt::AlignLeft);
    place(pg_no_, "pg_no", 270, 341, 345, form_field_height);
    pg_label_ = form_small_label("pg_label", "e.g. 1,5-7,10", 605, 341, 100, 10);

    // Fill and stroke.
    form_label("Label12", "Fill Colour", 279, 238, 78);
    form_label("Label27", "Opacity", 464, 238, 55);
    fill_ = build_colour_row(*this, "fill", "fill",
                             {.picker = QRect(369, 237, 97, form_label_height),
                              .colour = QRect(703, 237, 80, form_field_height),
                              .opacity = QRect(528, 238, 38, form_field_height),
                              .slider = QRect(571, 240, 81, 23)});
    form_label("Label13", "Stroke Colour", 257, 270, 100);
    form_label("Label29", "Opacity", 464, 267, 55);
    stroke_ = build_colour_row(*this, "stroke", "stroke",
                               {.picker = QRect(369, 269, 97, form_label_height),
                                .colour = QRect(703, 289, 80, form_field_height),
                                .opacity = QRect(528, 267, 38, form_field_height),
                                .slider = QRect(571, 269, 81, 23)});
    // An explicit hide lasts when the window itself is shown, so the colour texts stay out of
    // sight. The fields remain in use: show_form hands them the current colour and wire_controls
    // ties them to fill_col and stroke_col.
    fill_.colour->hide();
    stroke_.colour->hide();

    // Gradient.
    form_label("Label31", "Gradient", 57, 195, 58, Qt::AlignLeft);
    auto* clear_stops = form_push("PushButton3", "C", 123, 195, 30, form_label_height);
    auto* plus = form_push("PushButton1", "+", 165, 195, 30, form_label_height);
    auto* minus = form_push("PushButton2", "-", 207, 195, 30, form_label_height);
    gradient_.table = make_gradient_table();
    gradient_.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(gradient_.table, "gradient_box", 57, 220, 183, 82);
    gradient_.linear = form_check("linear", "Linear", 57, 315, 70);
    // The control's name has a capital R, unlike the settings key "radial". The tab order below
    // uses the same spelling, so a rename has to cover both.
    gradient_.radial = form_check("Radial", "Radial", 127, 315, 70);
    gradient_.ang_rad_label = form_label("ang_rad_label", "Angle", 57, 342, 43, Qt::AlignLeft);
    gradient_.ang_rad = form_text("ang_rad", 101, 341, 43);
    // These captions repeat shapes_angle_rows, and the settings table allows 4 rows for ang_menu.
    // The three have to change together.
    gradient_.ang_menu = form_popup("ang_menu", {"0", "90", "180", "270"}, 101, 341, 52, form_label_height);

    // Options and intake.
    back_ground_ = form_check("back_ground", "Back Ground", 369, 375, 100);
    clip_ = form_check("clip", "Clip Mask", 488, 375, 100);
    place_frame({.script = QRect(50, 10, 80, 20),
                 .action = QRect(252, 434, 396, 78),
                 .pdf_file = QRect(345, 406, 299, 22)});
    form_file_labels({234, 406}, {252, 515}, 11);

    // The three buttons and the table edit the stop list through change, so the type boxes that
    // depend on the stops are redrawn too. The inner lambda borrows apply by reference, so change
    // must run it before returning.
    wire_gradient_table<shapes_form>(this, gradient_.table, plus, minus, clear_stops,
                                     [this](const std::function<void(shapes_form&)>& apply) {
                                         change([&](shapes_form& f) { apply(f); });
                                     });

    // The shape, where it starts and ends, how often it repeats; the
    // gradient on the left, then the colours beside it.
    declare_tab_order({"line_box_0",
                       "line_box_1",
                       "line_box_2",
                       "line_box_3",
                       "line_box_4",
                       "line_box_5",
                       "circle_menu",
                       "p_x1",
                       "p_y1",
                       "p_x2",
                       "p_y2",
                       "p_r",
                       "path_box",
                       "r_n",
                       "r_x",
                       "r_y",
                       "PushButton3",
                       "PushButton1",
                       "PushButton2",
                       "gradient_box",
                       "linear",
                       "Radial",
                       "ang_rad",
                       "ang_menu",
                       "fill_color_picker",
                       "fill_opacity",
                       "fill_opacity_slider",
                       "fill_col",
                       "stroke_color_picker",
                       "stroke_opacity",
                       "stroke_opacity_slider",
                       "p_t",
                       "dash",
                       "stroke_col",
                       "odd_even_2",
                       "odd_even_0",
                       "odd_even_1",
                       "odd_even_3",
                       "pg_no",
                       "back_ground",
                       "clip"});
}

// Chooses a path for each control. The plain forms bind a control straight to a settings member,
// for values no other control depends on; on_text, on_tick and on_choice name a shapes_form
// operation, for values with a rule. A field that gains a rule has to move from the first group to
// the second, or the window would skip what a replayed step applies.
void shapes_window::wire_controls() {
    const form_wiring<shapes_form, shapes_settings> wiring{
        this, [this](const std::function<void(shapes_form&)>& apply) { change(apply); },
        [this]() -> shapes_settings& { return shapes().settings(); }};
    wiring.plain(p_x1_, &shapes_settings::p_x1);
    wiring.plain(p_y1_, &shapes_settings::p_y1);
    wiring.plain(p_x2_, &shapes_settings::p_x2);
    wiring.plain(p_y2_, &shapes_settings::p_y2);
    wiring.plain(p_r_, &shapes_settings::p_r);
    wiring.plain(p_t_, &shapes_settings::p_t);
    wiring.plain(r_x_, &shapes_settings::r_x);
    wiring.plain(r_y_, &shapes_settings::r_y);
    wiring.plain(fill_.colour, &shapes_settings::fill_col);
    wiring.plain(stroke_.colour, &shapes_settings::stroke_col);
    wiring.plain(gradient_.ang_rad, &shapes_settings::ang_rad);
    // The repeat count is not plain, because its rule decides whether the offset fields are shown.
    wiring.on_text(r_n_, &shapes_form::set_r_n);
    wiring.on_text(pg_no_, &shapes_form::set_pg_no);
    fill_.wire_opacity(wiring, &shapes_form::set_fill_opacity, &shapes_form::set_fill_slider);
    stroke_.wire_opacity(wiring, &shapes_form::set_stroke_opacity, &shapes_form::set_stroke_slider);
    gradient_.wire_types(wiring, &shapes_form::set_linear, &shapes_form::set_radial);
    // toPlainText separates lines with LF, the form the path_box setting expects; the settings
    // line later writes each one as a backslash and an n. The form has no operation for the path,
    // so the member is set directly, but inside change so that it takes the same route as other
    // edits.
    connect(path_box_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string t = from_qt(path_box_->toPlainText());
        change([&](shapes_form&) { shapes().settings().path_box = t; });
    });
    wiring.plain_tick(dash_, &shapes_settings::dash);
    wiring.on_tick(back_ground_, &shapes_form::set_back_ground);
    wiring.on_tick(clip_, &shapes_form::set_clip);
    // activated fires only when the user picks a row, so rows set by show_form raise nothing here.
    // It fires even if the current row is picked again.
    connect(gradient_.ang_menu, &QComboBox::activated, this,
            [this](int row) { change([row](shapes_form& f) { f.set_ang_menu(row); }); });
    // currentIndexChanged also fires when code sets the row, as show_form does, so this handler
    // relies on showing_ to tell drawing from a choice.
    connect(circle_menu_, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](shapes_form& f) { f.set_circle_menu(row); }); });
    connect(fill_.picker, &color_picker::row_changed, this,
            [this](int row) { change([row](shapes_form& f) { f.set_fill_color(row); }); });
    connect(stroke_.picker, &color_picker::row_changed, this, [this](int row) {
        change([&](shapes_form& f) {
            // The stroke's Custom row asks its own picker.
            if (row == geometry::custom_row) {
                shapes().settings().stroke_color_picker = row;
                f.set_stroke_color(row);
                // The form has one custom colour callback and it reads the fill picker, so the
                // stroke's text is taken from its own picker here.
                shapes().settings().stroke_col = custom_color_of(stroke_.picker);
            } else {
                f.set_stroke_color(row);
            }
        });
    });
    // The counts must match the radios built above: 6 shapes, as in shapes_kind_count, and 4 page
    // choices.
    wiring.on_choice(line_box_, 6, &shapes_form::set_line_box);
    wiring.on_choice(odd_even_, 4, &shapes_form::set_odd_even);
}

// Copies settings and view to the controls and changes neither. It runs as one straight pass: a
// return added before showing_ is lowered would leave later edits looking like drawing.
void shapes_window::show_form() {
    showing_ = true;
    shapes_settings& s = shapes().settings();
    shapes_view& v = shapes().view();
    for (int i = 0; i < 6; ++i) show_tick(line_box_[i], s.line_box == i);
    line_box_[0]->setEnabled(v.line_enabled);
    show_index(circle_menu_, s.circle_menu);
    circle_menu_->setVisible(v.circle_menu_visible);
    first_x_->setText(to_qt(v.first_x));
    second_x_->setText(to_qt(v.second_x));
    second_y_->setText(to_qt(v.second_y));
    unit1_->setText(to_qt(v.unit_label));
    unit2_->setText(to_qt(v.unit_label));
    unit3_->setText(to_qt(v.unit_label));
    show_text(p_x1_, s.p_x1.text());
    // The held text is shown, not a number, so an empty position stays blank. Drawing it as 0
    // would turn "centre of the page" into a distance of 0 from the edge.
    show_text(p_y1_, s.p_y1.text());
    show_text(p_x2_, s.p_x2.text());
    show_text(p_y2_, s.p_y2.text());
    // One flag governs the field and its unit. The caption second_y_ has no flag, so what stands
    // there depends on its text alone.
    p_y2_->setVisible(v.p_y2_visible);
    unit2_->setVisible(v.p_y2_visible);
    show_text(p_r_, s.p_r.text());
    p_r_->setVisible(v.radius_visible);
    rad_label_->setVisible(v.radius_visible);
    unit3_->setVisible(v.radius_visible);
    // While the user types, the setting already equals the box, and the comparison leaves it
    // alone; setPlainText would move the caret to the start and drop the undo history at each key.
    // Both sides need LF line ends, since a path held with CR LF would never compare equal and
    // would be rewritten at every show. The blocker keeps a real rewrite from raising textChanged.
    if (path_box_->toPlainText() != to_qt(s.path_box)) {
        const QSignalBlocker quiet(path_box_);
        path_box_->setPlainText(to_qt(s.path_box));
    }
    path_box_->setVisible(v.path_box_visible);
    show_text(p_t_, s.p_t);
    p_t_->setEnabled(v.p_t_enabled);
    show_tick(dash_, s.dash);
    show_text(r_n_, s.r_n);
    r_n_->setEnabled(v.r_n_enabled);
    show_text(r_x_, s.r_x.text());
    show_text(r_y_, s.r_y.text());
    rx_label_->setText(to_qt(v.rx_label));
    ry_label_->setText(to_qt(v.ry_label));
    // The element type is spelled out because the list mixes text fields and labels, from which no
    // common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{r_x_, r_y_, rx_label_, ry_label_})
        w->setVisible(v.offsets_visible);
    // The loop index is the stored value, not the place on screen: the default odd_even of 2 ticks
    // "All Pages", the leftmost radio.
    for (int i = 0; i < 4; ++i) show_tick(odd_even_[i], s.odd_even == i);
    show_text(pg_no_, s.pg_no);
    pg_no_->setVisible(v.page_list_visible);
    pg_label_->setVisible(v.page_list_visible);
    // The opacity text comes from the settings and the slider position from the view, as only the
    // text is recorded. The form's rules keep the two in step.
    fill_.show(s.fill_color_picker, s.fill_col, s.fill_opacity.text(), v.fill_slider, v.fill_opacity_enabled);
    fill_.picker->setEnabled(v.fill_picker_enabled);
    stroke_.show(s.stroke_color_picker, s.stroke_col, s.stroke_opacity.text(), v.stroke_slider,
                 v.stroke_opacity_enabled);

    // The rows are drawn from the settings but the selected row comes from the form's stop list,
    // so both must hold the same stops in the same order. Code that replaces one has to replace
    // the other, as the "gradient_box" item does on replay.
    const auto& list = shapes().form().gradient();
    show_gradient_stops(gradient_.table, s.gradient, list.selected());
    gradient_.show_types(s.linear, s.radial, v.types_enabled);
    gradient_.show_angle(s.ang_menu, s.ang_rad.text(), v.ang_rad_caption);
    gradient_.ang_rad_label->setVisible(v.ang_rad_label_visible);
    gradient_.ang_rad->setVisible(v.ang_rad_visible);
    gradient_.ang_menu->setVisible(v.ang_menu_visible);
    show_tick(back_ground_, s.back_ground);
    show_tick(clip_, s.clip);
    showing_ = false;
    // Focus comes last, once visibility and enabled states are set, because a disabled control
    // does not accept it and a requested field such as pg_no may only just have been shown.
    focus_requested(v.focus);
}

// The caller owns the window and sees it only as a QDialog, whose virtual destructor lets the
// pointer destroy the full type.
std::unique_ptr<QDialog> make_shapes_window(QWidget* parent, app_state& state) {
    return std::make_unique<shapes_window>(parent, state);
}

}  // namespace orvane::ui
