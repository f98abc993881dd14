// Values a writer makes without parsing them read as the parser reads the
// same text, and the blanks of made containers.
#include <gtest/gtest.h>

#include <string>

#include "pdf/object.h"

namespace orvane::pdf {
namespace {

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
    expect_same_value(pdf_object::reference_to(12), "12 0 R");
    expect_same_value(pdf_object::reference_to(7, 3), "7 3 R");
    expect_same_value(pdf_object::name("Page"), "/Page");
    expect_same_value(pdf_object::name("Im0"), "/Im0");
    expect_same_value(pdf_object::number_text("595.275591"), "595.275591");
    expect_same_value(pdf_object::number_text("612"), "612");
    expect_same_value(pdf_object::number_text("-10.005"), "-10.005");
}

TEST(made_values, containers_put_their_blanks_as_asked) {
    pdf_object tight = pdf_object::dictionary();
    tight.set("S", pdf_object::name("D"));
    tight.set("D", pdf_object::parse_owned("[3 2]"));
    tight.set("N", pdf_object::integer(4));
    EXPECT_EQ(tight.write(), "<</S /D/D [3 2]/N 4>>");
    pdf_object between = pdf_object::dictionary(made_blanks::between);
    between.set("Type", pdf_object::name("Page"));
    between.set("Parent", pdf_object::reference_to(3));
    EXPECT_EQ(between.write(), "<</Type /Page /Parent 3 0 R>>");
    pdf_object after = pdf_object::array(made_blanks::after_each);
    EXPECT_EQ(after.write(), "[]");
    after.push_back(pdf_object::reference_to(7));
    after.push_back(pdf_object::reference_to(8));
    EXPECT_EQ(after.write(), "[7 0 R 8 0 R ]");
    // An entry added without a search stands last, as a set one does.
    pdf_object named = pdf_object::dictionary(made_blanks::after_each);
    named.add("P4", pdf_object::reference_to(4));
    named.add("P5", pdf_object::reference_to(5));
    EXPECT_EQ(named.write(), "<</P4 4 0 R /P5 5 0 R >>");
    ASSERT_NE(named.get("P5"), nullptr);
    EXPECT_EQ(named.get("P5")->ref_number(), 5);
}

}  // namespace
}  // namespace orvane::pdf
