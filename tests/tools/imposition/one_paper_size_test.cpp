// A4 as two producers write it (595.28 x 841.89 and 595 x 842 pt) and
// Letter likewise (612 x 792 and 612 x 791.97) meet in one file when a cover
// and a body are merged: every imposition tool imposes such a file, each
// page centred in the cell a page of the first producer's size takes. The
// cells are read from the same run on a file of the first producer's pages
// alone, and every placement from the written files (the forms each sheet
// draws, their boxes through the matrices in force), never from a layout.
// Sizes a hair past the rounding, or a page turned among upright ones, are
// still refused by every tool that needs one size, by its own text.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scripts/headless_host.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double pt_mm(double pt) { return pt * 25.4 / 72; }

struct paper {
    const char* name;
    std::pair<double, double> first, second;  // points, as each producer writes the size
    std::vector<int> turns;                   // each page's /Rotate in turn; none: 0
};
const paper papers[] = {
    {"A4", {595.28, 841.89}, {595, 842}, {}},
    {"Letter", {612, 792}, {612, 791.97}, {}},
    // The second producer's pages stored landscape, turned to stand upright
    // as the first's do: one size as they stand.
    {"A4, the second's stored turned", {595.28, 841.89}, {595, 842}, {0, 90}},
    {"A4, the second's stored turned back", {595.28, 841.89}, {595, 842}, {0, 270}},
};

struct tool_row {
    const char* word;
    const char* line;
};
// Every imposition tool the headless runner drives that lays its pages in
// cells of one size. Manual imposition lays each page where its row puts
// it, and gang-up each size in places of its own, at its own size: neither
// has a cell of one size to centre a page in.
const tool_row tools_rows[] = {
    {"single_copy", "duplex~0"}, {"single_copy", "duplex~1"}, {"ups", "duplex~0"}, {"signature", ""},
    {"centre_pin", ""},          {"ss_perfect", ""},          {"tile", ""},
};

// Pages of `sizes` in turn (points, as each page stands), each its card
// "F1", "F2", ..., turned by `turns` in turn.
std::string cards_of(const std::vector<std::pair<double, double>>& pts, int pages,
                     const std::vector<int>& turns = {}) {
    std::vector<std::pair<double, double>> mm;
    for (int k = 0; k < pages; ++k) {
        const auto& s = pts[std::size_t(k) % pts.size()];
        mm.emplace_back(pt_mm(s.first), pt_mm(s.second));
    }
    return test::sized_cards(mm, false, turns);
}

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

TEST(one_paper_size, pages_a_rounding_apart_are_imposed_each_centred_in_its_cell) {
    constexpr int pages = 8;
    for (const paper& p : papers) {
        for (const tool_row& t : tools_rows) {
            SCOPED_TRACE(std::string(p.name) + ", " + t.word + " \"" + t.line + "\"");
            test::temp_folder dir;
            fs::create_directory(dir / "one");
            fs::create_directory(dir / "two");
            const fs::path one = dir / "one" / "pages.pdf", two = dir / "two" / "pages.pdf";
            test::write_bytes(one, cards_of({p.first}, pages));
            test::write_bytes(two, cards_of({p.first, p.second}, pages, p.turns));
            const imposed cells = run(t, one), got = run(t, two);
            ASSERT_FALSE(cells.outputs.empty()) << cells.said;
            ASSERT_EQ(got.outputs.size(), cells.outputs.size()) << got.said;
            for (std::size_t f = 0; f < got.outputs.size(); ++f) {
                EXPECT_QPDF_CHECK_OK(got.outputs[f]);
                const auto want = test::placed_cards(cells.outputs[f]);
                const auto laid = test::placed_cards(got.outputs[f]);
                ASSERT_TRUE(laid.faults.empty()) << laid.faults.front();
                ASSERT_EQ(laid.sheets.size(), want.sheets.size());
                int seen = 0;
                for (std::size_t s = 0; s < laid.sheets.size(); ++s) {
                    ASSERT_EQ(laid.sheets[s].size(), want.sheets[s].size()) << "sheet " << s + 1;
                    for (std::size_t k = 0; k < laid.sheets[s].size(); ++k) {
                        const auto& c = laid.sheets[s][k];
                        const auto& w = want.sheets[s][k];
                        SCOPED_TRACE("sheet " + std::to_string(s + 1) + ", " + c.label);
                        ASSERT_EQ(c.label, w.label);
                        // The page at its own size, its centre the cell's.
                        const int n = std::stoi(c.label.substr(1));
                        const auto& own = n % 2 == 1 ? p.first : p.second;
                        const double cw = c.x1 - c.x0, ch = c.y1 - c.y0, ww = w.x1 - w.x0;
                        const bool across = std::fabs(ww - p.first.second) < 1;
                        EXPECT_NEAR(across ? ch : cw, own.first, 0.05);
                        EXPECT_NEAR(across ? cw : ch, own.second, 0.05);
                        EXPECT_NEAR((c.x0 + c.x1) / 2, (w.x0 + w.x1) / 2, 0.5);
                        EXPECT_NEAR((c.y0 + c.y1) / 2, (w.y0 + w.y1) / 2, 0.5);
                        ++seen;
                    }
                }
                EXPECT_GT(seen, 0);
            }
        }
    }
}

TEST(one_paper_size, sizes_past_a_rounding_are_refused_by_every_tool_that_needs_one) {
    const std::pair<double, double> a4{210, 297};
    struct file_row {
        const char* what;
        std::string bytes;
        std::string imposed_text;  // the page and both sizes, said by every tool that lays one cell
    };
    // 2.05 pt wider: a point and a hair on each end; 597.33 pt is 210.72 mm.
    const file_row files[] = {
        {"a page a hair past a point a side",
         test::sized_cards({a4, {210 + pt_mm(2.05), 297}, a4, a4}, false),
         "Cannot impose file with different page sizes: page 2 is 210.72 x 297 mm, the others 210 x 297 mm."},
        {"a page standing turned", test::sized_cards({a4, {297, 210}, a4, a4}, false),
         "Cannot impose file with different page sizes: page 2 is 297 x 210 mm, the others 210 x 297 mm."},
    };
    const std::string scale_text =
        "\rPlease use Scale or Resize module to set all pages to maximum or minimum size.";
    struct refusal_row {
        tool_row tool;
        bool one_cell;
    };
    const refusal_row refusals[] = {
        {{"single_copy", "duplex~0"}, true},
        {{"signature", ""}, true},
        {{"centre_pin", ""}, true},
        {{"blank_page", "vblanks~1|vpage~1"}, false},
    };
    for (const file_row& f : files) {
        for (const refusal_row& row : refusals) {
            const struct {
                tool_row tool;
                std::string text;
            } r{row.tool, row.one_cell ? f.imposed_text + scale_text
                                       : "Cannot add blank pages to a file with different page sizes."};
            SCOPED_TRACE(std::string(f.what) + ", " + r.tool.word);
            test::temp_folder dir;
            const fs::path in = dir / "pages.pdf";
            test::write_bytes(in, f.bytes);
            const imposed got = run(r.tool, in);
            EXPECT_TRUE(got.outputs.empty());
            EXPECT_NE(got.said.find(r.text), std::string::npos) << got.said;
            std::size_t files_left = 0;
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files_left;
            EXPECT_EQ(files_left, 1u);
        }
    }
    // Blank Pages, which lays no cell, takes the two producers' A4 as one
    // size too.
    test::temp_folder dir;
    const fs::path in = dir / "pages.pdf";
    test::write_bytes(in, cards_of({papers[0].first, papers[0].second}, 4));
    const imposed blanks = run({"blank_page", "vblanks~1|vpage~1"}, in);
    ASSERT_EQ(blanks.outputs.size(), 1u) << blanks.said;
    EXPECT_QPDF_CHECK_OK(blanks.outputs[0]);
    EXPECT_EQ(test::pdfinfo_page_sizes(blanks.outputs[0]).size(), 8u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A page a rounding or up to a point a side off its neighbours' size, read
// from the finished piece: where each card lands on its sheet and what of
// it prints (its rectangle inside the clip in force). Whatever tool lays
// it, such a page joins its neighbours' run of sheets, prints centred in
// the place a page of the run's size takes there and never past it (so
// never over a neighbour), and a back prints behind its own front, inside
// its front's place. The places are those of the same run on a file of the
// first page's size alone; the mirror over the turn is the test's own.
struct near_shape {
    const char* name;
    double dw, dh;  // the second producer's sides less the first's, points
};
const near_shape near_shapes[] = {
    {"equal", 0, 0},
    {"A4 of two producers, 0.28 pt apart", -0.28, 0.11},
    {"1 pt a side larger", 2, 2},
    {"1 pt a side smaller", -2, -2},
    {"1.1 pt apart", 1.1, -1.1},
};

enum class backed { none, same_sheet, next_sheet };
struct laying_mode {
    const char* word;
    const char* line;
    // Every page in a cell of the run's one size (else each sheet is laid
    // for its own first page).
    bool one_cell;
    backed backs;
    test::sheet_turn turn = test::sheet_turn::side;
};
const std::string ups_sheet = "sh_wd~457.2|sh_ht~635|prt_wd~444.5|prt_ht~622.3|cut_marks~1";
const std::string ups_sheet_in = "pref_unit~in|sh_wd~18|sh_ht~25|prt_wd~17.5|prt_ht~24.5|cut_marks~1";

struct rect4 {
    double x0, y0, x1, y1;
};
bool within(const rect4& inner, const rect4& outer, double tol) {
    return inner.x0 >= outer.x0 - tol && inner.y0 >= outer.y0 - tol && inner.x1 <= outer.x1 + tol &&
           inner.y1 <= outer.y1 + tol;
}
rect4 shown(const test::placed_card& c) { return {c.sx0, c.sy0, c.sx1, c.sy1}; }
rect4 laid(const test::placed_card& c) { return {c.x0, c.y0, c.x1, c.y1}; }
std::string text_of(const rect4& r) {
    return std::to_string(r.x0) + ".." + std::to_string(r.x1) + " x " + std::to_string(r.y0) + ".." +
           std::to_string(r.y1);
}

// The places of one run on a file of one size, made once a run.
class one_size_places {
public:
    const test::placed_sheets& of(const tool_row& t, std::pair<double, double> size, int pages) {
        const std::string key = std::string(t.word) + " " + t.line + " " + std::to_string(size.first) + " " +
                                std::to_string(size.second) + " " + std::to_string(pages);
        if (const auto it = made_.find(key); it != made_.end()) return it->second;
        const fs::path folder = dir_ / std::to_string(made_.size());
        fs::create_directory(folder);
        const fs::path in = folder / "pages.pdf";
        test::write_bytes(in, cards_of({size}, pages));
        const imposed cells = run(t, in);
        test::placed_sheets places;
        if (cells.outputs.size() == 1)
            places = test::placed_cards(cells.outputs[0]);
        else
            places.faults.push_back("the one-size file: " + cells.said);
        return made_.emplace(key, std::move(places)).first->second;
    }

private:
    test::temp_folder dir_;
    std::map<std::string, test::placed_sheets> made_;
};

// The second producer's pages (the even ones of `pts` in turn) stored
// turned by `turn`, shown as the first's stand.
void check_near_run(one_size_places& places, const laying_mode& m, const std::string& line,
                    const std::vector<std::pair<double, double>>& pts, int pages, int turn = 0) {
    test::temp_folder dir;
    const fs::path two = dir / "pages.pdf";
    std::vector<int> turns;
    for (std::size_t k = 0; k < pts.size(); ++k) turns.push_back(pts[k] == pts.front() ? 0 : turn);
    test::write_bytes(two, cards_of(pts, pages, turns));
    const tool_row t{m.word, line.c_str()};
    const auto& want = places.of(t, pts.front(), pages);
    ASSERT_TRUE(want.faults.empty()) << want.faults.front();
    const imposed got = run(t, two);
    ASSERT_EQ(got.outputs.size(), 1u) << got.said;
    EXPECT_QPDF_CHECK_OK(got.outputs[0]);
    const auto file = test::placed_cards(got.outputs[0]);
    ASSERT_TRUE(file.faults.empty()) << file.faults.front();
    // The run of sheets is the one-size file's: as many sheets, each
    // holding the same cards.
    ASSERT_EQ(file.sheets.size(), want.sheets.size()) << got.said;
    constexpr double tol = 0.02;
    for (std::size_t s = 0; s < file.sheets.size(); ++s) {
        const auto& sheet = file.sheets[s];
        ASSERT_EQ(sheet.size(), want.sheets[s].size()) << "sheet " << s + 1;
        for (std::size_t k = 0; k < sheet.size(); ++k) {
            const auto& c = sheet[k];
            const auto& w = want.sheets[s][k];
            SCOPED_TRACE("sheet " + std::to_string(s + 1) + ", " + c.label + " laid " + text_of(laid(c)) +
                         ", shown " + text_of(shown(c)));
            ASSERT_EQ(c.label, w.label);
            // Its own size, turned as the one-size file's page there.
            const int n = std::stoi(c.label.substr(1));
            const auto& own = pts[std::size_t(n - 1) % pts.size()];
            const bool across = std::fabs((w.x1 - w.x0) - pts.front().first) > 0.05;
            EXPECT_NEAR(across ? c.y1 - c.y0 : c.x1 - c.x0, own.first, 0.01);
            EXPECT_NEAR(across ? c.x1 - c.x0 : c.y1 - c.y0, own.second, 0.01);
            if (m.one_cell) {
                EXPECT_NEAR((c.x0 + c.x1) / 2, (w.x0 + w.x1) / 2, tol);
                EXPECT_NEAR((c.y0 + c.y1) / 2, (w.y0 + w.y1) / 2, tol);
                EXPECT_TRUE(within(shown(c), laid(w), tol)) << "the place: " << text_of(laid(w));
            }
            // Nothing prints over another card.
            for (std::size_t j = 0; j < k; ++j) {
                const rect4 a = shown(c), b = shown(sheet[j]);
                const double ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0),
                             oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                EXPECT_FALSE(ox > tol && oy > tol) << "over " << sheet[j].label << " " << text_of(b);
            }
        }
    }
    if (m.backs == backed::none) return;
    // Each back (an even page) behind a front of its own card, the page
    // before it, on its sheet or the one before: centred on the front's
    // mirror over the turn, and printing only inside it.
    const bool side = m.turn == test::sheet_turn::side;
    for (std::size_t s = 0; s < file.sheets.size(); ++s) {
        if (m.backs == backed::next_sheet && s % 2 == 0) continue;
        const auto& fronts = file.sheets[m.backs == backed::next_sheet ? s - 1 : s];
        const auto [sw, sh] = file.sizes[s];
        std::vector<bool> taken(fronts.size(), false);
        for (const auto& b : file.sheets[s]) {
            const int n = std::stoi(b.label.substr(1));
            if (n % 2 == 1) continue;
            SCOPED_TRACE("sheet " + std::to_string(s + 1) + ", back " + b.label + " shown " +
                         text_of(shown(b)));
            bool found = false;
            for (std::size_t f = 0; f < fronts.size() && !found; ++f) {
                const auto& c = fronts[f];
                if (taken[f] || c.label != "F" + std::to_string(n - 1)) continue;
                const rect4 r = shown(c);
                const rect4 mirror =
                    side ? rect4{sw - r.x1, r.y0, sw - r.x0, r.y1} : rect4{r.x0, sh - r.y1, r.x1, sh - r.y0};
                const double fx = side ? sw - (c.x0 + c.x1) / 2 : (c.x0 + c.x1) / 2,
                             fy = side ? (c.y0 + c.y1) / 2 : sh - (c.y0 + c.y1) / 2;
                if (std::fabs((b.x0 + b.x1) / 2 - fx) > tol || std::fabs((b.y0 + b.y1) / 2 - fy) > tol)
                    continue;
                taken[f] = found = true;
                EXPECT_TRUE(within(shown(b), mirror, tol)) << "its front's place: " << text_of(mirror);
            }
            EXPECT_TRUE(found) << "behind no front of its card";
        }
    }
}

const laying_mode ups_modes[] = {
    {"ups", "turn~1|duplex~1", true, backed::same_sheet},
    {"ups", "turn~1|orientation~1", true, backed::same_sheet},
    {"ups", "tumble~1", true, backed::same_sheet, test::sheet_turn::tumble},
    {"ups", "duplex~1", false, backed::next_sheet},
    {"ups", "duplex~0", false, backed::none},
    {"ups", "mixed~1|duplex~1", false, backed::next_sheet},
};
const laying_mode other_modes[] = {
    {"single_copy", "duplex~0", true, backed::none},
    {"single_copy", "duplex~1", true, backed::next_sheet},
    {"signature", "", true, backed::none},
    {"centre_pin", "", true, backed::none},
};
const std::pair<double, double> a4{595.28, 841.89};

std::string line_of(const laying_mode& m, const std::string& sheet) {
    return std::string(m.word) == "ups" ? sheet + (*m.line ? "|" : "") + m.line : m.line;
}

// Every near shape in both orders, the pages alternating and in pairs.
void check_near_shapes(const laying_mode& m, const std::string& line) {
    one_size_places places;
    for (const near_shape& shape : near_shapes) {
        const std::pair<double, double> other{a4.first + shape.dw, a4.second + shape.dh};
        const std::vector<std::vector<std::pair<double, double>>> orders = {
            {a4, other}, {other, a4}, {a4, a4, other, other}, {other, other, a4, a4}};
        for (const auto& pts : orders) {
            SCOPED_TRACE(std::string(m.word) + " \"" + line + "\", " + shape.name + ", first " +
                         std::to_string(pts.front().first) + " x " + std::to_string(pts.front().second) +
                         (pts.size() == 4 ? ", in pairs" : ", alternating"));
            check_near_run(places, m, line, pts, 8);
        }
    }
}

TEST(one_paper_size, multiple_copies_lays_a_page_near_its_neighbours_size_in_their_run_in_its_place) {
    for (const laying_mode& m : ups_modes) check_near_shapes(m, line_of(m, ups_sheet));
}

TEST(one_paper_size, multiple_copies_in_inches_lays_a_page_near_its_neighbours_size_in_its_place) {
    for (const laying_mode& m : ups_modes) check_near_shapes(m, line_of(m, ups_sheet_in));
}

TEST(one_paper_size, single_copy_and_signatures_lay_a_page_near_its_neighbours_size_in_its_place) {
    for (const laying_mode& m : other_modes) check_near_shapes(m, line_of(m, ups_sheet));
}

// The second producer's pages stored turned a quarter, a half and three
// quarters (their content drawn to stand as the first's do): the same
// places, in every mode.
TEST(one_paper_size, a_near_page_stored_turned_lands_in_its_place) {
    const near_shape turned_shapes[] = {near_shapes[1], near_shapes[2]};
    std::vector<laying_mode> modes(std::begin(ups_modes), std::end(ups_modes));
    modes.insert(modes.end(), std::begin(other_modes), std::end(other_modes));
    for (const laying_mode& m : modes) {
        const std::string line = line_of(m, ups_sheet);
        one_size_places places;
        for (const near_shape& shape : turned_shapes) {
            const std::pair<double, double> other{a4.first + shape.dw, a4.second + shape.dh};
            for (const int turn : {90, 180, 270}) {
                SCOPED_TRACE(std::string(m.word) + " \"" + line + "\", " + shape.name + ", stored turned " +
                             std::to_string(turn));
                check_near_run(places, m, line, {a4, a4, other, other}, 8, turn);
            }
        }
    }
}

}  // namespace
}  // namespace orvane
