/*
 * Shows the single-copy settings as a window of controls and carries edits back to them. The
 * engine owns the settings and the view; the controls only mirror them. An edit runs through
 * change(), which applies it to a fresh form and then has show_form() rewrite the whole window, so
 * side effects on other fields appear at once. The showing_ flag keeps that rewriting from being
 * taken for new edits. Construction must build, bind, show and then wire, in that order.
 */
#include "tools/imposition/single_copy/single_copy_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>

#include "geometry/colors.h"
#include "tools/imposition/single_copy/single_copy_output.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/description_label.h"
#include "ui/form_parts.h"
#include "ui/preset_popups.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

// The base class receives the engine before any control exists, so the settings can be read from
// the first step of the body onwards.
single_copy_window::single_copy_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_single_copy_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("IMPOSE SINGLE COPY"));
    build_controls();
    // The sheet column read down, then the copies column beside it, the
    // options rows and the OPA margins under their box.
    std::vector<tab_stop> order = copies_sheet_column();
    // Hidden and disabled controls keep their places in this list; Qt passes over them when Tab is
    // pressed. The names are the ones the controls are given in build_controls, so renaming a
    // control there means renaming it here.
    order.insert(order.end(), {"fit_page",
                               "no_pg",
                               "page_number",
                               "repeat",
                               "page_wise",
                               "rows",
                               "columns",
                               "centre_page",
                               "equal_margins",
                               "scale_x",
                               "scale_y",
                               "percent",
                               "xg",
                               "yg",
                               "left_margin",
                               "top_margin",
                               "back_color_picker",
                               "cut_mark_color",
                               "back_color",
                               "job_color_picker",
                               "job_color",
                               "job_desc",
                               "job_desc_size",
                               "plate_desc",
                               "plate_desc_size",
                               "PushButton6",
                               "duplex",
                               "hor_ver_0",
                               "hor_ver_1",
                               "cut_stack",
                               "auto_rotate",
                               "cut_marks",
                               "inner",
                               "side_lay",
                               "sheet_outline",
                               "opa",
                               "s_margin",
                               "t_margin",
                               "w_margin",
                               "top_strip",
                               "r_mark",
                               action_button(),
                               "PushButton7",
                               "layout"});
    declare_tab_order(order);
    // This works on the settings, not on the controls, so it has to precede show_form for its
    // result to be in the first values shown.
    ask_opening_cut_color(single_engine().settings(), cut_color_picker_);
    show_form();
    // As after every sheet set: the sheet width is ready to be typed over.
    ready_to_type(sheet_.sh_wd);
    // Wiring comes last, so filling the controls for the first time cannot reach a handler
    // connected here.
    wire_controls();
}

// The cast is unchecked. It relies on the constructor having given the base class the engine from
// make_single_copy_engine.
single_copy_engine& single_copy_window::single_engine() { return static_cast<single_copy_engine&>(engine()); }

// The common path of an edit: f changes the settings through the form, or directly, and the window
// is then redrawn from the result. The form is made anew for each edit and gets a callback, so the
// custom colour is asked for only if a rule needs it. Code that changes settings without going
// through here has to call show_form itself.
template <typename F>
void single_copy_window::change(F&& f) {
    // show_form sets control values, and their signals can lead back here. Without this return a
    // half-updated window would be written over the settings, and the redraw would start itself
    // again.
    if (showing_) return;
    single_copy_form form = single_engine().form([this] { return custom_color_of(cut_color_picker_); });
    f(form);
    show_form();
}

// Creates every control at fixed coordinates, the hidden ones included, then fills the sheet popup
// and binds the controls to their settings. Values are left to show_form; only fixed captions and
// a few starting texts are set here.
void single_copy_window::build_controls() {
    const geometry::unit u = geometry::unit_from_text(state().pref_unit);
    // Labels are filed by index because show_form rewrites them: 0 to 8 get the unit's caption and
    // 9 the scale's caption. An index used twice would lose the first label's pointer and leave
    // its text stale.
    auto unit_label = [&](int index, int x, int y) {
        QLabel* l = form_label(("unit_label_" + std::to_string(index)).c_str(), geometry::unit_text(u), x, y,
                               31, Qt::AlignHCenter);
        unit_label_[index] = l;
    };
    auto hidden = [](QWidget* w) { w->hide(); };

    // Sheet and print sizes (left column).
    auto* plate_label = form_label("plate_label", "", 335, 83, 124, Qt::AlignLeft);
    plate_label->setAttribute(Qt::WA_TranslucentBackground);
    form_label("Label35", "Sheet Size", 52, 115, 100);
    set_names_ = new QComboBox();
    place(set_names_, "set_names", 160, 114, 164, form_field_height);
    form_label("Label34", "Sheet Size", 52, 145, 100);
    sheet_.sh_wd = place_length(*this, "sh_wd", {160, 145, 65, form_field_height});
    unit_label(0, 227, 146);
    sheet_.sh_ht = place_length(*this, "sh_ht", {260, 145, 65, form_field_height});
    switch_button_ = new QPushButton(QStringLiteral("Switch"));
    // Without a focus policy a click leaves the keyboard focus in the field being typed in, and
    // without autoDefault the button does not become the dialog's answer to Enter.
    switch_button_->setFocusPolicy(Qt::NoFocus);
    switch_button_->setAutoDefault(false);
    place(switch_button_, "BevelButton1", 335, 145, 57, 22);
    form_label("Label32", "Print Size", 52, 176, 100);
    sheet_.prt_wd = place_length(*this, "prt_wd", {160, 176, 65, form_field_height});
    unit_label(1, 227, 177);
    sheet_.prt_ht = place_length(*this, "prt_ht", {260, 176, 65, form_field_height});

    // Bleed, folds and cut marks (left column).
    form_label("Label30", "Bleed", 52, 209, 100);
    sheet_.bleed = place_length(*this, "bleed", {160, 209, 65, form_field_height});
    unit_label(2, 227, 210);
    form_label("Label37", "Folds H", 300, 210, 50, Qt::AlignLeft);
    // Folds, rows and columns are counts, so they are plain text fields; sizes go through
    // place_length because they are lengths in a unit.
    copies_.fold_h = form_text("fold_h", 350, 209, 33);
    form_label("Label38", "V", 392, 210, 14, Qt::AlignLeft);
    copies_.fold_v = form_text("fold_v", 408, 209, 33);
    form_label("Label28", "Cut Mark", 52, 242, 100);
    sheet_.bleed_length = place_length(*this, "bleed_length", {160, 242, 65, form_field_height});
    unit_label(3, 227, 243);
    sheet_.bleed_offset = place_length(*this, "bleed_offset", {260, 242, 65, form_field_height}, true);
    form_label("Label24", "offset", 330, 243, 50, Qt::AlignLeft);
    form_label("Label23", "Cut Mark Color", 52, 271, 100);
    cut_color_picker_ = place_color_picker(*this, "cut_color_picker", {160, 270, 97, form_field_height});
    copies_.sheet_centre = form_check("sheet_centre", "Sheet Centre Mark", 270, 271, 150);

    // Repeat, rows, columns and centring (right column).
    repeat_ = form_check("repeat", "Repeat Pages", 560, 96, 115);
    page_wise_ = form_check("page_wise", "Page Wise", 680, 96, 110);
    form_label("Label20", "Rows", 494, 121, 62);
    copies_.rows = form_text("rows", 560, 121, 60);
    form_label("Label19", "Cols", 625, 122, 32, Qt::AlignLeft);
    copies_.columns = form_text("columns", 658, 121, 60);
    form_small_label("Label21", "Leave blank to maximize", 560, 143, 158, 10);
    copies_.centre_page = form_check("centre_page", "Center Individual page", 494, 164, 175);
    copies_.equal_margins = form_check("equal_margins", "Equal Margins", 680, 164, 130);

    // Scale, gutters and margins (right column).
    form_label("Label44", "Scale X", 494, 195, 62);
    // The scale fields are plain text too, since their number is a length or a percentage
    // depending on the percent box. Label 9 beside them therefore follows the view's scale caption
    // instead of the unit.
    copies_.scale_x = form_text("scale_x", 560, 195, 60);
    unit_label(9, 622, 196);
    copies_.scale_y = form_text("scale_y", 655, 195, 60);
    copies_.percent = form_check("percent", "%", 722, 196, 45);
    form_label("Label18", "Gutter X", 494, 228, 62);
    copies_.layout.xg = place_length(*this, "xg", {560, 228, 60, form_field_height});
    unit_label(4, 622, 229);
    copies_.layout.yg = place_length(*this, "yg", {655, 228, 60, form_field_height});
    form_label("Label16", "Y", 718, 229, 20, Qt::AlignLeft);
    form_label("Label15", "Margin Left", 474, 256, 82);
    copies_.layout.left_margin = place_length(*this, "left_margin", {560, 256, 60, form_field_height});
    unit_label(5, 622, 257);
    copies_.layout.top_margin = place_length(*this, "top_margin", {655, 256, 60, form_field_height});
    form_label("Label13", "Bottom", 718, 257, 50, Qt::AlignLeft);
    form_small_label("Label12", "Leave blank to centre", 560, 277, 158, 10);

    // Job description (middle and right).
    job_label_ = form_label("Label40", "Job", 446, 320, 37, Qt::AlignLeft);
    // The label acts as a button: the window passes itself along here, and its eventFilter opens
    // the description editor when job_label_ is pressed.
    make_description_label(job_label_, this);
    copies_.layout.job_desc = form_text("job_desc", 485, 319, 315, Qt::AlignLeft);
    copies_.layout.job_desc_size = form_text("job_desc_size", 804, 319, 40);
    form_small_label("Label42", "[filename], [page], [pageof], [date] for substitution", 521, 343, 242, 10);

    // Duplex, direction and sheet options (middle band).
    copies_.duplex = form_check("duplex", "Duplex", 300, 370, 80);
    dir_label_ = form_label("dir_label", "Text Direction", 385, 370, 100);
    dir_label_->setAttribute(Qt::WA_TranslucentBackground);
    // The group makes the two buttons exclusive, and its ids match the indexes of the hor_ver
    // setting, 0 for Horizontal and 1 for Vertical. bind_controls later reaches it through the
    // first button, so both must join it before binding.
    auto* direction = new QButtonGroup(this);
    hor_ver_[0] = new QRadioButton(QStringLiteral("Horizontal"));
    hor_ver_[1] = new QRadioButton(QStringLiteral("Vertical"));
    place(hor_ver_[0], "hor_ver_0", 492, 370, 92, form_label_height);
    place(hor_ver_[1], "hor_ver_1", 588, 370, 85, form_label_height);
    direction->addButton(hor_ver_[0], 0);
    direction->addButton(hor_ver_[1], 1);
    // The caption's doubled ampersand shows one ampersand, not an access key.
    cut_stack_ = form_check("cut_stack", "Cut && Stack", 300, 394, 95);
    copies_.auto_rotate = form_check("auto_rotate", "Auto Rotate", 400, 394, 100);
    copies_.cut_marks = form_check("cut_marks", "Cut Marks", 505, 394, 90);
    copies_.inner = form_check("inner", "Inner", 600, 394, 70);

    // File intake (bottom centre): the frame places the field and the button.
    form_label("Label1", "PDF Filename", 233, 418, 100);
    form_small_label("Label11",
                     "Drop pdf files into the above button or Click the button to select pdf files", 248, 524,
                     396, 11);

    // OPA marks (bottom left).
    copies_.opa = form_check("opa", "OPA Marks", 56, 426, 120);
    form_label("opalabel1", "Side Margin", 56, 451, 80, Qt::AlignLeft);
    copies_.s_margin = place_length(*this, "s_margin", {140, 451, 40, form_field_height});
    unit_label(6, 183, 452);
    form_label("opalabel2", "Top Margin", 56, 476, 80, Qt::AlignLeft);
    copies_.t_margin = place_length(*this, "t_margin", {140, 476, 40, form_field_height});
    unit_label(7, 183, 477);
    form_label("opalabel3", "White Margin", 56, 501, 80, Qt::AlignLeft);
    copies_.w_margin = place_length(*this, "w_margin", {140, 501, 40, form_field_height});
    unit_label(8, 183, 502);

    // Manual layout (bottom right).
    form_label("Label36", "Manual Layout", 723, 452, 109);
    layout_ = form_text("layout", 723, 476, 109, Qt::AlignLeft);

    auto* canvas = new QWidget();
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    place(canvas, "Canvas1", 781, 54, 50, 50);

    // Hidden controls. The plate and unit controls never take effect in this
    // window: it works without a plate and in the preferred unit.
    copies_.fit_page = form_check("fit_page", "Fit to", 494, 66, 60);
    no_pg_ = form_text("no_pg", 556, 66, 41);
    pages_label_ = form_label("Label45", "pages", 600, 66, 40, Qt::AlignLeft);
    page_number_ = form_check("page_number", "Page Nos.", 650, 68, 90);
    auto* auto_box = form_check("auto", "Auto Sheet Size", 335, 115, 120);
    auto* side_lay = form_check("side_lay", "Side Lay Marks", 725, 394, 110);
    auto* sheet_outline = form_check("sheet_outline", "Sheet Outline", 494, 424, 110);
    // This box lies at x 56, y 502, on top of the White Margin row at y 501, so the two can share
    // the window only while this one stays hidden.
    top_strip_ = form_check("top_strip", "Top Color Strip", 56, 502, 120);
    r_mark_ = form_check("r_mark", "Side Reg. Mark", 56, 524, 120);
    auto* plate_names = new QComboBox();
    fill_plate_popup(plate_names, state());
    place(plate_names, "plate_names", 160, 83, 164, form_field_height);
    auto* plate_desc = form_text("plate_desc", 446, 344, 21, Qt::AlignLeft);
    auto* plate_desc_size = form_text("plate_desc_size", 470, 344, 40);
    plate_desc_size->setText(QStringLiteral("36"));
    auto* unit_popup = new QComboBox();
    unit_popup->addItems({QStringLiteral("Change Units to"), QStringLiteral("mm"), QStringLiteral("in"),
                          QStringLiteral("cm")});
    place(unit_popup, "unit", 160, 50, 130, form_field_height);
    job_color_picker_ = place_color_picker(*this, "job_color_picker", {560, 330, 97, form_field_height});
    back_color_picker_ = place_color_picker(*this, "back_color_picker", {560, 300, 97, form_field_height});
    // The pickers stand for a named row while these fields hold the colour itself as text. By
    // default the cut colour is row 0 with the text 0 0 0 1. Both are separate settings and have
    // separate keys in bind_controls.
    cut_mark_color_ = form_text("cut_mark_color", 660, 300, 60, Qt::AlignLeft);
    job_color_ = form_text("job_color", 660, 330, 60, Qt::AlignLeft);
    back_color_ = form_text("back_color", 725, 300, 60, Qt::AlignLeft);
    // Captions of the hidden popups, and the plate description's label and
    // buttons: laid out with the rest, never shown, and bound to nothing,
    // since this window has no plate and no description file.
    auto* units_label = form_label("Label2", "Units", 52, 50, 100);
    auto* plate_size_label = form_label("Label41", "Plate Size", 52, 83, 100);
    auto* back_label = form_label("Label46", "Back Ground", 474, 300, 82);
    auto* job_color_label = form_label("Label43", "Job ID Color", 474, 330, 82);
    auto* plate_desc_label = form_label("Label39", "Plate", 446, 367, 37);
    plate_desc_label->setStyleSheet(QStringLiteral("color: rgb(0, 121, 54);"));
    plate_desc_label->setAttribute(Qt::WA_TranslucentBackground);
    auto* save_desc = form_push("PushButton6", "Save Desc.", 764, 367, 80, form_field_height);
    auto* load_desc = form_push("PushButton7", "Load Desc.", 764, 444, 80, form_field_height);
    // Hiding a control does not detach it. Those with a key in bind_controls, such as no_pg and
    // page_number, still mirror their settings, so a replayed line that changes them is reflected
    // here although nothing is seen. A new hidden control has to be added to this list, or it
    // appears over the visible ones.
    for (QWidget* w : std::initializer_list<QWidget*>{
             copies_.fit_page, no_pg_,          pages_label_,     page_number_,      auto_box,
             side_lay,         sheet_outline,   top_strip_,       r_mark_,           plate_names,
             plate_desc,       plate_desc_size, unit_popup,       job_color_picker_, back_color_picker_,
             cut_mark_color_,  job_color_,      back_color_,      units_label,       plate_size_label,
             back_label,       job_color_label, plate_desc_label, save_desc,         load_desc})
        hidden(w);
    // The no-plate state: plate description and plate marks off for good.
    side_lay->setEnabled(false);
    sheet_outline->setEnabled(false);
    plate_desc->setEnabled(false);
    plate_desc_size->setEnabled(false);

    // The popup needs its rows before show_form selects one by index.
    fill_sheet_popup(set_names_, state());
    // Binding takes the control pointers as they are now, so it has to follow the creation of
    // every control it names.
    bind_controls();
}

// Joins the setting keys to their controls, against the form's table: the sheet and copies groups
// bring their own lists, and the rest are named here. An own_control entry marks a key whose
// control this class handles itself: set_names, the three colour pickers and the direction group.
// Each of those five needs its own code in both show_form and wire_controls, while plain entries
// are served by bindings_.
void single_copy_window::bind_controls() {
    bindings_.bind(single_copy_form::table(),
                   joined_controls({{{"set_names", own_control{set_names_}}},
                                    sheet_.controls(),
                                    {{"cut_color_picker", own_control{cut_color_picker_}},
                                     {"cut_mark_color", cut_mark_color_},
                                     {"hor_ver", own_control{hor_ver_[0]->group()}},
                                     {"repeat", repeat_},
                                     {"page_wise", page_wise_},
                                     {"cut_stack", cut_stack_},
                                     {"layout", layout_},
                                     {"no_pg", no_pg_},
                                     {"page_number", page_number_},
                                     {"r_mark", r_mark_},
                                     {"top_strip", top_strip_},
                                     {"job_color_row", own_control{job_color_picker_}},
                                     {"job_color", job_color_},
                                     {"back_color_row", own_control{back_color_picker_}},
                                     {"back_color", back_color_}},
                                    copies_.controls()}));
}

// Connects the controls to change(), so every edit made through them gets the showing_ guard and
// the redraw. It is called once, from the constructor; a second call would connect the handlers
// again and apply each edit twice.
void single_copy_window::wire_controls() {
    // The settings are handed over as a callback returning a reference, so handlers look them up
    // in the engine at the time of the edit and write to the live value rather than a copy.
    const form_wiring<single_copy_form, single_copy_settings> wiring{
        this, [this](const std::function<void(single_copy_form&)>& apply) { change(apply); },
        [this]() -> single_copy_settings& { return single_engine().settings(); }};

    wire_sheet_set(wiring, set_names_, switch_button_, sheet_.sh_wd);
    // The unit is read from the application state when asked for, not captured once, so the
    // handlers follow a preferred unit changed while the window is open.
    bindings_.wire(wiring, [this] { return geometry::unit_from_text(state().pref_unit); });
    for (int i = 0; i < 2; ++i) {
        // The button turned on carries the choice; the one turned off by the
        // group follows from it.
        connect(hor_ver_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Choosing Vertical makes both buttons report: button 1 turns on and stores false,
            // true, while button 0 turns off and stops here. Without the test one click would be
            // handled twice, and the button turned off would store its own direction as the
            // choice.
            if (!on) return;
            change([i, this](single_copy_form&) { single_engine().settings().hor_ver = {i == 0, i == 1}; });
        });
    }
    connect(cut_color_picker_, &color_picker::row_changed, this, [this](int row) {
        // The cut colour needs more than a row: the settings and the picker's custom colour go
        // along, because the choice also decides the colour text.
        change([&](single_copy_form& f) {
            geometry::choose_cut_color(f, single_engine().settings(), row,
                                       [this] { return custom_color_of(cut_color_picker_); });
        });
    });
    connect(job_color_picker_, &color_picker::row_changed, this, [this](int row) {
        // A picker can report a negative row when nothing is selected, so -1 is raised to 0 before
        // indexing the table. The form is given the row's name, as the job and background settings
        // keep their rows as text, unlike the cut colour's index.
        change([&](single_copy_form& f) { f.set_job_color(geometry::color_rows[std::max(row, 0)].name); });
    });
    connect(back_color_picker_, &color_picker::row_changed, this, [this](int row) {
        change([&](single_copy_form& f) { f.set_back_color(geometry::color_rows[std::max(row, 0)].name); });
    });
}

// The action does not pass through change(), so the window is redrawn here to show whatever the
// run left in the settings and the view.
void single_copy_window::do_action() {
    tool_window::do_action();
    show_form();
}

// Copies the engine's settings and view into the controls, in one direction only. Values come from
// the settings; captions and enabled states come from the view, which the form's rules keep up to
// date. The flag set first must be cleared on every way out, so an early return added here would
// make change() ignore all later edits.
void single_copy_window::show_form() {
    showing_ = true;
    const single_copy_settings& s = single_engine().settings();
    const single_copy_view& v = single_engine().view();
    show_index(set_names_, s.set_names);
    bindings_.show(s);
    // The pickers are set without a report, since a reported row would count as the user's choice
    // and could ask for a custom colour again.
    cut_color_picker_->select_row(s.cut_color_picker, change_report::silent);
    page_wise_->setEnabled(v.page_wise_enabled);
    for (reporting_line_edit* f : copies_.layout.margins()) f->setEnabled(v.margins_enabled);
    dir_label_->setEnabled(v.direction_enabled);
    for (int i = 0; i < 2; ++i) {
        hor_ver_[i]->setEnabled(v.direction_enabled);
        // Only the chosen button is ticked; the exclusive group clears the other. With false, true
        // stored, ticking button 1 turns button 0 off.
        if (s.hor_ver[i]) show_tick(hor_ver_[i], true);
    }
    if (!s.hor_ver[0] && !s.hor_ver[1]) {
        // A replayed line may clear both buttons, which a group cannot show
        // while it is exclusive.
        auto* group = hor_ver_[0]->group();
        // An exclusive group refuses to untick its checked button, so the rule is lifted just for
        // the two calls and restored at once; left off, later clicks could tick both directions.
        group->setExclusive(false);
        for (auto* b : hor_ver_) show_tick(b, false);
        group->setExclusive(true);
    }
    cut_stack_->setEnabled(v.cut_stack_enabled);
    copies_.auto_rotate->setText(to_qt(v.auto_rotate_caption));
    copies_.inner->setEnabled(v.inner_enabled);
    const QString unit = preferred_unit_caption(state());
    // The unit captions are rewritten on every redraw, so they follow the preferred unit. The loop
    // stops before label 9, whose text can be something other than a unit.
    for (int i = 0; i < 9; ++i) unit_label_[i]->setText(unit);
    unit_label_[9]->setText(to_qt(v.scale_caption));
    pages_label_->setText(to_qt(v.pages_caption));
    job_color_picker_->set_color(s.job_color_row, change_report::silent);
    back_color_picker_->set_color(s.back_color_row, change_report::silent);
    showing_ = false;
}

// A press of any mouse button on the job label opens the editor and is consumed by returning true.
// Other events, including other kinds on the same label, go on to the base class, which may be
// filtering for its own controls.
bool single_copy_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched == job_label_ && event->type() == QEvent::MouseButtonPress) {
        edit_job_description();
        return true;
    }
    return tool_window::eventFilter(watched, event);
}

// The editor starts from the text in the field, not from the stored setting, so typing not yet
// stored is carried into it. It runs before change() is entered, so the form and the redraw see
// only the finished text.
void single_copy_window::edit_job_description() {
    const std::string text = edit_description(state(), from_qt(copies_.layout.job_desc->text()), this);
    change([this, &text](single_copy_form&) { single_engine().settings().job_desc = text; });
}

std::unique_ptr<QDialog> make_single_copy_window(QWidget* parent, app_state& state) {
    return std::make_unique<single_copy_window>(parent, state);
}

}  // namespace orvane::ui
