/*
 * Checks how variables reach text: a list of names and values is filled from rows, and names in
 * braces are then replaced by their values. The two lists are parallel, so a value belongs to the
 * name at the same index. Names match whatever their case, an unknown name vanishes with its
 * braces, and an unclosed brace stays as typed.
 */
#include <gtest/gtest.h>

#include "frame/variables.h"

namespace orvane::scripts {

TEST(decode_desc, substitution_table) {
    const std::vector<std::string> keys = {"job", "client", "loop"};
    const std::vector<std::string> values = {"1234", "ACME", "{job}"};
    struct row {
        const char* text;
        const char* result;
    };
    const row rows[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"{job}", "1234"},
        {"Job {JOB} for {Client}, again {job}.", "Job 1234 for ACME, again 1234."},
        {"x{unknown}y", "xy"},
        {"a}b", "a}b"},
        {"{loop}", "{job}"},        // values are not scanned again
        {"{a{job}rest}", "rest}"},  // the name "a{job" runs to the first "}"; unknown, it goes
        {"keep {unclosed", "keep {unclosed"},
        {"{job} then {unclosed", "1234 then {unclosed"},
        {"{}", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(decode_desc(r.text, keys, values), r.result) << r.text;
    }
    EXPECT_EQ(decode_desc("a{job}b", {}, {}), "ab");
    // The first of two equal names wins.
    EXPECT_EQ(decode_desc("{k}", {"K", "k"}, {"first", "second"}), "first");
}

TEST(expand_repeat, repeat_table) {
    struct row {
        const char* value;
        const char* seen;
    };
    // The word counts only at the very start, so a leading blank leaves the value as it is. The
    // count is cut to a whole number, 2.5 giving two copies, and a count that is missing, zero,
    // negative or no number gives empty text.
    const row rows[] = {
        {"repeat(0,3)", "0,0,0"},
        {"REPEAT(0,3)", "0,0,0"},
        {" repeat(0,3)", " repeat(0,3)"},
        {"repeat(1,2.5)", "1,1"},
        {"repeat(x,0)", ""},
        {"repeat(x,-2)", ""},
        {"repeat(x)", ""},
        {"repeat(x,y)", ""},
        {"repeat(x,2)tail", "x,x"},
        {"repeat(a,2,5)", "a,a"},
        {"repeat(,3)", ",,"},
        {"repeat(x,2", "x,x"},  // no ")" : the argument runs to the end
        {"repeat(", ""},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(expand_repeat(r.value), r.seen) << r.value;
}

TEST(expand_repeat, count_is_bounded) {
    const std::string huge = expand_repeat("repeat(1,999999999999)");
    // The count stops at 100,000: that many one-character copies and 99,999 commas make 199,999
    // characters.
    EXPECT_EQ(huge.size(), 2u * 100'000 - 1);
}

TEST(set_run_variables, rows_become_keys_and_expanded_values) {
    std::vector<std::string> keys = {"old"}, values = {"old"};
    // Both lists start with an old entry to show that they are replaced, not added to. The row
    // with an empty name keeps its place, since dropping it from one list alone would pair "c"
    // with "v".
    set_run_variables({{"a", "repeat(0,2)"}, {"", "v"}, {"c", ""}}, keys, values);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(values, (std::vector<std::string>{"0,0", "v", ""}));
}

}  // namespace orvane::scripts
