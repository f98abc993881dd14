#pragma once
// The sheet-size and plate-size popups of the imposition windows, filled
// from the named presets of the defaults file when a window opens.

class QComboBox;

namespace orvane {
struct app_state;
}

namespace orvane::ui {

// "Custom", then the named sheet presets in their stored order.
void fill_sheet_popup(QComboBox* popup, const app_state& state);
// "None", then the named plates in their stored order.
void fill_plate_popup(QComboBox* popup, const app_state& state);

}  // namespace orvane::ui
