#pragma once
// The small hints under the fields of the tool windows ("Leave blank to
// centre", "[filename], [page] ... for substitution") were laid out for a
// smaller system font.

class QLabel;

namespace orvane::ui {

// Sets the hint's font to `points` and shrinks it, down to 6 points, until
// the text fits `width`: the hint keeps its place and width.
void fit_hint_font(QLabel* hint, int points, int width);

}  // namespace orvane::ui
