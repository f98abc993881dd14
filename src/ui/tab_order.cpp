#include "ui/tab_order.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>
#include <QWidget>

namespace orvane::ui {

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
        const int index = hash < 0 ? -1 : named.mid(hash + 1).toInt();
        int seen = 0;
        for (QWidget* w : window->findChildren<QWidget*>(hash < 0 ? named : named.left(hash))) {
            if (w->window() != window) continue;
            if (index < 0 || seen == index) chain.push_back(w);
            ++seen;
        }
    }
    // The key never types a tab into a message.
    for (auto* area : window->findChildren<QTextEdit*>()) area->setTabChangesFocus(true);
    for (auto* area : window->findChildren<QPlainTextEdit*>()) area->setTabChangesFocus(true);
    for (std::size_t k = 1; k < chain.size(); ++k) QWidget::setTabOrder(chain[k - 1], chain[k]);
}

}  // namespace orvane::ui
