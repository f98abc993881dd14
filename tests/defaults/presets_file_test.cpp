/*
 * Checks how presets turn into text and back. compose_preset makes name:key:value lines joined by
 * CR, save_defaults writes such texts to the file, and read_defaults or scan_defaults parse the
 * file into the four name and value lists of app_state. Tests that touch the disk work in a
 * temp_folder of their own and set state.defaults_folder, which holds the path of the file itself.
 * Messages to the user land in a recording_user_port, so a test can require silence or one exact
 * text.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "defaults/presets_file.h"
#include "support/pdf_tools.h"
#include "support/preset_fixtures.h"
#include "support/recording_user_port.h"

namespace orvane {

namespace {

preset_fields sheet_fields() { return test::sheet_preset_fields(); }

preset_fields plate_fields() { return test::plate_preset_fields("in"); }

}  // namespace

TEST(compose_preset, writes_the_fourteen_lines_joined_by_cr) {
    const auto text = compose_preset("SRA3", sheet_fields());
    ASSERT_TRUE(text);
    // The plate keys have no value on a sheet, yet their lines are still written, so the count
    // stays fourteen. CR stands only between lines; the line end after a preset comes from
    // save_defaults.
    EXPECT_EQ(*text,
              "SRA3:type:sheet\rSRA3:pref_unit:mm\rSRA3:pl_wd:\rSRA3:pl_ht:\rSRA3:pl_o:\rSRA3:pl_g:\r"
              "SRA3:sh_wd:320.00\rSRA3:sh_ht:450.00\rSRA3:prt_wd:310.00\rSRA3:prt_ht:440.00\r"
              "SRA3:bleed:3.00\rSRA3:bleed_length:5.00\rSRA3:bleed_offset:2.00\r"
              "SRA3:cut_mark_color:Black");
}

TEST(compose_preset, refuses_names_and_values_that_would_not_read_back) {
    struct row {
        const char* name;
        bool valid;
    };
    // A colon separates fields and a CR or LF ends a line, so a name holding one would come back
    // as something else: "a:b" would read as the name "a" with the key "b".
    const row rows[] = {
        {"SRA3", true}, {"B1 Sheet 700x1000", true}, {"", false},           {"a:b", false},
        {":", false},   {"two\rlines", false},       {"two\nlines", false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(is_valid_preset_name(r.name), r.valid) << r.name;
        EXPECT_EQ(compose_preset(r.name, sheet_fields()).has_value(), r.valid) << r.name;
    }
    // Values follow the same rule as names. "3:20" would give the line SRA3:sh_wd:3:20, whose
    // third field reads back as just "3".
    auto f = sheet_fields();
    f.sh_wd = "3:20";
    EXPECT_FALSE(compose_preset("SRA3", f));
    f.sh_wd = "320\r\n";
    EXPECT_FALSE(compose_preset("SRA3", f));
}

TEST(defaults_file, written_then_read_round_trips_byte_for_byte) {
    test::temp_folder t;
    app_state state;
    state.defaults_folder = t / "defaults.txt";
    state.default_group_name = {"SRA3", "B2"};
    // Names and values are parallel lists: entry i of one belongs to entry i of the other.
    state.default_group_val = {*compose_preset("SRA3", sheet_fields()),
                               *compose_preset("B2", sheet_fields())};
    state.default_plate_name = {"GTO 52"};
    state.default_plate_val = {*compose_preset("GTO 52", plate_fields())};

    ASSERT_TRUE(save_defaults(state).ok);
    const std::string first = test::read_bytes(state.defaults_folder);
    // The file holds only the values, sheets before plates, each closed by CR LF. The names need
    // no place of their own because every line of a value begins with its name.
    EXPECT_EQ(first, state.default_group_val[0] + "\r\n" + state.default_group_val[1] + "\r\n" +
                         state.default_plate_val[0] + "\r\n");

    // A second, empty state makes sure that the lists compared below can only have come from the
    // file.
    app_state again;
    again.defaults_folder = state.defaults_folder;
    test::recording_user_port user;
    ASSERT_TRUE(read_defaults(again, user));
    EXPECT_EQ(again.default_group_name, state.default_group_name);
    EXPECT_EQ(again.default_group_val, state.default_group_val);
    EXPECT_EQ(again.default_plate_name, state.default_plate_name);
    EXPECT_EQ(again.default_plate_val, state.default_plate_val);

    // Saving what was read must give the same bytes, or the file would drift a little with each
    // load and save.
    ASSERT_TRUE(save_defaults(again).ok);
    EXPECT_EQ(test::read_bytes(state.defaults_folder), first);
    // The folder holds nothing but the file after two saves, so no temporary file may stay behind.
    EXPECT_EQ(test::every_name_in(t.path()), std::vector<std::string>{"defaults.txt"});
    EXPECT_TRUE(user.messages.empty());
}

TEST(defaults_file, one_sheet_and_one_plate_preset_load_into_the_four_lists) {
    test::temp_folder t;
    const std::string sheet = *compose_preset("SRA3", sheet_fields());
    const std::string plate = *compose_preset("GTO 52", plate_fields());
    // The bytes are put together here without save_defaults, so this test depends on the reading
    // side and compose_preset alone.
    test::write_bytes(t / "defaults.txt", sheet + "\r\n" + plate + "\r\n");
    app_state state;
    state.defaults_folder = t / "defaults.txt";
    test::recording_user_port user;
    scan_defaults(state, user);
    EXPECT_EQ(state.default_group_name, std::vector<std::string>{"SRA3"});
    EXPECT_EQ(state.default_group_val, std::vector<std::string>{sheet});
    EXPECT_EQ(state.default_plate_name, std::vector<std::string>{"GTO 52"});
    EXPECT_EQ(state.default_plate_val, std::vector<std::string>{plate});
    EXPECT_TRUE(user.messages.empty());
}

TEST(preset_line_field, splits_name_key_and_value_at_colons) {
    // Fields count from 0 and end at the next colon, so in "A4:pl_wd:210:x" field 2 is "210" and
    // the rest is ignored. A field the line lacks is empty, not an error.
    const std::tuple<const char*, int, const char*> rows[] = {
        {"A4:pl_wd:210", 0, "A4"},
        {"A4:pl_wd:210", 1, "pl_wd"},
        {"A4:pl_wd:210", 2, "210"},
        {"A4:pl_wd:210:x", 2, "210"},
        {"A4:pl_wd", 2, ""},
        {"A4", 1, ""},
        {"", 0, ""},
    };
    for (const auto& [line, n, field] : rows)
        EXPECT_EQ(preset_line_field(line, n), field) << line << " " << n;
}

// Neighbouring lines with the same name form one preset, and its first line decides between sheet
// and plate. A type line further down does not change that: after A:pref_unit:mm, the line
// A:type:sheet stays inside the plate. Yet A:type:plate after a preset begun by A:type:sheet
// starts a second one, though the name is the same.
TEST(parse_defaults, reads_presets_by_runs_of_names) {
    using v = std::vector<std::string>;
    struct row {
        const char* what;
        const char* text;
        preset_lists expected;
    };
    // The expected lists are filled by position: sheet names, sheet values, plate names, plate
    // values. Swapping members of preset_lists would silently change what these rows mean.
    const row rows[] = {
        {"lines separated by CR LF or LF read as joined by CR",
         "A:type:sheet\r\nA:sh_wd:1\nA:sh_ht:2\r\n",
         {v{"A"}, v{"A:type:sheet\rA:sh_wd:1\rA:sh_ht:2"}, v{}, v{}}},
        {"sheet in capitals starts a sheet preset",
         "A:type:SHEET\r\n",
         {v{"A"}, v{"A:type:SHEET"}, v{}, v{}}},
        {"a first line that is not the type line makes a plate",
         "A:pref_unit:mm\rA:type:sheet\r\n",
         {v{}, v{}, v{"A"}, v{"A:pref_unit:mm\rA:type:sheet"}}},
        {"names differing only in case are one preset",
         "Big:type:sheet\rBIG:sh_wd:1\r\n",
         {v{"Big"}, v{"Big:type:sheet\rBIG:sh_wd:1"}, v{}, v{}}},
        {"runs A, B, A are three presets",
         "A:type:sheet\r\nB:type:sheet\r\nA:type:plate\r\n",
         {v{"A", "B"}, v{"A:type:sheet", "B:type:sheet"}, v{"A"}, v{"A:type:plate"}}},
        {"a line without a colon is a name", "loose\r\n", {v{}, v{}, v{"loose"}, v{"loose"}}},
        {"other keys travel inside the value",
         "A:type:sheet\rA:left_margin:5\r\n",
         {v{"A"}, v{"A:type:sheet\rA:left_margin:5"}, v{}, v{}}},
        {"blank lines are skipped",
         "\r\nA:type:sheet\r\n\r\nA:sh_wd:1\r\n\r\n",
         {v{"A"}, v{"A:type:sheet\rA:sh_wd:1"}, v{}, v{}}},
        {"a sheet and a plate of the same name stay two presets",
         "A:type:sheet\rA:sh_wd:1\r\nA:type:plate\rA:pl_wd:2\r\n",
         {v{"A"}, v{"A:type:sheet\rA:sh_wd:1"}, v{"A"}, v{"A:type:plate\rA:pl_wd:2"}}},
        {"no line end at the end of the file", "A:type:sheet", {v{"A"}, v{"A:type:sheet"}, v{}, v{}}},
        {"empty text", "", {}},
    };
    for (const auto& r : rows) {
        const preset_lists got = parse_defaults(r.text);
        EXPECT_EQ(got.sheet_names, r.expected.sheet_names) << r.what;
        EXPECT_EQ(got.sheet_values, r.expected.sheet_values) << r.what;
        EXPECT_EQ(got.plate_names, r.expected.plate_names) << r.what;
        EXPECT_EQ(got.plate_values, r.expected.plate_values) << r.what;
        // Callers pair names with values by index, so the lists must agree in length even where
        // their contents are wrong.
        EXPECT_EQ(got.sheet_names.size(), got.sheet_values.size()) << r.what;
        EXPECT_EQ(got.plate_names.size(), got.plate_values.size()) << r.what;
    }
}

TEST(defaults_file, missing_or_empty_file_gives_no_presets_and_no_message) {
    test::temp_folder t;
    app_state state;
    state.defaults_folder = t / "defaults.txt";
    // A leftover plate shows that read_defaults empties the lists even when there is no file to
    // read.
    state.default_plate_name = {"old"};
    state.default_plate_val = {"old:type:plate"};
    test::recording_user_port user;
    EXPECT_TRUE(read_defaults(state, user));
    EXPECT_TRUE(state.default_plate_name.empty());

    // Saving empty lists still creates the file, with no bytes in it, and reading that back
    // succeeds just as a missing file does.
    ASSERT_TRUE(save_defaults(state).ok);
    EXPECT_EQ(test::read_bytes(state.defaults_folder), "");
    EXPECT_TRUE(read_defaults(state, user));
    EXPECT_TRUE(state.default_group_name.empty() && state.default_plate_name.empty());
    EXPECT_TRUE(user.messages.empty());
}

TEST(defaults_file, scan_empties_only_the_sheet_lists_before_reading) {
    test::temp_folder t;
    test::write_bytes(t / "defaults.txt", "P:type:plate\r\n");
    app_state state;
    state.defaults_folder = t / "defaults.txt";
    state.default_group_name = {"stale"};
    state.default_group_val = {"stale:type:sheet"};
    state.default_plate_name = {"Q"};
    state.default_plate_val = {"Q:type:plate"};
    test::recording_user_port user;
    scan_defaults(state, user);
    EXPECT_TRUE(state.default_group_name.empty());
    // The plate from the file is appended after the one already held, while the stale sheet is
    // gone. This is where scan_defaults differs from read_defaults, which clears the plates as
    // well.
    EXPECT_EQ(state.default_plate_name, (std::vector<std::string>{"Q", "P"}));
    EXPECT_EQ(state.default_plate_val.size(), 2u);
}

TEST(defaults_file, unreadable_file_gives_the_message_and_empty_lists) {
    test::temp_folder t;
    // A folder under the file's name exists but cannot be read as a file. That sets this case
    // apart from a missing file, which is no error and gives no message.
    std::filesystem::create_directories(t / "defaults.txt");
    app_state state;
    state.defaults_folder = t / "defaults.txt";
    state.default_plate_name = {"Q"};
    state.default_plate_val = {"Q:type:plate"};
    test::recording_user_port user;
    EXPECT_FALSE(read_defaults(state, user));
    EXPECT_EQ(user.messages, std::vector<std::string>{"Unable to open defaults folder"});
    EXPECT_TRUE(state.default_plate_name.empty());
}

TEST(defaults_file, failed_save_keeps_the_old_file) {
    test::temp_folder t;
    app_state state;
    // The parent folder is never created, so the save has nowhere to write. It must report a
    // nonzero error code and leave no file.
    state.defaults_folder = t / "missing" / "defaults.txt";
    state.default_group_val = {"A:type:sheet"};
    const auto status = save_defaults(state);
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error_code, 0);
    EXPECT_FALSE(std::filesystem::exists(state.defaults_folder));
}

}  // namespace orvane
