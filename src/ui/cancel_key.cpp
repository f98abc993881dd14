#include "ui/cancel_key.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace orvane::ui {

// Matches the platform's cancel binding; any other key event is left untouched.
bool swallow_cancel_key(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Cancel)) return false;
    event->accept();
    return true;
}

}  // namespace orvane::ui
