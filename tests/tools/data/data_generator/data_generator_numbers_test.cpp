/*
 * Runs the number generator in temporary folders and compares the files, messages and refusals
 * with exact expected text. One helper fills the settings from typed strings, a struct holds the
 * folder, message port and seeded random source of a single run, and table rows change a few
 * settings before the run. The sequential cases compare whole files byte for byte, because CR LF
 * stands between records but not after the last one. The random cases cannot name exact values, so
 * they check range, width, character set, uniqueness and repeatability.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "data_files/data_file.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/data/data_generator/data_generator_numbers.h"
#include "tools/data/data_generator/data_generator_values.h"

namespace orvane::tools {

namespace {

// The three values stay text, so a row can pass an empty, fractional or oversized entry just as it
// would be typed. Every starts at "0", which means that a row setting only Skip leaves numbers out
// before each single record.
data_generator_settings numbers(const char* start, const char* digits, const char* count) {
    data_generator_settings s;
    s.start_num = start;
    s.no_digits = digits;
    s.num_count = count;
    s.every = "0";
    return s;
}

// Returns the records without their line ends, so the random tests can measure the width of a
// record directly.
std::vector<std::string> records_of(const std::filesystem::path& file) {
    return data_files::read_lines(file).lines;
}

// One isolated run with its own folder, port and random source. The fixed seed 7 starts each new
// object at the same point of the random sequence, so two objects given equal settings can be
// compared with each other.
struct run {
    test::temp_folder t;
    test::recording_user_port user;
    base::random_source random{7};
    std::string message;
    std::filesystem::path file() const { return t / "data.txt"; }
    // Keeps the message for a later check and returns the bytes of the file. The path stays the
    // same, so a test can write an old file there first and have it extended. The file is read
    // whatever the message says, which is why the tests that expect no file call generate_data
    // directly.
    std::string go(const data_generator_settings& s) {
        message = generate_data(s, file(), user, random);
        return test::read_bytes(file());
    }
};

}  // namespace

TEST(generate_data, sequential_files_byte_for_byte) {
    struct row {
        const char* name;
        data_generator_settings s;
        std::string bytes;
    };
    // Takes the settings by value and returns the changed copy, so a row of the const table can be
    // built in one expression without touching another row.
    auto with = [](data_generator_settings s, auto&& change) {
        change(s);
        return s;
    };
    const row rows[] = {
        {"prefix and heading",
         with(numbers("1", "3", "3"),
              [](auto& s) {
                  s.num_prefix = "N";
                  s.field_name = "id";
              }),
         "id\r\nN001\r\nN002\r\nN003"},
        {"skip 2 every 3",
         with(numbers("1", "2", "9"),
              [](auto& s) {
                  // After each run of 3 numbers the next 2 are left out: 1, 2, 3, then 4 and 5 are
                  // dropped, 6, 7, 8, then 9 and 10 are dropped, and so on. The count of 9 means
                  // records written, not numbers passed over.
                  s.skip = "2";
                  s.every = "3";
              }),
         "01\r\n02\r\n03\r\n06\r\n07\r\n08\r\n11\r\n12\r\n13"},
        {"every 0 skip 3",
         with(numbers("1", "1", "3"),
              [](auto& s) {
                  // With Every at 0 the skip comes before the first record too: 1 to 3 are dropped
                  // and 4 is written, then 5 to 7 are dropped and 8 is written.
                  s.skip = "3";
                  s.every = "0";
              }),
         "4\r\n8\r\n12"},
        {"digits as columns",
         with(numbers("7", "3", "1"),
              [](auto& s) {
                  s.num_prefix = "A-";
                  s.num_suffix = "/X";
                  // The prefix and suffix are split into columns as well as the digits, with tabs
                  // only between characters and none at the end of the record.
                  s.digit_column = true;
              }),
         "A\t-\t0\t0\t7\t/\tX"},
        {"digits as columns keep a character outside ASCII whole",
         with(numbers("5", "1", "1"),
              [](auto& s) {
                  // These two bytes are one character in UTF-8. Splitting by bytes would put a tab
                  // between them and leave invalid text, so the split has to go by character.
                  s.num_prefix = "\xC3\xA9";
                  s.digit_column = true;
              }),
         "\xC3\xA9\t5"},
        {"start 7 digits 4", numbers("7", "4", "2"), "0007\r\n0008"},
        {"a longer number keeps its digits", numbers("12345", "3", "1"), "12345"},
        {"count empty", numbers("1", "1", ""), ""},
        {"count 0 with a heading", with(numbers("1", "1", "0"), [](auto& s) { s.field_name = "No"; }),
         "No\r\n"},
        {"negative start", numbers("-2", "2", "3"), "-02\r\n-01\r\n00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        run x;
        EXPECT_EQ(x.go(r.s), r.bytes);
        EXPECT_EQ(x.message, "Data file data.txt created.");
    }
    // Row 3 is the "digits as columns" case: 7 characters and 6 tabs make 13 bytes. The index
    // depends on the order of the table, so a row inserted before it changes what is measured
    // here.
    run x;
    EXPECT_EQ(x.go(rows[3].s).size(), 13u);
}

// A line end is put before the new rows whatever the old file ends with. An old file that already
// ends in CR LF therefore gets an empty line in between. The old bytes stay as they are, so a bare
// LF inside them is kept.
TEST(generate_data, add_rows_appends_after_one_line_end) {
    struct row {
        std::string old;
        std::string field;
        std::string bytes;
    };
    const row rows[] = {
        {"a\r\nb", "", "a\r\nb\r\n1\r\n2"},
        {"a\r\nb\r\n", "", "a\r\nb\r\n\r\n1\r\n2"},
        {"a\nb", "id", "a\nb\r\nid\r\n1\r\n2"},
    };
    for (const auto& r : rows) {
        run x;
        test::write_bytes(x.file(), r.old);
        auto s = numbers("1", "1", "2");
        s.add_rows = true;
        s.field_name = r.field;
        EXPECT_EQ(x.go(s), r.bytes);
        EXPECT_EQ(x.message, "Data file data.txt created.");
    }
}

// The number of lines decides how many values are made, so the count is left empty. All lines are
// written back with CR LF, and a line end after the last line is dropped. A heading takes the
// first line, and at least one value follows it: "h" with the heading "No" gains a second line
// that has an empty old part. An empty file counts as one empty line.
TEST(generate_data, add_column_extends_every_line_of_the_file) {
    struct row {
        std::string old;
        std::string field;
        std::string bytes;
    };
    const row rows[] = {
        {"h\r\nr1\r\nr2", "No", "h\tNo\r\nr1\t5\r\nr2\t6"},
        {"h\r\nr1\r\nr2", "", "h\t5\r\nr1\t6\r\nr2\t7"},
        {"h\nr1\n", "", "h\t5\r\nr1\t6"},
        {"h", "No", "h\tNo\r\n\t5"},
        {"", "", "\t5"},
        {"", "No", "\tNo\r\n\t5"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.old);
        run x;
        test::write_bytes(x.file(), r.old);
        auto s = numbers("5", "1", "");
        s.add_column = true;
        s.field_name = r.field;
        EXPECT_EQ(x.go(s), r.bytes);
        EXPECT_EQ(x.message, "Data file data.txt created.");
        // The file is rewritten in place: nothing else is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(x.t.path()), {}), 1);
    }
}

// The old file is read and rewritten by the same run, so a scratch file with a fixed name in that
// folder could overwrite one of the user's own. This file must survive with its content.
TEST(generate_data, add_column_leaves_a_users_xtemp_file_alone) {
    run x;
    test::write_bytes(x.file(), "a\r\nb");
    test::write_bytes(x.t / "xtemp.txt", "mine");
    auto s = numbers("1", "1", "");
    s.add_column = true;
    EXPECT_EQ(x.go(s), "a\t1\r\nb\t2");
    EXPECT_EQ(test::read_bytes(x.t / "xtemp.txt"), "mine");
}

// Both modes extend an existing file, so a missing one ends the run and must not be created on the
// way. Only the first 40 characters are compared, because the error code after them depends on the
// platform.
TEST(generate_data, add_column_or_rows_on_a_missing_file_stops_with_a_message) {
    for (bool column : {true, false}) {
        run x;
        auto s = numbers("1", "1", "2");
        s.add_column = column;
        s.add_rows = !column;
        x.message = generate_data(s, x.file(), x.user, x.random);
        EXPECT_EQ(x.message.substr(0, 40), "Unable to read data.txt.\rI/O Error Code ");
        EXPECT_FALSE(std::filesystem::exists(x.file()));
        EXPECT_TRUE(std::filesystem::is_empty(x.t.path()));
    }
}

// The folder "no" does not exist, so the file cannot be opened for writing. The compared text is
// one character longer than in the read case, as "write" has five letters.
TEST(generate_data, an_output_that_cannot_be_written_gives_a_message) {
    run x;
    const auto s = numbers("1", "1", "2");
    const std::string m = generate_data(s, x.t / "no" / "data.txt", x.user, x.random);
    EXPECT_EQ(m.substr(0, 41), "Unable to write data.txt.\rI/O Error Code ");
}

// The bounds follow from the values that can be made. Digits and capitals give 10 + 26 = 36
// different characters, one digit gives 10 values, and a start of 95 with two digits leaves only
// 95 to 99, which is 5 values. Eighteen nines still fit a signed 64-bit number, while nineteen do
// not.
TEST(generate_data, settings_that_cannot_give_a_file_are_refused_before_the_dialog) {
    struct row {
        const char* name;
        data_generator_settings s;
        const char* message;
    };
    auto with = [](data_generator_settings s, auto&& change) {
        change(s);
        return s;
    };
    const row rows[] = {
        {"digits empty", numbers("1", "", "1"), "Number of digits not specified."},
        {"digits 0", numbers("1", "0", "1"), "Number of digits not specified."},
        {"digits 0.5", numbers("1", "0.5", "1"), "Digits \"0.5\" is not a whole number."},
        {"digits past the bound", numbers("1", "256", "1"), "Digits can be at most 255."},
        // A negative skip would count back ("-5" from 1 gave -04, -08, -12).
        {"skip below 0", with(numbers("1", "2", "3"), [](auto& s) { s.skip = "-5"; }),
         "Skip \"-5\" is less than 0."},
        {"skip no whole number", with(numbers("1", "2", "3"), [](auto& s) { s.skip = "2.5"; }),
         "Skip \"2.5\" is not a whole number."},
        {"count past the bound", numbers("1", "3", "100000001"), "Count can be at most 100000000."},
        {"random numbers of 19 digits",
         with(numbers("", "19", "1"), [](auto& s) { s.random_numbers = true; }),
         "Random numbers can have at most 18 digits."},
        {"unique digits above 10",
         with(numbers("", "11", "1"),
              [](auto& s) {
                  s.random_numbers = true;
                  s.unique_digits = true;
              }),
         "Unique digits allow at most 10 digits."},
        {"unique alphanumeric above 36",
         with(numbers("", "37", "1"),
              [](auto& s) {
                  s.random_alpha = true;
                  s.unique_digits = true;
              }),
         "Unique digits allow at most 36 digits and letters."},
        {"unique with more records than values",
         with(numbers("", "1", "11"),
              [](auto& s) {
                  s.random_numbers = true;
                  s.unique = true;
              }),
         "Unique values: only 10 different values can be made."},
        {"unique from a start number",
         with(numbers("95", "2", "6"),
              [](auto& s) {
                  s.random_numbers = true;
                  s.unique = true;
              }),
         "Unique values: only 5 different values can be made."},
        {"a start number above the nines",
         with(numbers("500", "2", "1"), [](auto& s) { s.random_numbers = true; }),
         "The start number is larger than the largest number of the digits."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A missing message becomes an empty text, so a setting that is wrongly accepted fails the
        // comparison. The same text must then come from generate_data itself, which shows that a
        // run applies the check before it creates the file.
        EXPECT_EQ(check_generate_data(r.s).value_or(""), r.message);
        run x;
        EXPECT_EQ(generate_data(r.s, x.file(), x.user, x.random), r.message);
        EXPECT_FALSE(std::filesystem::exists(x.file()));
    }
    // These two sit exactly on their bounds and must pass: 10 records from the 10 one-digit
    // values, and 36 unique characters out of 36.
    auto fits = numbers("", "1", "10");
    fits.random_numbers = true;
    fits.unique = true;
    EXPECT_FALSE(check_generate_data(fits));
    auto unique_alpha = numbers("", "36", "5");
    unique_alpha.random_alpha = true;
    unique_alpha.unique_digits = true;
    EXPECT_FALSE(check_generate_data(unique_alpha));
}

// The settings hold no count here, so the shortage shows only once the 12 lines of the file are
// known against 10 possible values. The old file must come through unchanged, so nothing may be
// written before the values are sure to suffice.
TEST(generate_data, unique_with_add_column_stops_when_the_values_run_out) {
    run x;
    std::string old;
    for (int k = 0; k < 12; ++k) old += "r\r\n";
    test::write_bytes(x.file(), old);
    auto s = numbers("", "1", "");
    s.random_numbers = true;
    s.unique = true;
    s.add_column = true;
    EXPECT_EQ(generate_data(s, x.file(), x.user, x.random),
              "Unique values: only 10 different values can be made.");
    EXPECT_EQ(test::read_bytes(x.file()), old);
}

// Skip and Every 1 make a step of 10^18, so the second number would be 1999999999999999999. That
// still fits a signed 64-bit number, which means the run stops at a lower limit and never comes
// near a real overflow.
TEST(generate_data, sequential_numbers_that_would_overflow_stop_the_run) {
    run x;
    auto s = numbers("999999999999999999", "1", "3");
    s.skip = "999999999999999999";
    s.every = "1";
    EXPECT_EQ(generate_data(s, x.file(), x.user, x.random),
              "The numbers grow too large: no data file was written.");
    EXPECT_FALSE(std::filesystem::exists(x.file()));
}

// A start number is the lower end of the range and the nines of the digit count are the upper end;
// an empty start means 0. Small values are padded with zeros, so the width is fixed. More than 40
// different values among 2000 rules out a generator that is stuck or hardly varies.
TEST(generate_data_random, numbers_lie_in_range_and_are_padded) {
    struct row {
        const char* start;
        const char* digits;
        std::int64_t low;
        std::int64_t high;
        std::size_t width;
    };
    const row rows[] = {{"500", "3", 500, 999, 3},
                        {"", "2", 0, 99, 2},
                        {"", "4", 0, 9999, 4},
                        {"", "18", 0, 999999999999999999, 18}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.digits);
        run x;
        auto s = numbers(r.start, r.digits, "2000");
        s.random_numbers = true;
        x.go(s);
        const auto values = records_of(x.file());
        ASSERT_EQ(values.size(), 2000u);
        std::set<std::string> seen;
        for (const auto& v : values) {
            EXPECT_EQ(v.size(), r.width) << v;
            const std::int64_t n = std::stoll(v);
            EXPECT_GE(n, r.low);
            EXPECT_LE(n, r.high);
            seen.insert(v);
        }
        EXPECT_GT(seen.size(), 40u);
    }
}

// Ten different digits must use each digit once, so sorting any value gives the same text. Leading
// zeros are allowed, and the generator is const: what changes between calls is the random source
// passed in.
TEST(generate_data_random, unique_digits_ten_is_a_permutation) {
    data_generator_settings s = numbers("", "10", "1");
    s.random_numbers = true;
    s.unique_digits = true;
    const value_generator g(s);
    base::random_source random(11);
    for (int k = 0; k < 200; ++k) {
        std::string v = g.next(random);
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v, "0123456789");
    }
}

// The class is drawn before the character. Drawing evenly from all 36 characters would give digits
// a share of 10/36, about 0.28, far outside the tolerance of 0.05 around one half. The 4000
// characters drawn keep chance deviations well within it.
TEST(generate_data_random, alphanumeric_values_hold_only_digits_and_capitals) {
    data_generator_settings s = numbers("", "8", "1");
    s.random_alpha = true;
    const value_generator g(s);
    base::random_source random(3);
    int digits = 0;
    int letters = 0;
    for (int k = 0; k < 500; ++k) {
        const std::string v = g.next(random);
        ASSERT_EQ(v.size(), 8u);
        for (char c : v) {
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << v;
            (c <= '9' ? digits : letters)++;
        }
    }
    // Digits and letters come with equal chance as classes.
    EXPECT_NEAR(static_cast<double>(digits) / (digits + letters), 0.5, 0.05);

    // A second generator is built from the changed settings. All 36 characters without repetition
    // leave only their order to chance, so sorting gives one fixed text.
    s.unique_digits = true;
    s.no_digits = "36";
    const value_generator all(s);
    std::string v = all.next(random);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// One hundred unique values of two digits are all that exist, so the run has to reach the very
// last free value without failing or looping forever.
TEST(generate_data_random, unique_files_repeat_no_value) {
    run x;
    auto s = numbers("", "2", "100");
    s.random_numbers = true;
    s.unique = true;
    s.num_prefix = "P";
    x.go(s);
    const auto values = records_of(x.file());
    ASSERT_EQ(values.size(), 100u);
    EXPECT_EQ(std::set<std::string>(values.begin(), values.end()).size(), 100u);

    // With digits as columns a record is the prefix, four characters and a tab before each of
    // them: 1 + 4 + 4 = 9 bytes.
    run y;
    auto a = numbers("", "4", "3");
    a.random_alpha = true;
    a.num_prefix = "P";
    a.digit_column = true;
    y.go(a);
    for (const auto& rec : records_of(y.file())) {
        EXPECT_EQ(rec.size(), 9u);
        EXPECT_EQ(rec.substr(0, 2), "P\t");
    }
}

// Each run owns a source seeded alike. Sharing one source would fail here, since the first file
// would already have moved it on.
TEST(generate_data_random, a_seed_gives_the_same_file) {
    auto s = numbers("", "6", "50");
    s.random_alpha = true;
    run a;
    run b;
    EXPECT_EQ(a.go(s), b.go(s));
}

// The sign does not count as a digit, so -5 at width 3 takes four characters. The smallest 64-bit
// number has no positive counterpart in its type, so it cannot be formatted by simply negating it
// first.
TEST(format_number, pads_to_the_digit_count_and_keeps_signs) {
    EXPECT_EQ(format_number(7, 4), "0007");
    EXPECT_EQ(format_number(12345, 3), "12345");
    EXPECT_EQ(format_number(-5, 3), "-005");
    EXPECT_EQ(format_number(0, 0), "0");
    EXPECT_EQ(format_number(std::numeric_limits<std::int64_t>::min(), 1), "-9223372036854775808");
}

}  // namespace orvane::tools
