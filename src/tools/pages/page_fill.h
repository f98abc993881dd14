#pragma once
// The fill colour popup of the page tools that add page area (scale and
// resize): what a row gives and how a step records and replays the row.

#include <cmath>
#include <string>

#include "frame/settings_table.h"
#include "geometry/colors.h"
#include "geometry/number_text.h"

namespace orvane {

// The CMYK text of a fill popup row; empty for "Custom" (the window asks
// its own picker) and for a row the popup does not have.
inline std::string fill_row_cmyk(int row) {
    if (row < 0 || row >= static_cast<int>(geometry::color_rows.size()) || row == geometry::custom_row)
        return {};
    return std::string(geometry::color_row_cmyk(row));
}

// The popup's row in a step, set through the form's `set_row`; a replayed
// row the popup does not have is left alone.
template <typename Settings, typename Form>
scripts::setting_row<Settings, Form> fill_row_setting(std::string_view key, int Settings::*member,
                                                      void (Form::*set_row)(int)) {
    return scripts::setting_rows<Settings, Form>::index(
        key, member,
        [set_row](Form& f, const std::string& v) {
            const double row = std::trunc(geometry::read_number(v));
            if (row >= 0 && row < static_cast<double>(geometry::color_rows.size()))
                (f.*set_row)(static_cast<int>(row));
        },
        static_cast<int>(geometry::color_rows.size()));
}

}  // namespace orvane
