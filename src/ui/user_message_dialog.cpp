#include "ui/user_message_dialog.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTextEdit>

#include "ui/caption_fit.h"
#include "ui/qt_ports.h"
#include "ui/tab_order.h"

namespace orvane::ui {

user_message_dialog::user_message_dialog(QWidget* parent) : QDialog(parent) {
    // Captions drawn for a narrower font fit their boxes here too.
    fit_captions(this);
    setWindowTitle(QStringLiteral("User Message"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(394, 164);
    setModal(true);

    input_string_ = new QTextEdit(this);
    input_string_->setGeometry(20, 20, 354, 79);
    input_string_->setAcceptRichText(false);
    input_string_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    input_string_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    input_string_->setAlignment(Qt::AlignCenter);

    // Made after the message, so Tab goes from the message down to it.
    // Return adds a line break in the message; OK takes the click.
    push_button1_ = new QPushButton(QStringLiteral("OK"), this);
    push_button1_->setGeometry(157, 111, 80, 20);
    push_button1_->setDefault(true);
    input_string_->setFocus();

    connect(push_button1_, &QPushButton::clicked, this, [this] {
        accepted_ = true;
        accept();
    });
    chain_tabs(this, {push_button1_, input_string_});
}

std::string user_message_dialog::typed() const { return system_text(input_string_->toPlainText()); }

void user_message_dialog::closeEvent(QCloseEvent* event) {
    if (!accepted_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

std::string user_message_dialog::ask(QWidget* parent) {
    user_message_dialog dialog(parent);
    dialog.exec();
    return dialog.typed();
}

}  // namespace orvane::ui
