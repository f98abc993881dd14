// The print-area check against sheets made here, whose places are known by
// hand: a placed form inside and outside, a cut mark past the edge, the
// sheet's furniture where the rules allow it, a sheet written turned, and
// the file in each of its forms (a content stream packed and compressed in
// an object stream is read as plainly as an open one).
#include <gtest/gtest.h>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"

namespace orvane::test {
namespace {

// A sheet of 320 x 475 mm (907.09 x 1346.46 pt) with a print area of
// 315 x 450: 2.5 mm (7.09 pt) in at the sides, 12.5 mm (35.43 pt) at the
// head and foot. One card form of 90 x 55 mm (255.12 x 155.91 pt).
std::string sheet(const std::string& content, int rotate = 0, bool landscape = false) {
    pdf_builder b;
    const int card = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 255.12 155.91]",
                                  "0.5 g 0 0 255.12 155.91 re f");
    const int card_turned = b.add_stream(
        "/Type /XObject /Subtype /Form /BBox [10 10 265.12 165.91] /Matrix [0 1 -1 0 0 0]", "0 0 m 1 1 l S");
    page_spec p;
    p.media = landscape ? box{0, 0, 1346.46, 907.09} : box{0, 0, 907.09, 1346.46};
    if (rotate) p.rotate = rotate;
    p.extra = "/Resources << /XObject << /P4 " + std::to_string(card) + " 0 R /P5 " +
              std::to_string(card_turned) + " 0 R >> >>";
    p.content = content;
    b.add_page(p);
    return b.build();
}

print_area_rules default_area() { return {print_area_mm(315), print_area_mm(450)}; }

struct area_case {
    const char* name;
    std::string content;
    print_area_rules rules;
    int pages, marks;
    std::size_t faults;
    bool landscape = false;
};

print_area_rules between_pages() {
    print_area_rules r = default_area();
    r.sheet_lines_outside = r.sheet_lines_between_pages = true;
    return r;
}

TEST(print_area, reads_every_placed_page_and_mark) {
    print_area_rules furniture = default_area();
    furniture.text_outside = furniture.sheet_lines_outside = furniture.sheet_fills_outside = true;
    const area_case cases[] = {
        // 7.09 pt in from the left, 35.43 up: the print area's lower-left corner.
        {"a card on the print area's corner", "q 1 0 0 1 7.09 35.43 cm /P4 Do Q", default_area(), 1, 0, 0},
        // 0.2 mm from the sheet's edge: 6.52 pt inside the sheet, outside the area.
        {"a card 0.2 mm from the sheet's edge", "q 1 0 0 1 0.57 35.43 cm /P4 Do Q", default_area(), 1, 0, 1},
        // Nested q and cm: 5 + 2.09 = 7.09, inside.
        {"a card placed through two matrices", "q 1 0 0 1 5 0 cm\rq 1 0 0 1 2.09 35.43 cm /P4 Do Q Q",
         default_area(), 1, 0, 0},
        // Its /BBox starts at 10 10 and its /Matrix turns it a quarter: x runs
        // -165.91..-10 before the cm, 700..855.91 after; y 10..265.12 + 100.
        {"a turned form with its own matrix", "q 1 0 0 1 865.91 100 cm /P5 Do Q", default_area(), 1, 0, 0},
        // 930 - 10 = 920, past the print area's right edge at 900.
        {"a turned form past the right edge", "q 1 0 0 1 930 100 cm /P5 Do Q", default_area(), 1, 0, 1},
        // A cut mark from 4 to 6 pt: 3.09 pt before the print area starts.
        {"a cut mark at the sheet's edge", "q 0 0 0 1 K 0.25 w 4 100 m 6 100 l S Q", default_area(), 0, 1, 1},
        {"a cut mark inside", "q 0 0 0 1 K 0.25 w 8 100 m 20 100 l S Q", default_area(), 0, 1, 0},
        // Curves count their control points; a rectangle its four corners.
        {"a filled patch past the foot", "q 0 0 0 1 k 100 30 10 10 re f Q", default_area(), 0, 1, 1},
        {"a curve past the head", "q 100 1300 m 100 1320 200 1320 200 1300 c S Q", default_area(), 0, 1, 1},
        // A clip bounds what prints: a page clipped to a tile inside the
        // area is inside, one clipped away entirely prints nothing, and the
        // clip ends with its q.
        {"a page clipped to a tile inside", "q 7.09 35.43 100 100 re W n q 1 0 0 1 0.57 35.43 cm /P4 Do Q Q",
         default_area(), 1, 0, 0},
        {"a page clipped away", "q 500 500 10 10 re W n 1 0 0 1 0 0 cm /P4 Do Q", default_area(), 0, 0, 0},
        {"a clip ends with its state", "q 7.09 35.43 100 100 re W n Q q 1 0 0 1 0.57 35.43 cm /P4 Do Q",
         default_area(), 1, 0, 1},
        // The furniture: the sheet centre line and a job colour bar run the
        // sheet's whole height, a description stands in the margin.
        {"furniture refused by default",
         "q 453.54 0 m 453.54 1346.46 l S Q q 0 0 10 1346.46 re f Q BT /F 10 Tf 2 2 Td (Job) Tj ET",
         default_area(), 0, 2, 3},
        {"furniture where the run asks for it",
         "q 453.54 0 m 453.54 1346.46 l S Q q 0 0 10 1346.46 re f Q BT /F 10 Tf 2 2 Td (Job) Tj ET",
         furniture, 0, 0, 0},
        // Between the pages: a sheet-long line through a card (100..355.12
        // across) is reported, one in the gap beside it or along its edge
        // is not.
        {"a sheet line through a card", "q 1 0 0 1 100 100 cm /P4 Do Q q 200 0 m 200 1346.46 l S Q",
         between_pages(), 1, 0, 1},
        {"a sheet line beside a card",
         "q 1 0 0 1 100 100 cm /P4 Do Q q 360 0 m 360 1346.46 l S Q q 0 100 m 907.09 100 l S Q",
         between_pages(), 1, 0, 0},
        // A sheet written landscape: the print area turns with it, 12.5 mm
        // in at the sides (35.43 pt), 2.5 at the foot.
        {"a landscape sheet turns the print area", "q 1 0 0 1 35.43 7.09 cm /P4 Do Q", default_area(), 1, 0,
         0, true},
        {"a landscape sheet's print area, 2.5 mm in at the side", "q 1 0 0 1 7.09 35.43 cm /P4 Do Q",
         default_area(), 1, 0, 1, true},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        for (const auto form : {pdf_form::classic, pdf_form::object_streams}) {
            SCOPED_TRACE(std::string(c.name) + ", " + form_name(form));
            const auto file = dir / "sheet.pdf";
            write_bytes(file, to_form(sheet(c.content, 0, c.landscape), form));
            const auto r = check_print_area(file, c.rules);
            ASSERT_EQ(r.sheets(), 1) << r.text();
            EXPECT_EQ(r.pages[0], c.pages) << r.text();
            EXPECT_EQ(r.marks[0], c.marks) << r.text();
            EXPECT_EQ(r.faults.size(), c.faults) << r.text();
        }
    }
}

TEST(print_area, names_what_leaves_it_in_millimetres) {
    temp_folder dir;
    const auto file = dir / "sheet.pdf";
    write_bytes(file, sheet("q 1 0 0 1 0.57 35.43 cm /P4 Do Q"));
    const auto r = check_print_area(file, default_area());
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0],
              "sheet 1: page /P4 at x 0.20..90.20, y 12.50..67.50 mm, outside the print area 2.50..317.50 x "
              "12.50..462.50");
    EXPECT_FALSE(r.inside());
}

TEST(print_area, an_unreadable_file_is_a_fault) {
    temp_folder dir;
    const auto file = dir / "broken.pdf";
    write_bytes(file, "%PDF-1.4\nnothing\n");
    const auto r = check_print_area(file, default_area());
    EXPECT_FALSE(r.inside());
    EXPECT_FALSE(r.faults.empty());
}

}  // namespace
}  // namespace orvane::test
