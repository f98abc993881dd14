#pragma once
// Window tests drive modal windows and message boxes: a watcher waits for
// the next modal window, hands it to the test and lets the test close it.

#include <functional>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace orvane::test {

// Calls act with the next modal window once it is shown. act must close it
// (close_modal does).
inline void when_modal(std::function<void(QWidget*)> act, bool message_box_only = false) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, message_box_only] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (message_box_only && !qobject_cast<QMessageBox*>(w)) return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

// Calls act with the next message box once it is shown.
inline void when_message_box(std::function<void(QWidget*)> act) { when_modal(std::move(act), true); }

// Closes a modal window: a message box by its default (or only) button,
// a dialog by rejecting it.
inline void close_modal(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        if (box->defaultButton()) {
            box->defaultButton()->click();
        } else {
            box->done(QMessageBox::Ok);
        }
    } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->reject();
    } else {
        w->close();
    }
}

// The text of a message box, or the title of another window.
inline QString modal_text(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) return box->text();
    return w->windowTitle();
}

// How message_of answers each message box.
enum class reply { default_button, yes, no };

// Runs act and returns the texts of the message boxes it shows, joined by
// "|". A question with Yes and No gets the asked reply; Yes alone is pressed
// for reply::yes; any other box is closed by its default button.
template <typename F>
QString message_of(F&& act, reply how = reply::default_button) {
    QStringList shown;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&shown, how] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible()) return;
        shown << m->text();
        QAbstractButton* yes = m->button(QMessageBox::Yes);
        QAbstractButton* no = m->button(QMessageBox::No);
        if (how == reply::yes && yes)
            yes->click();
        else if (how == reply::no && no && yes)
            no->click();
        else
            close_modal(m);
    });
    watch.start();
    act();
    return shown.join(QLatin1Char('|'));
}

template <typename F>
QString message_of_saying_yes(F&& act) {
    return message_of(std::forward<F>(act), reply::yes);
}

}  // namespace orvane::test
