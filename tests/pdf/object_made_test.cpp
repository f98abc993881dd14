// Values a writer makes without parsing them read as the parser reads the
// same text, and the blanks of made containers.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "pdf/object.h"
#include "pdf/reader/text_string.h"

namespace orvane::pdf {
namespace {

// Compares every reading listed here whatever the kind, so a made name must also answer as_int or
// ref_number just as a parsed name does. The boolean is not among them. The trace prints the text,
// since many calls share this helper and a failure would otherwise not tell which value it was.
void expect_same_value(const pdf_object& made, const std::string& text) {
    SCOPED_TRACE(text);
    const pdf_object parsed = pdf_object::parse_owned(text);
    EXPECT_EQ(made.kind(), parsed.kind());
    EXPECT_EQ(made.write(), parsed.write());
    EXPECT_EQ(made.source(), parsed.source());
    EXPECT_EQ(made.number(), parsed.number());
    EXPECT_EQ(made.as_int(), parsed.as_int());
    EXPECT_EQ(made.ref_number(), parsed.ref_number());
    EXPECT_EQ(made.ref_generation(), parsed.ref_generation());
    EXPECT_EQ(made.name_text(), parsed.name_text());
}

TEST(made_values, scalars_read_as_their_parsed_text) {
    expect_same_value(pdf_object::integer(0), "0");
    expect_same_value(pdf_object::integer(-42), "-42");
    // Without a second argument the generation is 0.
    expect_same_value(pdf_object::reference_to(12), "12 0 R");
    expect_same_value(pdf_object::reference_to(7, 3), "7 3 R");
    expect_same_value(pdf_object::name("Page"), "/Page");
    expect_same_value(pdf_object::name("Im0"), "/Im0");
    // The digits are given as text and must come back unchanged, with no rounding on the way
    // through a double.
    expect_same_value(pdf_object::number_text("595.275591"), "595.275591");
    expect_same_value(pdf_object::number_text("612"), "612");
    expect_same_value(pdf_object::number_text("-10.005"), "-10.005");
    // An eighth has an exact binary form, so the written text and the number read back can be
    // compared for equality.
    expect_same_value(pdf_object::real(0.125), "0.125");
    expect_same_value(pdf_object::boolean_of(true), "true");
    expect_same_value(pdf_object::boolean_of(false), "false");
    // The helper does not compare truth values, so they are checked on their own.
    EXPECT_TRUE(pdf_object::boolean_of(true).boolean());
    EXPECT_FALSE(pdf_object::boolean_of(false).boolean());
    // This maker takes a finished token with its delimiters, while string_of, tested below, takes
    // raw bytes and writes the delimiters itself.
    expect_same_value(pdf_object::string_text("<FEFF0041>"), "<FEFF0041>");
}

// A string made of bytes reads back as those bytes, whatever they hold.
TEST(made_values, a_string_of_bytes_escapes_what_a_reader_would_misread) {
    // Parentheses and backslashes get a backslash, other awkward bytes three octal digits: 13 is
    // \015, 10 is \012 and 255 is \377. A raw line end inside a PDF string would read back as a
    // single line feed. The zero byte needs the explicit length 2, as a plain C string would stop
    // before it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Helv 0 Tf", "(Helv 0 Tf)"},
        {"a(b)c\\d", "(a\\(b\\)c\\\\d)"},
        {"line\r\nend", "(line\\015\\012end)"},
        {std::string("\0\xff", 2), "(\\000\\377)"},
        {"", "()"},
    };
    for (const auto& [bytes, written] : cases) {
        SCOPED_TRACE(written);
        const pdf_object made = pdf_object::string_of(bytes);
        expect_same_value(made, written);
        EXPECT_EQ(made.write(), written);
        // Closes the circle: decoding the written token must give the very bytes the string was
        // made of.
        EXPECT_EQ(string_token_bytes(made.write()), bytes);
    }
}

TEST(made_values, containers_put_their_blanks_as_asked) {
    pdf_object tight = pdf_object::dictionary();
    tight.set("S", pdf_object::name("D"));
    tight.set("D", pdf_object::parse_owned("[3 2]"));
    tight.set("N", pdf_object::integer(4));
    // By default a blank follows the key but none separates the entries: /D ends one and the next
    // /D begins at once.
    EXPECT_EQ(tight.write(), "<</S /D/D [3 2]/N 4>>");
    pdf_object between = pdf_object::dictionary(made_blanks::between);
    between.set("Type", pdf_object::name("Page"));
    between.set("Parent", pdf_object::reference_to(3));
    // With between, one blank stands between entries and none before the closing brackets.
    EXPECT_EQ(between.write(), "<</Type /Page /Parent 3 0 R>>");
    pdf_object after = pdf_object::array(made_blanks::after_each);
    // The blank belongs to an item, so an empty array has none; with items it also follows the
    // last one, before the bracket.
    EXPECT_EQ(after.write(), "[]");
    after.push_back(pdf_object::reference_to(7));
    after.push_back(pdf_object::reference_to(8));
    EXPECT_EQ(after.write(), "[7 0 R 8 0 R ]");
    // An entry added without a search stands last, as a set one does.
    pdf_object named = pdf_object::dictionary(made_blanks::after_each);
    // As add does not look for an entry of the same key, the caller must give each key once; set
    // replaces an existing one.
    named.add("P4", pdf_object::reference_to(4));
    named.add("P5", pdf_object::reference_to(5));
    EXPECT_EQ(named.write(), "<</P4 4 0 R /P5 5 0 R >>");
    ASSERT_NE(named.get("P5"), nullptr);
    EXPECT_EQ(named.get("P5")->ref_number(), 5);
}

TEST(made_values, scalars_keep_their_text_through_copies_moves_and_assignments) {
    // A made scalar's short text is kept in the value: a copy, a move, a
    // vector that grows and an assignment each read and write their own.
    const std::string long_name(40, 'N');  // past what a value keeps inside it
    // No room is reserved, so the 300 values are moved to new storage several times while the
    // vector grows.
    std::vector<pdf_object> values;
    std::vector<std::string> texts;
    for (int k = 0; k < 100; ++k) {
        values.push_back(pdf_object::reference_to(k + 1));
        texts.push_back(std::to_string(k + 1) + " 0 R");
        // Odd rounds make the short name and even ones the long name, so both ways of keeping text
        // sit side by side.
        values.push_back(pdf_object::name(k % 2 ? "Page" : long_name));
        texts.push_back("/" + (k % 2 ? std::string("Page") : long_name));
        values.push_back(pdf_object::number_text(std::to_string(k) + ".275591"));
        texts.push_back(std::to_string(k) + ".275591");
    }
    // The loops below index both lists with one counter, so a difference in length must end the
    // test here.
    ASSERT_EQ(values.size(), texts.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        EXPECT_EQ(values[k].write(), texts[k]);
        EXPECT_EQ(values[k].source(), texts[k]);
    }
    std::vector<pdf_object> copies = values;
    values.clear();  // the copies hold their own text
    for (std::size_t k = 0; k < copies.size(); ++k) EXPECT_EQ(copies[k].write(), texts[k]);

    // Every way between a value that keeps its text inside, one that holds a
    // long made text and one parsed from an owned text.
    const auto inside = [] { return pdf_object::integer(612); };
    const auto held = [&] { return pdf_object::name(long_name); };
    const auto owned = [] { return pdf_object::parse_owned("[0 0 612 792]"); };
    const std::string inside_text = "612", held_text = "/" + long_name, owned_text = "[0 0 612 792]";
    // Functions rather than values, because every check needs a fresh target and source. Three
    // kinds on each side give nine pairs, each tried by move, by copy and by a move onto itself.
    const std::vector<std::pair<std::function<pdf_object()>, std::string>> kinds = {
        {inside, inside_text}, {held, held_text}, {owned, owned_text}};
    for (const auto& [make_to, to_text] : kinds) {
        for (const auto& [make_from, from_text] : kinds) {
            SCOPED_TRACE(to_text + " <- " + from_text);
            pdf_object moved_to = make_to();
            {
                // The source dies with this block before the target is read, so a target still
                // relying on the source's storage would be found out.
                pdf_object from = make_from();
                moved_to = std::move(from);
            }
            EXPECT_EQ(moved_to.write(), from_text);
            pdf_object copied_to = make_to();
            {
                const pdf_object from = make_from();
                copied_to = from;
            }
            EXPECT_EQ(copied_to.write(), from_text);
            pdf_object self = make_from();
            // Moves the value onto itself through a second name. An assignment that empties its
            // target before taking the source would lose the text here.
            pdf_object& alias = self;
            self = std::move(alias);
            EXPECT_EQ(self.write(), from_text);
        }
    }
}

TEST(made_values, a_container_made_after_others_were_dropped_holds_only_its_own) {
    // Dropped containers are used again by later made ones: nothing of what
    // they held, their blanks or their room may show in the new value.
    for (int round = 0; round < 3; ++round) {
        {
            // Each round drops forty dictionaries and the forty arrays inside them when this block
            // ends, just before the new containers are made.
            std::vector<pdf_object> dropped;
            for (int k = 0; k < 40; ++k) {
                // These blanks differ from those of the page made below, so a setting left over
                // from a dropped container would change the written text.
                pdf_object d = pdf_object::dictionary(made_blanks::after_each);
                for (int e = 0; e < 8; ++e) d.add("K" + std::to_string(e), pdf_object::integer(e));
                pdf_object a = pdf_object::array(made_blanks::between, 16);
                for (int e = 0; e < 16; ++e) a.push_back(pdf_object::integer(e));
                d.add("A", std::move(a));
                dropped.push_back(std::move(d));
            }
        }
        // The number passed matches the entries added: three here, four for the box, sixteen for
        // the dropped arrays.
        pdf_object page = pdf_object::dictionary(made_blanks::between, 3);
        page.add("Type", pdf_object::name("Page"));
        pdf_object box = pdf_object::array(made_blanks::between, 4);
        for (const char* v : {"0", "0", "595.275591", "841.889764"})
            box.push_back(pdf_object::number_text(v));
        page.add("MediaBox", std::move(box));
        // Made with neither blanks nor a number given, so it shows whether the defaults hold in a
        // container that may be a used one. Its two numbers still need a blank, or 3 and 2 would
        // read as 32.
        pdf_object tight = pdf_object::array();
        tight.push_back(pdf_object::integer(3));
        tight.push_back(pdf_object::integer(2));
        page.add("D", std::move(tight));
        EXPECT_EQ(page.write(), "<</Type /Page /MediaBox [0 0 595.275591 841.889764] /D [3 2]>>");
        // Empty containers show leftovers most plainly: one entry, item or blank carried over
        // would stand between the brackets.
        EXPECT_EQ(pdf_object::dictionary().write(), "<<>>");
        EXPECT_EQ(pdf_object::array(made_blanks::after_each).write(), "[]");
        ASSERT_NE(page.get("D"), nullptr);
        // The counts are checked beside the text, in case an old entry is held without being
        // written.
        EXPECT_EQ(page.get("D")->items().size(), 2u);
        EXPECT_EQ(page.entries().size(), 3u);
    }
}

}  // namespace
}  // namespace orvane::pdf
