#pragma once
// The colour popup: a CMYK colour chosen by name beside a window's colour
// text field. The row "Custom" asks for the four inks in the CMYK value
// dialog; the custom colour is one value shared by every popup of the
// application.

#include <functional>
#include <string>
#include <string_view>

#include <QComboBox>
#include <QString>

#include "ui/change_report.h"

namespace orvane::ui {

class color_picker : public QComboBox {
    Q_OBJECT
public:
    // Builds the twelve rows and selects "Black", reporting nothing: no
    // window listens yet. A window that fills its colour field from the first
    // selection calls select_row or set_color with change_report::always once
    // its handler is connected.
    explicit color_picker(QWidget* parent = nullptr);

    // Where the custom colour lives (the application's shared CMYK text) and
    // how to read the run mode ("r" while a script replays). Popups that are
    // never linked share one fallback colour and count as not replaying.
    void link_custom_color(std::string* cmyk, std::function<std::string()> run_mode);

    // The CMYK text of row `index`. For "Custom": the empty text while a
    // script replays (nothing is shown); otherwise the CMYK value dialog
    // opens modally and the shared custom colour after it closes is returned
    // (and kept). An index that is no row gives Black.
    QString color_value(int index);

    // Selects the row named `name` (letter case ignored), or "Black" for a
    // name that is no row, and reports as asked.
    void set_color(std::string_view name, change_report report);

    // Selects row `index` (-1 for none) and reports as asked.
    void select_row(int index, change_report report);

signals:
    // The selected row changed: chosen by the user (also when the same row is
    // chosen again, so "Custom" can be edited anew), or set by code that asked
    // for a report. Windows call color_value(index) from their handler.
    void row_changed(int index);

private:
    std::string* cmyk_;
    std::function<std::string()> run_mode_;
};

}  // namespace orvane::ui
