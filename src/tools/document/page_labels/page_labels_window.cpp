#include "tools/document/page_labels/page_labels_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "ui/product_logo.h"
#include "ui/push_button.h"
#include "ui/qt_ports.h"
#include "ui/separator_free_delegate.h"

namespace orvane::ui {

namespace {

constexpr int type_column = 1;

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
    : tool_window(parent, state, page_labels_tool_description(), [&state]() -> std::unique_ptr<tool_engine> {
          return make_page_labels_engine(state).engine;
      }()) {
    tab_panel()->setTabText(0, QStringLiteral("PAGE LABELS"));
    // The frame's controls at this window's places.
    tab_panel()->setGeometry(50, 29, 800, 525);
    help_button()->setGeometry(785, 20, 50, 19);
    script_button()->setGeometry(39, 8, 80, 20);
    place_on_tab(0, action_button(), QRect(255, 372, 396, 78));
    place_on_tab(0, pdf_file(), QRect(349, 340, 302, 22));
    form_label("Label1", "PDF Filename", 241, 340, 100);
    form_small_label("Label11",
                     "Drop pdf files into the above button or Click the button to select pdf files", 252, 453,
                     396, 11);

    auto place = [this](QWidget* w, const char* name, QRect r) {
        w->setObjectName(QString::fromLatin1(name));
        place_on_tab(0, w, r);
    };
    auto* canvas = new QLabel();
    canvas->setPixmap(product_logo());
    place(canvas, "Canvas1", QRect(785, 60, 50, 50));
    new_button_ = make_push_button(nullptr, "New", QRect());
    place(new_button_, "new_button", QRect(663, 114, 80, 20));
    label_type_ = new QComboBox();
    for (const std::string_view name : label_type_names) label_type_->addItem(to_qt(name));
    label_type_->setCurrentIndex(0);
    place(label_type_, "label_type", QRect(663, 177, 80, 20));
    add_button_ = make_push_button(nullptr, "Add", QRect());
    place(add_button_, "add_button", QRect(663, 209, 80, 20));
    del_button_ = make_push_button(nullptr, "Delete", QRect());
    place(del_button_, "del_button", QRect(663, 241, 80, 20));

    label_box_ = new QTableWidget(0, 4);
    label_box_->setHorizontalHeaderLabels({QStringLiteral("Start Page"), QStringLiteral("Type"),
                                           QStringLiteral("Prefix"), QStringLiteral("Start Num")});
    label_box_->verticalHeader()->hide();
    label_box_->setSelectionBehavior(QAbstractItemView::SelectRows);
    label_box_->setSelectionMode(QAbstractItemView::SingleSelection);
    label_box_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    label_box_->setItemDelegate(new separator_free_delegate(label_box_, {type_column}));
    label_box_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    place(label_box_, "label_box", QRect(314, 114, 335, 196));

    show_rows();
    connect(add_button_, &QPushButton::clicked, this, [this] { add_clicked(); });
    connect(del_button_, &QPushButton::clicked, this, [this] { delete_clicked(); });
    connect(new_button_, &QPushButton::clicked, this, [this] { new_clicked(); });
    connect(label_box_, &QTableWidget::cellClicked, this, [this](int r, int c) { cell_clicked(r, c); });
    connect(label_box_, &QTableWidget::cellChanged, this, [this](int r, int c) { cell_changed(r, c); });
}

page_labels_window::~page_labels_window() {
    // The dialog's own teardown closes an open cell editor, which would hand
    // its text to an engine already gone.
    label_box_->disconnect(this);
}

page_labels_engine& page_labels_window::labels_engine() { return static_cast<page_labels_engine&>(engine()); }

void page_labels_window::show_rows() {
    showing_ = true;
    auto& rows = labels_engine().settings().rows;
    label_box_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString text = to_qt(*cell_of(rows[static_cast<std::size_t>(r)], c));
            QTableWidgetItem* item = label_box_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(text);
                if (c == type_column) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                label_box_->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    showing_ = false;
}

void page_labels_window::form_to_engine() {
    // A cell still being edited (files dropped while typing) gives the run
    // what was typed.
    for (QLineEdit* editor : label_box_->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) emit label_box_->itemDelegate()->commitData(editor);
    }
}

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
    show_rows();
    crow_ = static_cast<std::int64_t>(rows.size()) - 1;
    label_box_->selectRow(static_cast<int>(crow_));
    label_box_->setCurrentCell(static_cast<int>(crow_), 0);
    label_box_->editItem(label_box_->item(static_cast<int>(crow_), 0));
}

void page_labels_window::delete_clicked() {
    auto& rows = labels_engine().settings().rows;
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
    if (column != type_column) label_box_->editItem(label_box_->item(row, column));
}

std::unique_ptr<QDialog> make_page_labels_window(QWidget* parent, app_state& state) {
    return std::make_unique<page_labels_window>(parent, state);
}

}  // namespace orvane::ui
