#include "ui/qt_ports.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QString>
#include <QUrl>

namespace orvane::ui {

bool qt_opener::open(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

void show_message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QString(), text);
}

bool ask_yes_no(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace orvane::ui
