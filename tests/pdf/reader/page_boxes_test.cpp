#include <gtest/gtest.h>
#include <string>

#include "pdf/hand_pdf.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader_test_support.h"

namespace orvane::pdf {
namespace {

using test::analyze_file;
using test::classic_pdf;
using test::read_result;

const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";

std::string text_of(const std::optional<geometry::rect>& r) { return r ? r->text() : "none"; }

TEST(read_rect, reads_four_numbers_in_any_corner_order) {
    struct row {
        const char* value;
        const char* expected;
    };
    const row rows[] = {
        {"[0 0 595.28 841.89]", "0 0 595.28 841.89"},
        {"[0 841.89 595.28 0]", "0 0 595.28 841.89"},
        {"[595.28 0 0 841.89]", "0 0 595.28 841.89"},
        {"[595.28 841.89 0 0]", "0 0 595.28 841.89"},
        {"[ 0\t0\r\n612  792 ]", "0 0 612 792"},
        {"[0 0 612.0 792.00]", "0 0 612 792"},
        {"[-100 -100 495.28 741.89]", "-100 -100 495.28 741.89"},
        {"[0 0 612 792 5]", "0 0 612 792"},  // a fifth item is passed over
        {"[0 0 612]", "none"},
        {"[0 ( % lower left 0 400 600]", "none"},
        {"[0 0 1e3 792]", "none"},
        {"[0 0 /A 792]", "none"},
        {"612", "none"},
        {"", "none"},
    };
    // Read from its parsed value, as the page walk and the annotations do.
    const auto as_it_stands = [](const pdf_object& v) -> const pdf_object& { return v; };
    for (const row& r : rows) {
        const pdf_object value = pdf_object::parse(r.value);
        EXPECT_EQ(text_of(read_rect(value, as_it_stands)), r.expected) << r.value;
    }
    // An item given by reference is read where the caller can resolve it.
    const pdf_object height = pdf_object::parse("842");
    const auto resolve = [&](const pdf_object& v) -> const pdf_object& {
        return v.is_reference() && v.ref_number() == 7 ? height : v;
    };
    const pdf_object referring = pdf_object::parse("[0 7 0 R 595 0]");
    EXPECT_EQ(text_of(read_rect(referring, resolve)), "0 0 595 842");
    EXPECT_EQ(text_of(read_rect(referring, as_it_stands)), "none");
    // The box itself given by reference.
    const pdf_object box = pdf_object::parse("[0 0 10 20]");
    const auto box_of = [&](const pdf_object& v) -> const pdf_object& { return v.is_reference() ? box : v; };
    EXPECT_EQ(text_of(read_rect(pdf_object::parse("9 0 R"), box_of)), "0 0 10 20");
    // Past a "(" that never closed, when asked: the damaged box of a page tree.
    const pdf_object damaged = pdf_object::parse("[0 ( % lower left\n0 612 792]");
    EXPECT_EQ(text_of(read_rect(damaged, as_it_stands)), "none");
    EXPECT_EQ(text_of(read_rect(damaged, as_it_stands, true)), "0 0 612 792");
}

// One walk fills every box and the turn, each from the page or its nearest
// ancestor; the box the tools use is what crop, bleed and media share.
TEST(read_page_boxes, takes_each_box_from_the_nearest_node_that_has_it) {
    read_result r;
    analyze_file(r,
                 classic_pdf({{1, catalog},
                              {2,
                               "<< /Type /Pages /Kids [4 0 R] /Count 1 /MediaBox [0 841.89 595.28 0] "
                               "/TrimBox [580 830 10 10] /Rotate -270 >>"},
                              {4,
                               "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 /CropBox 9 0 R "
                               "/BleedBox [5 5 590 836] >>"},
                              {3, "<< /Type /Page /Parent 4 0 R /ArtBox [20 20 500 700] /BleedBox [1 2] >>"},
                              {9, "[600 835 -10 3]"}},
                             1));
    ASSERT_TRUE(r.ok);
    const page_boxes b = read_page_boxes(r.state, 3, r.port);
    EXPECT_EQ(text_of(b.media), "0 0 595.28 841.89");
    EXPECT_EQ(text_of(b.crop), "-10 3 600 835");
    // The page's own bleed box, which no reader can read as four numbers,
    // is none: its parent's shows through.
    EXPECT_EQ(text_of(b.bleed), "5 5 590 836");
    EXPECT_EQ(text_of(b.trim), "10 10 580 830");
    EXPECT_EQ(text_of(b.art), "20 20 500 700");
    EXPECT_EQ(b.turn, 90);
    EXPECT_EQ(b.shown().text(), "5 5 590 835");
    EXPECT_EQ(b.displayed().text(), "5 5 835 590");
    ASSERT_EQ(r.state.page_dim.size(), 1u);
    EXPECT_EQ(r.state.page_dim[0].text(), "5 5 835 590");
    EXPECT_TRUE(r.port.messages.empty());
}

TEST(read_page_boxes, the_shown_box_of_a_page_by_its_boxes) {
    struct row {
        std::optional<geometry::rect> crop, bleed, media;
        const char* expected;
    };
    using geometry::rect;
    const row rows[] = {
        {rect(10, 10, 600, 780), rect(5, 5, 607, 787), rect(0, 0, 612, 792), "10 10 600 780"},
        {rect(-10, -10, 700, 900), std::nullopt, rect(0, 0, 612, 792), "0 0 612 792"},
        {rect(-10, -10, 700, 900), std::nullopt, std::nullopt, "-10 -10 700 900"},
        {std::nullopt, std::nullopt, rect(-10, -10, 600, 800), "-10 -10 600 800"},
        {std::nullopt, rect(-50, -60, 500, 700), rect(-100, -100, 495.28, 741.89), "-50 -60 495.28 700"},
        // A box that does not meet the media box is passed over, as viewers
        // pass it over; one that touches it only at an edge meets it not.
        {std::nullopt, rect(700, 900, 800, 1000), rect(0, 0, 595, 842), "0 0 595 842"},
        {rect(700, 900, 800, 1000), rect(5, 5, 590, 837), rect(0, 0, 595, 842), "5 5 590 837"},
        {rect(10, 10, 300, 400), rect(595, 0, 700, 842), rect(0, 0, 595, 842), "10 10 300 400"},
        // No box at all: US Letter, as the other readers show it.
        {std::nullopt, std::nullopt, std::nullopt, "0 0 612 792"},
    };
    for (const row& r : rows) {
        page_boxes b;
        b.crop = r.crop;
        b.bleed = r.bleed;
        b.media = r.media;
        EXPECT_EQ(b.shown().text(), r.expected);
        b.turn = 180;
        EXPECT_EQ(b.displayed().text(), r.expected);
    }
}

// A page's /UserUnit measures its space: the reader keeps its box in
// points, its units times its unit, and the unit beside it. Only the page's
// own entry counts (no ancestor gives one), a reference is followed, and a
// value that is no positive number is no unit.
TEST(read_page_boxes, a_page_of_large_units_is_measured_in_points) {
    struct row {
        const char* page_entries;
        const char* parent_entries;
        double unit;
        const char* box;
    };
    const row rows[] = {
        {"/UserUnit 2", "", 2, "0 0 2000 1000"},     {"/UserUnit 2.5", "", 2.5, "0 0 2500 1250"},
        {"/UserUnit 4 0 R", "", 3, "0 0 3000 1500"}, {"/UserUnit 2 /Rotate 90", "", 2, "0 0 1000 2000"},
        {"", "/UserUnit 2", 1, "0 0 1000 500"},      {"/UserUnit 0", "", 1, "0 0 1000 500"},
        {"/UserUnit -2", "", 1, "0 0 1000 500"},     {"/UserUnit /Two", "", 1, "0 0 1000 500"},
    };
    for (const row& w : rows) {
        SCOPED_TRACE(w.page_entries);
        read_result r;
        r.state.options.rotation_swap = true;
        analyze_file(
            r, classic_pdf(
                   {{1, catalog},
                    {2, std::string("<< /Type /Pages /Kids [3 0 R] /Count 1 ") + w.parent_entries + " >>"},
                    {3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1000 500] ") +
                            w.page_entries + " >>"},
                    {4, "3"}},
                   1));
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.state.page_dim.size(), 1u);
        EXPECT_EQ(r.state.page_dim[0].text(), w.box);
        EXPECT_EQ(page_unit_of(r.state, 0), w.unit);
        EXPECT_EQ(read_page_boxes(r.state, 3, r.port).media->text(), "0 0 1000 500");
    }
}

TEST(read_page_boxes, a_parent_chain_that_comes_back_ends) {
    read_result r;
    analyze_file(r, classic_pdf({{1, catalog},
                                 {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                 {3, "<< /Type /Page /Parent 5 0 R >>"},
                                 {5, "<< /Type /Pages /Parent 3 0 R /Kids [3 0 R] >>"}},
                                1));
    ASSERT_TRUE(r.ok);
    const page_boxes b = read_page_boxes(r.state, 3, r.port);
    EXPECT_FALSE(b.media);
    EXPECT_EQ(b.shown().text(), "0 0 612 792");
}

}  // namespace
}  // namespace orvane::pdf
