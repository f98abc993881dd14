/*
 * Runs start_up inside temporary folders and compares its three outputs: the returned result, the
 * app_state it fills and the messages the user port records. Each test builds its own folder,
 * state and port, so the tests share nothing and can run in any order. Where the disk matters,
 * tree lists the whole folder, so an unexpected file fails a test just as a missing one does.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/startup.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Every entry below a folder, files and folders, as relative paths.
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // The trailing slash tells a folder from a file of the same name: "data/" is a folder,
        // "data" a file.
        out.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    }
    // Directory iteration has no specified order, so the list is sorted before it can be compared
    // with a literal one.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(start_up, first_start_creates_settings_and_scripts_folders_and_no_file) {
    test::temp_folder t;
    // Neither "data" nor the folder below it exists yet, so start_up has to create a chain of
    // folders, not just the last one.
    const base::folders where{t / "data" / "Orvane PDF", t.path()};
    app_state state;
    test::recording_user_port user;

    const auto out = start_up(state, where, user);

    EXPECT_TRUE(out.installed);
    EXPECT_EQ(out.title, "Orvane PDF Utilities - Version : 2.0.30 - 64 Bit");
    EXPECT_EQ(tree(t / "data"), (std::vector<std::string>{"Orvane PDF/", "Orvane PDF/scripts/"}));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(state.settings_ready);

    EXPECT_EQ(state.actual_product_name, "Orvane PDF");
    EXPECT_EQ(state.actual_product_version, "2.0.30");
    // The build type carries its own separator, which is why the title ends in " - 64 Bit".
    EXPECT_EQ(state.build_type, " - 64 Bit");
    EXPECT_FALSE(state.copyright.empty());
    EXPECT_TRUE(state.openwindows.empty());
    EXPECT_TRUE(state.run_mode.empty());
    EXPECT_TRUE(state.files.empty());
    EXPECT_FALSE(state.wait);
    EXPECT_FALSE(state.filter_warning);
    EXPECT_EQ(state.freq, 50);
    EXPECT_EQ(state.filters, (std::vector<std::string>{"FlateDecode", "ASCIIHexDecode", "ASCII85Decode",
                                                       "LZWDecode", "RunLengthDecode"}));
    EXPECT_EQ(state.unit_array, (std::vector<std::string>{"mm", "in", "cm"}));
    EXPECT_TRUE(state.default_group_name.empty());
    EXPECT_TRUE(state.default_plate_name.empty());

    // Preferences without pref.txt.
    EXPECT_EQ(state.pref_unit, "mm");
    // Without pref.txt the unit in use falls back to "mm" while start_units stays empty; a unit
    // read from the file sets both, as the preferences test below shows.
    EXPECT_EQ(state.start_units, "");
    EXPECT_TRUE(state.ignore_bookmarks);
    EXPECT_FALSE(state.view_imposed);

    const fs::path s = where.settings;
    // Despite their names these fields hold full file paths; only scripts_folder is the path of a
    // folder.
    EXPECT_EQ(state.defaults_folder, s / "defaults.txt");
    EXPECT_EQ(state.pref_folder, s / "pref.txt");
    EXPECT_EQ(state.album_desc_folder, s / "album_desc.txt");
    EXPECT_EQ(state.plate_desc_folder, s / "plate_desc.txt");
    EXPECT_EQ(state.opa_pref_folder, s / "opa_pref.txt");
    EXPECT_EQ(state.crop_folder, s / "crop.txt");
    EXPECT_EQ(state.scripts_folder, s / "scripts");
    EXPECT_EQ(state.album_formats_folder, s / "album_format.txt");
}

TEST(start_up, existing_settings_folder_gets_missing_scripts_folder_and_lists_are_reset) {
    test::temp_folder t;
    fs::create_directories(t / "Orvane PDF");
    const base::folders where{t / "Orvane PDF", t.path()};
    app_state state;
    // Leftovers from earlier use are planted here, because a fresh state could not show that
    // start_up clears them.
    state.openwindows = {"ups"};
    state.run_mode = "n";
    test::recording_user_port user;

    ASSERT_TRUE(start_up(state, where, user).installed);
    EXPECT_TRUE(fs::is_directory(t / "Orvane PDF" / "scripts"));
    EXPECT_TRUE(state.openwindows.empty());
    EXPECT_TRUE(state.run_mode.empty());
}

TEST(start_up, a_build_that_is_not_final_says_beta_version) {
    test::temp_folder t;
    app_state state;
    test::recording_user_port user;
    version_data beta{2, 0, 30, release_stage_code::beta, 0};
    const auto out = start_up(state, base::folders{t / "Orvane PDF", t.path()}, user, beta);
    EXPECT_EQ(out.title, "Orvane PDF Utilities - Beta Version : 2.0.30 - 64 Bit");
}

TEST(start_up, settings_folder_that_cannot_be_made_stops_with_one_message_and_writes_nothing) {
    test::temp_folder t;
    // A plain file in the place of a parent folder makes creation fail whatever rights the user
    // running the test has.
    test::write_bytes(t / "data", "a file where the data folder should be");
    app_state state;
    test::recording_user_port user;

    const auto out = start_up(state, base::folders{t / "data" / "Orvane PDF", t.path()}, user);

    EXPECT_FALSE(out.installed);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Unable to install application."});
    EXPECT_TRUE(user.questions.empty());
    // A failed start leaves the state unfilled: no paths, no filter list and no ready flag.
    EXPECT_FALSE(state.settings_ready);
    EXPECT_TRUE(state.pref_folder.empty());
    EXPECT_TRUE(state.filters.empty());
    // The missing slash shows that "data" is still a file, with nothing created beside it.
    EXPECT_EQ(tree(t.path()), std::vector<std::string>{"data"});
}

TEST(start_up, loads_presets_and_preferences_from_the_settings_folder) {
    test::temp_folder t;
    const fs::path s = t / "Orvane PDF";
    fs::create_directories(s / "scripts");
    // A record ends in "\r\n" while the fields inside it are parted by a lone "\r", so splitting
    // at every "\r" would break one preset into several.
    test::write_bytes(s / "defaults.txt",
                      "SRA3:type:sheet\rSRA3:pref_unit:mm\rSRA3:sh_wd:320.00\r\n"
                      "GTO:type:plate\rGTO:pref_unit:mm\rGTO:pl_wd:510.00\r\n");
    // Each value is the opposite of what the test without pref.txt expects, so a fallback cannot
    // pass for a value that was read.
    test::write_bytes(s / "pref.txt", "ignore_bookmarks~0|pref_unit~cm|view_imposed~1\r\n");
    app_state state;
    test::recording_user_port user;

    ASSERT_TRUE(start_up(state, base::folders{s, t.path()}, user).installed);

    // The type field picks the list: "sheet" goes to the group lists, "plate" to the plate lists.
    // Names and values sit at matching positions, and a stored value keeps its inner "\r" but
    // loses the closing "\r\n".
    EXPECT_EQ(state.default_group_name, std::vector<std::string>{"SRA3"});
    EXPECT_EQ(state.default_group_val,
              std::vector<std::string>{"SRA3:type:sheet\rSRA3:pref_unit:mm\rSRA3:sh_wd:320.00"});
    EXPECT_EQ(state.default_plate_name, std::vector<std::string>{"GTO"});
    EXPECT_EQ(state.default_plate_val,
              std::vector<std::string>{"GTO:type:plate\rGTO:pref_unit:mm\rGTO:pl_wd:510.00"});
    EXPECT_EQ(state.pref_unit, "cm");
    EXPECT_EQ(state.start_units, "cm");
    EXPECT_FALSE(state.ignore_bookmarks);
    EXPECT_TRUE(state.view_imposed);
    EXPECT_TRUE(user.messages.empty());
    // Reading changed nothing on disk.
    EXPECT_EQ(tree(s), (std::vector<std::string>{"defaults.txt", "pref.txt", "scripts/"}));
}

TEST(start_up, unreadable_defaults_file_is_reported_and_start_up_goes_on) {
    test::temp_folder t;
    const fs::path s = t / "Orvane PDF";
    fs::create_directories(s / "defaults.txt");  // exists, but cannot be read as a file
    app_state state;
    test::recording_user_port user;

    EXPECT_TRUE(start_up(state, base::folders{s, t.path()}, user).installed);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Unable to open defaults folder"});
    EXPECT_TRUE(state.default_group_name.empty());
    EXPECT_EQ(state.pref_unit, "mm");
    // The unit list is still filled, so the failed read did not cut the rest of the setup short.
    EXPECT_EQ(state.unit_array.size(), 3u);
}

}  // namespace orvane
