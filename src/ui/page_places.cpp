/*
 * Places controls by rectangles given in window coordinates. put_on_page stores the wanted
 * rectangle on the control itself as a dynamic property, and settle_page_places later turns each
 * stored rectangle into page coordinates. The property stays set, so settling again starts from
 * the same window place and no shift adds up.
 */
#include "ui/page_places.h"

#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace orvane::ui {

namespace {

const char* const window_place_property = "orvane_window_place";

QPoint page_origin(QWidget* window, QWidget* page) { return page->mapTo(window, QPoint(0, 0)); }

}  // namespace

void put_on_page(QWidget* window, QWidget* page, QWidget* control, const QRect& window_place) {
    // A new parent hides a control; only one hidden on purpose stays so.
    const bool hidden = control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
    control->setParent(page);
    control->setProperty(window_place_property, window_place);
    // With the page's origin at (10, 40) in the window, a place at (50, 100) becomes (40, 60) on
    // the page. In a hidden window the origin is not final, so the place goes in unshifted.
    control->setGeometry(window->isVisible()
                             ? QRect(window_place.topLeft() - page_origin(window, page), window_place.size())
                             : window_place);
    if (!hidden) control->show();
}

void resize_placed(QWidget* control, const QSize& size) {
    const QVariant place = control->property(window_place_property);
    if (place.isValid()) control->setProperty(window_place_property, QRect(place.toRect().topLeft(), size));
    control->resize(size);
}

void settle_page_places(QWidget* window, QTabWidget* tabs) {
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QWidget* page = tabs->widget(tab);
        const QPoint origin = page_origin(window, page);
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QVariant place = w->property(window_place_property);
            if (!place.isValid()) continue;
            const QRect r = place.toRect();
            w->setGeometry(QRect(r.topLeft() - origin, r.size()));
        }
    }
}

}  // namespace orvane::ui
