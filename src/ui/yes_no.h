#pragma once
// The Yes/No questions of the application. The caller composes the whole
// question; it is shown unchanged.

class QString;
class QWidget;

namespace orvane::ui {

// A modal box with the buttons "Yes" and "No"; true only when "Yes" closed
// it. "No", the Escape key and the window's close control all answer false.
bool confirm(const QString& question, QWidget* parent = nullptr);

// The same question under the name the quit dialog of the main menu uses.
bool clarification(const QString& question, QWidget* parent = nullptr);

}  // namespace orvane::ui
