#pragma once
// Text fields whose whole text is selected when they gain the focus, so
// that typing replaces the value.

class QLineEdit;

namespace orvane::ui {

void select_all_on_focus(QLineEdit* field);

}  // namespace orvane::ui
