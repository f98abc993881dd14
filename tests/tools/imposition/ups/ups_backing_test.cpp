// Every two-sided multiple-copies job read back from its written file: each
// back behind its own front once the sheet is turned (work and turn over
// its side edge, work and tumble over its gripper edge, duplex step and
// repeat and the mixed layout's duplex over the side edge), every card and
// every cut mark inside the print area, cards beside the typed margins and
// their mirrors, and the count the room holds, worked by hand below. The
// file is read by pdftotext (cards), mutool trace (strokes) and pdfinfo,
// never by the layout code.
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "tools/imposition/ups/ups_halves.h"
#include "tools/imposition/ups/ups_layout.h"
#include "tools/imposition/ups/ups_mixed.h"
#include "tools/imposition/ups/ups_step_repeat.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::sheet_turn;

double pt_of(double mm) { return mm * 72 / 25.4; }

enum class mode { turn, tumble, duplex, mixed_duplex };

const char* mode_line(mode m) {
    switch (m) {
        case mode::turn: return "turn~1";
        case mode::tumble: return "tumble~1";
        case mode::duplex: return "duplex~1";
        case mode::mixed_duplex: return "mixed~1|duplex~1";
    }
    return "";
}

// A length typed in the line's unit.
std::string typed(double mm, const std::string& unit) {
    const double v = unit == "cm" ? mm / 10 : unit == "in" ? mm / 25.4 : mm;
    std::ostringstream o;
    o.precision(10);
    o << v;
    return o.str();
}

struct job {
    mode m = mode::turn;
    double card_w = 90, card_h = 55;
    int cards = 8;
    int rotate = 0;
    std::string unit = "mm";
    double sheet_w = 320, sheet_h = 475, print_w = 315, print_h = 450;
    // Typed margins in millimetres, below 0 for none; the centre margin
    // blank below 0.
    double left = -1, top = -1, centre = -1;
    std::string extra;  // more items: "centre_page~1", "head~1" ...
    bool cut_marks = true;
    std::int64_t cells = -1;  // cells a sheet, hand-counted; -1 not checked

    std::string line() const {
        std::string l = std::string(mode_line(m)) + "|sh_wd~" + typed(sheet_w, unit) + "|sh_ht~" +
                        typed(sheet_h, unit) + "|prt_wd~" + typed(print_w, unit) + "|prt_ht~" +
                        typed(print_h, unit) + "|cut_marks~" + (cut_marks ? "1" : "0");
        if (left >= 0) l += "|left_margin~" + typed(left, unit);
        if (top >= 0) l += "|top_margin~" + typed(top, unit);
        if (centre >= 0) l += "|c_margin~" + typed(centre, unit);
        if (!extra.empty()) l += "|" + extra;
        return l + "|pref_unit~" + unit;
    }
    bool one_sheet() const { return m == mode::turn || m == mode::tumble; }
    sheet_turn turn() const { return m == mode::tumble ? sheet_turn::tumble : sheet_turn::side; }
};

struct segment {
    double x1, y1, x2, y2;
};

// Every stroked segment of every page, in points from the shown page's top
// left, as mutool trace draws it.
std::vector<std::vector<segment>> strokes_of(const fs::path& pdf) {
    const auto run = test::run_program({"mutool", "trace", pdf.string()});
    std::vector<std::vector<segment>> pages;
    static const std::regex page_re("<page number=");
    static const std::regex path_re("<stroke_path [^>]*transform=\"([^\"]+)\"");
    static const std::regex point_re("<(moveto|lineto) x=\"([^\"]+)\" y=\"([^\"]+)\"");
    std::istringstream in(run.output);
    std::string line;
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    bool in_stroke = false;
    double px = 0, py = 0;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, page_re)) {
            pages.emplace_back();
        } else if (std::regex_search(line, m, path_re)) {
            std::istringstream t(m[1].str());
            t >> a >> b >> c >> d >> e >> f;
            in_stroke = true;
        } else if (line.find("</stroke_path>") != std::string::npos) {
            in_stroke = false;
        } else if (in_stroke && std::regex_search(line, m, point_re) && !pages.empty()) {
            const double x = std::stod(m[2].str()), y = std::stod(m[3].str());
            const double dx = a * x + c * y + e, dy = b * x + d * y + f;
            if (m[1] == "lineto") pages.back().push_back({px, py, dx, dy});
            px = dx, py = dy;
        }
    }
    return pages;
}

struct card_box {
    bool front;
    double x0, y0, x1, y1;  // points from the shown page's top left
};

std::vector<card_box> cards_on(const std::vector<test::placed_word>& page, const job& j) {
    std::vector<card_box> out;
    for (bool front : {true, false}) {
        for (const auto& c : test::card_words(page, front)) {
            // The head word stands above the label as the card reads: along
            // the card's height.
            const bool upright = std::fabs(c.hy) >= std::fabs(c.hx);
            const double w = pt_of(upright ? j.card_w : j.card_h), h = pt_of(upright ? j.card_h : j.card_w);
            out.push_back({front, c.cx - w / 2, c.cy - h / 2, c.cx + w / 2, c.cy + h / 2});
        }
    }
    return out;
}

void check_job(const job& j, const fs::path& folder, const std::string& fixture) {
    const std::string line = j.line();
    SCOPED_TRACE(line + " on " + std::to_string(j.cards) + " cards of " + std::to_string(j.card_w) + " x " +
                 std::to_string(j.card_h) + " turned " + std::to_string(j.rotate));
    const fs::path out = test::step_output_of_copy(tools::builtin_tools(), "ups", line, fixture, folder);
    if (out.empty()) return;
    EXPECT_QPDF_CHECK_OK(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    const auto words = test::words_of(out);
    const auto strokes = strokes_of(out);
    ASSERT_EQ(words.pages.size(), sizes.size());
    const double tol = 0.3;
    for (std::size_t p = 0; p < sizes.size(); ++p) {
        double w = sizes[p].width, h = sizes[p].height;
        if (sizes[p].rotate % 180 != 0) std::swap(w, h);
        const bool back_sheet = !j.one_sheet() && p % 2 == 1;
        if (!back_sheet) {
            const int front = int(p) + 1, back = j.one_sheet() ? front : front + 1;
            if (std::size_t(back) <= sizes.size()) {
                const auto r = test::check_backing(words, front, back, w, h, j.turn());
                EXPECT_GT(r.fronts, 0) << "sheet " << front;
                EXPECT_EQ(r.backed, r.fronts) << "sheet " << front << ": " << r.text();
            }
        }
        // The print area lies centred on the sheet as shown (a sheet turned
        // a quarter shows the print area turned with it).
        const bool shown_turned = sizes[p].rotate % 180 != 0;
        const double pw = pt_of(shown_turned ? j.print_h : j.print_w),
                     ph = pt_of(shown_turned ? j.print_w : j.print_h);
        const double ix = (w - pw) / 2, iy = (h - ph) / 2;
        const auto cards = cards_on(words.pages[p], j);
        if (j.cells >= 0 && j.one_sheet()) {
            EXPECT_EQ(std::int64_t(cards.size()), j.cells) << "sheet " << p + 1;
        }
        if (j.cells >= 0 && !j.one_sheet()) {
            EXPECT_EQ(std::int64_t(cards.size()), j.cells) << "sheet " << p + 1;
        }
        double least_left = 1e9, least_right = 1e9, least_top = 1e9, least_bottom = 1e9;
        for (const auto& c : cards) {
            EXPECT_TRUE(c.x0 >= ix - tol && c.x1 <= w - ix + tol && c.y0 >= iy - tol && c.y1 <= h - iy + tol)
                << "sheet " << p + 1 << ": a card at x " << c.x0 << ".." << c.x1 << ", y " << c.y0 << ".."
                << c.y1 << " pt leaves the print area " << ix << ".." << w - ix << " x " << iy << ".."
                << h - iy;
            // A margin across the halves is mirrored: the fronts keep it
            // from its own edge, the backs from the opposite one. A duplex
            // back sheet mirrors the left margin.
            const bool mirrored_left = (j.m == mode::turn && !c.front) || back_sheet;
            if (mirrored_left)
                least_right = std::min(least_right, w - c.x1);
            else
                least_left = std::min(least_left, c.x0);
            if (j.m == mode::tumble && c.front)
                least_bottom = std::min(least_bottom, h - c.y1);
            else
                least_top = std::min(least_top, c.y0);
        }
        if (!cards.empty() && j.left >= 0 && !shown_turned) {
            const double m = pt_of(j.left);
            if (least_left < 1e9) {
                EXPECT_NEAR(least_left, m, 0.5) << "left margin, sheet " << p + 1;
            }
            if (least_right < 1e9) {
                EXPECT_NEAR(least_right, m, 0.5) << "mirrored left margin, sheet " << p + 1;
            }
        }
        if (!cards.empty() && j.top >= 0 && !shown_turned) {
            const double m = pt_of(j.top);
            if (least_top < 1e9) {
                EXPECT_NEAR(least_top, m, 0.5) << "top margin, sheet " << p + 1;
            }
            if (least_bottom < 1e9) {
                EXPECT_NEAR(least_bottom, m, 0.5) << "mirrored top margin, sheet " << p + 1;
            }
        }
        if (p < strokes.size()) {
            int marks = 0;
            for (const auto& s : strokes[p]) {
                // The sheet centre line runs from edge to edge by design.
                if (std::hypot(s.x2 - s.x1, s.y2 - s.y1) > 0.9 * std::min(w, h)) continue;
                ++marks;
                for (const auto& [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
                    EXPECT_TRUE(x >= ix - tol && x <= w - ix + tol && y >= iy - tol && y <= h - iy + tol)
                        << "sheet " << p + 1 << ": a mark at (" << x << ", " << y
                        << ") pt leaves the print area";
                }
            }
            if (!j.cut_marks) {
                EXPECT_EQ(marks, 0);
            }
            if (j.cut_marks && !cards.empty()) {
                EXPECT_GT(marks, 0);
            }
        }
    }
}

class fixtures {
public:
    explicit fixtures(const fs::path& dir) : dir_(dir) {}
    std::string of(int count, double w, double h, int rotate) {
        const std::string key = std::to_string(count) + "_" + std::to_string(int(w)) + "x" +
                                std::to_string(int(h)) + "_" + std::to_string(rotate);
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        const fs::path p = dir_ / (key + ".pdf");
        test::write_bytes(p, test::front_back_cards(count, w, h, rotate));
        return made_[key] = p.string();
    }

private:
    fs::path dir_;
    std::map<std::string, std::string> made_;
};

void run_table(const std::vector<job>& jobs, const std::string& name) {
    test::temp_folder dir;
    fixtures made(dir.path());
    int k = 0;
    for (const auto& j : jobs) {
        const int pages = 2 * j.cards;
        check_job(j, dir.path() / (name + std::to_string(k++)), made.of(pages, j.card_w, j.card_h, j.rotate));
    }
}

// The issue's own cases, counted by hand. Default sheet 320 x 475 mm, print
// area 315 x 450 centred (2.5 mm in at the sides, 12.5 at head and foot),
// cut marks 1 mm off and 1 mm long (2 mm of room), no gutters, cards
// 90 x 55.
TEST(ups_backing, worked_cases) {
    std::vector<job> jobs;
    auto add = [&](mode m, double left, double top, double centre, std::int64_t cells,
                   std::string extra = {}) {
        job j;
        j.m = m, j.left = left, j.top = top, j.centre = centre, j.cells = cells, j.extra = std::move(extra);
        if (!j.one_sheet()) j.cards = 2;  // a sheet a page
        jobs.push_back(j);
    };
    // Work and turn, centre margin blank: 2k x 90 + 2 x 2 <= 315 gives 2
    // across; 8 rows of 55 + 4 = 444 <= 450. Turned, 4 x 55 + 4 = 224
    // across and 4 rows of 90 + 4 = 364: 16 either way, so upright.
    add(mode::turn, -1, -1, -1, 16);
    // Left margin 60: fronts 60..150, backs end at 320 - 60: 2 x 60 + 2 x 90
    // = 300 <= 320; 4 across would need 480. Turned: 120 + 4 x 55 = 340 >
    // 320, so 2 of 55 x 4 rows = 8 < 16.
    add(mode::turn, 60, -1, -1, 16);
    add(mode::turn, 60, -1, 0, 16);
    // Left margin 20: 40 + 2 x 90 = 220 (4 would be 400); turned 40 + 4 x
    // 55 = 260 across by 4 rows = 16, not more: upright, 16.
    add(mode::turn, 20, -1, -1, 16);
    // Left margin 100: upright 200 + 180 > 320 holds none; turned 200 +
    // 2 x 55 = 310 <= 320, by 4 rows of 90: 8.
    add(mode::turn, 100, -1, -1, 8);
    // A top margin of 50 beside a left one of 30: rows run down from 50 mm
    // and the print area ends 12.5 + 2 above the foot, 410.5 mm: 7 rows of
    // 55 (7.46) by 2 across (60 + 180 = 240; 4 would be 420) = 14; turned,
    // 60 + 4 x 55 = 280 <= 320 across by 4 rows of 90 (4.56) = 16, more.
    add(mode::turn, 30, 50, -1, 16);
    // Centre Individual page: 16 cells as counted without it.
    add(mode::turn, -1, -1, -1, 16, "centre_page~1");
    // Work and tumble: rows of 55 with 2 mm at head and foot, 8 x 55 + 4 =
    // 444 <= 450; 3 across (274 <= 315): 24; the rows stand 14.5 mm from
    // the edges (12.5 + 2), not the 8.75 the halves' centring would give.
    add(mode::tumble, -1, -1, -1, 24);
    // Top margin 100 mirrored at the foot: 200 + 4 x 55 = 420 <= 475, 6 rows
    // would be 530: 4 rows by 3 = 12.
    add(mode::tumble, -1, 100, -1, 12);
    add(mode::tumble, 30, 100, 0, 12);
    add(mode::tumble, -1, -1, -1, 24, "centre_page~1");
    // Duplex step and repeat, left margin 30: 30 + 3 x 90 = 300 <= 315.5
    // (the print area's right edge less the marks), 8 rows: 24; turned,
    // 30 + 5 x 55 = 305 by 4 rows of 90 = 20 < 24. The back sheet's copies
    // end 30 mm from its right edge.
    add(mode::duplex, 30, -1, -1, 24);
    add(mode::duplex, 30, 60, -1, -1);
    add(mode::duplex, -1, -1, -1, -1, "head~1");
    // The mixed layout with Duplex and Equal Margins: the back mirrors the
    // front's own sheet.
    add(mode::mixed_duplex, -1, -1, -1, -1, "equal_margins~1");
    add(mode::mixed_duplex, 30, -1, -1, -1);
    add(mode::mixed_duplex, -1, -1, -1, -1, "auto_rotate~1");
    run_table(jobs, "worked");
}

// Head-Head on quarter-turned copies with an odd column count: 85 x 55
// cards turned give 5 columns of 55 (5 x 55 + 4 = 279 <= 315) by 5 rows of
// 85 (5 x 85 + 4 = 429 <= 450): 25, more than 3 x 8 = 24 upright.
TEST(ups_backing, head_head_on_turned_copies) {
    std::vector<job> jobs;
    for (const char* extra : {"head~1", "head~1|auto_rotate~1"}) {
        job j;
        j.m = mode::duplex, j.card_w = 85, j.card_h = 55, j.cards = 2, j.extra = extra, j.cells = 25;
        jobs.push_back(j);
    }
    run_table(jobs, "head");
}

// The back-side file backs the file written without "Back Side": sheet 2
// of the one (the backs of card 1) behind sheet 1 of the other, over a
// side turn, with typed margins, Head-Head on quarter-turned copies (85 x
// 55 cards turned lay 5 x 5, an odd count of columns) and pages turned.
TEST(ups_backing, the_back_side_file_backs_the_front_file) {
    struct row {
        const char* items;
        double w, h;
        int rotate;
        const char* unit;
    };
    const row rows[] = {
        {"left_margin~30", 90, 55, 0, "mm"},  {"left_margin~3|top_margin~6", 90, 55, 90, "cm"},
        {"head~1", 85, 55, 0, "mm"},          {"head~1|left_margin~1", 85, 55, 180, "in"},
        {"auto_rotate~1", 85, 55, 270, "mm"}, {"centre_page~1", 105, 148, 0, "mm"},
    };
    test::temp_folder dir;
    int k = 0;
    for (const row& r : rows) {
        const std::string line = std::string("duplex~0|") + r.items + "|pref_unit~" + r.unit;
        SCOPED_TRACE(line);
        const fs::path source = dir / ("cards" + std::to_string(k) + ".pdf");
        test::write_bytes(source, test::front_back_cards(2, r.w, r.h, r.rotate));
        const std::string n = std::to_string(k++);
        const fs::path fronts =
            test::step_output_of_copy(tools::builtin_tools(), "ups", line, source, dir / ("front" + n));
        const fs::path backs = test::step_output_of_copy(tools::builtin_tools(), "ups", "back_side~1|" + line,
                                                         source, dir / ("back" + n));
        ASSERT_FALSE(fronts.empty());
        ASSERT_FALSE(backs.empty());
        EXPECT_EQ(backs.filename().string(), "cards" + std::to_string(k - 1) + "_back_ups.pdf");
        EXPECT_QPDF_CHECK_OK(backs);
        const auto sizes = test::pdfinfo_page_sizes(fronts);
        ASSERT_EQ(sizes.size(), 2u);
        test::file_words both;
        both.pages = {test::words_of(fronts).pages.at(0), test::words_of(backs).pages.at(1)};
        const auto report =
            test::check_backing(both, 1, 2, sizes[0].width, sizes[0].height, sheet_turn::side);
        EXPECT_GT(report.fronts, 0);
        EXPECT_EQ(report.backed, report.fronts) << report.text();
    }
}

// The table: every mode, typed margins, the centre margin blank, 0 and
// typed, Center Individual page, Equal Margins, Head-Head, Auto Rotate, cut
// marks on and off, odd and even counts, pages turned 0/90/180/270, cards,
// A5 and A4 in mm, cm and in. Not the whole product: each variant runs on
// two of the sizes, the sizes taking turns, and the page's turn and the
// unit take each value in turn.
TEST(ups_backing, table) {
    struct variant {
        double left, top, centre;
        const char* extra;
        bool cut_marks;
    };
    const variant variants[] = {
        {-1, -1, -1, "", true},
        {40, -1, -1, "", true},
        {-1, 60, -1, "", true},
        {25, 70, -1, "", true},
        {40, -1, 0, "", true},
        {-1, -1, 10, "", true},
        {20, 40, 6, "", false},
        {-1, -1, -1, "centre_page~1", true},
        {-1, -1, -1, "equal_margins~1", true},
        {-1, -1, -1, "", false},
        {30, 30, -1, "auto_rotate~1", true},
    };
    struct size {
        double w, h;
    };
    const size sizes[] = {{90, 55}, {85, 55}, {105, 148}, {148, 210}};
    const char* units[] = {"mm", "cm", "in"};
    const int turns[] = {0, 90, 180, 270};
    std::vector<job> jobs;
    int k = 0;
    int v_index = 0;
    for (mode m : {mode::turn, mode::tumble, mode::duplex, mode::mixed_duplex}) {
        for (const auto& v : variants) {
            ++v_index;
            for (int s = 0; s < 2; ++s) {
                const auto& z = sizes[(v_index + 2 * s) % 4];
                job j;
                j.m = m, j.card_w = z.w, j.card_h = z.h;
                j.left = v.left, j.top = v.top, j.centre = v.centre, j.extra = v.extra,
                j.cut_marks = v.cut_marks;
                if (m == mode::duplex || m == mode::mixed_duplex) {
                    if (j.centre >= 0) continue;  // no halves
                    j.cards = 1 + k % 2;
                } else {
                    j.cards = 7 + k % 2;
                    if (std::string(v.extra).find("auto_rotate") != std::string::npos) continue;
                }
                // A5 work and turn or tumble needs a larger sheet.
                if (z.w == 148 && j.one_sheet())
                    j.sheet_w = 650, j.sheet_h = 650, j.print_w = 640, j.print_h = 640;
                j.unit = units[k % 3];
                j.rotate = turns[(k / 3) % 4];
                ++k;
                jobs.push_back(j);
            }
        }
    }
    // A4 on a sheet that holds a pair of them either way.
    for (mode m : {mode::turn, mode::tumble, mode::duplex}) {
        job j;
        j.m = m, j.card_w = 210, j.card_h = 297, j.cards = 2;
        j.sheet_w = 700, j.sheet_h = 700, j.print_w = 680, j.print_h = 680, j.left = 30, j.top = 30;
        j.unit = "cm";
        jobs.push_back(j);
    }
    run_table(jobs, "table");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The x of each copy's "q 1 0 0 1 x y cm" in a placement text, in order.
std::vector<double> placed_xs(const std::string& placement) {
    static const std::regex at("q 1 0 0 1 (-?[0-9.]+) (-?[0-9.]+) cm");
    std::vector<double> xs;
    for (auto it = std::sregex_iterator(placement.begin(), placement.end(), at); it != std::sregex_iterator();
         ++it)
        xs.push_back(std::stod((*it)[1].str()));
    return xs;
}

// One probe: a 100 x 55 mm page (upright, or 55 x 100 laid out turned by
// automatic rotation) with both gutters typed in unit `u` on a sheet of
// `sheet_w` x `sheet_h` in that unit.
struct step_probe {
    const char* gutter;
    geometry::unit u = geometry::unit::mm;
    bool turned = false;
    const char* sheet_w = "320";
    const char* sheet_h = "450";
};

double column_step(const step_probe& p) {
    ups_settings s;
    s.cut_marks = false, s.auto_rotate = p.turned, s.xg = p.gutter, s.yg = p.gutter;
    s.sh_wd = s.prt_wd = p.sheet_w, s.sh_ht = s.prt_ht = p.sheet_h;
    const double w = 100 * 72 / 25.4, h = 55 * 72 / 25.4;
    const geometry::rect page = p.turned ? geometry::rect{0, 0, h, w} : geometry::rect{0, 0, w, h};
    const auto r = ups_sheet_layout(s, page, p.u);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.layout.auto_rotated, p.turned);
    ups_file_input f;
    f.settings = s;
    f.unit = p.u;
    const auto xs = placed_xs(ups_copy_placement(f, {0, 12, &r.layout}));
    EXPECT_GE(xs.size(), 2u);
    return xs.size() >= 2 ? xs[1] - xs[0] : 0;
}
double column_step(const char* gutter) { return column_step(step_probe{gutter}); }

// The columns step by the cell and the gutter at exact points, rounded only
// by the content's three decimals: 101.001 mm is 286.30206 pt, 101 mm
// 286.29921, 100.001 mm 283.46740 and 100 mm 283.46457. In centimetres a
// gutter of 0.1001 is the same 1.001 mm; in inches 0.01 adds 0.72 pt
// (284.18457) and 0.001 adds 0.072 (283.53657). A page laid out turned
// steps by its height, 100 mm, and the gutter the same way.
TEST(ups_exact_points, columns_step_by_the_exact_gutter) {
    using geometry::unit;
    struct row {
        step_probe probe;
        double step;
    };
    const row rows[] = {
        {{"1.001"}, 286.302},
        {{"1"}, 286.299},
        {{"0.001"}, 283.467},
        {{"0"}, 283.465},
        {{"0.1001", unit::cm, false, "32", "45"}, 286.302},
        {{"0.0001", unit::cm, false, "32", "45"}, 283.467},
        {{"0.01", unit::in, false, "12.6", "17.7"}, 284.185},
        {{"0.001", unit::in, false, "12.6", "17.7"}, 283.537},
        // 55 x 100 on 320 x 450: 5 x 4 upright, 3 x 8 turned.
        {{"1.001", unit::mm, true}, 286.302},
        {{"0.001", unit::mm, true}, 283.467},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.probe.gutter) + " " + geometry::unit_text(r.probe.u) +
                     (r.probe.turned ? " turned" : ""));
        EXPECT_NEAR(column_step(r.probe), r.step, 0.0011);
    }
    // A thousandth of a millimetre moves the second column off the step
    // without a gutter.
    EXPECT_GT(column_step("0.001") - column_step(""), 0.0015);
}

// The card writer and the halves of work and tumble step their columns by
// the same exact 101.001 mm (286.30206 pt) and 100.001 mm (283.46740 pt),
// and by 10.1001 cm.
TEST(ups_exact_points, cards_and_halves_step_by_the_exact_gutter) {
    using geometry::unit;
    struct row {
        const char* gutter;
        unit u;
        double step_mm;  // the cell and the gutter
    };
    const row rows[] = {
        {"1.001", unit::mm, 101.001}, {"0.001", unit::mm, 100.001}, {"0.1001", unit::cm, 101.001}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.gutter) + " " + geometry::unit_text(r.u));
        ups_settings s;
        s.cut_marks = false, s.auto_rotate = false, s.xg = r.gutter, s.yg = r.gutter;
        const bool cm = r.u == unit::cm;
        s.sh_wd = s.prt_wd = cm ? "32" : "320", s.sh_ht = s.prt_ht = cm ? "45" : "450";
        const geometry::rect page{0, 0, 100 * 72 / 25.4, 55 * 72 / 25.4};
        ups_file_input f;
        f.settings = s;
        f.unit = r.u;
        const auto cards = ups_mixed_front_layout(s, page, r.u, {});
        ASSERT_TRUE(cards.ok) << cards.message;
        const auto xs = placed_xs(ups_mixed_content(f, {0, 12, 0, cards.layout}, 1));
        ASSERT_GE(xs.size(), 2u);
        const double exact = r.step_mm / 25.4 * 72;
        EXPECT_NEAR(xs[1] - xs[0], exact, 0.0011);
        const auto halves = ups_halves_layout(s, page, r.u, halves_axis::head_to_foot);
        ASSERT_GE(halves.layout.ocol, 2) << halves.message;
        const auto cells = ups_halves_cells(halves.layout, halves_axis::head_to_foot);
        EXPECT_NEAR(cells[1].at.x - cells[0].at.x, exact, 1e-9);
    }
}

// The register marks' 5 mm beside the cells is 14.173 pt in every unit, not
// the 0.20 in (14.4 pt) two decimals of an inch make of it: a print width
// of 3.397 in holds three 1 in copies beside 2 x 0.19685 in of room
// (3.39370 in), and would hold two beside 2 x 0.20.
TEST(ups_exact_points, the_five_millimetres_beside_the_cells_are_exact_in_inches) {
    ups_settings s;
    s.cut_marks = false, s.auto_rotate = false, s.r_mark = true, s.xg = "0", s.yg = "0";
    s.sh_wd = "4", s.prt_wd = "3.397", s.sh_ht = s.prt_ht = "2";
    const auto r = ups_sheet_layout(s, geometry::rect{0, 0, 72, 72}, geometry::unit::in);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.layout.ocol, 3);
    EXPECT_NEAR(r.layout.side_allow, 5 * 72 / 25.4, 1e-9);
}

// A page the sheet holds neither way round exceeds the sheet, not the
// print area: a 96 x 61 card on a sheet 50 (or 60) wide.
TEST(ups_messages, a_page_larger_than_the_sheet_both_ways) {
    test::temp_folder dir;
    test::write_bytes(dir / "card.pdf", test::front_back_cards(2, 96, 61));
    struct row {
        const char* line;
        const char* message;
    };
    const row rows[] = {
        {"sh_wd~50|prt_wd~50", "Page size exceeds sheet size.\rPage size : 96x61\rSheet size : 50x475"},
        {"sh_wd~60|sh_ht~200|prt_wd~55|prt_ht~195",
         "Page size exceeds sheet size.\rPage size : 96x61\rSheet size : 60x200"},
        // Held one way round, the page exceeds only the print area.
        {"sh_wd~100|sh_ht~200|prt_wd~90|prt_ht~195|auto_rotate~0",
         "Page size exceeds print size.\rPage size : 96x61\rPrint size : 90x195"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(
            tools::builtin_tools(), "ups", std::string(r.line) + "|pref_unit~mm", {dir / "card.pdf"}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_FALSE(run.reports[0].ok);
        EXPECT_EQ(run.reports[0].text, r.message);
        EXPECT_FALSE(fs::exists(dir / "card_ups.pdf"));
    }
}

// A job whose larger pages come later (A5, A5, A4, A4, a cover of its own)
// on a sheet of 320 x 475 mm, print 315 x 450: the refusal names the first
// page that fits in no way and the sizes. Work & Turn lays a front and its
// back side by side (2 x 210 = 420 and, turned, 2 x 297 = 594 pass 315 and
// 450), Work & Tumble one above the other; a 150 mm page fits (300 of
// 315), a 160 x 440 mm one neither way (320 of 315 across, 880 of 450
// down). Duplex and one-sided runs name a later page that no copy fits
// (493.89 mm of 475, either way).
TEST(ups_messages, a_sheet_too_small_for_a_later_page_names_it) {
    using sizes = std::vector<std::pair<double, double>>;
    const std::pair<double, double> a5{148, 210}, a4{210, 297};
    struct row {
        const char* what;
        const char* mode;
        sizes pages;
        const char* message;  // empty: written
    };
    const std::string sheet = "sh_wd~320|sh_ht~475|prt_wd~315|prt_ht~450|pref_unit~mm|";
    const row rows[] = {
        {"Work & Turn, A4 after A5",
         "turn~1",
         {a5, a5, a4, a4},
         "Warning ! Sheet size is small.\rPage 3 of 210 x 297 mm and its back do not fit side by side on the "
         "sheet of 320 x 475 mm, print size 315 x 450 mm."},
        {"Work & Tumble, A4 after A5",
         "tumble~1",
         {a5, a5, a4, a4},
         "Warning ! Sheet size is small.\rPage 3 of 210 x 297 mm and its back do not fit one above the other "
         "on "
         "the sheet of 320 x 475 mm, print size 315 x 450 mm."},
        {"Work & Turn, A4 first",
         "turn~1",
         {a4, a4, a5, a5},
         "Warning ! Sheet size is small.\rPage 1 of 210 x 297 mm and its back do not fit side by side on the "
         "sheet of 320 x 475 mm, print size 315 x 450 mm."},
        {"Work & Turn, a 150 mm page after A5", "turn~1", {a5, a5, {150, 210}, {150, 210}}, ""},
        {"Work & Turn, a 160 x 440 mm page after A5",
         "turn~1",
         {a5, a5, {160, 440}, {160, 440}},
         "Warning ! Sheet size is small.\rPage 3 of 160 x 440 mm and its back do not fit side by side on the "
         "sheet of 320 x 475 mm, print size 315 x 450 mm."},
        {"Duplex, a tall page after A4",
         "duplex~1",
         {a4, a4, {210, 493.89}, {210, 493.89}},
         "Page size exceeds sheet size.\rPage size : 210x493.89\rSheet size : 320x475\rThe first page that "
         "does not fit is page 3."},
        {"one-sided, a tall page after A4",
         "duplex~0",
         {a4, a4, a4, {210, 493.89}},
         "Page size exceeds sheet size.\rPage size : 210x493.89\rSheet size : 320x475\rThe first page that "
         "does not fit is page 4."},
        // The first page is the file's size as the message gives it.
        {"Duplex, the tall page first",
         "duplex~1",
         {{210, 493.89}, {210, 493.89}, a4, a4},
         "Page size exceeds sheet size.\rPage size : 210x493.89\rSheet size : 320x475"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::temp_folder dir;
        test::write_bytes(dir / "job.pdf", test::sized_cards(r.pages, true));
        test::recording_user_port user;
        const auto run =
            scripts::run_step_on_each(tools::builtin_tools(), "ups", sheet + r.mode, {dir / "job.pdf"}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].ok, *r.message == 0);
        if (*r.message != 0) {
            EXPECT_EQ(run.reports[0].text, r.message);
            EXPECT_FALSE(fs::exists(dir / "job_ups.pdf"));
        } else {
            EXPECT_QPDF_CHECK_OK(dir / "job_ups.pdf");
        }
    }
}

}  // namespace
}  // namespace orvane
