#include "ui/tab_order.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace orvane::ui {

namespace {

// A control the Tab key stops at as a whole: what lies inside it (a spin
// box's field, a list's cells) is its own.
bool is_control(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

bool takes_tab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

struct place {
    QWidget* widget;
    QRect box;
};

bool holds_tab_stop(const QWidget* panel);

// The shown children of `panel` that Tab stops at or that hold a control
// it does. A hidden control stands out of the reading: the order is read
// again whenever one is shown or hidden.
std::vector<place> places_in(const QWidget* panel) {
    std::vector<place> out;
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden()) continue;
        if (!(is_control(w) ? takes_tab(w) : holds_tab_stop(w))) continue;
        // A tab panel's bar and its pages stand where they are drawn, each a
        // place of the panel's parent: the bar is read in the row it shares
        // with what stands beside it, the page below it in turn.
        if (qobject_cast<const QTabWidget*>(w)) {
            for (place inner : places_in(w)) {
                inner.box.translate(w->pos());
                out.push_back(inner);
            }
            continue;
        }
        out.push_back({w, w->geometry()});
    }
    return out;
}

bool holds_tab_stop(const QWidget* panel) {
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden()) continue;
        if (is_control(w) ? takes_tab(w) : holds_tab_stop(w)) return true;
    }
    return false;
}

// Cuts `items` where nothing spans a gap along one axis: by their tops and
// bottoms (rows) or by their lefts and rights (columns). One group when no
// gap is found.
std::vector<std::vector<place>> cut(std::vector<place> items, bool rows) {
    const auto start = [rows](const place& p) { return rows ? p.box.top() : p.box.left(); };
    const auto end = [rows](const place& p) {
        return rows ? p.box.top() + p.box.height() : p.box.left() + p.box.width();
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const place& a, const place& b) { return start(a) < start(b); });
    std::vector<std::vector<place>> groups;
    int reach = 0;
    for (const place& p : items) {
        if (groups.empty() || start(p) >= reach) {
            groups.emplace_back();
            reach = end(p);
        }
        groups.back().push_back(p);
        reach = std::max(reach, end(p));
    }
    return groups;
}

// Rows whose controls stand level: in each, the middles lie within a few
// pixels of one another. A field beside a box set half a row lower is not
// read across.
constexpr int level_tolerance = 6;

// Rows nearer than this stand in one block.
constexpr int row_spacing = 8;

// A control as tall as two rows (a list, a table) stands beside the rows
// it spans, level with each.
bool tall(const place& p) { return p.box.height() > 44; }

bool level_pair(const place& a, const place& b) {
    return tall(a) || tall(b) || std::abs(a.box.center().y() - b.box.center().y()) <= level_tolerance;
}

bool level(const std::vector<std::vector<place>>& rows) {
    for (const auto& row : rows)
        for (const place& a : row)
            for (const place& b : row)
                if (!level_pair(a, b)) return false;
    return true;
}

bool level(const std::vector<place>& row) { return level(std::vector<std::vector<place>>{row}); }

void read(std::vector<place> items, std::vector<QWidget*>& order);

void read_place(const place& p, std::vector<QWidget*>& order) {
    if (is_control(p.widget))
        order.push_back(p.widget);
    else
        read(places_in(p.widget), order);
}

// Whether a column joined to the block on its left stands level with it:
// in each row holding both, some control of the column stands level with
// some control of the block.
bool level_across(const std::vector<std::vector<place>>& rows, const std::vector<place>& column) {
    const auto in_column = [&](const place& p) {
        return std::any_of(column.begin(), column.end(),
                           [&](const place& c) { return c.widget == p.widget; });
    };
    for (const auto& row : rows) {
        bool mixed = false, met = false;
        for (const place& a : row) {
            if (in_column(a)) continue;
            for (const place& b : row) {
                if (!in_column(b)) continue;
                mixed = true;
                met = met || level_pair(a, b);
            }
        }
        if (mixed && !met) return false;
    }
    return true;
}

// The columns, joined into blocks from the left as long as a block still
// reads in rows that stand level across it, each block read in turn; rows
// read across where every column joins.
void read_columns(std::vector<place> items, std::vector<QWidget*>& order) {
    auto columns = cut(items, false);
    if (columns.size() > 1) {
        std::vector<std::vector<place>> blocks;
        for (auto& c : columns) {
            if (!blocks.empty()) {
                std::vector<place> joined = blocks.back();
                joined.insert(joined.end(), c.begin(), c.end());
                const auto joined_rows = cut(joined, true);
                if (joined_rows.size() > 1 && level_across(joined_rows, c)) {
                    blocks.back() = std::move(joined);
                    continue;
                }
            }
            blocks.push_back(std::move(c));
        }
        if (blocks.size() == 1) {
            for (auto& row : cut(std::move(items), true)) read_columns(std::move(row), order);
            return;
        }
        for (auto& block : blocks) read(std::move(block), order);
        return;
    }
    // A control that bridges the columns (a wide field below them): the
    // rows, each by its columns.
    if (auto rows = cut(items, true); rows.size() > 1) {
        for (auto& row : rows) read_columns(std::move(row), order);
        return;
    }
    // Controls that overlap every way (one over a panel): rows, each begun
    // by the highest left and holding what has its middle within that one's
    // height, read left to right; places at one spot (the pages of a tab
    // panel) as they were made.
    std::stable_sort(items.begin(), items.end(),
                     [](const place& a, const place& b) { return a.box.top() < b.box.top(); });
    for (std::size_t k = 0; k < items.size();) {
        const int bottom = items[k].box.top() + items[k].box.height();
        std::size_t e = k + 1;
        while (e < items.size() && items[e].box.center().y() < bottom) ++e;
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(k),
                         items.begin() + static_cast<std::ptrdiff_t>(e),
                         [](const place& a, const place& b) { return a.box.left() < b.box.left(); });
        k = e;
    }
    for (const place& p : items) read_place(p, order);
}

// A window is read in rows, left to right, then the next row. Where a
// control stands beside several rows (a list, a table), or rows do not
// stand level (a column of fields beside a column of boxes laid half a row
// lower), the columns on either side are blocks of their own, read in turn
// from the left.
void read(std::vector<place> items, std::vector<QWidget*>& order) {
    if (items.size() < 2) {
        for (const place& p : items) read_place(p, order);
        return;
    }
    auto rows = cut(items, true);
    if (rows.size() < 2) {
        read_columns(std::move(items), order);
        return;
    }
    // Rows a few pixels apart stand in one block; a block with a row that
    // is not level is read by its columns, a column of fields beside one of
    // boxes down before the one to its right.
    const auto bottom = [](const std::vector<place>& row) {
        int b = 0;
        for (const place& p : row) b = std::max(b, p.box.top() + p.box.height());
        return b;
    };
    for (std::size_t k = 0; k < rows.size();) {
        std::size_t e = k + 1;
        bool all_level = level(rows[k]);
        while (e < rows.size() && rows[e].front().box.top() < bottom(rows[e - 1]) + row_spacing) {
            all_level = all_level && level(rows[e]);
            ++e;
        }
        if (all_level) {
            for (; k < e; ++k) read_columns(std::move(rows[k]), order);
            continue;
        }
        std::vector<place> block;
        for (; k < e; ++k) block.insert(block.end(), rows[k].begin(), rows[k].end());
        read_columns(std::move(block), order);
    }
}

class tab_order_keeper : public QObject {
public:
    explicit tab_order_keeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(name));
    }
    static constexpr const char* name = "tab_order_keeper";

    void watch(QObject* w) {
        if (watched_.insert(w).second) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if ((watched == window_ && t == QEvent::Show) ||
            (watched != window_ && (t == QEvent::ShowToParent || t == QEvent::HideToParent))) {
            if (!due_) {
                due_ = true;
                QTimer::singleShot(0, this, [this] {
                    due_ = false;
                    order_tabs_by_layout(window_);
                });
            }
            if (watched == window_) order_tabs_by_layout(window_);
        }
        if (t == QEvent::Destroy) watched_.erase(watched);
        return false;
    }

private:
    QWidget* window_;
    std::set<QObject*> watched_;
    bool due_ = false;
};

// Whether the control shown at `a` is to be reached before the one at `b`
// whatever the panels say: above it in a column they share, or on its left
// in a row they share (a control standing over a panel, a wide one that
// bridges two blocks).
bool comes_before(const QRect& a, const QRect& b) {
    const bool same_column = b.left() < a.left() + a.width() && a.left() < b.left() + b.width();
    const bool same_row = b.top() < a.top() + a.height() && a.top() < b.top() + b.height();
    return (same_column && a.top() + a.height() <= b.top()) || (same_row && a.left() + a.width() <= b.left());
}

// The panels' reading, kept wherever it sets no shown control after one
// that it stands above or beside on the left: the first in that reading of
// those that have no such control left to come.
std::vector<QWidget*> kept_in_view(const std::vector<QWidget*>& read_order, QWidget* window) {
    const std::size_t n = read_order.size();
    std::vector<QRect> box(n);
    std::vector<bool> shown(n);
    for (std::size_t k = 0; k < n; ++k) {
        shown[k] = read_order[k]->isVisibleTo(window);
        box[k] = {read_order[k]->mapTo(window, QPoint(0, 0)), read_order[k]->size()};
    }
    std::vector<int> waiting(n, 0);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (a != b && shown[a] && shown[b] && comes_before(box[a], box[b])) ++waiting[b];
    std::vector<bool> taken(n, false);
    std::vector<QWidget*> order;
    while (order.size() < n) {
        std::size_t next = n;
        for (std::size_t k = 0; k < n && next == n; ++k)
            if (!taken[k] && waiting[k] == 0) next = k;
        // Boxes that overlap every way can wait on each other: the reading
        // decides.
        for (std::size_t k = 0; k < n && next == n; ++k)
            if (!taken[k]) next = k;
        taken[next] = true;
        order.push_back(read_order[next]);
        for (std::size_t b = 0; b < n; ++b)
            if (!taken[b] && shown[next] && shown[b] && comes_before(box[next], box[b])) --waiting[b];
    }
    return order;
}

}  // namespace

void order_tabs_by_layout(QWidget* window) {
    auto* keeper = static_cast<tab_order_keeper*>(
        window->findChild<QObject*>(QString::fromLatin1(tab_order_keeper::name), Qt::FindDirectChildrenOnly));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window) continue;
        if (keeper) keeper->watch(w);
        // A text area hands Tab on like a field: the key never types a tab
        // into a message.
        if (auto* area = qobject_cast<QTextEdit*>(w)) area->setTabChangesFocus(true);
        if (auto* area = qobject_cast<QPlainTextEdit*>(w)) area->setTabChangesFocus(true);
    }
    std::vector<QWidget*> read_order;
    read(places_in(window), read_order);
    const std::vector<QWidget*> order = kept_in_view(read_order, window);
    // The chain is a ring through the window: the first control read
    // follows the window itself, so the ring begins where the layout does.
    if (!order.empty()) QWidget::setTabOrder(window, order.front());
    for (std::size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

void keep_tabs_in_layout_order(QWidget* window) { window->installEventFilter(new tab_order_keeper(window)); }

}  // namespace orvane::ui
