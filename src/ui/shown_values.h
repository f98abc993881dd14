#pragma once
// Values that code shows in a window's controls: no change handler runs, so
// showing a form never feeds back into it.

#include <string>

class QCheckBox;

namespace orvane::ui {

class reporting_line_edit;

// Ticks or unticks the box without raising its own signal; no box, nothing.
void show_tick(QCheckBox* box, bool on);

// Sets the field's text without reporting a change. Only a different text is
// set, so the cursor of a field being typed in stays where it is.
void show_text(reporting_line_edit* field, const std::string& text);

}  // namespace orvane::ui
