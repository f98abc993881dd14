#pragma once
// The tables whose rows a tool window edits in place (bookmarks, page
// labels, split's parts, variable data's items): the window opens a cell's
// editor itself, shows the engine's rows cell by cell, and hands a cell
// still being edited to the table before a run.

class QAbstractItemView;
class QString;
class QTableWidget;
class QTableWidgetItem;

namespace orvane::ui {

class tool_window;

// No row numbers, whole rows selected one at a time, headings that stay as
// drawn whatever is selected, and no editor but the ones the window opens.
void set_up_row_table(QTableWidget* table);

// Shows `text` in a cell, making its item when there is none yet; a cell
// that already shows it is left alone. Returns the cell's item.
QTableWidgetItem* show_cell(QTableWidget* table, int row, int column, const QString& text);

// A cell still being edited (files dropped while typing) gives the table
// what was typed.
void commit_open_editor(QAbstractItemView* view);

// The frame of the document tools that edit a table (bookmarks, page
// labels): tab panel, HELP, SCRIPT, action button, file field and their
// captions at these windows' places.
void place_table_tool_frame(tool_window& w);

}  // namespace orvane::ui
