/*
 * Builds the form and keeps it in step with the engine's settings, which hold the only lasting
 * copy of each value. A click on a radio button goes through the selection rule and then
 * show_settings, since one choice can change other fields; typing and ticking store their value
 * directly. show_settings also runs after construction, after an action and whenever the frame
 * calls engine_to_form, so it has to cope with any state of the settings.
 */
#include "tools/imposition/ss_perfect/ss_perfect_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

ss_perfect_window::ss_perfect_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_ss_perfect_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("SADDLE STITCH TO PERFECT"));
    build_controls();
    // These are the object names given in build_controls, so the controls have to exist by now.
    declare_tab_order(
        {"ss_or_perfect_0", "ss_or_perfect_1", "ex_pages", "hor_ver_0", "hor_ver_1", "last_rotate"});
    show_settings();
}

// The cast holds because the constructor hands the base an engine from make_ss_perfect_engine.
ss_perfect_engine& ss_perfect_window::perfect_engine() { return static_cast<ss_perfect_engine&>(engine()); }

void ss_perfect_window::build_controls() {
    auto place = [this](QWidget* w, const char* name, int x, int y, int wd, int ht) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, QRect(x, y, wd, ht));
    };
    auto* type_group = new QButtonGroup(this);
    const char* type_names[2] = {"Saddle Stitch", "Section Sewed Perfect"};
    const QRect type_places[2] = {{309, 116, 109, 20}, {422, 116, 176, 20}};
    for (int m = 0; m < 2; ++m) {
        ss_or_perfect_[m] = new QRadioButton(QString::fromLatin1(type_names[m]));
        place(ss_or_perfect_[m], m == 0 ? "ss_or_perfect_0" : "ss_or_perfect_1", type_places[m].x(),
              type_places[m].y(), type_places[m].width(), type_places[m].height());
        // The button's id is the settings member it stands for, so idClicked can pass it straight
        // to select_spread_type.
        type_group->addButton(ss_or_perfect_[m], m);
    }
    label14_ = new QLabel(QStringLiteral("Section Breakup"));
    label14_->setAlignment(Qt::AlignCenter);
    place(label14_, "Label14", 370, 148, 153, 20);
    ex_pages_ = new QLineEdit();
    place(ex_pages_, "ex_pages", 327, 172, 238, 22);
    label13_ = new QLabel();
    label13_->setAlignment(Qt::AlignCenter);
    QFont small = label13_->font();
    small.setPointSize(10);
    label13_->setFont(small);
    place(label13_, "Label13", 327, 194, 238, 20);

    // The frame makes the orientation pair a group of its own.
    auto* placard = new QFrame();
    placard->setFrameShape(QFrame::StyledPanel);
    place(placard, "Placard1", 356, 226, 181, 34);
    auto* side_group = new QButtonGroup(this);
    const char* side_names[2] = {"Horizontal", "Vertical"};
    const QRect side_places[2] = {{7, 8, 86, 20}, {104, 8, 72, 20}};
    for (int m = 0; m < 2; ++m) {
        // With the frame as parent, the geometry counts from the frame's corner: 7, 8 inside a
        // frame placed at 356, 226 comes to 363, 234 on the tab.
        hor_ver_[m] = new QRadioButton(QString::fromLatin1(side_names[m]), placard);
        hor_ver_[m]->setObjectName(m == 0 ? QStringLiteral("hor_ver_0") : QStringLiteral("hor_ver_1"));
        hor_ver_[m]->setGeometry(side_places[m]);
        side_group->addButton(hor_ver_[m], m);
    }
    last_rotate_ = new QCheckBox(QStringLiteral("Last Page Rotate"));
    place(last_rotate_, "last_rotate", 459, 265, 131, 20);

    // The file intake sits right under the options, well above the frame's
    // place for it; HELP is a short button here.
    help_button()->setGeometry(785, 19, 50, 15);
    place_on_tab(0, pdf_file(), QRect(345, 334, 302, 22));
    place_on_tab(0, action_button(), QRect(251, 366, 396, 78));
    auto* file_label = new QLabel(QStringLiteral("PDF Filename"));
    place(file_label, "Label1", 237, 334, 100, 20);
    auto* hint = new QLabel(QStringLiteral("Drop pdf files in the above box or Select pdf files"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(small);
    place(hint, "Label11", 248, 447, 396, 20);

    // idClicked reports user clicks but not setChecked, so show_settings can check buttons without
    // running a rule again. A click on the button already selected does arrive here, and empties
    // the breakup too.
    connect(type_group, &QButtonGroup::idClicked, this, [this](int m) {
        select_spread_type(perfect_engine().settings(), m);
        show_settings();
        // The field is hidden for the other type, so it takes the focus only after show_settings
        // has made it visible.
        if (m == 1) ex_pages_->setFocus();
    });
    connect(side_group, &QButtonGroup::idClicked, this, [this](int m) {
        select_orientation(perfect_engine().settings(), m);
        show_settings();
    });
    // textEdited stays silent on setText, so only typing is stored here, as it stands and without
    // a check of the breakup.
    connect(ex_pages_, &QLineEdit::textEdited, this,
            [this](const QString& t) { perfect_engine().settings().ex_pages = t.toStdString(); });
    // Unlike the signals above, toggled also answers changes made by code; one caused by
    // show_settings would merely store the value the settings already hold.
    connect(last_rotate_, &QCheckBox::toggled, this,
            [this](bool on) { perfect_engine().settings().last_rotate = on; });
}

void ss_perfect_window::show_settings() {
    const ss_perfect_settings& s = perfect_engine().settings();
    const bool sections = s.ss_or_perfect == 1;
    // Any value other than 1 shows as the first button, which keeps the index within the array.
    // Checking one button unchecks its partner, as button groups are exclusive by default.
    ss_or_perfect_[s.ss_or_perfect == 1 ? 1 : 0]->setChecked(true);
    hor_ver_[s.hor_ver == 1 ? 1 : 0]->setChecked(true);
    // Setting the text moves the cursor to the end, so a field that already reads right is left
    // alone.
    if (ex_pages_->text() != to_qt(s.ex_pages)) ex_pages_->setText(to_qt(s.ex_pages));
    ex_pages_->setVisible(sections);
    label14_->setVisible(sections);
    label13_->setText(sections ? QStringLiteral("e.g. 8x16,1x8+4,1x8") : QString());
    label13_->setVisible(sections);
    show_tick(last_rotate_, s.last_rotate);
    // Only the visibility follows the orientation: after Vertical and then Horizontal, last_rotate
    // is still true and is still written to the settings line.
    last_rotate_->setVisible(s.hor_ver == 1);
    action_button()->setText(to_qt(ss_perfect_caption(s)));
}

void ss_perfect_window::do_action() {
    tool_window::do_action();
    // The run may have filled the breakup; the caption names the type again.
    show_settings();
}

std::unique_ptr<QDialog> make_ss_perfect_window(QWidget* parent, app_state& state) {
    return std::make_unique<ss_perfect_window>(parent, state);
}

}  // namespace orvane::ui
