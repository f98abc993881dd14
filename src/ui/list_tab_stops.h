#pragma once
// The keys of every list and table of the application, the grid of data
// entry: a list or table takes one Tab stop, and Tab leaves it for the
// window's next control (the arrow keys move its current cell). In an open
// cell Tab takes what was typed and opens the next cell of the same row
// that the window lets a user type, Shift+Tab the one before; from the
// row's last such cell (or back from its first) the key leaves the table
// as it leaves it from a closed cell, so a row is typed by keyboard and
// what is typed after it never lands in a cell. On a table whose window
// names the cells it opens (`open_cells_where`), F2 or a typed key opens
// the current cell, the key typed into it; a key typed into an open cell
// stays in it.
//
// It holds for the whole application from the moment its QApplication
// stands (every window and dialog, and every window test), made once here
// for every list and table, never window by window.

#include <functional>

class QAbstractItemView;
class QCoreApplication;

namespace orvane::ui {

// Makes the application's lists and tables keep these keys. Called again,
// it does nothing.
void keep_lists_to_one_tab_stop(QCoreApplication& app);

// Whether the application's lists and tables keep these keys.
bool lists_keep_one_tab_stop(const QCoreApplication& app);

// The cells of `view` that a user types into: the window's own rule, the
// one its click follows, asked of a row and a column. The view opens no
// editor of Qt's own (a double click, a key): a cell opens by the window's
// click, by F2 or a typed key where the rule lets it, and by Tab along its
// row. A table without a rule opens by Tab the cells its items let be
// edited.
using cell_opens = std::function<bool(int row, int column)>;
void open_cells_where(QAbstractItemView* view, cell_opens opens);

}  // namespace orvane::ui
