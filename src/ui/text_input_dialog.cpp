/*
 * Edits one text in a modal box and gives back either the edited text or the caller's own. The
 * static run builds the dialog on the stack, and the buttons' clicks lead to the handlers below or
 * straight to reject. The text area is the only store of the edited text: OK checks what it holds
 * and File Path writes into it.
 */
#include "ui/text_input_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "base/input_text.h"
#include "ui/caption_fit.h"
#include "ui/push_button.h"
#include "ui/qt_ports.h"
#include "ui/tab_order.h"

namespace orvane::ui {

namespace {

QString choose_pdf(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("PDF files (*.pdf *.PDF)"));
}

}  // namespace

get_input::get_input(const QString& text, QWidget* parent) : QDialog(parent), chooser_(choose_pdf) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    setWindowTitle(QStringLiteral("Text Input"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(490, 226);

    text_area_ = new QPlainTextEdit(this);
    // Without this the area would take Tab as a character, and the chain below could not lead out
    // of it.
    text_area_->setTabChangesFocus(true);
    text_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_area_->setPlainText(text);
    brackets_ = new QCheckBox(QStringLiteral("Validate Brackets"), this);
    brackets_->setChecked(true);
    // No button answers Return: in a multi-line text it starts a new line.
    file_path_ = make_row_button(this, QStringLiteral("File Path"));
    cancel_ = make_row_button(this, QStringLiteral("CANCEL"));
    ok_ = make_row_button(this, QStringLiteral("OK"));

    auto* row = new QHBoxLayout;
    row->addWidget(brackets_);
    row->addWidget(file_path_);
    row->addStretch();
    row->addWidget(cancel_);
    row->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 10);
    layout->addWidget(text_area_);
    layout->addLayout(row);

    // Tab goes from the text straight to OK and CANCEL, though the box and File Path stand first
    // in the row.
    chain_tabs(this, {text_area_, ok_, cancel_, brackets_, file_path_});
    text_area_->setFocus();

    connect(ok_, &QPushButton::clicked, this, &get_input::ok_clicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(file_path_, &QPushButton::clicked, this, &get_input::file_path_clicked);
}

QString get_input::run(const QString& text, QWidget* parent) {
    get_input dialog(text, parent);
    if (dialog.exec() == QDialog::Accepted) return dialog.text();
    return text;
}

QString get_input::text() const { return text_area_->toPlainText(); }

void get_input::set_file_chooser(file_chooser chooser) { chooser_ = std::move(chooser); }

// A refused text leaves the dialog open with the text untouched, so the user can mend it or untick
// the box and press OK again.
void get_input::ok_clicked() {
    if (brackets_->isChecked() && !base::brackets_balanced(text().toStdString())) {
        show_message(this, QStringLiteral("Brackets are not balanced."));
        return;
    }
    accept();
}

void get_input::file_path_clicked() {
    // An empty chooser counts as a cancelled one; calling an empty std::function would throw.
    const QString chosen = chooser_ ? chooser_(this) : QString();
    if (chosen.isEmpty()) return;
    // The path replaces the selection, or goes in at the cursor, with nothing
    // added around it.
    QTextCursor cursor = text_area_->textCursor();
    cursor.insertText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
    // textCursor() handed out a copy, so the area is given the moved cursor back; typing then goes
    // on right behind the path.
    text_area_->setTextCursor(cursor);
}

}  // namespace orvane::ui
