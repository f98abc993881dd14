#include "ui/up_down_arrows.h"

#include <QRect>
#include <QToolButton>
#include <QWidget>

namespace orvane::ui {

QWidget* up_down_arrows(QWidget* parent, const char* name, const QRect& where,
                        std::array<QToolButton*, 2>& out) {
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(where);
    const Qt::ArrowType arrows[] = {Qt::UpArrow, Qt::DownArrow};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(i == 0 ? "up" : "down"));
        b->setArrowType(arrows[i]);
        b->setGeometry(0, i * where.height() / 2, where.width(), where.height() / 2);
        b->setFocusPolicy(Qt::NoFocus);
        out[i] = b;
    }
    return box;
}

}  // namespace orvane::ui
