// Where the gang-up passes put each page on the sheet, read back from the
// sheet's content stream as a viewer would draw it: every back lies behind
// its front in every packing and side mode, no page reaches off the sheet,
// and the pages that found no place are the ones the run names.
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_drawn.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/imposition/ups/ups_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

using box = test::drawn_box;
using test::drawn_boxes;

double points_of(const std::string& field, unit u) {
    return geometry::to_points(geometry::read_number(field), u);
}
double points_of(const geometry::held_length& field, unit u) { return points_of(field.line_text(), u); }

std::string_view packing_name(gang_type t) { return gang_type_captions[static_cast<std::size_t>(t)]; }

// Pages in pairs of one size (front, back): several sizes, so that the
// size-wise sheet has shelves, grid cells and turned strips.
std::vector<gang_page> paired_pages(const std::vector<std::pair<double, double>>& sizes) {
    std::vector<gang_page> pages;
    std::int64_t form = 5;
    for (const auto& [w, h] : sizes) {
        for (int side = 0; side < 2; ++side) {
            pages.push_back({form, {0, 0, w, h}});
            form += 4;
        }
    }
    return pages;
}

enum class mode { front_and_back, work_and_turn };

TEST(gang_backing, every_back_lies_behind_its_front_in_every_packing) {
    // 18 x 13 in sheet, 16 x 12 in print area (Work & Turn: half of each):
    // one large pair and twelve pairs of 4 x 3 in pages, so that the
    // size-wise sheet has a shelf, grid cells and a turned strip.
    std::vector<std::pair<double, double>> sizes{{324, 576}};
    for (int k = 0; k < 12; ++k) sizes.emplace_back(288, 216);
    const auto pages = paired_pages(sizes);
    for (const gang_type type : {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise}) {
        for (const mode m : {mode::front_and_back, mode::work_and_turn}) {
            gang_settings s;
            s.type = type;
            s.sh_wd = "18", s.sh_ht = "13", s.prt_wd = "16", s.prt_ht = "12";
            s.frontback = m == mode::front_and_back;
            s.turn = m == mode::work_and_turn;
            const std::string what =
                std::string(packing_name(type)) + (s.turn ? ", Work & Turn" : ", Front & Back");
            const auto front = lay_out_gang_pass(s, unit::in, pages, gang_side::front, {});
            const auto back = lay_out_gang_pass(s, unit::in, pages, gang_side::back, {});
            ASSERT_TRUE(front.details.error.empty() && back.details.error.empty()) << what;
            // The sheet each pass writes: Work & Turn's half sheet is turned
            // over with its twin beside it, so it mirrors across its own width.
            const double w = points_of(front.settings.sh_wd, unit::in);
            const double h = points_of(front.settings.sh_ht, unit::in);
            EXPECT_DOUBLE_EQ(points_of(back.settings.sh_wd, unit::in), w) << what;
            const auto fronts = drawn_boxes(front.sheet.content, pages);
            const auto backs = drawn_boxes(back.sheet.content, pages);
            ASSERT_GE(fronts.size(), 3u) << what;
            EXPECT_EQ(fronts.size(), backs.size()) << what;
            for (const auto& [index, f] : fronts) {
                EXPECT_EQ(index % 2, 0) << what;
                const auto found = backs.find(index + 1);
                ASSERT_NE(found, backs.end()) << what << ": page " << index + 2 << " has no place";
                const box& b = found->second;
                EXPECT_NEAR(b.left, w - f.right, 0.01) << what << ", page " << index + 2;
                EXPECT_NEAR(b.right, w - f.left, 0.01) << what << ", page " << index + 2;
                EXPECT_NEAR(b.bottom, f.bottom, 0.01) << what << ", page " << index + 2;
                EXPECT_NEAR(b.top, f.top, 0.01) << what << ", page " << index + 2;
            }
            for (const auto* drawn : {&fronts, &backs}) {
                for (const auto& [index, b] : *drawn) {
                    EXPECT_TRUE(gang_on_sheet(b.left, b.bottom, b.right, b.top, w, h))
                        << what << ", page " << index + 1;
                }
            }
            // Each pass names every page of its side it did not draw.
            EXPECT_EQ(fronts.size() + front.sheet.left_off.size(), pages.size() / 2) << what;
            EXPECT_EQ(backs.size() + back.sheet.left_off.size(), pages.size() / 2) << what;
            for (const std::int64_t i : front.sheet.left_off) EXPECT_EQ(i % 2, 0) << what;
            for (const std::int64_t i : back.sheet.left_off) EXPECT_EQ(i % 2, 1) << what;
        }
    }
}

TEST(gang_backing, a_back_of_another_size_is_centred_behind_its_front) {
    // Fronts 200 x 300 pt, backs 180 x 280 pt: each back's middle lies
    // behind its front's middle.
    std::vector<gang_page> pages;
    for (int k = 0; k < 4; ++k) {
        pages.push_back({5 + 8 * k, {0, 0, 200, 300}});
        pages.push_back({9 + 8 * k, {0, 0, 180, 280}});
    }
    for (const gang_type type : {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise}) {
        gang_settings s;
        s.type = type;
        s.frontback = true;
        const auto front = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, {});
        const auto back = lay_out_gang_pass(s, unit::mm, pages, gang_side::back, {});
        const double w = points_of(s.sh_wd, unit::mm);
        const auto fronts = drawn_boxes(front.sheet.content, pages);
        const auto backs = drawn_boxes(back.sheet.content, pages);
        ASSERT_EQ(fronts.size(), 4u) << packing_name(type);
        ASSERT_EQ(backs.size(), 4u) << packing_name(type);
        // Each place and the print area's corner are written with two
        // decimals, on either sheet: a centred place is rounded apart from
        // its mirror, so the two agree to the hundredths they are written to.
        const double written = 0.02;
        for (const auto& [index, f] : fronts) {
            const box& b = backs.at(index + 1);
            EXPECT_NEAR((b.left + b.right) / 2, w - (f.left + f.right) / 2, written) << packing_name(type);
            EXPECT_NEAR((b.bottom + b.top) / 2, (f.bottom + f.top) / 2, written) << packing_name(type);
            EXPECT_NEAR(b.right - b.left, 180, 0.01);
        }
    }
}

TEST(gang_backing, a_single_sided_back_sheet_is_the_mirror_of_the_front_sheet) {
    std::vector<gang_page> pages;
    for (int k = 0; k < 5; ++k) pages.push_back({5 + 4 * k, {0, 0, 250.0 + 20 * k, 340}});
    for (const gang_type type : {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise}) {
        gang_settings s;
        s.type = type;
        gang_settings b = s;
        b.back = true;
        b.front = false;
        const auto front = lay_out_gang_pass(s, unit::mm, pages, gang_side::front, {});
        const auto back = lay_out_gang_pass(b, unit::mm, pages, gang_side::front, {});
        const double w = points_of(front.settings.sh_wd, unit::mm);
        const auto fronts = drawn_boxes(front.sheet.content, pages);
        const auto backs = drawn_boxes(back.sheet.content, pages);
        ASSERT_FALSE(fronts.empty());
        ASSERT_EQ(fronts.size(), backs.size()) << packing_name(type);
        const double written = 0.02;  // two decimals on either sheet, as above
        for (const auto& [index, f] : fronts) {
            const box& m = backs.at(index);
            EXPECT_NEAR(m.left, w - f.right, written) << packing_name(type) << ", page " << index + 1;
            EXPECT_NEAR(m.bottom, f.bottom, written) << packing_name(type) << ", page " << index + 1;
        }
    }
}

TEST(gang_sheet_edges, no_page_reaches_off_the_default_sheet) {
    // On the default 320 x 475 mm sheet the size-wise block is centred on
    // its one cell (500 x 900 pt), 223 pt above the sheet's foot: a full
    // print height above that ends past the top, and the print width from
    // the block's left past the right edge. Moved to make room, the block
    // takes a larger page that fits the print area, which then covers the
    // one cell: it places more of the print area, so the block moves and
    // the smaller page is left off. A larger page the print area cannot
    // hold leaves the block where it is.
    struct row {
        const char* what;
        gang_type type;
        std::vector<gang_page> pages;
        std::int64_t placed;
    };
    const row rows[] = {
        {"taller than the room above the block",
         gang_type::size_wise,
         {{5, {0, 0, 500, 900}}, {9, {0, 0, 600, 1200}}},
         1},
        {"wider than the room beside the block",
         gang_type::size_wise,
         {{5, {0, 0, 500, 900}}, {9, {0, 0, 850, 1000}}},
         1},
        {"taller than the print area",
         gang_type::size_wise,
         {{5, {0, 0, 500, 900}}, {9, {0, 0, 600, 1280}}},
         0},
        {"wider than the print area",
         gang_type::size_wise,
         {{5, {0, 0, 500, 900}}, {9, {0, 0, 900, 1000}}},
         0},
        {"a row's page wider than the sheet",
         gang_type::height_wise,
         {{5, {0, 0, 400, 500}}, {9, {0, 0, 1000, 600}}},
         0},
        {"a column's page taller than the sheet",
         gang_type::width_wise,
         {{5, {0, 0, 400, 500}}, {9, {0, 0, 450, 1400}}},
         0},
    };
    for (const auto& r : rows) {
        gang_settings s;
        s.type = r.type;
        const auto pass = lay_out_gang_pass(s, unit::mm, r.pages, gang_side::front, {});
        ASSERT_TRUE(pass.details.error.empty()) << r.what;
        EXPECT_FALSE(pass.details.switched) << r.what;
        const double w = points_of(pass.settings.sh_wd, unit::mm),
                     h = points_of(pass.settings.sh_ht, unit::mm);
        const auto drawn = drawn_boxes(pass.sheet.content, r.pages);
        for (const auto& [index, b] : drawn)
            EXPECT_TRUE(gang_on_sheet(b.left, b.bottom, b.right, b.top, w, h))
                << r.what << ": page " << index + 1 << " spans " << b.left << ".." << b.right << " x "
                << b.bottom << ".." << b.top;
        EXPECT_EQ(drawn.count(r.placed), 1u) << r.what;
        EXPECT_EQ(pass.sheet.left_off, (std::vector<std::int64_t>{1 - r.placed})) << r.what;
    }
}

TEST(gang_left_off, the_text_names_the_pages_from_one_in_order) {
    EXPECT_EQ(gang_left_off_text("/x/a_gang_size.pdf", {}), "");
    EXPECT_EQ(gang_left_off_text("/x/a_gang_size.pdf", {9, 4, 5}),
              "These pages do not fit on the sheet of a_gang_size.pdf and were left off: 5, 6, 10.");
}

TEST(gang_left_off, the_run_names_every_page_it_left_off) {
    // Ten pages of 100 x 140 mm on a 210 x 297 mm sheet with a 205 x 290 mm
    // print area: four fit, six do not.
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(10));
    gang_settings s;
    s.sh_wd = "210", s.sh_ht = "297", s.prt_wd = "205", s.prt_ht = "290";
    test::recording_user_port user;
    const auto run = run_gang(s, {dir / "a.pdf"}, unit::mm, {}, user);
    ASSERT_EQ(run.outputs.size(), 1u);
    EXPECT_EQ(run.summary,
              "Ganged up file a_gang_height.pdf created.\r"
              "These pages do not fit on the sheet of a_gang_height.pdf and were left off: 5\xE2\x80\x93"
              "10.");
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(), run.summary);
    EXPECT_QPDF_CHECK_OK(run.outputs[0]);

    // Front & Back: each file names the pages of its own side.
    s.frontback = true;
    s.type = gang_type::size_wise;
    test::recording_user_port two;
    const auto sides = run_gang(s, {dir / "a.pdf"}, unit::mm, {}, two);
    ASSERT_EQ(sides.outputs.size(), 2u);
    const std::string& said = sides.summary;
    EXPECT_NE(said.find("of a_gang_size_front.pdf and were left off: 9."), std::string::npos) << said;
    EXPECT_NE(said.find("of a_gang_size_back.pdf and were left off: 10."), std::string::npos) << said;
    for (const auto& f : sides.outputs) EXPECT_QPDF_CHECK_OK(f);
}

double mm_pt(double mm) { return mm * 72 / 25.4; }

// The business cards of the window's defaults: 24 cards of 90 x 55 mm,
// Size Wise on the 320 x 475 mm sheet with Color Strips, all placed (eight
// rows of three fit the 440 mm the strip leaves exactly).
TEST(gang_capacity, the_default_sheet_takes_24_business_cards) {
    test::temp_folder dir;
    test::pdf_builder b;
    for (int k = 0; k < 24; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, mm_pt(90), mm_pt(55)};
        b.add_page(p);
    }
    test::write_bytes(dir / "cards.pdf", b.build());
    // The form as the window opens it, Size Wise chosen.
    gang_settings s;
    gang_view v;
    gang_fields f;
    std::string pref_unit = "mm";
    std::vector<std::string> none;
    gang_form form(s, v, f, pref_unit, {&none, &none, &none, &none});
    form.open();
    form.set_gang_type(static_cast<int>(gang_type::size_wise));
    ASSERT_TRUE(s.color_strip);
    ASSERT_EQ(s.sh_wd, "320.00");
    ASSERT_EQ(s.sh_ht, "475.00");
    test::recording_user_port user;
    const auto run = run_gang(s, {dir / "cards.pdf"}, unit::mm, {}, user);
    ASSERT_EQ(run.outputs.size(), 1u);
    EXPECT_EQ(run.summary, "Ganged up file cards_gang_size.pdf created.");
    EXPECT_QPDF_CHECK_OK(run.outputs[0]);
}

// A page that finds no place takes no room: the row (or column) it would
// have started is left to the pages after it.
TEST(gang_left_off, a_page_left_off_takes_no_row) {
    // A portrait card keeps the default sheet as typed (5 x 5 cells of it,
    // 3 x 8 turned).
    struct row {
        const char* what;
        gang_type type;
        bool turn;
        std::vector<gang_page> pages;
        std::vector<std::int64_t> front_left_off, back_left_off;
    };
    const auto p = [](std::int64_t k, double w_mm, double h_mm) {
        return gang_page{5 + 4 * k, {0, 0, mm_pt(w_mm), mm_pt(h_mm)}};
    };
    const row rows[] = {
        {"Height Wise, a page wider than the sheet",
         gang_type::height_wise,
         false,
         {p(0, 55, 85), p(1, 500, 200), p(2, 90, 200), p(3, 90, 200), p(4, 90, 200)},
         {1},
         {}},
        {"Width Wise, a page taller than the sheet",
         gang_type::width_wise,
         false,
         {p(0, 55, 85), p(1, 200, 480), p(2, 200, 90), p(3, 200, 90), p(4, 200, 90)},
         {1},
         {}},
        {"Work & Turn, an A5 landscape pair wider than the half sheet",
         gang_type::height_wise,
         true,
         {p(0, 85, 55), p(1, 85, 55), p(2, 210, 148), p(3, 210, 148), p(4, 105, 148), p(5, 105, 148),
          p(6, 105, 148), p(7, 105, 148)},
         {2},
         {3}},
    };
    for (const auto& r : rows) {
        gang_settings s;
        s.type = r.type;
        s.turn = r.turn;
        const auto front = lay_out_gang_pass(s, unit::mm, r.pages, gang_side::front, {});
        EXPECT_EQ(front.sheet.left_off, r.front_left_off) << r.what;
        EXPECT_EQ(front.sheet.ups.size(),
                  (r.turn ? r.pages.size() / 2 : r.pages.size()) - r.front_left_off.size())
            << r.what;
        if (r.turn) {
            const auto back = lay_out_gang_pass(s, unit::mm, r.pages, gang_side::back, {});
            EXPECT_EQ(back.sheet.left_off, r.back_left_off) << r.what;
        }
    }
}

}  // namespace
}  // namespace orvane
