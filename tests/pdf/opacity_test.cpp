// Typed opacities as graphics-state fractions.

#include <gtest/gtest.h>

#include "pdf/opacity.h"

using namespace orvane::pdf;

TEST(opacity, typed_percentages_give_fractions_held_to_one) {
    struct row {
        const char* typed;
        const char* object;
        const char* inline_state;
    };
    // Typed 37.5 becomes 0.375, which five decimals hold exactly and two round up to 0.38. Text
    // above 100 gives one; negative, empty or non-numeric text gives zero.
    for (const row& r :
         {row{"100", "1.00000", "1.00"}, row{"37.5", "0.37500", "0.38"}, row{"", "0.00000", "0.00"},
          row{"150", "1.00000", "1.00"}, row{"50", "0.50000", "0.50"}, row{"-5", "0.00000", "0.00"},
          row{"abc", "0.00000", "0.00"}, row{"0", "0.00000", "0.00"}}) {
        EXPECT_EQ(opacity_value(r.typed, opacity_form::object), r.object) << r.typed;
        EXPECT_EQ(opacity_value(r.typed, opacity_form::inline_state), r.inline_state) << r.typed;
    }
}

TEST(opacity, the_graphics_state_dictionary) {
    // The first percentage goes to CA (stroking) and the second to ca (filling); unequal values
    // would show a swap. The comparison is of whole strings, so key order and spacing count too.
    EXPECT_EQ(ext_gstate_dictionary(100, 50).write(),
              "<</OPM 1/BM /Normal/CA 1.00000/OP false/SMask /None/ca 0.50000/AIS false/op "
              "false/Type /ExtGState/SA true>>");
    // The form changes only the decimals of CA and ca; left out, as above, it gives five.
    EXPECT_EQ(ext_gstate_dictionary(50, 25, opacity_form::inline_state).write(),
              "<</OPM 1/BM /Normal/CA 0.50/OP false/SMask /None/ca 0.25/AIS false/op "
              "false/Type /ExtGState/SA true>>");
    EXPECT_EQ(full_ext_gstate_dictionary().write(), ext_gstate_dictionary(100, 100).write());
}
