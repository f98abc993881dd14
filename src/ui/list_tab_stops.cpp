#include "ui/list_tab_stops.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace orvane::ui {

namespace {

constexpr const char* stops_name = "orvane_list_tab_stops";

// The view whose cell `focused` is typed into, the cell and its editor (the
// widget on the view's viewport that holds `focused`); nothing where no
// cell is being edited. An editor kept open for good hands Tab on alike:
// the view keeps it open as it takes what was typed.
QAbstractItemView* edited_view(QWidget* focused, QWidget*& editor, QModelIndex& cell) {
    for (QWidget* w = focused; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* port = w->parentWidget();
        auto* view = port ? qobject_cast<QAbstractItemView*>(port->parentWidget()) : nullptr;
        if (!view || view->viewport() != port) continue;
        const QModelIndex at = view->indexAt(w->geometry().center());
        if (!at.isValid() || view->indexWidget(at) != w) return nullptr;
        editor = w;
        cell = at;
        return view;
    }
    return nullptr;
}

// Whether the cell may take what its editor holds, as the editor's own
// Tab would judge it: a field's text its validator takes, once mended.
bool takes_typed_text(QWidget* editor) {
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (!field || field->hasAcceptableInput()) return true;
    if (const QValidator* validator = field->validator()) {
        QString text = field->text();
        const int at = field->cursorPosition();
        validator->fixup(text);
        field->setText(text);
        field->setCursorPosition(at);
    }
    return field->hasAcceptableInput();
}

class list_tab_stops final : public QObject {
public:
    explicit list_tab_stops(QObject* parent) : QObject(parent) { setObjectName(stops_name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* view = qobject_cast<QAbstractItemView*>(watched)) view->setTabKeyNavigation(false);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        // Ctrl+Tab turns a window's tab pages; Alt+Tab is the desktop's.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        QWidget* editor = nullptr;
        QModelIndex cell;
        QAbstractItemView* view = edited_view(static_cast<QWidget*>(watched), editor, cell);
        if (!view) return false;
        // The cell's editor would take what was typed and open the next
        // cell's; it takes what was typed and closes, and the view hands
        // the Tab on as it does from a cell not being edited.
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(cell);
        if (takes_typed_text(editor)) emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        QKeyEvent on(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(view, &on);
        return true;
    }
};

}  // namespace

void keep_lists_to_one_tab_stop(QCoreApplication& app) {
    if (lists_keep_one_tab_stop(app)) return;
    app.installEventFilter(new list_tab_stops(&app));
    // Lists made before: they were polished without it.
    if (qobject_cast<QApplication*>(&app)) {
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) view->setTabKeyNavigation(false);
        }
    }
}

bool lists_keep_one_tab_stop(const QCoreApplication& app) {
    return app.findChild<QObject*>(stops_name, Qt::FindDirectChildrenOnly) != nullptr;
}

}  // namespace orvane::ui

namespace {

void keep_lists_to_one_tab_stop_at_start() {
    orvane::ui::keep_lists_to_one_tab_stop(*QCoreApplication::instance());
}

}  // namespace

// Every program of the Qt layer, the application and each window test
// alike, has it from the moment its application object stands.
Q_COREAPP_STARTUP_FUNCTION(keep_lists_to_one_tab_stop_at_start)
