#pragma once
// Values that code shows in a window's controls: no change handler runs, so
// showing a form never feeds back into it.

#include <string>

#include "geometry/held_number.h"

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QLineEdit;

namespace orvane::ui {

class reporting_line_edit;

// Ticks or unticks the box or radio button without raising its own signal;
// a radio button's partners that its group unticks still report it. No box,
// nothing.
void show_tick(QAbstractButton* box, bool on);

// Sets the field's text without reporting a change. Only a different text is
// set, so the cursor of a field being typed in stays where it is.
void show_text(reporting_line_edit* field, const std::string& text);
// The same for a plain field, whose signals are held back meanwhile; no
// field, nothing.
void show_text(QLineEdit* field, const std::string& text);

// A held number's text, the same way.
template <geometry::number_kind K>
void show_text(reporting_line_edit* field, const geometry::held_value<K>& n) {
    show_text(field, n.text());
}

// Chooses the popup's row without raising its signals; a row outside the
// list chooses none.
void show_index(QComboBox* box, int index);

// Moves the slider without raising its signals.
void show_value(QAbstractSlider* slider, int value);

}  // namespace orvane::ui
