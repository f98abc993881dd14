#include <gtest/gtest.h>
#include <string>

#include "pdf/object.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/text_string.h"

namespace orvane::pdf {
namespace {

TEST(text_string, writes_ascii_as_literal_and_anything_else_as_utf16) {
    struct write_case {
        std::string text, written;
    };
    const write_case cases[] = {
        {"", "()"},
        {"Part A", "(Part A)"},
        {"Total (net) \\ x", "(Total \\(net\\) \\\\ x)"},
        {"\xC3\xA9t\xC3\xA9", "<FEFF00E9007400E9>"},
        {"line\nend", "<FEFF006C0069006E0065000A0065006E0064>"},
        {"\xF0\x9F\x98\x80", "<FEFFD83DDE00>"},  // outside the basic plane: a surrogate pair
        {"a\xFF", "<FEFF0061FFFD>"},             // a malformed byte
    };
    for (const auto& c : cases) EXPECT_EQ(pdf_text_string(c.text), c.written) << c.text;
}

TEST(text_string, reads_literals_hex_utf16_and_pdfdoc) {
    struct read_case {
        std::string token, text;
    };
    const read_case cases[] = {
        {"(Part A)", "Part A"},
        {"(a\\(b\\)c\\\\)", "a(b)c\\"},
        {"(nested (round) ok)", "nested (round) ok"},
        {"(tab\\tand\\101\\60)", "tab\tandA0"},
        {"(joined\\\r\nline)", "joinedline"},
        {"(two\r\nlines)", "two\nlines"},
        {"<FEFF00E9007400E9>", "\xC3\xA9t\xC3\xA9"},
        {"<feff d83d de00>", "\xF0\x9F\x98\x80"},
        {"<FFFE4100>", "A"},                                        // little-endian with its mark
        {"(\\200\\240\\351)", "\xE2\x80\xA2\xE2\x82\xAC\xC3\xA9"},  // bullet, euro, e acute
        {"<41424>", "AB@"},                                         // an odd last digit
        {"(\xEF\xBB\xBFok)", "ok"},
        {"/Name", "/Name"},
        {"(\\030a\\037)",
         "\xCB\x98"
         "a\xCB\x9C"},  // PDFDocEncoding's accents below 0x20: breve, tilde
    };
    for (const auto& c : cases) EXPECT_EQ(decode_text_string(c.token), c.text) << c.token;
}

TEST(text_string, round_trips_typed_titles) {
    for (const std::string text : {"Intro", "A (1)",
                                   "Kapitel \xC3\x9C"
                                   "bersicht",
                                   "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        EXPECT_EQ(decode_text_string(pdf_text_string(text)), text);
    }
}

// A field's own name is its /T read as a text string, whoever copies the
// field; a /T of another type, or none, is no name.
TEST(text_string, a_field_name_is_its_t_read_as_text) {
    struct name_case {
        std::string field;
        std::optional<std::string> name;
    };
    const name_case cases[] = {
        {"<</T (Total)>>", "Total"},       {"<</T (a\\(b\\)\\101)>>", "a(b)A"},
        {"<</T <FEFF00E9>>>", "\xC3\xA9"}, {"<</T ()>>", ""},
        {"<</T /Total>>", std::nullopt},   {"<</T 5>>", std::nullopt},
        {"<</TU (Total)>>", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(field_name(pdf_object::parse_owned(c.field)), c.name) << c.field;
}

}  // namespace
}  // namespace orvane::pdf
