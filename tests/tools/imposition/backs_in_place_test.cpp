// Every back stands exactly behind its front, read from the sheets as
// poppler renders them (no anti-aliasing, so an edge falls on a pixel) and
// nothing else: the finished piece is the oracle.
//
// Each card page is a solid body of its own colour with a band along each
// edge as the page is shown: head blue, foot magenta, left red, right green
// on a front, the same darker on a back. Cut out and held head up, a card's
// back shows its head behind its front's head and its left edge behind its
// front's right edge, whatever way the sheet is turned for its second pass.
// So for each front found on a sheet, the sheet seen through over the turn
// the run names must show, at the mirror of the front's body and of each
// band's extent, the body of the card's back and the band of the back's
// matching edge; and nothing of a back prints outside its front's place.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double pt_per_mm = 72 / 25.4;

// The colours a sheet may show. Any two differ by more than twice the
// slack a pixel is read with in some channel.
enum colour { white, head, foot, left, right, back_head, back_foot, back_left, back_right, body0 };
constexpr std::array<test::rgb, 15> palette = {{
    {255, 255, 255},
    {0, 0, 255},
    {255, 0, 255},
    {255, 0, 0},
    {0, 160, 0},
    {0, 0, 110},
    {110, 0, 110},
    {110, 0, 0},
    {0, 70, 0},
    // Bodies: front of card 1, its back, front of card 2, ...
    {255, 255, 0},
    {200, 255, 200},
    {0, 255, 255},
    {255, 150, 255},
    {255, 170, 80},
    {150, 150, 255},
}};
constexpr int slack = 30;
int front_body(int card) { return body0 + 2 * (card - 1); }
int back_body(int card) { return body0 + 2 * (card - 1) + 1; }

// One page as stored: its media box in points, its /Rotate.
struct page {
    double w = 0, h = 0;
    int rotate = 0;
};
page mm_page(double w, double h, int rotate = 0) { return {w * pt_per_mm, h * pt_per_mm, rotate}; }

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

std::string fill(int c) {
    const test::rgb& p = palette[static_cast<std::size_t>(c)];
    return num(p.r / 255.0) + " " + num(p.g / 255.0) + " " + num(p.b / 255.0) + " rg ";
}

// Odd pages the fronts of cards 1, 2, ..., even pages their backs. Each is
// drawn in the page as shown (its /Rotate undone by the first "cm"), bands
// `band` points wide, the head and foot bands over the side bands' ends.
std::string cards(const std::vector<page>& pages, double band) {
    test::pdf_builder b;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const page& p = pages[i];
        const bool front = i % 2 == 0;
        const int card = static_cast<int>(i / 2) + 1;
        const bool across = p.rotate % 180 != 0;
        const double sw = across ? p.h : p.w, sh = across ? p.w : p.h;
        // The shown page's corner and axes in the stored page.
        std::string to_shown;
        switch (p.rotate) {
            case 90: to_shown = "0 1 -1 0 " + num(p.w) + " 0 cm "; break;
            case 180: to_shown = "-1 0 0 -1 " + num(p.w) + " " + num(p.h) + " cm "; break;
            case 270: to_shown = "0 -1 1 0 0 " + num(p.h) + " cm "; break;
            default: break;
        }
        const auto rect = [](double x, double y, double w, double h) {
            return num(x) + " " + num(y) + " " + num(w) + " " + num(h) + " re f\n";
        };
        const int k = front ? 0 : back_head - head;
        test::page_spec s;
        s.media = test::box{0, 0, p.w, p.h};
        if (p.rotate != 0) s.rotate = p.rotate;
        s.content = "% card " + std::to_string(card) + (front ? " front" : " back") + "\r\n" + to_shown +
                    fill(front ? front_body(card) : back_body(card)) + rect(0, 0, sw, sh) + fill(left + k) +
                    rect(0, 0, band, sh) + fill(right + k) + rect(sw - band, 0, band, sh) + fill(head + k) +
                    rect(0, sh - band, sw, band) + fill(foot + k) + rect(0, 0, sw, band);
        b.add_page(s);
    }
    return b.build();
}

struct sheet_image {
    test::rendered_page page;
    std::vector<int> at;  // each pixel's colour, -1 for none (rows top down)
    int of(int x, int y) const {
        if (x < 0 || y < 0 || x >= page.width || y >= page.height) return -1;
        return at[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                  static_cast<std::size_t>(x)];
    }
};

sheet_image read_sheet(const fs::path& pdf, int number, int dpi) {
    sheet_image s;
    auto r = test::render_page_sharp(pdf, number, dpi);
    if (!r) return s;
    s.page = std::move(*r);
    s.at.assign(static_cast<std::size_t>(s.page.width) * static_cast<std::size_t>(s.page.height), -1);
    // Runs of one colour are the rule: a pixel like the one before it
    // takes its reading.
    const char* last = nullptr;
    for (std::size_t k = 0; k < s.at.size(); ++k) {
        const char* px = s.page.pixels.data() + 3 * k;
        if (last && std::equal(px, px + 3, last)) {
            s.at[k] = s.at[k - 1];
            continue;
        }
        last = px;
        const auto c = [&](std::size_t i) { return static_cast<unsigned char>(px[i]); };
        for (std::size_t p = 0; p < palette.size(); ++p)
            if (std::abs(c(0) - palette[p].r) <= slack && std::abs(c(1) - palette[p].g) <= slack &&
                std::abs(c(2) - palette[p].b) <= slack) {
                s.at[k] = static_cast<int>(p);
                break;
            }
    }
    return s;
}

// One card's body as the sheet shows it, in pixels from the top left
// (inclusive), with what lies beyond each side of it at its middle: the
// band's colour and the last pixel the band reaches, left, right, top,
// bottom.
struct body_seen {
    int colour = -1;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::array<int, 4> band{-1, -1, -1, -1};
    std::array<int, 4> reach{};
};

// Every card body on the sheet.
std::vector<body_seen> bodies(const sheet_image& s) {
    std::vector<body_seen> out;
    std::vector<char> taken(s.at.size(), 0);
    const int W = s.page.width;
    for (std::size_t k = 0; k < s.at.size(); ++k) {
        const int colour = s.at[k];
        if (taken[k] || colour < body0) continue;
        body_seen b{colour, W, s.page.height, -1, -1};
        std::vector<std::size_t> todo{k};
        taken[k] = 1;
        std::int64_t count = 0;
        while (!todo.empty()) {
            const std::size_t at = todo.back();
            todo.pop_back();
            ++count;
            const int x = static_cast<int>(at % static_cast<std::size_t>(W)),
                      y = static_cast<int>(at / static_cast<std::size_t>(W));
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y),
            b.y1 = std::max(b.y1, y);
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                if (s.of(x + dx, y + dy) != colour) continue;
                const std::size_t n = static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(W) +
                                      static_cast<std::size_t>(x + dx);
                if (!taken[n]) taken[n] = 1, todo.push_back(n);
            }
        }
        if (count < 16) continue;  // a stray pixel, no card
        const int mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
        const std::array<std::array<int, 4>, 4> walks = {
            {{b.x0 - 1, my, -1, 0}, {b.x1 + 1, my, 1, 0}, {mx, b.y0 - 1, 0, -1}, {mx, b.y1 + 1, 0, 1}}};
        for (std::size_t side = 0; side < 4; ++side) {
            int x = walks[side][0], y = walks[side][1];
            const int dx = walks[side][2], dy = walks[side][3];
            b.band[side] = s.of(x, y);
            while (s.of(x + dx, y + dy) == b.band[side] && b.band[side] >= 0) x += dx, y += dy;
            b.reach[side] = side < 2 ? x : y;
        }
        out.push_back(b);
    }
    return out;
}

enum class turn { side, tumble };

// The back's band behind a front's band, the back's head `q` quarters
// clockwise of its front's seen through the sheet. Going clockwise round
// the front from its head (head, right, foot, left), the sheet seen through
// shows the back's edges the other way round (head, left, foot, right):
// with q = 0 head behind head, foot behind foot, left behind right.
int band_behind(int c, int q) {
    static constexpr int front_round[] = {head, right, foot, left};
    static constexpr int back_round[] = {back_head, back_left, back_foot, back_right};
    const auto at = std::find(std::begin(front_round), std::end(front_round), c);
    if (at == std::end(front_round)) return -2;
    return back_round[((at - std::begin(front_round) - q) % 4 + 4) % 4];
}

// How each card's back stands behind its front, in clockwise quarters of
// its shown head from its front's seen through the sheet (the rule of
// every two-sided tool): one shaped as its front shows as it is shown (0);
// one shaped across its front is turned a quarter to fit, so that a back
// stored turned a quarter stands as its page was drawn before that turn
// (1 for /Rotate 90, 3 for 270: the drawing head to head with its front),
// and any other a quarter clockwise (1). "Hor. Orientation" turns every
// back a half turn more, head to foot.
std::vector<int> back_quarters(const std::vector<page>& pages, bool head_to_foot) {
    std::vector<int> q;
    for (std::size_t k = 1; k < pages.size(); k += 2) {
        const page &f = pages[k - 1], &b = pages[k];
        const bool f_across = (f.w > f.h) != (f.rotate % 180 != 0);
        const bool b_across = (b.w > b.h) != (b.rotate % 180 != 0);
        const int turn = f_across == b_across ? 0 : b.rotate == 270 ? 3 : 1;
        q.push_back((turn + (head_to_foot ? 2 : 0)) % 4);
    }
    return q;
}

// Each front of the `cards` on `fronts` against the backs on `backs` (the
// same sheet for work and turn or tumble), within `tolerance` pixels; a
// back's body `grow` pixels a side larger than its front's (a back that
// much larger, centred), its bands reaching its front's place exactly. What
// is wrong, one line a fault.
std::vector<std::string> check_backs(const sheet_image& fronts, const sheet_image& backs,
                                     const std::vector<int>& quarters, turn t, int tolerance, int grow,
                                     int& pairs) {
    std::vector<std::string> faults;
    const int W = fronts.page.width, H = fronts.page.height;
    if (W == 0 || W != backs.page.width || H != backs.page.height) return {"sheets not rendered alike"};
    const auto on_front = bodies(fronts), on_back = &fronts == &backs ? on_front : bodies(backs);
    const auto of_colour = [](const std::vector<body_seen>& all, int colour) {
        std::vector<body_seen> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                     [&](const body_seen& b) { return b.colour == colour; });
        return out;
    };
    for (int card = 1; card <= static_cast<int>(quarters.size()); ++card) {
        const int q = quarters[static_cast<std::size_t>(card - 1)];
        const auto fs_seen = of_colour(on_front, front_body(card));
        auto bs_seen = of_colour(on_back, back_body(card));
        if (fs_seen.size() != bs_seen.size())
            faults.push_back("card " + std::to_string(card) + ": " + std::to_string(fs_seen.size()) +
                             " fronts, " + std::to_string(bs_seen.size()) + " backs");
        for (const body_seen& f : fs_seen) {
            // The front mirrored over the turn: sides 0/1 (left/right) swap
            // for a side turn, 2/3 (top/bottom) for a tumble.
            body_seen m = f;
            std::array<std::size_t, 4> side_of{0, 1, 2, 3};
            if (t == turn::side) {
                m.x0 = W - 1 - f.x1, m.x1 = W - 1 - f.x0;
                side_of = {1, 0, 2, 3};
            } else {
                m.y0 = H - 1 - f.y1, m.y1 = H - 1 - f.y0;
                side_of = {0, 1, 3, 2};
            }
            const auto mirrored_reach = [&](std::size_t side) {
                const int r = f.reach[side_of[side]];
                return side < 2 ? (t == turn::side ? W - 1 - r : r) : (t == turn::tumble ? H - 1 - r : r);
            };
            const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
            const auto hit = std::find_if(bs_seen.begin(), bs_seen.end(), [&](const body_seen& b) {
                return near(b.x0, m.x0 - grow) && near(b.x1, m.x1 + grow) && near(b.y0, m.y0 - grow) &&
                       near(b.y1, m.y1 + grow);
            });
            const std::string where = "card " + std::to_string(card) + " front at x " + std::to_string(f.x0) +
                                      ".." + std::to_string(f.x1) + ", y " + std::to_string(f.y0) + ".." +
                                      std::to_string(f.y1);
            if (hit == bs_seen.end()) {
                std::string found;
                for (const auto& b : bs_seen)
                    found += " [" + std::to_string(b.x0) + ".." + std::to_string(b.x1) + ", " +
                             std::to_string(b.y0) + ".." + std::to_string(b.y1) + "]";
                faults.push_back(where + ": no back at x " + std::to_string(m.x0) + ".." +
                                 std::to_string(m.x1) + ", y " + std::to_string(m.y0) + ".." +
                                 std::to_string(m.y1) + "; backs at" + found);
                continue;
            }
            for (std::size_t side = 0; side < 4; ++side) {
                const int want = band_behind(f.band[side_of[side]], q);
                if (hit->band[side] != want)
                    faults.push_back(where + ": side " + std::to_string(side) + " of its back shows colour " +
                                     std::to_string(hit->band[side]) + ", not " + std::to_string(want));
                else if (!near(hit->reach[side], mirrored_reach(side)))
                    faults.push_back(where + ": side " + std::to_string(side) + " of its back reaches " +
                                     std::to_string(hit->reach[side]) + ", its front's place " +
                                     std::to_string(mirrored_reach(side)));
            }
            bs_seen.erase(hit);
            ++pairs;
        }
    }
    return faults;
}

std::string typed(double mm, const std::string& unit) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", unit == "in" ? mm / 25.4 : unit == "cm" ? mm / 10 : mm);
    return b;
}

struct mode {
    const char* line;
    bool one_sheet;  // fronts and backs on one sheet
    turn t;
};
const mode two_sided[] = {
    {"turn~1", true, turn::side},     {"turn~1|orientation~1", true, turn::side},
    {"tumble~1", true, turn::tumble}, {"tumble~1|orientation~1", true, turn::tumble},
    {"duplex~1", false, turn::side},
};

// Runs multiple copies on `pages` in `folder` and checks every sheet pair;
// what the run said, or the faults found.
struct run_seen {
    std::string said;
    std::vector<fs::path> written;
    std::vector<std::string> faults;
    int pairs = 0;
};
run_seen run_and_check(const std::vector<page>& pages, double band, const mode& m, double sheet_w_mm,
                       double sheet_h_mm, const std::string& unit, const fs::path& folder, int dpi,
                       int tolerance, int grow = 0) {
    run_seen r;
    fs::create_directories(folder);
    const fs::path in = folder / "cards.pdf";
    test::write_bytes(in, cards(pages, band));
    const std::string line = std::string(m.line) + "|cut_marks~0|sh_wd~" + typed(sheet_w_mm, unit) +
                             "|sh_ht~" + typed(sheet_h_mm, unit) + "|prt_wd~" + typed(sheet_w_mm - 20, unit) +
                             "|prt_ht~" + typed(sheet_h_mm - 20, unit) + "|pref_unit~" + unit;
    test::recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "ups", line, {in}, user);
    for (const auto& message : user.messages) r.said += message + "\n";
    if (!run.error.empty()) r.said += run.error + "\n";
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != in) r.written.push_back(e.path());
    if (r.written.size() != 1) return r;
    const fs::path out = r.written[0];
    const auto check = test::run_program({"qpdf", "--check", out.string()});
    if (check.exit_code != 0 || check.output.find("WARNING") != std::string::npos)
        r.faults.push_back("qpdf --check: " + check.output);
    const int sheets = static_cast<int>(test::pdfinfo_page_sizes(out).size());
    const std::vector<int> quarters =
        back_quarters(pages, std::string(m.line).find("orientation~1") != std::string::npos);
    for (int s = 1; s + (m.one_sheet ? 0 : 1) <= sheets; s += m.one_sheet ? 1 : 2) {
        const sheet_image fronts = read_sheet(out, s, dpi);
        const sheet_image backs = m.one_sheet ? fronts : read_sheet(out, s + 1, dpi);
        for (auto& f : check_backs(fronts, backs, quarters, m.t, tolerance, grow, r.pairs))
            r.faults.push_back("sheet " + std::to_string(s) + ": " + f);
    }
    return r;
}

// A pair of cards shares the sheet of a larger page size, laid out by the
// A4 pair before it (or after it): its back, shaped otherwise than its
// front (a landscape box behind a portrait one, or stored turned), stands
// turned a quarter exactly behind its front, in every two-sided mode and
// unit, and every page as stored turned 0, 90, 180 or 270.
TEST(backs_in_place, a_smaller_pairs_back_stands_behind_its_front_beside_a_larger_page_size) {
    struct pair_case {
        const char* what;
        page front, back;
    };
    const pair_case card_pairs[] = {
        {"55 x 85 front, 85 x 55 back", mm_page(55, 85), mm_page(85, 55)},
        {"back stored /Rotate 90", mm_page(55, 85), mm_page(55, 85, 90)},
        {"back stored /Rotate 270", mm_page(55, 85), mm_page(55, 85, 270)},
        {"back stored /Rotate 180, shaped as its front", mm_page(55, 85), mm_page(55, 85, 180)},
        {"front stored /Rotate 90, back a portrait box", mm_page(85, 55, 90), mm_page(55, 85)},
        {"front stored /Rotate 270, back stored /Rotate 180", mm_page(85, 55, 270), mm_page(85, 55, 180)},
        {"landscape front, back stored /Rotate 90", mm_page(85, 55), mm_page(85, 55, 90)},
    };
    const std::string units[] = {"mm", "cm", "in"};
    const double band = 6 * pt_per_mm;
    test::temp_folder dir;
    int n = 0;
    for (const pair_case& c : card_pairs) {
        // The larger pair first (which lays out the sheet) in every mode,
        // and last, where the cards lay it out, in one.
        for (const bool larger_first : {true, false}) {
            std::vector<page> pages = {mm_page(210, 297), mm_page(210, 297)};
            const std::vector<page> small = {c.front, c.back};
            pages.insert(larger_first ? pages.end() : pages.begin(), small.begin(), small.end());
            for (const mode& m : two_sided) {
                if (!larger_first && &m != two_sided) continue;
                const std::string& unit = units[static_cast<std::size_t>(n % 3)];
                SCOPED_TRACE(std::string(c.what) + (larger_first ? ", A4 first, " : ", cards first, ") +
                             m.line + ", " + unit);
                const run_seen r =
                    run_and_check(pages, band, m, 500, 700, unit, dir / std::to_string(n++), 36, 1);
                ASSERT_EQ(r.written.size(), 1u) << r.said;
                EXPECT_TRUE(r.faults.empty()) << ::testing::PrintToString(r.faults);
                EXPECT_GE(r.pairs, 2) << r.said;
            }
        }
    }
}

// Backs a rounding larger than their fronts, whose cells abut (no marks, no
// gutter): each is laid centred on its front's place and prints only in
// it, never over the neighbour, up to a point a side larger; a back just
// over that is refused. The cards are 85 x 55 mm (240.94 x 155.91 pt), two
// by two on the sheet, read at 4 pixels a point.
TEST(backs_in_place, a_back_a_rounding_larger_prints_only_in_its_fronts_place) {
    const page front{240.94, 155.91};
    struct shape {
        const char* what;
        double over;  // points a side
        bool laid;
    };
    const shape shapes[] = {
        {"exactly its front's size", 0, true},
        {"half a point a side larger", 0.5, true},
        {"a point a side larger", 1, true},
        {"just over a point a side larger", 1.1, false},
    };
    constexpr int dpi = 288;
    const double band = 4 * pt_per_mm;
    test::temp_folder dir;
    int n = 0;
    for (const shape& z : shapes) {
        const page back{front.w + 2 * z.over, front.h + 2 * z.over};
        for (const mode& m : {two_sided[0], two_sided[4]}) {
            SCOPED_TRACE(std::string(z.what) + ", " + m.line);
            // W&T holds a front and a back column; the sheetwise sheet two
            // columns of copies. Two rows each.
            const run_seen r =
                run_and_check({front, back, front, back}, band, m, 200, 135, "mm", dir / std::to_string(n++),
                              dpi, 1, static_cast<int>(std::lround(z.over * dpi / 72)));
            if (!z.laid) {
                EXPECT_EQ(r.said.rfind("Cannot impose page 2 of ", 0), 0u) << r.said;
                EXPECT_TRUE(r.written.empty()) << r.said;
                continue;
            }
            ASSERT_EQ(r.written.size(), 1u) << r.said;
            EXPECT_TRUE(r.faults.empty()) << ::testing::PrintToString(r.faults);
            EXPECT_GE(r.pairs, 2) << r.said;
        }
    }
}

}  // namespace
}  // namespace orvane
