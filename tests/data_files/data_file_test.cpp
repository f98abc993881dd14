#include <functional>
#include <gtest/gtest.h>

#include "data_files/data_file.h"
#include "data_files/loaded_data_file.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::data_files {

namespace {

using lines = std::vector<std::string>;

lines read_all(line_source& in) {
    lines out;
    std::string line;
    while (in.read_line(line)) out.push_back(line);
    return out;
}

}  // namespace

TEST(data_file_reading, every_line_end_gives_the_same_records) {
    struct row {
        std::string text;
        lines records;
    };
    const row rows[] = {
        {"a\tb\r\nc\r\n\r\nd", {"a\tb", "c", "", "d"}},
        {"a\tb\r\nc\r\n\r\nd\r\n", {"a\tb", "c", "", "d"}},
        {"a\tb\nc\n\nd\n", {"a\tb", "c", "", "d"}},
        {"a\tb\rc\r\rd\r", {"a\tb", "c", "", "d"}},
        {"\xEF\xBB\xBF"
         "a\tb\r\nc\r\n\r\nd",
         {"a\tb", "c", "", "d"}},
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {" \"q\" \t[x] ", {" \"q\" \t[x] "}},
        // Only a mark at the very start is dropped.
        {"x\r\n\xEF\xBB\xBFy", {"x", "\xEF\xBB\xBFy"}},
    };
    test::temp_folder t;
    for (const auto& r : rows) {
        line_source mem;
        mem.open_text(r.text);
        EXPECT_EQ(read_all(mem), r.records) << r.text;
        test::write_bytes(t / "d.txt", r.text);
        line_source file;
        ASSERT_TRUE(file.open(t / "d.txt").ok);
        EXPECT_EQ(read_all(file), r.records) << r.text;
        EXPECT_TRUE(file.at_end());
        EXPECT_TRUE(file.status().ok);
    }
}

// A spreadsheet's tab-delimited export on Windows is Windows-1252: its lines
// reach the tools in UTF-8, so accented letters print instead of "?".
TEST(data_file_reading, a_file_that_is_no_utf8_is_read_as_windows_1252) {
    struct row {
        const char* why;
        std::string text;
        lines records;
    };
    const row rows[] = {
        {"Windows-1252",
         "Name\tCity\r\nCaf\xE9 M\xFCller\tK\xF6ln\r\n\x80 5\x96\x93"
         "6\x94",
         {"Name\tCity", "Caf\xC3\xA9 M\xC3\xBCller\tK\xC3\xB6ln",
          "\xE2\x82\xAC 5\xE2\x80\x93\xE2\x80\x9C"
          "6\xE2\x80\x9D"}},
        {"UTF-8 stays", "Caf\xC3\xA9\r\n\xE2\x82\xAC", {"Caf\xC3\xA9", "\xE2\x82\xAC"}},
        // One encoding for the whole file: a UTF-8 file that turns bad
        // halfway keeps reading its later lines as UTF-8, the bad byte as
        // U+FFFD, and a Windows-1252 file reads its every line so.
        {"UTF-8 with a bad byte halfway",
         "Jos\xC3\xA9\r\nRen\xC3\xA9"
         "e\r\nM\xFCller\r\nJos\xC3\xA9",
         {"Jos\xC3\xA9",
          "Ren\xC3\xA9"
          "e",
          "M\xEF\xBF\xBDller", "Jos\xC3\xA9"}},
        {"Windows-1252 with one pair that reads as UTF-8",
         "M\xFCller\r\nK\xF6ln\r\n\xC3\xA9t\xE9",
         {"M\xC3\xBCller", "K\xC3\xB6ln", "\xC3\x83\xC2\xA9t\xC3\xA9"}},
        {"Windows-1252 from the first line",
         "Caf\xE9\r\nJos\xC3\xA9\r\nM\xFCller",
         {"Caf\xC3\xA9", "Jos\xC3\x83\xC2\xA9", "M\xC3\xBCller"}},
        {"unassigned code", "a\x81z", {"a\xEF\xBF\xBDz"}},
        // A file marked as UTF-8 stays UTF-8; a bad byte reads as U+FFFD.
        {"marked UTF-8",
         "\xEF\xBB\xBF"
         "Caf\xE9",
         {"Caf\xEF\xBF\xBD"}},
    };
    test::temp_folder t;
    for (const auto& r : rows) {
        line_source mem;
        mem.open_text(r.text);
        EXPECT_EQ(read_all(mem), r.records) << r.why;
        test::write_bytes(t / "d.txt", r.text);
        line_source file;
        ASSERT_TRUE(file.open(t / "d.txt").ok);
        EXPECT_EQ(read_all(file), r.records) << r.why;
        // A file opened again is judged afresh.
        ASSERT_TRUE(file.open(t / "d.txt").ok);
        EXPECT_EQ(read_all(file), r.records) << r.why;
    }
    test::write_bytes(t / "export.txt", "Name\r\nCaf\xE9 M\xFCller\r\n");
    EXPECT_EQ(read_lines(t / "export.txt").lines, (lines{"Name", "Caf\xC3\xA9 M\xC3\xBCller"}));
}

// The encoding is decided over the whole file, also where a character
// stands across the reader's 64 KiB chunks.
TEST(data_file_reading, a_character_across_the_read_buffer_counts_as_utf8) {
    test::temp_folder t;
    const std::size_t chunk = std::size_t{1} << 16;
    std::string text(chunk - 1, 'x');
    text +=
        "\xC3\xA9\r\nRen\xC3\xA9"
        "e\r\nM\xFCller";
    test::write_bytes(t / "d.txt", text);
    line_source in;
    ASSERT_TRUE(in.open(t / "d.txt").ok);
    const lines got = read_all(in);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::string(chunk - 1, 'x') + "\xC3\xA9");
    EXPECT_EQ(got[1],
              "Ren\xC3\xA9"
              "e");
    EXPECT_EQ(got[2], "M\xEF\xBF\xBDller");
}

TEST(data_file_reading, a_cr_lf_across_the_read_buffer_is_one_line_end) {
    test::temp_folder t;
    // The reader takes the file in 64 KiB chunks: put the CR at the last
    // byte of the first chunk and its LF at the first of the next.
    const std::size_t chunk = std::size_t{1} << 16;
    std::string text(chunk - 1, 'x');
    text += "\r\ny\r";
    test::write_bytes(t / "d.txt", text);
    line_source in;
    ASSERT_TRUE(in.open(t / "d.txt").ok);
    const lines got = read_all(in);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string(chunk - 1, 'x'));
    EXPECT_EQ(got[1], "y");
}

TEST(data_file_reading, missing_files_and_folders_are_refused) {
    test::temp_folder t;
    line_source in;
    EXPECT_FALSE(in.open(t / "missing.txt").ok);
    EXPECT_TRUE(in.at_end());
    EXPECT_FALSE(in.open(t.path()).ok);
    const file_lines r = read_lines(t / "missing.txt");
    EXPECT_FALSE(r.status.ok);
    EXPECT_EQ(read_error(t / "missing.txt", r.status).substr(0, 45),
              "Unable to read missing.txt.\rI/O Error Code : ");
}

TEST(data_file_fields, split_at_every_tab_keeping_empty_fields) {
    using v = std::vector<std::string_view>;
    EXPECT_EQ(split_fields(""), v{""});
    EXPECT_EQ(split_fields("a"), v{"a"});
    EXPECT_EQ(split_fields("\ta\t\tb\t"), (v{"", "a", "", "b", ""}));
    EXPECT_EQ(first_field("x y\tz"), "x y");
    EXPECT_EQ(first_field("whole"), "whole");
}

TEST(data_file_writing, cr_lf_between_lines_and_after_a_heading_only) {
    test::temp_folder t;
    struct row {
        std::function<void(data_writer&)> write;
        std::string bytes;
    };
    const row rows[] = {
        {[](data_writer&) {}, ""},
        {[](data_writer& w) { w.line("a"); }, "a"},
        {[](data_writer& w) {
             w.line("a");
             w.line("");
             w.line("b");
         },
         "a\r\n\r\nb"},
        {[](data_writer& w) { w.heading("id"); }, "id\r\n"},
        {[](data_writer& w) {
             w.heading("id");
             w.line("1");
             w.line("2");
         },
         "id\r\n1\r\n2"},
        {[](data_writer& w) {
             w.raw("x\r\n");
             w.end_line();
             w.line("y");
         },
         "x\r\n\r\ny"},
    };
    for (const auto& r : rows) {
        data_writer w(t / "out.txt");
        r.write(w);
        ASSERT_TRUE(w.commit().ok);
        EXPECT_EQ(test::read_bytes(t / "out.txt"), r.bytes);
    }
}

TEST(data_file_writing, nothing_reaches_the_target_until_commit_and_a_bad_folder_fails) {
    test::temp_folder t;
    test::write_bytes(t / "out.txt", "old");
    {
        data_writer w(t / "out.txt");
        w.line("new");
        EXPECT_EQ(test::read_bytes(t / "out.txt"), "old");
    }  // abandoned
    EXPECT_EQ(test::read_bytes(t / "out.txt"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.path()), {}), 1);

    data_writer bad(t / "no" / "out.txt");
    bad.line("x");
    EXPECT_FALSE(bad.commit().ok);
}

TEST(data_file_writing, copy_bytes_keeps_the_file_unchanged) {
    test::temp_folder t;
    const std::string bytes = std::string("a\r\nb\n\xEF\xBB\xBF\0z", 10) + std::string(70'000, 'q');
    test::write_bytes(t / "in.txt", bytes);
    data_writer w(t / "out.txt");
    ASSERT_TRUE(copy_bytes(t / "in.txt", w).ok);
    ASSERT_TRUE(w.commit().ok);
    EXPECT_EQ(test::read_bytes(t / "out.txt"), bytes);
    data_writer w2(t / "out2.txt");
    EXPECT_FALSE(copy_bytes(t / "missing.txt", w2).ok);
}

TEST(loaded_data_file, heading_answered_yes_names_the_fields_and_counts_the_records) {
    test::temp_folder t;
    test::write_bytes(t / "d.txt", "name\tcity\r\nAnn\tRome\r\n\r\nBo\r\n\"Cy\"\tOslo\r\n");
    test::recording_user_port user;
    user.answers = {true};
    loaded_data_file data;
    EXPECT_EQ(load_data_file(data, t / "d.txt", user), "");
    EXPECT_EQ(user.questions, (lines{"name\tcity\rIs this a heading ?"}));
    EXPECT_TRUE(data.loaded);
    EXPECT_EQ(data.head, (lines{"name", "city"}));
    EXPECT_EQ(data.filedata, (lines{"Ann\tRome", "", "Bo", "\"Cy\"\tOslo"}));
    EXPECT_EQ(data.datacount, 4);
    EXPECT_EQ(data_button_caption(data), "Clear Data File");
    EXPECT_EQ(field_list(data), (lines{"Select Field", "name", "city"}));

    clear_data_file(data);
    EXPECT_FALSE(data.loaded);
    EXPECT_TRUE(data.filedata.empty());
    EXPECT_TRUE(data.head.empty());
    EXPECT_EQ(data.datacount, 0);
    EXPECT_EQ(data_button_caption(data), "Select Data File");
}

TEST(loaded_data_file, heading_answered_no_numbers_the_fields_of_the_first_line) {
    test::temp_folder t;
    test::write_bytes(t / "d.txt", "a\tb\tc\rd\te\tf\tg\th\nx\ty");
    test::recording_user_port user;  // answers No
    loaded_data_file data;
    EXPECT_EQ(load_data_file(data, t / "d.txt", user), "");
    EXPECT_EQ(data.head, (lines{"1", "2", "3"}));
    EXPECT_EQ(data.filedata, (lines{"a\tb\tc", "d\te\tf\tg\th", "x\ty"}));
    EXPECT_EQ(data.datacount, 3);
}

TEST(loaded_data_file, files_without_records_and_unreadable_files) {
    test::temp_folder t;
    struct row {
        std::string text;
        bool yes;
        lines head;
        bool asked;
    };
    const row rows[] = {
        {"", false, {}, false},
        {"id\tname\r\n", true, {"id", "name"}, true},
    };
    for (const auto& r : rows) {
        test::write_bytes(t / "d.txt", r.text);
        test::recording_user_port user;
        user.answers = {r.yes};
        loaded_data_file data;
        EXPECT_EQ(load_data_file(data, t / "d.txt", user), "");
        EXPECT_TRUE(data.loaded);
        EXPECT_EQ(data.datacount, 0);
        EXPECT_TRUE(data.filedata.empty());
        EXPECT_EQ(data.head, r.head);
        EXPECT_EQ(user.questions.size(), r.asked ? 1u : 0u);
    }
    test::recording_user_port user;
    loaded_data_file data;
    data.loaded = true;
    data.filedata = {"old"};
    data.datacount = 1;
    EXPECT_NE(load_data_file(data, t / "missing.txt", user), "");
    EXPECT_FALSE(data.loaded);
    EXPECT_EQ(data.datacount, 0);
    EXPECT_TRUE(data.filedata.empty());
}

}  // namespace orvane::data_files

namespace orvane::data_files {

// A UTF-8 file with one stray Windows-1252 byte is still read as UTF-8; the
// reader names the lines that hold such bytes, in the file's encoding, so
// the tools say which line is no text instead of blaming the font.
TEST(data_file_reading, lines_that_are_no_text_in_the_files_encoding_are_named) {
    const struct {
        std::string bytes;
        std::vector<std::int64_t> bad;
        std::string notice;
    } cases[] = {
        {"1\tJos\xc3\xa9\r\n2\tRen\xe9"
         "e\r\n3\t\xc5\x81\xc3\xb3"
         "d\xc5\xba\r\n",
         {2},
         "Line 2 of d.txt is not valid UTF-8 text."},
        {"\xc3\xa9\n\xff\n\xc3\xa9\n\xfe\n\xfd\n\xfc\n\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n",
         {2, 4, 5, 6},
         "Lines 2, 4\xe2\x80\x93"
         "6 of d.txt are not valid UTF-8 text."},
        // Windows-1252 leaves five bytes unassigned.
        {"Ren\xe9"
         "e\n\x81\nM\xfcller\n",
         {2},
         "Line 2 of d.txt is not valid Windows-1252 text."},
        {"Ren\xc3\xa9"
         "e\nplain\n",
         {},
         ""},
        // Mostly Windows-1252, with lines pasted in from UTF-8 files: those
        // read garbled, and are named once with the encoding the file took.
        {"Jos\xc3\xa9\nRen\xe9"
         "e\nM\xfcller\nZ\xc3\xbcrich\nFran\xe7ois\nBj\xf6rn\nplain\n",
         {},
         "Lines 1, 4 of d.txt look like UTF-8 text; the file was read as Windows-1252."},
        {"Ren\xe9"
         "e\nM\xfcller\nZ\xc3\xbcrich\n",
         {},
         "Line 3 of d.txt looks like UTF-8 text; the file was read as Windows-1252."},
        {"\xc3\xa9\n\xc3\xa9\n\xc3\xa9\n\xe9\xe9\xe9\xe9\n\x81\xe9\n",
         {5},
         "Line 5 of d.txt is not valid Windows-1252 text.\rLines 1\xe2\x80\x93"
         "3 of d.txt look like UTF-8 text; the file was read as Windows-1252."},
    };
    for (const auto& c : cases) {
        test::temp_folder t;
        test::write_bytes(t / "d.txt", c.bytes);
        line_source in;
        ASSERT_TRUE(in.open(t / "d.txt").ok);
        std::string line;
        while (in.read_line(line)) {
        }
        EXPECT_EQ(in.bad_lines(), c.bad) << c.bytes;
        EXPECT_EQ(bad_text_notice(t / "d.txt", in), c.notice) << c.bytes;
    }
}

// The variable data window's loader loads the records whole, in the file's
// one encoding, and names in one message the lines that hold no text of it
// (a stray byte in a UTF-8 file) or that look like UTF-8 text in a
// Windows-1252 export (pasted in from elsewhere, shown garbled).
TEST(loaded_data_file, lines_that_read_wrong_are_named_once) {
    const struct {
        std::string bytes;
        int records;
        std::size_t record;
        std::string reads;
        std::string notice;
    } cases[] = {
        {"Jos\xc3\xa9\t1\r\nRen\xe9"
         "e\r\nD\xc3\xa1vid\r\n",
         3, 1,
         "Ren\xef\xbf\xbd"
         "e",
         "Line 2 of names.txt is not valid UTF-8 text."},
        {"Jos\xc3\xa9\t1\r\nRen\xe9"
         "e\r\nM\xfcller\r\nD\xc3\xa1vid\r\nFran\xe7ois\r\nBj\xf6rn\r\n",
         6, 0, "Jos\xc3\x83\xc2\xa9\t1",
         "Lines 1, 4 of names.txt look like UTF-8 text; the file was read as Windows-1252."},
    };
    for (const auto& c : cases) {
        test::temp_folder t;
        test::write_bytes(t / "names.txt", c.bytes);
        test::recording_user_port user;  // the first line is no heading
        loaded_data_file data;
        EXPECT_EQ(load_data_file(data, t / "names.txt", user), "");
        EXPECT_EQ(data.datacount, c.records);
        EXPECT_EQ(data.filedata[c.record], c.reads);
        EXPECT_EQ(user.messages, (lines{c.notice}));
    }
}

// A data file's fields are read by the tab between them: a file no line of
// which holds one (a comma-separated export) loads one field a line, and the
// user is told so, with the separator named; a tab on any line, the heading
// included, says the file is read as meant.
TEST(loaded_data_file, a_file_with_no_tab_is_named_with_the_separator) {
    const std::string no_tab =
        "No line of d.csv holds a tab, the separator its fields are read by: each line is read as one field.";
    const struct {
        std::string bytes;
        bool heading;
        std::vector<std::string> messages;
        lines head;
    } cases[] = {
        {"id,name\r\n1,Ann\r\n2,Bob\r\n", true, {no_tab}, {"id,name"}},
        {"1,Ann\r\n2,Bob", false, {no_tab}, {"1"}},
        {"id\tname\r\n1,Ann\r\n", true, {}, {"id", "name"}},
        {"1,Ann\r\n2\tBob\r\n", false, {}, {"1"}},
        {"", false, {}, {}},
        // One notice, after the lines that read wrong.
        {"Jos\xc3\xa9,1\r\nRen\xe9"
         "e,2\r\n",
         false,
         {"Line 2 of d.csv is not valid UTF-8 text.\r" + no_tab},
         {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        test::temp_folder t;
        test::write_bytes(t / "d.csv", c.bytes);
        test::recording_user_port user;
        user.answers = {c.heading};
        loaded_data_file data;
        EXPECT_EQ(load_data_file(data, t / "d.csv", user), "");
        EXPECT_EQ(user.messages, c.messages);
        EXPECT_EQ(data.head, c.head);
    }
}

}  // namespace orvane::data_files
