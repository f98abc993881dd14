#include "ui/select_on_focus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace orvane::ui {

namespace {

class select_on_focus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // After the focus change, which would otherwise place the cursor.
            if (auto* f = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, f, [f] { f->selectAll(); });
        }
        return false;
    }
};

}  // namespace

void select_all_on_focus(QLineEdit* field) { field->installEventFilter(new select_on_focus(field)); }

}  // namespace orvane::ui
