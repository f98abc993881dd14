#include "ui/list_tab_stops.h"

#include <utility>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTreeView>
#include <QValidator>

namespace orvane::ui {

namespace {

constexpr const char* stops_name = "orvane_list_tab_stops";
constexpr const char* rule_name = "orvane_cell_rule";

// The window's rule of the cells it opens, kept on its view.
class cell_rule final : public QObject {
public:
    cell_rule(QAbstractItemView* view, cell_opens opens) : QObject(view), opens(std::move(opens)) {
        setObjectName(rule_name);
    }
    cell_opens opens;
};

const cell_rule* rule_of(const QAbstractItemView* view) {
    return dynamic_cast<const cell_rule*>(view->findChild<QObject*>(rule_name, Qt::FindDirectChildrenOnly));
}

// The view whose cell `focused` is typed into, the cell and its editor (the
// widget on the view's viewport that holds `focused`); nothing where no
// cell is being edited. An editor kept open for good counts alike: the view
// keeps it open as it takes what was typed.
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

QHeaderView* columns_of(const QAbstractItemView* view) {
    if (const auto* table = qobject_cast<const QTableView*>(view)) return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view)) return tree->header();
    return nullptr;
}

// Whether a user types into `cell`: a shown cell its item lets be edited,
// where the window's rule, if it has one, opens it.
bool typed_into(const QAbstractItemView* view, const QModelIndex& cell) {
    if (!cell.isValid()) return false;
    const Qt::ItemFlags flags = cell.flags();
    if (!(flags & Qt::ItemIsEditable) || !(flags & Qt::ItemIsEnabled)) return false;
    if (const QHeaderView* columns = columns_of(view); columns && columns->isSectionHidden(cell.column()))
        return false;
    const cell_rule* rule = rule_of(view);
    return !rule || rule->opens(cell.row(), cell.column());
}

// The next cell of `cell`'s row a user types into, in the order the row is
// shown, or the one before; none past the row's end.
QModelIndex along_row(const QAbstractItemView* view, const QModelIndex& cell, bool forward) {
    const QHeaderView* columns = columns_of(view);
    const int count = columns ? columns->count() : cell.model()->columnCount(cell.parent());
    const int at = columns ? columns->visualIndex(cell.column()) : cell.column();
    for (int k = forward ? at + 1 : at - 1; k >= 0 && k < count; k += forward ? 1 : -1) {
        const int column = columns ? columns->logicalIndex(k) : k;
        const QModelIndex next = cell.sibling(cell.row(), column);
        if (typed_into(view, next)) return next;
    }
    return {};
}

// Opens `cell` as the current one, its text selected, so what is typed
// next replaces it. Returns its editor, or nothing where it did not open.
QWidget* open_cell(QAbstractItemView* view, const QModelIndex& cell) {
    view->setCurrentIndex(cell);
    view->scrollTo(cell);
    view->edit(cell);
    QWidget* editor = view->indexWidget(cell);
    if (!editor) return nullptr;
    while (editor->focusProxy()) editor = editor->focusProxy();
    if (auto* field = qobject_cast<QLineEdit*>(editor)) field->selectAll();
    return editor;
}

// A key that types a character (a space included), not a command.
bool types_a_character(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return !key->text().isEmpty() && key->text().front().isPrint();
}

// Left and Right on a list of rows of cells (a tree of one level) move its
// current cell along the row, as they do in a table; the tree would only
// scroll.
bool move_along_tree_row(QAbstractItemView* view, const QKeyEvent* key) {
    if (!qobject_cast<QTreeView*>(view) || key->modifiers() & ~Qt::KeypadModifier) return false;
    if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) return false;
    const QModelIndex cell = view->currentIndex();
    if (!cell.isValid()) return false;
    const QHeaderView* columns = columns_of(view);
    const int step = key->key() == Qt::Key_Right ? 1 : -1;
    for (int k = columns->visualIndex(cell.column()) + step; k >= 0 && k < columns->count(); k += step) {
        const int column = columns->logicalIndex(k);
        if (columns->isSectionHidden(column)) continue;
        view->setCurrentIndex(cell.sibling(cell.row(), column));
        view->scrollTo(view->currentIndex());
        break;
    }
    return true;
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
        auto* widget = static_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return tab(widget, key);
        return open_by_key(widget, key);
    }

private:
    // Tab in an open cell: what was typed goes into the cell, and the next
    // cell of the row opens; past the row's end the table hands the Tab on
    // as it does from a cell not being edited.
    static bool tab(QWidget* watched, const QKeyEvent* key) {
        // Ctrl+Tab turns a window's tab pages; Alt+Tab is the desktop's.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        QWidget* editor = nullptr;
        QModelIndex edited;
        QAbstractItemView* view = edited_view(watched, editor, edited);
        if (!view) return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        // What the window does with the text may rebuild the row.
        const QPersistentModelIndex cell(edited);
        const QPointer<QWidget> held(editor);
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(edited);
        if (takes_typed_text(editor)) emit delegate->commitData(editor);
        // A window that rebuilt its rows on the text dropped the editor with
        // them; the table takes the focus back from it.
        if (held && cell.isValid() && view->indexWidget(cell) == held)
            emit delegate->closeEditor(held, QAbstractItemDelegate::NoHint);
        else if (held && held->hasFocus())
            view->setFocus(Qt::TabFocusReason);
        if (cell.isValid()) {
            const QModelIndex next = along_row(view, cell, forward);
            if (next.isValid() && open_cell(view, next)) return true;
        }
        QKeyEvent on(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(view, &on);
        return true;
    }

    // F2 or a typed character on a table of a window's rule, with no cell
    // open: the current cell opens where the rule lets it, taking the
    // character typed.
    static bool open_by_key(QWidget* watched, QKeyEvent* key) {
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        // A key an open cell's editor passed on is no key on the table.
        if (!view || QApplication::focusWidget() != view || !rule_of(view)) return false;
        if (move_along_tree_row(view, key)) return true;
        const bool f2 = key->key() == Qt::Key_F2 && !(key->modifiers() & ~Qt::KeypadModifier);
        const bool typed = !f2 && types_a_character(key);
        if (!f2 && !typed) return false;
        const QModelIndex cell = view->currentIndex();
        if (!typed_into(view, cell)) return f2;
        QWidget* editor = open_cell(view, cell);
        if (!editor) return f2;
        if (typed) {
            QKeyEvent into(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           key->count());
            QCoreApplication::sendEvent(editor, &into);
        }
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

void open_cells_where(QAbstractItemView* view, cell_opens opens) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    delete view->findChild<QObject*>(rule_name, Qt::FindDirectChildrenOnly);
    new cell_rule(view, std::move(opens));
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
