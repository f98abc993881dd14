#include "ui/yes_no.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "ui/message_fit.h"

namespace orvane::ui {

bool confirm(const QString& question, QWidget* parent) {
    QMessageBox box(parent);
    box.setText(question);
    // The platform's own Yes and No buttons, so callers can find them by
    // role, with captions of our own (no platform mnemonic or translation).
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    yes->setText(QStringLiteral("Yes"));
    QPushButton* no = box.addButton(QMessageBox::No);
    no->setText(QStringLiteral("No"));
    box.setDefaultButton(yes);
    // Escape and the close control both go to "No", so every dismissal but
    // "Yes" answers false.
    box.setEscapeButton(no);
    fit_message_text(box);
    box.exec();
    return box.clickedButton() == yes;
}

bool clarification(const QString& question, QWidget* parent) { return confirm(question, parent); }

}  // namespace orvane::ui
