// One PDF object as a value: what the parser reads, what an edit changes,
// and what the writer gives back.
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {
namespace {

struct edit_row {
    const char* text;
    const char* key;
    const char* value;  // nullptr: erase
    const char* want;
};

std::string key_text(std::string_view dictionary, std::string_view key) {
    const pdf_object value = pdf_object::parse(dictionary);
    const pdf_object* found = value.get(key);
    return found ? std::string(found->source()) : std::string("(absent)");
}

// Keys are whole names at the top level of their own dictionary; values end
// where the grammar says, strings with their parentheses included.
TEST(pdf_object, reads_the_key_asked_for_and_no_other) {
    const struct {
        const char* text;
        const char* key;
        const char* want;
    } rows[] = {
        // /Type is no prefix of /Type1, wherever the longer name stands.
        {"<< /Subtype /Type1 /BaseFont /Helvetica /Type /Font >>", "Type", "/Font"},
        // /Length is no prefix of /Length1.
        {"<< /Length1 18000 /Length 5 >>", "Length", "5"},
        // The page's own /Type, not the one of a nested dictionary before it.
        {"<< /Resources << /Type /Res >> /Type /Page >>", "Type", "/Page"},
        {"<< /Resources << /Type /Res >> >>", "Type", "(absent)"},
        // A "/" inside a string is no key, a "<<" in one opens no dictionary.
        {"<< /T (a /Key 1 <<) /Key 2 >>", "Key", "2"},
        {"<< /T (a/b) /Kids [3 0 R\r\n4 0 R] >>", "T", "(a/b)"},
        {"<< /T (a/b) /Kids [3 0 R\r\n4 0 R] >>", "Kids", "[3 0 R\r\n4 0 R]"},
        // Comments are no entries and end no value early.
        {"<< % /Rotate 90\n/Rotate 180 >>", "Rotate", "180"},
        {"<< /T (50% off) /Rotate 90 >>", "T", "(50% off)"},
        {"<< /Key >>", "Key", ""},
        {"<< /Key", "Key", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(key_text(r.text, r.key), r.want) << r.text << " /" << r.key;
}

TEST(pdf_object, knows_each_kind_of_value) {
    const pdf_object v = pdf_object::parse(
        "<< /N null /B true /I -12 /R 0.50 /Name /Form /S (a\\)b) /H <4142> /A [1 2 0 R /X] /D << /K 1 >> "
        "/Ref 12 3 R >>");
    ASSERT_TRUE(v.is_dictionary());
    EXPECT_EQ(v.get("N")->kind(), object_kind::null);
    EXPECT_TRUE(v.get("B")->boolean());
    EXPECT_EQ(v.get("I")->as_int(), -12);
    EXPECT_EQ(v.get("R")->number(), 0.5);
    EXPECT_EQ(v.get("R")->source(), "0.50");  // a real keeps its text
    EXPECT_EQ(v.get("R")->as_int(), std::nullopt);
    EXPECT_TRUE(v.get("Name")->is_name("Form"));
    EXPECT_EQ(v.get("S")->source(), "(a\\)b)");
    EXPECT_TRUE(v.get("H")->is_string());
    ASSERT_EQ(v.get("A")->items().size(), 3u);
    EXPECT_EQ(v.get("A")->items()[1].ref_number(), 2);
    EXPECT_TRUE(v.get("A")->items()[2].is_name("X"));
    EXPECT_EQ(v.get("D")->get("K")->as_int(), 1);
    EXPECT_EQ(v.get("Ref")->ref_number(), 12);
    EXPECT_EQ(v.get("Ref")->ref_generation(), 3);
    EXPECT_EQ(v.get("Missing"), nullptr);
}

// A token is a number when it is an optional sign, then digits with at most
// one point among them, at least one digit; an integer when it has no point
// and fits. Anything else is kept as it stands, of no kind the reader knows.
TEST(pdf_object, reads_the_number_grammar_token_by_token) {
    const struct {
        const char* text;
        object_kind kind;
        std::optional<std::int64_t> integer;
        std::optional<double> number;
    } rows[] = {
        {"12", object_kind::number, 12, 12},
        {"+5", object_kind::number, 5, 5},
        {"-0", object_kind::number, 0, 0},
        {"-17", object_kind::number, -17, -17},
        {"1.", object_kind::number, std::nullopt, 1},
        {".5", object_kind::number, std::nullopt, 0.5},
        {"-.25", object_kind::number, std::nullopt, -0.25},
        {"595.275591", object_kind::number, std::nullopt, 595.275591},
        {"9223372036854775799", object_kind::number, 9223372036854775799, 9223372036854775799.0},
        {"0000000000000000000000001", object_kind::number, 1, 1},
        {"99999999999999999999", object_kind::number, std::nullopt, 1e20},
        {"1.2.3", object_kind::other, std::nullopt, std::nullopt},
        {".", object_kind::other, std::nullopt, std::nullopt},
        {"+", object_kind::other, std::nullopt, std::nullopt},
        {"-.", object_kind::other, std::nullopt, std::nullopt},
        {"1e5", object_kind::other, std::nullopt, std::nullopt},
        {"--5", object_kind::other, std::nullopt, std::nullopt},
        {"5-", object_kind::other, std::nullopt, std::nullopt},
    };
    for (const auto& r : rows) {
        // Inside an array too, where the reader meets most of a file's numbers.
        const std::string in_array = std::string("[") + r.text + " 1]";
        const pdf_object bare = pdf_object::parse(r.text);
        const pdf_object array = pdf_object::parse(in_array);
        ASSERT_EQ(array.items().size(), 2u) << r.text;
        for (const pdf_object* v : {&bare, &array.items()[0]}) {
            EXPECT_EQ(v->kind(), r.kind) << r.text;
            EXPECT_EQ(v->as_int(), r.integer) << r.text;
            EXPECT_EQ(v->number(), r.number) << r.text;
            EXPECT_EQ(v->source(), r.text);
        }
    }
    // A real reads as every typed number does, however many its digits.
    for (const char* text : {"0.1", "-0.3", "612.0000000000000000001", "0.12345678901234567890123456",
                             "12345678901234567890.5", "9007199254740993.5", "1.00000000000000000000000001",
                             "99999999999999999999", "-0.0000000000000000000000001"}) {
        const pdf_object v = pdf_object::parse(text);
        EXPECT_EQ(v.number(), geometry::read_number(text)) << text;
        const std::string in_array = std::string("[") + text + "]";
        const pdf_object array = pdf_object::parse(in_array);
        EXPECT_EQ(array.items()[0].number(), geometry::read_number(text)) << text;
    }
    // A reference's numbers are digits only; one past the integers' range
    // still closes a reference, numbered 0 as no object is.
    const struct {
        const char* text;
        object_kind kind;
        std::int64_t number, generation;
    } references[] = {
        {"12 0 R", object_kind::reference, 12, 0},
        {"7 65535 R", object_kind::reference, 7, 65535},
        {"99999999999999999999 0 R", object_kind::reference, 0, 0},
        {"+12 0 R", object_kind::number, 0, 0},
        {"12 +0 R", object_kind::number, 0, 0},
        {"12 0.0 R", object_kind::number, 0, 0},
        {"12 0 Rx", object_kind::number, 0, 0},
    };
    for (const auto& r : references) {
        const pdf_object v = pdf_object::parse(r.text);
        EXPECT_EQ(v.kind(), r.kind) << r.text;
        EXPECT_EQ(v.ref_number(), r.number) << r.text;
        EXPECT_EQ(v.ref_generation(), r.generation) << r.text;
    }
}

// The object text's value is the one after its header, not the first "<<"
// of the text, which may stand inside a string.
TEST(pdf_object, reads_the_value_after_the_header) {
    const object_text_parts a = parse_object_text("7 0 obj\r(<< /Type /Font >>)\rendobj");
    EXPECT_TRUE(a.value.is_string());
    const object_text_parts b =
        parse_object_text("7 0 obj\r<</Length 4>>stream\r\nabcd\r\nendstream\rendobj");
    EXPECT_EQ(b.before, "7 0 obj\r");
    EXPECT_EQ(b.value.get("Length")->as_int(), 4);
    EXPECT_EQ(b.after, "stream\r\nabcd\r\nendstream\rendobj");
}

TEST(pdf_object, an_unchanged_value_is_written_as_its_bytes) {
    for (const char* text :
         {"<< /A 1 % note\n/B [1  2] >>", "[ 1 0 R\r\n2 0 R ]", "(a b)", "/Name", "0.500"}) {
        EXPECT_EQ(pdf_object::parse(text).write(), text);
    }
}

// An edit changes its entry and nothing else: the bytes around it stay,
// a blank keeps ordinary characters apart, and an edited dictionary loses
// its comments, so none can run on over what the edit wrote.
TEST(pdf_object, set_and_erase_change_only_their_entry) {
    const std::vector<edit_row> rows = {
        {"<</R 90/BC [1 0 0]>>", "R", "0", "<</R 0/BC [1 0 0]>>"},
        {"<</BC [1 0 0] /R 90 >>", "R", "180", "<</BC [1 0 0] /R 180 >>"},
        {"<</R 90/S /D>>", "R", "5 0 R", "<</R 5 0 R/S /D>>"},
        {"<</A true>>", "A", "false", "<</A false>>"},
        {"<</S /S/W 1>>", "S", "/D", "<</S/D/W 1>>"},
        {"<</D 3/W 1>>", "D", "[3 2]", "<</D[3 2]/W 1>>"},
        {"<</MK 4 0 R/F 4>>", "MK", "<</R 90>>", "<</MK<</R 90>>/F 4>>"},
        {"<</T 7/F 4>>", "T", "(a b)", "<</T(a b)/F 4>>"},
        {"<</F 4>>", "R", "90", "<</R 90/F 4>>"},
        {"<<>>", "R", "90", "<</R 90>>"},
        {"<</F 4>>", "BC", "[1 0 0]", "<</BC [1 0 0]/F 4>>"},
        {"<</MK <</R 90>> /R 1>>", "R", "2", "<</MK <</R 90>> /R 2>>"},
        {"<</R 90%turned\n/F 4>>", "R", "0", "<</R 0\n/F 4>>"},
        // A key given twice is read from its last entry: the first goes.
        {"<</R 1 /R 2>>", "R", "3", "<< /R 3>>"},
        // A caller's own blank is written, not doubled after a key.
        {"<</P 3 0 R/F 4>>", "P", " 9 0 R", "<</P 9 0 R/F 4>>"},
        {"<</F 4>>", "P", " 9 0 R", "<</P  9 0 R/F 4>>"},
        // Erasing leaves the white space around the entry.
        {"<</Count 3\r\n/Kids [3 0 R]\r\n>>", "Count", nullptr, "<<\r\n/Kids [3 0 R]\r\n>>"},
        {"<</A [1] /B 2 /C 3>>", "B", nullptr, "<</A [1]  /C 3>>"},
        {"<</A 1 /B 2>>", "B", nullptr, "<</A 1 >>"},
        {"<</A 1 /B 2>>", "Z", nullptr, "<</A 1 /B 2>>"},
        // A page's /Type is its own, not the one of its nested resources.
        {"<</Resources <</Type /Res>> /Type /Page>>", "Type", "/Pages",
         "<</Resources <</Type /Res>> /Type/Pages>>"},
        {"<</Resources <</Type /Res>>>>", "Type", "/Page", "<</Type /Page/Resources <</Type /Res>>>>"},
        {"<</T (a /Type /X <<) /Type /Page>>", "Type", "/Pages", "<</T (a /Type /X <<) /Type/Pages>>"},
        {"<</Type /Page % was /MediaBox [0 0 1 1]\n/Annots [ 8 0 R % x ]\n9 0 R ]\n/Rotate 90>>", "Rotate",
         "0", "<</Type /Page \n/Annots [ 8 0 R \n9 0 R ]\n/Rotate 0>>"},
    };
    for (const edit_row& r : rows) {
        pdf_object v = pdf_object::parse(r.text);
        if (r.value)
            v.set(r.key, pdf_object::of(r.value));
        else
            v.erase(r.key);
        EXPECT_EQ(v.write(), r.want) << r.text << " /" << r.key;
    }
}

// A dictionary that lists a key twice reads as its last value, as qpdf,
// poppler and MuPDF read it, and is written with that one alone (the blanks
// around the others stay); nested dictionaries too, when they are read.
TEST(pdf_object, a_key_written_twice_reads_and_writes_as_its_last) {
    const struct {
        const char* text;
        const char* key;
        const char* value;
        const char* written;
    } rows[] = {
        {"<</Title (A) /Author (B) /Title (C) /Author (D)>>", "Title", "(C)", "<<  /Title (C) /Author (D)>>"},
        {"<</Contents 6 0 R /Type /Page /Contents 5 0 R>>", "Contents", "5 0 R",
         "<< /Type /Page /Contents 5 0 R>>"},
        {"<</A 1 /B 2 /C 3>>", "A", "1", "<</A 1 /B 2 /C 3>>"},
        // Keys compare as they read, their "#" escapes decoded.
        {"<</Rotate 90 /MediaBox [0 0 1 1] /#52otate 180>>", "Rotate", "180",
         "<< /MediaBox [0 0 1 1] /#52otate 180>>"},
        {"<</R#6fta#74e 90 /Rotate 180>>", "Rotate", "180", "<< /Rotate 180>>"},
        {"<</A#2 1 /A#232 2>>", "A#2", "2", "<< /A#232 2>>"},
        // Stray bytes around an entry that goes are no entries either.
        {"<<>/A 1>/A 2>>", "A", "2", "<</A 2>>"},
    };
    for (const auto& row : rows) {
        const pdf_object v = pdf_object::parse(row.text);
        ASSERT_NE(v.get(row.key), nullptr) << row.text;
        EXPECT_EQ(v.get(row.key)->write(), row.value) << row.text;
        EXPECT_EQ(v.write(), row.written) << row.text;
    }
    // An edit finds the key however it is spelt, and leaves no second one.
    pdf_object escaped = pdf_object::parse("<</#52otate 90 /F 4>>");
    escaped.set("Rotate", pdf_object::integer(0));
    EXPECT_EQ(escaped.write(), "<</Rotate 0 /F 4>>");
    escaped.erase("Rotate");
    EXPECT_EQ(escaped.write(), "<< /F 4>>");
    const pdf_object outer = pdf_object::parse("<</Info <</T (old) /T (new)>>>>");
    EXPECT_EQ(outer.get("Info")->get("T")->write(), "(new)");
    EXPECT_EQ(outer.get("Info")->write(), "<< /T (new)>>");
}

// A name value reads as every reader takes it, its "#" escapes decoded,
// as a key does; the carry's subtype test also takes either case.
TEST(pdf_object, a_name_value_reads_with_its_escapes_decoded) {
    struct row {
        const char* text;
        const char* key;
        const char* name;
        bool reads;
    };
    const std::vector<row> rows = {
        {"<</Subtype /Li#6ek>>", "Subtype", "Link", true},
        {"<</Type /P#61ges>>", "Type", "Pages", true},
        {"<</Type /P#61ges>>", "Type", "Page", false},
        {"<</S /#47oTo>>", "S", "GoTo", true},
        {"<</S /GoTo#>>", "S", "GoTo", false},  // a "#" without digits stays a byte
        {"<</S /Go#2>>", "S", "Go#2", true},
        {"<</#53 /Launch>>", "S", "GoTo", false},
        {"<</#53 /GoTo>>", "S", "GoTo", true},
        {"<</S (GoTo)>>", "S", "GoTo", false},  // a string is no name
    };
    for (const row& r : rows) {
        const pdf_object v = pdf_object::parse(r.text);
        EXPECT_EQ(v.has_name(r.key, r.name), r.reads) << r.text;
    }
    const pdf_object dest = pdf_object::parse("[3 0 R /#58YZ 0 0 0]");
    EXPECT_TRUE(dest.items()[1].is_name("XYZ"));
    EXPECT_TRUE(pdf_object::parse("<</Subtype /li#6eK>>").has_name_in_any_case("Subtype", "Link"));
    EXPECT_FALSE(pdf_object::parse("<</Subtype /Lin>>").has_name_in_any_case("Subtype", "Link"));
}

// A name is decoded once, where it is parsed: its value and a key read as
// the name they stand for, an unchanged value writes the bytes it was read
// from, and a name or key made or set anew is written escaped where PDF
// syntax needs it (white space, delimiters, "#", bytes outside 33 to 126),
// as qpdf writes them.
TEST(pdf_object, a_name_is_decoded_where_it_is_parsed_and_escaped_where_it_is_written) {
    struct row {
        const char* written;  // as a source writes it
        std::string reads;    // the name it stands for
        const char* escaped;  // as the writer writes that name anew
    };
    const std::vector<row> rows = {
        {"/Y#65s", "Yes", "/Yes"},
        {"/A#20B", "A B", "/A#20B"},
        {"/#2F", "/", "/#2F"},
        {"/1#2E7", "1.7", "/1.7"},
        {"/a#28b#29#5B#5d#3C#3e#7B#7D#25", "a(b)[]<>{}%", "/a#28b#29#5B#5D#3C#3E#7B#7D#25"},
        {"/A#23B", "A#B", "/A#23B"},
        {"/A#G", "A#G", "/A#23G"},  // a "#" without two digits is a byte
        {"/#E9t#E9", "\xE9t\xE9", "/#E9t#E9"},
        {"/tab#09", "tab\t", "/tab#09"},
        {"/Plain", "Plain", "/Plain"},
        {"/", "", "/"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.written);
        const pdf_object value = pdf_object::parse(r.written);
        ASSERT_TRUE(value.is_name());
        EXPECT_EQ(value.name_text(), r.reads);
        EXPECT_TRUE(value.is_name(r.reads));
        EXPECT_EQ(value.write(), r.written);
        EXPECT_EQ(pdf_object::name(r.reads).write(), r.escaped);
        EXPECT_EQ(pdf_object::name(r.reads).name_text(), r.reads);
        // The writer's escaped name reads back as the same name.
        EXPECT_EQ(pdf_object::parse_owned(r.escaped).name_text(), r.reads);
        // The same as a key: read decoded, written as it stood while the
        // entry is unchanged, escaped when the dictionary is written anew.
        const std::string text = std::string("<<") + r.written + " 1>>";
        pdf_object dictionary = pdf_object::parse(text);
        ASSERT_EQ(dictionary.entries().size(), 1u);
        EXPECT_EQ(dictionary.entries()[0].key, r.reads);
        ASSERT_NE(dictionary.get(r.reads), nullptr);
        EXPECT_EQ(dictionary.write(), text);
        pdf_object made = pdf_object::dictionary(made_blanks::between);
        made.set(r.reads, pdf_object::name(r.reads));
        EXPECT_EQ(made.write(), std::string("<<") + r.escaped + " " + r.escaped + ">>");
        dictionary.set(r.reads, pdf_object::integer(2));
        EXPECT_EQ(dictionary.get(r.reads)->write(), "2");
    }
    // A copy and a move of a decoded name read as it does, its source text
    // gone or not.
    pdf_object held;
    {
        pdf_object parsed = pdf_object::parse_owned("[/A#20B]");
        pdf_object copy = parsed.items()[0];
        held = std::move(copy);
    }
    EXPECT_EQ(held.name_text(), "A B");
    EXPECT_EQ(held.write(), "/A#20B");
}

// Every edit keeps the blanks around the entries it replaces or erases
// where they stood: no edit chooses how the dictionary is spaced.
TEST(pdf_object, an_edit_keeps_the_blanks_around_what_it_changed) {
    const std::vector<edit_row> rows = {
        {"<</Type /Catalog /Pages 2 0 R /Outlines 5 0 R /PageMode /UseOutlines>>", "Pages", " 41 0 R",
         "<</Type /Catalog /Pages 41 0 R /Outlines 5 0 R /PageMode /UseOutlines>>"},
        {"<</Type /Catalog /Outlines 5 0 R /PageMode /UseOutlines>>", "Outlines", nullptr,
         "<</Type /Catalog  /PageMode /UseOutlines>>"},
        {"<</Type /Page\r\n/Parent 2 0 R\r\n/CropBox [0 0 10 10]>>", "Parent", " 12 0 R",
         "<</Type /Page\r\n/Parent 12 0 R\r\n/CropBox [0 0 10 10]>>"},
        {"<</MediaBox [0 0 1 1] /Rotate 90 >>", "MediaBox", nullptr, "<< /Rotate 90 >>"},
        {"<</Rotate 90 >>", "Rotate", "0", "<</Rotate 0 >>"},
        {"<</T (a) /Rotate 90>>", "T", "(b)", "<</T(b) /Rotate 90>>"},
    };
    for (const edit_row& r : rows) {
        pdf_object v = pdf_object::parse(r.text);
        if (r.value)
            v.set(r.key, pdf_object::of(r.value));
        else
            v.erase(r.key);
        EXPECT_EQ(v.write(), r.want) << r.text << " /" << r.key;
    }
}

TEST(pdf_object, edits_of_an_object_text_keep_its_header_and_stream) {
    const std::string text = "5 0 obj <</Length 4>> stream\r\nR 90\r\nendstream endobj";
    EXPECT_EQ(with_entry(text, "Length", pdf_object::integer(5)),
              "5 0 obj <</Length 5>> stream\r\nR 90\r\nendstream endobj");
    EXPECT_EQ(without_key(text, "Length"), "5 0 obj <<>> stream\r\nR 90\r\nendstream endobj");
    // A text whose value is no dictionary has nowhere to take an entry.
    EXPECT_EQ(with_entry("7 0 obj [1 2] endobj", "Key", pdf_object::integer(1)), "7 0 obj [1 2] endobj");
    // Entries added to a source dictionary go first, the latest first.
    object_text_parts parts = parse_object_text("3 0 obj\r<</Type /Page>>\rendobj");
    parts.value.set("A", pdf_object::integer(1));
    parts.value.set("B", pdf_object::name("X"));
    EXPECT_EQ(parts.write(), "3 0 obj\r<</B /X/A 1/Type /Page>>\rendobj");
}

// A value set in place of a source entry follows its key as a set value
// does, whether or not the entry was handed out to be edited first (as a
// copy's references are moved to their new numbers).
TEST(pdf_object, a_value_set_after_an_edit_writes_as_a_value_set) {
    pdf_object list = pdf_object::array(made_blanks::between);
    list.push_back(pdf_object::reference_to(9));
    pdf_object plain = pdf_object::parse("<</A 1 /Annots [5 0 R] /B 2>>");
    plain.set("Annots", list);
    pdf_object edited = pdf_object::parse("<</A 1 /Annots [5 0 R] /B 2>>");
    ASSERT_NE(edited.edit("Annots"), nullptr);
    edited.set("Annots", list);
    EXPECT_EQ(plain.write(), "<</A 1 /Annots[9 0 R] /B 2>>");
    EXPECT_EQ(edited.write(), plain.write());
    // An edit made where the value stands keeps the bytes before it.
    pdf_object in_place = pdf_object::parse("<</A 1 /Annots [5 0 R] /B 2>>");
    *in_place.edit("Annots") = list;
    EXPECT_EQ(in_place.write(), "<</A 1 /Annots [9 0 R] /B 2>>");
}

TEST(pdf_object, made_values_write_in_the_short_form) {
    pdf_object d = pdf_object::dictionary();
    d.set("Type", pdf_object::name("XObject"));
    d.set("BBox", pdf_object::of("[0 0 10.5 20]"));
    pdf_object a = pdf_object::array();
    a.push_back(pdf_object::reference_to(12));
    a.push_back(pdf_object::real(0.25));
    a.push_back(pdf_object::integer(-3));
    d.set("A", a);
    d.set("Type", pdf_object::name("Form"));
    EXPECT_EQ(d.write(), "<</Type /Form/BBox [0 0 10.5 20]/A [12 0 R 0.25 -3]>>");
    // A value parsed from an owned text outlives the text it came from.
    pdf_object owned = pdf_object::of(std::string("<</K (") + std::string(40, 'x') + ")>>");
    const pdf_object inner = *owned.get("K");
    owned = pdf_object();
    EXPECT_EQ(inner.source().size(), 42u);
}

// Nested dictionaries and arrays are read when first looked into; what they
// hold is what the bytes say, however the walk over them met them first.
TEST(pdf_object, nested_values_hold_what_their_bytes_say) {
    const char* text =
        "<< /AP << /N << /Off 8 0 R /Yes (a >> b) >> /D [1 (x]) << /K /V >>] >> "
        "/Rect [0 0.5 10 20] /MK << /CA (\\)) /BG [1] >> /Last 2 >>";
    const pdf_object v = pdf_object::parse(text);
    ASSERT_TRUE(v.is_dictionary());
    ASSERT_EQ(v.entries().size(), 4u);
    EXPECT_EQ(v.text_of("Last"), "2");
    const pdf_object* ap = v.get("AP");
    ASSERT_NE(ap, nullptr);
    // A copy taken before anything inside was read reads the same.
    const pdf_object copy = *ap;
    for (const pdf_object* d : {ap, &copy}) {
        EXPECT_EQ(d->source(), "<< /N << /Off 8 0 R /Yes (a >> b) >> /D [1 (x]) << /K /V >>] >>");
        const pdf_object* n = d->get("N");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->text_of("Yes"), "(a >> b)");
        EXPECT_EQ(n->get("Off")->ref_number(), 8);
        const pdf_object* down = d->get("D");
        ASSERT_NE(down, nullptr);
        ASSERT_EQ(down->items().size(), 3u);
        EXPECT_EQ(down->items()[1].source(), "(x])");
        EXPECT_TRUE(down->items()[2].get("K")->is_name("V"));
    }
    const pdf_object* rect = v.get("Rect");
    ASSERT_EQ(rect->items().size(), 4u);
    EXPECT_EQ(rect->items()[1].number(), 0.5);
    EXPECT_EQ(v.get("MK")->text_of("CA"), "(\\))");
    EXPECT_EQ(v.get("MK")->get("BG")->items().size(), 1u);
    EXPECT_EQ(v.write(), text);

    // An edit inside a nested value, on a copy, leaves the original alone.
    pdf_object edited = pdf_object::parse(text);
    pdf_object mk = *edited.get("MK");
    mk.set("R", pdf_object::integer(90));
    edited.set("MK", mk);
    EXPECT_EQ(edited.write(),
              "<< /AP << /N << /Off 8 0 R /Yes (a >> b) >> /D [1 (x]) << /K /V >>] >> "
              "/Rect [0 0.5 10 20] /MK<</R 90 /CA (\\)) /BG [1] >> /Last 2 >>");
    EXPECT_EQ(v.write(), text);

    // A nested value of a made text, kept after its dictionary is gone,
    // still has the text to be read from.
    pdf_object kept;
    {
        const pdf_object made = pdf_object::of("<< /A << /B [1 2] >> >>");
        kept = *made.get("A");
    }
    ASSERT_NE(kept.get("B"), nullptr);
    EXPECT_EQ(kept.get("B")->items().size(), 2u);

    // Deep nesting reads as it always has, level by level.
    std::string deep;
    for (int k = 0; k < 50; ++k) deep += "<</A [";
    deep += "7";
    for (int k = 0; k < 50; ++k) deep += "]>>";
    const pdf_object* at = nullptr;
    pdf_object top = pdf_object::parse(deep);
    at = &top;
    for (int k = 0; k < 50; ++k) {
        ASSERT_TRUE(at->is_dictionary()) << k;
        ASSERT_EQ(at->get("A")->items().size(), 1u) << k;
        at = &at->get("A")->items()[0];
    }
    EXPECT_EQ(at->as_int(), 7);
}

// Items dropped from an array, and values edited where they stand: the
// bytes between the other items and between a key and its value stay, as
// the name-tree and destination edits of a copy need them.
TEST(pdf_object, edits_in_place_keep_the_bytes_around_them) {
    struct row {
        const char* text;
        void (*edit)(pdf_object&);
        const char* want;
    };
    const std::vector<row> rows = {
        {"[(a) 1 0 R (b) 2 0 R]",
         [](pdf_object& v) {
             v.erase_item(1);
             v.erase_item(0);
         },
         "[  (b) 2 0 R]"},
        {"[(a)\r\n1 0 R\r\n(b)\r\n2 0 R]",
         [](pdf_object& v) {
             v.erase_item(3);
             v.erase_item(2);
         },
         "[(a)\r\n1 0 R\r\n\r\n]"},
        {"[3 0 R /XYZ 0 792 0]", [](pdf_object& v) { *v.edit_item(0) = pdf_object::of("12 0 R"); },
         "[12 0 R /XYZ 0 792 0]"},
        // Comments stay where nothing is written after them on their line.
        {"[ 3 0 R%page\r/Fit ]", [](pdf_object& v) { *v.edit_item(0) = pdf_object::of("12 0 R"); },
         "[ 12 0 R%page\r/Fit ]"},
        {"[(a) 1 0 R % last\n]",
         [](pdf_object& v) {
             v.erase_item(1);
             v.erase_item(0);
         },
         "[  % last\n]"},
        {"[1 % c\n2", [](pdf_object& v) { v.erase_item(0); }, "[ \n2]"},
        {"[1 % c\n2]",
         [](pdf_object& v) {
             v.erase_item(0);
             v.push_back(pdf_object::integer(3));
         },
         "[ \n2 3]"},
        {"<< /D % page\r\n[3 0 R /Fit] /S /GoTo >>",
         [](pdf_object& v) { *v.edit("D")->edit_item(0) = pdf_object::of("9 0 R"); },
         "<< /D % page\r\n[9 0 R /Fit] /S /GoTo >>"},
        // Any other edit beside it drops them.
        {"<< /D % page\r\n[3 0 R /Fit] /S /GoTo >>",
         [](pdf_object& v) {
             *v.edit("D")->edit_item(0) = pdf_object::of("9 0 R");
             v.set("S", pdf_object::name("Launch"));
         },
         "<< /D \r\n[9 0 R /Fit] /S/Launch >>"},
        // A string holding "]" or ")" is one item.
        {"[(x]) 1 (y\\)) 2]",
         [](pdf_object& v) {
             v.erase_item(1);
             v.erase_item(0);
         },
         "[  (y\\)) 2]"},
        {"[1 2]",
         [](pdf_object& v) {
             v.erase_item(0);
             v.push_back(pdf_object::integer(3));
         },
         "[ 2 3]"},
        {"[1 2]", [](pdf_object& v) { v.erase_item(5); }, "[1 2]"},
        {"<< /Names [(a) 1 0 R (b) 2 0 R] /Limits [(a) (b)] >>",
         [](pdf_object& v) {
             pdf_object* names = v.edit("Names");
             names->erase_item(1);
             names->erase_item(0);
         },
         "<< /Names [  (b) 2 0 R] /Limits [(a) (b)] >>"},
        {"<< /D\r\n[3 0 R /Fit] /S /GoTo >>",
         [](pdf_object& v) { *v.edit("D")->edit_item(0) = pdf_object::of("9 0 R"); },
         "<< /D\r\n[9 0 R /Fit] /S /GoTo >>"},
        // Three levels down, each level keeps its own bytes.
        {"<</A << /B [ << /C [1 0 R /Fit] >> ] >> /Z (/C)>>",
         [](pdf_object& v) {
             *v.edit("A")->edit("B")->edit_item(0)->edit("C")->edit_item(0) = pdf_object::of("4 0 R");
         },
         "<</A << /B [ << /C [4 0 R /Fit] >> ] >> /Z (/C)>>"},
    };
    for (const row& r : rows) {
        pdf_object v = pdf_object::parse(r.text);
        r.edit(v);
        EXPECT_EQ(v.write(), r.want) << r.text;
    }
    pdf_object v = pdf_object::parse("<</A 1>>");
    EXPECT_EQ(v.edit("B"), nullptr);
    EXPECT_EQ(v.edit_item(0), nullptr);
    EXPECT_EQ(pdf_object::parse("[1]").edit("A"), nullptr);
}

// A value that no key names (a number, a word or a container where a key
// stands, as damage leaves one) is read past, as other readers step over
// it, and the dictionary is written without it: no copy carries it on.
TEST(pdf_object, a_value_no_key_names_is_read_past_and_not_written) {
    const struct {
        const char* text;
        const char* key;
        const char* value;
        const char* written;
    } rows[] = {
        {"<</Type /Page 12 /MediaBox [0 0 1 1]>>", "MediaBox", "[0 0 1 1]",
         "<</Type /Page /MediaBox [0 0 1 1]>>"},
        {"<</A 1 (text) [2] /B 3>>", "B", "3", "<</A 1 /B 3>>"},
        {"<</A 1 word>>", "A", "1", "<</A 1 >>"},
        {"<<12 /A 1>>", "A", "1", "<</A 1>>"},
    };
    for (const auto& row : rows) {
        const pdf_object v = pdf_object::parse(row.text);
        ASSERT_NE(v.get(row.key), nullptr) << row.text;
        EXPECT_EQ(v.get(row.key)->write(), row.value) << row.text;
        EXPECT_EQ(v.write(), row.written) << row.text;
        // Written so, the dictionary reads as it did, with nothing to step over.
        const std::string written = v.write();
        EXPECT_EQ(pdf_object::parse(written).source(), written) << row.text;
    }
    // A sound dictionary is still written as its bytes.
    EXPECT_EQ(pdf_object::parse("<</A 1 /B [2 /C]>>").source(), "<</A 1 /B [2 /C]>>");
}

// The walk that decides whether an object text must be read finds each value
// no key names, which the parse drops, each value stepped over to where the
// parse's read of it ends; what else no reader can read (a key without a
// value, a dictionary that never closes) counts too.
TEST(pdf_object, the_walk_finds_a_value_no_key_names_where_the_parse_drops_it) {
    const struct {
        const char* text;
        bool unsound;
    } rows[] = {
        {"1 0 obj\r<</Type /Font /A 7 0 R>>\rendobj", false},
        {"1 0 obj\r<</Type /Font 12 /A 7 0 R>>\rendobj", true},
        {"<</A 1 word>>", true},
        {"<<12 /A 1>>", true},
        // A reference is one value; its parts split by a comment, too.
        {"<</A 7 0 R /B 8 % c\n0 R>>", false},
        {"<</A 7 0 R 5>>", true},
        {"<</A 7 0>>", true},
        {"<</A 1.5 0 R>>", true},
        // Strings and containers end where the parse ends them, whatever
        // they hold: a ">>", a "/", parentheses and escapes. A value no key
        // names counts in a dictionary nested deeper too.
        {"<</S (a >> /B (c\\) d) e) /T 1>>", false},
        {"<</S (never closed /T 1>>", true},
        {"<</H <3E3E> /T [1 /X <</Y 9>>] /U <</V 2>>>>", false},
        {"<</H <3E3E> /T [1 /X <<9 /Y>>] /U <</V 2>>>>", true},
        {"<</H <3E3E> 5 /T 1>>", true},
        {"<</A [1 2] [3] /B 1>>", true},
        // Names: a value with an escape, one glued to the next; a key that
        // stands last has no value.
        {"<</A /B#20C /D 1>>", false},
        {"<</A /B#20C /D>>", true},
        {"<</A/B/C 1>>", false},
        {"<</A 1 % 5\r/B 2>>", false},
        // A dictionary that never closes, with a stray value or without.
        {"<</A 1 5", true},
        {"<</A 1", true},
        {"1 0 obj [1 2 3] endobj", false},
        {"1 0 obj\n(<</A 1 5>>)\nendobj", false},
        {"1 0 obj <</Length 3 9>>\nstream\nabc\nendstream\nendobj", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(holds_unsound_value(row.text), row.unsound);
        // Where the parse drops a value, the walk says so.
        const object_text_parts read = parse_object_text(row.text, repeated_keys::known_absent);
        if (read.value.is_dictionary() && read.value.source().empty()) {
            EXPECT_TRUE(holds_unsound_value(row.text));
        }
    }
}

// What no reader can read as a value, at any depth, is dropped from an
// object's sound text: a value where a key belongs, a key without a value,
// a "(" or "<" that never closes, a stray delimiter or keyword, bytes
// between the value and its "endobj"; a sound text is its own sound text.
TEST(pdf_object, a_sound_text_drops_what_reads_as_no_value) {
    const struct {
        const char* text;
        const char* sound;  // nullptr: the text is sound
    } rows[] = {
        {"1 0 obj\n<</A 1 /B [2 (x)] /C <</D 7 0 R>>>>\nendobj", nullptr},
        {"1 0 obj\n<</Length 3>>\nstream\nabc\nendstream\nendobj", nullptr},
        {"1 0 obj\n<</(<(>>>)/\nendobj", "1 0 obj\n<<>>\nendobj"},
        {"<</Font <</F1 7 0 R>> (x) /ProcSet [/PDF]>>\nendobj",
         "<</Font <</F1 7 0 R>> /ProcSet [/PDF]>>\nendobj"},
        {"<</Type /Page /Resources <</Font <</F1 7 0 R>> (x) /ProcSet [/PDF]>>>>\nendobj",
         "<</Type /Page /Resources <</Font <</F1 7 0 R>> /ProcSet [/PDF]>>>>\nendobj"},
        {"<</A [1 ) 2] /B 3>>\nendobj", "<</A [1 2] /B 3>>\nendobj"},
        {"<</A word /B <</C (never closed>>>>\nendobj", "<</B <<>>>>\nendobj"},
        {"<</A 1 /B <3E", "<</A 1>>\rendobj"},
        {"<</A 1 /B>>\nendobj", "<</A 1>>\nendobj"},
        {"1 0 obj\n<</A 1 /B 2\nendobj", "1 0 obj\n<</A 1 /B 2>>\rendobj"},
        {"1 0 obj\n<</A 1>> junk\nendobj", "1 0 obj\n<</A 1>>\nendobj"},
        {"1 0 obj\n<</Length 3 (x)>>\nstream\nabc\nendstream\nendobj",
         "1 0 obj\n<</Length 3>>\nstream\nabc\nendstream\nendobj"},
        // A "<" string of more than hexadecimal digits and white space reads
        // alike in no two readers.
        {"1 0 obj\n<</A <4x1> /B <41 42>>>\nendobj", "1 0 obj\n<</B <41 42>>>\nendobj"},
        {"1 0 obj\n<</A [<4a 1F\r\n0>] /B <>>>\nendobj", nullptr},
        {"9 0 obj\r<</Type /Annot /Contents (a<(b>/<) /NM (n1)>>\rendobj",
         "9 0 obj\r<</Type /Annot>>\rendobj"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(holds_unsound_value(row.text), row.sound != nullptr);
        // The writer's one reading of the text past its header tells it so.
        const std::string_view text(row.text);
        const auto header = read_object_header(text, 0);
        const auto none = [](const reference_at&) {};
        EXPECT_EQ(!scan_copied_bytes(text.substr(header ? header->body : 0), none).sound,
                  row.sound != nullptr);
        if (!row.sound) continue;
        const std::string sound = sound_object_text(row.text).write();
        EXPECT_EQ(sound, row.sound);
        EXPECT_FALSE(holds_unsound_value(sound));
        EXPECT_FALSE(holds_unsound_value(parse_object_text(sound).value));
    }
}

// A value the reader mended (a "(" that never closes, a value where a key
// belongs) is written without its comments and without each "(" that opens
// no string: a comment dropped, or a ")" after the value, could let that
// "(" close, and the text would read back as another value.
TEST(pdf_object, a_mended_value_reads_back_as_itself) {
    for (const char* text : {"<</((/%(\r[)>>", "<</A ((/%(\n[)>>", "[1 ((% c(\r2) 3]", "<</A (x) /B 1 %c\n>>",
                             "<</<<(>><(>>>)>>/", "<</A <</B (>> <1>>> /C (y)>>",
                             // An object whose text ends in a comment where its "endobj" would
                             // stand, mended (a key listed twice after a stray ")") and not.
                             "12 0 obj\n<< /Creator  )(a/Pro/Ace) (b) /Creator (c) >>%endobj",
                             "12 0 obj\n<< /Creator (c) /Creator (d) >> % c\r\n% endobj\n",
                             "12 0 obj\n<< /Creator (c) >>%endobj", "12 0 obj\n<< /A 1 /A 2 >>%c\nendobj"}) {
        SCOPED_TRACE(text);
        const std::string written = pdf_object::parse(text).write();
        EXPECT_EQ(pdf_object::parse(written).write(), written);
        const std::string object = parse_object_text(text).write();
        EXPECT_EQ(parse_object_text(object).write(), object);
    }
}

// What the splice of a mended value leaves out (a hex string that reads as
// none, a "(" that opens no string) can let the bytes on either side read
// as one: a "(" before an erased "<(>" closing on a ")" after it. A value
// written as it was read reads back as itself; an edited one is written so
// that every reader reads it as one value, holding each value the edited
// one holds, and nothing else.
TEST(pdf_object, a_mended_value_reads_back_as_its_values) {
    struct row {
        const char* text;
        std::vector<std::string> keys;  // what reads as a value after the edit (its /Rect)
        std::size_t items = 0;          // the same for an array, after the edit's last item
    };
    const std::vector<row> rows = {
        {"<<(/<(>/<)///", {"Rect"}},
        // An annotation's /Contents whose "(" never closes, before "<", ">" and "<)".
        {"<</Type /Annot /Subtype /Text /Contents (a<(b>/<) /NM (n1)>>", {"Type", "Subtype", "Rect"}},
        {"<</A (x <(> /B (y)>>", {"Rect", "B"}},
        {"<</A 1 /B (x <(>) /C 2>>", {"A", "C", "Rect"}},
        // The near shapes: a string that closes, a hex string that does.
        {"<</A (a<(b>/<)) /NM (n1)>>", {"A", "NM", "Rect"}},
        {"<</A <41> /B (b)>>", {"A", "B", "Rect"}},
        {"[(<(>) 1]", {}, 2},
        {"[( <(> 1 )]", {}, 2},
        {"[(a) <41> 1]", {}, 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        for (const bool edited : {false, true}) {
            pdf_object v = pdf_object::parse(r.text);
            if (edited && v.is_dictionary()) v.set("Rect", pdf_object::of("[0 0 10 10]"));
            if (edited && v.is_array()) v.push_back(pdf_object::integer(2));
            const std::string written = v.write();
            SCOPED_TRACE(written);
            const pdf_object again = pdf_object::parse(written);
            EXPECT_EQ(again.write(), written);
            if (!edited) continue;
            EXPECT_FALSE(holds_unsound_value(written));
            if (v.is_array()) {
                EXPECT_EQ(again.items().size(), r.items);
                for (const pdf_object& item : again.items()) EXPECT_NE(item.kind(), object_kind::other);
                EXPECT_EQ(again.items().back().write(), "2");
                continue;
            }
            std::set<std::string> keys;
            for (const dictionary_entry& e : again.entries()) {
                EXPECT_NE(e.value.kind(), object_kind::other) << e.key;
                keys.insert(e.key);
                const pdf_object* meant = v.get(e.key);
                ASSERT_NE(meant, nullptr) << e.key;
                EXPECT_EQ(e.value.write(), meant->write()) << e.key;
            }
            EXPECT_EQ(keys, std::set<std::string>(r.keys.begin(), r.keys.end()));
        }
    }
}

// A spliced value is kept only where it reads back as what it holds, its
// references as the output names them: each entry added goes first, each
// erased one leaves its blanks, and an entry whose text reads otherwise
// than it writes (a reference with two blanks in it, as the output names
// it with one) has the value written anew. An array's items are read back
// in order.
TEST(pdf_object, a_mapped_splice_is_kept_only_where_it_reads_back) {
    const auto map = mapped_references([](std::int64_t n, std::int64_t g) -> std::optional<reference> {
        return reference{n + 100, g};
    });
    struct row {
        const char* text;
        const char* written;
    };
    // A page as a copy writes it: its /Parent erased and named anew, its
    // /MediaBox added.
    const auto page = [](pdf_object& v) {
        v.erase("Parent");
        v.set("Parent", pdf_object::reference_to(1));
        v.set("MediaBox", pdf_object::of("[0 0 595 842]"));
    };
    const std::vector<row> pages = {
        {"<< /Contents 5 0 R /Parent 3 0 R /Type /Page >>",
         "<</MediaBox [0 0 595 842]/Parent 101 0 R /Contents 105 0 R  /Type /Page >>"},
        {"<</Type/Page/Parent 3 0 R/Contents [5 0 R 6 0  R]>>",
         "<</MediaBox [0 0 595 842]/Parent 101 0 R/Type/Page/Contents [105 0 R 106 0  R]>>"},
        // The near shapes: a kept reference that reads otherwise than it
        // writes, at the start and at the end.
        {"<< /Contents 5 0  R /Parent 3 0 R /Type /Page >>",
         "<</Contents 105 0 R /Type /Page /Parent 101 0 R /MediaBox [0 0 595 842]>>"},
        {"<</Type /Page /Parent 3 0 R /Contents 5\n0 R>>",
         "<</Type /Page /Contents 105 0 R /Parent 101 0 R /MediaBox [0 0 595 842]>>"},
    };
    for (const row& r : pages) {
        SCOPED_TRACE(r.text);
        pdf_object v = pdf_object::parse(r.text);
        page(v);
        std::string out;
        v.write_to(out, map);
        EXPECT_EQ(out, r.written);
    }
    {
        // An added value that holds a reference reads back as it was
        // written.
        pdf_object v = pdf_object::parse("<</Type /Page /Parent 3 0 R>>");
        v.erase("Parent");
        pdf_object fonts = pdf_object::dictionary();
        fonts.add("F1", pdf_object::reference_to(7));
        v.set("Resources", std::move(fonts));
        std::string out;
        v.write_to(out, map);
        EXPECT_EQ(out, "<</Resources <</F1 107 0 R>>/Type /Page >>");
    }
    // A dictionary with /X erased: kept as spliced (the blank before /X
    // and the one after it both stay) where it reads back, written anew
    // (one blank between entries) where it does not. Plain texts of names,
    // numbers and references, and their near shapes: a string, a tab, an
    // escape in a name, a value that reads as none, a key written twice.
    const std::vector<row> erased = {
        {"<</A 1 /X 2 /B 3 0 R>>", "<</A 1  /B 103 0 R>>"},
        {"<</A 1 /X 2 /B 3 0  R>>", "<</A 1 /B 103 0 R>>"},
        {"<</A [1 2 0 R] /X 2 /B <</C true /D null /E -.5>>>>",
         "<</A [1 102 0 R]  /B <</C true /D null /E -.5>>>>"},
        {"<</A [1 2 0  R] /X 2 /B 1>>", "<</A [1 102 0  R]  /B 1>>"},
        {"<</A (s) /X 2 /B 1>>", "<</A (s)  /B 1>>"},
        {"<</A 1\t/X 2 /B 1>>", "<</A 1\t /B 1>>"},
        {"<</A /x#20y /X 2 /B 1>>", "<</A /x#20y  /B 1>>"},
        {"<</A 1e5 /X 2 /B 1>>", "<<  /B 1>>"},
        {"<</A 1 /X 2 /B 1.2.3>>", "<</A 1  >>"},
        // What reads as none inside a kept value: the value is written
        // without it.
        {"<</A [1e5] /X 2 /B 1>>", "<</A [] /B 1>>"},
        {"<</A [-.5 1. 2 -] /X 2 /B 1>>", "<</A [-.5 1. 2] /B 1>>"},
        {"<</A [-.5 1. 2 -3] /X 2 /B 1>>", "<</A [-.5 1. 2 -3]  /B 1>>"},
    };
    for (const row& r : erased) {
        SCOPED_TRACE(r.text);
        pdf_object v = pdf_object::parse(r.text);
        v.erase("X");
        std::string out;
        v.write_to(out, map);
        EXPECT_EQ(out, r.written);
    }
    {
        // A key added that the text keeps reads back as one entry, not
        // two: the dictionary is written anew from what it holds, whether
        // the two values agree or not.
        for (const std::int64_t value : {5, 1}) {
            pdf_object v = pdf_object::parse("<</A 1 /X 2>>");
            v.erase("X");
            v.add("A", pdf_object::integer(value));
            std::string out;
            v.write_to(out, map);
            EXPECT_EQ(out, "<</A 1 /A " + std::to_string(value) + ">>");
        }
    }
    const std::vector<row> arrays = {
        {"[1 0 R 2 0 R 3 0 R]", "[101 0 R  103 0 R]"},
        // Each item is written from its value in its place, a reference
        // as the output names it; a container as its mapped bytes.
        {"[1 0 R 2 0 R 3 0\nR]", "[101 0 R  103 0 R]"},
        {"[[1 0  R] 2 0 R 3]", "[[101 0  R]  3]"},
    };
    for (const row& r : arrays) {
        SCOPED_TRACE(r.text);
        pdf_object v = pdf_object::parse(r.text);
        v.erase_item(1);
        std::string out;
        v.write_to(out, map);
        EXPECT_EQ(out, r.written);
    }
}

TEST(pdf_object, bad_text_reads_without_fault) {
    for (const char* text :
         {"", "<<", "<< /A", "[ [ [", "(never closed", "<< /A (x >>", ">>]", "<</A 1 0>>"}) {
        pdf_object v = pdf_object::parse(text);
        v.set("K", pdf_object::integer(1));
        v.write();
    }
    std::string deep(100000, '[');
    EXPECT_TRUE(pdf_object::parse(deep).is_array());
}

}  // namespace
}  // namespace orvane::pdf
