// The shared sheet marks against the worked lines of the step-and-repeat
// sheets: the job band, the plate pieces, the register marks and strips, the
// job description, the cut and fold marks of a cell and the centre lines,
// with the variants the tools choose by argument.
#include <gtest/gtest.h>
#include <string>

#include "geometry/marks.h"
#include "sheet_marks/cell_marks.h"
#include "sheet_marks/descriptions.h"
#include "sheet_marks/sheet_marks.h"
#include "sheet_marks/sheet_text.h"

namespace orvane::sheets {
namespace {

using geometry::unit;

// A frame typed in unit `u`, as the tools hand it: every length in points.
sheet_frame frame_in(unit u, double sheet_wd, double sheet_ht, double left, double bottom, double block) {
    const auto p = [u](double v) { return geometry::to_points(v, u); };
    return {u, p(sheet_wd), p(sheet_ht), p(left), p(bottom), p(block)};
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(sheet_marks, job_band_beside_the_block_and_on_a_plate) {
    const sheet_frame f = frame_in(unit::mm, 320, 450, 10, 0, 0);
    const plate none;
    // 310 mm = 878.740157 pt, plus 2.8; 10 mm = 28.346457 pt, less 14.
    EXPECT_EQ(job_band(f, none, "Red", "0 1 1 0", 14, true),
              "q 0 1 1 0 k 881.540157 0 11.2 1275.59 re f Q\r");
    EXPECT_EQ(job_band(f, none, "Red", "0 1 1 0", 14, false),
              "q 0 1 1 0 k 14.346457 0 11.2 1275.59 re f Q\r");
    EXPECT_EQ(job_band(f, none, "none", "0 1 1 0", 14, true), "");
    // A narrow margin: the band follows it.
    const sheet_frame narrow = frame_in(unit::mm, 320, 450, 3, 0, 0);
    // 3 mm is 8.503937 pt; the band as wide as the margin starts on the edge.
    const double margin = 3 / 25.4 * 72;
    EXPECT_EQ(job_band(narrow, none, "Red", "0 1 1 0", margin, false),
              "q 0 1 1 0 k 0 0 5.703937 1275.59 re f Q\r");
    // 317 mm = 898.582677 pt, plus 2.8.
    EXPECT_EQ(job_band(narrow, none, "Red", "0 1 1 0", margin, true),
              "q 0 1 1 0 k 901.382677 0 5.703937 1275.59 re f Q\r");
    plate p;
    p.name = "Plate", p.pl_x = 340, p.pl_o = 20;
    EXPECT_EQ(job_band(f, p, "Red", "0 1 1 0", 14, false), "q 0 1 1 0 k 28.35 56.69 11.2 1275.59 re f Q\r");
    // 330 mm = 935.433071 pt, less 14, plus 2.8.
    EXPECT_EQ(job_band(f, p, "Red", "0 1 1 0", 14, true),
              "q 0 1 1 0 k 924.233071 56.69 11.2 1275.59 re f Q\r");
    // An empty colour text paints black rather than a bare operator.
    EXPECT_EQ(job_band(f, none, "Custom", "", 14, true).rfind("q 0 0 0 1 k ", 0), 0u);
}

TEST(sheet_marks, plate_placement_outline_and_side_lay) {
    const sheet_frame f = frame_in(unit::mm, 320, 450, 10, 0, 0);
    plate p;
    p.name = "Plate", p.pl_x = 340, p.pl_y = 500, p.pl_o = 20, p.pl_g = 10;
    // 10 mm = 28.346457 pt and 20 mm = 56.692913 pt, to the move's three decimals.
    EXPECT_EQ(plate_placement(f, p), "1 0 0 1 28.346 56.693 cm \r");
    p.sheet_outline = true;
    EXPECT_EQ(plate_placement(f, p), "1 0 0 1 28.346 56.693 cm \r0 0 907.09 1275.59 re s\r");
    EXPECT_EQ(plate_placement(f, plate{}), "");
    EXPECT_EQ(side_lay_marks(f, p), "");
    p.side_lay = true;
    const std::string lay = side_lay_marks(f, p);
    EXPECT_EQ(lay.rfind("q .5 w 11.34 42.52 m -11.34 184.25 l s 11.34 113.39 m -11.34 113.39 l s "
                        "11.34 113.39 m 11.34 184.25 l s 9.92 113.39 m 9.92 42.52 l s ",
                        0),
              0u);
    EXPECT_NE(lay.find("Td (0)Tj ET"), std::string::npos);
    EXPECT_NE(lay.find(" 187.09 Td (0)Tj ET"), std::string::npos);
    EXPECT_NE(lay.find(" 36.85 Td (0.5)Tj ET"), std::string::npos);
    // The right scale starts at 316 and labels 316, 320 and 324.
    EXPECT_NE(lay.find("895.75 113.39 m 895.75 184.25 l s "), std::string::npos);
    EXPECT_EQ(occurrences(lay, "Tj ET"), 12);
    EXPECT_EQ(lay.substr(lay.size() - 2), "Q\r");
}

TEST(sheet_marks, colour_strip_in_mm_and_inches_each_patch_in_its_own_state) {
    plate p;
    p.name = "Plate";
    const sheet_frame mm = frame_in(unit::mm, 640, 450, 10, 0, 0);
    const std::string strip = colour_letter_patches(mm, p);
    for (const char* x : {"q 1 0 0 0 k 850.39 ", "(C)", "q 0 1 0 0 k 878.74 ", "Tf 875.91 -22.68 Td (M)",
                          "q 0 0 1 0 k 907.09 ", "Tf 909.92 -22.68 Td (Y)", "q 0 0 0 1 k 935.43 ",
                          "Tf 935.43 -22.68 Td (K)"}) {
        EXPECT_NE(strip.find(x), std::string::npos) << x;
    }
    EXPECT_EQ(occurrences(strip, "q "), 8);
    EXPECT_EQ(occurrences(strip, " Q\r"), 8);
    const sheet_frame in = frame_in(unit::in, 25.20, 17.72, 0.4, 0, 0);
    const std::string inches = colour_letter_patches(in, p);
    // The middle is 12.6 in = 907.2 pt; the patches stand the exact 20, 10,
    // 11 and 1 mm (56.692913, 28.346457, 31.181102, 2.834646 pt) from it,
    // never the 0.79, 0.39, 0.43 and 0.04 in those show as.
    for (const char* x : {"q 1 0 0 0 k 850.51 ", "q 0 1 0 0 k 878.85 ", "Tf 876.02 -22.68",
                          "q 0 0 1 0 k 907.2 ", "Tf 910.03 -22.68", "q 0 0 0 1 k 935.55 "}) {
        EXPECT_NE(inches.find(x), std::string::npos) << x;
    }
    EXPECT_EQ(colour_letter_patches(mm, plate{}), "");
}

TEST(sheet_marks, plate_description_escaped_with_a_size_fallback) {
    const sheet_frame f = frame_in(unit::mm, 320, 450, 10, 0, 0);
    plate p;
    p.name = "Plate", p.pl_o = 30;
    p.plate_desc = "Plate [page]";
    EXPECT_EQ(plate_description(f, p, {"job.pdf", 1, 2, "05-03-2026"}),
              "q 1 1 1 1 k BT /Tpage 36 Tf 0 Tc 0 Tw 392.469307 -42.52 Td (Plate 1)Tj ET Q\r");
    p.plate_desc = "(A) \\ x";
    p.plate_desc_size = "big";
    const std::string t = plate_description(f, p, {"job.pdf", 1, 2, ""});
    EXPECT_NE(t.find("/Tpage 36 Tf"), std::string::npos);
    EXPECT_NE(t.find("(\\(A\\) \\\\ x)Tj"), std::string::npos);
}

TEST(sheet_marks, register_marks_strip_and_job_description_worked_lines) {
    // Sheet 640 wide, block 20 from the left and 30 from the bottom, two
    // rows of 100 with a gutter of 5.
    const sheet_frame f = frame_in(unit::mm, 640, 450, 20, 30, 205);
    // Centres 623 mm and 17 mm across, 132.5 mm up; the strip 238 mm up.
    const auto mm = [](double v) { return v / 25.4 * 72; };
    EXPECT_EQ(
        side_register_marks(f, point_form::magnitude),
        geometry::register_mark(mm(623), mm(132.5), 90) + geometry::register_mark(mm(17), mm(132.5), 90));
    EXPECT_EQ(top_colour_strip(f), geometry::register_mcmykd(mm(320), mm(238), 0, mm(600)) + "\r");
    const std::string job =
        job_description(f, "Job [pageof] (x)", "10", {"a.pdf", 2, 5, ""}, point_form::magnitude);
    // 620 mm + 3.76886 mm rise = 1768.164 pt; 32 mm = 90.709 pt.
    EXPECT_EQ(job.rfind("q 1 0 0 1 1768.164 90.709 cm  0 1 -1 0 0 0 cm \r1 1 1 1 k BT /Tpage 10 Tf", 0), 0u)
        << job;
    EXPECT_NE(job.find("Td (Job 2 of 5 \\(x\\))Tj ET Q\r"), std::string::npos);
    // A size that is no number keeps the operand sound.
    EXPECT_NE(job_description(f, "J", "ten", {}, point_form::magnitude).find("/Tpage 10 Tf"),
              std::string::npos);
    EXPECT_EQ(job_description(f, "", "10", {}), "");
    // The variants differ only where a position is negative.
    const sheet_frame below = frame_in(unit::mm, 640, 450, 20, -80, 20);
    EXPECT_NE(side_register_marks(below, point_form::magnitude), side_register_marks(below));
}

TEST(sheet_marks, centre_lines_in_the_cut_colour) {
    const sheet_frame f = frame_in(unit::mm, 450, 320, 0, 0, 0);
    EXPECT_EQ(sheet_centre_lines(f, 2, 2, "0 0 0 1"),
              "q 0 0 0 1 K\r0 453.54 m 1275.59 453.54 l s \r637.8 0 m 637.8 907.09 l s \r Q\r");
    EXPECT_EQ(sheet_centre_lines(f, 1, 1, ""), "q 0 0 0 1 K\r Q\r");
}

// A colour that is not four numbers (empty after a replay without the
// dialog, or typed into a script by hand) paints black: written as it
// stands it would leave the operator without operands and spoil the page.
TEST(sheet_marks, colour_texts_that_are_not_four_numbers_paint_black) {
    const struct {
        const char* text;
        const char* drawn;
    } cases[] = {
        {"0 .65 1 0", "0 .65 1 0"}, {"1 0 0 0", "1 0 0 0"}, {"", "0 0 0 1"},          {"   ", "0 0 0 1"},
        {"abc", "0 0 0 1"},         {"1 2", "0 0 0 1"},     {"0 0 0 1 0", "0 0 0 1"}, {"0 0 x 1", "0 0 0 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(colour(c.text), c.drawn) << '"' << c.text << '"';
    const sheet_frame f = frame_in(unit::mm, 450, 320, 0, 0, 0);
    EXPECT_EQ(sheet_centre_lines(f, 1, 1, "abc"), "q 0 0 0 1 K\r Q\r");
}

TEST(sheet_marks, cell_cut_and_fold_marks) {
    // Bleed 3, offset 3, length 5, a 100 x 140 cell, in millimetres.
    const auto mm = [](double v) { return v * 72 / 25.4; };
    const cell_mark_geometry g{mm(100), mm(140), mm(3), mm(3), mm(5), mm(94), mm(134), 2, 1};
    const std::string left =
        cell_edge_marks(g, {true, false, false, false}, edge_style::left_right_bottom_top);
    EXPECT_EQ(left, "-8.5 8.5 m -22.68 8.5 l s \r-8.5 388.35 m -22.68 388.35 l s \r");
    const std::string right =
        cell_edge_marks(g, {false, true, false, false}, edge_style::left_right_bottom_top);
    EXPECT_EQ(right.rfind("291.97 8.5 m 306.14 8.5 l s \r", 0), 0u);
    // One fold across the width: a mark at the middle of the trim.
    const std::string bottom =
        cell_edge_marks(g, {false, false, true, false}, edge_style::left_right_bottom_top);
    EXPECT_EQ(occurrences(bottom, " m "), 3);
    EXPECT_NE(bottom.find("141.73 -8.5 m 141.73 -22.68 l s \r"), std::string::npos);
    // Single copy's order and line ends.
    const std::string both =
        cell_edge_marks(g, {true, false, true, false}, edge_style::bottom_top_left_right);
    EXPECT_EQ(both.rfind("8.5 -8.5 m 8.5 -22.68 l s\r", 0), 0u);

    EXPECT_EQ(fold_panels("0"), 1);
    EXPECT_EQ(fold_panels("2.0"), 3);
    EXPECT_EQ(fold_panels("2.7"), 1);  // no count: refused by every run first
    EXPECT_EQ(fold_panels("-3"), 1);
    EXPECT_EQ(fold_panels("99999"), 100000);
    EXPECT_EQ(fold_panels("1000000"), 1);  // beyond the typed-count limit: no fold marks
}

// The marks a run of sheets keeps are each those of the cell asked for:
// another set of edges, a geometry that differs in one field alone, or the
// other style is never answered with marks made for something else.
TEST(sheet_marks, kept_cell_marks_answer_for_what_is_asked) {
    const auto mm = [](double v) { return v * 72 / 25.4; };
    const cell_mark_geometry g{mm(100), mm(140), mm(3), mm(3), mm(5), mm(94), mm(134), 2, 1};
    cell_mark_geometry wider = g, more_folds = g, magnitudes = g;
    wider.width = mm(101);
    more_folds.up_panels = 3;
    magnitudes.along_magnitude = true;
    const cell_edges left{true, false, false, false}, bottom{false, false, true, false},
        all{true, true, true, true}, none{};
    const struct {
        cell_mark_geometry g;
        cell_edges edges;
        edge_style style;
    } asked[] = {
        {g, left, edge_style::left_right_bottom_top},
        {g, bottom, edge_style::left_right_bottom_top},
        {g, left, edge_style::left_right_bottom_top},
        {g, all, edge_style::left_right_bottom_top},
        {g, all, edge_style::bottom_top_left_right},
        {g, left, edge_style::left_right_bottom_top},
        {wider, left, edge_style::left_right_bottom_top},
        {g, bottom, edge_style::left_right_bottom_top},
        {more_folds, all, edge_style::left_right_bottom_top},
        {magnitudes, bottom, edge_style::left_right_bottom_top},
        {g, none, edge_style::left_right_bottom_top},
        {g, bottom, edge_style::left_right_bottom_top},
    };
    cell_edge_mark_memo kept;
    for (std::size_t k = 0; k < std::size(asked); ++k) {
        const auto& a = asked[k];
        EXPECT_EQ(kept.marks(a.g, a.edges, a.style), cell_edge_marks(a.g, a.edges, a.style)) << "call " << k;
    }
    EXPECT_EQ(kept.marks(g, none, edge_style::left_right_bottom_top), "");
}

TEST(sheet_marks, grid_walk_and_outer_edges) {
    const double mm = 72 / 25.4;
    const auto cells = grid_cells(10 * mm, 10 * mm, 100 * mm, 100 * mm, 5 * mm, -5 * mm, 2, 2);
    ASSERT_EQ(cells.size(), 4u);
    // Exact points: 10 + 100 + 5 mm.
    EXPECT_NEAR(cells[1].x, 115 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(cells[2].y, 115 * 72 / 25.4, 1e-9);  // a negative gutter advances by its size
    EXPECT_EQ(cells[3].row, 2);
    EXPECT_EQ(cells[3].col, 2);
    EXPECT_TRUE(grid_cells(0, 0, 1, 1, 0, 0, 0, 3).empty());
    const auto e = grid_outer_edges(cells[0], 2, 2, false);
    EXPECT_TRUE(e.left && e.bottom && !e.right && !e.top);
    const auto all = grid_outer_edges(cells[0], 2, 2, true);
    EXPECT_TRUE(all.left && all.bottom && all.right && all.top);
    const std::string pass =
        cut_mark_pass(cells, {}, false, "", [](const placed_cell&) { return cell_edges{}; });
    EXPECT_EQ(pass.rfind("q 1 0 0 1 28.346 28.346 cm \rQ\r", 0), 0u);
    EXPECT_EQ(occurrences(pass, "Q\r"), 4);
    const std::string black =
        cut_mark_pass(cells, {}, true, " ", [](const placed_cell&) { return cell_edges{}; });
    EXPECT_EQ(occurrences(black, "0 0 0 1 K\r"), 4);
}

TEST(sheet_marks, description_placeholders) {
    struct row {
        const char* text;
        std::int64_t side, count;
        const char* file;
        const char* want;
    };
    const row rows[] = {
        {"Sheet [page] / [page]", 3, 5, "x.pdf", "Sheet 3 / [page]"},
        {"[pageof]", 2, 5, "x.pdf", "2 of 5"},
        {"[filename]", 1, 1, "cards.pdf", "cards.pdf"},
        {"[DATE] [Date]", 1, 1, "x.pdf", "05-03-2026 [Date]"},
        {"[filename]", 1, 1, "a[date].pdf", "a05-03-2026.pdf"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(expand_description(r.text, {r.file, r.side, r.count, "05-03-2026"}), r.want) << r.text;
    }
}

}  // namespace
}  // namespace orvane::sheets

namespace orvane {
namespace {

// A margin that keeps a page on the sheet but sets it or its marks outside
// the print area is refused by name with the least margin, rounded up to
// what a field holds: the cut marks reach 2 mm past a card, the print area
// starts 2.5 mm in, so the least left margin is 4.5 mm (0.45 cm; 0.1772 in,
// shown 0.18 so that typing it keeps the marks in).
TEST(sheet_text, a_margin_outside_the_print_area_names_the_least) {
    using sheets::outside_print_area;
    const double least = 4.5 * 72 / 25.4;
    EXPECT_EQ(sheets::margin_outside_refusal({sheets::left_margin_field, " 4 "},
                                             outside_print_area::cut_marks, least, geometry::unit::mm),
              "Left margin \"4\" puts the cut marks outside the print area; the least is 4.5 mm.");
    EXPECT_EQ(sheets::margin_outside_refusal({sheets::top_margin_field, "0"}, outside_print_area::copies,
                                             12.5 * 72 / 25.4, geometry::unit::mm),
              "Top margin \"0\" puts the copies outside the print area; the least is 12.5 mm.");
    EXPECT_EQ(sheets::margin_outside_refusal({sheets::bottom_margin_field, "0.1"}, outside_print_area::pages,
                                             least, geometry::unit::in),
              "Bottom margin \"0.1\" puts the pages outside the print area; the least is 0.18 in.");
    EXPECT_EQ(sheets::margin_outside_refusal({sheets::left_margin_field, "0.2"}, outside_print_area::marks,
                                             least, geometry::unit::cm),
              "Left margin \"0.2\" puts the marks outside the print area; the least is 0.45 cm.");
}

// Which of the copies and the marks a margin sets outside the print area
// decides the word: 2.5 mm in, 2 mm of cut marks (or 5 mm for a side
// register mark, "the marks"), the least 4.5 mm (7.5 mm).
TEST(sheet_text, a_margin_edge_names_what_it_puts_outside) {
    using sheets::outside_print_area;
    const auto mm = [](double v) { return v * 72 / 25.4; };
    const sheets::margin_edge cut{mm(2.5), mm(2), true}, register_mark{mm(2.5), mm(5), false};
    const auto left = [](const char* typed) {
        return sheets::named_length{sheets::left_margin_field, typed};
    };
    const auto mm_unit = geometry::unit::mm;
    EXPECT_EQ(sheets::margin_edge_refusal(left("4.5"), mm(4.5), cut, outside_print_area::copies, mm_unit),
              "");
    EXPECT_EQ(sheets::margin_edge_refusal(left("20"), mm(20), cut, outside_print_area::copies, mm_unit), "");
    EXPECT_EQ(sheets::margin_edge_refusal(left("4"), mm(4), cut, outside_print_area::copies, mm_unit),
              "Left margin \"4\" puts the cut marks outside the print area; the least is 4.5 mm.");
    EXPECT_EQ(sheets::margin_edge_refusal(left("2.5"), mm(2.5), cut, outside_print_area::copies, mm_unit),
              "Left margin \"2.5\" puts the cut marks outside the print area; the least is 4.5 mm.");
    EXPECT_EQ(sheets::margin_edge_refusal(left("1"), mm(1), cut, outside_print_area::copies, mm_unit),
              "Left margin \"1\" puts the copies outside the print area; the least is 4.5 mm.");
    EXPECT_EQ(sheets::margin_edge_refusal(left("0"), 0, cut, outside_print_area::pages, mm_unit),
              "Left margin \"0\" puts the pages outside the print area; the least is 4.5 mm.");
    EXPECT_EQ(
        sheets::margin_edge_refusal(left("7"), mm(7), register_mark, outside_print_area::copies, mm_unit),
        "Left margin \"7\" puts the marks outside the print area; the least is 7.5 mm.");
    // No marks: the print area's own edge is the least.
    EXPECT_EQ(sheets::margin_edge_refusal(left("2"), mm(2), {mm(2.5), 0, true}, outside_print_area::copies,
                                          mm_unit),
              "Left margin \"2\" puts the copies outside the print area; the least is 2.5 mm.");
}

}  // namespace
}  // namespace orvane
