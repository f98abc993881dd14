/*
 * Runs the set code, combine, append, collate, split and tab/line operations on small real files
 * and pins down the text they return and the exact bytes they leave on disk. The usual path is to
 * write an input into a temporary folder, fill the settings with counts as typed text, call one
 * function, then compare its message, the file names and the file contents. Operations that may
 * ask something take a recording port, which keeps the questions and can be given yes/no answers
 * in the order they are used up. For collating and splitting, a refused count must give the same
 * text from the check function and from the operation itself, which then asks nothing and writes
 * nothing.
 */
#include <gtest/gtest.h>

#include "base/file_io.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/data/data_generator/data_generator_files.h"
#include "tools/data/data_generator/data_generator_numbers.h"

namespace orvane::tools {

namespace {

using strings = std::vector<std::string>;

// Puts CR LF between records and none after the last, so records(1, 3) is R1, R2 and R3 with two
// line ends. The same helper builds inputs and expected parts, so a part can be compared with
// records(101, 200) directly. A from above to gives an empty text.
std::string records(int from, int to, const char* prefix = "R") {
    std::string text;
    for (int k = from; k <= to; ++k) {
        if (k > from) text += "\r\n";
        text += prefix + std::to_string(k);
    }
    return text;
}

// The result is compared as a vector, so the order of the names matters as well as the names.
// Subfolders and what they hold do not show up in it: the split tests expect just in.txt from a
// folder that also contains the split folder.
strings names_in(const std::filesystem::path& folder) { return test::every_name_in(folder); }

}  // namespace

TEST(data_generator_files, base_name_ends_at_the_first_dot) {
    EXPECT_EQ(base_name("/x/june.codes.txt"), "june");
    EXPECT_EQ(base_name("/x/cards"), "cards");
    // Only the last path component is searched for a dot; the one in the directory a.b must not
    // cut the name short.
    EXPECT_EQ(base_name("/x/a.b/c.txt"), "c");
}

TEST(set_codes, pages_from_codes_byte_for_byte) {
    test::temp_folder t;
    test::write_bytes(t / "codes.txt", "A01\r\nB07\r\n");
    // sets_per_file keeps its default here, and with that default both codes land in the single
    // file codes_1.txt.
    data_generator_settings s;
    s.pages_per_set = "3";
    test::recording_user_port user;
    EXPECT_EQ(generate_set_files(s, t / "codes.txt", user), "Data file created.");
    const auto folder = t / "Pages from codes";
    EXPECT_EQ(names_in(folder), strings{"codes_1.txt"});
    // Each code is repeated once per page with a tab and a page number that starts again at 1 for
    // the next code. Two codes times three pages give six lines, with no line end after the last.
    EXPECT_EQ(test::read_bytes(folder / "codes_1.txt"),
              "A01\t1\r\nA01\t2\r\nA01\t3\r\nB07\t1\r\nB07\t2\r\nB07\t3");
}

TEST(set_codes, sets_per_file_spreads_the_sets) {
    // files lists the whole output folder, while first holds the bytes of june_1.txt alone.
    struct row {
        const char* sets;
        strings files;
        std::string first;
    };
    // The list has five lines, and the empty third one counts as a set. Two sets a file therefore
    // need three files: a and b, then the empty code and d, then e. Zero or an empty text puts all
    // five into one file, and -3 acts like one set a file.
    const row rows[] = {
        {"2", {"june_1.txt", "june_2.txt", "june_3.txt"}, "a\t1\r\nb\t1"},
        {"0", {"june_1.txt"}, "a\t1\r\nb\t1\r\n\t1\r\nd\t1\r\ne\t1"},
        {"", {"june_1.txt"}, "a\t1\r\nb\t1\r\n\t1\r\nd\t1\r\ne\t1"},
        {"-3", {"june_1.txt", "june_2.txt", "june_3.txt", "june_4.txt", "june_5.txt"}, "a\t1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sets);
        test::temp_folder t;
        test::write_bytes(t / "june.codes.txt", "a\nb\n\nd\ne");
        data_generator_settings s;
        s.pages_per_set = "1";
        s.sets_per_file = r.sets;
        test::recording_user_port user;
        EXPECT_EQ(generate_set_files(s, t / "june.codes.txt", user), "Data file created.");
        EXPECT_EQ(names_in(t / "Pages from june"), r.files);
        EXPECT_EQ(test::read_bytes(t / "Pages from june" / "june_1.txt"), r.first);
    }
}

// A count that is no whole number is refused by name before anything is
// written, never read as the number it begins with ("2.9" as 2 sets a file,
// "abc" as none).
TEST(set_codes, a_count_that_is_no_whole_number_is_refused_by_name) {
    // The samples cover a fraction, plain letters, a decimal comma and an exponent form far beyond
    // the range of a double.
    for (const char* typed : {"2.9", "abc", "2,5", "1e999"}) {
        SCOPED_TRACE(typed);
        test::temp_folder t;
        test::write_bytes(t / "june.codes.txt", "a\nb\n\nd\ne");
        data_generator_settings s;
        s.pages_per_set = "1";
        s.sets_per_file = typed;
        test::recording_user_port user;
        EXPECT_EQ(generate_set_files(s, t / "june.codes.txt", user),
                  "Sets / File \"" + std::string(typed) + "\" is not a whole number.");
        // The output folder itself must be absent, so the counts have to be checked before the
        // folder is created.
        EXPECT_FALSE(std::filesystem::exists(t / "Pages from june"));
        // The first count is made valid so that the bad text in the other one is what gets
        // reported.
        s.sets_per_file = "1";
        s.pages_per_set = typed;
        EXPECT_EQ(generate_set_files(s, t / "june.codes.txt", user),
                  "Pages / Set \"" + std::string(typed) + "\" is not a whole number.");
    }
    // One settings object is passed through three checks, and bad values stay behind in it on
    // purpose of coverage: check_split names Cards / File although pages_set still holds 0.8, so a
    // check has to report its own fields and not those of another operation.
    data_generator_settings s;
    s.cards_page = "2,5";
    EXPECT_EQ(check_collate(s), "Cards / Page \"2,5\" is not a whole number.");
    s.cards_page = "2";
    s.pages_set = "0.8";
    EXPECT_EQ(check_collate(s), "Pages / Set \"0.8\" is not a whole number.");
    s.per_file = "2.5";
    EXPECT_EQ(check_split(s), "Cards / File \"2.5\" is not a whole number.");
    s.no_digits = "3abc";
    EXPECT_EQ(check_generate_data(s), "Digits \"3abc\" is not a whole number.");
    // Digits 2.9 and a count of 2.5 once made two numbers of two digits.
    s.no_digits = "2.9";
    EXPECT_EQ(check_generate_data(s), "Digits \"2.9\" is not a whole number.");
    // Digits must be whole again here, otherwise its refusal could hide the one for Count.
    s.no_digits = "2";
    s.num_count = "2.5";
    EXPECT_EQ(check_generate_data(s), "Count \"2.5\" is not a whole number.");
}

TEST(set_codes, every_run_reads_the_list_from_its_start) {
    test::temp_folder t;
    test::write_bytes(t / "codes.txt", "A\r\nB");
    data_generator_settings s;
    s.pages_per_set = "2";
    test::recording_user_port user;
    // An assertion that stops the test, because the writes that follow need the folder made by
    // this first run.
    ASSERT_EQ(generate_set_files(s, t / "codes.txt", user), "Data file created.");
    // Two leftovers are planted: codes_1.txt, which the second run produces again and must replace
    // completely, and codes_9.txt, which it does not produce and must leave alone. The folder is
    // thus reused without being emptied and without a question, unlike the one of split_file.
    test::write_bytes(t / "Pages from codes" / "codes_1.txt", "spoilt");
    test::write_bytes(t / "Pages from codes" / "codes_9.txt", "later");
    EXPECT_EQ(generate_set_files(s, t / "codes.txt", user), "Data file created.");
    EXPECT_EQ(test::read_bytes(t / "Pages from codes" / "codes_1.txt"), "A\t1\r\nA\t2\r\nB\t1\r\nB\t2");
    EXPECT_EQ(test::read_bytes(t / "Pages from codes" / "codes_9.txt"), "later");
}

TEST(set_codes, empty_lists_no_pages_and_missing_lists) {
    test::temp_folder t;
    test::recording_user_port user;
    data_generator_settings s;
    s.pages_per_set = "2";
    // An empty list has no sets at all, so the run succeeds and makes the folder but puts no file
    // in it.
    test::write_bytes(t / "empty.txt", "");
    EXPECT_EQ(generate_set_files(s, t / "empty.txt", user), "Data file created.");
    EXPECT_TRUE(std::filesystem::is_directory(t / "Pages from empty"));
    EXPECT_TRUE(names_in(t / "Pages from empty").empty());

    // An empty Pages / Set counts as zero pages and is not refused. The files are still made, one
    // per set here, but they have no content.
    s.pages_per_set = "";
    test::write_bytes(t / "two.txt", "x\r\ny");
    s.sets_per_file = "1";
    EXPECT_EQ(generate_set_files(s, t / "two.txt", user), "Data file created.");
    EXPECT_EQ(names_in(t / "Pages from two"), (strings{"two_1.txt", "two_2.txt"}));
    EXPECT_EQ(test::read_bytes(t / "Pages from two" / "two_2.txt"), "");

    // An empty path means that no list was chosen, which has its own message, distinct from a list
    // that cannot be read.
    EXPECT_EQ(generate_set_files(s, {}, user), "No set code file selected. Choose one with SET Code first.");
    // The first 25 characters are the fixed part of the message, up to and including the carriage
    // return. What follows is deliberately not compared.
    EXPECT_EQ(generate_set_files(s, t / "gone.txt", user).substr(0, 25), "Unable to read gone.txt.\r");
    // One above the limit, so the limit of 100000000 itself is not what is refused.
    s.pages_per_set = "100000001";
    EXPECT_EQ(generate_set_files(s, t / "two.txt", user), "Pages / Set can be at most 100000000.");
}

TEST(combine_files, joins_line_by_line_with_a_tab) {
    struct row {
        std::string a;
        std::string b;
        std::string out;
    };
    // The longer input decides the number of lines, and the tab is written even when one side has
    // run out, as in B followed by a tab and nothing. CR LF, a lone LF and a lone CR all end a
    // line. A line end at the very end adds no further line: X and Y with a final LF are two
    // lines, not three.
    const row rows[] = {
        {"A\r\nB\r\nC", "X", "A\tX\r\nB\t\r\nC\t"},
        {"A", "X\nY\n", "A\tX\r\n\tY"},
        {"A\r\n\r\nC", "X\rY\rZ", "A\tX\r\n\tY\r\nC\tZ"},
        {"", "", ""},
    };
    for (const auto& r : rows) {
        test::temp_folder t;
        test::write_bytes(t / "a.txt", r.a);
        test::write_bytes(t / "b.txt", r.b);
        EXPECT_EQ(combine_files(t / "a.txt", t / "b.txt", t / "data.txt"), "Data file data.txt created.");
        EXPECT_EQ(test::read_bytes(t / "data.txt"), r.out);
    }
}

TEST(append_files, copies_the_first_then_one_line_end_then_the_second) {
    struct row {
        std::string a;
        std::string b;
        std::string out;
    };
    // The first input is copied as it is, so its lone LF survives, while the second is rewritten
    // with CR LF and loses its final line end. The joining line end is added without looking at
    // how the first input finishes: A, B and a final CR LF give an empty line before C. It is also
    // added when the second input is empty.
    const row rows[] = {
        {"A\r\nB", "C\r\nD", "A\r\nB\r\nC\r\nD"},
        {"A\r\nB\r\n", "C\nD\n", "A\r\nB\r\n\r\nC\r\nD"},
        {"A\nB", "", "A\nB\r\n"},
    };
    for (const auto& r : rows) {
        test::temp_folder t;
        test::write_bytes(t / "a.txt", r.a);
        test::write_bytes(t / "b.txt", r.b);
        EXPECT_EQ(append_files(t / "a.txt", t / "b.txt", t / "data.txt"), "Data file data.txt created.");
        EXPECT_EQ(test::read_bytes(t / "data.txt"), r.out);
    }
}

TEST(combine_and_append, an_output_equal_to_an_input_is_read_before_it_is_replaced) {
    test::temp_folder t;
    test::write_bytes(t / "a.txt", "A\r\nB");
    test::write_bytes(t / "b.txt", "X\r\nY");
    // The output path is also the first input. Opening it for writing before both inputs are in
    // memory would truncate A and B away.
    EXPECT_EQ(combine_files(t / "a.txt", t / "b.txt", t / "a.txt"), "Data file a.txt created.");
    EXPECT_EQ(test::read_bytes(t / "a.txt"), "A\tX\r\nB\tY");
    // The same path serves as both inputs and as the output, so its two lines must come out twice.
    EXPECT_EQ(append_files(t / "b.txt", t / "b.txt", t / "b.txt"), "Data file b.txt created.");
    EXPECT_EQ(test::read_bytes(t / "b.txt"), "X\r\nY\r\nX\r\nY");
}

TEST(combine_and_append, a_missing_input_gives_a_message_and_no_output) {
    test::temp_folder t;
    test::write_bytes(t / "a.txt", "A");
    EXPECT_EQ(combine_files(t / "a.txt", t / "gone.txt", t / "data.txt").substr(0, 25),
              "Unable to read gone.txt.\r");
    EXPECT_EQ(append_files(t / "gone.txt", t / "a.txt", t / "data.txt").substr(0, 25),
              "Unable to read gone.txt.\r");
    EXPECT_EQ(append_files(t / "a.txt", t / "gone.txt", t / "data.txt").substr(0, 25),
              "Unable to read gone.txt.\r");
    // Neither an empty nor a partial data.txt may remain after the failures, whichever input was
    // missing.
    EXPECT_EQ(names_in(t.path()), strings{"a.txt"});
}

// With 2 cards a page and 3 pages a set, a full set takes 6 records and page k holds records k and
// k + 3, so each stack of cut cards stays in sequence. The last set uses only as many pages as it
// needs, rounded up: 8 records leave 2, which fit on 1 page as R7 and R8. 9 records leave 3, which
// need 2 pages, R7 with R9 and R8 with an empty place.
TEST(collate_data, cut_and_stack_order_with_the_short_last_set) {
    // page_wise puts the cards of a page on one line with tabs between them; otherwise each card
    // has its own line. warning is the tail expected after the normal message, empty when the last
    // set has its full number of pages.
    struct row {
        int count;
        bool page_wise;
        std::string out;
        std::string warning;
    };
    // The warning depends on pages, not on records. With 11 records the last set has 5, which
    // still need all 3 pages, so there is no warning although one place stays empty.
    const row rows[] = {
        {8, false, "R1\r\nR4\r\nR2\r\nR5\r\nR3\r\nR6\r\nR7\r\nR8", "\rWarning : Last set has only 1 page."},
        {8, true, "R1\tR4\r\nR2\tR5\r\nR3\tR6\r\nR7\tR8", "\rWarning : Last set has only 1 page."},
        {9, false, "R1\r\nR4\r\nR2\r\nR5\r\nR3\r\nR6\r\nR7\r\nR9\r\nR8\r\n",
         "\rWarning : Last set has only 2 pages."},
        {9, true, "R1\tR4\r\nR2\tR5\r\nR3\tR6\r\nR7\tR9\r\nR8\t", "\rWarning : Last set has only 2 pages."},
        {11, false, "R1\r\nR4\r\nR2\r\nR5\r\nR3\r\nR6\r\nR7\r\nR10\r\nR8\r\nR11\r\nR9\r\n", ""},
        {11, true, "R1\tR4\r\nR2\tR5\r\nR3\tR6\r\nR7\tR10\r\nR8\tR11\r\nR9\t", ""},
        {6, true, "R1\tR4\r\nR2\tR5\r\nR3\tR6", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.count) + (r.page_wise ? " page wise" : ""));
        test::temp_folder t;
        test::write_bytes(t / "in.txt", records(1, r.count));
        data_generator_settings s;
        s.cards_page = "2";
        s.pages_set = "3";
        s.page_wise = r.page_wise;
        test::recording_user_port user;
        EXPECT_EQ(collate_data(s, t / "in.txt", t / "data.txt", user),
                  "Data file data.txt created." + r.warning);
        // The first line of the input is shown in the question. No answer was scripted, and the
        // expected output treats R1 as data, so the port's reply here works as a no.
        EXPECT_EQ(user.questions, strings{"R1\rAre these field names ?"});
        EXPECT_EQ(test::read_bytes(t / "data.txt"), r.out);
    }
}

TEST(collate_data, headings_defaults_and_empty_inputs) {
    struct row {
        std::string in;
        const char* cards;
        const char* pages;
        bool page_wise;
        bool heading;
        std::string out;
        std::string warning;
    };
    // A heading is taken off before the records are dealt out, written once at the top and not
    // repeated per card column. It is followed by a line end even when no records remain, so H
    // alone gives H and CR LF, and an empty input with a yes gives just CR LF. With 3 cards on a
    // page, a lone R4 keeps two tabs for its empty places.
    const row rows[] = {
        {"H\r\nR1\r\nR2", "2", "1", true, true, "H\r\nR1\tR2", ""},
        {"R1\r\nR2\r\nR3", "1", "1", true, false, "R1\r\nR2\r\nR3", ""},
        {"R1\r\nR2\r\nR3\r\nR4", "1", "3", false, false, "R1\r\nR2\r\nR3\r\nR4",
         "\rWarning : Last set has only 1 page."},
        {"R1\r\nR2\r\nR3\r\nR4", "3", "1", true, false, "R1\tR2\tR3\r\nR4\t\t", ""},
        {"", "1", "1", false, false, "", ""},
        {"", "1", "1", false, true, "\r\n", ""},
        {"H", "1", "1", false, true, "H\r\n", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        test::temp_folder t;
        test::write_bytes(t / "in.txt", r.in);
        data_generator_settings s;
        s.cards_page = r.cards;
        s.pages_set = r.pages;
        s.page_wise = r.page_wise;
        test::recording_user_port user;
        // The only scripted answer is the one to the field name question.
        user.answers = {r.heading};
        EXPECT_EQ(collate_data(s, t / "in.txt", t / "data.txt", user),
                  "Data file data.txt created." + r.warning);
        EXPECT_EQ(test::read_bytes(t / "data.txt"), r.out);
    }
}

TEST(collate_data, counts_below_one_are_refused_before_anything) {
    struct row {
        const char* cards;
        const char* pages;
        const char* message;
    };
    // Being a whole number is tested before the minimum, so 0.5 is refused for its form and -2 for
    // its size. An empty text has a message of its own, and 100001 is one above the upper limit.
    const row rows[] = {
        {"0", "1", "Cards / Page \"0\" must be at least 1."},
        {"", "1", "Cards / Page is empty."},
        {"abc", "1", "Cards / Page \"abc\" is not a whole number."},
        {"1", "0.5", "Pages / Set \"0.5\" is not a whole number."},
        {"1", "-2", "Pages / Set \"-2\" must be at least 1."},
        {"100001", "1", "Cards / Page can be at most 100000."},
    };
    for (const auto& r : rows) {
        data_generator_settings s;
        s.cards_page = r.cards;
        s.pages_set = r.pages;
        // The check returns an optional message, where no value means the counts are accepted.
        // value_or turns that into an empty text, so a missing refusal shows up as a plain
        // mismatch.
        EXPECT_EQ(check_collate(s).value_or(""), r.message);
        test::temp_folder t;
        test::write_bytes(t / "in.txt", "R1");
        test::recording_user_port user;
        EXPECT_EQ(collate_data(s, t / "in.txt", t / "data.txt", user), r.message);
        // The refusal must come before the field name question, so the user is not asked about a
        // run that cannot start.
        EXPECT_TRUE(user.questions.empty());
        EXPECT_FALSE(std::filesystem::exists(t / "data.txt"));
    }
}

TEST(split_file, two_hundred_fifty_records_into_three_parts) {
    test::temp_folder t;
    test::write_bytes(t / "cards.2024.txt", records(1, 250));
    data_generator_settings s;
    s.per_file = "100";
    test::recording_user_port user;
    // The message gives the full file name, while the folder and the parts use the name up to the
    // first dot.
    EXPECT_EQ(split_file(s, t / "cards.2024.txt", user), "cards.2024.txt split into 3 files.");
    EXPECT_EQ(user.questions, strings{"R1\rAre these field names ?"});
    const auto folder = t / "Split Files from cards";
    // The outer parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro arguments at the commas.
    EXPECT_EQ(names_in(folder), (strings{"cards_001.txt", "cards_002.txt", "cards_003.txt"}));
    EXPECT_EQ(test::read_bytes(folder / "cards_001.txt"), records(1, 100));
    EXPECT_EQ(test::read_bytes(folder / "cards_002.txt"), records(101, 200));
    // 250 records at 100 a file leave 50 for the third part, which is written short and not
    // padded.
    EXPECT_EQ(test::read_bytes(folder / "cards_003.txt"), records(201, 250));
}

TEST(split_file, headings_labels_and_empty_inputs) {
    // include sets include_start, which names a part after the first field of its first record
    // instead of its number. first holds the expected bytes of files.front(), which is the first
    // name in the listing.
    struct row {
        const char* name;
        std::string in;
        const char* per;
        bool include;
        bool heading;
        strings files;
        std::string first;
        std::string message;
    };
    // A heading is repeated in the part and not counted, so with 2 a file the first part has three
    // lines. An empty heading is consumed but not written. In the label case six parts are made: A
    // names the second, the repeated A falls back to 003, and labels with a slash, two dots or a
    // control character fall back to 001, 004, 005 and 006. The fallback number is the position of
    // the part, so 002 is skipped.
    const row rows[] = {
        {"heading repeated",
         "H\r\nR1\r\nR2\r\nR3",
         "2",
         false,
         true,
         {"in_001.txt", "in_002.txt"},
         "H\r\nR1\r\nR2",
         "in.txt split into 2 files."},
        {"empty heading is none",
         "\r\nR1",
         "5",
         false,
         true,
         {"in_001.txt"},
         "R1",
         "in.txt split into 1 file."},
        {"one part holds all",
         "R1\r\nR2",
         "2",
         false,
         false,
         {"in_001.txt"},
         "R1\r\nR2",
         "in.txt split into 1 file."},
        {"labels from records",
         "A1\tx\r\nA2\r\nB1\tz",
         "2",
         true,
         false,
         {"in_A1.txt", "in_B1.txt"},
         "A1\tx\r\nA2",
         "in.txt split into 2 files."},
        {"empty label",
         "\r\nA2",
         "1",
         true,
         false,
         {"in_.txt", "in_A2.txt"},
         "",
         "in.txt split into 2 files."},
        {"unsafe and repeated labels",
         "../x\r\nA\r\nA\r\nb/c\r\n..\r\nC\x01",
         "1",
         true,
         false,
         {"in_001.txt", "in_003.txt", "in_004.txt", "in_005.txt", "in_006.txt", "in_A.txt"},
         "../x",
         "in.txt split into 6 files."},
        {"no records", "", "3", false, false, {}, "", "in.txt split into 0 files."},
        {"heading alone", "H", "3", false, true, {}, "", "in.txt split into 0 files."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        test::temp_folder t;
        test::write_bytes(t / "in.txt", r.in);
        data_generator_settings s;
        s.per_file = r.per;
        s.include_start = r.include;
        test::recording_user_port user;
        user.answers = {r.heading};
        EXPECT_EQ(split_file(s, t / "in.txt", user), r.message);
        const auto folder = t / "Split Files from in";
        // The folder is expected even when there are no records and it stays empty.
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(names_in(folder), r.files);
        // Calling front() on an empty vector is undefined, and the two rows without parts have no
        // file to read.
        if (!r.files.empty()) {
            EXPECT_EQ(test::read_bytes(folder / r.files.front()), r.first);
        }
        // Nothing is written outside the folder.
        EXPECT_EQ(names_in(t.path()), strings{"in.txt"});
    }
}

TEST(split_file, an_existing_folder_is_emptied_only_on_yes) {
    test::temp_folder t;
    test::write_bytes(t / "in.txt", "R1\r\nR2");
    const auto folder = t / "Split Files from in";
    std::filesystem::create_directory(folder);
    test::write_bytes(folder / "in_009.txt", "old part");
    data_generator_settings s;
    s.per_file = "1";

    test::recording_user_port no;
    // The first answer is for the field names, the second for overwriting the folder.
    no.answers = {false, false};
    // Declining returns an empty message, which sets it apart from success and from a refusal, and
    // the old part must still be there.
    EXPECT_EQ(split_file(s, t / "in.txt", no), "");
    EXPECT_EQ(no.questions.back(), "Split Files from in Folder already exists. Overwrite ?");
    EXPECT_EQ(names_in(folder), strings{"in_009.txt"});

    test::recording_user_port yes;
    yes.answers = {false, true};
    EXPECT_EQ(split_file(s, t / "in.txt", yes), "in.txt split into 2 files.");
    // in_009.txt is gone although the new run makes no part of that name, so a yes clears the
    // whole folder and does not merely replace matching files.
    EXPECT_EQ(names_in(folder), (strings{"in_001.txt", "in_002.txt"}));
}

TEST(split_file, cards_per_file_below_one_is_refused_before_anything) {
    // The text typed is named, as every refusal names it; a count that is
    // no whole number is refused as such.
    const std::pair<const char*, std::string> cases[] = {
        {"0", "Cards / File \"0\" must be at least 1."},
        {"", "Cards / File is empty."},
        {" -1", "Cards / File \"-1\" must be at least 1."},
        {"0.9", "Cards / File \"0.9\" is not a whole number."},
        {"x", "Cards / File \"x\" is not a whole number."},
    };
    // The sample with a leading space shows that the text is trimmed before it is quoted in the
    // refusal.
    for (const auto& [per, refusal] : cases) {
        SCOPED_TRACE(per);
        data_generator_settings s;
        s.per_file = per;
        EXPECT_EQ(check_split(s).value_or(""), refusal);
        test::temp_folder t;
        test::write_bytes(t / "in.txt", "R1");
        test::recording_user_port user;
        EXPECT_EQ(split_file(s, t / "in.txt", user), refusal);
        EXPECT_TRUE(user.questions.empty());
        EXPECT_EQ(names_in(t.path()), strings{"in.txt"});
        // The folder needs its own test because names_in does not list subfolders.
        EXPECT_FALSE(std::filesystem::exists(t / "Split Files from in"));
    }
}

// Each input line becomes a set of lines, and an empty line stands between sets. Maximum lines is
// the line count of the largest set after blanks are dropped, and it is at least 1 even for an
// empty input.
TEST(tab_to_line, writes_values_one_per_line_between_empty_lines) {
    struct row {
        std::string in;
        bool blanks;
        std::string out;
        std::string message;
    };
    const std::string name = "cards_line.txt : Created with ";
    // With blanks off, empty and space-only values are dropped, so a, nothing, c gives 2 lines. A
    // line with no other values still counts as a set and leaves one empty line, which is why four
    // line ends stand between a and b. With blanks on, such values are written as they are, spaces
    // included.
    const row rows[] = {
        {"a\tb\tc\r\nd\te", false, "a\r\nb\r\nc\r\n\r\nd\r\ne", name + "2 sets of data.\rMaximum lines : 3"},
        {"x\ny\nz", false, "x\r\n\r\ny\r\n\r\nz", name + "3 sets of data.\rMaximum lines : 1"},
        {"a\t\tc", false, "a\r\nc", name + "1 set of data.\rMaximum lines : 2"},
        {"\tb", false, "b", name + "1 set of data.\rMaximum lines : 1"},
        {"a\t\tc\r\n \t  ", true, "a\r\n\r\nc\r\n\r\n \r\n  ", name + "2 sets of data.\rMaximum lines : 3"},
        {"a\r\n \t\r\nb", false, "a\r\n\r\n\r\n\r\nb", name + "3 sets of data.\rMaximum lines : 1"},
        {"a\r\n\r\nb", false, "a\r\n\r\n\r\n\r\nb", name + "3 sets of data.\rMaximum lines : 1"},
        {"", false, "", name + "0 sets of data.\rMaximum lines : 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        test::temp_folder t;
        test::write_bytes(t / "cards.2024.txt", r.in);
        data_generator_settings s;
        s.blanks = r.blanks;
        EXPECT_EQ(tab_to_line(s, t / "cards.2024.txt"), r.message);
        EXPECT_EQ(test::read_bytes(t / "cards_line.txt"), r.out);
    }
}

TEST(line_to_tab, blank_lines_separate_the_rows) {
    struct row {
        std::string in;
        std::string out;
        std::string message;
    };
    const std::string name = "cards_tab.txt : Created with ";
    // A run of lines that are empty or hold only spaces and tabs is one separator, and such lines
    // at the start or end make no row. Spaces around a value are kept. Columns are the lines
    // joined in the longest row, so x, tab, y counts as one and the row with z reports 2.
    const row rows[] = {
        {"a\r\nb\r\nc\r\n\r\nd\r\ne", "a\tb\tc\r\nd\te", name + "2 rows and 3 columns."},
        {"a\nb\nc", "a\tb\tc", name + "1 row and 3 columns."},
        {"\r\n  \r\n a \r\n\r\n\r\n\t\r\nb\r\n\r\n", " a \r\nb", name + "2 rows and 1 column."},
        {"x\ty\r\nz", "x\ty\tz", name + "1 row and 2 columns."},
        {"", "", name + "0 rows and 0 columns."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        test::temp_folder t;
        test::write_bytes(t / "cards.2024.txt", r.in);
        EXPECT_EQ(line_to_tab(t / "cards.2024.txt"), r.message);
        EXPECT_EQ(test::read_bytes(t / "cards_tab.txt"), r.out);
    }
}

TEST(line_and_tab, a_missing_input_gives_a_message_and_no_output) {
    test::temp_folder t;
    EXPECT_EQ(line_to_tab(t / "gone.txt").substr(0, 25), "Unable to read gone.txt.\r");
    EXPECT_EQ(tab_to_line({}, t / "gone.txt").substr(0, 25), "Unable to read gone.txt.\r");
    // Tests for an empty directory directly, so a stray subfolder would fail here as well as a
    // stray file.
    EXPECT_TRUE(std::filesystem::is_empty(t.path()));
}

}  // namespace orvane::tools
