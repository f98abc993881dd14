#pragma once
// Controls on the pages of a tab panel, placed by their window coordinates.
// A page has its own origin only once its panel is laid out, when the window
// is first shown; until then a control keeps its window place and is moved
// onto its page's coordinates then, so moving the panel never moves it.

#include <QRect>
#include <QSize>

class QTabWidget;
class QWidget;

namespace orvane::ui {

// Puts `control` on `page` at a place in `window`'s content coordinates; a
// control hidden before keeps hidden.
void put_on_page(QWidget* window, QWidget* page, QWidget* control, const QRect& window_place);

// Gives a control put on a page a new size, its place keeping its top-left
// corner, so that the window's first showing keeps the new size.
void resize_placed(QWidget* control, const QSize& size);

// Moves every control put on a page of `tabs` to its window place; the
// window calls it once it is shown.
void settle_page_places(QWidget* window, QTabWidget* tabs);

}  // namespace orvane::ui
