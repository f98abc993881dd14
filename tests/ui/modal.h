#pragma once
// Drives modal windows from Qt tests: the action runs on the first visible
// modal widget of the wanted type once the event loop of its exec() runs.
// A modal widget the action left open (a failed check returns early) and,
// when none appears in time, whatever modal widget is up are closed, so a
// failing test ends instead of waiting for a user.

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvane::ui::testing {

template <typename Modal>
struct modal_poller : std::enable_shared_from_this<modal_poller<Modal>> {
    std::function<void(Modal*)> action;
    int tries = 300;

    void step() {
        auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget());
        if (modal && modal->isVisible()) {
            QPointer<Modal> guard(modal);
            action(modal);
            if (guard && guard->isVisible()) guard->close();
            return;
        }
        if (--tries > 0) {
            auto self = this->shared_from_this();
            QTimer::singleShot(10, [self] { self->step(); });
        } else if (QWidget* stuck = QApplication::activeModalWidget()) {
            stuck->close();
        }
    }
};

template <typename Modal>
void when_modal(std::function<void(Modal*)> action) {
    auto poller = std::make_shared<modal_poller<Modal>>();
    poller->action = std::move(action);
    QTimer::singleShot(0, [poller] { poller->step(); });
}

// A message box's button by its caption; null when it has none such.
inline QAbstractButton* button(QMessageBox* box, const QString& caption) {
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == caption) return b;
    }
    return nullptr;
}

}  // namespace orvane::ui::testing
