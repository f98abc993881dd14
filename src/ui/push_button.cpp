#include "ui/push_button.h"

#include <QPushButton>

namespace orvane::ui {

QPushButton* make_push_button(QWidget* parent, const char* text, QRect place, bool bold) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setGeometry(place);
    b->setAutoDefault(false);
    b->setDefault(false);
    if (bold) set_bold(b);
    return b;
}

QPushButton* make_row_button(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFixedSize(80, 20);
    return b;
}

void set_bold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

void set_caption_colour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    // The disabled group keeps the style's greyed text: a coloured caption
    // must not make a control that takes no clicks look live.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::ButtonText, colour);
        p.setColor(group, QPalette::WindowText, colour);
    }
    w->setPalette(p);
}

}  // namespace orvane::ui
