/*
 * Lays out the book form at fixed positions and keeps its controls in step with the engine's
 * settings. An edit goes through change(), which applies it to a centre_pin_form and then calls
 * show_form() to redraw the window from the settings and the view. While show_form() runs,
 * showing_ is set, so signals raised by filling the controls do not come back as edits. Plain
 * fields are carried by bindings_, while the orientation buttons and colour pickers are wired and
 * shown by hand.
 */
#include "tools/imposition/centre_pin/centre_pin_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "geometry/colors.h"
#include "ui/caption_fit.h"
#include "ui/color_picker.h"
#include "ui/form_parts.h"
#include "ui/product_logo.h"
#include "ui/qt_ports.h"
#include "ui/select_on_focus.h"
#include "ui/shown_values.h"

namespace orvane::ui {

// The order matters: the controls must exist before the tab order names them, and the form is
// shown before it is wired, so the first fill reaches no edit handler.
centre_pin_window::centre_pin_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_centre_pin_engine(state)) {
    // The tab's caption doubles its ampersand to show one.
    tab_panel()->setTabText(0, QStringLiteral("CENTRE PIN BOOK && SECTIONS"));
    tab_panel()->setGeometry(50, 23, 800, 525);
    build_controls();
    // The order the window has always had: its folds first, then the
    // sections, the bleeds and the marks.
    declare_tab_order({"hor_0",
                       "hor_1",
                       "last_rotate",
                       "auto_blanks",
                       "note_text",
                       "note_size",
                       "note_x",
                       "note_y",
                       "sec_pages",
                       "custom_sec",
                       "min_pages",
                       "odd_sec_no",
                       "sec_mark",
                       "scut_color_picker",
                       "sm_width",
                       "scut_color",
                       "desc",
                       "bleed",
                       "centre_bleed",
                       "extra",
                       "thick",
                       "creep_scale",
                       "cut_marks",
                       "cut_color_picker",
                       "cut_color",
                       "ecut_marks",
                       "ecut_color_picker",
                       "ecut_color"});
    show_form();
    wire_controls();
}

// The cast is unchecked and relies on the constructor having given tool_window this engine.
centre_pin_engine& centre_pin_window::pin_engine() { return static_cast<centre_pin_engine&>(engine()); }

// Runs one edit and redraws the whole form, so captions and enabled states that depend on the
// edited value follow it. The custom colour is passed as a function, so it is read only if the
// form asks for it; without a picker it is an empty string.
template <typename F>
void centre_pin_window::change(F&& f, color_picker* custom) {
    // Without this, a control filled by show_form() could start a new edit and redraw from inside
    // the redraw.
    if (showing_) return;
    centre_pin_form form =
        pin_engine().form([custom] { return custom ? custom_color_of(custom) : std::string(); });
    f(form);
    show_form();
}

// Positions and sizes are written out for each control, so a longer caption or a new field means
// moving its neighbours by hand. Controls used later are kept in members, since the bindings and
// show_form() reach them there.
void centre_pin_window::build_controls() {
    const geometry::unit u = geometry::unit_from_text(state().pref_unit);
    auto picker = [this](const char* name, int x, int y) {
        return place_color_picker(*this, name, {x, y, 97, form_label_height});
    };
    auto unit_label = [&](int index, int x, int y) {
        // Slots 0 to 2 stand beside bleed, extra space and creep. Slot 3 belongs to the marker
        // width, and show_form() hides it with that group by this index.
        unit_label_[index] = form_label(("unit_label_" + std::to_string(index)).c_str(),
                                        geometry::unit_text(u), x, y, 28, Qt::AlignLeft);
    };

    // Book type and orientation.
    book_kind_ = form_label("Label13", "SADDLE STITCH", 180, 93, 113, Qt::AlignHCenter);
    auto* orientation = new QButtonGroup(this);
    hor_[0] = new QRadioButton(QStringLiteral("Hor"));
    hor_[1] = new QRadioButton(QStringLiteral("Ver"));
    place(hor_[0], "hor_0", 304, 93, 58, form_label_height);
    place(hor_[1], "hor_1", 366, 93, 58, form_label_height);
    // The ids equal the indexes in hor_, which are also the indexes show_form() reads from the
    // settings.
    orientation->addButton(hor_[0], 0);
    orientation->addButton(hor_[1], 1);
    last_rotate_ = form_check("last_rotate", "Last Page Rotate", 366, 118, 131);
    auto_blanks_ = form_check("auto_blanks", "Auto blanks", 422, 93, 116);
    auto* logo = new QLabel();
    logo->setPixmap(product_logo());
    place(logo, "Canvas1", 785, 54, 50, 50);

    // Sections.
    sec_pages_ = form_text("sec_pages", 297, 155, 40, Qt::AlignRight);
    form_label("Label12", "Pages / section", 340, 155, 100, Qt::AlignLeft);
    form_label("Label25", "Custom Sections", 465, 155, 113, Qt::AlignLeft);
    custom_sec_ = form_text("custom_sec", 575, 155, 198, Qt::AlignLeft);
    form_small_label("Label27", "e.g. 8x16,1x8+4,1x8", 619, 177, 110, 10, Qt::AlignHCenter);

    // Odd section.
    min_pages_ = form_text("min_pages", 297, 203, 40, Qt::AlignRight);
    form_label("Label19", "Min. pages in the odd section", 340, 204, 187, Qt::AlignLeft);
    odd_sec_no_ = form_text("odd_sec_no", 576, 203, 34, Qt::AlignLeft);
    odd_caption_ = form_label("Label23", "section before last", 617, 204, 129, Qt::AlignLeft);
    form_small_label("Label24", "Leave blank for middle section", 619, 220, 200, 10, Qt::AlignLeft);

    // Section marks.
    sec_mark_ = form_check("sec_mark", "Section marker", 297, 241, 130);
    scut_color_picker_ = picker("scut_color_picker", 424, 241);
    width_label_ = form_label("Label17", "Width", 533, 241, 41, Qt::AlignRight);
    sm_width_ = place_length(*this, "sm_width", {576, 241, 36, form_field_height});
    unit_label(3, 619, 241);
    scut_color_ = form_text("scut_color", 659, 240, 60, Qt::AlignLeft);

    // Description.
    form_label("Label26", "Description", 252, 273, 79, Qt::AlignRight);
    desc_ = form_text("desc", 347, 273, 260, Qt::AlignLeft);
    ui::select_all_on_focus(desc_);
    form_small_label("Label28", "filename for name of file", 619, 274, 126, 10, Qt::AlignLeft);

    // Bleed, extra space and creep.
    form_label("Label20", "Bleed", 236, 305, 34, Qt::AlignRight);
    bleed_ = form_text("bleed", 275, 305, 40, Qt::AlignRight);
    unit_label(0, 318, 305);
    centre_bleed_ = form_check("centre_bleed", "Centre", 346, 306, 70);
    form_label("Label22", "Extra Space", 429, 305, 77, Qt::AlignRight);
    extra_ = place_length(*this, "extra", {513, 305, 40, form_field_height});
    unit_label(1, 558, 305);
    form_label("Label30", "Creep Value", 603, 305, 77, Qt::AlignRight);
    thick_ = form_text("thick", 687, 305, 50, Qt::AlignRight);
    unit_label(2, 742, 305);
    creep_scale_ = form_check("creep_scale", "Scale", 772, 306, 67);

    // Cut marks and external cut marks.
    cut_marks_ = form_check("cut_marks", "Cut Marks", 297, 338, 100);
    form_label("Label14", "Color", 460, 338, 42, Qt::AlignLeft);
    cut_color_picker_ = picker("cut_color_picker", 510, 338);
    cut_color_ = form_text("cut_color", 638, 338, 60, Qt::AlignLeft);
    ecut_marks_ = form_check("ecut_marks", "External Cut Marks", 297, 370, 158);
    form_label("Label15", "Color", 460, 370, 42, Qt::AlignLeft);
    ecut_color_picker_ = picker("ecut_color_picker", 510, 370);
    ecut_color_ = form_text("ecut_color", 638, 370, 60, Qt::AlignLeft);

    // Notes.
    notes_[0] = form_label("note_label", "Note, Size & Location", 556, 61, 135, Qt::AlignLeft);
    note_text_ = form_text("note_text", 556, 93, 200, Qt::AlignLeft);
    notes_[4] = note_text_;
    auto* size_label = new QLabel(QStringLiteral("Size"));
    place(size_label, "note_labelsize", 556, 120, 29, 14);
    notes_[1] = size_label;
    note_size_ = form_text("note_size", 588, 120, 63, Qt::AlignRight);
    notes_[5] = note_size_;
    notes_[2] = form_label("note_labelx", "X", 651, 120, 21, Qt::AlignRight);
    note_x_ = place_length(*this, "note_x", {683, 120, 49, form_field_height}, true);
    notes_[6] = note_x_;
    notes_[3] = form_label("note_labely", "Y", 734, 120, 21, Qt::AlignRight);
    note_y_ = place_length(*this, "note_y", {766, 120, 49, form_field_height}, true);
    notes_[7] = note_y_;
    note_labelunits_ = form_label("note_labelunits", geometry::unit_text(u), 821, 120, 27, Qt::AlignRight);
    notes_[8] = note_labelunits_;

    // File intake: the frame's field and button at this form's places.
    form_label("Label1", "PDF Filename", 237, 399, 100, Qt::AlignRight);
    place_on_tab(0, pdf_file(), QRect(349, 399, 298, 22));
    place_on_tab(0, action_button(), QRect(252, 430, 396, 78));
    form_small_label("Label11",
                     "Drop pdf files into the above button or Click the button to select pdf files", 252, 511,
                     396, 11, Qt::AlignHCenter);

    // These fields hold the colour text but are not typed into: the colour comes from the pickers.
    // They stay bound under their keys, and in Qt a child hidden explicitly stays hidden when its
    // window is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{scut_color_, cut_color_, ecut_color_}) {
        static_cast<QLineEdit*>(w)->setReadOnly(true);
        w->hide();
    }
    // Must come after the controls are created, since the binding list takes the pointers as they
    // are now.
    bind_controls();
}

// Pairs the keys of the form's table with the controls that edit them. The entries wrapped in
// own_control are the ones this window handles itself: wire_controls() connects their signals and
// show_form() sets their state. A new control of that kind needs code in both places, while a
// plain one needs only its line here.
void centre_pin_window::bind_controls() {
    bindings_.bind(centre_pin_form::table(), {{"hor", own_control{hor_[0]->group()}},
                                              {"last_rotate", last_rotate_},
                                              {"auto_blanks", auto_blanks_},
                                              {"sec_pages", sec_pages_},
                                              {"min_pages", min_pages_},
                                              {"odd_sec_no", odd_sec_no_},
                                              {"desc", desc_},
                                              {"bleed", bleed_},
                                              {"centre_bleed", centre_bleed_},
                                              {"extra", extra_},
                                              {"thick", thick_},
                                              {"creep_scale", creep_scale_},
                                              {"cut_marks", cut_marks_},
                                              {"cut_color_picker", own_control{cut_color_picker_}},
                                              {"cut_color", cut_color_},
                                              {"ecut_marks", ecut_marks_},
                                              {"ecut_color_picker", own_control{ecut_color_picker_}},
                                              {"ecut_color", ecut_color_},
                                              {"custom_sec", custom_sec_},
                                              {"sec_mark", sec_mark_},
                                              {"sm_width", sm_width_},
                                              {"scut_color_picker", own_control{scut_color_picker_}},
                                              {"scut_color", scut_color_},
                                              {"note_text", note_text_},
                                              {"note_size", note_size_},
                                              {"note_x", note_x_},
                                              {"note_y", note_y_}});
}

// The wiring gives the bindings the same route as the handlers below: edits go through change(),
// and settings are fetched from the engine when asked for.
void centre_pin_window::wire_controls() {
    const form_wiring<centre_pin_form, centre_pin_settings> wiring{
        this, [this](const std::function<void(centre_pin_form&)>& apply) { change(apply); },
        [this]() -> centre_pin_settings& { return pin_engine().settings(); }};

    // The unit is passed as a function, so each call reads the preference as it stands then.
    bindings_.wire(wiring, [this] { return geometry::unit_from_text(state().pref_unit); });

    for (int i = 0; i < 2; ++i) {
        // The button turned on carries the choice; the one turned off by the
        // group follows from it.
        connect(hor_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A click on Ver toggles both buttons, but only hor_[1] reports true, so one edit is
            // made: set_hor_member(1, true).
            if (on) change([i](centre_pin_form& f) { f.set_hor_member(i, true); });
        });
    }
    auto colour = [this](color_picker* p, int centre_pin_settings::*row,
                         std::string centre_pin_settings::*cmyk, void (centre_pin_form::*set)(int)) {
        // Pointers to members let one handler serve the three pickers. They are captured by value
        // because the connection outlives this call, while the inner lambda may capture by
        // reference since change() runs it before returning.
        connect(p, &color_picker::row_changed, this, [this, p, row, cmyk, set](int chosen) {
            change(
                [&](centre_pin_form& f) {
                    // Moving from another row to Custom goes through the setter, which can get the
                    // colour from the picker passed to change(). Only Custom chosen while Custom
                    // is already set writes the colour text directly.
                    auto& s = pin_engine().settings();
                    // Choosing "Custom" again edits the custom colour anew.
                    if (chosen == s.*row && chosen == geometry::custom_row)
                        s.*cmyk = custom_color_of(p);
                    else
                        (f.*set)(chosen);
                },
                p);
        });
    };
    // The row, the colour text and the setter must belong to the same mark, as nothing checks that
    // they match.
    colour(cut_color_picker_, &centre_pin_settings::cut_color_picker, &centre_pin_settings::cut_color,
           &centre_pin_form::set_cut_color);
    colour(ecut_color_picker_, &centre_pin_settings::ecut_color_picker, &centre_pin_settings::ecut_color,
           &centre_pin_form::set_ecut_color);
    colour(scut_color_picker_, &centre_pin_settings::scut_color_picker, &centre_pin_settings::scut_color,
           &centre_pin_form::set_scut_color);
}

// The redraw follows the base action so that the form shows the settings and view as the action
// left them.
void centre_pin_window::do_action() {
    tool_window::do_action();
    show_form();
}

// Values come from the settings, while captions, enabled states and visibility come from the view.
// showing_ is raised before the first control is touched and dropped after the last.
void centre_pin_window::show_form() {
    showing_ = true;
    const centre_pin_settings& s = pin_engine().settings();
    const centre_pin_view& v = pin_engine().view();
    book_kind_->setText(to_qt(v.book_kind));
    odd_caption_->setText(to_qt(v.odd_sec_caption));
    for (int i = 0; i < 2; ++i) {
        // Both members may be off after a replayed "0,0".
        hor_[i]->group()->setExclusive(false);
        // An exclusive group refuses to clear its checked button, so the rule is lifted for each
        // write. Going from {0, 1} to {1, 0}, both are on after the first pass and the second
        // clears hor_[1]. Restoring the rule lets a user's click turn the other button off again.
        show_tick(hor_[i], s.hor[static_cast<std::size_t>(i)]);
        hor_[i]->group()->setExclusive(true);
    }
    bindings_.show(s);
    last_rotate_->setEnabled(v.last_rotate_enabled);
    custom_sec_->setEnabled(v.custom_sec_enabled);
    min_pages_->setEnabled(v.min_pages_enabled);
    odd_sec_no_->setEnabled(v.odd_sec_no_enabled);
    // The row is set silently because the settings already hold it: a reported Custom would look
    // like Custom chosen again and ask for a new colour.
    scut_color_picker_->select_row(s.scut_color_picker, change_report::silent);
    // The marker's colour text field is not in this list, so it stays hidden when the group is
    // shown.
    for (QWidget* w : std::initializer_list<QWidget*>{sec_mark_, scut_color_picker_, width_label_, sm_width_,
                                                      unit_label_[3]})
        w->setVisible(v.marker_group_shown);
    centre_bleed_->setEnabled(v.centre_bleed_enabled);
    creep_scale_->setEnabled(v.creep_scale_enabled);
    cut_color_picker_->select_row(s.cut_color_picker, change_report::silent);
    ecut_color_picker_->select_row(s.ecut_color_picker, change_report::silent);
    for (QWidget* w : notes_) w->setVisible(v.notes_shown);
    // Read again on each redraw, so a changed unit preference replaces the captions set when the
    // controls were built.
    const QString unit = preferred_unit_caption(state());
    for (QLabel* l : unit_label_) l->setText(unit);
    note_labelunits_->setText(unit);
    showing_ = false;
}

// The caller owns the window through the returned pointer. The state is passed by reference and
// read at each redraw, so it has to outlive the window.
std::unique_ptr<QDialog> make_centre_pin_window(QWidget* parent, app_state& state) {
    return std::make_unique<centre_pin_window>(parent, state);
}

}  // namespace orvane::ui
