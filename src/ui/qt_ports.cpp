/*
 * Carries the core's UTF-8 texts, file paths and user requests over to Qt and brings the answers
 * back. In the user port, messages and questions pass through display_text before their box is
 * shown, while captions and file names go through to_qt alone. The port holds its window and
 * controls by QPointer, so a control destroyed meanwhile reads as null and is skipped.
 */
#include "ui/qt_ports.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QStringList>
#include <QUrl>

#include "ui/message_fit.h"
#include "ui/yes_no.h"

namespace orvane::ui {

QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string from_qt(const QString& text) { return text.toUtf8().toStdString(); }

QString display_text(std::string_view text) {
    QString s = to_qt(text);
    // The pairs must go before the lone CR: replacing CR first would make two breaks of one CR LF.
    // "a\r\nb", "a\n\rb" and "a\rb" all end as "a\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A replayed message writes each of its breaks as LF CR: one break.
    s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string system_text(const QString& text) {
    QString s = text;
    // Every break is brought to LF first, so that the last step cannot double the CR of a CR LF
    // already present: "a\r\nb\nc" ends as "a\r\nb\r\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return from_qt(s);
}

QString dialog_filter(const base::file_type& type) {
    // Name patterns in both cases: file dialogs compare them case-sensitively
    // on some platforms.
    QStringList patterns;
    for (const std::string& e : type.extension_list()) {
        const QString ext = to_qt(e);
        patterns << QStringLiteral("*.") + ext.toLower();
        // An extension without letters, such as "001", is the same in both cases and is listed
        // once.
        if (ext.toUpper() != ext.toLower()) patterns << QStringLiteral("*.") + ext.toUpper();
    }
    return to_qt(type.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool qt_opener::open(const std::filesystem::path& file) {
    // The result says whether Qt could hand the URL on, not whether the application managed to
    // show the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

void show_message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    fit_message_text(box);
    box.exec();
}

bool ask_yes_no(QWidget* parent, const QString& text) { return confirm(text, parent); }

qt_user_port::qt_user_port(QWidget* parent) : parent_(parent) {}

// The port does not own these controls. Each call replaces all three, so passing null detaches
// one.
void qt_user_port::attach(QAbstractButton* action_button, QWidget* file_name_field, QProgressBar* progress) {
    action_button_ = action_button;
    file_name_field_ = file_name_field;
    progress_ = progress;
}

void qt_user_port::message(std::string_view text) { show_message(parent_, display_text(text)); }

bool qt_user_port::question(std::string_view text) { return ask_yes_no(parent_, display_text(text)); }

void qt_user_port::set_caption(std::string_view text) {
    if (action_button_) action_button_->setText(to_qt(text));
}

void qt_user_port::set_file_name(std::string_view text) {
    // qobject_cast gives null for a null pointer too, so a missing field, or one of another type,
    // takes neither branch.
    if (auto* edit = qobject_cast<QLineEdit*>(file_name_field_.data())) {
        edit->setText(to_qt(text));
    } else if (auto* label = qobject_cast<QLabel*>(file_name_field_.data())) {
        label->setText(to_qt(text));
    }
}

void qt_user_port::set_progress_maximum(int maximum) {
    if (progress_) progress_->setMaximum(maximum);
}

void qt_user_port::set_progress_value(int value) {
    if (progress_) progress_->setValue(value);
}

void qt_user_port::set_progress_visible(bool visible) {
    if (progress_) progress_->setVisible(visible);
}

void qt_user_port::repaint() {
    // Runs work on the one UI thread; the changed controls are painted now,
    // while user input waits until the run has ended.
    for (QWidget* w : {static_cast<QWidget*>(action_button_.data()), file_name_field_.data(),
                       static_cast<QWidget*>(progress_.data())}) {
        if (w && w->isVisible()) w->repaint();
    }
    // Timers and posted events are still handled here, so other slots can run in the middle of a
    // run. Held-back key and mouse events stay queued and arrive with a later, unrestricted pass
    // of the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::optional<std::filesystem::path> qt_user_port::choose_save_file(const std::filesystem::path& proposed) {
    // Qt's own dialog, so that it looks and behaves the same on every desktop.
    QFileDialog dialog(parent_, QString(), QString::fromStdString(proposed.parent_path().string()),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(QStringLiteral("save_dialog"));
    dialog.selectFile(QString::fromStdString(proposed.filename().string()));
    // Cancelling gives nullopt, so a returned path means that the user accepted the dialog.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace orvane::ui
