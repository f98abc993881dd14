/*
 * Builds and runs the MULTIPLE COPIES window, whose values live in the engine while the widgets
 * here display them. An edit typically reaches change(), which makes a ups_form over the engine,
 * applies the edit and calls show_form() to set the controls again from the engine's settings and
 * view. The flag showing_ is up during that display, so signals it raises don't come back as
 * edits. Construction has a fixed order: controls are created, bound to the rows of the form's
 * table and filled, and the handlers of edits are connected last.
 */
#include "tools/imposition/ups/ups_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "geometry/colors.h"
#include "geometry/field_text.h"
#include "sheet_marks/description_file.h"
#include "tools/imposition/ups/ups_output.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/description_label.h"
#include "ui/form_parts.h"
#include "ui/page_places.h"
#include "ui/preset_popups.h"
#include "ui/product_logo.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

// build_controls() has to come first, since every later step uses widgets it creates.
// ask_opening_cut_color() gets the settings before show_form() reads them, so whatever it puts
// there is part of the first display. wire_controls() is last, so this filling runs none of its
// handlers.
ups_window::ups_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_ups_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("MULTIPLE COPIES"));
    build_controls();
    ask_opening_cut_color(ups().settings(), cut_color_picker_);
    show_form();
    ready_to_type(sheet_.sh_wd);
    wire_controls();
}

// The cast holds because the constructor gives the base class the engine from make_ups_engine().
// If another kind of engine were passed there, each use of ups() would be undefined.
ups_engine& ups_window::ups() { return static_cast<ups_engine&>(engine()); }

// Runs one edit from start to end: f receives a form made for this edit alone, and the controls
// are then shown anew. An f that writes the settings directly and ignores the form works too, as
// edit_description() does.
template <typename F>
void ups_window::change(F&& f) {
    // Setting a widget in show_form() can emit the same signal as a user's edit. Without this
    // return, such a signal would start a second edit and a nested show_form().
    if (showing_) return;
    // The custom colour goes in as a function, so the picker is read when the form asks for it and
    // not on each edit.
    ups_form form = ups().form([this] { return custom_color_of(cut_color_picker_); }, &user());
    f(form);
    // The whole form is shown, not just the edited control, because a rule may change other values
    // or enabled states. A value that the rules alter also replaces what the user typed.
    show_form();
}

void ups_window::build_controls() {
    // Every place is the window's own: left, top, width and height from the
    // top-left corner of its content area, the frame maps them onto the tab.
    auto unit_label = [&](int index, int x, int y) {
        // index must lie in 0 to 10, the slots of unit_label_, and it also names the widget: index
        // 6 gives "unit_label_6". The text "mm" lasts until show_form() writes the engine's unit.
        unit_label_[static_cast<std::size_t>(index)] =
            form_label(("unit_label_" + std::to_string(index)).c_str(), "mm", x, y, 31, Qt::AlignHCenter, 20);
    };

    // The frame's controls at this window's places.
    tab_panel()->setGeometry(50, 29, 800, 525);
    script_button()->setGeometry(50, 10, 80, 20);
    place_on_tab(0, action_button(), QRect(252, 452, 396, 78));
    progress()->setGeometry(11, 52, 374, 20);
    place_on_tab(0, pdf_file(), QRect(349, 420, 299, 22));
    auto* logo = new QLabel();
    logo->setPixmap(product_logo());
    place(logo, "Canvas1", 785, 60, 50, 50);

    // Sheet and print size.
    set_names_ = form_popup("set_names", {}, 161, 114, 164, 20);
    plate_names_ = form_popup("plate_names", {}, 161, 87, 164, 20);
    auto_ = form_check("auto", "Auto Sheet Size", 337, 116, 120, 18);
    unit_ = form_popup("unit", {}, 161, 58, 130, 20);
    sheet_.sh_wd = place_length(*this, "sh_wd", QRect(164, 147, 65, 22));
    sheet_.sh_ht = place_length(*this, "sh_ht", QRect(265, 147, 65, 22));
    switch_button_ = form_push("BevelButton1", "Switch", 340, 147, 57, 22);
    // A button without focus leaves the cursor in the field being edited when it is clicked, and
    // Tab passes it by.
    switch_button_->setFocusPolicy(Qt::NoFocus);
    sheet_.prt_wd = place_length(*this, "prt_wd", QRect(164, 178, 65, 22));
    sheet_.prt_ht = place_length(*this, "prt_ht", QRect(265, 178, 65, 22));

    // Bleed, folds and marks.
    sheet_.bleed = place_length(*this, "bleed", QRect(164, 210, 65, 22));
    copies_.fold_h = form_text("fold_h", 329, 210, 33, Qt::AlignRight, 22);
    copies_.fold_v = form_text("fold_v", 392, 210, 33, Qt::AlignRight, 22);
    sheet_.bleed_length = place_length(*this, "bleed_length", QRect(164, 244, 65, 22));
    sheet_.bleed_offset = place_length(*this, "bleed_offset", QRect(263, 244, 65, 22), true);
    cut_color_picker_ = place_color_picker(*this, "cut_color_picker", QRect(164, 275, 97, 20));
    cut_mark_color_ = form_text("cut_mark_color", 203, 334, 60, Qt::AlignLeft, 22);
    copies_.cut_marks = form_check("cut_marks", "Cut Marks", 520, 385, 89, 20);
    copies_.inner = form_check("inner", "Inner", 616, 385, 64, 20);
    copies_.sheet_centre = form_check("sheet_centre", "Sheet Centre Mark", 263, 277, 154, 20);
    sheet_outline_ = form_check("sheet_outline", "Sheet Outline", 70, 335, 100, 20);
    side_lay_ = form_check("side_lay", "Side Lay Marks", 70, 361, 121, 20);
    r_mark_ = form_check("r_mark", "Side Reg. Mark", 478, 245, 120, 20);
    top_strip_ = form_check("top_strip", "Top Color Strip", 729, 241, 121, 20);

    // Columns, rows and scale.
    copies_.rows = form_text("rows", 568, 114, 60, Qt::AlignRight, 22);
    copies_.columns = form_text("columns", 670, 114, 60, Qt::AlignRight, 22);
    copies_.fit_page = form_check("fit_page", "Fit to Page", 741, 115, 95, 18);
    copies_.scale_x = form_text("scale_x", 568, 146, 60, Qt::AlignRight, 22);
    copies_.scale_y = form_text("scale_y", 668, 146, 60, Qt::AlignRight, 22);
    copies_.percent = form_check("percent", "%", 741, 147, 55, 20);

    // Gutters and margins.
    copies_.layout.xg = place_length(*this, "xg", QRect(569, 179, 60, 22));
    copies_.layout.yg = place_length(*this, "yg", QRect(668, 179, 60, 22));
    copies_.layout.left_margin = place_length(*this, "left_margin", QRect(569, 210, 60, 22));
    copies_.layout.top_margin = place_length(*this, "top_margin", QRect(668, 210, 60, 22));
    copies_.centre_page = form_check("centre_page", "Center Individual page", 500, 261, 169, 20);
    copies_.equal_margins = form_check("equal_margins", "Equal Margins", 679, 261, 114, 20);

    // Layout modes. A doubled ampersand shows one ampersand, not an access
    // key.
    mixed_ = form_check("mixed", "Mixed Layout", 221, 385, 109, 21);
    copies_.duplex = form_check("duplex", "Duplex", 335, 385, 68, 20);
    copies_.auto_rotate = form_check("auto_rotate", "Auto Rotate", 412, 385, 100, 20);
    head_ = form_check("head", "Head-Head", 544, 358, 100, 20);
    flip_back_ = form_check("flip_back", "Flip Back Side", 335, 361, 113, 20);
    turn_ = form_check("turn", "Work && Turn", 713, 501, 106, 20);
    tumble_ = form_check("tumble", "Work && Tumble", 698, 469, 121, 20);
    // Narrower than laid out by the three pixels that reached past the panel.
    orientation_ = form_check("orientation", "Hor. Orientation", 728, 369, 120, 20);
    fill_blanks_ = form_check("fill_blanks", "Fill Blanks", 728, 394, 100, 20);
    back_side_ = form_check("back_side", "Back Side", 86, 521, 100, 20);
    c_margin_ = place_length(*this, "c_margin", QRect(768, 421, 43, 22));

    // Descriptions and their colour.
    copies_.layout.job_desc = form_text("job_desc", 489, 285, 315, Qt::AlignLeft, 22);
    copies_.layout.job_desc_size = form_text("job_desc_size", 807, 285, 40, Qt::AlignRight, 22);
    plate_desc_ = form_text("plate_desc", 489, 326, 315, Qt::AlignLeft, 22);
    plate_desc_size_ = form_text("plate_desc_size", 807, 326, 40, Qt::AlignRight, 22);
    job_color_picker_ = place_color_picker(*this, "job_color_picker", QRect(164, 307, 97, 20));
    job_color_ = form_text("job_color", 268, 307, 60, Qt::AlignLeft, 22);
    save_desc_ = form_push("PushButton6", "Save Desc.", 765, 335, 80, 20);
    load_desc_ = form_push("PushButton7", "Load Desc.", 755, 229, 80, 20);

    // OPA marks.
    copies_.opa = form_check("opa", "OPA Marks", 89, 393, 100, 20);
    copies_.s_margin = place_length(*this, "s_margin", QRect(148, 418, 40, 22));
    copies_.t_margin = place_length(*this, "t_margin", QRect(149, 443, 40, 22));
    copies_.w_margin = place_length(*this, "w_margin", QRect(149, 468, 40, 22));

    // Labels.
    form_label("Label33", "Sheet Size", 63, 115, 88, Qt::AlignRight, 20);
    // Hiding a control does not hide the label beside it, so the labels of the hidden plate popup,
    // unit popup and job colour controls are each hidden where they are made.
    form_label("Label36", "Plate Size", 62, 88, 88, Qt::AlignRight, 20)->hide();
    // Created blank, because show_form() writes the view's plate caption into it.
    plate_label_ = form_label("plate_label", "", 337, 88, 124, Qt::AlignLeft, 20);
    form_label("Label2", "Units", 110, 59, 39, Qt::AlignRight, 20)->hide();
    form_label("Label32", "Sheet Size", 86, 147, 68, Qt::AlignRight, 20);
    form_label("Label30", "Print Size", 86, 181, 68, Qt::AlignRight, 20);
    form_label("Label28", "Bleed", 52, 212, 100, Qt::AlignRight, 20);
    form_label("Label34", "Folds H", 274, 210, 54, Qt::AlignLeft, 20);
    form_label("Label35", "V", 374, 210, 17, Qt::AlignLeft, 20);
    form_label("Label26", "Cut Mark", 73, 247, 81, Qt::AlignRight, 20);
    form_label("Label24", "offset", 340, 245, 43, Qt::AlignLeft, 20);
    form_label("Label23", "Cut Mark Color", 52, 275, 102, Qt::AlignRight, 20);
    form_label("Label40", "Job ID Color", 52, 307, 105, Qt::AlignRight, 20)->hide();
    form_small_label("Label21", "Leave blank to maximize", 569, 89, 157, 10);
    form_label("Label20", "Rows", 489, 114, 68, Qt::AlignRight, 20);
    form_label("Label19", "Cols", 636, 114, 31, Qt::AlignLeft, 20);
    form_label("Label42", "Scale X", 489, 146, 68, Qt::AlignRight, 20);
    form_label("Label18", "Gutter X", 457, 179, 100, Qt::AlignRight, 20);
    form_label("Label16", "Y", 735, 179, 31, Qt::AlignHCenter, 21);
    form_label("Label15", "Margin Left", 478, 210, 81, Qt::AlignRight, 20);
    form_label("Label13", "Top", 736, 210, 43, Qt::AlignLeft, 20);
    form_small_label("Label12", "Leave blank to centre", 572, 233, 157, 10);
    // The two description labels are green and edit their text on a press.
    job_label_ = form_label("Label38", "Job", 443, 285, 37, Qt::AlignRight, 20);
    form_small_label("Label39", "[filename], [page], [pageof], [date] for substitution", 524, 309, 242, 10);
    plate_label_37_ = form_label("Label37", "Plate", 443, 326, 37, Qt::AlignRight, 20);
    plate_label_37_->hide();
    // eventFilter() recognises a press by comparing the widget with these two pointers. Another
    // label added to this loop would need its own case there.
    for (QLabel* l : {job_label_, plate_label_37_}) make_description_label(l, this);
    cm_label_ = form_label("cm_label", "Centre Margin", 668, 420, 102, Qt::AlignHCenter, 20);
    cmb_label_ = form_small_label("cmb_label", "Leave blank to centre", 681, 444, 157, 10);
    form_label("opalabel1", "Side Margin", 62, 418, 78, Qt::AlignRight, 20);
    form_label("opalabel2", "Top Margin", 62, 443, 78, Qt::AlignRight, 20);
    form_label("opalabel3", "White Margin", 60, 468, 80, Qt::AlignRight, 20);
    form_label("Label1", "PDF Filename", 237, 420, 100, Qt::AlignRight, 20);
    // One pixel shorter than laid out, so that the hint ends inside the panel.
    resize_placed(
        form_small_label("Label11",
                         "Drop pdf files into the above button or Click the button to select pdf files", 252,
                         533, 396, 11),
        QSize(396, 19));

    // Unit labels, each beside the first field of its row.
    unit_label(0, 231, 147);
    unit_label(1, 231, 178);
    unit_label(2, 230, 211);
    unit_label(3, 230, 245);
    unit_label(4, 633, 179);
    unit_label(5, 633, 210);
    unit_label(6, 815, 421);
    unit_label(7, 194, 419);
    unit_label(8, 194, 443);
    unit_label(9, 194, 468);
    unit_label(10, 633, 147);

    // The controls the window lays out and never shows: the rules, a
    // replayed step and the code still set and read them.
    for (QWidget* w : std::initializer_list<QWidget*>{
             plate_names_, auto_, unit_, copies_.fit_page, cut_mark_color_, job_color_, job_color_picker_,
             sheet_outline_, side_lay_, r_mark_, top_strip_, back_side_, save_desc_, load_desc_})
        w->hide();

    // The sheet column read down, then the copies column beside it, the
    // options row and the OPA margins under their box.
    std::vector<tab_stop> order = copies_sheet_column();
    // The strings repeat the names given to the controls at creation, so "PushButton6" stands for
    // save_desc_ and "PushButton7" for load_desc_. A control renamed above must be renamed here
    // too. The action button belongs to the frame and is entered by pointer.
    order.insert(order.end(), {"job_color_picker",
                               "job_color",
                               "cut_mark_color",
                               "sheet_outline",
                               "side_lay",
                               "rows",
                               "columns",
                               "fit_page",
                               "scale_x",
                               "scale_y",
                               "percent",
                               "xg",
                               "yg",
                               "left_margin",
                               "top_margin",
                               "r_mark",
                               "top_strip",
                               "centre_page",
                               "equal_margins",
                               "job_desc",
                               "job_desc_size",
                               "plate_desc",
                               "plate_desc_size",
                               "PushButton6",
                               "PushButton7",
                               "flip_back",
                               "head",
                               "opa",
                               "s_margin",
                               "t_margin",
                               "w_margin",
                               "mixed",
                               "duplex",
                               "auto_rotate",
                               "cut_marks",
                               "inner",
                               "orientation",
                               "fill_blanks",
                               "c_margin",
                               action_button(),
                               "tumble",
                               "turn",
                               "back_side"});
    declare_tab_order(order);

    // The first row added to an empty combo box makes it the current one and emits
    // currentIndexChanged. The handler that calls change_unit() is not connected yet, so filling
    // the popup converts nothing.
    for (std::string_view row : geometry::unit_popup_rows) unit_->addItem(to_qt(row));
    fill_plate_popup(plate_names_, state());
    // Both texts come from the settings and not from the line edits, so the saved pair is what the
    // engine holds.
    connect(save_desc_, &QPushButton::clicked, this, [this] {
        sheets::save_descriptions(state().plate_desc_folder,
                                  {ups().settings().job_desc, ups().settings().plate_desc}, user());
    });
    connect(load_desc_, &QPushButton::clicked, this, [this] {
        // With no pair loaded the handler ends here, and both the settings and the display stay as
        // they were.
        const auto pair = sheets::load_descriptions(state().plate_desc_folder, user());
        if (!pair) return;
        // The second argument is true while a plate is chosen. The two descriptions are handed
        // over straight from the settings, past change(), which is why show_form() has to be
        // called explicitly afterwards.
        sheets::apply_descriptions(*pair, !sheets::is_none(ups().settings().plate_name),
                                   ups().settings().job_desc, ups().settings().plate_desc,
                                   [this](std::string_view title, const std::string& text) {
                                       return fill_description_variables(title, text, this);
                                   });
        show_form();
    });
    fill_sheet_popup(set_names_, state());
    // The bindings receive the pointers as they are at this moment, so this call must follow the
    // creation of every control. One created later would be bound as null.
    bind_controls();
}

void ups_window::bind_controls() {
    // The keys are rows of the form's table and can differ from widget names: the row "auto_size"
    // belongs to the check box named "auto". The entries in own_control, two popups and two colour
    // pickers, are the ones that show_form() sets itself and wire_controls() connects separately.
    // The unit popup has no row, as it triggers a conversion and holds no value of the form.
    bindings_.bind(ups_form::table(), joined_controls({{{"set_names", own_control{set_names_}}},
                                                       sheet_.controls(),
                                                       {{"cut_color_picker", own_control{cut_color_picker_}},
                                                        {"cut_mark_color", cut_mark_color_},
                                                        {"mixed", mixed_},
                                                        {"back_side", back_side_},
                                                        {"turn", turn_},
                                                        {"tumble", tumble_},
                                                        {"head", head_},
                                                        {"orientation", orientation_},
                                                        {"fill_blanks", fill_blanks_},
                                                        {"c_margin", c_margin_},
                                                        {"flip_back", flip_back_},
                                                        {"auto_size", auto_},
                                                        {"r_mark", r_mark_},
                                                        {"top_strip", top_strip_},
                                                        {"job_color_row", own_control{job_color_picker_}},
                                                        {"job_color", job_color_},
                                                        {"plate_name", own_control{plate_names_}},
                                                        {"sheet_outline", sheet_outline_},
                                                        {"side_lay", side_lay_},
                                                        {"plate_desc", plate_desc_},
                                                        {"plate_desc_size", plate_desc_size_}},
                                                       copies_.controls()}));
}

bool ups_window::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the handling of the press here. Other events of these labels, and those
    // of other watched objects, go on to the base class.
    if ((watched == job_label_ || watched == plate_label_37_) && event->type() == QEvent::MouseButtonPress) {
        edit_description(watched == job_label_);
        return true;
    }
    return tool_window::eventFilter(watched, event);
}

void ups_window::edit_description(bool job) {
    // The plate text is edited only while a plate is chosen.
    if (!job && !plate_desc_->isEnabled()) return;
    // The dialog opens with the text now in the line edit. The ui:: prefix is needed, since the
    // member function of the same name would otherwise hide the free one.
    const std::string text =
        ui::edit_description(state(), from_qt((job ? copies_.layout.job_desc : plate_desc_)->text()), this);
    // The text goes directly into the settings and the form argument is unused; change() still
    // supplies the showing_ check and the display afterwards. Capturing text by reference works
    // because change() calls the function before it returns.
    change([this, job, &text](ups_form&) {
        (job ? ups().settings().job_desc : ups().settings().plate_desc) = text;
    });
}

// Converts through the engine instead of change(), as the new unit affects lengths across the form
// and not one row. A row for which unit_popup_choice() yields nothing is ignored, and so is a
// signal raised while show_form() runs.
void ups_window::change_unit(int row) {
    const auto to = geometry::unit_popup_choice(row);
    if (showing_ || !to) return;
    ups().change_unit(*to);
    // The popup reads "Change Units to" again at once.
    show_index(unit_, 0);
    show_form();
}

void ups_window::wire_controls() {
    // Bundles what the shared wiring helpers need: the window, the way into change(), and the
    // settings. Edits connected by the helpers therefore pass the same showing_ check and end in
    // the same show_form() as those connected here.
    const form_wiring<ups_form, ups_settings> wiring{
        this, [this](const std::function<void(ups_form&)>& apply) { change(apply); },
        [this]() -> ups_settings& { return ups().settings(); }};
    wire_sheet_set(wiring, set_names_, switch_button_, sheet_.sh_wd);
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int row) { change_unit(row); });
    wire_plate(wiring, plate_names_);
    // The preferred unit is given as a function that reads the state at each call, so a preference
    // changed while the window is open takes effect without wiring again.
    bindings_.wire(wiring, [this] { return geometry::unit_from_text(state().pref_unit); });
    // The handler passes the picker row on to the shared cut colour rule together with a way to
    // get the custom colour, so that colour is fetched when the rule calls for it.
    connect(cut_color_picker_, &color_picker::row_changed, this, [this](int row) {
        change([&](ups_form& f) {
            geometry::choose_cut_color(f, ups().settings(), row,
                                       [this] { return custom_color_of(cut_color_picker_); });
        });
    });
    connect(job_color_picker_, &color_picker::row_changed, this, [this](int row) {
        // A picker without a selection may report -1, which would index before the table; max
        // turns it into row 0. The job colour is kept by name, while the cut colour is kept as a
        // row number.
        change([&](ups_form& f) { f.set_job_color(geometry::color_rows[std::max(row, 0)].name); });
    });
}

// The action runs first and the form is shown after it, so settings or states that the run changed
// appear in the controls.
void ups_window::do_action() {
    tool_window::do_action();
    show_form();
}

void ups_window::show_form() {
    // Raised before the first widget is touched and lowered on the last line. An early return
    // added in between would leave it up, and change() and change_unit() would then ignore every
    // later edit.
    showing_ = true;
    const ups_settings& s = ups().settings();
    const ups_view& v = ups().view();
    show_index(set_names_, s.set_names);
    // MatchFixedString compares whole texts without regard to case. A plate name that the popup
    // does not list gives -1, and the popup then falls back to row 0.
    const int plate_row = plate_names_->findText(to_qt(s.plate_name), Qt::MatchFixedString);
    show_index(plate_names_, plate_row < 0 ? 0 : plate_row);
    // Fills the controls tied to table rows in one call. The popups and pickers around it are set
    // by hand, because their row has to be worked out or chosen silently.
    bindings_.show(s);
    cut_color_picker_->select_row(s.cut_color_picker, change_report::silent);
    // Turns the stored colour name back into a row, the reverse of the lookup in the job colour
    // handler.
    job_color_picker_->select_row(geometry::color_row_index(s.job_color_row), change_report::silent);
    // From here on the states come from the view, which the engine keeps beside the settings. No
    // rule is decided here, so a new condition belongs in the engine.
    for (reporting_line_edit* f : copies_.layout.margins()) f->setEnabled(v.margins_enabled);
    for (reporting_line_edit* f : {sheet_.sh_wd, sheet_.sh_ht, sheet_.prt_wd, sheet_.prt_ht})
        f->setEnabled(v.sizes_enabled);
    turn_->setEnabled(v.turn_enabled);
    tumble_->setEnabled(v.tumble_enabled);
    head_->setEnabled(v.head_enabled);
    mixed_->setEnabled(v.mixed_enabled);
    copies_.duplex->setEnabled(v.duplex_enabled);
    flip_back_->setEnabled(v.flip_back_enabled);
    copies_.auto_rotate->setEnabled(v.auto_rotate_enabled);
    copies_.auto_rotate->setText(to_qt(v.auto_rotate_caption));
    auto_->setEnabled(v.auto_size_enabled);
    back_side_->setEnabled(v.back_side_enabled);
    // These belong together as the centre margin group: the two check boxes, the field, its
    // caption, its hint and its unit label, number 6. Leaving one out would strand it on the
    // window when the others go.
    for (QWidget* w : std::initializer_list<QWidget*>{orientation_, fill_blanks_, cm_label_, c_margin_,
                                                      cmb_label_, unit_label_[6]})
        w->setVisible(v.halves_controls_shown);
    copies_.sheet_centre->setVisible(v.sheet_centre_shown);
    for (QWidget* w :
         std::initializer_list<QWidget*>{plate_desc_, plate_desc_size_, side_lay_, sheet_outline_})
        w->setEnabled(v.plate_fields_enabled);
    plate_label_->setText(to_qt(v.plate_caption));
    for (std::size_t i = 0; i < unit_label_.size(); ++i) {
        // Label 10 stands beside the scale fields, so it takes the scale caption; the other ten
        // show the unit of length, which keeps them right after change_unit().
        unit_label_[i]->setText(to_qt(i == 10 ? v.scale_caption : v.unit));
    }
    showing_ = false;
}

// The caller owns the window and gets it as a plain QDialog, so code that opens it need not know
// the class.
std::unique_ptr<QDialog> make_ups_window(QWidget* parent, app_state& state) {
    return std::make_unique<ups_window>(parent, state);
}

}  // namespace orvane::ui
