// The gang-up layout: size keys, size groups, the cell, the counts and the
// turn test; the cut marks of one up; the page tree and sheet page texts;
// the height-wise and width-wise packings with their worked examples.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/output_test_support.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/gang/gang_layout.h"

namespace orvane {
namespace {

using geometry::unit;

gang_page page(double w, double h, std::int64_t form = 4) { return {form, {0, 0, w, h}}; }

TEST(gang_keys, sizes_and_areas_have_fixed_digits) {
    EXPECT_EQ(gang_size_key(595.276, 841.89), "0595.28x0841.89");
    EXPECT_EQ(gang_size_key(10000.5, 20), "10000.50x0020.00");
    EXPECT_EQ(gang_area_key(20000), "0000020000.00");
    EXPECT_EQ(gang_page_area_key(20000, 3), "0000020000.00x0003");
    EXPECT_EQ(gang_page_area_key(1.5, 12345), "0000000001.50x12345");
}

TEST(gang_details, pages_of_one_rounded_size_form_one_group) {
    gang_settings s;
    const auto d = get_gang_details(s, {page(595.276, 800), page(595.28, 800), page(300, 400)},
                                    gang_side::front, unit::mm);
    ASSERT_TRUE(d.error.empty());
    EXPECT_EQ(d.page_size, (std::vector<std::string>{"0595.28x0800.00", "0300.00x0400.00"}));
    EXPECT_EQ(d.page_size_count, (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(d.page_area, (std::vector<std::string>{"0000476224.00", "0000120000.00"}));
}

TEST(gang_details, the_cell_follows_the_gang_type) {
    struct row {
        gang_type type;
        std::vector<gang_page> pages;
        double cell_w, cell_h;
        std::vector<std::int64_t> order;
    };
    const row rows[] = {
        // Height-wise: smallest width and smallest height, from two pages.
        {gang_type::height_wise, {page(100, 300), page(200, 150)}, 100, 150, {1, 0}},
        {gang_type::width_wise, {page(200, 150), page(100, 300)}, 100, 150, {1, 0}},
        // Size-wise: the group of smallest area, not the smallest side.
        {gang_type::size_wise, {page(100, 400), page(150, 150)}, 150, 150, {1, 0}},
    };
    for (const auto& r : rows) {
        gang_settings s;
        s.type = r.type;
        const auto d = get_gang_details(s, r.pages, gang_side::front, unit::mm);
        ASSERT_TRUE(d.error.empty());
        EXPECT_DOUBLE_EQ(d.cell_width, r.cell_w);
        EXPECT_DOUBLE_EQ(d.cell_height, r.cell_h);
        EXPECT_EQ(d.pages_no, r.order);
    }
}

TEST(gang_details, the_default_print_area_turns_for_a4_unless_two_sided) {
    const gang_page a4 = page(595.28, 841.89);
    gang_settings s;  // 320 x 475 sheet, 315 x 450 print area, millimetres
    s.left_margin = "2", s.top_margin = "3";
    auto d = get_gang_details(s, {a4, a4}, gang_side::front, unit::mm);
    EXPECT_TRUE(d.switched);
    EXPECT_EQ(d.cell_hor, 2);
    EXPECT_EQ(d.cell_ver, 1);
    EXPECT_EQ(s.prt_wd, "450.00");
    EXPECT_EQ(s.prt_ht, "315.00");
    EXPECT_EQ(s.sh_wd, "475.00");
    // The margins stay with the edges of the printed sheet.
    EXPECT_EQ(s.left_margin, "2");
    EXPECT_EQ(s.top_margin, "3");
    turn_sheet(s);
    EXPECT_EQ(s.prt_wd, "315.00");
    EXPECT_EQ(s.sh_ht, "475.00");
    EXPECT_EQ(s.top_margin, "3");

    gang_settings fb;
    fb.frontback = true;
    d = get_gang_details(fb, {a4, a4}, gang_side::front, unit::mm);
    EXPECT_FALSE(d.switched);
    EXPECT_EQ(d.cell_hor, 1);
    EXPECT_EQ(d.cell_ver, 1);
    EXPECT_EQ(fb.prt_wd, "315.00");
}

TEST(gang_details, equal_counts_keep_the_sheet_and_the_strip_comes_off) {
    gang_settings s;
    s.prt_wd = "200", s.prt_ht = "200";
    auto d = get_gang_details(s, {page(100, 100)}, gang_side::front, unit::mm);
    EXPECT_FALSE(d.switched);
    EXPECT_EQ(d.cell_hor, 5);  // 566.93 pt
    EXPECT_EQ(d.cell_ver, 5);

    // 0.39 in comes off the print height: 3.1 in (223.2 pt) holds two
    // cells of 100 pt, 2.71 in one.
    gang_settings in;
    in.sh_wd = "12.6", in.sh_ht = "18.7";
    in.prt_wd = "4", in.prt_ht = "3.1";
    in.frontback = true;
    d = get_gang_details(in, {page(100, 100)}, gang_side::front, unit::in);
    EXPECT_EQ(d.cell_hor, 2);
    EXPECT_EQ(d.cell_ver, 2);
    in.color_strip = true;
    d = get_gang_details(in, {page(100, 100)}, gang_side::front, unit::in);
    EXPECT_EQ(d.cell_hor, 2);
    EXPECT_EQ(d.cell_ver, 1);
}

TEST(gang_details, two_sided_passes_take_every_second_page) {
    gang_settings s;
    s.frontback = true;
    const std::vector<gang_page> six(6, page(100, 100));
    EXPECT_EQ(get_gang_details(s, six, gang_side::front, unit::mm).pages_no,
              (std::vector<std::int64_t>{0, 2, 4}));
    EXPECT_EQ(get_gang_details(s, six, gang_side::back, unit::mm).pages_no,
              (std::vector<std::int64_t>{1, 3, 5}));
    s.frontback = false;
    s.turn = true;
    EXPECT_EQ(get_gang_details(s, six, gang_side::back, unit::mm).pages_no,
              (std::vector<std::int64_t>{1, 3, 5}));
    s.turn = false;
    EXPECT_EQ(get_gang_details(s, six, gang_side::back, unit::mm).pages_no.size(), 6u);
}

TEST(gang_details, pages_without_extent_or_grids_past_the_bound_stop_the_file) {
    const std::vector<std::vector<gang_page>> bad{{page(100, 100), page(0, 100)}, {page(100, 0)}, {}};
    for (const auto& pages : bad) {
        for (const gang_type t : {gang_type::size_wise, gang_type::height_wise}) {
            gang_settings s;
            s.type = t;
            EXPECT_EQ(get_gang_details(s, pages, gang_side::front, unit::mm).error, gang_too_small_text);
        }
    }
    {
        // Its size key rounds to nothing: a size-wise cell of no size.
        gang_settings s;
        s.type = gang_type::size_wise;
        EXPECT_EQ(get_gang_details(s, {page(0.001, 100)}, gang_side::front, unit::mm).error,
                  gang_too_small_text);
    }
    gang_settings s;
    s.type = gang_type::size_wise;
    s.prt_wd = "100000", s.prt_ht = "100000";
    EXPECT_EQ(get_gang_details(s, {page(0.01, 0.01)}, gang_side::front, unit::mm).error, gang_too_small_text);
    // Height-wise lays no grid out: the same page is packed.
    s.type = gang_type::height_wise;
    EXPECT_TRUE(get_gang_details(s, {page(0.01, 0.01)}, gang_side::front, unit::mm).error.empty());
}

TEST(gang_cut_marks, in_the_chosen_colour_beyond_the_chosen_offset) {
    gang_settings s;
    EXPECT_EQ(gang_cut_marks(s, unit::in, 100, 200), "");
    s.cut_mark = true;
    struct row {
        const char *bleed, *length, *offset, *colour;
        std::string marks;
    };
    const row rows[] = {
        // No bleed: the marks prolong the up's edges, 3 pt off its corners.
        {"0", "0.13889", "0.04167", "1 0 0 0",  // 10 pt long, 3 pt off
         "1 0 0 0 K\r-3 0 m -13 0 l s \r-3 200 m -13 200 l s \r103 0 m 113 0 l s \r103 200 m 113 200 l s \r"
         "0 -3 m 0 -13 l s \r100 -3 m 100 -13 l s \r0 203 m 0 213 l s \r100 203 m 100 213 l s \r"},
        // A bleed (read as its magnitude) moves them onto the trim lines;
        // a colour that is no CMYK text strokes black.
        {"-0.125", "0.25", "0.01389", "red",  // 9 pt bleed, 18 pt long, 1 pt off
         "0 0 0 1 K\r-1 9 m -19 9 l s \r-1 191 m -19 191 l s \r101 9 m 119 9 l s \r101 191 m 119 191 l s \r"
         "9 -1 m 9 -19 l s \r91 -1 m 91 -19 l s \r9 201 m 9 219 l s \r91 201 m 91 219 l s \r"},
    };
    for (const auto& r : rows) {
        s.bleed = r.bleed, s.bleed_length = r.length, s.bleed_offset = r.offset, s.cut_mark_color = r.colour;
        EXPECT_EQ(gang_cut_marks(s, unit::in, 100, 200), r.marks) << r.colour;
    }
}

TEST(gang_objects, sheet_page) {
    gang_settings s;
    const std::vector<pdf::drawn_source> drawn{{4, {}, {}}, {0, {}, {}}, {9, {}, {}}, {4, {}, {}}};
    EXPECT_EQ(test::page_text(gang_sheet_page(s, unit::mm, {41, 0}, {43, 0}, drawn)),
              "<</Type /Page /Parent 41 0 R /MediaBox [0 0 907.086614 1346.456693] /TrimBox [0 0 907.086614 "
              "1346.456693] /Resources <</XObject "
              "<</P4 4 0 R /P9 9 0 R >>>> /Contents [43 0 R ]>>");
    // The tree of the one sheet, its page and its content, numbered after
    // the tree.
    const std::string bytes = test::output_bytes([&](pdf::pdf_output& out) {
        out.number_from(42);
        write_gang_sheet(s, unit::mm, "q Q\r", {}, out, {41, 0});
    });
    EXPECT_EQ(
        bytes.find("41 0 obj\r<</Type /Pages /Count 1 /Kids [\r42 0 R]>>\rendobj\r42 0 obj\r<</Type /Page "
                   "/Parent 41 0 R "),
        0u);
    EXPECT_NE(
        bytes.find(
            "/Contents [43 0 R ]>>\rendobj\r43 0 obj\r<</Length 4>>\rstream\r\nq Q\rendstream\rendobj\r"),
        std::string::npos);
}

std::vector<std::pair<double, double>> places(const gang_sheet& sheet) {
    std::vector<std::pair<double, double>> out;
    for (const auto& u : sheet.ups) out.emplace_back(u.x, u.y);
    return out;
}

TEST(gang_pack_rows, worked_example_in_inches) {
    gang_settings s;
    s.sh_wd = "12", s.sh_ht = "18", s.prt_wd = "11", s.prt_ht = "17", s.xg = "0.25", s.yg = "0.25";
    std::vector<gang_page> pages;
    for (const std::int64_t f : {4, 9, 14, 19, 24, 29}) pages.push_back(page(288, 432, f));
    const auto sheet = gang_pack_rows(s, unit::in, pages, {0, 1, 2, 3, 4, 5});
    // Two rows of two: a block of 288 + 18 + 288 = 594 by 432 + 18 + 432 =
    // 882 pt, centred by the blank margins on the 792 x 1224 pt print area:
    // (792 - 594) / 2 = 99 and (1224 - 882) / 2 = 171 pt in from its corner.
    EXPECT_EQ(places(sheet),
              (std::vector<std::pair<double, double>>{{99, 171}, {405, 171}, {99, 621}, {405, 621}}));
    EXPECT_EQ(sheet.content,
              "1 0 0 1 36 36 cm\rq 1 0 0 1 99 171 cm /P4 Do  Q\rq 1 0 0 1 405 171 cm /P9 Do  Q\r"
              "q 1 0 0 1 99 621 cm /P14 Do  Q\rq 1 0 0 1 405 621 cm /P19 Do  Q\r");
    // Margins typed on the print area's edges (0.5 in from the sheet's)
    // keep the block at its left edge, the rows hanging from its top:
    // 1224 - 432 = 792 and 792 - 18 - 432 = 342 pt up.
    s.left_margin = "0.5", s.top_margin = "0.5";
    EXPECT_EQ(places(gang_pack_rows(s, unit::in, pages, {0, 1, 2, 3, 4, 5})),
              (std::vector<std::pair<double, double>>{{0, 792}, {306, 792}, {0, 342}, {306, 342}}));
}

TEST(gang_pack_rows, edges_of_the_print_area) {
    gang_settings s;
    s.sh_wd = s.prt_wd = "2.5";  // 180 pt
    s.sh_ht = s.prt_ht = "2";    // 144 pt
    // Exactly the room left stays in the row, and a top on the edge fits
    // (to a hundredth of a point); a page 0.02 pt taller is left off and
    // takes no place in the row.
    auto sheet = gang_pack_rows(s, unit::in, {page(90, 50), page(90, 50), page(90, 94), page(90, 93.99)},
                                {0, 1, 2, 3});
    EXPECT_EQ(places(sheet), (std::vector<std::pair<double, double>>{{0, 0}, {90, 0}, {0, 50}, {90, 50}}));
    sheet = gang_pack_rows(s, unit::in, {page(90, 50), page(90, 50), page(90, 94.02), page(90, 94.005)},
                           {0, 1, 2, 3});
    EXPECT_EQ(places(sheet), (std::vector<std::pair<double, double>>{{0, 0}, {90, 0}, {0, 50}}));
    EXPECT_EQ(sheet.left_off, (std::vector<std::int64_t>{2}));
    // An entry without a number is skipped and moves nothing: the row of
    // two, 50 pt high, stands centred, (144 - 50) / 2 = 47 pt up.
    sheet = gang_pack_rows(s, unit::in, {page(90, 50), page(90, 50, 0), page(90, 50)}, {0, 1, 2});
    EXPECT_EQ(places(sheet), (std::vector<std::pair<double, double>>{{0, 47}, {90, 47}}));
    // Nothing fits: the translation line alone.
    sheet = gang_pack_rows(s, unit::in, {page(90, 144.02)}, {0});
    EXPECT_EQ(sheet.content, "1 0 0 1 0 0 cm\r");
}

// Cards whose boxes are written with two decimals (a 96 mm side is
// 272.13 pt, 2 x 0.004 pt over its length; 55 mm is 155.91, 0.0045 over)
// fit a print area exactly n cards and n - 1 gutters long n times, in
// every unit; a hundredth of a millimetre less holds n - 1. Counts by hand.
TEST(gang_exact_fit, n_cards_fit_a_print_area_exactly_n_cards_long) {
    struct row {
        unit u;
        double card_w, card_h;  // the box, points
        const char *prt_wd, *prt_ht, *gutter;
        std::int64_t across, down;  // cells, and ups the rows place
    };
    const row rows[] = {
        // 3 x 96 mm is 288 mm, 8 x 55 mm 440 mm.
        {unit::mm, 272.13, 155.91, "288", "440", "0", 3, 8},
        {unit::mm, 272.13, 155.91, "287.99", "439.99", "0", 2, 7},
        {unit::cm, 272.13, 155.91, "28.8", "44", "0", 3, 8},
        {unit::cm, 272.13, 155.91, "28.799", "43.999", "0", 2, 7},
        // 3 x 3.5 in is 10.5 in, 4 x 2 in 8 in; 10.5 in less 0.01 mm is
        // 10.49961 in.
        {unit::in, 252, 144, "10.5", "8", "0", 3, 4},
        {unit::in, 252, 144, "10.49961", "7.99961", "0", 2, 3},
        // With gutters: 3 x 96 + 2 x 2 mm is 292 mm, 8 x 55 + 7 x 2 mm 454 mm.
        {unit::mm, 272.13, 155.91, "292", "454", "2", 3, 8},
        {unit::mm, 272.13, 155.91, "291.99", "453.99", "2", 2, 7},
        {unit::cm, 272.13, 155.91, "29.2", "45.4", "0.2", 3, 8},
        {unit::cm, 272.13, 155.91, "29.199", "45.399", "0.2", 2, 7},
        // 3 x 3.5 + 2 x 0.25 in is 11 in, 4 x 2 + 3 x 0.25 in 8.75 in.
        {unit::in, 252, 144, "11", "8.75", "0.25", 3, 4},
        {unit::in, 252, 144, "10.99961", "8.74961", "0.25", 2, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.prt_wd) + " x " + r.prt_ht + " " + geometry::unit_text(r.u));
        gang_settings s;
        s.frontback = true;  // laid out as it stands
        // A sheet of a metre or so, larger than every print area.
        s.sh_wd = s.sh_ht = r.u == unit::mm ? "1000" : r.u == unit::cm ? "100" : "40";
        s.prt_wd = r.prt_wd, s.prt_ht = r.prt_ht;
        if (std::string(r.gutter) == "0") {
            const auto d = get_gang_details(s, {page(r.card_w, r.card_h)}, gang_side::front, r.u);
            ASSERT_TRUE(d.error.empty());
            EXPECT_EQ(d.cell_hor, r.across);
            EXPECT_EQ(d.cell_ver, r.down);
        }
        s.xg = s.yg = r.gutter;
        const std::vector<gang_page> pages(40, page(r.card_w, r.card_h));
        std::vector<std::int64_t> order(pages.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::int64_t>(k);
        EXPECT_EQ(gang_pack_rows(s, r.u, pages, order).ups.size(), std::size_t(r.across * r.down));
        EXPECT_EQ(gang_pack_columns(s, r.u, pages, order).ups.size(), std::size_t(r.across * r.down));
    }
}

TEST(gang_pack_columns, worked_examples_in_millimetres) {
    gang_settings s;  // 320 x 475 sheet, 315 x 450 print area
    const std::vector<gang_page> pages(3, page(419.53, 595.28, 7));
    auto sheet = gang_pack_columns(s, unit::mm, pages, {0, 1, 2});
    // The print area is centred by exact halves: 2.5 mm is 7.0866 pt and
    // 12.5 mm 35.4331 pt, written with two decimals.
    EXPECT_EQ(sheet.content.substr(0, sheet.content.find('\r')), "1 0 0 1 7.09 35.43 cm");
    // Two columns, a block of 839.06 x 1190.56 pt centred on the print area
    // of 892.913 x 1275.591 pt (315 x 450 mm): 26.927 and 42.515 pt in.
    const double in_x = (315 / 25.4 * 72 - 2 * 419.53) / 2, in_y = (450 / 25.4 * 72 - 2 * 595.28) / 2;
    const auto expect_places = [](const gang_sheet& sh, const std::vector<std::pair<double, double>>& want) {
        ASSERT_EQ(sh.ups.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_NEAR(sh.ups[k].x, want[k].first, 1e-9) << k;
            EXPECT_NEAR(sh.ups[k].y, want[k].second, 1e-9) << k;
        }
    };
    expect_places(sheet, {{in_x, in_y}, {in_x, in_y + 595.28}, {in_x + 419.53, in_y}});
    s.xg = "5", s.yg = "3";
    sheet = gang_pack_columns(s, unit::mm, pages, {0, 1, 2});
    ASSERT_EQ(sheet.ups.size(), 3u);
    // The gutters are exact lengths: 3 mm and 5 mm past the page, the
    // block that much larger and still centred.
    const double gx = 5 / 25.4 * 72, gy = 3 / 25.4 * 72;
    EXPECT_NEAR(sheet.ups[1].y - sheet.ups[0].y, 595.28 + gy, 1e-9);
    EXPECT_NEAR(sheet.ups[2].x - sheet.ups[0].x, 419.53 + gx, 1e-9);
    expect_places(sheet, {{in_x - gx / 2, in_y - gy / 2},
                          {in_x - gx / 2, in_y + gy / 2 + 595.28},
                          {in_x + gx / 2 + 419.53, in_y - gy / 2}});
    // 26.927 + 7.087 + 419.53 and 42.515 - 4.252 pt, written with two
    // decimals.
    EXPECT_NE(sheet.content.find("q 1 0 0 1 453.54 38.26 cm /P7 Do  Q\r"), std::string::npos)
        << sheet.content;
    s.cut_mark = true;
    sheet = gang_pack_columns(s, unit::mm, pages, {0});
    EXPECT_NE(sheet.content.find(" Do 0 0 0 1 K\r-2.83 0 m -5.67 0 l s \r"), std::string::npos);
    EXPECT_EQ(sheet.content.substr(sheet.content.size() - 7), " s \r Q\r");
}

TEST(gang_pack_columns, edges_of_the_print_area) {
    gang_settings s;
    s.sh_wd = s.prt_wd = "2.5";  // 180 pt
    s.sh_ht = s.prt_ht = "2";    // 144 pt
    // A top on the edge stays in the column, and a right edge on the edge
    // fits; a page 0.02 pt wider is left off and takes no column.
    auto sheet = gang_pack_columns(s, unit::in, {page(90, 72), page(90, 72), page(90, 72), page(89.99, 72)},
                                   {0, 1, 2, 3});
    EXPECT_EQ(places(sheet), (std::vector<std::pair<double, double>>{{0, 0}, {0, 72}, {90, 0}, {90, 72}}));
    sheet = gang_pack_columns(s, unit::in, {page(90, 72), page(90, 72), page(90.02, 72), page(90, 72)},
                              {0, 1, 2, 3});
    EXPECT_EQ(places(sheet), (std::vector<std::pair<double, double>>{{0, 0}, {0, 72}, {90, 0}}));
    EXPECT_EQ(sheet.left_off, (std::vector<std::int64_t>{2}));
}

}  // namespace
}  // namespace orvane
