#pragma once
// The Tab key's way through a window: its layout read as a page is read,
// top to bottom and, across, left to right. The controls are cut into bands
// where nothing spans the gap between them, each band read in turn; a band
// that no gap crosses is cut into columns the same way, so a block of fields
// beside a block of boxes is read down before the block to its right. A
// panel (a tab page, a group box, a frame) is one place of its parent,
// its own controls read the same way when Tab reaches it.

class QWidget;

namespace orvane::ui {

// Orders the Tab key through `window`'s controls by where they stand now.
void order_tabs_by_layout(QWidget* window);

// Orders them so each time `window` is shown, once its form has placed and
// shown its controls.
void keep_tabs_in_layout_order(QWidget* window);

}  // namespace orvane::ui
