#include "ui/tab_order.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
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

// The children of `panel` that Tab stops at or that hold a control it does.
std::vector<place> places_in(const QWidget* panel) {
    std::vector<place> out;
    for (QObject* o : panel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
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
        if (!w || w->isWindow()) continue;
        if (is_control(w) ? takes_tab(w) : holds_tab_stop(w)) return true;
    }
    return false;
}

// Rows nearer than this stand in one band: a column of fields laid a few
// pixels apart beside a column of boxes is read down, field by field.
constexpr int row_spacing = 8;

// Cuts `items` where nothing spans a gap along one axis: by their tops and
// bottoms (bands, a gap of at least a row's spacing) or by their lefts and
// rights (columns). One group when no gap is found.
std::vector<std::vector<place>> cut(std::vector<place> items, bool bands) {
    const auto start = [bands](const place& p) { return bands ? p.box.top() : p.box.left(); };
    const auto end = [bands](const place& p) {
        return bands ? p.box.top() + p.box.height() : p.box.left() + p.box.width();
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const place& a, const place& b) { return start(a) < start(b); });
    std::vector<std::vector<place>> groups;
    int reach = 0;
    for (const place& p : items) {
        if (groups.empty() || start(p) >= reach + (bands ? row_spacing : 0)) {
            groups.emplace_back();
            reach = end(p);
        }
        groups.back().push_back(p);
        reach = std::max(reach, end(p));
    }
    return groups;
}

void read(std::vector<place> items, std::vector<QWidget*>& order);

void read_place(const place& p, std::vector<QWidget*>& order) {
    if (is_control(p.widget))
        order.push_back(p.widget);
    else
        read(places_in(p.widget), order);
}

void read(std::vector<place> items, std::vector<QWidget*>& order) {
    if (items.size() > 1) {
        for (const bool bands : {true, false}) {
            auto groups = cut(items, bands);
            if (groups.size() < 2) continue;
            for (auto& g : groups) read(std::move(g), order);
            return;
        }
        // Controls that overlap every way (one over a panel): rows, each
        // begun by the highest left and holding what has its middle within
        // that one's height, read left to right; places at one spot (the
        // pages of a tab panel) as they were made.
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
    }
    for (const place& p : items) read_place(p, order);
}

class tab_order_keeper : public QObject {
public:
    explicit tab_order_keeper(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            order_tabs_by_layout(window_);
            // Again once the controls a window shows as it opens stand
            // where they are drawn.
            QTimer::singleShot(0, window_, [w = window_] { order_tabs_by_layout(w); });
        }
        return false;
    }

private:
    QWidget* window_;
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
