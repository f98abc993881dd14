/*
 * Shows values in controls without running the handlers that listen to them; each QSignalBlocker
 * restores the control's earlier blocking state when its function returns.
 */
#include "ui/shown_values.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"

namespace orvane::ui {

void show_tick(QAbstractButton* box, bool on) {
    if (!box || box->isChecked() == on) return;
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void show_text(reporting_line_edit* field, const std::string& text) {
    const QString t = to_qt(text);
    // Blocking the signals here would also stop textChanged, on which the field's own conversion
    // depends; a silent set holds back value_changed alone.
    if (field->text() != t) field->set_text(t, change_report::silent);
}

void show_text(QLineEdit* field, const std::string& text) {
    if (!field) return;
    const QString t = to_qt(text);
    if (field->text() == t) return;
    const QSignalBlocker quiet(field);
    field->setText(t);
}

void show_index(QComboBox* box, int index) {
    const QSignalBlocker quiet(box);
    // With 3 rows, index 2 is chosen, while 3 and -1 both clear the choice.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void show_value(QAbstractSlider* slider, int value) {
    const QSignalBlocker quiet(slider);
    // Qt clamps the value to the slider's range, so the range must be set beforehand.
    slider->setValue(value);
}

}  // namespace orvane::ui
