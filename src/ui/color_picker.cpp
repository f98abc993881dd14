/*
 * Gives the CMYK text for a colour row. Selecting a row and reading its colour are separate steps:
 * a choice just emits row_changed, and the dialog opens when color_value is called with the custom
 * row. Linked popups hold a pointer to one string, so a colour kept through one is what the next
 * opens on.
 */
#include "ui/color_picker.h"

#include "geometry/colors.h"
#include "ui/cmyk_values_dialog.h"

namespace orvane::ui {

namespace {

// The custom colour of popups that no window linked to the shared state.
std::string& fallback_cmyk() {
    static std::string cmyk;
    return cmyk;
}

bool is_replaying(const std::string& run_mode) { return run_mode == "r" || run_mode == "R"; }

}  // namespace

color_picker::color_picker(QWidget* parent) : QComboBox(parent), cmyk_(&fallback_cmyk()) {
    for (const auto& row : geometry::color_rows) {
        addItem(QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())));
    }
    setCurrentIndex(geometry::black_row);
    // activated comes from the user's choice, not from setCurrentIndex, which is why select_row
    // emits row_changed itself.
    connect(this, &QComboBox::activated, this, &color_picker::row_changed);
}

void color_picker::link_custom_color(std::string* cmyk, std::function<std::string()> run_mode) {
    cmyk_ = cmyk ? cmyk : &fallback_cmyk();
    run_mode_ = std::move(run_mode);
}

QString color_picker::color_value(int index) {
    if (index == geometry::custom_row) {
        if (run_mode_ && is_replaying(run_mode_())) return QString();
        *cmyk_ = cmyk_values::run(*cmyk_, window());
        return QString::fromStdString(*cmyk_);
    }
    const std::string_view cmyk = geometry::color_row_cmyk(index);
    return QString::fromUtf8(cmyk.data(), static_cast<qsizetype>(cmyk.size()));
}

void color_picker::set_color(std::string_view name, change_report report) {
    select_row(geometry::color_row_index(name), report);
}

void color_picker::select_row(int index, change_report report) {
    // Compared before setCurrentIndex replaces the old row. On row 3, selecting 3 again emits
    // nothing with if_changed but emits 3 with always.
    const bool changed = index != currentIndex();
    setCurrentIndex(index);
    if (report == change_report::always || (report == change_report::if_changed && changed)) {
        emit row_changed(currentIndex());
    }
}

}  // namespace orvane::ui
