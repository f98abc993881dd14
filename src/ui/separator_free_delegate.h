#pragma once
// The cell editor of the tables kept in one settings item (page labels,
// bookmarks): it drops "|", "~", "^" and tab as they are typed or pasted,
// so a recorded or saved table reads back as it stood. Columns listed as
// locked open no editor.

#include <set>

#include <QStyledItemDelegate>

namespace orvane::ui {

class separator_free_delegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit separator_free_delegate(QObject* parent, std::set<int> locked_columns = {});

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::set<int> locked_;
};

}  // namespace orvane::ui
