/*
 * Checks the one-line text form of settings, the packing of table cells into one item, and the
 * text helpers for comparing, searching, splitting and trimming. Settings are tested both ways: a
 * line is parsed into ordered items, and a line built by chained adds is parsed again and read by
 * key. Reads by key take a fallback, which is what an absent key returns. Cells likewise go
 * through packing and unpacking, with an escaped form where the plain one would be ambiguous.
 */
#include <gtest/gtest.h>

#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

TEST(settings_line, reads_items_as_tools_write_them) {
    struct row {
        const char* line;
        std::vector<std::pair<std::string, std::string>> items;
    };
    const row rows[] = {
        {"", {}},
        {"as_bleed~1", {{"as_bleed", "1"}}},
        {"a~1|b~|c~x y", {{"a", "1"}, {"b", ""}, {"c", "x y"}}},
        // Only the text between the first and second "~" is the value.
        {"a~1~ignored|b~2", {{"a", "1"}, {"b", "2"}}},
        // An item without "~" is a key with an empty value; empty items stay.
        {"lonely|x~2|", {{"lonely", ""}, {"x", "2"}, {"", ""}}},
        {"mpages~|hor_ver~1,0", {{"mpages", ""}, {"hor_ver", "1,0"}}},
    };
    for (const auto& r : rows) {
        const auto s = base::settings_line::parse(r.line);
        // Stops the test on a wrong count, since the loop below indexes the parsed items by the
        // expected count.
        ASSERT_EQ(s.items().size(), r.items.size()) << r.line;
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            EXPECT_EQ(s.items()[i].key, r.items[i].first) << r.line;
            EXPECT_EQ(s.items()[i].value, r.items[i].second) << r.line;
        }
    }
}

// Keys are written with the case given but looked up without regard to it. The radio choice counts
// from 0, so choice 2 of 4 becomes "0,0,1,0" and reads back as 2.
TEST(settings_line, written_line_reads_back_identically) {
    base::settings_line s;
    s.add_flag("as_bleed", true)
        .add_flag("crop", false)
        .add_radio("sides", 2, 4)
        .add_index("unit", 1)
        .add("leftm", "12.50")
        .add("mpages", "");
    EXPECT_EQ(s.text(), "as_bleed~1|crop~0|sides~0,0,1,0|unit~1|leftm~12.50|mpages~");
    const auto back = base::settings_line::parse(s.text());
    EXPECT_EQ(back.text(), s.text());
    EXPECT_TRUE(back.flag_or("AS_BLEED", false));
    EXPECT_FALSE(back.flag_or("crop", true));
    EXPECT_EQ(back.radio_or("Sides", 0), 2);
    EXPECT_EQ(back.index_or("unit", 0), 1);
    EXPECT_EQ(back.value_or("leftm", ""), "12.50");
}

TEST(settings_line, absent_or_unusable_values_keep_the_fallback) {
    const auto s =
        base::settings_line::parse("sides~0,0,0|unit~x|big~99999999999999999999|box~yes|dup~1|dup~0");
    // No button is set in "0,0,0", so there is no choice to return and the fallback 3 stands.
    EXPECT_EQ(s.radio_or("sides", 3), 3);
    EXPECT_EQ(s.radio_or("missing", 1), 1);
    EXPECT_EQ(s.index_or("unit", 7), 7);
    // Twenty nines do not fit in 64 bits; a number too large counts as unusable, just like "x".
    EXPECT_EQ(s.index_or("big", 7), 7);
    EXPECT_FALSE(s.flag_or("box", true));  // any value but "1" unticks
    EXPECT_TRUE(s.flag_or("missing", true));
    EXPECT_EQ(s.value_or("dup", ""), "0");  // the last item of a key counts
}

TEST(settings_line, radio_values) {
    EXPECT_EQ(base::radio_value(0, 3), "1,0,0");
    EXPECT_EQ(base::radio_index("0,1,0"), 1);
    // A group with no button set gives nullopt rather than 0, which would mean the first button.
    EXPECT_EQ(base::radio_index("0,0"), std::nullopt);
}

// The cells of a table kept in one item with "*" for an empty cell: the
// plain form stays as earlier writers wrote it, and the escaped form (only
// where a cell needs it) carries a lone "*", the character written in place
// of another, and backslashes.
TEST(table_cells, escaped_form_carries_what_the_plain_form_cannot) {
    // A '|' in the text is written as '_', so a '_' already there needs a backslash to stay apart
    // from it. "A_B|C\" packs plainly to "A_B_C\", where the two underscores look alike; escaped
    // it is "A\_B_C\\", and the bare '_' alone turns back into '|'.
    const base::cell_swap line_break{'|', '_'};
    struct row {
        std::string text;
        base::cell_swap swap;
        bool needs_escape;
        std::string plain, escaped;
    };
    const row rows[] = {
        {"", {}, false, "*", "*"},
        {"Hello", {}, false, "Hello", "Hello"},
        {"*", {}, true, "*", "\\*"},
        {"**", {}, false, "**", "**"},
        {"a\\b", {}, false, "a\\b", "a\\\\b"},
        {"Hello|World", line_break, false, "Hello_World", "Hello_World"},
        {"ORDER_NO", line_break, true, "ORDER_NO", "ORDER\\_NO"},
        {"A_B|C\\", line_break, true, "A_B_C\\", "A\\_B_C\\\\"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(base::cells_need_escape({r.text}, r.swap), r.needs_escape);
        EXPECT_EQ(base::packed_cell(r.text, false, r.swap), r.plain);
        EXPECT_EQ(base::packed_cell(r.text, true, r.swap), r.escaped);
        EXPECT_EQ(base::unpacked_cell(r.escaped, true, r.swap), r.text);
        // The plain form is read back only where it loses nothing. A lone "*" is left out because
        // its plain form is the same as that of an empty cell.
        if (!r.needs_escape) {
            EXPECT_EQ(base::unpacked_cell(r.plain, false, r.swap), r.text);
        }
    }
    // The mark is one cell past whole rows; whole rows never hold it.
    std::vector<std::string_view> cells = {"a", "b", "c", "\\"};
    // Four cells at three to a row leave one over, and that one is a backslash, so it is taken off
    // as the mark. The second call finds whole rows and changes nothing, and in the next list the
    // backslash is an ordinary third cell.
    EXPECT_TRUE(base::take_escaped_mark(cells, 3));
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_FALSE(base::take_escaped_mark(cells, 3));
    std::vector<std::string_view> whole = {"a", "b", "\\"};
    EXPECT_FALSE(base::take_escaped_mark(whole, 3));
    EXPECT_EQ(whole.size(), 3u);
}

TEST(text_compare, case_and_replacement) {
    EXPECT_TRUE(base::starts_with_ignoring_case("REPEAT(0,3)", "repeat("));
    EXPECT_EQ(base::replace_all("||||", "||", "|"), "||");
    // The first two bars become one and the third is kept; the result is not searched again, or it
    // would shrink to "|".
    EXPECT_EQ(base::replace_all("|||", "||", "|"), "||");
}

TEST(text_compare, only_ascii_letters_fold) {
    struct row {
        const char* a;
        const char* b;
        bool same;
    };
    // '[' and '{', like '@' and '`', differ by 0x20 just as 'A' and 'a' do, so folding by that bit
    // alone would wrongly match them.
    const row rows[] = {
        {"MM", "mm", true},
        {"Odd", "oDD", true},
        {"in", "inch", false},
        {"", "", true},
        {"[", "{", false},
        {"@", "`", false},
        // Bytes outside ASCII are compared as they are, whatever the locale.
        {"\xC9", "\xE9", false},
        {"caf\xC3\xA9", "CAF\xC3\xA9", true},
    };
    for (const auto& r : rows) EXPECT_EQ(base::same_text(r.a, r.b), r.same) << r.a << " " << r.b;
    EXPECT_EQ(base::find_text({"mm", "cm", "in"}, "CM"), 1);
    EXPECT_EQ(base::find_text({"mm"}, "pt"), -1);
    EXPECT_EQ(base::ascii_lower('Z'), 'z');
    EXPECT_EQ(base::ascii_lower('z'), 'z');
    EXPECT_EQ(base::ascii_lower('['), '[');
}

TEST(text_compare, find_ignoring_case_finds_the_first_spelling) {
    EXPECT_EQ(base::find_ignoring_case("<</ROOT 1 0 R /Root 2 0 R>>", "/root"), 2u);
    EXPECT_EQ(base::find_ignoring_case("[FileName] of [filename]", "[filename]"), 0u);
    // The text ends after "strea", so a partial match at the end must not count as found.
    EXPECT_EQ(base::find_ignoring_case("endstrea", "stream"), std::string_view::npos);
    EXPECT_EQ(base::find_ignoring_case("ab", "abc"), std::string_view::npos);
    EXPECT_EQ(base::find_ignoring_case("abc", ""), 0u);
    EXPECT_EQ(base::find_ignoring_case("x@y", "`"), std::string_view::npos);  // only letters fold
    // The literal is broken in two because 'b' is a hex digit and would otherwise be read as part
    // of the \xC9 escape.
    EXPECT_EQ(base::find_ignoring_case("a\xC9"
                                       "b",
                                       "\xE9"),
              std::string_view::npos);
}

TEST(text_compare, splitting_keeps_or_drops_empty_parts) {
    using parts = std::vector<std::string_view>;
    // split_text yields one part more than there are separators, so empty text gives one empty
    // part. blank_fields drops empty parts, so a run of spaces separates like a single one and
    // blank text gives none.
    EXPECT_EQ(base::split_text("a,,b", ','), (parts{"a", "", "b"}));
    EXPECT_EQ(base::split_text("", ','), (parts{""}));
    EXPECT_EQ(base::split_text("1,", ','), (parts{"1", ""}));
    EXPECT_EQ(base::blank_fields("  0 0  612 792 "), (parts{"0", "0", "612", "792"}));
    EXPECT_EQ(base::blank_fields("   "), parts{});
    EXPECT_EQ(base::blank_fields("a\tb"), (parts{"a\tb"}));  // only the space separates
}

TEST(text_compare, trim_blanks_keeps_inner_blanks) {
    EXPECT_EQ(base::trim_blanks(" \t2.5 cm\r\n"), "2.5 cm");
    EXPECT_EQ(base::trim_blanks(" \r\n\t"), "");
    EXPECT_EQ(base::trim_blanks("\fmm"), "\fmm");  // only space, tab, CR and LF are blanks here
}

}  // namespace orvane
