#include <gtest/gtest.h>
#include <string>

#include "pdf/lexer.h"

namespace orvane::pdf {
namespace {

TEST(lexer, dict_value_reads_whole_keys_at_the_top_level) {
    const struct {
        std::string text, key;
        std::optional<std::string> expected;
    } cases[] = {
        {"<</Length1 5000 /Length 4000>>", "Length", "4000"},
        {"<</Title (a/b) /Kids [3 0 R\r\n4 0 R]>>", "Title", "(a/b)"},
        {"<</Title (a/b) /Kids [3 0 R\r\n4 0 R]>>", "Kids", "[3 0 R\r\n4 0 R]"},
        {"<</T (x \\) /Key 1 (nested) y) /Key 2>>", "Key", "2"},
        {"<</Font <</F1 7 0 R>> /F1 9 0 R>>", "F1", "9 0 R"},
        {"<</Font <</F1 7 0 R>>>>", "F1", std::nullopt},
        {"<</A 1 0 R/B 2>>", "A", "1 0 R"},
        {"<</A 1 0 obj>>", "A", "1"},
        {"<</A 1 % comment /B 3\r/B 4>>", "B", "4"},
        {"<</A % a comment\r/B 4>>", "A", "/B"},  // past the comment, /B is the value of /A
        {"<</Key>>", "Key", ""},
        {"<</Key", "Key", ""},
        {"<</H <4142> /K true>>", "K", "true"},
        {"5 0 obj\r<</Type/Page/Rotate 90>>\rendobj", "Rotate", "90"},
        {"no dictionary", "Key", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = dict_value(c.text, c.key);
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
        if (value) {
            EXPECT_EQ(std::string(*value), *c.expected) << c.text;
        }
    }
}

TEST(lexer, one_walk_finds_a_dictionarys_end_and_the_last_value_of_a_key) {
    const struct {
        std::string text;
        std::optional<std::string> length;
    } cases[] = {
        {"<</Length 12>>stream", "12"},
        {"<</Length 12 /Filter /FlateDecode /Length 14>>\nstream", "14"},
        {"<</Length 9 0 R /DecodeParms <</Length 3>> /T (a >> b) /U <4142>>> stream", "9 0 R"},
        {"<</Length1 5 /A [1 2 <</Length 7>>]>>\r\nstream", std::nullopt},
        {"<</Length>>stream", ""},
        {"<</Length 12", "12"},
    };
    for (const auto& c : cases) {
        const dictionary_walk walk = walk_dictionary(c.text, "Length");
        EXPECT_EQ(walk.end, value_end(c.text, 0)) << c.text;
        ASSERT_EQ(walk.last_value.has_value(), c.length.has_value()) << c.text;
        if (walk.last_value) {
            EXPECT_EQ(std::string(*walk.last_value), *c.length) << c.text;
        }
    }
}

TEST(lexer, values_and_headers) {
    EXPECT_EQ(as_integer(" 12 "), 12);
    EXPECT_EQ(as_integer("-4"), -4);
    EXPECT_EQ(as_integer("1 0 R"), std::nullopt);
    EXPECT_EQ(as_integer("99999999999999999999"), std::nullopt);
    ASSERT_TRUE(as_reference("12 3 R"));
    EXPECT_EQ(as_reference("12 3 R")->generation, 3);
    EXPECT_FALSE(as_reference("12 R"));
    EXPECT_FALSE(as_reference("12 0 RG"));
    EXPECT_EQ(as_integer_array("[0 3 10 2]"), (std::vector<std::int64_t>{0, 3, 10, 2}));
    EXPECT_FALSE(as_integer_array("[0 /A]"));
    EXPECT_EQ(array_items("[1 0 R [2] <</A 1>> (s)]"),
              (std::vector<std::string_view>{"1 0 R", "[2]", "<</A 1>>", "(s)"}));
    ASSERT_TRUE(read_object_header("\r\n12 0 obj<<>>", 0));
    EXPECT_EQ(read_object_header("\r\n12 0 obj<<>>", 0)->body, 10u);
    EXPECT_FALSE(read_object_header("12 0 objx", 0));
    EXPECT_FALSE(read_object_header("120 obj", 0));
    EXPECT_EQ(object_value("7 0 obj [1 2] endobj"), "[1 2]");
    EXPECT_EQ(object_value("7 0 obj 345 endobj"), "345");
}

// A header's parts are found however a writer spaced them: one blank
// (read without skipping), several, a tab, line ends, a comment; a value
// may follow "obj" with no blank.
TEST(lexer, an_object_header_is_read_however_its_parts_are_spaced) {
    const struct {
        std::string_view text;
        std::int64_t number, generation;
        std::size_t body;  // 0: no header
    } cases[] = {
        {"12 0 obj", 12, 0, 8},
        {"12 0 obj<<>>", 12, 0, 8},
        {"7 3 obj[1]", 7, 3, 7},
        {"12  0  obj", 12, 0, 10},
        {"12\t0\tobj", 12, 0, 8},
        {"12\r0\robj", 12, 0, 8},
        {"12\r\n0\r\nobj", 12, 0, 10},
        {"12 %c\n0 %d\nobj", 12, 0, 14},
        {" 12 0 obj", 12, 0, 9},
        {"12 0 ob", 0, 0, 0},
        {"12 0 o", 0, 0, 0},
        {"12 0", 0, 0, 0},
        {"12 ", 0, 0, 0},
        {"12 0 objx", 0, 0, 0},
        {"12 0obj", 0, 0, 0},
        {"12 x obj", 0, 0, 0},
        {"12 0 0 obj", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto header = read_object_header(c.text, 0);
        if (c.body == 0) {
            EXPECT_FALSE(header);
            continue;
        }
        ASSERT_TRUE(header);
        EXPECT_EQ(header->number, c.number);
        EXPECT_EQ(header->generation, c.generation);
        EXPECT_EQ(header->body, c.body);
    }
}

TEST(lexer, first_array_items_gives_the_leading_items_and_tells_whether_more_follow) {
    const struct {
        std::string value;
        std::size_t count;
        std::vector<std::string_view> first;  // the items put in place, at most three
    } cases[] = {
        {"[1 2 3]", 3, {"1", "2", "3"}},
        {" [1 0 R (a]) <</A [1]>>] ", 3, {"1 0 R", "(a])", "<</A [1]>>"}},
        {"[1 2 3 4 5]", 4, {"1", "2", "3"}},
        {"[1 2]", 2, {"1", "2"}},
        {"[]", 0, {}},
        {"<</A 1>>", 0, {}},
        {"12 0 R", 0, {}},
        {"[1 2", 2, {"1", "2"}},
    };
    for (const auto& c : cases) {
        std::string_view items[3];
        EXPECT_EQ(first_array_items(c.value, items, 3), c.count) << c.value;
        for (std::size_t k = 0; k < c.first.size(); ++k) EXPECT_EQ(items[k], c.first[k]) << c.value;
        // The same items as the whole list.
        const std::vector<std::string_view> all = array_items(c.value);
        for (std::size_t k = 0; k < c.first.size() && k < all.size(); ++k) EXPECT_EQ(all[k], c.first[k]);
    }
}

TEST(lexer, stream_data_starts_after_one_end_of_line) {
    const struct {
        std::string text;
        std::size_t data;
    } cases[] = {
        {"1 0 obj <</Length 2>> stream\r\n\r\nab", 30},  // a CR LF belonging to the data stays
        {"1 0 obj <</Length 2>>stream\nab", 28},
        {"1 0 obj <</Length 2>>\nstream\rab", 29},
        {"1 0 obj <</S (stream) /Length 2>>\nstream\nab", 41},
    };
    for (const auto& c : cases) {
        const auto s = find_stream_data(c.text);
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->data, c.data) << c.text;
    }
    EXPECT_FALSE(find_stream_data("1 0 obj <</Length 2>> endobj"));
    EXPECT_FALSE(find_stream_data("1 0 obj <</XStream 2>> endobj"));
}

// A stream's data run for its /Length where "endstream" follows them, or
// where "endobj" does and no "endstream" comes before it (a writer left the
// keyword out); otherwise to the "endstream" that closes the object.
TEST(lexer, stream_data_end_where_the_length_says_if_a_keyword_follows) {
    const struct {
        std::string text;
        std::string data;
    } cases[] = {
        {"1 0 obj <</Length 4>> stream\nabcd\nendstream endobj", "abcd"},
        {"1 0 obj <</Length 4>> stream\nabcd\nendobj", "abcd"},
        {"1 0 obj <</Length 4>> stream\nabcd endobj", "abcd"},
        // The length ends at a word of the data: the "endstream" after them tells.
        {"1 0 obj <</Length 4>> stream\nabcdendobj xy\nendstream endobj", "abcdendobj xy"},
        {"1 0 obj <</Length 4>> stream\nabcd endobj\nxy\nendstream\nendobj", "abcd endobj\nxy"},
        {"1 0 obj <</Length 2>> stream\nabcd\nendstream endobj", "abcd"},
    };
    for (const auto& c : cases) {
        const auto extent = find_stream_extent(c.text);
        ASSERT_TRUE(extent) << c.text;
        EXPECT_EQ(c.text.substr(extent->data, extent->data_end - extent->data), c.data) << c.text;
    }
}

// A dictionary or array ends where its own closing bracket stands: one of
// the other kind is a stray byte, and a bracket in a string, a hexadecimal
// string or a comment is none; past the deepest nesting read, the value
// runs to the end.
TEST(lexer, a_container_ends_at_its_own_closing_bracket) {
    const std::string deepest = std::string(256, '[') + "1" + std::string(256, ']') + " /X";
    const std::string too_deep = std::string(257, '[') + "1" + std::string(257, ']') + " /X";
    const std::string empty_too_deep = std::string(257, '[') + std::string(257, ']') + " /X";
    const struct {
        std::string text;
        std::size_t end;
    } cases[] = {
        {"<< /A [1 2 >> ] /B 3 >> tail", 23},
        {"[ (a]b) <5d> %]\n ] tail", 18},
        {"<< /A ] /B >> tail", 13},
        {"<< /A [ (x >> ] >> tail", 18},
        {"[ ( ] tail", 5},
        {"<< /A <ab /B >> tail", 20},
        {"[<</A [1]>> [] <<>>] tail", 20},
        {deepest, 513},
        {too_deep, too_deep.size()},
        {empty_too_deep, 514},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value_end(c.text, 0), c.end) << c.text.substr(0, 40);
        // The same inside a dictionary that holds the value (one level
        // deeper: the short values only).
        if (c.end == c.text.size() || c.text.size() > 100) continue;
        const std::string held = "<< /V " + c.text.substr(0, c.end) + " >>";
        EXPECT_EQ(dict_value(held, "V"), c.text.substr(0, c.end)) << c.text;
    }
}

TEST(lexer, nesting_deeper_than_any_real_file_stays_bounded) {
    const std::string deep = std::string(100000, '[') + "1";
    EXPECT_EQ(value_end(deep, 0), deep.size());
    const std::string dicts = std::string(100000, '<') + "/A 1";
    EXPECT_EQ(value_end(dicts, 0), dicts.size());
    EXPECT_FALSE(dict_value(dicts, "A").has_value() && dict_value(dicts, "A")->empty());
}

}  // namespace
}  // namespace orvane::pdf

namespace orvane::pdf {
namespace {

TEST(lexer, without_comments_keeps_line_ends_strings_and_stream_data) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {"<<\n/Font 7 0 R\n%ProcSet 8 0 R\n>>", "<<\n/Font 7 0 R\n\n>>"},
        {"<< /A 1 % one\r/B 2 %two\r\n>>", "<< /A 1 \r/B 2 \r\n>>"},
        {"/A 1% at the end", "/A 1"},
        {"%", ""},
        {"no comment at all", "no comment at all"},
        // Inside strings "%" is a byte like any other.
        {"(50% off) % gone\n", "(50% off) \n"},
        {"(a \\) b % c) %d\n", "(a \\) b % c) \n"},
        {"(a (nested % ) still) %x\n", "(a (nested % ) still) \n"},
        {"(a \\\\) %x\n", "(a \\\\) \n"},
        // A "(" that never closes opens no string: what follows is read on.
        {"(open % to the end", "(open "},
        {"[0 ( % lower left\n0 0 612 792] /Type /Page", "[0 ( \n0 0 612 792] /Type /Page"},
        {"( (closed % kept) % gone\n", "( (closed % kept) \n"},
        // The comment dropped takes the "(" that kept the first one open: the
        // first then closes, and the "%" after it starts a comment too.
        {"(a %(\n <b) %c", "(a \n <b) "},
        {"<2531> %c\n<<%d\n>>", "<2531> \n<<\n>>"},
        {"<<<2531>>> %c", "<<<2531>>> "},
        {"<25 %", "<25 %"},
        // Stream data are copied unread; "stream" inside a name or a longer word is no keyword.
        {"<< /Length 4 %L\n>>\nstream\n%abc\nendstream", "<< /Length 4 \n>>\nstream\n%abc\nendstream"},
        {"<</Length 3>>stream\r\n1%2\nendstream", "<</Length 3>>stream\r\n1%2\nendstream"},
        {"<< /S /stream %x\n/T mainstream %y\n>>", "<< /S /stream \n/T mainstream \n>>"},
    };
    for (const auto& c : cases) EXPECT_EQ(without_comments(c.text), c.expected) << c.text;
}

TEST(lexer, a_string_that_never_closes_ends_no_value_and_joins_without_its_parenthesis) {
    // A damaged box inherited from the page tree: the value ends at its "]"
    // and the next entry is still read.
    const std::string node =
        "<< /MediaBox [0 ( % lower left\n0 0 612 792] /Resources << /ProcSet [/PDF] >> >>";
    EXPECT_EQ(dict_value(node, "MediaBox"), "[0 ( % lower left\n0 0 612 792]");
    EXPECT_EQ(dict_value(node, "Resources"), "<< /ProcSet [/PDF] >>");
    EXPECT_EQ(without_comments(node, unclosed_string::drop),
              "<< /MediaBox [0   \n0 0 612 792] /Resources << /ProcSet [/PDF] >> >>");
    // A blank stands where the "(" stood: the bytes either side stay apart.
    EXPECT_EQ(without_comments("<</A 1>(>>", unclosed_string::drop), "<</A 1> >>");
    // A string that closes stays whole in either form.
    EXPECT_EQ(without_comments("(a % b) %c", unclosed_string::drop), "(a % b) ");
    EXPECT_EQ(string_closings("x (a (b) c) d").end_of(2), 11u);
    EXPECT_EQ(string_closings("x (a (b c) d").end_of(2), std::string_view::npos);
    // Many stray parentheses stay cheap.
    const std::string stray(200000, '(');
    EXPECT_EQ(value_end(stray, 0), 1u);
    EXPECT_EQ(without_comments(stray + "%x", unclosed_string::drop), std::string(200000, ' '));
}

}  // namespace
// A damaged text of many stray "(" before one late ")" is walked once, not
// once from every "(" (which would take minutes at this size).
TEST(lexer, many_strings_that_never_close_stay_linear) {
    const std::string text = "[" + std::string(300000, '(') + " % c\n1 2] )";
    // Only the last "(" closes, with the ")" at the end.
    EXPECT_EQ(without_comments(text, unclosed_string::drop),
              "[" + std::string(299999, ' ') + "( % c\n1 2] )");
    EXPECT_EQ(value_end(text, 0), text.size());
    // The "(" that closes is still read as one string.
    const std::string closing = std::string(1000, '(') + "(a)";
    EXPECT_EQ(string_closings(closing).end_of(1000), closing.size());
    EXPECT_EQ(string_closings(closing).end_of(0), std::string::npos);
}

// One reader kept over a text answers every value as a fresh walk would:
// what it learnt from a "(" that never closes also holds for a "(" after a
// backslash, for strays that close late, and for values read out of order.
TEST(lexer, a_reader_kept_over_one_text_reads_each_value_as_a_fresh_walk) {
    const std::string texts[] = {
        "[( (a) \\( b) ( c]",   "<< /A (x /B [1 ( 2] /C (y)) /D \\(z) >>",
        "(((( (q) ) %(\n)",     "[\\( ( \\) ) ( ] (",
        "( ) ) ( ( ) \\ ( ) (",
    };
    for (const std::string& text : texts) {
        value_reader forward(text);
        value_reader backward(text);
        for (std::size_t pos = 0; pos <= text.size(); ++pos) {
            EXPECT_EQ(forward.value_end(pos), value_end(text, pos)) << text << " at " << pos;
            const std::size_t back = text.size() - pos;
            EXPECT_EQ(backward.value_end(back), value_end(text, back)) << text << " at " << back;
        }
        string_closings strings(text);
        for (std::size_t pos = 0; pos < text.size(); ++pos)
            if (text[pos] == '(') {
                EXPECT_EQ(strings.end_of(pos), string_closings(text).end_of(pos)) << text << " at " << pos;
            }
    }
}

// A token ends at its last regular byte; digits alone run on through a
// generation of digits alone and an "R" that stands on its own, and a
// value read from blanks before it ends where it would from its first byte.
// Read alike by value_end and by a value_reader kept over the text.
TEST(lexer, a_token_ends_with_its_bytes_and_digits_run_on_only_into_a_reference) {
    struct token_case {
        std::string_view text;
        std::size_t end;
    };
    const token_case cases[] = {
        {"12 0 R", 6},       {"12 0 R/Name", 6}, {"12 0 R]", 6},       {"12\n0\rR 5", 6},
        {"12 00 R", 7},      {"12 0 Rx", 2},     {"12 0 RG", 2},       {"12 0R", 2},
        {"12 0", 2},         {"12 0 ", 2},       {"12 -0 R", 2},       {"12 0.0 R", 2},
        {"12 0x R", 2},      {"12 /0 R", 2},     {"12 R", 2},          {"12(a)", 2},
        {"-12 0 R", 3},      {"1.5 0 R", 3},     {"12a 0 R", 3},       {"0.5 0 0 RG", 3},
        {"q 1 0 0 1 cm", 1}, {"Tf", 2},          {"  \t7 0 R", 8},     {"7", 1},
        {"7 ", 1},           {"7\n", 1},         {"32.542 673 cm", 6}, {"1 2 3 R", 1},
    };
    for (const token_case& c : cases) {
        EXPECT_EQ(value_end(c.text, 0), c.end) << c.text;
        value_reader values(c.text);
        EXPECT_EQ(values.value_end(0), c.end) << c.text;
    }
}

// One token, read two ways: as PDF reads it, up to the first white space
// or delimiter; read for plain text, also up to the first byte no plain
// token holds, so a "#" or "*" inside a name stops it where the whole
// token goes on. Offsets written by hand.
TEST(lexer, a_token_read_for_plain_text_stops_where_plain_bytes_end) {
    struct token_case {
        std::string_view text;
        std::size_t from, whole, plain;
    };
    const token_case cases[] = {
        {"/Type /Page", 1, 5, 5}, {"595.28]", 0, 6, 6}, {"-12 0 R", 0, 3, 3},   {"/A#42 1", 1, 5, 2},
        {"/a*b>>", 1, 4, 2},      {"/a_b ", 1, 4, 2},   {"12(x)", 0, 2, 2},     {"abc%c", 0, 3, 3},
        {"x\ty", 0, 1, 1},        {"x\fy", 0, 1, 1},    {"\x80\x81 ", 0, 2, 0}, {"", 0, 0, 0},
        {"abc", 3, 3, 3},         {"+.5 ", 0, 3, 0},    {"Tf", 0, 2, 2},        {"a{b", 0, 1, 1},
    };
    for (const token_case& c : cases) {
        EXPECT_EQ(token_end(c.text, c.from), c.whole) << c.text;
        EXPECT_EQ(token_end<token_bytes::plain>(c.text, c.from), c.plain) << c.text;
    }
    // The plain kinds, byte by byte: letters, digits (marked apart), "."
    // and "-"; blanks and line ends; no other byte.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool digit = c >= '0' && c <= '9';
        const bool regular =
            digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
        const bool white = c == ' ' || c == '\n' || c == '\r';
        const unsigned char wanted = digit     ? byte_kinds::plain_digit
                                     : regular ? byte_kinds::plain_regular
                                     : white   ? byte_kinds::plain_white
                                               : 0;
        EXPECT_EQ(plain_byte_kind(c), wanted) << byte;
    }
}

// The fast reading of a plain dictionary takes a text of plain bytes, whole,
// that lists each key once, with its entries as written; anything else
// (a string, a comment, an escape, a key twice, a dictionary cut short) it
// leaves to the parser.
TEST(lexer, a_plain_dictionary_is_read_only_where_it_is_plain_and_whole) {
    plain_entries entries;
    ASSERT_TRUE(
        read_plain_dictionary("<</Type /Page /MediaBox [0 0 595.28 842] /Parent 3 0 R /R -.5>>", entries));
    ASSERT_EQ(entries.count, 4u);
    EXPECT_EQ(entries.at[0].key, "Type");
    EXPECT_EQ(entries.at[0].value, "/Page");
    EXPECT_EQ(entries.at[1].value, "[0 0 595.28 842]");
    EXPECT_EQ(entries.at[2].value, "3 0 R");
    EXPECT_EQ(entries.at[3].value, "-.5");
    for (const std::string_view text : {
             "<</Type /Page /T (x)>>",
             "<</Type /Page % c\n>>",
             "<</Type /P#61ge>>",
             "<</A 1 /A 2>>",
             "<</A 1",
             "<</A <</B 1>>",
             "<</A 1>> ",
             "<</A 1.2.3>>",
             "<</A 1 0 R0>>",
             "<</A\t1>>",
             "<</A [1 2>>",
             "<</A +.5>>",
             "[1 2]",
             "<</A <1F>>>",
         }) {
        plain_entries none;
        EXPECT_FALSE(read_plain_dictionary(text, none)) << text;
    }
    EXPECT_TRUE(read_plain_dictionary("<</A <</B [1 0 R null true]>>\r\n/C false>>", entries));
}

// Comment removal restarts at the first "(" that may read differently; a
// chain of comments that each free the string before them still ends where
// passes over the whole text would.
TEST(lexer, comment_removal_settles_a_chain_of_freed_strings) {
    EXPECT_EQ(without_comments("(a %(\n <b) %c"), "(a \n <b) ");
    EXPECT_EQ(without_comments("x (a %(\n) (b %(\n) %z"), "x (a \n) (b \n) ");
    std::string chain, expected;
    for (int k = 0; k < 2000; ++k) {
        chain += "(v %(\n) ";
        expected += "(v \n) ";
    }
    EXPECT_EQ(without_comments(chain), expected);
}

// A chain in which each dropped comment lets only one more kept "(" close
// would take a pass per link; past a few passes what is left unsettled loses
// its stray "(" instead. Either way the text that comes out is settled: its
// comments removed again, it reads the same.
TEST(lexer, comment_removal_of_a_long_chain_of_freed_strings_settles_in_a_few_passes) {
    for (const int links : {3, 20, 20000}) {
        std::string text = "((>(";
        for (int k = 0; k < links; ++k) text += "%(\n<)(";
        const std::string out = without_comments(text);
        EXPECT_EQ(without_comments(out), out) << links;
    }
    // A short chain still settles as passes until nothing changes would.
    EXPECT_EQ(without_comments("((>(%(\n<)(%(\n<)("), "((>(\n<)(\n<)(");
}

}  // namespace orvane::pdf
