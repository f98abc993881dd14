/*
 * Checks the text form of album formats and the bracket and description helpers of the album
 * dialogs. Formats are composed into name:key:value lines and joined with a description template
 * into file text, which parsing must turn back into the same names, values and template. Later
 * tests give the parser irregular text, look up one format's entries, and take the application
 * state's parallel name and value lists through a real file.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "support/pdf_tools.h"
#include "tools/album/album_dialogs.h"
#include "tools/album/album_formats.h"

namespace orvane {

namespace {

constexpr std::string_view classic_desc =
    "Order No. {Order No.} Dt. [date]^[album] [filename]^Page : [r][page][k]";

album_format_fields classic_fields() {
    album_format_fields f;
    f.pref_unit = "mm";
    f.sh_wd = "320.00";
    f.sh_ht = "475.00";
    f.alb_wd = "315.00";
    f.alb_ht = "450.00";
    f.bind_margin = "0.00";
    f.extend_image = "0.00";
    f.font_size = "10";
    f.min_res = "150";
    f.cut_marks = true;
    return f;
}

TEST(AlbumFormatFile, ClassicIsWrittenByteForByteAndReadsBack) {
    // The composed value has no line end of its own: a bare CR stands between its fields, and
    // format_album_formats adds CR LF after the whole record. Reading takes that ending off again.
    const std::string classic = compose_album_format("Classic", classic_fields());
    const std::string text = format_album_formats(classic_desc, {classic});
    const std::string expected =
        "Desc~Order No. {Order No.} Dt. [date]^[album] [filename]^Page : [r][page][k]\r\n"
        "Classic:type:format\rClassic:pref_unit:mm\rClassic:sh_wd:320.00\rClassic:sh_ht:475.00\r"
        "Classic:alb_wd:315.00\rClassic:alb_ht:450.00\rClassic:hor_ver:0\r"
        "Classic:bind_margin:0.00\rClassic:extend_image:0.00\rClassic:font_size:10\r"
        "Classic:in_binding:0\rClassic:left_margin:\rClassic:top_margin:\r"
        "Classic:centre_image:0\rClassic:min_res:150\rClassic:cut_marks:1\r\n";
    EXPECT_EQ(text, expected);

    const album_format_file read = parse_album_formats(text);
    EXPECT_EQ(read.names, std::vector<std::string>{"Classic"});
    EXPECT_EQ(read.values, std::vector<std::string>{classic});
    EXPECT_EQ(read.desc, std::string(classic_desc));
}

// The fields left alone show the defaults: sizes and margins still get their lines, with empty
// values, hor_ver, in_binding and centre_image give 0, and cut_marks gives 1.
TEST(AlbumFormatFile, NewFormatValues) {
    album_format_fields f;
    f.pref_unit = "in";
    f.font_size = "10";
    f.min_res = "150";
    EXPECT_EQ(compose_album_format("N", f),
              "N:type:format\rN:pref_unit:in\rN:sh_wd:\rN:sh_ht:\rN:alb_wd:\rN:alb_ht:\r"
              "N:hor_ver:0\rN:bind_margin:\rN:extend_image:\rN:font_size:10\rN:in_binding:0\r"
              "N:left_margin:\rN:top_margin:\rN:centre_image:0\rN:min_res:150\rN:cut_marks:1");
}

struct read_case {
    const char* what;
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> values;
    // nullopt means that no template line was seen; an empty string means that one was seen
    // without text, so the two must stay apart.
    std::optional<std::string> desc;
};

TEST(AlbumFormatFile, ReadingRules) {
    // A run of lines with the same name, compared without regard to case, becomes one format under
    // its first spelling. In A, B, A the B line ends the first run, so A is listed twice; a
    // template line between two A lines ends nothing.
    const std::vector<read_case> cases{
        {"case-equal neighbours merge",
         "A4:type:format\r\na4:sh_wd:1\r\n",
         {"A4"},
         {"A4:type:format\ra4:sh_wd:1"},
         std::nullopt},
        {"a split name gives two formats",
         "A:x:1\nB:x:2\nA:x:3\n",
         {"A", "B", "A"},
         {"A:x:1", "B:x:2", "A:x:3"},
         std::nullopt},
        {"template between lines of one format", "A:x:1\rDESC~t\rA:x:2\r\n", {"A"}, {"A:x:1\rA:x:2"}, "t"},
        {"last template wins, tilde kept",
         "desc~one\r\nA:x:1\r\nDesc~two~three\r\n",
         {"A"},
         {"A:x:1"},
         "two~three"},
        {"Desc~ alone is an empty template", "Desc~\r\n", {}, {}, ""},
        {"Desc without tilde is a template", "Desc\r\n", {}, {}, ""},
        {"names keep blanks, line without colon",
         " A :k:v\r\nplain\r\n",
         {" A ", "plain"},
         {" A :k:v", "plain"},
         std::nullopt},
        {"empty file", "", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const album_format_file read = parse_album_formats(c.text);
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.values, c.values);
        EXPECT_EQ(read.desc, c.desc);
    }
}

// A colon would end the name early, and CR or LF would end the line. Desc, alone or before a
// tilde, would be read back as the template, while Description is a name of its own.
TEST(AlbumFormatFile, NamesTheFileCannotCarry) {
    EXPECT_TRUE(is_valid_album_format_name("Classic"));
    EXPECT_TRUE(is_valid_album_format_name(""));
    EXPECT_TRUE(is_valid_album_format_name("Description"));
    EXPECT_FALSE(is_valid_album_format_name("A:B"));
    EXPECT_FALSE(is_valid_album_format_name("A\rB"));
    EXPECT_FALSE(is_valid_album_format_name("A\nB"));
    EXPECT_FALSE(is_valid_album_format_name("desc~x"));
    EXPECT_FALSE(is_valid_album_format_name("Desc"));
}

TEST(AlbumFormatFile, EntriesOfAFormat) {
    app_state state;
    state.album_format_name = {"A4", "A4"};
    // The first value mixes what a lookup has to sort out: a4 matches A4, the B5 line is left out,
    // in:extra gives in, and a line without a value gives an empty one. The second A4 adds
    // nothing, since the first match is used.
    state.album_format_val = {"A4:type:format\ra4:pref_unit:in:extra\rB5:sh_wd:1\rA4:bare", "A4:sh_wd:9"};
    using kv = std::pair<std::string, std::string>;
    EXPECT_EQ(album_format_entries(state, "a4", "A4"),
              (std::vector<kv>{{"type", "format"}, {"pref_unit", "in"}, {"bare", ""}}));
    EXPECT_TRUE(album_format_entries(state, "none", "A4").empty());
}

TEST(AlbumFormatFile, ReadAndWriteTheStore) {
    test::temp_folder tmp;
    app_state state;
    state.album_format_name = {"old"};
    state.album_format_val = {"old:type:format"};
    // An absent file counts as success with no template, yet the read still empties the store, so
    // the old format does not survive.
    const auto missing = read_album_formats(state, tmp / "album_format.txt");
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.desc);
    EXPECT_TRUE(state.album_format_name.empty());

    state.album_format_name = {"X"};
    state.album_format_val = {"X:type:format\rX:sh_wd:1"};
    ASSERT_TRUE(write_album_formats(state, tmp / "album_format.txt", "d").ok);
    EXPECT_EQ(base::read_file(tmp / "album_format.txt"), "Desc~d\r\nX:type:format\rX:sh_wd:1\r\n");
    state.album_format_name.clear();
    state.album_format_val.clear();
    const auto read = read_album_formats(state, tmp / "album_format.txt");
    EXPECT_EQ(read.desc, "d");
    EXPECT_EQ(state.album_format_name, std::vector<std::string>{"X"});

    // A folder in the file's place cannot be written: the caller gets the failure.
    EXPECT_FALSE(write_album_formats(state, tmp.path(), "d").ok);
}

TEST(AlbumDialogs, CheckBrackets) {
    // Each kind is counted by itself, which is why ([)] passes. A closer without an opener fails
    // where it stands, so ]x) reports square. Leftover openers are judged after the text ends,
    // curved before square, so ([ reports curved.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "ok"},
        {"[page] {Order No.} (x)", "ok"},
        {")(", "Curved brackets not balanced"},
        {"]x)", "Square brackets not balanced"},
        {"(", "Curved brackets not balanced"},
        {"([", "Curved brackets not balanced"},
        {"[", "Square brackets not balanced"},
        {"{", "Flower brackets not balanced"},
        {"}{", "Flower brackets not balanced"},
        {"([)]", "ok"},
    };
    for (const auto& [text, result] : cases) EXPECT_EQ(check_brackets(text), result) << text;
}

TEST(AlbumDialogs, DescriptionParts) {
    // There are six parts, so joining gives five carets: three given parts are followed by three
    // empty ones, and a seventh part is dropped.
    EXPECT_EQ(join_album_desc(split_album_desc("A^B^C")), "A^B^C^^^");
    EXPECT_EQ(join_album_desc(split_album_desc("")), "^^^^^");
    EXPECT_EQ(join_album_desc(split_album_desc("1^2^3^4^5^6^7")), "1^2^3^4^5^6");
    const std::vector<std::string> suffixes{
        " in Bottom Left Aligned description.",  " in Bottom Centre Aligned description.",
        " in Bottom Right Aligned description.", " in Top Left Aligned description.",
        " in Top Centre Aligned description.",   " in Top Right Aligned description."};
    for (std::size_t i = 0; i < 6; ++i) {
        album_desc_parts parts;
        parts[i] = "[x";
        if (i + 1 < 6) parts[i + 1] = ")";  // a later failure is not the one reported
        EXPECT_EQ(album_desc_bracket_error(parts), "Square brackets not balanced" + suffixes[i]);
    }
    EXPECT_FALSE(album_desc_bracket_error(split_album_desc("[a]^(b)^{c}")));
    EXPECT_EQ(proposed_album_name(""), "album");
    EXPECT_EQ(proposed_album_name("  "), "  ");
    EXPECT_EQ(proposed_album_name("Wedding"), "Wedding");
}

}  // namespace

}  // namespace orvane
