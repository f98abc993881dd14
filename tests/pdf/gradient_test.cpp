// The gradient writer: the objects of the stop table byte for byte, and a
// typed table that would make a function readers refuse, repaired.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/atomic_output.h"
#include "pdf/copy_writer.h"
#include "pdf/gradient.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

using namespace orvane::pdf;

namespace {

// The lengths of both heads are pinned in the first test, so a byte slipped into this expected
// text fails there by itself. The text stops before the number of the stitching function, which
// each test adds.
const std::string axial_head = "<</ColorSpace /DeviceCMYK/AntiAlias false/Coords[0.0 0.0 1.0 0.0]/Function ";
const std::string radial_head =
    "<</ColorSpace /DeviceCMYK/AntiAlias false/Coords[0.0 0.0 0.0 0.0  0.0 1.0]/Function ";
// Follows the function's number; the caller adds the shading type, 2 for axial or 3 for radial,
// and the closing brackets.
const std::string shading_tail = " 0 R/Extend[true true]/Domain[0.0 1.0]/ShadingType ";

// The expected text of one blend between two neighbouring rows. The exponent 1.0 makes it linear
// from C0 to C1.
std::string blend(const std::string& from, const std::string& to) {
    return "<</C0[" + from + "]/C1[" + to + "]/FunctionType 2/N 1.0/Domain[0.0 1.0]>>";
}

// The end rows leave their location empty and the middle one sits at 0.50, so the table has two
// blends and a single bound.
std::vector<gradient_stop> three_rows() { return {{"0 0 0 1", ""}, {"0 1 1 0", "0.50"}, {"1 1 0 0", ""}}; }

}  // namespace

TEST(gradient, three_rows_give_the_shading_stitching_and_two_blends) {
    EXPECT_EQ(axial_head.size(), 75u);
    EXPECT_EQ(radial_head.size(), 84u);
    // n rows give n + 1 objects: from 40 on, the shading is 40, the stitching function 41 and the
    // blends 42 and 43.
    const auto d = gradient_dictionaries(40, gradient_kind::axial, three_rows());
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], axial_head + "41" + shading_tail + "2>>");
    // Encode holds one pair per blend, and Bounds one number per inner row.
    EXPECT_EQ(d[1],
              "<</FunctionType 3/Encode[ 0.0 1.0 0.0 1.0 ] /Domain[0.0 1.0]/Functions[ 42 0 R 43 0 R "
              "]/Bounds[ 0.50 ]>>");
    EXPECT_EQ(d[2], blend("0 0 0 1", "0 1 1 0"));
    EXPECT_EQ(d[3], blend("0 1 1 0", "1 1 0 0"));

    const auto radial = gradient_dictionaries(40, gradient_kind::radial, three_rows());
    EXPECT_EQ(radial[0], radial_head + "41" + shading_tail + "3>>");
    // Only the shading dictionary depends on the kind; the functions after it must be the same
    // text.
    EXPECT_EQ(std::vector<std::string>(radial.begin() + 1, radial.end()),
              std::vector<std::string>(d.begin() + 1, d.end()));
}

TEST(gradient, two_rows_have_empty_bounds_and_fewer_write_nothing) {
    // With 7 as the first number the stitching function is 8 and the one blend 9. No inner row
    // exists, so Bounds is written but empty.
    const auto d = gradient_dictionaries(7, gradient_kind::axial, {{"0 0 0 1", ""}, {"0 0 0 .2", ""}});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1], "<</FunctionType 3/Encode[ 0.0 1.0 ] /Domain[0.0 1.0]/Functions[ 9 0 R ]/Bounds[ ]>>");
    EXPECT_EQ(d[2], blend("0 0 0 1", "0 0 0 .2"));
    // A blend needs two rows, so neither an empty table nor a single row yields even a shading.
    EXPECT_TRUE(gradient_dictionaries(7, gradient_kind::axial, {}).empty());
    EXPECT_TRUE(gradient_dictionaries(7, gradient_kind::axial, {{"0 0 0 1", ""}}).empty());
}

TEST(gradient, written_objects_are_numbered_from_the_first_and_end_with_cr) {
    orvane::test::temp_folder folder;
    const auto file = folder / "g.bin";
    orvane::base::atomic_output raw(file);
    pdf_output out(raw);
    // The value returned is the next free number: 40 plus four objects is 44. The single row after
    // it writes nothing and hands 44 back unchanged.
    EXPECT_EQ(write_gradient(out, 40, gradient_kind::axial, three_rows()), 44);
    EXPECT_EQ(write_gradient(out, 44, gradient_kind::axial, {{"0 0 0 1", ""}}), 44);
    ASSERT_TRUE(raw.commit().ok);
    // Asserted, since the loop and the offset check below index these entries.
    ASSERT_EQ(out.entries().size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out.entries()[static_cast<std::size_t>(k)].number, 40 + k);
    const std::string bytes = orvane::test::read_bytes(file);
    // The 9 bytes are the object header with its CR, the last 2 the number of the function.
    EXPECT_EQ(bytes.substr(0, 9 + axial_head.size() + 2), "40 0 obj\r" + axial_head + "41");
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\rendobj\r");
    // The search cannot stop at the reference inside object 40, which reads "41 0 R" and not "41 0
    // obj". The recorded offset must be the place of the header in the committed bytes.
    EXPECT_EQ(static_cast<std::int64_t>(bytes.find("41 0 obj\r")), out.entries()[1].offset);
}

TEST(gradient, bounds_keep_button_made_and_valid_typed_cells) {
    struct row {
        std::vector<std::string> locations;
        std::vector<std::string> bounds;
    };
    // The bounds leave out the first and last cells whatever they hold. A valid cell keeps its
    // typed text, while a replaced one is written anew: after 0.80 a cell of 0.20 is raised to the
    // same value and comes out as "0.8", not "0.80".
    const std::vector<row> rows = {
        {{"", "0.25", "0.50", "0.75", ""}, {"0.25", "0.50", "0.75"}},  // as the buttons fill them
        {{"", ".5", ""}, {".5"}},                                      // typed, valid: as typed
        {{"0.1", "0.50", "0.9"}, {"0.50"}},                            // end stops are the ends
        {{"", "50", ""}, {"1"}},                                       // out of range: held to 1
        {{"", "-0.3", ""}, {"0"}},                                     // below: held to 0
        {{"", "abc", ""}, {"0.5"}},                                    // unreadable: its spacing
        {{"", "", "", ""}, {"0.33", "0.67"}},                          // emptied: even spacing
        {{"", "0.80", "0.20", ""}, {"0.80", "0.8"}},                   // falling: held level
        {{"", "0.40", "", ""}, {"0.40", "0.67"}},
    };
    for (const row& r : rows) {
        std::vector<gradient_stop> stops;
        // One colour serves for all stops, as only the locations are compared.
        for (const auto& l : r.locations) stops.push_back({"0 0 0 1", l});
        EXPECT_EQ(gradient_bounds(stops), r.bounds) << r.locations[1];
    }
}

TEST(gradient, a_colour_not_of_four_numbers_is_black) {
    EXPECT_EQ(gradient_color("0 0 0 .2"), "0 0 0 .2");
    EXPECT_EQ(gradient_color("1 0 0 0"), "1 0 0 0");
    // Too few or too many numbers, a word, a stray letter and commas in place of blanks all fall
    // back to full black ink, while a valid colour above keeps its spelling, ".2" included.
    for (const char* bad : {"", "0 0 1", "0 0 0 0 1", "red", "0 0 x 1", "0,0,0,1"})
        EXPECT_EQ(gradient_color(bad), "0 0 0 1") << bad;
}

TEST(gradient, even_locations_follow_the_buttons) {
    // Rows count from 0 and the location is index / (rows - 1) to two decimals: row 2 of 4 is 2 /
    // 3, so "0.67".
    EXPECT_EQ(even_stop_location(1, 3), "0.50");
    EXPECT_EQ(even_stop_location(1, 4), "0.33");
    EXPECT_EQ(even_stop_location(2, 4), "0.67");
    EXPECT_EQ(even_stop_location(3, 5), "0.75");
}

// Bad cells painted on a page: both readers accept the functions.
TEST(gradient, repaired_tables_render_in_both_readers) {
    // The second table mixes an unreadable colour, an empty cell, one out of range and one that
    // falls; the third has only the falling pair.
    const std::vector<std::vector<gradient_stop>> tables = {
        three_rows(),
        {{"0 0 0 1", "0.3"}, {"0 1 1 0", ""}, {"abc", "50"}, {"1 1 0 0", "0.2"}, {"1 0 0 0", "0.9"}},
        {{"0 0 0 1", ""}, {"0 1 1 0", "0.80"}, {"0 1 0 0", "0.20"}, {"1 1 0 0", ""}},
    };
    for (gradient_kind kind : {gradient_kind::axial, gradient_kind::radial}) {
        for (const auto& table : tables) {
            orvane::test::pdf_builder b;
            // The dictionaries name each other by number, so the numbers are reserved before the
            // text is made: one for the shading, then one per row, which matches the n + 1 objects
            // returned.
            const int first = b.reserve();
            for (std::size_t i = 0; i < table.size(); ++i) b.reserve();
            const auto d = gradient_dictionaries(first, kind, table);
            for (std::size_t i = 0; i < d.size(); ++i) b.set_object(first + static_cast<int>(i), d[i]);
            orvane::test::page_spec p;
            p.media = orvane::test::box{0, 0, 200, 200};
            // The shading's coordinates run from 0 to 1, so the matrix scales them to the 200
            // point page. The clip is set first because "sh" paints the whole clipped area.
            p.content = "q 0 0 200 200 re W n 200 0 0 200 0 0 cm /Sh0 sh Q";
            p.extra = "/Resources <</Shading <</Sh0 " + std::to_string(first) + " 0 R>>>>";
            b.add_page(p);
            orvane::test::temp_folder folder;
            const auto file = folder / "g.pdf";
            orvane::test::write_bytes(file, b.build());
            EXPECT_QPDF_CHECK_OK(file);
            // The output is searched as well as the exit code, so a complaint printed by a run
            // that still ends with 0 fails too.
            const auto drawn = orvane::test::mutool_draw(file);
            EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
            EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
            const auto page = orvane::test::render_page(file, 1);
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(page->message, "");
        }
    }
}
