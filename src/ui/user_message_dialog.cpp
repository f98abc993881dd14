#include "ui/user_message_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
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

    // Return in the message presses OK, the default, so that a message
    // typed as the dialog opens ends as it is typed; Shift+Return breaks
    // its line.
    push_button1_ = new QPushButton(QStringLiteral("OK"), this);
    push_button1_->setGeometry(157, 111, 80, 20);
    push_button1_->setDefault(true);
    input_string_->installEventFilter(this);

    connect(push_button1_, &QPushButton::clicked, this, [this] {
        accepted_ = true;
        accept();
    });
    // OK, then the message; the dialog opens with the focus in the message,
    // where the user types.
    chain_tabs(this, {push_button1_, input_string_});
    open_focus_in(this, input_string_);
}

bool user_message_dialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_string_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            push_button1_->click();
            return true;
        }
        if (enter) {
            input_string_->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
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
