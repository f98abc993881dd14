#include "ui/product_logo.h"

#include <QPainter>

namespace orvane::ui {

QPixmap product_logo() {
    QPixmap logo(50, 50);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 130));
    p.drawRoundedRect(QRectF(1, 1, 48, 48), 9, 9);
    // A sheet with a fold line: the suite prepares pages for the press.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 9, 24, 32));
    p.setPen(QPen(QColor(200, 30, 40), 2));
    p.drawLine(QPointF(25, 9), QPointF(25, 41));
    p.setPen(QPen(QColor(20, 60, 130), 1.5));
    for (int y : {16, 22, 28, 34}) {
        p.drawLine(QPointF(16, y), QPointF(22, y));
        p.drawLine(QPointF(28, y), QPointF(34, y));
    }
    return logo;
}

}  // namespace orvane::ui
