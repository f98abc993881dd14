#pragma once
// Tab through the lists and tables of every window: a list or table takes
// one Tab stop, and Tab leaves it for the window's next control (the arrow
// keys move between its cells); a cell being edited hands Tab on too, what
// was typed kept in the cell. Qt's tables keep Tab among their cells, so a
// window's controls beside a table could never be reached by Tab, and what
// was typed next landed in a cell.
//
// It holds for the whole application from the moment its QApplication
// stands (every window and dialog, and every window test), made once here
// for every list and table, never window by window.

class QCoreApplication;

namespace orvane::ui {

// Makes the application's lists and tables take one Tab stop. Called again,
// it does nothing.
void keep_lists_to_one_tab_stop(QCoreApplication& app);

// Whether the application's lists and tables take one Tab stop.
bool lists_keep_one_tab_stop(const QCoreApplication& app);

}  // namespace orvane::ui
