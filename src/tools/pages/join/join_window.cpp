#include "tools/pages/join/join_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/length_field.h"
#include "ui/page_list_field.h"
#include "ui/product_logo.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

join_window::join_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, join_tool_description(),
                  [&state]() -> std::unique_ptr<tool_engine> { return make_join_engine(state).engine; }()) {
    tab_panel()->setTabText(0, QStringLiteral("JOIN PAGES"));
    build_controls();
    show_form();
    wire_controls();
}

join_window::~join_window() {
    // The dialog's teardown moves the focus, and a length field formats its
    // text when it loses it: nothing may reach a window already half gone.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

QCheckBox* join_window::box(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

void join_window::build_controls() {
    // The frame's controls at this window's places; the progress bar sits a
    // little higher in the action button than the frame puts it.
    tab_panel()->setGeometry(50, 29, 800, 525);
    script_button()->setGeometry(50, 10, 80, 20);
    place_on_tab(0, action_button(), QRect(252, 431, 396, 78));
    progress()->setGeometry(12, 49, 374, 20);
    place_on_tab(0, pdf_file(), QRect(349, 404, 299, 22));
    auto place = [this](QWidget* w, const char* name, QRect r) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, r);
    };
    auto label = [&](const char* text, const char* name, QRect r, Qt::Alignment align = Qt::AlignLeft,
                     int points = 0) {
        auto* l = new QLabel(QString::fromUtf8(text));
        l->setAlignment(align | Qt::AlignVCenter);
        if (points > 0) {
            QFont f = l->font();
            f.setPointSize(points);
            l->setFont(f);
        }
        place(l, name, r);
        return l;
    };
    auto length = [&](const char* name, QRect r) {
        auto* f = new measure();
        f->setAlignment(Qt::AlignRight);
        app_state* shared = &state();
        f->set_unit_source([shared] { return geometry::unit_from_text(shared->pref_unit); });
        place(f, name, r);
        return f;
    };
    auto* canvas = new QLabel();
    canvas->setPixmap(product_logo());
    place(canvas, "Canvas1", QRect(785, 60, 50, 50));
    label("PDF Filename", "Label1", QRect(238, 404, 100, 20), Qt::AlignRight);
    label("Drop pdf files into the above button or Click the button to select pdf files", "Label11",
          QRect(252, 512, 396, 20), Qt::AlignHCenter, 11);
    label("pages", "Label19", QRect(515, 106, 41, 20));
    jpages_ = new reporting_line_edit();
    place(jpages_, "jpages", QRect(346, 106, 160, 22));
    label("Join", "Label20", QRect(306, 106, 31, 20), Qt::AlignRight);
    const char* layouts[] = {"Horizontal", "Vertical", "Merge"};
    const QRect layout_places[] = {QRect(343, 319, 92, 20), QRect(437, 319, 76, 20), QRect(518, 319, 66, 20)};
    for (int i = 0; i < 3; ++i) {
        hor_ver_[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf8(layouts[i]));
        place(hor_ver_[static_cast<std::size_t>(i)], "hor_ver", layout_places[i]);
    }
    auto* hint = label(
        "e.g 3 for every 3 pages or 1,3,4 for joining pages 1,3 && 4 or 1,2,3;4,5,6 for joining "
        "pages 1,2 && 3 and 4,5 && 6 or blank for joining all pages",
        "Label21", QRect(74, 134, 752, 20), Qt::AlignHCenter, 10);
    hint->setText(hint->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    cut_marks_ = form_check("cut_marks", "Cut Marks", 468, 370, 100, 20);
    gutter_ = length("gutter", QRect(394, 345, 40, 22));
    label("Gutter", "Label23", QRect(346, 345, 41, 20));
    template_ = form_check("template", "Merge last page as background", 346, 260, 225, 20);
    constant_start_ = form_check("constant_start", "Join last page before each page", 346, 188, 226, 20);
    constant_end_ = form_check("constant_end", "Join last page after each page", 346, 211, 220, 20);
    facing_ = form_check("facing", "Facing Pages", 346, 164, 111, 20);
    cover_ = form_check("cover", "Cover included", 469, 164, 159, 20);
    mpages_ = new page_list();
    place(mpages_, "mpages", QRect(426, 285, 160, 22));
    template_row_[0] = label("to pages", "Label24", QRect(360, 285, 61, 20), Qt::AlignRight);
    template_row_[1] = label("e.g. blank for all pages or Odd or Even", "Label25", QRect(591, 284, 227, 20),
                             Qt::AlignLeft, 10);
    template_row_[2] = label("or 1,5-10,20", "Label26", QRect(591, 304, 215, 20), Qt::AlignLeft, 10);
    template_f_ = form_check("template_f", "as foreground", 568, 260, 115, 20);
    template_oe_ =
        form_check("template_oe", "Merge last two pages as background (Odd / Even)", 346, 235, 340, 20);
    template_oe_f_ = form_check("template_oe_f", "as foreground", 683, 235, 115, 20);
    // The page-order boxes are reached only by a replayed settings line.
    right_left_ = form_check("right_left", "Right && Left", 671, 108, 107, 20);
    left_right_ = form_check("left_right", "Left && Right", 561, 108, 110, 20);
    right_left_->hide();
    left_right_->hide();
    bleed_ = length("bleed", QRect(394, 370, 40, 22));
    label("Bleed", "Label27", QRect(346, 370, 44, 20));
    label(state().pref_unit.c_str(), "unit_label", QRect(437, 345, 28, 20));
    label(state().pref_unit.c_str(), "unit_label", QRect(437, 370, 28, 20));
}

void join_window::change(const std::function<void(join_form&)>& apply) {
    if (showing_) return;
    auto form = join().form();
    apply(form);
    show_form();
}

void join_window::wire_controls() {
    auto on_tick = [this](QCheckBox* b, void (join_form::*set)(bool)) {
        connect(b, &QCheckBox::toggled, this,
                [this, set](bool on) { change([&](join_form& f) { (f.*set)(on); }); });
    };
    on_tick(facing_, &join_form::set_facing);
    on_tick(cover_, &join_form::set_cover);
    on_tick(constant_start_, &join_form::set_constant_start);
    on_tick(constant_end_, &join_form::set_constant_end);
    on_tick(template_, &join_form::set_template);
    on_tick(template_f_, &join_form::set_template_f);
    on_tick(template_oe_, &join_form::set_template_oe);
    on_tick(template_oe_f_, &join_form::set_template_oe_f);
    on_tick(left_right_, &join_form::set_left_right);
    on_tick(right_left_, &join_form::set_right_left);
    on_tick(cut_marks_, &join_form::set_cut_marks);
    auto on_text = [this](reporting_line_edit* field, void (join_form::*set)(std::string)) {
        connect(field, &reporting_line_edit::value_changed, this,
                [this, set](const QString& t) { change([&](join_form& f) { (f.*set)(from_qt(t)); }); });
    };
    on_text(jpages_, &join_form::set_jpages);
    on_text(mpages_, &join_form::set_mpages);
    on_text(gutter_, &join_form::set_gutter);
    on_text(bleed_, &join_form::set_bleed);
    for (int i = 0; i < 3; ++i) {
        connect(hor_ver_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) change([&](join_form& f) { f.set_hor_ver(static_cast<join_layout>(i)); });
        });
    }
    // Ticking a template box puts the focus in the template page list.
    for (QCheckBox* b : {template_, template_f_}) {
        connect(b, &QCheckBox::toggled, this, [this](bool on) {
            if (on) mpages_->setFocus();
        });
    }
}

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
    show_text(jpages_, s.jpages);
    show_text(mpages_, s.mpages);
    show_text(gutter_, s.gutter);
    show_text(bleed_, s.bleed);
    jpages_->setEnabled(s.jpages_enabled);
    cover_->setEnabled(s.cover_enabled);
    mpages_->setVisible(s.mpages_shown);
    for (QLabel* l : template_row_) l->setVisible(s.mpages_shown);
    for (int i = 0; i < 3; ++i) {
        QRadioButton* b = hor_ver_[static_cast<std::size_t>(i)];
        show_tick(b, static_cast<int>(s.hor_ver) == i);
    }
    const auto [first, second] = join_order_captions(s.hor_ver);
    left_right_->setText(to_qt(first));
    right_left_->setText(to_qt(second));
    showing_ = false;
}

std::unique_ptr<QDialog> make_join_window(QWidget* parent, app_state& state) {
    return std::make_unique<join_window>(parent, state);
}

}  // namespace orvane::ui
