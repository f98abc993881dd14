#pragma once
// Captions that fit their boxes. The windows keep the positions and sizes
// they were drawn with, but those boxes were measured with a narrower font
// than this platform's default, so a caption wider than its box is drawn
// with a smaller font, down to a readable floor, and only where even that
// does not fit is it elided, with the whole caption as its tooltip.
//
// The rule covers labels, check boxes, radio buttons and push buttons. It is
// installed once per window or dialog (the tool window frame does it for
// every tool) and follows the captions a window changes later.

#include <QString>

class QFont;
class QWidget;

namespace orvane::ui {

// The smallest point size a caption is shrunk to before it is elided.
inline constexpr int caption_floor_points = 6;

// Installs the rule on `window`: every caption control inside it is fitted
// when the window is shown, and again whenever its caption, font or size
// changes.
void fit_captions(QWidget* window);

// Fits one control's caption now (nothing for other widgets).
void fit_caption(QWidget* control);

// Sets the point size a control's caption is drawn with when it fits (the
// small hints under fields); the rule may still draw it smaller.
void set_caption_points(QWidget* control, int points);

// What the rule measures, for the rule itself and for the window test.
struct caption_measure {
    bool applies = false;  // a caption control with text
    bool fits = true;      // the caption fits its box at `font`
};
caption_measure measure_caption(const QWidget* control, const QFont& font);
// The same at the font the control is drawn with.
caption_measure measure_caption(const QWidget* control);

// A button caption with a lone "&", which Qt draws as a shortcut mark.
bool has_lone_ampersand(const QString& caption);

}  // namespace orvane::ui
