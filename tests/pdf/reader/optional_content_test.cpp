// Which layers print: the default configuration's states, each group's
// print usage, a membership's policy and visibility expression, and what
// is no layer at all.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/object.h"
#include "pdf/reader/optional_content.h"
#include "pdf/reader_test_support.h"

namespace orvane::pdf {
namespace {

// Groups 10 to 14: on; off in /D; print usage off (view on, as a
// view-only stamp's); print usage on; listed in /ON and /OFF both.
const std::map<int, std::string> groups{
    {10, "<< /Type /OCG /Name (On) >>"},
    {11, "<< /Type /OCG /Name (Off) >>"},
    {12,
     "<< /Type /OCG /Name (Screen only) /Usage << /Print << /PrintState /OFF >> /View << /ViewState /ON >> "
     ">> >>"},
    {13, "<< /Type /OCG /Name (Printed) /Usage 20 0 R >>"},
    {14, "<< /Type /OCG /Name (Both) >>"},
    {20, "<< /Print << /PrintState /ON >> >>"},
    // An expression that holds itself.
    {21, "[/And 10 0 R 21 0 R]"},
    // One whose parts are shared, doubling at every level: 2 to the 40th
    // terms in all.
    {60, "[/Or 10 0 R 10 0 R]"},
    {22, "<< /Type /Font >>"},
};

std::string file_with(const std::string& catalog_extra) {
    std::map<int, std::string> objects = groups;
    for (int level = 61; level <= 100; ++level)
        objects[level] = "[/And " + std::to_string(level - 1) + " 0 R " + std::to_string(level - 1) + " 0 R]";
    objects[1] = "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    return test::classic_pdf(objects, 1);
}

const std::string all_groups = "[10 0 R 11 0 R 12 0 R 13 0 R 14 0 R]";

TEST(printed_layers, groups_memberships_and_expressions) {
    test::read_result r;
    test::analyze_file(r, file_with("/OCProperties << /OCGs " + all_groups +
                                    " /D << /ON [14 0 R] /OFF [11 0 R 14 0 R] >> >>"));
    ASSERT_TRUE(r.ok);
    printed_layers layers(r.state);
    struct row {
        const char* name;
        std::string oc;
        bool prints;
    };
    const std::vector<row> rows{
        {"a group that is on", "10 0 R", true},
        {"a group off in the configuration", "11 0 R", false},
        {"a group whose print usage is off", "12 0 R", false},
        {"a group whose print usage is on, by reference", "13 0 R", true},
        {"a group listed on and off", "14 0 R", false},
        {"any on", "<< /Type /OCMD /OCGs [10 0 R 11 0 R] >>", true},
        {"all on", "<< /Type /OCMD /OCGs [10 0 R 11 0 R] /P /AllOn >>", false},
        {"any off", "<< /Type /OCMD /OCGs [10 0 R 13 0 R] /P /AnyOff >>", false},
        {"all off", "<< /Type /OCMD /OCGs [11 0 R 12 0 R] /P /AllOff >>", true},
        {"one group in place of a list", "<< /Type /OCMD /OCGs 11 0 R >>", false},
        {"a membership of no groups", "<< /Type /OCMD /OCGs [] /P /AllOff >>", true},
        {"an expression before the policy",
         "<< /Type /OCMD /OCGs [11 0 R] /VE [/And 10 0 R [/Not 11 0 R]] >>", true},
        {"an expression of groups that do not print", "<< /Type /OCMD /VE [/Or 11 0 R 12 0 R] >>", false},
        {"an expression that is not one",
         "<< /Type /OCMD /OCGs [10 0 R 11 0 R] /P /AllOn /VE [/Xor 10 0 R] >>", false},
        {"an expression that holds itself", "<< /Type /OCMD /OCGs [10 0 R] /VE 21 0 R >>", true},
        {"an expression too large to read", "<< /Type /OCMD /OCGs [11 0 R] /VE 100 0 R >>", false},
        {"no layer", "22 0 R", true},
        {"an object the file lacks", "99 0 R", true},
        {"no dictionary", "/Off", true},
    };
    for (const row& w : rows) EXPECT_EQ(layers.prints(pdf_object::parse(w.oc)), w.prints) << w.name;
}

// A configuration that starts with every group off turns on those it
// lists; without /OCProperties a file has no layers and all prints.
TEST(printed_layers, the_base_state_and_a_file_without_layers) {
    test::read_result r;
    test::analyze_file(r, file_with("/OCProperties << /OCGs " + all_groups +
                                    " /D << /BaseState /OFF /ON [10 0 R] "
                                    ">> >>"));
    ASSERT_TRUE(r.ok);
    printed_layers base_off(r.state);
    EXPECT_TRUE(base_off.prints(pdf_object::parse("10 0 R")));
    EXPECT_FALSE(base_off.prints(pdf_object::parse("13 0 R")));

    test::read_result plain;
    test::analyze_file(plain, file_with(""));
    ASSERT_TRUE(plain.ok);
    printed_layers none(plain.state);
    EXPECT_TRUE(none.prints(pdf_object::parse("11 0 R")));
    EXPECT_TRUE(none.prints(pdf_object::parse("12 0 R")));
}

}  // namespace
}  // namespace orvane::pdf
