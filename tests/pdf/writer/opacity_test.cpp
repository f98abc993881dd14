// Typed opacities as graphics-state fractions.

#include <gtest/gtest.h>

#include "pdf/writer/opacity.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

using namespace orvane::pdf;

// The percentages as the tools' number fields read them.
TEST(opacity, percentages_give_fractions_held_to_one) {
    struct row {
        double percent;
        const char* object;
        const char* inline_state;
    };
    for (const row& r :
         {row{100, "1.00000", "1.00"}, row{37.5, "0.37500", "0.38"}, row{150, "1.00000", "1.00"},
          row{50, "0.50000", "0.50"}, row{-5, "0.00000", "0.00"}, row{0, "0.00000", "0.00"}}) {
        EXPECT_EQ(opacity_value(r.percent, opacity_form::object), r.object) << r.percent;
        EXPECT_EQ(opacity_value(r.percent, opacity_form::inline_state), r.inline_state) << r.percent;
    }
}

TEST(opacity, the_graphics_state_dictionary) {
    EXPECT_EQ(ext_gstate_dictionary(100, 50).write(),
              "<</OPM 1/BM /Normal/CA 1.00000/OP false/SMask /None/ca 0.50000/AIS false/op "
              "false/Type /ExtGState/SA true>>");
    EXPECT_EQ(ext_gstate_dictionary(50, 25, opacity_form::inline_state).write(),
              "<</OPM 1/BM /Normal/CA 0.50/OP false/SMask /None/ca 0.25/AIS false/op "
              "false/Type /ExtGState/SA true>>");
    // Both opacities full, written out by hand.
    EXPECT_EQ(ext_gstate_dictionary(100, 100).write(),
              "<</OPM 1/BM /Normal/CA 1.00000/OP false/SMask /None/ca 1.00000/AIS false/op "
              "false/Type /ExtGState/SA true>>");
}

// What a reader makes of the states: a black square filled under each one,
// on white, rendered by poppler. The fill opacity lets that share of the
// black through, so a fill of 25 % leaves the grey 255 x 0.75 = 191, of 50 %
// 127.5, and a full state the black itself; the stroke opacity does not
// touch a fill.
TEST(opacity, readers_draw_the_fill_at_the_opacity_typed) {
    const struct {
        orvane::pdf::pdf_object state;
        int grey;
    } cases[] = {
        {ext_gstate_dictionary(100, 25), 191},
        {ext_gstate_dictionary(10, 50), 128},
        {ext_gstate_dictionary(100, 50, opacity_form::inline_state), 128},
        {ext_gstate_dictionary(100, 100), 0},
    };
    for (const auto& c : cases) {
        const std::string state = c.state.write();
        SCOPED_TRACE(state);
        orvane::test::pdf_builder b;
        orvane::test::page_spec page;
        page.media = orvane::test::box{0, 0, 72, 72};
        page.content = "/G gs 0 g 0 0 72 72 re f";
        page.extra = "/Resources <</ExtGState <</G " + state + ">>>>";
        b.add_page(page);
        orvane::test::temp_folder t;
        orvane::test::write_bytes(t / "state.pdf", b.build());
        EXPECT_QPDF_CHECK_OK(t / "state.pdf");
        const auto shown = orvane::test::render_page(t / "state.pdf", 1);
        ASSERT_TRUE(shown.has_value());
        const auto at = shown->at_point(36, 36);
        EXPECT_NEAR(at.r, c.grey, 2);
        EXPECT_NEAR(at.g, c.grey, 2);
        EXPECT_NEAR(at.b, c.grey, 2);
    }
}
