/*
 * Pins exact results for the helpers that read PDF objects as raw text: forward and backward token
 * search, white space and comment folding, and the cutting of an object into content and stream.
 * Inputs are short strings built inside each test, so the tests share no state and can run in any
 * order. The larger tests loop over tables of input and expected output. The checks are EXPECT
 * macros, so one failing row doesn't hide the rows after it.
 */
#include <gtest/gtest.h>
#include <string>

#include "pdf/lexer.h"
#include "pdf/object_text.h"

namespace orvane::pdf {
namespace {

using namespace std::string_literals;

// Rows fill this by position, so the field order is part of the table's format. Offsets are
// zero-based bytes, and an expected value of -1 means no accepted hit.
struct search_case {
    // Rows convert from plain literals, which end at the first zero byte. A row that needs an
    // embedded zero must use the s suffix.
    std::string buffer, text;
    std::int64_t from;
    std::int64_t expected;
};

TEST(string_search, finds_tokens_only_between_delimiters) {
    // A text match alone isn't enough. In "xx a a ax" the match at 3 has blanks on both sides and
    // wins, while "0 obj" in "120 obj" is refused because the digit 2 stands before it. "/Type" is
    // still found in "/TypeX", although X is no delimiter.
    const search_case cases[] = {
        {"<</Length 4>>stream\r\n1234\r\nendstream", "stream", 0, 13},
        {"xxendstream", "stream", 0, -1},  // inside "endstream": "d" before it
        {"/Page ", "Page", 0, 1},
        {"/Page>>", "Page", 0, 1},
        {"/Page/", "Page", 0, 1},
        {"/Page\r", "Page", 0, 1},
        {"/Pages", "Page", 0, -1},
        {"/Page\t", "Page", 0, -1},  // TAB is not a delimiter
        {">>>", ">>", 0, 0},
        {"/TypeX", "/Type", 0, 0},
        {"/Length1 5", "/Length", 0, 0},
        {"12 0 obj\r", "0 obj", 0, 3},
        {"120 obj\r", "0 obj", 0, -1},
        {"xx a a ax", "a a", 0, 3},
        {"a Stream", "stream", 0, -1},
        {"x /ab", "ab", 0, 3},  // "/" before it, the end of the buffer after it
        {"xab", "ab", 0, -1},
        {"x /ab", "/ab", 0, 2},  // ends with the buffer's last byte
        {" ab", "ab", 0, 1},     // end of buffer counts as a delimiter
        {"abc", "", 0, -1},
        {"abc", "bc", 2, -1},  // start beyond S - L
        {"ab ab", "ab", 1, 3},
        {"ab", "abc", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(string_search(c.buffer, c.text, c.from), c.expected) << c.buffer << " / " << c.text;
}

TEST(string_search_nodelimit, ignores_delimiters) {
    // Offset 5 is the very hit that string_search refuses for the same input.
    EXPECT_EQ(string_search_nodelimit("xxendstream", "stream", 0), 5);
    EXPECT_EQ(string_search_nodelimit("abcabc", "abc", 1), 3);
    EXPECT_EQ(string_search_nodelimit("abc", "", 0), -1);
    // A start equal to the buffer's length yields -1; the last valid start for a one-byte text is
    // 2.
    EXPECT_EQ(string_search_nodelimit("abc", "c", 3), -1);
    EXPECT_EQ(string_search_nodelimit("abc", "c", 2), 2);
}

TEST(string_search_rev, finds_the_nearest_delimited_hit_backwards) {
    const std::string file = "%PDF\nstartxref\n9\n%%EOF\nstartxref\n120\n%%EOF\n";
    const auto last = static_cast<std::int64_t>(file.size()) - 1;
    // An end offset of 0 means searching from the end of the buffer, hence the same answer as for
    // the last byte.
    EXPECT_EQ(string_search_rev(file, "startxref", 0), 23);
    EXPECT_EQ(string_search_rev(file, "startxref", last), 23);
    // The later keyword fills bytes 23 to 31. The offset is inclusive and must cover a hit's last
    // byte, so 30 falls back to the one at 5 and 31 accepts 23.
    EXPECT_EQ(string_search_rev(file, "startxref", 30), 5);  // end offset inside the later one
    EXPECT_EQ(string_search_rev(file, "startxref", 31), 23);
    // The match at 5 is refused for the x after it. The search then steps over the whole
    // overlapping stretch and so misses the match at 3, which the forward search returns.
    EXPECT_EQ(string_search_rev("xx a a ax", "a a", 0), -1);  // overlap of a rejected hit skipped
    EXPECT_EQ(string_search_rev("a Stream", "stream", 0), -1);
    EXPECT_EQ(string_search_rev("ab", "", 0), -1);
    EXPECT_EQ(string_search_rev("ab", "abc", 0), -1);
    EXPECT_EQ(string_search_rev("ab", "ab", -5), -1);
    EXPECT_EQ(string_search_rev("ab cd", "ab", 0), 0);  // start of the buffer counts as a bound
    EXPECT_EQ(string_search_rev("5 0 obj 1 endobj x endobj\r", "endobj", 0), 19);
}

TEST(single_space, normalises_white_space) {
    EXPECT_EQ(single_space("  a\tb\r\nc  "), "a b c");
    EXPECT_EQ(single_space(""), "");
    EXPECT_EQ(single_space(" \r\n\t "), "");
    EXPECT_EQ(single_space("a    b"), "a b");
}

TEST(one_line_value, drops_comments_and_folds_blanks) {
    // The "]" inside the comment goes with it, so only the final one closes the array.
    EXPECT_EQ(one_line_value("[ 8 0 R % orphaned ]\r\n 9 0 R ]"), "[ 8 0 R 9 0 R ]");
    EXPECT_EQ(one_line_value("(100% sure) % note\n/Next"), "(100% sure) /Next");
}

TEST(one_line_value, a_value_run_on_into_stream_data_keeps_no_comment) {
    // A damaged array that never closed reads on over the next object's
    // "stream": in a value that keyword is a word, and the "%" after it
    // would run over everything joined after the value.
    const struct {
        std::string text, expected;
    } cases[] = {
        {"[5 5\n5 >>\nstream\nx+%PDF-1.7\x0b\nendstream\nendobj", "[5 5 5 >> stream x+ endstream endobj"},
        {"[1 2 stream\r\n%x\r\n3]", "[1 2 stream 3]"},
        // The near shapes: "stream" inside a name or a string, a "%" in a string.
        {"[/stream %a\n1]", "[/stream 1]"},
        {"[(a%b) stream %c\n1]", "[(a%b) stream 1]"},
    };
    for (const auto& c : cases) {
        const std::string joined = one_line_value(c.text);
        EXPECT_EQ(joined, c.expected) << c.text;
        // Stripping comments again must change nothing: the joined text has no line ends left, so
        // a surviving comment mark would swallow the rest of the value.
        EXPECT_EQ(without_comments(joined, unclosed_string::drop), joined) << c.text;
    }
    // An object's text keeps its stream data unread, "%" and all.
    EXPECT_EQ(without_comments("<</Length 3>>\nstream\n1%2\nendstream"),
              "<</Length 3>>\nstream\n1%2\nendstream");
}

TEST(get_stream, splits_prefix_data_and_suffix) {
    const std::string data = "hello world";
    // A direct Length is counted from the first data byte, after control bytes but not blanks are
    // skipped: with 3, "\x01\x02xyz" gives "xyz" and " xyz" gives " xy". It is truncated (11.9 to
    // 11), clipped to the buffer, and yields no data when missing or negative. For a reference
    // such as 9 0 R the data runs up to endstream less one LF, so a CR before it stays in the
    // data.
    const struct {
        std::string text, prefix, stream, suffix;
    } cases[] = {
        {"4 0 obj <</Length 11>> stream\r\n" + data + "\r\nendstream endobj", "4 0 obj <</Length 11>> ", data,
         "\r\nendstream endobj"},
        {"4 0 obj <</Length 9 0 R>> stream\r\n" + data + "\r\nendstream endobj", "4 0 obj <</Length 9 0 R>> ",
         data + "\r", "\nendstream endobj"},
        {"4 0 obj <</Length 3>> stream\r\n\x01\x02xyz\r\nendstream", "4 0 obj <</Length 3>> ", "xyz",
         "\r\nendstream"},
        {"4 0 obj <</Length 3>> stream\r\n xyz\r\nendstream", "4 0 obj <</Length 3>> ", " xy",
         "z\r\nendstream"},
        {"4 0 obj <</Length 11.9>> stream\n" + data + "\nendstream", "4 0 obj <</Length 11.9>> ", data,
         "\nendstream"},
        {"4 0 obj <<>> stream\r\n" + data + "\r\nendstream", "4 0 obj <<>> ", "", data + "\r\nendstream"},
        {"4 0 obj <</Length 500>> stream\r\nabc", "4 0 obj <</Length 500>> ", "abc", ""},
        {"4 0 obj <</Length 5 0 R>> stream\r\nabc", "4 0 obj <</Length 5 0 R>> ", "abc", ""},
        {"4 0 obj <</Length -5>> stream\r\nabc", "4 0 obj <</Length -5>> ", "", "abc"},
        {"4 0 obj <</Length 5>> stream", "4 0 obj <</Length 5>> ", "", ""},
    };
    for (const auto& c : cases) {
        const split_stream parts = get_stream(c.text);
        EXPECT_TRUE(parts.found);
        EXPECT_EQ(parts.prefix, c.prefix) << c.text;
        EXPECT_EQ(parts.stream, c.stream) << c.text;
        EXPECT_EQ(parts.suffix, c.suffix) << c.text;
    }
    const split_stream none = get_stream("4 0 obj <</A 1>> endobj");
    // Callers must test found, since an empty stream part also occurs when the keyword is present.
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.prefix.empty() && none.stream.empty() && none.suffix.empty());
}

TEST(get_object_content, takes_what_stands_between_header_and_endobj) {
    EXPECT_EQ(get_object_content("5 0 obj\r<</Type /Page>>\rendobj\r"), "<</Type /Page>>");
    EXPECT_EQ(get_object_content("12 0 obj  345  endobj"), "345");
    // Only endobj is cut off; endstream belongs to the content.
    EXPECT_EQ(get_object_content("4 0 obj <</Length 1>> stream\r\nx\r\nendstream endobj"),
              "<</Length 1>> stream\r\nx\r\nendstream");
    EXPECT_EQ(get_object_content("4 2 obj 7 endobj"), "7");
    EXPECT_EQ(get_object_content("4 0 obj endobj"), "");
    // Without endobj the content runs to the end of the text.
    EXPECT_EQ(get_object_content("4 0 obj 9"), "9");
    EXPECT_EQ(get_object_content(""), "");
    EXPECT_EQ(get_object_content("endobj"), "");
}

TEST(text_helpers, replicate_linefeed_and_split_line) {
    EXPECT_EQ(replicate("0", 3), "000");
    EXPECT_EQ(replicate("0", 0), "");
    EXPECT_EQ(replicate("ab", -2), "");
    EXPECT_EQ(linefeed("a\r\nb\rc\nd"), "a\nb\nc\nd");
    // CR LF is one line end, but LF CR counts as two.
    EXPECT_EQ(linefeed("a\n\rb"), "a\n\nb");
    EXPECT_EQ(split_line("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A line end separates lines, so a trailing one adds an empty last entry, and empty input
    // still gives one entry.
    EXPECT_EQ(split_line("a\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(split_line(""), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace orvane::pdf
