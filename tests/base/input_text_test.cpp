/*
 * Pins down two text rules: round brackets are compared by count alone, and {name} places are
 * found, then filled. fill_variables pairs the names from variable_names with values by position,
 * so both must read braces the same way.
 */
#include <gtest/gtest.h>

#include "base/input_text.h"

namespace orvane {
namespace {

// Order does not matter: ")(" has one of each and passes, while "(()" has two against one and
// fails.
TEST(Brackets, OnlyRoundBracketTotalsCount) {
    EXPECT_TRUE(base::brackets_balanced(""));
    EXPECT_TRUE(base::brackets_balanced("Job (1)"));
    EXPECT_TRUE(base::brackets_balanced(")("));
    EXPECT_TRUE(base::brackets_balanced("[{ no round ones"));
    EXPECT_TRUE(base::brackets_balanced("a ] ( } )"));
    EXPECT_FALSE(base::brackets_balanced("(("));
    EXPECT_FALSE(base::brackets_balanced("(a"));
    EXPECT_FALSE(base::brackets_balanced("a)"));
    EXPECT_FALSE(base::brackets_balanced("(()"));
}

TEST(Variables, DistinctNamesInFirstOrderCaseBlind) {
    using names = std::vector<std::string>;
    // A name runs from the first open brace to the next closing one, so "{{a}" gives "{a". The
    // spelling met first is kept.
    struct Case {
        const char* text;
        names expected;
    } cases[] = {
        {"Job {name} for {client}, {name} again {NAME}", {"name", "client"}},
        {"{Date} and {date}", {"Date"}},
        {"empty {} braces", {""}},
        {"two {{a} opens", {"{a"}},
        {"stray } close {x}", {"x"}},
        {"no braces", {}},
        {"open {never closed", {}},
        {"{a} then {open", {"a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(base::variable_names(c.text), c.expected) << c.text;
}

TEST(Variables, FillReplacesEveryOccurrence) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* expected;
    } cases[] = {
        {"{n}-{N}-{n}!", {"7"}, "7-7-7!"},
        {"A {x} B", {""}, "A  B"},
        {"empty {} braces", {"E"}, "empty E braces"},
        {"two {{a} opens", {"V"}, "two V opens"},
        {"stray } close {x}", {"1"}, "stray } close 1"},
        {"no braces", {}, "no braces"},
        {"line\n{a}\nend", {"{b}"}, "line\n{b}\nend"},
        {"{a} then {open", {"1"}, "1 then {open"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::fill_variables(c.text, base::variable_names(c.text), c.values), c.expected) << c.text;
    }
}

TEST(Variables, NameWithoutValueGivesEmptyText) {
    // b is at index 1 but the values end at index 0, so {b} becomes empty instead of staying in
    // the text.
    EXPECT_EQ(base::fill_variables("<{a}{b}>", {"a", "b"}, {"1"}), "<1>");
}

}  // namespace
}  // namespace orvane
