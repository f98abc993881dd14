#include <gtest/gtest.h>
#include <string>

#include "pdf/object_text.h"

namespace orvane::pdf {
namespace {

using namespace std::string_literals;

struct search_case {
    std::string buffer, text;
    std::int64_t from;
    std::int64_t expected;
};

TEST(string_search, finds_tokens_only_between_delimiters) {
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
    EXPECT_EQ(string_search_nodelimit("xxendstream", "stream", 0), 5);
    EXPECT_EQ(string_search_nodelimit("abcabc", "abc", 1), 3);
    EXPECT_EQ(string_search_nodelimit("abc", "", 0), -1);
    EXPECT_EQ(string_search_nodelimit("abc", "c", 3), -1);
    EXPECT_EQ(string_search_nodelimit("abc", "c", 2), 2);
}

TEST(string_search_rev, finds_the_nearest_delimited_hit_backwards) {
    const std::string file = "%PDF\nstartxref\n9\n%%EOF\nstartxref\n120\n%%EOF\n";
    const auto last = static_cast<std::int64_t>(file.size()) - 1;
    EXPECT_EQ(string_search_rev(file, "startxref", 0), 23);
    EXPECT_EQ(string_search_rev(file, "startxref", last), 23);
    EXPECT_EQ(string_search_rev(file, "startxref", 30), 5);  // end offset inside the later one
    EXPECT_EQ(string_search_rev(file, "startxref", 31), 23);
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

const std::string t1 =
    "5 0 obj <</Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources "
    "<</Font <</F1 7 0 R>> >> /Rotate 90>> endobj";
const std::string t2 =
    "4 0 obj <</Length 11 /Filter /FlateDecode>> stream\r\nhello world\r\nendstream endobj";

TEST(get_property, reads_values_as_the_worked_tables_show) {
    const struct {
        std::string text, key, expected;
    } cases[] = {
        {t1, "Type", "/Page"},
        {t1, "Parent", "3 0 R"},
        {t1, "MediaBox", "[0 0 612 792]"},
        {t1, "Resources", "<</Font <</F1 7 0 R>> >>"},
        {t1, "Font", "<</F1 7 0 R>>"},
        {t1, "F1", "7 0 R"},
        {t1, "Rotate", "90"},
        {t1, "obj", t1.substr(8, t1.size() - 8 - 7)},
        {t1, "Annots", ""},
        {t1, "Pa", "ge"},
        {t2, "Length", "11"},
        {t2, "Filter", "/FlateDecode"},
        {t2, "obj", "<</Length 11 /Filter /FlateDecode>>"},
        {"<</Length1 5000 /Length 4000>>", "Length", "1 5000"},
        {"<</Title (a/b) /Kids [3 0 R\r\n4 0 R]>>", "Title", "(a"},
        {"<</Title (a/b) /Kids [3 0 R\r\n4 0 R]>>", "Kids", "[3 0 R 4 0 R]"},
        {"<</Count 3\r\n/Kids [3 0 R]\r\n>>", "Count", "3"},
        {"12 0 obj 345 endobj", "obj", "345 endobj"},
        {"<</Key", "Key", ""},                 // nothing after the key
        {"<</Key [1 2", "Key", "[1 2"},        // open group runs to the end
        {"<</XStream 1 /Key 2>>", "Key", ""},  // "stream" in any case hides later keys
        {"<</Length 3>> stream\r\n/Key 1\r\nendstream", "Key", ""},
        // Comments are skipped: a key in one is no entry, and none runs into a value.
        {"<</Filter % packed\n/FlateDecode /Length 4>>", "Filter", "/FlateDecode"},
        {"<</Resources <<\n/Font 7 0 R\n%ProcSet 8 0 R\n>>\n>>", "Resources", "<< /Font 7 0 R >>"},
        {"<< % was /Rotate 90\n/Rotate 180 >>", "Rotate", "180"},
        {"<</T (50% off) /Rotate 90>>", "T", "(50% off)"},
    };
    for (const auto& c : cases) EXPECT_EQ(get_property(c.text, c.key), c.expected) << c.key;
}

TEST(replace_property, puts_the_new_value_after_the_key) {
    EXPECT_EQ(replace_property(t1, "Parent", " 9 0 R"),
              "5 0 obj <</Type /Page /Parent 9 0 R/MediaBox [0 0 612 792] /Contents 6 0 R /Resources "
              "<</Font <</F1 7 0 R>> >> /Rotate 90>> endobj");
    EXPECT_EQ(replace_property(t1, "MediaBox", "[0 0 100 100]"),
              "5 0 obj <</Type /Page /Parent 3 0 R /MediaBox[0 0 100 100] /Contents 6 0 R /Resources "
              "<</Font <</F1 7 0 R>> >> /Rotate 90>> endobj");
    EXPECT_EQ(replace_property(t1, "Annots", "[8 0 R]"),
              "5 0 obj <</Annots [8 0 R]/Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] /Contents 6 0 R "
              "/Resources <</Font <</F1 7 0 R>> >> /Rotate 90>> endobj");
    EXPECT_EQ(replace_property(t2, "Length", " 12"),
              "4 0 obj <</Length 12/Filter /FlateDecode>> stream\r\nhello world\r\nendstream endobj");
    EXPECT_EQ(replace_property("<</Count 3\r\n/Kids [3 0 R]\r\n>>", "Count", " 4"),
              "<</Count 4/Kids [3 0 R]\r\n>>");
    // Found only in the stream data: add_property sees it there and changes nothing.
    const std::string hidden = "<</Length 6>> stream\r\n/Key 1\r\nendstream";
    EXPECT_EQ(replace_property(hidden, "Key", " 2"), hidden);
}

TEST(remove_property, drops_the_key_and_its_value) {
    EXPECT_EQ(remove_property(t1, "MediaBox"),
              "5 0 obj <</Type /Page /Parent 3 0 R  /Contents 6 0 R /Resources <</Font <</F1 7 0 R>> >> "
              "/Rotate 90>> endobj");
    EXPECT_EQ(remove_property(t1, "Parent"),
              "5 0 obj <</Type /Page /MediaBox [0 0 612 792] /Contents 6 0 R /Resources <</Font <</F1 7 0 "
              "R>> >> /Rotate 90>> endobj");
    EXPECT_EQ(remove_property(t1, "Rotate"),
              "5 0 obj <</Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources "
              "<</Font <</F1 7 0 R>> >> >> endobj");
    EXPECT_EQ(remove_property(t2, "Filter"),
              "4 0 obj <</Length 11 >> stream\r\nhello world\r\nendstream endobj");
    EXPECT_EQ(remove_property("<</Count 3\r\n/Kids [3 0 R]\r\n>>", "Count"), "<</Kids [3 0 R]\r\n>>");
    EXPECT_EQ(remove_property(t1, "Annots"), t1);
}

TEST(add_property, inserts_first_in_the_dictionary_unless_present) {
    EXPECT_EQ(
        add_property(t1, "CropBox", "[0 0 10 10]"),
        "5 0 obj <</CropBox [0 0 10 10]/Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] /Contents 6 0 R "
        "/Resources <</Font <</F1 7 0 R>> >> /Rotate 90>> endobj");
    EXPECT_EQ(add_property(t1, "Type", "/Other"), t1);
    EXPECT_EQ(add_property(t1, "OBJ", "1"), t1);
    EXPECT_EQ(add_property("7 0 obj [1 2] endobj", "Key", "1"), "7 0 obj [1 2] endobj");
}

TEST(property_edits, work_on_the_dictionary_without_its_comments) {
    // A key named in a comment is no entry, a bracket in a comment closes no
    // array, and the edit leaves no comment to run over what follows it.
    const std::string page =
        "5 0 obj <</Type /Page % was /MediaBox [0 0 1 1]\n/Annots [ 8 0 R % orphaned ]\n9 0 R ]"
        "\n/MediaBox [0 0 % origin\n612 792] /Rotate 90>> endobj";
    struct row {
        std::string result, expected;
    };
    const row rows[] = {
        {replace_property(page, "MediaBox", "[1 2 3 4]"),
         "5 0 obj <</Type /Page \n/Annots [ 8 0 R \n9 0 R ]\n/MediaBox[1 2 3 4] /Rotate 90>> endobj"},
        {remove_property(page, "Annots"),
         "5 0 obj <</Type /Page \n\n/MediaBox [0 0 \n612 792] /Rotate 90>> endobj"},
        {replace_property(page, "Annots", "[8 0 R]"),
         "5 0 obj <</Type /Page \n/Annots[8 0 R]\n/MediaBox [0 0 \n612 792] /Rotate 90>> endobj"},
        {add_property("<< % first\n/Type /Page>>", "Rotate", "90"), "<</Rotate 90 \n/Type /Page>>"},
        {add_property("<</Type /Page % /Rotate 0\n>>", "Rotate", "90"), "<</Rotate 90/Type /Page \n>>"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.result, r.expected);
    EXPECT_EQ(one_line_value("[ 8 0 R % orphaned ]\r\n 9 0 R ]"), "[ 8 0 R 9 0 R ]");
    EXPECT_EQ(one_line_value("(100% sure) % note\n/Next"), "(100% sure) /Next");
}

TEST(get_stream, splits_prefix_data_and_suffix) {
    const std::string data = "hello world";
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
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.prefix.empty() && none.stream.empty() && none.suffix.empty());
}

TEST(get_object_content, takes_what_stands_between_header_and_endobj) {
    EXPECT_EQ(get_object_content("5 0 obj\r<</Type /Page>>\rendobj\r"), "<</Type /Page>>");
    EXPECT_EQ(get_object_content("12 0 obj  345  endobj"), "345");
    EXPECT_EQ(get_object_content("4 0 obj <</Length 1>> stream\r\nx\r\nendstream endobj"),
              "<</Length 1>> stream\r\nx\r\nendstream");
    EXPECT_EQ(get_object_content("4 2 obj 7 endobj"), "7");
    EXPECT_EQ(get_object_content("4 0 obj endobj"), "");
    EXPECT_EQ(get_object_content("4 0 obj 9"), "9");
    EXPECT_EQ(get_object_content(""), "");
    EXPECT_EQ(get_object_content("endobj"), "");
}

TEST(text_helpers, replicate_linefeed_and_split_line) {
    EXPECT_EQ(replicate("0", 3), "000");
    EXPECT_EQ(replicate("0", 0), "");
    EXPECT_EQ(replicate("ab", -2), "");
    EXPECT_EQ(linefeed("a\r\nb\rc\nd"), "a\nb\nc\nd");
    EXPECT_EQ(linefeed("a\n\rb"), "a\n\nb");
    EXPECT_EQ(split_line("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(split_line("a\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(split_line(""), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace orvane::pdf
