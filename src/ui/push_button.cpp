#include "ui/push_button.h"

#include <QPushButton>

namespace orvane::ui {

QPushButton* make_push_button(QWidget* parent, const char* text, QRect place, bool bold) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setGeometry(place);
    b->setAutoDefault(false);
    b->setDefault(false);
    if (bold) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    return b;
}

}  // namespace orvane::ui
