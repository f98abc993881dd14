#include <gtest/gtest.h>

#include "app/preferences.h"
#include "support/pdf_tools.h"

namespace orvane {

TEST(load_preferences, without_pref_txt_takes_the_defaults_and_an_empty_start_unit) {
    test::temp_folder t;
    app_state state;
    state.pref_folder = t / "pref.txt";
    state.view_imposed = true;
    state.ignore_bookmarks = false;
    load_preferences(state);
    EXPECT_EQ(state.pref_unit, "mm");
    EXPECT_EQ(state.start_units, "");
    EXPECT_TRUE(state.ignore_bookmarks);
    EXPECT_TRUE(state.start_ignore_bookmarks);
    EXPECT_FALSE(state.view_imposed);
    EXPECT_FALSE(state.start_view_imposed);
}

TEST(load_preferences, reads_the_first_line_of_pref_txt) {
    struct row {
        const char* file;
        const char* unit;
        bool ignore_bookmarks;
        bool view_imposed;
    };
    // The boxes open with Ignore Bookmarks ticked and View Imposed PDF clear.
    const row rows[] = {
        {"ignore_bookmarks~0|pref_unit~cm|view_imposed~1\r\n", "cm", false, true},
        {"ignore_bookmarks~1|pref_unit~mm|view_imposed~0\r\n", "mm", true, false},
        {"PREF_UNIT~in|VIEW_IMPOSED~1", "in", true, true},
        {"pref_unit~", "mm", true, false},
        {"colour~red|pref_unit~cm", "cm", true, false},
        {"noitem|pref_unit~in~extra", "in", true, false},
        {"pref_unit~cm\r\npref_unit~in|view_imposed~1\r\n", "cm", true, false},
        {"pref_unit~in\r", "in", true, false},
        {"pref_unit~cm\n", "cm", true, false},
        {"", "mm", true, false},
        {"\r\npref_unit~cm", "mm", true, false},
        {"view_imposed~true|ignore_bookmarks~true", "mm", false, false},
        {"view_imposed~01|ignore_bookmarks~2", "mm", false, true},
        // A unit no conversion knows falls back to millimetres.
        {"pref_unit~pt", "mm", true, false},
        {"pref_unit~CM", "cm", true, false},
    };
    for (const auto& r : rows) {
        test::temp_folder t;
        test::write_bytes(t / "pref.txt", r.file);
        app_state state;
        state.pref_folder = t / "pref.txt";
        load_preferences(state);
        EXPECT_EQ(state.pref_unit, r.unit) << r.file;
        EXPECT_EQ(state.start_units, r.unit) << r.file;
        EXPECT_EQ(state.ignore_bookmarks, r.ignore_bookmarks) << r.file;
        EXPECT_EQ(state.start_ignore_bookmarks, r.ignore_bookmarks) << r.file;
        EXPECT_EQ(state.view_imposed, r.view_imposed) << r.file;
        EXPECT_EQ(state.start_view_imposed, r.view_imposed) << r.file;
    }
}

TEST(unit_row, maps_units_to_popup_rows_ignoring_case) {
    EXPECT_EQ(unit_row("mm"), 0);
    EXPECT_EQ(unit_row("IN"), 1);
    EXPECT_EQ(unit_row("cm"), 2);
    EXPECT_EQ(unit_row("pt"), -1);
    EXPECT_EQ(unit_row(""), -1);
}

}  // namespace orvane
