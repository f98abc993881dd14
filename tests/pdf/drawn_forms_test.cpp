// Where a content stream draws its forms, and a destination placed as its
// page is. The matrices are worked by hand in the comments.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/destination_value.h"
#include "pdf/drawn_forms.h"
#include "pdf/object.h"

namespace orvane::pdf {
namespace {

TEST(drawn_forms, each_do_takes_the_matrix_and_clip_in_force) {
    // A sheet as the sheet tools write one: marks in a string that reads
    // "/X Do", a clipped and moved form, a comment, and a form after Q.
    const std::string content =
        "q 0 0 0 1 k BT /F1 8 Tf 10 10 Td (cut /X Do here) Tj ET Q\r"
        "q 0 0 100 50 re W n % the part\r"
        "2 0 0 2 0 0 cm 1 0 0 1 10 0 cm /P4 Do Q\r"
        "/P5 Do\r";
    const std::vector<drawn_form> forms = drawn_forms(content);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0].name, "P4");
    // (0, 0) moves by 10 first, then doubles: (20, 0); a unit x doubles.
    EXPECT_EQ(forms[0].matrix, (placement{2, 0, 0, 2, 20, 0}));
    ASSERT_TRUE(forms[0].clip);
    EXPECT_EQ(*forms[0].clip, geometry::rect(0, 0, 100, 50));
    EXPECT_EQ(forms[1].name, "P5");
    EXPECT_EQ(forms[1].matrix, placement{});
    EXPECT_FALSE(forms[1].clip);
    // Damaged text draws nothing and ends.
    EXPECT_TRUE(drawn_forms("q ( unclosed /P1 Do").empty());
    EXPECT_TRUE(drawn_forms("cm Do 1 2 cm").empty());
}

struct placed_case {
    const char* destination;
    placement m;
    const char* placed;  // by hand
};

TEST(destination_placement, a_target_keeps_its_spot_through_turns_shifts_and_scales) {
    // A page of 300 by 200 turned a quarter clockwise and drawn upright:
    // (x, y) goes to (y, 300 - x), the matrix [0 -1 1 0 0 300].
    const placement quarter{0, -1, 1, 0, 0, 300};
    const std::vector<placed_case> cases = {
        {"[3 0 R /XYZ 50 150 0]", quarter, "[9 0 R /XYZ 150.00 250.00 0]"},
        // A null coordinate keeps the other's place across the turn.
        {"[3 0 R /XYZ null 150 2]", quarter, "[9 0 R /XYZ 150.00 null 2]"},
        // The line y = 150 stands upright: x = 150.
        {"[3 0 R /FitH 150]", quarter, "[9 0 R /FitV 150.00]"},
        {"[3 0 R /FitBV 50]", quarter, "[9 0 R /FitBH 250.00]"},
        {"[3 0 R /FitR 40 140 110 165]", quarter, "[9 0 R /FitR 140.00 190.00 165.00 260.00]"},
        {"[3 0 R /Fit]", quarter, "[9 0 R /Fit]"},
        // A half turn of the same page: (300 - x, 200 - y).
        {"[3 0 R /FitH 150]", placement{-1, 0, 0, -1, 300, 200}, "[9 0 R /FitH 50.00]"},
        // A copy scaled by a half and moved to (20, 30).
        {"[3 0 R /XYZ 50 150 0]", placement{0.5, 0, 0, 0.5, 20, 30}, "[9 0 R /XYZ 45.00 105.00 0]"},
        // Nothing moves: only the page changes.
        {"[3 0 R /XYZ 50 150 0]", placement{}, "[9 0 R /XYZ 50 150 0]"},
    };
    for (const placed_case& c : cases) {
        pdf_object array = pdf_object::parse(c.destination);
        place_destination(array, 9, c.m);
        EXPECT_EQ(array.write(), c.placed) << c.destination;
    }
}

}  // namespace
}  // namespace orvane::pdf
