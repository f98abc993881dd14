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
        if (is_control(w) ? takes_tab(w) : holds_tab_stop(w)) out.push_back({w, w->geometry()});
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

// Cuts `items` where nothing spans a gap along one axis: by their tops and
// bottoms (bands) or by their lefts and rights (columns). One group when no
// gap is found.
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
        if (groups.empty() || start(p) >= reach) {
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
        if (watched == window_ && event->type() == QEvent::Show) order_tabs_by_layout(window_);
        return false;
    }

private:
    QWidget* window_;
};

}  // namespace

void order_tabs_by_layout(QWidget* window) {
    std::vector<QWidget*> order;
    read(places_in(window), order);
    for (std::size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

void keep_tabs_in_layout_order(QWidget* window) { window->installEventFilter(new tab_order_keeper(window)); }

}  // namespace orvane::ui
