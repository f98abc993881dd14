#pragma once
// The Tab key's way through a window: its layout read as a page is read,
// along a row of a caption and its fields, left to right, then the next row.
// The shown controls are cut into rows where nothing spans the gap between
// them; where a control stands beside several rows (a list, a table) the
// rows on either side of it are blocks of their own, read in turn from the
// left. A panel (a tab page, a group box, a frame) is one place of its
// parent, its own controls read the same way when Tab reaches it. A text
// area hands Tab on like a field.

class QWidget;

namespace orvane::ui {

// Orders the Tab key through `window`'s controls by where they stand now.
void order_tabs_by_layout(QWidget* window);

// Orders them each time `window` is shown and each time one of its controls
// is shown or hidden, once its form has placed and shown its controls.
void keep_tabs_in_layout_order(QWidget* window);

}  // namespace orvane::ui
