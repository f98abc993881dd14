/*
 * Shows the engine's label rows in a grid and writes edits straight back, so the rows in the
 * engine's settings are the table that counts. The buttons change those rows first and then redraw
 * through show_rows; typing goes the other way, from cellChanged to cell_changed. showing_ keeps
 * the two directions apart, and crow_ is the row that Delete acts on. form_to_engine therefore has
 * only an open editor to finish.
 */
#include "tools/document/page_labels/page_labels_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "ui/list_tab_stops.h"
#include "ui/qt_ports.h"
#include "ui/row_table.h"
#include "ui/separator_free_delegate.h"

namespace orvane::ui {

namespace {

constexpr int type_column = 1;

// The column order must match the header labels set in the constructor. show_rows dereferences the
// result unchecked, so it may ask for columns 0 to 3 only.
std::string* cell_of(label_row& row, int column) {
    switch (column) {
        case 0: return &row.start_page;
        case 1: return &row.type;
        case 2: return &row.prefix;
        case 3: return &row.start_num;
        default: return nullptr;
    }
}

}  // namespace

page_labels_window::page_labels_window(QWidget* parent, app_state& state)
    : tool_window(parent, state, make_page_labels_engine(state)) {
    tab_panel()->setTabText(0, QStringLiteral("PAGE LABELS"));
    disconnect_children_when_destroyed();
    place_table_tool_frame(*this);
    form_logo();
    new_button_ = form_push("new_button", "New", 663, 114, 80, 20);
    label_type_ = new QComboBox();
    for (const std::string_view name : label_type_names) label_type_->addItem(to_qt(name));
    label_type_->setCurrentIndex(0);
    place(label_type_, "label_type", QRect(663, 177, 80, 20));
    add_button_ = form_push("add_button", "Add", 663, 209, 80, 20);
    del_button_ = form_push("del_button", "Delete", 663, 241, 80, 20);

    label_box_ = new QTableWidget(0, 4);
    label_box_->setHorizontalHeaderLabels({QStringLiteral("Start Page"), QStringLiteral("Type"),
                                           QStringLiteral("Prefix"), QStringLiteral("Start Num")});
    set_up_row_table(label_box_);
    // The Type takes the popup's text when the row is added.
    open_cells_where(label_box_, [](int, int column) { return column != type_column; });
    label_box_->setItemDelegate(new separator_free_delegate(label_box_, {type_column}));
    // Start Page, Type and Prefix keep their widths; Start Num takes the rest.
    QHeaderView* header = label_box_->horizontalHeader();
    // Without this the style's own minimum section width could override the widths set below.
    header->setMinimumSectionSize(0);
    // These add up to 265 of the grid's 335 pixels; Start Num stretches over what the frame and
    // any row header or scroll bar leave.
    const int widths[] = {75, 75, 115};
    for (int c = 0; c < 3; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        label_box_->setColumnWidth(c, widths[c]);
    }
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    place(label_box_, "label_box", QRect(314, 114, 335, 196));

    // The first fill comes before the connections, so it reaches none of the handlers.
    show_rows();
    connect(add_button_, &QPushButton::clicked, this, [this] { add_clicked(); });
    connect(del_button_, &QPushButton::clicked, this, [this] { delete_clicked(); });
    connect(new_button_, &QPushButton::clicked, this, [this] { new_clicked(); });
    connect(label_box_, &QTableWidget::cellClicked, this, [this](int r, int c) { cell_clicked(r, c); });
    connect(label_box_, &QTableWidget::cellChanged, this, [this](int r, int c) { cell_changed(r, c); });
    // The list, then the column of buttons beside it.
    declare_tab_order({"label_box", "new_button", "label_type", "add_button", "del_button"});
}

// The cast holds because the constructor hands the frame the engine built by
// make_page_labels_engine, which is of this type.
page_labels_engine& page_labels_window::labels_engine() { return static_cast<page_labels_engine&>(engine()); }

void page_labels_window::show_rows() {
    // Changing an item's text or flags emits cellChanged. While this is set, cell_changed ignores
    // the signal, so only edits made in the grid are written to the rows; it must stay set until
    // the last cell is done.
    showing_ = true;
    auto& rows = labels_engine().settings().rows;
    label_box_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item =
                show_cell(label_box_, r, c, to_qt(*cell_of(rows[static_cast<std::size_t>(r)], c)));
            // The flag is cleared only where it is still set, which spares a needless change
            // signal on cells already locked.
            if (c == type_column && (item->flags() & Qt::ItemIsEditable))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    }
    showing_ = false;
}

// Text in an open editor has not reached its item yet. Committing it raises cellChanged, and
// cell_changed then stores it in the rows.
void page_labels_window::form_to_engine() { commit_open_editor(label_box_); }

void page_labels_window::cell_changed(int row, int column) {
    if (showing_) return;
    auto& rows = labels_engine().settings().rows;
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    if (std::string* cell = cell_of(rows[static_cast<std::size_t>(row)], column)) {
        *cell = from_qt(label_box_->item(row, column)->text());
    }
}

void page_labels_window::add_clicked() {
    auto& rows = labels_engine().settings().rows;
    rows.push_back(new_label_row(rows, from_qt(label_type_->currentText())));
    // The grid must be redrawn before the lines below, since they select and edit an item that
    // exists only once the new row is shown.
    show_rows();
    // Makes the new row the one Delete would remove, although it was not clicked.
    crow_ = static_cast<std::int64_t>(rows.size()) - 1;
    label_box_->selectRow(static_cast<int>(crow_));
    label_box_->setCurrentCell(static_cast<int>(crow_), 0);
    // Opens the editor on Start Page, so the suggested page can be typed over at once.
    label_box_->editItem(label_box_->item(static_cast<int>(crow_), 0));
}

void page_labels_window::delete_clicked() {
    auto& rows = labels_engine().settings().rows;
    // On an empty table no index is a row, so nothing is removed and the redraw changes nothing.
    delete_label_row(rows, crow_);
    show_rows();
    if (!rows.empty()) label_box_->selectRow(static_cast<int>(rows.size()) - 1);
}

void page_labels_window::new_clicked() {
    labels_engine().settings().rows.clear();
    show_rows();
}

void page_labels_window::cell_clicked(int row, int column) {
    crow_ = row;
    // One click opens the editor. The Type column is left out because its cells are not editable,
    // but clicking there still chooses the row for Delete.
    if (column != type_column) label_box_->editItem(label_box_->item(row, column));
}

std::unique_ptr<QDialog> make_page_labels_window(QWidget* parent, app_state& state) {
    return std::make_unique<page_labels_window>(parent, state);
}

}  // namespace orvane::ui
