/*
 * Edits cells in a frameless line edit and strips the table separators twice, on each user edit
 * and again when the text goes to the model. The second pass covers text put into the editor by
 * setText, which raises no textEdited.
 */
#include "ui/separator_free_delegate.h"

#include <QLineEdit>

#include "base/settings_line.h"
#include "ui/qt_ports.h"

namespace orvane::ui {

namespace {

QString cleaned(const QString& text) { return to_qt(base::without_table_separators(from_qt(text))); }

}  // namespace

separator_free_delegate::separator_free_delegate(QObject* parent, std::set<int> locked_columns)
    : QStyledItemDelegate(parent), locked_(std::move(locked_columns)) {}

QWidget* separator_free_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const {
    if (locked_.count(index.column()) != 0) return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    connect(editor, &QLineEdit::textEdited, editor, [editor](const QString& text) {
        const QString clean = cleaned(text);
        if (clean == text) return;
        // The cursor moves left by the number of characters dropped: after "a|b" is pasted into an
        // empty editor it stands at 3, one character goes, and it is set to 2. The clamp below
        // keeps it from going negative.
        const int cursor = editor->cursorPosition() - static_cast<int>(text.size() - clean.size());
        editor->setText(clean);
        editor->setCursorPosition(std::max(0, cursor));
    });
    return editor;
}

void separator_free_delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, cleaned(line->text()), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace orvane::ui
