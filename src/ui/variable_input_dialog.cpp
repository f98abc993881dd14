#include "ui/variable_input_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/input_text.h"
#include "ui/caption_fit.h"
#include "ui/push_button.h"
#include "ui/tab_order.h"
#include "ui/text_input_dialog.h"

namespace orvane::ui {

namespace {

constexpr int key_column = 0;
constexpr int value_column = 1;

}  // namespace

get_variables::get_variables(const QString& title, const QString& template_text, QWidget* parent)
    : QDialog(parent), template_(template_text.toStdString()) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    resize(600, 294);

    template_area_ = new QPlainTextEdit(this);
    template_area_->setReadOnly(true);
    template_area_->setFixedSize(387, 64);
    template_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    template_area_->setPlainText(template_text);

    var_list_ = new QTableWidget(0, 2, this);
    var_list_->setFixedSize(387, 146);
    var_list_->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value")});
    var_list_->verticalHeader()->hide();
    var_list_->setColumnWidth(key_column, 80);
    var_list_->horizontalHeader()->setStretchLastSection(true);
    var_list_->setShowGrid(true);
    var_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    var_list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    var_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    var_list_->setSortingEnabled(false);

    v_ = base::variable_names(template_);
    var_list_->setRowCount(static_cast<int>(v_.size()));
    for (int row = 0; row < static_cast<int>(v_.size()); ++row) {
        auto* key = new QTableWidgetItem(QString::fromStdString(v_[static_cast<std::size_t>(row)]));
        key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        var_list_->setItem(row, key_column, key);
        var_list_->setItem(row, value_column, new QTableWidgetItem(QString()));
    }

    cancel_ = make_row_button(this, QStringLiteral("Cancel"));
    ok_ = make_row_button(this, QStringLiteral("OK"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(template_area_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(var_list_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    layout->addLayout(buttons);

    chain_tabs(this, {var_list_, template_area_, ok_, cancel_});

    connect(var_list_, &QTableWidget::cellClicked, this, &get_variables::cell_clicked);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Moving off the current cell commits a value still being edited, so
        // the text typed last is not lost.
        var_list_->setCurrentIndex(QModelIndex());
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QString get_variables::run(const QString& title, const QString& template_text, QWidget* parent) {
    if (!template_text.contains(QLatin1Char('{'))) return template_text;
    get_variables form(title, template_text, parent);
    if (form.exec() == QDialog::Accepted) return form.filled();
    return template_text;
}

QString get_variables::filled() const {
    std::vector<std::string> values;
    values.reserve(v_.size());
    for (int row = 0; row < var_list_->rowCount(); ++row) {
        const QTableWidgetItem* item = var_list_->item(row, value_column);
        values.push_back(item ? item->text().toStdString() : std::string());
    }
    return QString::fromStdString(base::fill_variables(template_, v_, values));
}

void get_variables::cell_clicked(int row, int column) {
    QTableWidgetItem* value = var_list_->item(row, value_column);
    if (!value) return;
    if (column != key_column) {
        var_list_->editItem(value);
        return;
    }
    // The key column opens the larger text editor on the value, with its
    // bracket check; cancelling there keeps the value as it was.
    value->setText(get_input::run(value->text(), this));
}

}  // namespace orvane::ui
