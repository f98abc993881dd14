/*
 * Steps a label's font down until its text, measured as one line, fits a width.
 */
#include "ui/hint_font.h"

#include <QFontMetrics>
#include <QLabel>

namespace orvane::ui {

void fit_hint_font(QLabel* hint, int points, int width) {
    QFont f = hint->font();
    f.setPointSize(points);
    // Text too wide even at 6 points stays too wide.
    while (f.pointSize() > 6 && QFontMetrics(f).horizontalAdvance(hint->text()) > width)
        f.setPointSize(f.pointSize() - 1);
    hint->setFont(f);
}

}  // namespace orvane::ui
