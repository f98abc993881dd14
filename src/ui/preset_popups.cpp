/*
 * Each popup gets one fixed entry first, so in a popup that starts empty preset i sits at row i +
 * 1; entries are appended, so filling twice doubles them.
 */
#include "ui/preset_popups.h"

#include <QComboBox>

#include "state/app_state.h"
#include "ui/qt_ports.h"

namespace orvane::ui {

void fill_sheet_popup(QComboBox* popup, const app_state& state) {
    popup->addItem(QStringLiteral("Custom"));
    for (const auto& name : state.default_group_name) popup->addItem(to_qt(name));
}

void fill_plate_popup(QComboBox* popup, const app_state& state) {
    popup->addItem(QStringLiteral("None"));
    for (const auto& name : state.default_plate_name) popup->addItem(to_qt(name));
}

}  // namespace orvane::ui
