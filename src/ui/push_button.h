#pragma once
// The plain push button the suite's windows place by position.

#include <QRect>

class QColor;
class QString;
class QPushButton;
class QWidget;

namespace orvane::ui {

// A button with a Latin-1 caption at a fixed place on `parent`. It never
// answers Return: these windows have no default button, so Return stays with
// the field being typed in. `bold` gives the windows' large action captions.
QPushButton* make_push_button(QWidget* parent, const char* text, QRect place, bool bold = false);

// An 80 by 20 button for the button row of a dialog's layout; like the
// placed button, it never answers Return.
QPushButton* make_row_button(QWidget* parent, const QString& caption);

// The control's own font in bold, for the large captions of the windows.
void set_bold(QWidget* w);

// The colour of a control's caption: a button draws it in ButtonText, a label
// in WindowText, so both roles take it. A disabled control keeps the style's
// disabled text colour, whatever colour its caption has while enabled.
void set_caption_colour(QWidget* w, const QColor& colour);

}  // namespace orvane::ui
