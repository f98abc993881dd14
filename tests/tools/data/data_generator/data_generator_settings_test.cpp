/*
 * Drives the form behind the data generator without any window, through its setters, and checks
 * the values and the enabled or shown states that result. A form is opened first, because opening
 * sets the starting values, and each setter then applies the rules that tie the options together.
 * Some steps write to the public values or states directly, which bypasses those rules and sets up
 * a situation on purpose. The last test covers the function that turns typed text into a bounded
 * whole number.
 */
#include <functional>
#include <gtest/gtest.h>

#include "tools/data/data_generator/data_generator_settings.h"

namespace orvane::tools {

TEST(data_generator_form, opens_in_the_window_starting_state) {
    data_generator_form f;
    f.open();
    const auto& v = f.values;
    EXPECT_EQ(v.start_num, "1");
    EXPECT_EQ(v.no_digits, "1");
    EXPECT_EQ(v.skip, "0");
    EXPECT_EQ(v.every, "0");
    EXPECT_EQ(v.num_count, "1");
    EXPECT_EQ(v.cards_page, "1");
    EXPECT_EQ(v.pages_set, "1");
    EXPECT_EQ(v.per_file, "1");
    EXPECT_FALSE(v.random_numbers || v.random_alpha || v.unique || v.unique_digits || v.add_column ||
                 v.add_rows || v.digit_column || v.include_start || v.page_wise || v.blanks);
    // Only the three hidden controls differ from a default-constructed state, so a state added
    // later is compared here with its default as well.
    data_generator_states expected;
    expected.every_shown = false;
    expected.unique_shown = false;
    expected.unique_digits_shown = false;
    EXPECT_EQ(f.states, expected);
}

// The digit count is the length of the text as typed, not of the number in it: "0007" gives 4 and
// " 12" gives 3, as the leading blank counts. Text made only of blanks gives an empty count, the
// same as no text.
TEST(data_generator_form, start_number_sets_the_digit_count_as_typed) {
    struct row {
        const char* text;
        const char* digits;
    };
    const row rows[] = {{"7", "1"}, {"0007", "4"}, {"", ""}, {"   ", ""}, {" 12", "3"}, {"00125", "5"}};
    for (const auto& r : rows) {
        data_generator_form f;
        f.open();
        f.set_start_num(r.text);
        EXPECT_EQ(f.values.no_digits, r.digits) << r.text;
    }
}

// Each row acts on a newly opened form and then checks it, so no row depends on the one before.
TEST(data_generator_form, option_rules_as_a_table) {
    using step = std::function<void(data_generator_form&)>;
    using check = std::function<void(const data_generator_form&)>;
    struct row {
        const char* name;
        step act;
        check expect;
    };
    const row rows[] = {
        {"random numbers while random alpha is ticked",
         [](data_generator_form& f) {
             f.set_random_alpha(true);
             // Both values are written without the setter, so the digit count 3 is not derived
             // from the start number. Ticking random numbers must then clear the two of them and
             // untick random alpha.
             f.values.start_num = "5";
             f.values.no_digits = "3";
             f.set_random_numbers(true);
         },
         [](const data_generator_form& f) {
             EXPECT_TRUE(f.values.random_numbers);
             EXPECT_FALSE(f.values.random_alpha);
             EXPECT_EQ(f.values.start_num, "");
             EXPECT_EQ(f.values.no_digits, "");
             EXPECT_EQ(f.values.skip, "0");
             EXPECT_FALSE(f.states.skip_enabled);
             EXPECT_EQ(f.values.every, "0");
             EXPECT_FALSE(f.states.every_shown);
             EXPECT_TRUE(f.states.unique_shown && f.states.unique_digits_shown);
         }},
        {"unticking the only random box keeps the unique ticks hidden",
         [](data_generator_form& f) {
             // The ticks stay set while their boxes are hidden. Code that reads the values cannot
             // take a hidden box to mean an unticked one.
             f.set_random_numbers(true);
             f.values.unique = true;
             f.values.unique_digits = true;
             f.set_random_numbers(false);
         },
         [](const data_generator_form& f) {
             EXPECT_TRUE(f.states.skip_enabled);
             EXPECT_FALSE(f.states.unique_shown || f.states.unique_digits_shown);
             EXPECT_TRUE(f.values.unique && f.values.unique_digits);
         }},
        {"the ticks show again with the next random box",
         [](data_generator_form& f) {
             // The kept tick returns with the other random mode, so it belongs to both modes and
             // not to the one in which it was set.
             f.set_random_numbers(true);
             f.values.unique = true;
             f.set_random_numbers(false);
             f.set_random_alpha(true);
         },
         [](const data_generator_form& f) {
             EXPECT_TRUE(f.states.unique_shown);
             EXPECT_TRUE(f.values.unique);
         }},
        {"skip above 0 shows every and locks out the random modes",
         [](data_generator_form& f) {
             // Unticking random alpha leaves the unique tick in place, so it is the skip that has
             // to clear it here. Cards per page falls from 4 back to 1 at the same time as its
             // field is disabled.
             f.set_random_alpha(true);
             f.values.unique = true;
             f.set_random_alpha(false);
             f.values.cards_page = "4";
             f.set_skip("3");
         },
         [](const data_generator_form& f) {
             EXPECT_EQ(f.values.every, "1");
             EXPECT_TRUE(f.states.every_shown);
             EXPECT_FALSE(f.values.random_numbers || f.values.random_alpha || f.values.unique);
             EXPECT_FALSE(f.states.random_numbers_enabled || f.states.random_alpha_enabled ||
                          f.states.unique_enabled || f.states.cards_page_enabled ||
                          f.states.pages_set_enabled);
             EXPECT_EQ(f.values.cards_page, "1");
         }},
        {"skip back to 0 hides every and enables the five again",
         [](data_generator_form& f) {
             // Going back to 0 enables the options again but does not restore the unique tick.
             f.set_skip("3");
             f.set_skip("0");
         },
         [](const data_generator_form& f) {
             EXPECT_EQ(f.values.every, "0");
             EXPECT_FALSE(f.states.every_shown);
             EXPECT_TRUE(f.states.random_numbers_enabled && f.states.random_alpha_enabled &&
                         f.states.unique_enabled && f.states.cards_page_enabled &&
                         f.states.pages_set_enabled);
             EXPECT_FALSE(f.values.unique);
         }},
        {"every typed as a negative or a word enables",
         [](data_generator_form& f) {
             // Skip 2 sets Every to 1 and locks the random modes. Text without a number in Every
             // opens them again even though Skip is still 2, and Every stays shown for the same
             // reason.
             f.set_skip("2");
             f.set_every("abc");
         },
         [](const data_generator_form& f) {
             EXPECT_TRUE(f.states.random_numbers_enabled && f.states.cards_page_enabled);
             EXPECT_TRUE(f.states.every_shown);
         }},
        {"add column empties and disables the count",
         [](data_generator_form& f) {
             // The two add options exclude each other, and the one set last wins. The count is
             // emptied because the lines of the existing file decide how many values are needed.
             f.set_add_rows(true);
             f.set_add_column(true);
         },
         [](const data_generator_form& f) {
             EXPECT_TRUE(f.values.add_column);
             EXPECT_FALSE(f.values.add_rows);
             EXPECT_EQ(f.values.num_count, "");
             EXPECT_FALSE(f.states.num_count_enabled);
         }},
        {"add rows unticks add column and gives the count back",
         [](data_generator_form& f) {
             // The count comes back as "1", not as the value it had before add column emptied it.
             f.set_add_column(true);
             f.set_add_rows(true);
         },
         [](const data_generator_form& f) {
             EXPECT_FALSE(f.values.add_column);
             EXPECT_TRUE(f.values.add_rows);
             EXPECT_EQ(f.values.num_count, "1");
             EXPECT_TRUE(f.states.num_count_enabled);
         }},
        {"unticking add column again, as an unchanged assignment, still sets the count",
         [](data_generator_form& f) {
             // Add column was not ticked, yet the setter still runs its rule and replaces 250 with
             // 1. A caller that repeats the current state therefore loses a typed count; an early
             // return for unchanged values would alter this behaviour.
             f.values.num_count = "250";
             f.set_add_column(false);
         },
         [](const data_generator_form& f) { EXPECT_EQ(f.values.num_count, "1"); }},
        {"unticking a random box that was not ticked still enables skip",
         [](data_generator_form& f) {
             // The state is switched off directly while neither random box is ticked. Unticking
             // must enable Skip without first comparing the old and new tick.
             f.states.skip_enabled = false;
             f.set_random_alpha(false);
         },
         [](const data_generator_form& f) { EXPECT_TRUE(f.states.skip_enabled); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        data_generator_form f;
        f.open();
        r.act(f);
        r.expect(f);
    }
}

// The whole text has to be a number, so "12abc" gives 0 and not 12. Numbers too long for the type
// are held at 10^18 in either direction, which leaves room in a signed 64-bit number for further
// arithmetic. A result of 0 alone does not tell a typed 0 from unreadable text.
TEST(data_generator_form, typed_counts_are_read_whole_and_bounded) {
    EXPECT_EQ(whole_value("2"), 2);
    EXPECT_EQ(whole_value("-2"), -2);
    // A text that is no count holds none: every run refuses it first.
    EXPECT_EQ(whole_value("2.9"), 0);
    EXPECT_EQ(whole_value("12abc"), 0);
    EXPECT_EQ(whole_value("abc"), 0);
    EXPECT_EQ(whole_value(""), 0);
    EXPECT_EQ(whole_value("99999999999999999999999"), 1'000'000'000'000'000'000);
    EXPECT_EQ(whole_value("-99999999999999999999999"), -1'000'000'000'000'000'000);
}

}  // namespace orvane::tools
