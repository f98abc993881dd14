#include "ui/shown_values.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"

namespace orvane::ui {

void show_tick(QCheckBox* box, bool on) {
    if (!box || box->isChecked() == on) return;
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void show_text(reporting_line_edit* field, const std::string& text) {
    const QString t = to_qt(text);
    if (field->text() != t) field->set_text(t, change_report::silent);
}

}  // namespace orvane::ui
