#pragma once
// Answers every message box that opens while it lives: notes its text,
// answers a Yes/No question from a queue (No when the queue is empty) and
// closes any other box by its default button.

#include <deque>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "support/qt_modal.h"

namespace orvane::test {

class message_boxes {
public:
    message_boxes() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    message_boxes(const message_boxes&) = delete;
    message_boxes& operator=(const message_boxes&) = delete;

    QStringList texts;
    std::deque<bool> answers;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        texts << box->text();
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            const bool answer = !answers.empty() && answers.front();
            if (!answers.empty()) answers.pop_front();
            (answer ? yes : box->button(QMessageBox::No))->click();
            return;
        }
        close_modal(box);
    }

    QTimer timer_;
};

}  // namespace orvane::test
