#include "ui/yes_no.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace orvane::ui {

bool confirm(const QString& question, QWidget* parent) {
    QMessageBox box(parent);
    box.setText(question);
    QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Escape and the close control both go to "No", so every dismissal but
    // "Yes" answers false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool clarification(const QString& question, QWidget* parent) {
    return confirm(question, parent);
}

}  // namespace orvane::ui
