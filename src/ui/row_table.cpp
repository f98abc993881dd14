/*
 * Sets up a table whose cell editors open only on request, and moves cell text in and out of it.
 * set_up_row_table turns off Qt's own edit triggers, show_cell writes the texts, and
 * commit_open_editor pushes the text of an open editor into the model.
 */
#include "ui/row_table.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "ui/tool_window.h"

namespace orvane::ui {

void set_up_row_table(QTableWidget* table) {
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headings keep their weight when a row is selected: drawn bold, a
    // heading that fills its column ("Start Num") outgrows it and loses its
    // edges.
    table->horizontalHeader()->setHighlightSections(false);
}

// The row and column must already exist, since setItem does not enlarge the table. The table owns
// a new item, so callers must not delete the returned pointer.
QTableWidgetItem* show_cell(QTableWidget* table, int row, int column, const QString& text) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem(text);
        table->setItem(row, column, item);
    } else if (item->text() != text) {
        item->setText(text);
    }
    return item;
}

void commit_open_editor(QAbstractItemView* view) {
    for (QLineEdit* editor : view->findChildren<QLineEdit*>()) {
        // The view answers this delegate signal by storing the editor's text through setModelData;
        // the editor stays open. A closed editor may linger hidden until Qt deletes it, hence the
        // visibility test.
        if (editor->isVisible()) emit view->itemDelegate()->commitData(editor);
    }
}

void place_table_tool_frame(tool_window& w) {
    w.place_frame({.tab_panel = QRect(50, 29, 800, 525),
                   .help = QRect(785, 20, 50, 19),
                   .script = QRect(39, 8, 80, 20),
                   .action = QRect(255, 372, 396, 78),
                   .pdf_file = QRect(349, 340, 302, 22)});
    w.form_file_labels({241, 340}, {252, 453}, 11);
}

}  // namespace orvane::ui
