/*
 * Follows the preferences from start to close: load_preferences reads pref.txt into app_state,
 * change_unit alters the unit in between, and close_preferences offers to save. Loading also fills
 * a start_ value beside each current one, and a difference between the two is what makes closing
 * ask. state.pref_folder holds the path of the file itself, despite its name, and has to be set
 * before loading. Questions and messages go to a recording port whose answers are queued
 * beforehand.
 */
#include <gtest/gtest.h>

#include "app/preferences.h"
#include "support/pdf_tools.h"

namespace orvane {

TEST(load_preferences, without_pref_txt_takes_the_defaults_and_an_empty_start_unit) {
    test::temp_folder t;
    app_state state;
    state.pref_folder = t / "pref.txt";
    // Both flags start opposite to their defaults, so the test shows that loading resets them.
    state.view_imposed = true;
    state.ignore_bookmarks = false;
    load_preferences(state);
    EXPECT_EQ(state.pref_unit, "mm");
    // The empty start unit differs from mm, so closing asks to save even when the user has touched
    // nothing.
    EXPECT_EQ(state.start_units, "");
    EXPECT_TRUE(state.ignore_bookmarks);
    EXPECT_TRUE(state.start_ignore_bookmarks);
    EXPECT_FALSE(state.view_imposed);
    EXPECT_FALSE(state.start_view_imposed);
}

TEST(load_preferences, reads_the_first_line_of_pref_txt) {
    // Names ignore case, and unknown names or items without a tilde are passed over. Only the
    // first line counts, so an empty first line gives the defaults. In pref_unit~in~extra the
    // third part is dropped.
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
    // A flag is on only for the number 1: view_imposed~01 turns it on, while ignore_bookmarks~2
    // and the word true turn theirs off. Folder and state are new for each row, so nothing carries
    // over.
    for (const auto& r : rows) {
        test::temp_folder t;
        test::write_bytes(t / "pref.txt", r.file);
        app_state state;
        state.pref_folder = t / "pref.txt";
        load_preferences(state);
        EXPECT_EQ(state.pref_unit, r.unit) << r.file;
        // Once the file exists, even an empty one, the start unit equals the unit in force. For pt
        // both are mm.
        EXPECT_EQ(state.start_units, r.unit) << r.file;
        EXPECT_EQ(state.ignore_bookmarks, r.ignore_bookmarks) << r.file;
        EXPECT_EQ(state.start_ignore_bookmarks, r.ignore_bookmarks) << r.file;
        EXPECT_EQ(state.view_imposed, r.view_imposed) << r.file;
        EXPECT_EQ(state.start_view_imposed, r.view_imposed) << r.file;
    }
}

TEST(unit_row, maps_units_to_popup_rows_ignoring_case) {
    // An unknown or empty unit gives -1, not the row of the default unit.
    EXPECT_EQ(unit_row("mm"), 0);
    EXPECT_EQ(unit_row("IN"), 1);
    EXPECT_EQ(unit_row("cm"), 2);
    EXPECT_EQ(unit_row("pt"), -1);
    EXPECT_EQ(unit_row(""), -1);
}

}  // namespace orvane

#include "support/recording_user_port.h"

namespace orvane {

TEST(change_unit, changes_the_unit_unless_a_window_is_open) {
    app_state state;
    test::recording_user_port user;
    state.pref_unit = "mm";
    EXPECT_EQ(change_unit(state, "in", user), 1);
    EXPECT_EQ(state.pref_unit, "in");
    state.openwindows = {"ups"};
    // The result is the row to show afterwards. The refused cm gives 1, the row of in, and not 2.
    EXPECT_EQ(change_unit(state, "cm", user), 1);
    EXPECT_EQ(state.pref_unit, "in");
    EXPECT_EQ(user.messages,
              std::vector<std::string>{"Please close all open windows before changing units."});
    // The row of the unit in force is taken without a message.
    EXPECT_EQ(change_unit(state, "in", user), 1);
    EXPECT_EQ(user.messages.size(), 1u);
}

}  // namespace orvane

namespace orvane {

namespace {

// A state as the start-up leaves it, on a settings folder with the given
// pref.txt (nullptr: no file).
app_state started(const test::temp_folder& t, const char* pref) {
    if (pref) test::write_bytes(t / "pref.txt", pref);
    app_state state;
    state.pref_folder = t / "pref.txt";
    // Marks the start as successful. The test of a failed start leaves this out and expects no
    // question.
    state.settings_ready = true;
    load_preferences(state);
    return state;
}

}  // namespace

TEST(close_preferences, without_pref_txt_asks_and_yes_writes_the_defaults) {
    test::temp_folder t;
    app_state state = started(t, nullptr);
    test::recording_user_port user;
    user.answers = {true};
    close_preferences(state, user);
    EXPECT_EQ(user.questions, std::vector<std::string>{"Save Preferences ?"});
    EXPECT_TRUE(state.pref_change);
    EXPECT_EQ(test::read_bytes(t / "pref.txt"), "ignore_bookmarks~1|pref_unit~mm|view_imposed~0\r\n");
    EXPECT_EQ(test::every_name_in(t.path()), std::vector<std::string>{"pref.txt"});
}

TEST(close_preferences, without_pref_txt_no_writes_nothing_and_the_next_start_asks_again) {
    test::temp_folder t;
    // Both rounds share the folder but take a new state, as two starts of the program would. A
    // refusal leaves no file, so the second round asks again.
    for (int start = 0; start < 2; ++start) {
        app_state state = started(t, nullptr);
        test::recording_user_port user;
        user.answers = {false};
        close_preferences(state, user);
        EXPECT_EQ(user.questions.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(t / "pref.txt"));
    }
}

TEST(close_preferences, asks_only_when_unit_or_view_output_changed) {
    struct row {
        const char* what;
        const char* unit;  // unit at close
        bool view;         // view-output tick at close
        bool ignore;       // ignore-bookmarks tick at close
        bool asks;
    };
    // A change to any of the three values asks, Ignore Bookmarks included. Units are compared
    // without regard to case, so CM against the loaded cm is no change.
    const row rows[] = {
        {"nothing changed", "cm", true, false, false},
        {"unit changed and back", "CM", true, false, false},
        {"ignore bookmarks changed", "cm", true, true, true},
        {"unit changed", "in", true, false, true},
        {"view output changed", "cm", false, false, true},
    };
    for (const auto& r : rows) {
        test::temp_folder t;
        const std::string before = "ignore_bookmarks~0|pref_unit~cm|view_imposed~1\r\n";
        app_state state = started(t, before.c_str());
        state.pref_unit = r.unit;
        state.view_imposed = r.view;
        state.ignore_bookmarks = r.ignore;
        test::recording_user_port user;
        user.answers = {true};
        close_preferences(state, user);
        EXPECT_EQ(user.questions.size(), r.asks ? 1u : 0u) << r.what;
        // After a question the file must hold the values at close, for example pref_unit~in in the
        // row with the changed unit. Without one it must stay byte for byte as it was.
        const std::string expected = r.asks ? preferences_line(state) + "\r\n" : before;
        EXPECT_EQ(test::read_bytes(t / "pref.txt"), expected) << r.what;
    }
}

TEST(close_preferences, asks_nothing_after_a_start_that_failed) {
    app_state state;
    // This unit differs from the start unit and would bring up the question after a successful
    // start.
    state.pref_unit = "in";
    test::recording_user_port user;
    user.answers = {true};
    close_preferences(state, user);
    EXPECT_TRUE(user.questions.empty());
}

TEST(close_preferences, reports_a_file_that_cannot_be_written) {
    test::temp_folder t;
    app_state state = started(t, nullptr);
    // The path changes after loading, so the question still comes but the write finds no folder.
    state.pref_folder = t / "gone" / "pref.txt";
    test::recording_user_port user;
    user.answers = {true};
    close_preferences(state, user);
    ASSERT_EQ(user.messages.size(), 1u);
    // rfind from position 0 can match only at the beginning, so this tests the prefix and leaves
    // the error number open.
    EXPECT_EQ(user.messages[0].rfind("Unable to save Preferences.\rI/O Error Code : ", 0), 0u);
}

}  // namespace orvane
