#pragma once
// Window walks drive a run and every modal window it opens: a watcher
// answers each as a user who goes on would, and notes what each said.

#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "support/qt_modal.h"
#include "tools/album/album_name_dialog.h"
#include "ui/tool_window.h"

namespace orvane::test {

// Answers every modal window while it lives: a question Yes, a save dialog
// with `save_as`, the album name as proposed, a message by its button, any
// other dialog by closing it; notes what each said.
class answers {
public:
    explicit answers(std::filesystem::path save_as = {}) : save_as_(std::move(save_as)) {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    QStringList shown;

private:
    void answer() {
        QWidget* w = QApplication::activeModalWidget();
        // A tool window a replay opens runs its step and closes itself.
        if (!w || !w->isVisible() || dynamic_cast<ui::tool_window*>(w)) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            shown << box->text();
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
        } else if (auto* name = dynamic_cast<ui::album_name_dialog*>(w)) {
            name->ok_button()->click();
            return;
        } else if (auto* save = qobject_cast<QFileDialog*>(w); save && !save_as_.empty()) {
            save->selectFile(QString::fromStdString(save_as_.string()));
            static_cast<QDialog*>(save)->accept();
            return;
        } else {
            shown << QStringLiteral("[dialog] ") + w->windowTitle();
        }
        close_modal(w);
    }
    std::filesystem::path save_as_;
    QTimer timer_;
};

}  // namespace orvane::test
