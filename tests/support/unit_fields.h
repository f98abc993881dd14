#pragma once
// The fields a window shows as lengths, found by what the user sees and not
// by how a settings table declares them: a text field with a unit's name
// beside it ("mm", "cm", "in" in a label just left or right of it on its
// row, or a caption ending in "(mm)"), and any field of a length class. A
// list holds lengths in each column whose heading names a unit ("X (mm)"),
// and in every column while a radio button captioned with a unit ("Value
// (in)") is chosen beside it.

#include <algorithm>
#include <vector>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "ui/length_field.h"

namespace orvane::test {

// The unit a text shows alone ("mm") or as its last word, in brackets or
// not ("Value (in)", "X mm"); empty when it shows none.
inline QString unit_shown(const QString& text, bool bracketed) {
    const QString t = text.trimmed();
    static const QRegularExpression alone(QStringLiteral("^(mm|cm|in)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // "Value (in)", "X mm"
    static const QRegularExpression in_brackets(QStringLiteral("(?:\\(|\\s)(mm|cm|in)\\)?$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto m = (bracketed ? in_brackets : alone).match(t);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

struct unit_field {
    QLineEdit* field = nullptr;
    QString name;     // the field's object name
    QString unit;     // the unit shown beside it, or "length field" for its class alone
    QString caption;  // the label left of it or above it, as the window shows it
};

namespace unit_field_detail {

inline QRect place_in(QWidget* window, const QWidget* w) {
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// Whether two places share a row: their heights overlap by half the lower.
inline bool same_row(const QRect& a, const QRect& b) {
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return overlap * 2 >= std::min(a.height(), b.height());
}

inline bool typed_into(const QLineEdit* f) {
    // The text parts of popups and spin boxes are not fields of their own.
    for (const QObject* p = f->parent(); p; p = p->parent())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return false;
    return !f->objectName().isEmpty();
}

}  // namespace unit_field_detail

// The labels of the window (its own, not those of windows it owns) whose
// parent is the field's.
inline std::vector<unit_field> fields_shown_with_a_unit(QWidget* window) {
    using namespace unit_field_detail;
    std::vector<QLabel*> labels;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->window() == window && !l->text().isEmpty()) labels.push_back(l);
    std::vector<unit_field> out;
    for (QLineEdit* f : window->findChildren<QLineEdit*>()) {
        if (f->window() != window || !typed_into(f)) continue;
        const QRect at = place_in(window, f);
        unit_field found{f, f->objectName(), {}, {}};
        const QLabel* left = nullptr;   // the nearest caption left of it on its row
        const QLabel* above = nullptr;  // or one standing over it
        int left_distance = 41;
        for (QLabel* l : labels) {
            // A label hidden while the field shows (or the other way) is
            // not beside it.
            if (l->isHidden() != f->isHidden()) continue;
            const QRect lr = place_in(window, l);
            const QString alone = unit_shown(l->text(), false);
            const QString bracketed = unit_shown(l->text(), true);
            if (!same_row(at, lr)) {
                if (alone.isEmpty() && lr.bottom() <= at.top() && at.top() - lr.bottom() <= 6 &&
                    std::abs(lr.center().x() - at.center().x()) <= at.width() / 2) {
                    above = l;
                    if (!bracketed.isEmpty()) found.unit = bracketed;
                }
                continue;
            }
            const int right_gap = lr.left() - at.right();
            const int left_gap = at.left() - lr.right();
            if (!alone.isEmpty()) {
                if ((right_gap >= -2 && right_gap <= 16) || (left_gap >= -2 && left_gap <= 6))
                    found.unit = alone;
                continue;
            }
            if (left_gap < -2 || left_gap >= left_distance) continue;
            left_distance = left_gap;
            left = l;
            if (!bracketed.isEmpty()) found.unit = bracketed;
        }
        const QLabel* caption = left ? left : above;
        if (found.unit.isEmpty() && dynamic_cast<const ui::length_field*>(f))
            found.unit = QStringLiteral("length field");
        if (found.unit.isEmpty()) continue;
        if (caption) found.caption = caption->text().trimmed();
        out.push_back(found);
    }
    // The first of a pair ("Location X [ ] Y [ ] in", "[ ] x [ ] mm")
    // shares the unit shown after the second.
    std::vector<unit_field> firsts;
    for (QLineEdit* f : window->findChildren<QLineEdit*>()) {
        if (f->window() != window || !typed_into(f)) continue;
        if (std::any_of(out.begin(), out.end(), [f](const unit_field& u) { return u.field == f; })) continue;
        const QRect at = place_in(window, f);
        for (const unit_field& second : out) {
            const QRect sr = place_in(window, second.field);
            const int gap = sr.left() - at.right();
            if (second.unit == QStringLiteral("length field") || second.field->isHidden() != f->isHidden() ||
                !same_row(at, sr) || gap < 0 || gap > 60)
                continue;
            unit_field first{f, f->objectName(), second.unit, {}};
            int left_distance = 41;
            for (QLabel* l : labels) {
                const QRect lr = place_in(window, l);
                const int left_gap = at.left() - lr.right();
                if (l->isHidden() != f->isHidden() || !same_row(at, lr) || left_gap < -2 ||
                    left_gap >= left_distance || !unit_shown(l->text(), false).isEmpty())
                    continue;
                left_distance = left_gap;
                first.caption = l->text().trimmed();
            }
            firsts.push_back(first);
            break;
        }
    }
    out.insert(out.end(), firsts.begin(), firsts.end());
    std::sort(out.begin(), out.end(),
              [](const unit_field& a, const unit_field& b) { return a.name < b.name; });
    return out;
}

// A list whose cells hold lengths: its columns whose heading names a unit,
// or all of them under a radio button captioned with a unit, which `choose`
// names (null when the headings say it).
struct unit_list {
    QTableWidget* list = nullptr;
    std::vector<int> columns;
    QString unit;
    QRadioButton* choose = nullptr;
};

inline std::vector<unit_list> lists_shown_with_a_unit(QWidget* window) {
    using namespace unit_field_detail;
    std::vector<unit_list> out;
    for (QTableWidget* t : window->findChildren<QTableWidget*>()) {
        if (t->window() != window) continue;
        unit_list found{t, {}, {}, nullptr};
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* h = t->horizontalHeaderItem(c);
            const QString u = h ? unit_shown(h->text(), true) : QString();
            if (u.isEmpty()) continue;
            found.columns.push_back(c);
            found.unit = u;
        }
        if (found.columns.empty()) {
            // A radio button of the list's own choice of what it holds:
            // nearer to the list than any list else.
            const QRect at = place_in(window, t);
            for (QRadioButton* b : window->findChildren<QRadioButton*>()) {
                if (b->window() != window) continue;
                const QString u = unit_shown(b->text(), true);
                const QRect br = place_in(window, b);
                if (u.isEmpty() || std::abs(br.left() - at.right()) > 120 || br.top() > at.bottom()) continue;
                found.unit = u;
                found.choose = b;
                for (int c = 0; c < t->columnCount(); ++c) found.columns.push_back(c);
            }
        }
        if (!found.columns.empty()) out.push_back(found);
    }
    return out;
}

}  // namespace orvane::test
