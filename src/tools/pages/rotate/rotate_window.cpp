/*
 * Builds the options form of the rotate or flip tool and keeps it in step with the engine's
 * settings, which hold the state. A radio click goes to a settings rule, which may change other
 * settings as well, and show_settings then refills the whole form from the result. The angle list
 * and the page field write their one setting directly, with no refill. While the form is being
 * filled, showing_ keeps the angle list from writing back.
 */
#include "tools/pages/rotate/rotate_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/page_choice.h"
#include "ui/page_list_field.h"
#include "ui/qt_ports.h"

namespace orvane::ui {

rotate_window::rotate_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_rotate_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("ROTATE OR FLIP PAGES"));
    // The button's position in the captions becomes its group id, and that id is the member number
    // the select rules receive, so captions must keep the settings' order. The caller's array
    // needs one slot per caption.
    auto radio_row = [&](QWidget* frame, QRadioButton** buttons, const char* prefix,
                         const QStringList& captions, int x, int y, int step) {
        auto* group = new QButtonGroup(this);
        for (int m = 0; m < captions.size(); ++m) {
            auto* b = new QRadioButton(captions[m], frame);
            b->setObjectName(QString::fromLatin1(prefix) + QString::number(m));
            b->setGeometry(x + m * step, y, step - 4, 20);
            buttons[m] = b;
            group->addButton(b, m);
        }
        return group;
    };
    auto* placard1 = new QFrame();
    placard1->setFrameShape(QFrame::StyledPanel);
    place(placard1, "Placard1", 330, 100, 200, 30);
    auto* modes = radio_row(placard1, rotate_flip_, "rotate_flip_",
                            {QStringLiteral("Rotate"), QStringLiteral("Flip")}, 10, 5, 90);
    placard2_ = new QFrame();
    placard2_->setFrameShape(QFrame::StyledPanel);
    place(placard2_, "Placard2", 310, 140, 240, 30);
    auto* axes = radio_row(placard2_, hor_ver_, "hor_ver_",
                           {QStringLiteral("Horizontal"), QStringLiteral("Vertical")}, 10, 5, 110);
    label12_ = new QLabel(QStringLiteral("Rotate"));
    place(label12_, "Label12", 250, 180, 50, 20);
    rot_ = new QComboBox();
    rot_->addItems({QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    place(rot_, "rot", 305, 178, 70, 24);
    // The rectangles go by member number, not by place on screen: All Pages (2) stands leftmost at
    // x 250, and Landscape and Portrait (4 and 5) share the angle list's row.
    const QRect places[6] = {{370, 220, 100, 20}, {480, 220, 110, 20}, {250, 220, 100, 20},
                             {250, 250, 120, 20}, {390, 180, 100, 20}, {500, 180, 100, 20}};
    const page_choice pages = build_page_choice(
        *this, sides_, {"Odd Pages", "Even Pages", "All Pages", "Select Pages", "Landscape", "Portrait"},
        places);
    ex_pages_ = pages.ex_pages;
    form_file_labels({233, 418}, {248, 524}, 10);

    // Filling the form before the handlers are connected means the starting values trigger none of
    // them.
    show_settings();
    // idClicked comes from clicks, not from setChecked, so the refill inside the handler cannot
    // call it again.
    connect(modes, &QButtonGroup::idClicked, this, [this](int m) {
        select_mode(rotate().settings(), m);
        show_settings();
    });
    connect(axes, &QButtonGroup::idClicked, this, [this](int m) {
        select_axis(rotate().settings(), m);
        show_settings();
    });
    connect(pages.group, &QButtonGroup::idClicked, this, [this](int m) {
        select_sides(rotate().settings(), m);
        show_settings();
        // Focus moves after the refill, with the old list selected so that typing replaces it.
        if (m == 3) {
            ex_pages_->setFocus();
            ex_pages_->selectAll();
        }
    });
    // setCurrentIndex emits this signal too, hence the showing_ test. A list with no current entry
    // reports row -1, which must not reach the settings.
    connect(rot_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!showing_ && row >= 0) rotate().settings().rot = row;
    });
    connect(ex_pages_, &reporting_line_edit::value_changed, this,
            [this](const QString& t) { rotate().settings().ex_pages = t.toStdString(); });
    // Tab follows the rows on screen, so Landscape and Portrait come straight after the angle
    // list.
    declare_tab_order({"rotate_flip_0", "rotate_flip_1", "hor_ver_0", "hor_ver_1", "rot", "sides_4",
                       "sides_5", "sides_2", "sides_0", "sides_1", "sides_3", "ex_pages"});
}

// Flip hides the angle controls and the two orientation choices and shows the axis buttons
// instead; Rotate does the reverse.
void rotate_window::show_settings() {
    showing_ = true;
    const rotate_settings& s = rotate().settings();
    const bool rotating = s.rot_flip == 0;
    rotate_flip_[rotating ? 0 : 1]->setChecked(true);
    hor_ver_[s.h_v == 0 ? 0 : 1]->setChecked(true);
    rot_->setCurrentIndex(s.rot);
    label12_->setVisible(rotating);
    rot_->setVisible(rotating);
    sides_[4]->setVisible(rotating);
    sides_[5]->setVisible(rotating);
    placard2_->setVisible(!rotating);
    show_page_choice(sides_, 6, s.sindex, ex_pages_, s.ex_pages);
    action_button()->setText(rotating ? QStringLiteral("Rotate Pages") : QStringLiteral("Flip Pages"));
    showing_ = false;
}

std::unique_ptr<QDialog> make_rotate_window(QWidget* parent, app_state& state) {
    return std::make_unique<rotate_window>(parent, state);
}

}  // namespace orvane::ui
