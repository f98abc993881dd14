/*
 * Builds the page-joining form and keeps it in step with the engine's settings, which hold the
 * values the controls display. A change in a control runs through the wiring to change, which
 * applies a join_form handler to the settings, and show_form then copies the result back to the
 * controls. The grouping rules stay in join_form, so one tick can alter several controls on the
 * way back. The controls have to exist before they are filled or wired, and showing_ is true for
 * as long as show_form is writing to them.
 */
#include "tools/pages/join/join_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/caption_fit.h"
#include "ui/form_parts.h"
#include "ui/form_wiring.h"
#include "ui/length_field.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

// The base class receives a join engine, which join() relies on: it casts engine() to join_engine
// without a check. In the body, build_controls comes first because the later steps use the
// pointers it sets, and the first show_form runs before wire_controls so that the opening values
// reach no handler wired there.
join_window::join_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_join_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("JOIN PAGES"));
    disconnect_children_when_destroyed();
    build_controls();
    // The column of choices down, each tick before the one beside it.
    declare_tab_order({"jpages", "left_right", "right_left", "facing", "cover", "constant_start",
                       "constant_end", "template_oe", "template_oe_f", "template", "template_f", "mpages",
                       "hor_ver#0", "hor_ver#1", "hor_ver#2", "gutter", "bleed", "cut_marks"});
    show_form();
    wire_controls();
}

// Searches by object name through all the window's descendants; the result is null when no check
// box bears that name, so a misspelt name shows up only at run time.
QCheckBox* join_window::box(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Creation order here does not follow the layout on screen: each rectangle is x, y, width, height,
// and the constructor declares the tab order separately.
void join_window::build_controls() {
    // The frame's controls at this window's places; the progress bar sits a
    // little higher in the action button than the frame puts it.
    place_frame({.tab_panel = QRect(50, 29, 800, 525),
                 .script = QRect(50, 10, 80, 20),
                 .action = QRect(252, 431, 396, 78),
                 .pdf_file = QRect(349, 404, 299, 22)});
    progress()->setGeometry(12, 49, 374, 20);
    form_logo();
    form_file_labels({238, 404}, {252, 512}, 11);
    form_label("Label19", "pages", 515, 106, 41, Qt::AlignLeft);
    jpages_ = new reporting_line_edit();
    place(jpages_, "jpages", QRect(346, 106, 160, 22));
    form_label("Label20", "Join", 306, 106, 31);
    const QRect layout_places[] = {QRect(343, 319, 92, 20), QRect(437, 319, 76, 20), QRect(518, 319, 66, 20)};
    // The order of the captions has to match join_layout, since an index in hor_ver_ is cast to
    // and from the enum: Merge is index 2 and join_layout::merge is 2.
    form_radios(hor_ver_.data(), "hor_ver", {"Horizontal", "Vertical", "Merge"}, layout_places, false);
    auto* hint =
        form_label("Label21",
                   "e.g 3 for every 3 pages or 1,3,4 for joining pages 1,3 && 4 or 1,2,3;4,5,6 for joining "
                   "pages 1,2 && 3 and 4,5 && 6 or blank for joining all pages",
                   74, 134, 752, Qt::AlignHCenter);
    // A QLabel without a buddy shows ampersands as they stand, so the doubled ones are halved and
    // the text reads "1,3 & 4". Check box captions such as "Left && Right" keep the pair, which Qt
    // draws there as one ampersand.
    hint->setText(hint->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    set_caption_points(hint, 10);
    cut_marks_ = form_check("cut_marks", "Cut Marks", 468, 370, 100, 20);
    gutter_ = place_length(*this, "gutter", QRect(394, 345, 40, 22));
    form_label("Label23", "Gutter", 346, 345, 41, Qt::AlignLeft);
    template_ = form_check("template", "Merge last page as background", 346, 260, 225, 20);
    constant_start_ = form_check("constant_start", "Join last page before each page", 346, 188, 226, 20);
    constant_end_ = form_check("constant_end", "Join last page after each page", 346, 211, 220, 20);
    facing_ = form_check("facing", "Facing Pages", 346, 164, 111, 20);
    cover_ = form_check("cover", "Cover included", 469, 164, 159, 20);
    mpages_ = new page_list();
    place(mpages_, "mpages", QRect(426, 285, 160, 22));
    // The three labels of template_row_ belong to mpages_: show_form shows or hides all four
    // together.
    template_row_[0] = form_label("Label24", "to pages", 360, 285, 61);
    template_row_[1] = form_small_label("Label25", "e.g. blank for all pages or Odd or Even", 591, 284, 227,
                                        10, Qt::AlignLeft);
    template_row_[2] = form_small_label("Label26", "or 1,5-10,20", 591, 304, 215, 10, Qt::AlignLeft);
    template_f_ = form_check("template_f", "as foreground", 568, 260, 115, 20);
    template_oe_ =
        form_check("template_oe", "Merge last two pages as background (Odd / Even)", 346, 235, 340, 20);
    template_oe_f_ = form_check("template_oe_f", "as foreground", 683, 235, 115, 20);
    // The page-order boxes are reached only by a replayed settings line.
    right_left_ = form_check("right_left", "Right && Left", 671, 108, 107, 20);
    // This caption and the one above last only until show_form, which replaces both with the
    // captions for the current layout.
    left_right_ = form_check("left_right", "Left && Right", 561, 108, 110, 20);
    right_left_->hide();
    left_right_->hide();
    bleed_ = place_length(*this, "bleed", QRect(394, 370, 40, 22));
    form_label("Label27", "Bleed", 346, 370, 44, Qt::AlignLeft);
    form_label("unit_label", state().pref_unit.c_str(), 437, 345, 28, Qt::AlignLeft);
    form_label("unit_label", state().pref_unit.c_str(), 437, 370, 28, Qt::AlignLeft);
}

// A handler may change other boxes, or what is enabled and shown, so the refresh passed along is
// the whole of show_form and not just the control that was touched.
void join_window::change(const std::function<void(join_form&)>& apply) {
    change_form(
        showing_, [this] { return join().form(); }, apply, [this] { show_form(); });
}

// A new control needs a line here and one in show_form: without the first its changes never reach
// the settings, without the second a change made by another box's handler stays unseen.
void join_window::wire_controls() {
    const form_wiring<join_form, join_settings> wiring{
        this, [this](const std::function<void(join_form&)>& apply) { change(apply); },
        [this]() -> join_settings& { return join().settings(); }};
    wiring.on_tick(facing_, &join_form::set_facing);
    wiring.on_tick(cover_, &join_form::set_cover);
    wiring.on_tick(constant_start_, &join_form::set_constant_start);
    wiring.on_tick(constant_end_, &join_form::set_constant_end);
    wiring.on_tick(template_, &join_form::set_template);
    wiring.on_tick(template_f_, &join_form::set_template_f);
    wiring.on_tick(template_oe_, &join_form::set_template_oe);
    wiring.on_tick(template_oe_f_, &join_form::set_template_oe_f);
    wiring.on_tick(left_right_, &join_form::set_left_right);
    wiring.on_tick(right_left_, &join_form::set_right_left);
    wiring.on_tick(cut_marks_, &join_form::set_cut_marks);
    wiring.on_text(jpages_, &join_form::set_jpages);
    wiring.on_text(mpages_, &join_form::set_mpages);
    // A unit's name reaches the form as typed, which holds the length it
    // names behind the two decimals it shows.
    gutter_->report_unit_names(true);
    bleed_->report_unit_names(true);
    wiring.on_text(gutter_, &join_form::set_gutter);
    wiring.on_text(bleed_, &join_form::set_bleed);
    wiring.on_choice(hor_ver_.data(), hor_ver_.size(),
                     [](join_form& f, int i) { f.set_hor_ver(static_cast<join_layout>(i)); });
    // Ticking a template box puts the focus in the template page list.
    for (QCheckBox* b : {template_, template_f_}) {
        // Only ticking moves the focus; unticking leaves it where it is.
        connect(b, &QCheckBox::toggled, this, [this](bool on) {
            if (on) mpages_->setFocus();
        });
    }
}

// Must not be nested or left early: an inner call would clear showing_ while the outer one is
// still writing, and an early return would leave it set. The settings are read through a
// reference, so a handler running during the fill could change values not yet shown.
void join_window::show_form() {
    showing_ = true;
    const auto& s = join().settings();
    show_tick(facing_, s.facing);
    show_tick(cover_, s.cover);
    show_tick(constant_start_, s.constant_start);
    show_tick(constant_end_, s.constant_end);
    show_tick(template_, s.template_bg);
    show_tick(template_f_, s.template_f);
    show_tick(template_oe_, s.template_oe);
    show_tick(template_oe_f_, s.template_oe_f);
    show_tick(left_right_, s.left_right);
    show_tick(right_left_, s.right_left);
    show_tick(cut_marks_, s.cut_marks);
    show_text(jpages_, s.jpages.text());
    show_text(mpages_, s.mpages);
    show_text(gutter_, s.gutter.text());
    show_text(bleed_, s.bleed.text());
    // Enabling and visibility are read from the settings like the values, so the window needs no
    // grouping rule of its own.
    jpages_->setEnabled(s.jpages_enabled);
    cover_->setEnabled(s.cover_enabled);
    mpages_->setVisible(s.mpages_shown);
    for (QLabel* l : template_row_) l->setVisible(s.mpages_shown);
    for (int i = 0; i < 3; ++i) {
        QRadioButton* b = hor_ver_[static_cast<std::size_t>(i)];
        // One button matches at most: with vertical, which is 1, the three passes give false,
        // true, false.
        show_tick(b, static_cast<int>(s.hor_ver) == i);
    }
    const auto [first, second] = join_order_captions(s.hor_ver);
    left_right_->setText(to_qt(first));
    right_left_->setText(to_qt(second));
    showing_ = false;
}

// The caller owns the window. Where a parent is given, the returned pointer should be released
// before that parent is destroyed, because a Qt parent deletes its children itself.
std::unique_ptr<QDialog> make_join_window(QWidget* parent, app_state& state) {
    return std::make_unique<join_window>(parent, state);
}

}  // namespace orvane::ui
