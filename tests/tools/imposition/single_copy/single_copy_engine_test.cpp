// The single-copy tool end to end: an input built in the test is read,
// imposed and written, and the output is checked with qpdf, pdfinfo,
// pdffonts, pdftotext and pixels rendered by pdftoppm: each page in the cell
// the page order gives it, its head where the orientation puts it, cut marks
// on their lines, white gutters and the OPA dots.
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pdf/commented_pdf.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/imposition/single_copy/sheet_fixture.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/imposition/single_copy/single_copy_plan.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using geometry::unit;

class fixed_clock final : public base::clock_port {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 20517 + 12);  // 2026-03-05
    }
};

struct colour {
    double r, g, b;
};
const colour palette[] = {{1, 0, 0}, {0, 0.8, 0}, {0, 0, 1},   {1, 1, 0},
                          {1, 0, 1}, {0, 1, 1},   {1, 0.5, 0}, {0.5, 0, 1}};

constexpr double page_w = 283.46, page_h = 425.2;  // 100 by 150 mm

// Pages filled with their own colour, with a black square 5 points in from
// the top-left corner that shows where the page's head went.
void add_coloured_pages(test::pdf_builder& b, int count) {
    for (int i = 0; i < count; ++i) {
        const colour& c = palette[i % 8];
        test::page_spec p;
        p.media = test::box{0, 0, page_w, page_h};
        p.content = std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " rg 0 0 " +
                    std::to_string(page_w) + " " + std::to_string(page_h) + " re f 0 0 0 rg 5 " +
                    std::to_string(page_h - 15) + " 10 10 re f";
        b.add_page(p);
    }
}

std::string coloured_pages(int count) {
    test::pdf_builder b;
    add_coloured_pages(b, count);
    return b.build();
}

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Coloured pages whose catalog also carries bookmarks, a structure tree,
// page labels (roman numbers) and a named destination.
std::string pages_with_catalog_extras(int count) {
    test::pdf_builder b;
    const int outlines = b.reserve(), item = b.reserve(), struct_root = b.reserve(), element = b.reserve();
    add_coloured_pages(b, count);
    const int first = b.page_numbers().front();
    const int labels = b.add_object("<< /Nums [0 << /S /r >>] >>");
    const int dests = b.add_object("<< /Names [(start) [" + ref(first) + " /Fit]] >>");
    const int names = b.add_object("<< /Dests " + ref(dests) + " >>");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(item) + " /Last " + ref(item) + " /Count 1 >>");
    b.set_object(item, "<< /Title (Start) /Parent " + ref(outlines) + " /Dest [" + ref(first) + " /Fit] >>");
    b.set_object(struct_root, "<< /Type /StructTreeRoot /K " + ref(element) + " >>");
    b.set_object(element, "<< /Type /StructElem /S /P /P " + ref(struct_root) + " /Pg " + ref(first) + " >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /StructTreeRoot " + ref(struct_root) +
                        " /MarkInfo << /Marked true >> /PageLabels " + ref(labels) + " /Names " + ref(names) +
                        " /PageMode /UseOutlines");
    return b.build();
}

double pt(double mm) { return mm / 25.4 * 72; }

bool is_dark(const test::rgb& p) { return p.r + p.g + p.b < 150; }
bool is_white(const test::rgb& p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool near_colour(const test::rgb& p, const colour& c) {
    return std::abs(p.r - c.r * 255) < 40 && std::abs(p.g - c.g * 255) < 40 && std::abs(p.b - c.b * 255) < 40;
}

struct imposed {
    test::temp_folder dir;
    std::filesystem::path out;
    test::recording_user_port user;
    write_outcome outcome;
    single_copy_plan plan;
    std::vector<std::int64_t> page_numbers;  // the input's page objects in order
};

void impose(imposed& r, const std::string& input, const single_copy_settings& s, bool ignore_bookmarks = true,
            const single_copy_plate& plate = {}) {
    app_state state;
    state.pref_unit = "mm";
    state.ignore_bookmarks = ignore_bookmarks;
    fixed_clock clock;
    single_copy_engine engine(state, clock);
    engine.settings() = s;
    engine.plate() = plate;
    const auto in = r.dir / "in.pdf";
    test::write_bytes(in, input);
    ASSERT_TRUE(engine.analyze(input, r.user));
    ASSERT_TRUE(engine.check_file(r.user));
    r.out = output_name(in, "_single.pdf");
    r.outcome = engine.write_pdf(in, r.out, r.user);
    for (const auto& ref : engine.reader().pages) r.page_numbers.push_back(ref.number);
    test::recording_user_port quiet;
    r.plan = plan_single_copy(s, r.page_numbers, {0, 0, page_w, page_h}, unit::mm, quiet);
}

single_copy_settings grid_settings() {
    auto s = single_copy_defaults(unit::mm);
    s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "315", s.prt_ht = "450";
    s.rows = "2", s.columns = "2", s.auto_rotate = false;
    s.xg = "10", s.yg = "10";
    s.bleed = "3", s.bleed_length = "5", s.bleed_offset = "2";
    s.page_number = true;
    // OPA dots at the least that keeps their white discs in the print area:
    // 2.5 + 2 mm from the sides, 12.5 + 2 from the head and foot.
    s.opa = true, s.s_margin = "4.5", s.t_margin = "14.5";
    s.job_desc = "Job [pageof] [filename]";
    return s;
}

// The page index (from 0) the cell shows, from the object number.
int page_index(const imposed& r, std::int64_t object) {
    for (std::size_t i = 0; i < r.page_numbers.size(); ++i)
        if (r.page_numbers[i] == object) return static_cast<int>(i);
    return -1;
}

TEST(single_copy_engine, duplex_grid_lands_pages_marks_and_texts) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "Vertical" : "Horizontal");
        auto s = grid_settings();
        s.hor_ver = {!vertical, vertical};
        imposed r;
        impose(r, coloured_pages(8), s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        // Vertical backs stand head to foot, over the same side turn.
        EXPECT_EQ(r.outcome.mess, "Single Copy in_single.pdf file created.\rTurn over the side edge.");
        EXPECT_EQ(r.out.filename(), "in_single.pdf");
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_NEAR(sizes[0].width, 907.09, 0.01);
        EXPECT_NEAR(sizes[0].height, 1346.46, 0.01);

        ASSERT_TRUE(r.plan.ok);
        const auto cells = single_copy_cells(r.plan.layout, false);
        ASSERT_EQ(cells.size(), 4u);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE("side " + std::to_string(side));
            const auto page = test::render_page(r.out, side + 1);
            ASSERT_TRUE(page.has_value());
            const bool turned = side == 1 && vertical;
            for (std::size_t k = 0; k < 4; ++k) {
                const double x = cells[k].x, y = cells[k].y;
                const int p = page_index(r, r.plan.sides[side][k]);
                ASSERT_GE(p, 0);
                EXPECT_TRUE(near_colour(page->at_point(x + page_w / 2, y + page_h / 2), palette[p])) << k;
                // The head: top left upright, bottom right after a half turn.
                const double hx = turned ? x + page_w - 10 : x + 10;
                const double hy = turned ? y + 10 : y + page_h - 10;
                EXPECT_TRUE(is_dark(page->at_point(hx, hy))) << k;
                const double ox = turned ? x + 10 : x + page_w - 10;
                EXPECT_FALSE(is_dark(page->at_point(ox, hy))) << k;
            }
            // Cut marks of the bottom-left cell: below it at the left trim
            // line, left of it at the bottom trim line.
            const double x = cells[2].x, y = cells[2].y;
            EXPECT_TRUE(is_dark(page->darkest_near(x + pt(3), y - pt(4.5), 1)));
            EXPECT_TRUE(is_dark(page->darkest_near(x - pt(4.5), y + pt(3), 1)));
            EXPECT_TRUE(is_white(page->at_point(x + pt(50), y - pt(4.5))));
            // The gutter between the columns stays white (no inner marks).
            EXPECT_TRUE(is_white(page->at_point(x + page_w + pt(5), y + page_h / 2)));
            // OPA dots near the corners.
            for (auto [dx, dy] :
                 {std::pair{18.43, 46.77}, {888.66, 46.77}, {18.43, 1299.69}, {888.66, 1299.69}}) {
                EXPECT_TRUE(is_dark(page->at_point(dx, dy))) << dx << " " << dy;
            }
        }
        // Every sheet's content closes what it opens.
        const std::string bytes = test::read_bytes(r.out);
        int streams = 0;
        for (std::size_t at = 0; (at = bytes.find(" 0 obj\r<</Length ", at)) != std::string::npos;) {
            at += 17;
            const std::size_t digits = bytes.find_first_not_of("0123456789", at);
            // Only the sheets' streams hold /Length alone.
            if (bytes.compare(digits, 11, ">>\rstream\r\n") != 0) continue;
            ++streams;
            const std::size_t length = std::stoul(bytes.substr(at, digits - at));
            const std::size_t data = digits + 11;
            EXPECT_TRUE(test::q_balanced(bytes.substr(data, length))) << streams;
            EXPECT_EQ(bytes.substr(data + length, 10), "\rendstream");
        }
        EXPECT_EQ(streams, 2);
        const auto text = test::run_program({"pdftotext", r.out.string(), "-"});
        EXPECT_NE(text.output.find("Job 1 of 2 in.pdf"), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("Job 2 of 2 in.pdf"), std::string::npos) << text.output;
        for (const char* n : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
            EXPECT_NE(text.output.find(std::string(n) + "\n"), std::string::npos) << n;
        }
        const auto fonts = test::run_program({"pdffonts", r.out.string()});
        EXPECT_NE(fonts.output.find("OpenSans-Bold"), std::string::npos) << fonts.output;
        EXPECT_NE(fonts.output.find(" yes "), std::string::npos) << fonts.output;
        EXPECT_TRUE(test::mutool_draw(r.out).exit_code == 0);
    }
}

TEST(single_copy_engine, turned_grid_from_object_streams) {
    auto s = grid_settings();
    s.auto_rotate = true;  // typed counts with automatic rotation turn the grid
    // Two turned columns of 156 mm, a 10 mm gutter and the marks' 7 mm on
    // each side need 336 mm of print width.
    s.sh_wd = "360", s.prt_wd = "350";
    s.duplex = false;
    s.opa = false;
    imposed r;
    impose(r, test::to_form(coloured_pages(4), test::pdf_form::object_streams), s);
    ASSERT_TRUE(r.outcome.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    ASSERT_EQ(r.plan.layout.pmode, 'L');
    const auto cells = single_copy_cells(r.plan.layout, false);
    const auto page = test::render_page(r.out, 1);
    ASSERT_TRUE(page.has_value());
    for (std::size_t k = 0; k < 4; ++k) {
        const double x = cells[k].x, y = cells[k].y;
        const int p = page_index(r, r.plan.sides[0][k]);
        ASSERT_GE(p, 0);
        EXPECT_TRUE(near_colour(page->at_point(x + page_h / 2, y + page_w / 2), palette[p])) << k;
        // A quarter turn clockwise puts the head on the right.
        EXPECT_TRUE(is_dark(page->at_point(x + page_h - 10, y + page_w - 10))) << k;
        EXPECT_FALSE(is_dark(page->at_point(x + 10, y + page_w - 10))) << k;
    }
}

TEST(single_copy_engine, manual_layout_with_page_cut_marks) {
    auto s = grid_settings();
    s.layout = "R P2 L1";
    s.duplex = false;
    s.opa = false;
    imposed r;
    impose(r, coloured_pages(3), s);
    ASSERT_TRUE(r.outcome.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto& cells = r.plan.layout.front;
    ASSERT_EQ(cells.size(), 3u);
    const auto page = test::render_page(r.out, 1);
    ASSERT_TRUE(page.has_value());
    for (std::size_t k = 0; k < 3; ++k) {
        const double x = cells[k].x, y = cells[k].y;
        const bool turned = cells[k].angle != 0;
        const double w = turned ? page_h : page_w, h = turned ? page_w : page_h;
        const int p = page_index(r, r.plan.sides[0][k]);
        EXPECT_TRUE(near_colour(page->at_point(x + w / 2, y + h / 2), palette[p])) << k;
        const double hx = turned ? x + w - 10 : x + 10;
        EXPECT_TRUE(is_dark(page->at_point(hx, y + h - 10))) << k;
    }
    // The page cut marks below the first page, in line with its left trim line.
    EXPECT_TRUE(is_dark(page->darkest_near(cells[0].x + pt(3), cells[0].y - pt(4.5), 1)));
}

TEST(single_copy_engine, plate_puts_the_sheet_on_the_plate) {
    app_state state;
    state.pref_unit = "mm";
    fixed_clock clock;
    single_copy_engine engine(state, clock);
    engine.settings() = grid_settings();
    engine.plate().name = "SM 74";
    engine.plate().pl_x = 400, engine.plate().pl_y = 510, engine.plate().pl_o = 10, engine.plate().pl_g = 10;
    engine.plate().sheet_outline = engine.plate().side_lay = true;
    engine.plate().plate_desc = "Plate [page] [date]";
    test::temp_folder dir;
    const auto in = dir / "in.pdf";
    const auto input = coloured_pages(8);
    test::write_bytes(in, input);
    test::recording_user_port user;
    ASSERT_TRUE(engine.analyze(input, user));
    const auto outcome = engine.write_pdf(in, dir / "in_single.pdf", user);
    ASSERT_TRUE(outcome.written);
    EXPECT_QPDF_CHECK_OK(dir / "in_single.pdf");
    const auto sizes = test::pdfinfo_page_sizes(dir / "in_single.pdf");
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].width, 1133.86, 0.01);
    const auto text = test::run_program({"pdftotext", (dir / "in_single.pdf").string(), "-"});
    EXPECT_NE(text.output.find("Plate 2"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("05-03-2026"), std::string::npos) << text.output;

    // A sheet larger than the plate stops the file.
    engine.plate().pl_y = 470;
    std::filesystem::remove(dir / "in_single.pdf");
    EXPECT_FALSE(engine.write_pdf(in, dir / "in_single.pdf", user).written);
    EXPECT_EQ(user.messages.back(), "Sheet size exceeds Plate size.");
    EXPECT_FALSE(std::filesystem::exists(dir / "in_single.pdf"));
}

// One blue A4 page.
std::string blue_a4() {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 595.28, 841.89};
    p.content = "0 0 1 rg 0 0 595.28 841.89 re f";
    b.add_page(p);
    return b.build();
}

// The first and last heights (points, from the page's bottom edge) at which
// the column x holds anything but white, scanning a 72 dpi rendering.
std::pair<double, double> inked_span(const test::rendered_page& page, double x) {
    double low = -1, high = -1;
    for (int y = 0; y < page.height; ++y) {
        if (is_white(page.at_point(x, y + 0.5))) continue;
        if (low < 0) low = y;
        high = y + 1;
    }
    return {low, high};
}

single_copy_settings one_a4_settings() {
    auto s = single_copy_defaults(unit::mm);  // sheet 320 by 475 mm
    s.rows = "1", s.columns = "1", s.auto_rotate = false, s.duplex = false;
    s.cut_marks = false, s.opa = false;
    return s;
}

TEST(single_copy_engine, bottom_margin_is_the_bottom_rows_height_above_the_sheet_edge) {
    struct row {
        const char* bottom;
        double low_mm;  // the page's lower edge above the sheet's
    };
    // The print area starts 12.5 mm above the sheet's foot: the least
    // bottom margin without marks.
    const row rows[] = {{"20", 20}, {"12.5", 12.5}, {"", (475 - 297) / 2.0}};
    {
        auto s = one_a4_settings();
        s.top_margin = "0";
        imposed out;
        impose(out, blue_a4(), s);
        EXPECT_FALSE(out.outcome.written);
        ASSERT_FALSE(out.user.messages.empty());
        EXPECT_EQ(out.user.messages.back(),
                  "Bottom margin \"0\" puts the pages outside the print area; the least is 12.5 mm.");
    }
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("Bottom ") + r.bottom);
        auto s = one_a4_settings();
        s.top_margin = r.bottom;
        imposed out;
        impose(out, blue_a4(), s);
        ASSERT_TRUE(out.outcome.written);
        EXPECT_QPDF_CHECK_OK(out.out);
        const auto page = test::render_page(out.out, 1);
        ASSERT_TRUE(page.has_value());
        // The page stands centred across the sheet, so its middle column
        // holds nothing but the page itself.
        const auto [low, high] = inked_span(*page, pt(160));
        EXPECT_NEAR(low, pt(r.low_mm), 1.0);
        EXPECT_NEAR(high, pt(r.low_mm) + 841.89, 1.0);
        EXPECT_TRUE(near_colour(page->at_point(pt(160), pt(r.low_mm) + 420), {0, 0, 1}));
    }
}

// Typed margins keep their edges: each sheet holds only the cards that end
// inside the print area beside them, each whole, and a margin that leaves
// no room for a card writes nothing. Counts worked by hand for 48 cards of
// 90 x 55 mm in a print area of 315 x 450 mm centred on a 320 x 475 mm
// sheet (from 2.5 to 317.5 mm across, 12.5 to 462.5 mm up), no gutters or
// marks.
TEST(single_copy_engine, typed_margins_keep_every_card_whole_on_the_sheet) {
    test::pdf_builder b;
    for (int i = 0; i < 48; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 255.12, 155.91};
        p.content = "0 0 1 rg 0 0 255.12 155.91 re f";
        b.add_page(p);
    }
    const std::string cards = b.build();
    struct row {
        const char* left;
        const char* bottom;
        std::int64_t per_sheet;
    };
    const row rows[] = {
        {"", "", 24},           // 3 columns of 90 and 8 rows of 55
        {"60", "", 16},         // 257.5 mm beside the margin holds 2 columns
        {"140", "", 8},         // 177.5 mm holds 1 column
        {"", "400", 3},         // 62.5 mm above it holds 1 row
        {"227.5", "407.5", 1},  // exactly one card
    };
    const double sheet_w = 907.09, sheet_h = 1346.46, card_w = 255.12, card_h = 155.91;
    static const std::regex copy(R"(q 1 0 0 1 (-?[0-9.]+) (-?[0-9.]+) cm q \r/P[0-9]+ Do Q)");
    for (const auto& k : rows) {
        SCOPED_TRACE(std::string("left ") + k.left + ", bottom " + k.bottom);
        auto s = single_copy_defaults(unit::mm);
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "315", s.prt_ht = "450";
        s.xg = s.yg = "0";
        s.auto_rotate = false, s.duplex = false, s.cut_marks = false;
        s.left_margin = k.left, s.top_margin = k.bottom;
        imposed r;
        impose(r, cards, s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_TRUE(r.user.questions.empty());
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto sheets = test::pdfinfo_page_sizes(r.out);
        EXPECT_EQ(std::int64_t(sheets.size()), 48 / k.per_sheet);
        const std::string bytes = test::read_bytes(r.out);
        std::int64_t placed = 0;
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), copy); it != std::sregex_iterator();
             ++it, ++placed) {
            // Corners are written to two decimals, so a card's edge may
            // stand a hundredth of a point from the line it ends on.
            const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
            EXPECT_GE(x, -0.02);
            EXPECT_GE(y, -0.02);
            EXPECT_LE(x + card_w, sheet_w + 0.02);
            EXPECT_LE(y + card_h, sheet_h + 0.02);
            if (*k.left) {
                EXPECT_GE(x, pt(std::stod(k.left)) - 0.02);
            }
            if (*k.bottom) {
                EXPECT_GE(y, pt(std::stod(k.bottom)) - 0.02);
            }
            EXPECT_LE(x + card_w, pt(317.5) + 0.02);
            EXPECT_LE(y + card_h, pt(462.5) + 0.02);
        }
        EXPECT_EQ(placed, 48);
        // Rendered, the first sheet shows its cards whole: as much blue as
        // they cover, give or take their edge pixels.
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page.has_value());
        const double n = double(k.per_sheet);
        EXPECT_NEAR(double(page->inked_pixels()), n * card_w * card_h, n * 2 * (card_w + card_h));
    }
    for (const auto& [left, bottom, named] :
         {std::tuple{"320", "", "Left margin \"320\""}, std::tuple{"", "421", "Bottom margin \"421\""},
          std::tuple{"265", "", "Left margin \"265\""}, std::tuple{"", "410", "Bottom margin \"410\""}}) {
        auto s = single_copy_defaults(unit::mm);
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "315", s.prt_ht = "450";
        s.duplex = false, s.cut_marks = false;
        s.left_margin = left, s.top_margin = bottom;
        imposed r;
        impose(r, cards, s);
        EXPECT_FALSE(r.outcome.written);
        EXPECT_FALSE(std::filesystem::exists(r.out));
        ASSERT_FALSE(r.user.messages.empty());
        EXPECT_EQ(r.user.messages.back(), std::string(named) + " leaves no room for a page on the sheet.");
    }
}

TEST(single_copy_engine, plate_hangs_the_block_below_the_gripper_margin) {
    auto s = one_a4_settings();
    s.cut_marks = true, s.bleed_offset = "2", s.bleed_length = "5";  // 7 mm of mark space
    single_copy_plate plate;
    plate.name = "SM 74";
    plate.pl_x = 400, plate.pl_y = 510, plate.pl_o = 10, plate.pl_g = 10;
    imposed out;
    impose(out, blue_a4(), s, true, plate);
    ASSERT_TRUE(out.outcome.written);
    EXPECT_QPDF_CHECK_OK(out.out);
    const auto page = test::render_page(out.out, 1);
    ASSERT_TRUE(page.has_value());
    ASSERT_NEAR(page->height, 1445.67, 1);  // the plate
    // The sheet's top edge stands at 10 + 475 mm on the plate; the page's top
    // edge hangs the gripper margin and the mark space below it. Scanning
    // from the top: the colour patches below the sheet share the column.
    const double x = pt(200);
    double top = -1;
    for (int y = page->height - 1; y >= 0 && top < 0; --y) {
        if (!is_white(page->at_point(x, y + 0.5))) top = y + 1;
    }
    EXPECT_NEAR(top, pt(10 + 475 - 10 - 7), 1.0);
    EXPECT_TRUE(near_colour(page->at_point(x, pt(468) - 420), {0, 0, 1}));
    // With OPA marks the plate leaves the grid where the layout put it.
    s.opa = true, s.s_margin = "4.5", s.t_margin = "14.5";
    imposed opa;
    impose(opa, blue_a4(), s, true, plate);
    ASSERT_TRUE(opa.outcome.written);
    const auto centred = test::render_page(opa.out, 1);
    ASSERT_TRUE(centred.has_value());
    EXPECT_TRUE(is_white(centred->at_point(x, pt(468) - 3)));
    EXPECT_TRUE(near_colour(centred->at_point(x, pt(10 + 475 / 2.0)), {0, 0, 1}));
}

TEST(single_copy_engine, fit_counts_stay_for_the_next_file) {
    app_state state;
    state.pref_unit = "mm";
    fixed_clock clock;
    single_copy_engine engine(state, clock);
    auto& s = engine.settings();
    s.fit_page = true, s.page_number = true, s.duplex = false;
    test::temp_folder dir;
    const auto in = dir / "in.pdf";
    const auto input = coloured_pages(6);
    test::write_bytes(in, input);
    test::recording_user_port user;
    user.answers = {true, true};
    ASSERT_TRUE(engine.analyze(input, user));
    ASSERT_TRUE(engine.write_pdf(in, dir / "in_single.pdf", user).written);
    EXPECT_QPDF_CHECK_OK(dir / "in_single.pdf");
    EXPECT_FALSE(s.rows.empty());
    EXPECT_FALSE(s.columns.empty());
    EXPECT_FALSE(s.auto_rotate);
}

// Comment lines in the source's catalog, trailer, page, resource and font
// dictionaries end where they ended: the page's text is on the sheet.
TEST(single_copy_engine, comments_in_source_dictionaries_keep_the_page_whole) {
    for (const auto form : {test::commented_form::classic, test::commented_form::xref_stream,
                            test::commented_form::object_stream}) {
        SCOPED_TRACE(test::commented_form_name(form));
        auto s = grid_settings();
        s.rows = "1", s.columns = "1";
        s.duplex = false;
        s.opa = false;
        imposed r;
        impose(r, test::commented_page_pdf(form), s);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width, 907.09, 0.01);  // the sheet, not the source page
        const auto text = test::run_program({"pdftotext", r.out.string(), "-"});
        EXPECT_NE(text.output.find(test::commented_page_words), std::string::npos) << text.output;
    }
}

TEST(single_copy_engine, catalog_drops_bookmarks_and_structure_and_points_at_the_sheets) {
    for (const test::pdf_form form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        auto s = grid_settings();
        s.duplex = false;
        s.opa = false;
        imposed r;
        const std::string input = test::to_form(pages_with_catalog_extras(8), form);
        // With Ignore Bookmarks cleared the outlines still go: single copy never carries bookmarks.
        impose(r, input, s, false);
        ASSERT_TRUE(r.outcome.written) << (r.user.messages.empty() ? "" : r.user.messages.back());
        EXPECT_QPDF_CHECK_OK(r.out);

        const auto source = test::qpdf_json(r.dir / "in.pdf");
        const auto doc = test::qpdf_json(r.out);
        ASSERT_TRUE(source.has_value());
        ASSERT_TRUE(doc.has_value());
        // The source's catalog is carried, less what the sheets cannot keep.
        const std::string root = test::qpdf_object(*doc, "trailer")["/Root"].text;
        const test::json_value& catalog = test::qpdf_object(*doc, root);
        const test::json_value& source_catalog =
            test::qpdf_object(*source, test::qpdf_object(*source, "trailer")["/Root"].text);
        EXPECT_EQ(catalog["/Type"].text, "/Catalog");
        ASSERT_TRUE(source_catalog.has("/Outlines"));
        ASSERT_TRUE(source_catalog.has("/StructTreeRoot"));
        EXPECT_FALSE(catalog.has("/Outlines"));
        EXPECT_FALSE(catalog.has("/StructTreeRoot"));
        for (const char* kept : {"/PageLabels", "/Names", "/Type"}) {
            ASSERT_TRUE(source_catalog.has(kept)) << kept;
            EXPECT_TRUE(catalog.has(kept)) << kept;
        }
        // The tagged mark goes with the tree (it held nothing else), and
        // the bookmarks panel with the outline.
        ASSERT_TRUE(source_catalog.has("/MarkInfo"));
        EXPECT_FALSE(catalog.has("/MarkInfo"));
        ASSERT_EQ(source_catalog["/PageMode"].text, "/UseOutlines");
        EXPECT_FALSE(catalog.has("/PageMode"));
        // qpdf follows the kept entries: the source's labels number the
        // sheets, the names tree is still there, and no bookmark is left.
        const test::json_value& source_labels = (*source)["pagelabels"];
        ASSERT_EQ(source_labels.items.size(), 1u);
        EXPECT_EQ(source_labels.items[0]["label"]["/S"].text, "/r");
        const test::json_value& labels = (*doc)["pagelabels"];
        ASSERT_EQ(labels.items.size(), 1u);
        EXPECT_EQ(labels.items[0]["label"]["/S"].text, "/r");
        EXPECT_TRUE(test::qpdf_object(*doc, test::qpdf_object(*doc, catalog["/Names"].text)["/Dests"].text)
                        .has("/Names"));
        EXPECT_TRUE((*doc)["outlines"].items.empty());

        // /Pages names a new tree, of the two sheets where the source's
        // held its eight pages, and that tree holds the sheets qpdf finds,
        // in order.
        EXPECT_EQ(test::qpdf_resolved(*source, source_catalog["/Pages"])["/Count"].number, 8);
        const std::string tree = catalog["/Pages"].text;
        const test::json_value& pages = test::qpdf_object(*doc, tree);
        EXPECT_EQ(pages["/Type"].text, "/Pages");
        EXPECT_EQ(pages["/Count"].number, 2);
        const test::json_value& sheets = (*doc)["pages"];
        ASSERT_EQ(sheets.items.size(), 2u);
        ASSERT_EQ(pages["/Kids"].items.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(pages["/Kids"].items[k].text, sheets.items[k]["object"].text) << k;
            EXPECT_EQ(test::qpdf_object(*doc, sheets.items[k]["object"].text)["/Parent"].text, tree) << k;
        }
    }
}

TEST(single_copy_engine, an_open_action_at_a_source_page_opens_the_sheet_that_shows_it) {
    // The source pages become form objects on the sheets: an open action
    // that names one opens the sheet that shows it, never an object that is
    // no page.
    const struct {
        const char* name;
        std::string action;  // "P" stands for the first page's reference
    } cases[] = {
        {"destination in place", "[P /XYZ 0 425 0]"},
        {"go-to action", "<< /S /GoTo /D [P /Fit] >>"},
        {"script", "<< /S /JavaScript /JS (app.alert\\(1\\);) >>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::pdf_builder b;
        add_coloured_pages(b, 4);
        std::string action = c.action;
        if (const auto at = action.find('P'); at != std::string::npos)
            action.replace(at, 1, ref(b.page_numbers().front()));
        b.set_catalog_extra("/OpenAction " + action + " /PageMode /UseNone");
        auto s = grid_settings();
        s.duplex = false;
        imposed r;
        impose(r, b.build(), s);
        ASSERT_TRUE(r.outcome.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto doc = test::qpdf_json(r.out);
        ASSERT_TRUE(doc.has_value());
        const test::json_value& catalog =
            test::qpdf_object(*doc, test::qpdf_object(*doc, "trailer")["/Root"].text);
        EXPECT_TRUE(catalog.has("/OpenAction"));
        const std::vector<std::string> pages = test::qpdf_pages(*doc);
        for (const std::string& target : test::destination_targets(*doc))
            EXPECT_NE(std::find(pages.begin(), pages.end(), target), pages.end()) << target << " is no page";
        EXPECT_EQ(catalog["/PageMode"].text, "/UseNone");
    }
}

// A manual layout is laid out on each file's page size: of several files the
// refusal of a file whose pages it does not fit names that file (it showed
// the same box for each, naming none), a file it fits is written between
// them, and the run's summary follows the last refusal. Of one file the
// refusal is the layout's alone. 9 turned A4 cells need 9 x 297 mm across
// a print width of 315; 9 turned 50 x 30 mm cards need 270.
TEST(single_copy_engine, of_several_files_a_layout_a_file_does_not_fit_names_the_file) {
    const std::string refused =
        "Manual Layout \"1x9\": 9 columns of 297 mm need 2673 mm; the print width is 315 mm.";
    const auto pages_of = [](int count, double w_mm, double h_mm) {
        test::pdf_builder b;
        test::page_spec p;
        p.media = test::box{0, 0, w_mm / 25.4 * 72, h_mm / 25.4 * 72};
        for (int i = 0; i < count; ++i) b.add_page(p);
        return b.build();
    };
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", pages_of(2, 210, 297));
    // Both sides of a sheet filled: no blank cell is asked for.
    test::write_bytes(dir / "b.pdf", pages_of(18, 50, 30));
    test::write_bytes(dir / "c.pdf", pages_of(1, 210, 297));
    const auto tools = tools::builtin_tools();
    {
        test::recording_user_port user;
        scripts::run_step_on_all(tools, "single_copy", "layout~1x9",
                                 {dir / "a.pdf", dir / "b.pdf", dir / "c.pdf"}, user);
        ASSERT_EQ(user.messages.size(), 3u);
        EXPECT_EQ(user.messages[0], "a.pdf: " + refused);
        EXPECT_EQ(user.messages[1], "c.pdf: " + refused);
        EXPECT_NE(user.messages[2].find('3'), std::string::npos) << user.messages[2];
        EXPECT_QPDF_CHECK_OK(dir / "b_single.pdf");
        EXPECT_FALSE(std::filesystem::exists(dir / "a_single.pdf"));
        EXPECT_FALSE(std::filesystem::exists(dir / "c_single.pdf"));
    }
    test::recording_user_port alone;
    scripts::run_step_on_all(tools, "single_copy", "layout~1x9", {dir / "c.pdf"}, alone);
    EXPECT_EQ(alone.messages, std::vector<std::string>{refused});
}

TEST(single_copy_engine, refusals_leave_no_file) {
    // Pages of two sizes.
    test::pdf_builder b;
    b.add_page({});
    test::page_spec other;
    other.media = test::box{0, 0, 300, 300};
    b.add_page(other);
    app_state state;
    state.pref_unit = "mm";
    fixed_clock clock;
    single_copy_engine engine(state, clock);
    test::recording_user_port user;
    ASSERT_TRUE(engine.analyze(b.build(), user));
    EXPECT_FALSE(engine.check_file(user));
    // 300 pt is 105.83 mm; the tie goes to page 1's 612 x 792 pt.
    EXPECT_EQ(
        user.messages.back(),
        "Cannot impose file with different page sizes: page 2 is 105.83 x 105.83 mm, the others 215.9 x "
        "279.4 mm."
        "\rPlease use Scale or Resize module to set all pages to maximum or minimum size.");

    // Blank cells declined.
    imposed r;
    auto s = grid_settings();
    s.duplex = false;
    impose(r, coloured_pages(3), s);
    EXPECT_FALSE(r.outcome.written);
    ASSERT_EQ(r.user.questions.size(), 1u);
    EXPECT_EQ(r.user.messages.back(), "Please add 1 blank.");
    EXPECT_FALSE(std::filesystem::exists(r.out));

    // A page (100 by 150 mm) that fits the sheet but the print area neither way.
    imposed small;
    auto area = single_copy_defaults(unit::mm);
    area.prt_wd = "120", area.prt_ht = "120";
    impose(small, coloured_pages(2), area);
    EXPECT_FALSE(small.outcome.written);
    ASSERT_FALSE(small.user.messages.empty());
    EXPECT_EQ(small.user.messages.back(),
              "Page size exceeds print area size.\rPage size : 100x150\rPrint size : 120x120");
    EXPECT_TRUE(small.user.questions.empty());
    EXPECT_FALSE(std::filesystem::exists(small.out));
}

// Cards of 96 x 61 mm (90 x 55 with 3 mm of bleed), `count` of them.
std::string bled_cards(int count) {
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 96 / 25.4 * 72, 61 / 25.4 * 72};
    for (int i = 0; i < count; ++i) b.add_page(p);
    return b.build();
}

// The room kept for the cut marks (3 mm long, 1 mm off the card: 4 mm on
// each side of the block) is named where it keeps the card off the print
// area, and where it costs the sheet cards; counted by hand.
TEST(single_copy_engine, the_cut_marks_room_is_named_where_it_costs_pages) {
    const struct {
        const char* what;
        std::string line;
        std::string said;
        bool written;
    } rows[] = {
        {"a print area the card fills", "prt_wd~96|prt_ht~61|bleed~3|bleed_length~3|bleed_offset~1",
         "Page size exceeds print area size.\rPage size : 96x61\rPrint size : 96x61\rPage size with cut "
         "marks : 104x69",
         false},
        // 3 x 7 cards fill 288 x 427; with 8 mm of marks across and up 2 x 6
        // stand upright (200 x 374), 4 x 4 turned (252 x 392). 32 cards are
        // one sheet, two sides of 16.
        {"a print area of exactly 3 x 7 cards", "prt_wd~288|prt_ht~427|bleed~3|bleed_length~3|bleed_offset~1",
         "Single Copy cards_single.pdf file created.\rTurn over the side edge.\rThe room kept for the cut "
         "marks, "
         "4 mm on each side, "
         "leaves 16 pages "
         "on a sheet; the print area holds 21 without it.",
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        test::temp_folder dir;
        const auto in = dir / "cards.pdf";
        test::write_bytes(in, bled_cards(32));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "single_copy", r.line, {in}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].ok, r.written);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back(), r.said);
        EXPECT_EQ(std::filesystem::exists(dir / "cards_single.pdf"), r.written);
        if (!r.written) continue;
        EXPECT_QPDF_CHECK_OK(dir / "cards_single.pdf");
        EXPECT_EQ(test::pdfinfo_page_sizes(dir / "cards_single.pdf").size(), 2u);
    }
}

TEST(single_copy_engine, headless_host_runs_the_step) {
    test::temp_folder dir;
    const auto in = dir / "job.pdf";
    test::write_bytes(in, coloured_pages(8));
    test::recording_user_port user;
    auto s = grid_settings();
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "single_copy",
                                               single_copy_settings_line(s), {in}, user);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].ok) << run.reports[0].text;
    EXPECT_EQ(run.reports[0].output.filename(), "job_single.pdf");
    EXPECT_QPDF_CHECK_OK(dir / "job_single.pdf");
}

}  // namespace
}  // namespace orvane
