/*
 * Drives the button logic of the main menu without a window, using an app_state and a port that
 * records messages. press_menu_button tells the caller what to do next, and a press that opens a
 * window also adds its key to state.openwindows. The key stays until release_window takes it out,
 * and while it is listed the same button opens nothing. Button 199 goes through the same call, but
 * ends a recording when one is running and no window is open.
 */
#include <gtest/gtest.h>

#include "app/launcher.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane {

TEST(main_menu_catalogue, holds_34_buttons_with_indices_100_to_131_199_and_200) {
    EXPECT_EQ(menu_entries().size(), 34u);
    // The 32 indices from 100 to 131 plus 199 and 200 make the 34. The loop below probes the
    // values next to each gap, where a wrong range check would show.
    for (int i = 100; i <= 131; ++i) EXPECT_NE(find_menu_entry(i), nullptr) << i;
    EXPECT_NE(find_menu_entry(199), nullptr);
    EXPECT_NE(find_menu_entry(200), nullptr);
    for (int i : {99, 132, 198, 201, 0, -1}) EXPECT_EQ(find_menu_entry(i), nullptr) << i;
}

TEST(launcher, opens_a_tool_once_and_releases_its_key) {
    app_state state;
    test::recording_user_port user;
    // Set by hand before both presses, since a press has to clear the flag even when it opens
    // nothing.
    state.filter_warning = true;
    auto r = press_menu_button(state, 104, "SCRIPT", user);
    EXPECT_EQ(r.what, menu_press::open_window);
    // A null entry has to end the test here, because the next line reads through the pointer.
    ASSERT_NE(r.entry, nullptr);
    EXPECT_EQ(r.entry->title, "Impose Single Copy");
    EXPECT_EQ(state.openwindows, std::vector<std::string>{"single_copy"});
    EXPECT_FALSE(state.filter_warning);

    state.filter_warning = true;
    r = press_menu_button(state, 104, "SCRIPT", user);
    EXPECT_EQ(r.what, menu_press::nothing);
    EXPECT_EQ(state.openwindows, std::vector<std::string>{"single_copy"});
    EXPECT_FALSE(state.filter_warning);

    release_window(state, "single_copy");
    EXPECT_TRUE(state.openwindows.empty());
    EXPECT_TRUE(user.messages.empty());
}

TEST(launcher, signature_button_shares_the_key_of_the_full_signature_window) {
    app_state state;
    test::recording_user_port user;
    // Button 119 would add this same key, so the press is refused and the list keeps its one
    // entry.
    state.openwindows = {"Signature"};
    EXPECT_EQ(press_menu_button(state, 119, "SCRIPT", user).what, menu_press::nothing);
    EXPECT_EQ(state.openwindows.size(), 1u);
}

TEST(launcher, pdf_view_only_shows_its_message_and_unknown_indices_do_nothing) {
    app_state state;
    test::recording_user_port user;
    EXPECT_EQ(press_menu_button(state, 200, "SCRIPT", user).what, menu_press::nothing);
    // The second press shows that the message comes again: button 200 lists no key that could
    // block it.
    EXPECT_EQ(press_menu_button(state, 200, "SCRIPT", user).what, menu_press::nothing);
    EXPECT_EQ(user.messages,
              (std::vector<std::string>{"Only available on Mac OS", "Only available on Mac OS"}));
    EXPECT_TRUE(state.openwindows.empty());
    state.filter_warning = true;
    EXPECT_EQ(press_menu_button(state, 132, "SCRIPT", user).what, menu_press::nothing);
    EXPECT_FALSE(state.filter_warning);
}

TEST(launcher, stop_script_ends_the_recording_and_writes_the_script) {
    test::temp_folder t;
    app_state state;
    test::recording_user_port user;
    state.run_mode = "n";
    state.script_file_out.open(t / "job.sts", false);
    state.script_file_out.write_line("Description~job");
    // Stopping closes the output, so the bytes can be read back at once. They show that write_line
    // adds the CR LF itself.
    const auto r = press_menu_button(state, 199, "STOP SCRIPT", user);
    EXPECT_EQ(r.what, menu_press::recording_stopped);
    EXPECT_TRUE(state.run_mode.empty());
    EXPECT_FALSE(state.script_file_out.is_open());
    EXPECT_EQ(test::read_bytes(t / "job.sts"), "Description~job\r\n");
    EXPECT_TRUE(state.openwindows.empty());

    EXPECT_EQ(press_menu_button(state, 199, "script", user).what, menu_press::open_window);
    EXPECT_EQ(state.openwindows, std::vector<std::string>{"script"});
}

// STOP SCRIPT while a tool window is open says why it does not stop: the
// recording goes on, and the window's step still reaches the script.
TEST(launcher, stop_script_with_a_window_open_says_why_and_keeps_recording) {
    test::temp_folder t;
    app_state state;
    test::recording_user_port user;
    state.run_mode = "n";
    state.script_file_out.open(t / "job.sts", false);
    state.script_file_out.write_line("Description~job");
    state.openwindows = {"ups"};
    const auto r = press_menu_button(state, 199, "STOP SCRIPT", user);
    EXPECT_EQ(r.what, menu_press::nothing);
    EXPECT_EQ(user.messages,
              std::vector<std::string>{"Please close all open windows before stopping the script."});
    EXPECT_EQ(state.run_mode, "n");
    EXPECT_TRUE(state.script_file_out.is_open());
    EXPECT_EQ(state.openwindows, std::vector<std::string>{"ups"});
    // Clearing the list stands for closing the window.
    state.openwindows.clear();
    EXPECT_EQ(press_menu_button(state, 199, "STOP SCRIPT", user).what, menu_press::recording_stopped);
}

}  // namespace orvane
