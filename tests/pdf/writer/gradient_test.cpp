// The gradient writer: the objects of the stop table byte for byte, and a
// typed table that would make a function readers refuse, repaired.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/atomic_output.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/gradient.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"

using namespace orvane::pdf;

namespace {

// Starts by completing the function's reference and stops before the shading type, which each
// check adds: 2 for axial, 3 for radial.
const std::string shading_tail = " 0 R/Extend [true true]/Domain [0.0 1.0]/ShadingType ";

// The text expected of one blend: a function of exponent 1, so the colour runs evenly from the
// first row's to the second's.
std::string blend(const std::string& from, const std::string& to) {
    return "<</C0 [" + from + "]/C1 [" + to + "]/FunctionType 2/N 1.0/Domain [0.0 1.0]>>";
}

std::vector<gradient_stop> three_rows() { return {{"0 0 0 1", ""}, {"0 1 1 0", "0.50"}, {"1 1 0 0", ""}}; }

}  // namespace

// n rows make n - 1 blends, an Encode pair for each blend and n - 2 bounds. Three rows here give
// two blends, two pairs and the single bound 0.50, written as its cell has it.
TEST(gradient, three_rows_give_the_shading_stitching_and_two_blends) {
    const auto rows = three_rows();
    EXPECT_EQ(gradient_shading(gradient_kind::axial, {41, 0}).write(),
              "<</ColorSpace /DeviceCMYK/AntiAlias false/Coords [0.0 0.0 1.0 0.0]/Function 41" +
                  shading_tail + "2>>");
    EXPECT_EQ(gradient_shading(gradient_kind::radial, {41, 0}).write(),
              "<</ColorSpace /DeviceCMYK/AntiAlias false/Coords [0.0 0.0 0.0 0.0 0.0 1.0]/Function 41" +
                  shading_tail + "3>>");
    const std::vector<reference> blends = {{42, 0}, {43, 0}};
    EXPECT_EQ(gradient_stitching(rows, blends).write(),
              "<</FunctionType 3/Encode [0.0 1.0 0.0 1.0]/Domain [0.0 1.0]/Functions [42 0 R 43 0 R]/Bounds "
              "[0.50]>>");
    EXPECT_EQ(gradient_blend(rows[0], rows[1]).write(), blend("0 0 0 1", "0 1 1 0"));
    EXPECT_EQ(gradient_blend(rows[1], rows[2]).write(), blend("0 1 1 0", "1 1 0 0"));
}

// The smallest gradient still goes through a stitching function, with an empty Bounds array. The
// colour's .2 is written as typed, with no zero put before it.
TEST(gradient, two_rows_have_one_blend_and_no_bound) {
    const std::vector<gradient_stop> rows = {{"0 0 0 1", ""}, {"0 0 0 .2", ""}};
    const std::vector<reference> blends = {{9, 0}};
    EXPECT_EQ(gradient_stitching(rows, blends).write(),
              "<</FunctionType 3/Encode [0.0 1.0]/Domain [0.0 1.0]/Functions [9 0 R]/Bounds []>>");
    EXPECT_EQ(gradient_blend(rows[0], rows[1]).write(), blend("0 0 0 1", "0 0 0 .2"));
}

// The shading goes under the number its page names; its functions take the
// output's next numbers, the blends first, each written before the object
// that leads to it. Under two stops nothing is written.
TEST(gradient, writes_the_shading_where_its_page_names_it) {
    orvane::test::temp_folder folder;
    const auto file = folder / "g.bin";
    orvane::base::atomic_output raw(file);
    pdf_output out(raw);
    // The shading's 40 was given out beforehand, so the counter starts past it: the blends take 41
    // and 42, the stitching function 43.
    out.number_from(41);
    write_gradient(out, {40, 0}, gradient_kind::axial, three_rows());
    // A single row must leave no trace: the entries stay at four, and the next number stays 44.
    write_gradient(out, {44, 0}, gradient_kind::axial, {{"0 0 0 1", ""}});
    ASSERT_TRUE(raw.commit().ok);
    ASSERT_EQ(out.entries().size(), 4u);
    // Write order, not number order: the shading has the lowest number but comes last, after the
    // functions it depends on.
    const std::vector<std::int64_t> order = {41, 42, 43, 40};
    const auto written = out.entries().in_write_order();
    for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(written[k].number, order[k]);
    EXPECT_EQ(out.next_number(), 44);
    const std::string bytes = orvane::test::read_bytes(file);
    EXPECT_EQ(bytes.substr(0, 9), "41 0 obj\r");
    EXPECT_NE(bytes.find("43 0 obj\r<</FunctionType 3/Encode [0.0 1.0 0.0 1.0]/Domain [0.0 1.0]/Functions "
                         "[41 0 R 42 0 R]"),
              std::string::npos);
    EXPECT_NE(
        bytes.find(
            "40 0 obj\r<</ColorSpace /DeviceCMYK/AntiAlias false/Coords [0.0 0.0 1.0 0.0]/Function 43 0 R"),
        std::string::npos);
    // Lines end in a carriage return alone, so one line feed anywhere in the output fails this.
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\rendobj\r");
}

TEST(gradient, bounds_keep_button_made_and_valid_typed_cells) {
    struct row {
        std::vector<std::string> locations;
        std::vector<std::string> bounds;
    };
    // Only the inner cells make bounds, and they may not fall. A cell kept is copied as text
    // (0.50), while one held to a limit is written afresh as a number: after 0.80, the 0.20 is
    // raised and comes out as 0.8. An empty cell takes the even place of its row, not the middle
    // of its neighbours: in the last table that is 2/3 = 0.67, although 0.40 stands before it.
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
        for (const auto& l : r.locations) stops.push_back({"0 0 0 1", l});
        // The second cell labels a failure; every table has at least three, so the index holds.
        EXPECT_EQ(gradient_bounds(stops), r.bounds) << r.locations[1];
    }
}

// Four numbers with blanks between them pass through unchanged. A wrong count, a word or commas
// give 0 0 0 1, which is black in CMYK.
TEST(gradient, a_colour_not_of_four_numbers_is_black) {
    EXPECT_EQ(gradient_color("0 0 0 .2"), "0 0 0 .2");
    EXPECT_EQ(gradient_color("1 0 0 0"), "1 0 0 0");
    for (const char* bad : {"", "0 0 1", "0 0 0 0 1", "red", "0 0 x 1", "0,0,0,1"})
        EXPECT_EQ(gradient_color(bad), "0 0 0 1") << bad;
}

// The arguments are the row's index from 0 and the number of rows: index / (rows - 1), rounded and
// not cut, so 2 of 4 gives 0.67.
TEST(gradient, even_locations_follow_the_buttons) {
    EXPECT_EQ(even_stop_location(1, 3), "0.50");
    EXPECT_EQ(even_stop_location(1, 4), "0.33");
    EXPECT_EQ(even_stop_location(2, 4), "0.67");
    EXPECT_EQ(even_stop_location(3, 5), "0.75");
}

// Bad cells painted on a page: both readers accept the functions.
TEST(gradient, repaired_tables_render_in_both_readers) {
    // By the rules for bounds, the second table's inner cells become 0.25, 1 and 1: the blank is
    // evenly spaced, 50 is held to 1, and 0.2 is raised to the bound before it. Its ends, 0.3 and
    // 0.9, do not count. The third table gives 0.80 twice over.
    const std::vector<std::vector<gradient_stop>> tables = {
        three_rows(),
        {{"0 0 0 1", "0.3"}, {"0 1 1 0", ""}, {"abc", "50"}, {"1 1 0 0", "0.2"}, {"1 0 0 0", "0.9"}},
        {{"0 0 0 1", ""}, {"0 1 1 0", "0.80"}, {"0 1 0 0", "0.20"}, {"1 1 0 0", ""}},
    };
    for (gradient_kind kind : {gradient_kind::axial, gradient_kind::radial}) {
        for (const auto& table : tables) {
            orvane::test::pdf_builder b;
            // The numbers are reserved before any object is set, because the shading names the
            // stitching function and that names the blends.
            const int first = b.reserve();
            const int stitching = b.reserve();
            std::vector<reference> blends;
            for (std::size_t i = 1; i < table.size(); ++i) blends.push_back({b.reserve(), 0});
            b.set_object(first, gradient_shading(kind, {stitching, 0}).write());
            b.set_object(stitching, gradient_stitching(table, blends).write());
            // Blend i - 1 joins rows i - 1 and i, the same order in which the stitching function
            // lists them.
            for (std::size_t i = 1; i < table.size(); ++i)
                b.set_object(static_cast<int>(blends[i - 1].number),
                             gradient_blend(table[i - 1], table[i]).write());
            orvane::test::page_spec p;
            p.media = orvane::test::box{0, 0, 200, 200};
            // The shading's coordinates run from 0 to 1, so the matrix stretches them over the
            // 200-point page; without it the whole blend would fit in one point. The clip bounds
            // what sh paints.
            p.content = "q 0 0 200 200 re W n 200 0 0 200 0 0 cm /Sh0 sh Q";
            p.extra = "/Resources <</Shading <</Sh0 " + std::to_string(first) + " 0 R>>>>";
            b.add_page(p);
            orvane::test::temp_folder folder;
            const auto file = folder / "g.pdf";
            orvane::test::write_bytes(file, b.build());
            EXPECT_QPDF_CHECK_OK(file);
            const auto drawn = orvane::test::mutool_draw(file);
            EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
            // The output is searched as well as the exit code, so an error that is printed but not
            // returned still fails.
            EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
            const auto page = orvane::test::render_page(file, 1);
            // Stops here when there is no page, since the next line reads through the optional.
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(page->message, "");
        }
    }
}
