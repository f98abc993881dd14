// The cell of a tool that lays every page of a file at one size is the
// size most pages share (the first page's among sizes as many share), so a
// cover a rounding or a point a side off its body moves no page of the
// body: each page of the cell's size prints whole exactly where a file of
// that size alone puts it, and a page off by up to a point a side prints
// centred there, clipped to the cell where it passes it. A page further
// off is refused by its number and both sizes. Read from the finished
// piece (each form's box through the matrices in force, and what of it the
// clip lets print), against insets and texts worked out by hand.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double pt_mm(double pt) { return pt * 25.4 / 72; }

// A4 as most producers write it, points.
constexpr double a4_w = 595.28, a4_h = 841.89;

struct page_shape {
    double w = a4_w, h = a4_h;  // points, as the page stands
    int turn = 0;               // its stored /Rotate
    double crop = 0;            // its MediaBox reaches this far past its CropBox on every side
};

struct tool_row {
    const char* word;
    const char* line;
    // The cell is the size most pages of each sheet share (Multiple Copies'
    // Work & Turn and Work & Tumble, two pairs of A4 a sheet here), not of
    // the whole file.
    bool sheet_wise = false;
};
const tool_row tools_rows[] = {
    {"single_copy", "duplex~0"},
    {"single_copy", "duplex~1"},
    {"signature", ""},
    {"centre_pin", ""},
    {"ups", "sh_wd~457.2|sh_ht~635|prt_wd~444.5|prt_ht~622.3|turn~1", true},
    {"ups", "sh_wd~457.2|sh_ht~635|prt_wd~444.5|prt_ht~622.3|tumble~1", true},
};

struct imposed {
    std::string said;
    std::vector<fs::path> outputs;
};

imposed run(const tool_row& t, const fs::path& in) {
    test::recording_user_port user;
    user.answers = {true, true, true, true};
    const auto r = scripts::run_step_on_each(tools::builtin_tools(), t.word, t.line, {in}, user);
    imposed out;
    out.said = r.error;
    for (const auto& rep : r.reports) {
        out.said += rep.text;
        if (rep.ok && !rep.output.empty()) out.outputs.push_back(rep.output);
    }
    return out;
}

std::string cards_of(const std::vector<page_shape>& pages) {
    std::vector<std::pair<double, double>> mm;
    std::vector<int> turns;
    std::vector<double> crops;
    for (const page_shape& p : pages) {
        mm.emplace_back(pt_mm(p.w), pt_mm(p.h));
        turns.push_back(p.turn);
        crops.push_back(p.crop);
    }
    return test::sized_cards(mm, false, turns, crops);
}

// Eight A4 pages with page k (from 1) as `shape` for each change given.
std::vector<page_shape> a4_with(std::initializer_list<std::pair<int, page_shape>> changes) {
    std::vector<page_shape> pages(8);
    for (const auto& [k, shape] : changes) pages[std::size_t(k - 1)] = shape;
    return pages;
}

page_shape sized(double w, double h, int turn = 0, double crop = 0) { return {w, h, turn, crop}; }

struct laid_row {
    const char* what;
    std::vector<page_shape> pages;
    page_shape cell;  // the size the cell takes
    // Of four pages a sheet, each sheet's pages share that size most.
    bool every_sheet = true;
};

const laid_row laid_rows[] = {
    {"every page A4", a4_with({}), {}},
    {"page 1 alone a rounding off (595 x 842)", a4_with({{1, sized(595, 842)}}), {}},
    {"page 1 alone a point a side smaller", a4_with({{1, sized(a4_w - 2, a4_h - 2)}}), {}},
    {"page 1 alone a point a side larger", a4_with({{1, sized(a4_w + 2, a4_h + 2)}}), {}},
    {"page 1 alone a point a side wider, a rounding shorter",
     a4_with({{1, sized(a4_w + 2, a4_h - 0.11)}}),
     {}},
    {"a middle page a point a side larger", a4_with({{5, sized(a4_w + 2, a4_h + 2)}}), {}},
    {"a middle page a point a side smaller", a4_with({{4, sized(a4_w - 2, a4_h - 2)}}), {}},
    // Page 1 and page 4 as far apart as the rule lets either pass the cell:
    // each is a point off the cell, two off each other.
    {"page 1 a point larger, page 4 a point smaller",
     a4_with({{1, sized(a4_w + 2, a4_h + 2)}, {4, sized(a4_w - 2, a4_h - 2)}}),
     {}},
    // Four and four: the first page's size.
    {"two sizes tied, page 1's the A4",
     {sized(a4_w, a4_h), sized(a4_w - 2, a4_h - 2), sized(a4_w, a4_h), sized(a4_w - 2, a4_h - 2),
      sized(a4_w, a4_h), sized(a4_w - 2, a4_h - 2), sized(a4_w, a4_h), sized(a4_w - 2, a4_h - 2)},
     {}},
    {"two sizes tied, page 1's the smaller",
     {sized(a4_w - 2, a4_h - 2), sized(a4_w, a4_h), sized(a4_w - 2, a4_h - 2), sized(a4_w, a4_h),
      sized(a4_w - 2, a4_h - 2), sized(a4_w, a4_h), sized(a4_w - 2, a4_h - 2), sized(a4_w, a4_h)},
     sized(a4_w - 2, a4_h - 2)},
    // Three and three, page 1 of neither: the size met first.
    {"a tie page 1 is in neither of",
     {sized(595, 842), sized(a4_w + 1, a4_h + 1), sized(a4_w + 1, a4_h + 1), sized(a4_w, a4_h),
      sized(a4_w, a4_h), sized(a4_w, a4_h), sized(a4_w + 1, a4_h + 1), sized(595, 842)},
     sized(a4_w + 1, a4_h + 1),
     false},
    {"the body smaller, one A4 page among them",
     {sized(a4_w, a4_h), sized(a4_w - 2, a4_h - 2), sized(a4_w - 2, a4_h - 2), sized(a4_w - 2, a4_h - 2),
      sized(a4_w - 2, a4_h - 2), sized(a4_w - 2, a4_h - 2), sized(a4_w - 2, a4_h - 2),
      sized(a4_w - 2, a4_h - 2)},
     sized(a4_w - 2, a4_h - 2)},
    // A page stored turned stands as it is shown: its MediaBox is landscape.
    {"page 1 stored turned 90, a point a side smaller as it stands",
     a4_with({{1, sized(a4_w - 2, a4_h - 2, 90)}}),
     {}},
    {"page 1 stored turned 180, a point a side larger", a4_with({{1, sized(a4_w + 2, a4_h + 2, 180)}}), {}},
    {"page 1 stored turned 270, a rounding off", a4_with({{1, sized(595, 842, 270)}}), {}},
    {"every page stored turned 90, page 3 a point a side larger",
     {sized(a4_w, a4_h, 90), sized(a4_w, a4_h, 90), sized(a4_w + 2, a4_h + 2, 90), sized(a4_w, a4_h, 90),
      sized(a4_w, a4_h, 90), sized(a4_w, a4_h, 90), sized(a4_w, a4_h, 90), sized(a4_w, a4_h, 90)},
     {}},
    // The page's size is its CropBox's, wherever its MediaBox reaches.
    {"page 1 cropped to A4 from a larger MediaBox", a4_with({{1, sized(a4_w, a4_h, 0, 20)}}), {}},
    {"page 1 cropped a point a side smaller", a4_with({{1, sized(a4_w - 2, a4_h - 2, 0, 1)}}), {}},
    {"every page cropped, page 6 a point a side larger, stored turned 90",
     {sized(a4_w, a4_h, 0, 9), sized(a4_w, a4_h, 0, 9), sized(a4_w, a4_h, 0, 9), sized(a4_w, a4_h, 0, 9),
      sized(a4_w, a4_h, 0, 9), sized(a4_w + 2, a4_h + 2, 90, 9), sized(a4_w, a4_h, 0, 9),
      sized(a4_w, a4_h, 0, 9)},
     {}},
};

struct rect4 {
    double x0, y0, x1, y1;
};
std::string text_of(const rect4& r) {
    return std::to_string(r.x0) + ".." + std::to_string(r.x1) + " x " + std::to_string(r.y0) + ".." +
           std::to_string(r.y1);
}
void expect_rect(const rect4& got, const rect4& want, const char* what) {
    constexpr double tol = 0.02;
    EXPECT_TRUE(std::fabs(got.x0 - want.x0) < tol && std::fabs(got.y0 - want.y0) < tol &&
                std::fabs(got.x1 - want.x1) < tol && std::fabs(got.y1 - want.y1) < tol)
        << what << " " << text_of(got) << ", wanted " << text_of(want);
}

TEST(cell_of_most_pages, every_page_prints_centred_in_the_cell_most_pages_share) {
    for (const laid_row& row : laid_rows) {
        for (const tool_row& t : tools_rows) {
            if (t.sheet_wise && !row.every_sheet) continue;
            SCOPED_TRACE(std::string(row.what) + ", " + t.word + " \"" + t.line + "\"");
            test::temp_folder dir;
            fs::create_directory(dir / "cell");
            const fs::path in = dir / "pages.pdf", cells_in = dir / "cell" / "pages.pdf";
            test::write_bytes(in, cards_of(row.pages));
            // The places: the same run on a file of the cell's size alone.
            test::write_bytes(
                cells_in, cards_of(std::vector<page_shape>(row.pages.size(), sized(row.cell.w, row.cell.h))));
            const imposed cells = run(t, cells_in), got = run(t, in);
            ASSERT_EQ(cells.outputs.size(), 1u) << cells.said;
            ASSERT_EQ(got.outputs.size(), 1u) << got.said;
            EXPECT_QPDF_CHECK_OK(got.outputs[0]);
            const auto want = test::placed_cards(cells.outputs[0]);
            const auto file = test::placed_cards(got.outputs[0]);
            ASSERT_TRUE(want.faults.empty()) << want.faults.front();
            ASSERT_TRUE(file.faults.empty()) << file.faults.front();
            ASSERT_EQ(file.sheets.size(), want.sheets.size());
            int seen = 0;
            for (std::size_t s = 0; s < file.sheets.size(); ++s) {
                ASSERT_EQ(file.sheets[s].size(), want.sheets[s].size()) << "sheet " << s + 1;
                for (std::size_t k = 0; k < file.sheets[s].size(); ++k) {
                    const auto& c = file.sheets[s][k];
                    const auto& w = want.sheets[s][k];
                    SCOPED_TRACE("sheet " + std::to_string(s + 1) + ", " + c.label);
                    ASSERT_EQ(c.label, w.label);
                    const int n = std::stoi(c.label.substr(1));
                    const page_shape& own = row.pages[std::size_t(n - 1)];
                    // The cell as the sheet lays it, turned a quarter where
                    // its width is the cell's height.
                    const rect4 place{w.x0, w.y0, w.x1, w.y1};
                    const bool across = std::fabs((w.x1 - w.x0) - row.cell.w) > 0.05;
                    const double dx = ((across ? row.cell.h : row.cell.w) - (across ? own.h : own.w)) / 2,
                                 dy = ((across ? row.cell.w : row.cell.h) - (across ? own.w : own.h)) / 2;
                    const rect4 laid{place.x0 + dx, place.y0 + dy, place.x1 - dx, place.y1 - dy};
                    // What prints: the page inside its cell, never past it;
                    // where the one plate prints a back beside its front,
                    // never past its front's place either (the page before
                    // it, centred on the cell as the back is): its front's
                    // box, or the cell where the front passes the cell.
                    rect4 prints{std::max(laid.x0, place.x0), std::max(laid.y0, place.y0),
                                 std::min(laid.x1, place.x1), std::min(laid.y1, place.y1)};
                    const page_shape& front = row.pages[std::size_t(std::max(n - 2, 0))];
                    if (t.sheet_wise && n % 2 == 0 && front.w <= row.cell.w && front.h <= row.cell.h) {
                        const double fx =
                                         ((across ? row.cell.h : row.cell.w) - (across ? front.h : front.w)) /
                                         2,
                                     fy =
                                         ((across ? row.cell.w : row.cell.h) - (across ? front.w : front.h)) /
                                         2;
                        prints = {std::max(prints.x0, place.x0 + fx), std::max(prints.y0, place.y0 + fy),
                                  std::min(prints.x1, place.x1 - fx), std::min(prints.y1, place.y1 - fy)};
                    }
                    expect_rect({c.x0, c.y0, c.x1, c.y1}, laid, "laid");
                    expect_rect({c.sx0, c.sy0, c.sx1, c.sy1}, prints, "prints");
                    ++seen;
                }
            }
            EXPECT_EQ(seen, 8);
        }
    }
}

// A page 1 alone a point a side smaller once moved every page: the cell
// took its size, and each A4 page lost a point a side to the clip. Seen
// on the sheet as poppler draws it: the A4 page's colour reaches its
// corners, and the smaller page 1 leaves a point of white inside them.
TEST(cell_of_most_pages, a_smaller_page_1_leaves_every_other_page_whole_on_the_sheet) {
    test::temp_folder dir;
    const fs::path in = dir / "pages.pdf";
    test::write_bytes(in, cards_of(a4_with({{1, sized(a4_w - 2, a4_h - 2)}})));
    const imposed got = run({"single_copy", "duplex~0"}, in);
    ASSERT_EQ(got.outputs.size(), 1u) << got.said;
    const auto file = test::placed_cards(got.outputs[0]);
    ASSERT_TRUE(file.faults.empty()) << file.faults.front();
    int checked = 0;
    for (std::size_t s = 0; s < file.sheets.size(); ++s) {
        const auto page = test::render_page_sharp(got.outputs[0], int(s) + 1, 288);
        ASSERT_TRUE(page);
        for (const auto& c : file.sheets[s]) {
            SCOPED_TRACE("sheet " + std::to_string(s + 1) + ", " + c.label);
            const bool first = c.label == "F1";
            // Half a point in from the place an A4 page fills: inside an A4
            // page, in the white round page 1.
            const double in_x0 = c.x0 + (first ? -0.5 : 0.5), in_x1 = c.x1 - (first ? -0.5 : 0.5),
                         in_y0 = c.y0 + (first ? -0.5 : 0.5), in_y1 = c.y1 - (first ? -0.5 : 0.5);
            for (const auto& [x, y] : {std::pair{in_x0, in_y0}, std::pair{in_x1, in_y0},
                                       std::pair{in_x0, in_y1}, std::pair{in_x1, in_y1}}) {
                const test::rgb px = page->at_point(x, y);
                const bool white = px.r > 240 && px.g > 240 && px.b > 240;
                EXPECT_EQ(white, first)
                    << "at " << x << ", " << y << ": " << px.r << " " << px.g << " " << px.b;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 8);
}

struct refused_row {
    const char* what;
    std::vector<page_shape> pages;
    const char* first_line;  // in millimetres
};
const std::string resize_line =
    "\rPlease use Scale or Resize module to set all pages to maximum or minimum size.";

const refused_row refused_rows[] = {
    // 597.30 pt is 210.7142 mm; 595.28 x 841.89 pt 210.0016 x 297.0001.
    {"page 1 alone a hair past a point a side", a4_with({{1, sized(a4_w + 2.02, a4_h)}}),
     "Cannot impose file with different page sizes: page 1 is 210.71 x 297 mm, the others 210 x 297 mm."},
    {"a middle page a hair past a point a side", a4_with({{4, sized(a4_w + 2.02, a4_h)}}),
     "Cannot impose file with different page sizes: page 4 is 210.71 x 297 mm, the others 210 x 297 mm."},
    // 593.26 pt is 209.2889 mm.
    {"a middle page a hair short of a point a side smaller", a4_with({{6, sized(a4_w - 2.02, a4_h)}}),
     "Cannot impose file with different page sizes: page 6 is 209.29 x 297 mm, the others 210 x 297 mm."},
    // The first of two pages off is named, the nearer one later in the
    // file included: 605 pt is 213.4306 mm, 597.31 pt 210.7177 mm.
    {"pages 3 and 6 off", a4_with({{3, sized(605, a4_h)}, {6, sized(a4_w + 2.03, a4_h)}}),
     "Cannot impose file with different page sizes: page 3 is 213.43 x 297 mm, page 1 210 x 297 mm."},
    // Page 1 5 pt off the rest: the cell is the rest's, so page 1 is named.
    {"page 1 alone 5 pt off", a4_with({{1, sized(a4_w - 5, a4_h - 5)}, {6, sized(a4_w + 2, a4_h + 2)}}),
     "Cannot impose file with different page sizes: page 1 is 208.24 x 295.24 mm, the others 210 x 297 mm."},
    {"a page standing turned among upright ones", a4_with({{3, sized(a4_h, a4_w)}}),
     "Cannot impose file with different page sizes: page 3 is 297 x 210 mm, the others 210 x 297 mm."},
    // Stored turned a quarter on a portrait MediaBox: it stands landscape.
    {"a page of the body's MediaBox stored turned 90", a4_with({{2, sized(a4_h, a4_w, 90)}}),
     "Cannot impose file with different page sizes: page 2 is 297 x 210 mm, the others 210 x 297 mm."},
    // Four and four: the first page's size is the cell.
    {"two sizes tied, 5 pt apart",
     {sized(605, 852), sized(a4_w, a4_h), sized(605, 852), sized(a4_w, a4_h), sized(605, 852),
      sized(a4_w, a4_h), sized(605, 852), sized(a4_w, a4_h)},
     "Cannot impose file with different page sizes: page 2 is 210 x 297 mm, page 1 213.43 x 300.57 mm."},
    // A cover 20 pt smaller each way than a body written as 595 x 842 pt:
    // 575 x 822 pt is 202.85 x 289.98 mm, 595 x 842 pt 209.9 x 297.04 mm.
    {"a smaller cover on a body of the other A4 rounding",
     {sized(575, 822), sized(595, 842), sized(595, 842), sized(595, 842), sized(595, 842), sized(595, 842),
      sized(595, 842), sized(595, 842)},
     "Cannot impose file with different page sizes: page 1 is 202.85 x 289.98 mm, the others 209.9 x 297.04 "
     "mm."},
    // Pages 1 and 2 off, each its own way: the cell is page 3's, so it is
    // named by page 3 (605 pt is 213.43 mm, 590.28 pt 208.24 mm).
    {"pages 1 and 2 off", a4_with({{1, sized(605, a4_h)}, {2, sized(a4_w - 5, a4_h)}}),
     "Cannot impose file with different page sizes: page 1 is 213.43 x 297 mm, page 3 210 x 297 mm."},
    // Cropped a hair past a point a side smaller than its MediaBox, which
    // is the body's A4.
    {"page 5 cropped past a point a side", a4_with({{5, sized(a4_w - 2.02, a4_h - 2.02, 0, 1.01)}}),
     "Cannot impose file with different page sizes: page 5 is 209.29 x 296.29 mm, the others 210 x 297 mm."},
};

TEST(cell_of_most_pages, a_page_past_a_point_off_the_cell_is_refused_by_its_number_and_both_sizes) {
    const tool_row refusing[] = {{"single_copy", "duplex~0"}, {"signature", ""}, {"centre_pin", ""}};
    for (const refused_row& row : refused_rows) {
        for (const tool_row& t : refusing) {
            SCOPED_TRACE(std::string(row.what) + ", " + t.word);
            test::temp_folder dir;
            const fs::path in = dir / "pages.pdf";
            test::write_bytes(in, cards_of(row.pages));
            const imposed got = run(t, in);
            EXPECT_TRUE(got.outputs.empty());
            EXPECT_EQ(got.said, std::string(row.first_line) + resize_line);
            std::size_t files_left = 0;
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files_left;
            EXPECT_EQ(files_left, 1u);
        }
    }
}

// In inches the sizes are said in inches: 597.30 pt is 8.2958 in, 595.28 x
// 841.89 pt 8.2678 x 11.6929 in.
TEST(cell_of_most_pages, the_refusal_says_the_sizes_in_the_preferred_unit) {
    test::temp_folder dir;
    const fs::path in = dir / "pages.pdf";
    test::write_bytes(in, cards_of(a4_with({{2, sized(a4_w + 2.02, a4_h)}})));
    for (const tool_row& t :
         {tool_row{"single_copy", "pref_unit~in"}, tool_row{"centre_pin", "pref_unit~in"}}) {
        SCOPED_TRACE(t.word);
        const imposed got = run(t, in);
        EXPECT_TRUE(got.outputs.empty());
        EXPECT_EQ(got.said,
                  "Cannot impose file with different page sizes: page 2 is 8.3 x 11.69 in, the others 8.27 x "
                  "11.69 in." +
                      resize_line);
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Multiple Copies lays a page 5 pt larger than the A4 before it on a sheet
// of its own; the A4 page 5 joins it, centred, and page 6 behind page 5
// passes page 5 by 2 pt a side. Every mode names page 6 against its
// front's box (A4, 210 x 297 mm), never against the sheet's cell from page
// 3, which page 6 is smaller than: 599.28 x 845.89 pt is 211.41 x 298.41
// mm.
TEST(cell_of_most_pages, multiple_copies_names_a_back_against_its_front) {
    test::temp_folder dir;
    const fs::path in = dir / "pages.pdf";
    test::write_bytes(in,
                      cards_of(a4_with({{3, sized(a4_w + 5, a4_h + 5)}, {6, sized(a4_w + 4, a4_h + 4)}})));
    const std::string sheet = "sh_wd~457.2|sh_ht~635|prt_wd~444.5|prt_ht~622.3|";
    for (const char* mode : {"turn~1", "tumble~1", "duplex~1", "mixed~1|duplex~1"}) {
        SCOPED_TRACE(mode);
        const std::string line = sheet + mode;
        const imposed got = run({"ups", line.c_str()}, in);
        EXPECT_TRUE(got.outputs.empty());
        EXPECT_EQ(
            got.said,
            "Cannot impose page 6 of 211.41 x 298.41 mm in its cell of 210 x 297 mm: page 6 is the back of "
            "page 5 and prints in its cell.");
    }
}

}  // namespace
}  // namespace orvane
