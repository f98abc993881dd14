/*
 * Prepares a label to act as a button and runs the two modal text dialogs, passing text between
 * std::string and QString on the way in and out.
 */
#include "ui/description_label.h"

#include <QLabel>

#include "state/app_state.h"
#include "ui/qt_ports.h"
#include "ui/text_input_dialog.h"
#include "ui/variable_input_dialog.h"

namespace orvane::ui {

void make_description_label(QLabel* label, QObject* window) {
    label->setStyleSheet(QStringLiteral("color: rgb(0, 138, 57);"));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the window has to catch the press in its eventFilter.
    label->installEventFilter(window);
}

std::string edit_description(app_state& state, const std::string& current, QWidget* parent) {
    state.get_input_text = current;
    // The argument is read before the assignment, so the dialog opens on `current`; the shared
    // text then holds the answer.
    state.get_input_text = from_qt(get_input::run(to_qt(state.get_input_text), parent));
    return state.get_input_text;
}

std::string fill_description_variables(std::string_view title, const std::string& text, QWidget* parent) {
    return from_qt(get_variables::run(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                                      to_qt(text), parent));
}

}  // namespace orvane::ui
