/*
 * Links a window's controls into a Tab chain and picks the one that holds the focus when the
 * window first shows. chain_tabs and open_focus_in share one event filter, kept as a named child
 * of the window. On the first Show event it asks open_focus for a target, gives that the focus and
 * stops listening. open_focus can also be called directly, with or without a filter.
 */
#include "ui/tab_order.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace orvane::ui {

namespace {

const char* const frame_property = "orvane_frame";
const char* const filter_name = "orvane_open_focus";

bool of_frame(const QWidget* w) {
    return w->property(frame_property).toBool() || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QTabWidget*>(w);
}

// Shown with the window, enabled, and reached by Tab.
bool takes_tab(const QWidget* w, const QWidget* window) {
    // isVisibleTo asks whether the control would show along with the window, so the test also
    // holds while the window is hidden. Controls on a tab page that is not in front fail it.
    return w->window() == window && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           w->isVisibleTo(window) && w->isEnabled();
}

bool takes_typing(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (const auto* area = qobject_cast<const QTextEdit*>(w)) return !area->isReadOnly();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(w)) return !area->isReadOnly();
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w)) return !box->isReadOnly();
    if (const auto* popup = qobject_cast<const QComboBox*>(w)) return popup->isEditable();
    return false;
}

// Gives the focus once, as the window first shows, before its own show
// handling (which may move it again).
class open_focus_filter : public QObject {
public:
    explicit open_focus_filter(QWidget* window) : QObject(window) {
        setObjectName(QString::fromLatin1(filter_name));
        window->installEventFilter(this);
    }
    QPointer<QWidget> first;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || watched != parent()) return false;
        auto* window = static_cast<QWidget*>(watched);
        // Only the listening ends. The object stays a child of the window, so filter_of finds it
        // again and makes no second one, and a later hide and show leaves the focus alone.
        window->removeEventFilter(this);
        if (QWidget* target = open_focus(window)) target->setFocus(Qt::OtherFocusReason);
        return false;
    }
};

open_focus_filter* filter_of(QWidget* window) {
    // The class has no Q_OBJECT, so it is looked up by object name and cast without a check; no
    // other direct child of a window may carry this name.
    if (auto* f = window->findChild<QObject*>(QString::fromLatin1(filter_name), Qt::FindDirectChildrenOnly))
        return static_cast<open_focus_filter*>(f);
    return new open_focus_filter(window);
}

}  // namespace

void mark_frame(QWidget* control) { control->setProperty(frame_property, true); }

void open_focus_in(QWidget* window, QWidget* first) { filter_of(window)->first = first; }

// Tries the requested control first, then a focus the window already holds, then the focus chain.
// In a chain of button, tick box and text field the text field wins; without it the button does.
QWidget* open_focus(QWidget* window) {
    auto* filter = static_cast<open_focus_filter*>(
        window->findChild<QObject*>(QString::fromLatin1(filter_name), Qt::FindDirectChildrenOnly));
    if (filter && filter->first && takes_tab(filter->first, window)) return filter->first;
    if (QWidget* given = window->focusWidget();
        given && given != window && !of_frame(given) && takes_tab(given, window))
        return given;
    QWidget* first_stop = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!takes_tab(w, window)) continue;
        if (takes_typing(w)) return w;
        if (!first_stop && !of_frame(w)) first_stop = w;
    }
    return first_stop;
}

void chain_tabs(QWidget* window, const std::vector<tab_stop>& order) {
    std::vector<QWidget*> chain;
    for (const tab_stop& stop : order) {
        if (stop.widget) {
            chain.push_back(stop.widget);
            continue;
        }
        if (!stop.name) continue;
        const QString named = QString::fromLatin1(stop.name);
        const qsizetype hash = named.indexOf('#');
        // "size#1" picks the second control named "size", and plain "size" takes every match. A
        // name that matches nothing adds nothing to the chain.
        const int index = hash < 0 ? -1 : named.mid(hash + 1).toInt();
        int seen = 0;
        for (QWidget* w : window->findChildren<QWidget*>(hash < 0 ? named : named.left(hash))) {
            // Controls in a separate window below this one, such as a child dialog, are passed
            // over and do not count towards the index.
            if (w->window() != window) continue;
            if (index < 0 || seen == index) chain.push_back(w);
            ++seen;
        }
    }
    // The key never types a tab into a message.
    for (auto* area : window->findChildren<QTextEdit*>()) area->setTabChangesFocus(true);
    for (auto* area : window->findChildren<QPlainTextEdit*>()) area->setTabChangesFocus(true);
    // Pairs are linked front to back, as each call puts its second control behind its first.
    // Starting at 1 leaves an empty or single-entry chain untouched.
    for (std::size_t k = 1; k < chain.size(); ++k) QWidget::setTabOrder(chain[k - 1], chain[k]);
    // Installs the filter even where no first control was asked for, so the opening focus is still
    // chosen.
    filter_of(window);
}

}  // namespace orvane::ui
