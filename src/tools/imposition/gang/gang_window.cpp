/*
 * Builds the gang-up form at fixed places and keeps its controls in step with the engine's
 * settings. Signals from the controls go through change(), which applies one rule to a fresh
 * gang_form and then redraws the whole form by show_settings(). While that redraw runs, showing_
 * is set, so the signals it causes are dropped instead of coming back as changes. The constructor
 * has to build the controls before it shows or wires them. Clicks on the two description labels
 * come in through eventFilter(), and the action button through do_action().
 */
#include "tools/imposition/gang/gang_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

#include "geometry/colors.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/description_label.h"
#include "ui/form_parts.h"
#include "ui/preset_popups.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

namespace {

// A label shows a stored "&&" as one "&", as buttons and boxes do.
QString label_text(const char* stored) {
    // A QLabel without a buddy prints both ampersands, so "Description && Size" is cut to one
    // here. Check box captions such as "Work && Turn" stay doubled, since Qt reads a single one
    // there as a shortcut mark.
    return QString::fromUtf8(stored).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace

gang_window::gang_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, gang_tool_description(), std::make_unique<gang_tool>(state)) {
    tab_panel()->setTabText(0, QStringLiteral("GANG"));
    tab_panel()->setGeometry(50, 29, 800, 525);
    script_button()->setGeometry(50, 10, 80, 20);
    build_controls();
    // Needs the picker from build_controls, and comes before the first show so that whatever it
    // puts in the settings is already there when the controls are filled.
    ask_opening_cut_color(gang().settings(), cut_color_picker_);
    show_settings();
    // As after every sheet preset: the sheet width is ready to be typed over.
    ready_to_type(sheet_.sh_wd);
    // Wired only after the first show, so filling the controls at opening reaches none of these
    // handlers.
    wire_controls();
    set_focus_order();
}

// The cast holds because the constructor gives the frame a gang_tool as its engine; with another
// engine type it would be undefined.
gang_tool& gang_window::gang() { return static_cast<gang_tool&>(engine()); }

QLineEdit* gang_window::plate_desc() const { return plate_desc_; }
QLineEdit* gang_window::job_desc() const { return layout_.job_desc; }
QLineEdit* gang_window::sh_wd() const { return sheet_.sh_wd; }
QLineEdit* gang_window::prt_wd() const { return sheet_.prt_wd; }

QRadioButton* gang_window::gang_type(int member) const {
    if (member < 0 || member >= gang_type_members) return nullptr;
    return gang_type_[static_cast<std::size_t>(member)];
}

QLabel* gang_window::unit_label(int member) const {
    // Callers get null for a number without a label. show_settings uses the result unchecked, so
    // gang_unit_label_members must list only numbers this test accepts.
    if (!gang_unit_label_exists(member)) return nullptr;
    return unit_label_[static_cast<std::size_t>(member)];
}

template <typename F>
void gang_window::change(F&& f) {
    // A redraw sets control after control, and a signal from one of them would otherwise run a
    // rule on a half-shown form and start another redraw inside the first.
    if (showing_) return;
    gang_form form = gang().form([this] { return custom_color_of(cut_color_picker_); });
    f(form);
    // The whole form is redrawn, not just the control that changed, because one rule may alter
    // other values or switch other controls on or off.
    show_settings();
}

void gang_window::build_controls() {
    auto label = [&](const char* name, const char* text, int x, int y, int wd, Qt::Alignment align,
                     int ht = form_label_height) {
        auto* l = new QLabel(label_text(text));
        l->setAlignment(align | Qt::AlignVCenter);
        place(l, name, x, y, wd, ht);
        return l;
    };
    auto small_label = [&](const char* name, const char* text, int x, int y, int wd, int points) {
        QLabel* l = label(name, text, x, y, wd, Qt::AlignHCenter);
        set_caption_points(l, points);
        return l;
    };
    // The "mm" is only a starting text, which show_settings replaces with the view's unit caption.
    // No call below passes 4, so that slot of the array stays null.
    auto unit_label = [&](int index, int x, int y) {
        const std::string name = "unit_label_" + std::to_string(index);
        unit_label_[static_cast<std::size_t>(index)] = label(name.c_str(), "mm", x, y, 31, Qt::AlignHCenter);
    };
    // The labels made here are the two that eventFilter compares a mouse press with.
    auto green = [&](const char* name, const char* caption, int x, int y) {
        QLabel* l = label(name, caption, x, y, 37, Qt::AlignRight);
        make_description_label(l, this);
        return l;
    };

    // File intake (foot of the page): the frame's button, bar and field at
    // this form's places.
    place_on_tab(0, action_button(), QRect(252, 436, 396, 78));
    // The bar is placed from the action button's corner, not the form's: 263, 488 on the form less
    // the button's 252, 436 gives 11, 52 inside the button.
    progress()->setGeometry(263 - 252, 488 - 436, 374, 20);
    place_on_tab(0, pdf_file(), QRect(349, 404, 299, 22));
    label("Label1", "PDF Filename", 237, 404, 100, Qt::AlignRight);
    small_label("Label11", "Drop pdf files into the above button or Click the button to select pdf files",
                252, 517, 396, 11);

    // Bleed, cut marks and their colour.
    cut_mark_color_ = form_text("cut_mark_color", 305, 305, 60, Qt::AlignLeft);
    // Hidden, but still bound to its row of the form's table, so the field must exist even though
    // the user never sees it.
    cut_mark_color_->hide();
    label("Label23", "Cut Mark Color", 83, 305, 111, Qt::AlignRight);
    label("Label24", "offset", 372, 277, 43, Qt::AlignLeft);
    sheet_.bleed_offset = place_length(*this, "bleed_offset", {303, 276, 65, form_field_height});
    unit_label(3, 270, 277);
    sheet_.bleed_length = place_length(*this, "bleed_length", {204, 276, 65, form_field_height});
    label("Label26", "Cut Mark", 113, 279, 81, Qt::AlignRight);
    unit_label(2, 270, 243);
    sheet_.bleed = place_length(*this, "bleed", {204, 242, 65, form_field_height});
    label("Label28", "Bleed", 92, 244, 100, Qt::AlignRight);

    // Sheet and print sizes: label, width, unit, height.
    unit_label(1, 271, 210);
    sheet_.prt_ht = place_length(*this, "prt_ht", {305, 210, 65, form_field_height});
    sheet_.prt_wd = place_length(*this, "prt_wd", {204, 210, 65, form_field_height});
    label("Label30", "Print Size", 126, 213, 68, Qt::AlignRight);
    unit_label(0, 271, 180);
    sheet_.sh_ht = place_length(*this, "sh_ht", {305, 179, 65, form_field_height});
    sheet_.sh_wd = place_length(*this, "sh_wd", {204, 179, 65, form_field_height});
    label("Label32", "Sheet Size", 126, 182, 68, Qt::AlignRight);

    // Sheet preset and the hidden unit change.
    set_names_ = form_popup("set_names", {}, 201, 114, 164, form_label_height);
    label("Label33", "Sheet Size", 103, 115, 88, Qt::AlignRight);
    label("Label2", "Units", 150, 147, 39, Qt::AlignRight)->hide();
    cut_color_picker_ = place_color_picker(*this, "cut_color_picker", {204, 305, 97, form_label_height});
    switch_button_ = new QPushButton(QStringLiteral("Switch"));
    // Inside a dialog Qt makes push buttons auto-default, so Enter typed in a size field could
    // press Switch and swap the sizes.
    switch_button_->setAutoDefault(false);
    place(switch_button_, "BevelButton1", 380, 179, 57, 22);

    // Margins and gutters (right half).
    small_label("Label12", "Leave blank to centre", 572, 203, 157, 10);
    label("Label13", "Top", 736, 180, 43, Qt::AlignLeft);
    unit_label(5, 633, 180);
    layout_.left_margin = place_length(*this, "left_margin", {569, 180, 60, form_field_height});
    label("Label15", "Margin Left", 478, 180, 81, Qt::AlignRight);

    // Packing method: Height Wise, Width Wise, Size Wise from left to right.
    auto* packing = new QButtonGroup(this);
    // Left edge and width by member number. Member 1 stands at 344, member 2 at 457 and member 0
    // at 566, so the order on screen is 1, 2, 0, as in the focus order.
    const int type_place[3][2] = {{566, 87}, {344, 100}, {457, 100}};
    for (int k = 0; k < gang_type_members; ++k) {
        auto* b = new QRadioButton(to_qt(gang_type_captions[static_cast<std::size_t>(k)]));
        const std::string name = "gang_type_" + std::to_string(k);
        place(b, name.c_str(), type_place[k][0], 380, type_place[k][1], form_label_height);
        packing->addButton(b, k);
        gang_type_[static_cast<std::size_t>(k)] = b;
    }

    // Sides and marks: two rows of three.
    back_ = form_check("back", "Back", 305, 353, 57);
    unit_ = form_popup("unit", {}, 201, 146, 130, form_label_height);
    for (std::string_view row : gang_unit_rows) unit_->addItem(to_qt(row));
    // Out of sight, yet filled and wired: a row selected from code still runs select_unit.
    unit_->hide();
    turn_ = form_check("turn", "Work && Turn", 396, 353, 105);
    front_ = form_check("front", "Front", 305, 333, 57);
    frontback_ = form_check("frontback", "Front && Back", 396, 333, 105);
    color_strip_ = form_check("color_strip", "Color Strip", 533, 353, 105);
    cut_mark_ = form_check("cut_mark", "Cut Marks", 533, 333, 91);
    layout_.top_margin = place_length(*this, "top_margin", {668, 180, 60, form_field_height});
    layout_.xg = place_length(*this, "xg", {569, 147, 60, form_field_height});
    layout_.yg = place_length(*this, "yg", {668, 149, 60, form_field_height});
    label("Label34", "Y", 736, 149, 31, Qt::AlignLeft, 21);
    unit_label(6, 633, 149);
    label("Label18", "Gutter X", 478, 149, 81, Qt::AlignRight);

    // Plate (top row).
    plate_names_ = form_popup("plate_names", {}, 201, 82, 164, form_label_height);
    label("Label36", "Plate Size", 106, 83, 88, Qt::AlignRight);

    // Colour strips and descriptions.
    plate_desc_ = form_text("plate_desc", 473, 279, 315, Qt::AlignLeft);
    label("Label14", "Description && Size", 688, 230, 126, Qt::AlignRight);
    layout_.job_desc = form_text("job_desc", 473, 254, 315, Qt::AlignLeft);
    plate_desc_label_ = green("Label37", "Plate", 427, 279);
    job_label_ = green("Label38", "Job", 427, 254);
    c_strip_ = form_check("c_strip", "Color Strips", 473, 230, 91);
    top_strip_ = form_check("top_strip", "Only Top Strip", 567, 230, 121);
    small_label("Label39", "[filename], [page], [date] for substitution", 534, 301, 200, 10);
    plate_desc_size_ = form_text("plate_desc_size", 791, 279, 40, Qt::AlignRight);
    layout_.job_desc_size = form_text("job_desc_size", 791, 254, 40, Qt::AlignRight);
    plate_label_ = label("plate_label", "", 380, 83, 124, Qt::AlignLeft);
    plate_label_->setAttribute(Qt::WA_TranslucentBackground);

    // The popups need their rows before show_settings can select one, and filling them ahead of
    // wire_controls keeps the added rows from counting as a choice.
    fill_sheet_popup(set_names_, state());
    fill_plate_popup(plate_names_, state());
    // Comes last because the bindings take the control pointers as they stand; a control made
    // after this would be bound as null.
    bind_controls();
}

void gang_window::bind_controls() {
    // The entries marked own_control are shown one by one in show_settings and wired by hand in
    // wire_controls; the others are left to bindings_.show and bindings_.wire. A new own_control
    // therefore needs code in both places. The three packing buttons share one row, for which
    // member 0 stands.
    bindings_.bind(gang_form::table(),
                   joined_controls({{{"set_names", own_control{set_names_}}, {"unit", own_control{unit_}}},
                                    sheet_.controls(),
                                    {{"cut_color_picker", own_control{cut_color_picker_}},
                                     {"cut_mark_color", cut_mark_color_},
                                     {"plate_desc", plate_desc_},
                                     {"plate_desc_size", plate_desc_size_}},
                                    layout_.controls(),
                                    {{"front", front_},
                                     {"back", back_},
                                     {"frontback", frontback_},
                                     {"turn", turn_},
                                     {"cut_mark", cut_mark_},
                                     {"color_strip", color_strip_},
                                     {"gang_type", own_control{gang_type_[0]}},
                                     {"plate_names", own_control{plate_names_}},
                                     {"c_strip", c_strip_},
                                     {"top_strip", top_strip_}}}));
}

void gang_window::wire_controls() {
    const form_wiring<gang_form, gang_settings> wiring{
        this, [this](const std::function<void(gang_form&)>& apply) { change(apply); },
        [this]() -> gang_settings& { return gang().settings(); }};
    // The unit is passed as a function, not a value, so that a preferred unit changed while the
    // window is open is the one read.
    bindings_.wire(wiring, [this] { return geometry::unit_from_text(state().pref_unit); });
    wire_sheet_set(wiring, set_names_, switch_button_, sheet_.sh_wd);
    wire_plate(wiring, plate_names_);
    // show_settings puts this popup back on row 0 after each choice. That reset arrives here too,
    // and is dropped because showing_ is set.
    connect(unit_, &QComboBox::currentIndexChanged, this,
            [this](int row) { change([row](gang_form& f) { f.select_unit(row); }); });
    connect(cut_color_picker_, &color_picker::row_changed, this, [this](int row) {
        change([&](gang_form& f) {
            geometry::choose_cut_color(f, gang().settings(), row,
                                       [this] { return custom_color_of(cut_color_picker_); });
        });
    });
    for (int k = 0; k < gang_type_members; ++k) {
        // The member turned on carries the choice; the ones the group turns
        // off follow from it.
        connect(gang_type_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            // Going from member 0 to member 2 sends an off signal for 0 and an on signal for 2.
            // Without this test the off signal would ask for type 0 again.
            if (on) change([k](gang_form& f) { f.set_gang_type(k); });
        });
    }
}

// The names are plain strings that the compiler cannot check, so a control renamed in
// build_controls has to be renamed here as well.
void gang_window::set_focus_order() {
    // The sheet column read down, Switch after the sizes it swaps; then the
    // gutters and margins beside it, the strips and descriptions, the
    // sides and marks row by row, the gang's direction.
    declare_tab_order({"plate_names",
                       "set_names",
                       "unit",
                       "sh_wd",
                       "sh_ht",
                       "prt_wd",
                       "prt_ht",
                       "bleed",
                       "bleed_length",
                       "bleed_offset",
                       "cut_color_picker",
                       "cut_mark_color",
                       "BevelButton1",
                       "xg",
                       "yg",
                       "left_margin",
                       "top_margin",
                       "c_strip",
                       "top_strip",
                       "job_desc",
                       "job_desc_size",
                       "plate_desc",
                       "plate_desc_size",
                       "front",
                       "frontback",
                       "cut_mark",
                       "back",
                       "turn",
                       "color_strip",
                       "gang_type_1",
                       "gang_type_2",
                       "gang_type_0"});
}

void gang_window::show_settings() {
    // A return added between here and the last line would leave this set, and change() would then
    // ignore the user until another redraw ran to its end.
    showing_ = true;
    const gang_settings& s = gang().settings();
    const gang_view& v = gang().view();
    show_index(set_names_, s.set_names);
    show_index(plate_names_, gang().form().plate_row());
    // The unit popup always rests on "Change Units to".
    show_index(unit_, 0);
    bindings_.show(s);
    cut_color_picker_->select_row(s.cut_color_picker, change_report::silent);
    front_->setEnabled(v.front_enabled);
    back_->setEnabled(v.back_enabled);
    c_strip_->setEnabled(v.c_strip_enabled);
    top_strip_->setEnabled(v.top_strip_enabled);
    // Only the chosen button is ticked; the group clears the one before it. The type serves as an
    // index into three buttons, so it must be 0, 1 or 2.
    show_tick(gang_type_[static_cast<std::size_t>(s.type)], true);
    plate_label_->setText(to_qt(v.plate_caption));
    plate_desc_->setEnabled(v.plate_desc_enabled);
    plate_desc_size_->setEnabled(v.plate_desc_enabled);
    for (int member : gang_unit_label_members) unit_label(member)->setText(to_qt(v.unit_caption));
    // This only hides the bar; when progress_shown is true the bar is left as it is.
    if (!v.progress_shown) progress()->hide();
    showing_ = false;
}

bool gang_window::eventFilter(QObject* watched, QEvent* event) {
    // A press of any mouse button counts. Returning true ends the event here; all others must go
    // on to the frame's own filter, which would otherwise be cut off.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == job_label_) {
            edit_description(layout_.job_desc, false);
            return true;
        }
        if (watched == plate_desc_label_) {
            edit_description(plate_desc_, true);
            return true;
        }
    }
    return tool_window::eventFilter(watched, event);
}

void gang_window::edit_description(reporting_line_edit* field, bool plate) {
    // Only the plate's description can be refused; the job's is open to editing at all times.
    if (plate && !gang().form().plate_desc_editable()) return;
    // The editor starts from the text in the field. The ui:: is needed because this method hides
    // the free function of the same name.
    const std::string text = ui::edit_description(state(), from_qt(field->text()), this);
    std::string gang_settings::*member = plate ? &gang_settings::plate_desc : &gang_settings::job_desc;
    // The text is written straight to the settings, past the form's rules; going through change()
    // is what brings it into the field.
    change([this, member, &text](gang_form&) { gang().settings().*member = text; });
}

void gang_window::do_action() {
    // The answer is kept until the form has been redrawn, since a run may change what the form
    // shows, and close() comes last so that nothing touches the window after it.
    const bool close_now = gang().run(user(), opener());
    show_settings();
    if (close_now) close();
}

// The caller owns the window although it is also given a Qt parent, so it should be destroyed
// before that parent, which deletes the children it still has.
std::unique_ptr<QDialog> make_gang_window(QWidget* parent, app_state& state) {
    return std::make_unique<gang_window>(parent, state);
}

}  // namespace orvane::ui
