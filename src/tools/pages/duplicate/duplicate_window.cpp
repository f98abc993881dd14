/*
 * Builds the form and ties it to the engine's settings in both directions: show_settings fills the
 * controls from the settings, and the connected handlers store each edit back. An edit of the page
 * list also refreshes the form, because it changes the state of another control.
 */
#include "tools/pages/duplicate/duplicate_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "ui/page_list_field.h"
#include "ui/qt_ports.h"
#include "ui/shown_values.h"

namespace orvane::ui {

duplicate_window::duplicate_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_duplicate_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("DUPLICATE PAGE"));
    auto* heading = new QLabel(QStringLiteral("Duplicate pages"));
    place(heading, "Label12", 250, 150, 300, 20);
    pg_no_ = new page_list();
    place(pg_no_, "pg_no", 250, 172, 300, 22);
    form_small_label("Label14", "e.g. 1,5-7,10 or Odd or Even or blank for all pages", 250, 196, 300, 10,
                     Qt::AlignLeft);
    delete_others_ = new QCheckBox(QStringLiteral("Delete other pages"));
    place(delete_others_, "delete_others", 560, 172, 160, 20);
    times_ = new QLineEdit();
    times_->setAlignment(Qt::AlignRight);
    place(times_, "times", 250, 240, 60, 22);
    auto* times_label = new QLabel(QStringLiteral("times"));
    place(times_label, "Label13", 316, 240, 50, 20);
    page_wise_ = new QCheckBox(QStringLiteral("Page Wise"));
    place(page_wise_, "page_wise", 380, 240, 120, 20);
    form_file_labels({233, 418}, {248, 524}, 10);

    // The controls are filled before the handlers are connected, so this first fill stores nothing
    // back.
    show_settings();
    times_->setFocus();
    // set_page_list clears delete_others on each change, even from "2,3" to "2,3,4", so the form
    // is shown again to untick the box and update whether it is enabled.
    connect(pg_no_, &reporting_line_edit::value_changed, this, [this](const QString& t) {
        set_page_list(duplicate().settings(), t.toStdString());
        show_settings();
    });
    // textEdited fires for typing but not for setText, so showing the count does not store it
    // again.
    connect(times_, &QLineEdit::textEdited, this,
            [this](const QString& t) { duplicate().settings().times = t.toStdString(); });
    connect(page_wise_, &QCheckBox::toggled, this,
            [this](bool on) { duplicate().settings().page_wise = on; });
    // toggled can also fire when code sets the tick; the value stored is then the one the settings
    // already hold.
    connect(delete_others_, &QCheckBox::toggled, this,
            [this](bool on) { duplicate().settings().delete_others = on; });
    declare_tab_order({"pg_no", "delete_others", "times", "page_wise"});
}

void duplicate_window::show_settings() {
    const duplicate_settings& s = duplicate().settings();
    show_text(pg_no_, s.pg_no);
    show_text(times_, s.times.text());
    show_tick(page_wise_, s.page_wise);
    show_tick(delete_others_, s.delete_others);
    // An empty list selects every page, which leaves no other pages to delete, so the box is
    // disabled.
    delete_others_->setEnabled(delete_others_enabled(s));
}

std::unique_ptr<QDialog> make_duplicate_window(QWidget* parent, app_state& state) {
    return std::make_unique<duplicate_window>(parent, state);
}

}  // namespace orvane::ui
