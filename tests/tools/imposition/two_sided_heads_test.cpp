// Where each back's head points as the finished piece shows it, in every
// two-sided mode of multiple copies and of gang-up, and which backs fit
// their fronts at all (by a point a side over at most, centred), read from
// the written file apart from
// the layout code: each placed form's matrix (its /Matrix, which carries
// the page's /Rotate, then the matrices in force) takes the page's own
// "up" to the sheet, and a back is seen through the sheet over the turn the
// run names. The pages draw their words upright in their own space, as a
// producer writes a page before a /Rotate is stamped on it, so a back
// stored turned a quarter shows its text sideways in a viewer.
//
// The oracle, worked out here from the fixture alone: a back that fits its
// front's cell as it is shown prints as shown, so its content stands its
// stored turn anticlockwise of its front through the sheet (0 for an
// unturned back, 180 for one stored upside down); a back that needs a
// quarter turn to fit, stored turned a quarter, stands upright (its stored
// turn undone); any other back turned to fit (a landscape design behind a
// portrait card) shows its head a quarter clockwise of its front's, in
// every mode. Head-Head turns whole rows of pairs and keeps the relation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/recording_user_port.h"
#include "tools/imposition/manual/manual_editing.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_placement.h"
#include "tools/imposition/sheet_turn.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double pt_per_mm = 72 / 25.4;

// One page: its media box in points and its /Rotate.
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

// Odd pages the fronts "F1", "F2", ..., even pages their backs "B1", ...:
// each a solid colour, its label at the middle and a head mark above it,
// drawn upright in the page's own space.
std::string cards(const std::vector<page>& pages) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const page& p = pages[i];
        const bool front = i % 2 == 0;
        const std::string label = std::string(front ? "F" : "B") + std::to_string(i / 2 + 1);
        const double size = std::min(p.w, p.h) / 8;
        test::page_spec s;
        s.media = test::box{0, 0, p.w, p.h};
        if (p.rotate != 0) s.rotate = p.rotate;
        s.extra = "/Resources << /Font << /C " + std::to_string(font) + " 0 R >> >>";
        s.content = std::string(front ? "0.75 0.85 1 rg " : "1 0.85 0.6 rg ") + "0 0 " + num(p.w) + " " +
                    num(p.h) + " re f 0 g BT /C " + num(size) + " Tf " + num(p.w / 2 - size) + " " +
                    num(p.h / 2) + " Td (" + label + ") Tj ET " + num(p.w / 2) + " " + num(p.h * 0.8) +
                    " m " + num(p.w / 2) + " " + num(p.h * 0.9) + " l S";
        b.add_page(s);
    }
    return b.build();
}

// A page as the sheet shows it: its label, the centre of its box and the
// way its own "up" points, of length 1, on the sheet as stored.
struct seen {
    std::string label;
    double cx = 0, cy = 0, ux = 0, uy = 0;
    std::array<double, 4> box{};    // the page's rectangle on the sheet
    std::array<double, 4> shows{};  // the part of it the clip in force lets print
};
struct sheets_seen {
    std::vector<std::vector<seen>> sheets;
    std::vector<std::pair<double, double>> sizes;
    std::string fault;
};

sheets_seen read_sheets(const fs::path& pdf) {
    sheets_seen out;
    test::print_area_rules everywhere;
    everywhere.print_w = everywhere.print_h = 1e9;
    everywhere.text_outside = everywhere.sheet_lines_outside = everywhere.sheet_fills_outside = true;
    const auto area = test::check_print_area(pdf, everywhere);
    const auto doc = test::qpdf_json_with_streams(pdf);
    if (!doc) {
        out.fault = "qpdf cannot read " + pdf.string();
        return out;
    }
    for (const auto& s : test::pdfinfo_page_sizes(pdf)) out.sizes.emplace_back(s.width, s.height);
    static const std::regex label("\\(([FB][0-9]+)\\) Tj");
    for (const auto& forms : area.forms) {
        auto& sheet = out.sheets.emplace_back();
        for (const auto& f : forms) {
            const std::string content = test::qpdf_stream_bytes(*doc, f.ref);
            std::smatch m;
            if (!std::regex_search(content, m, label)) {
                out.fault = "form " + f.ref + " draws no card";
                continue;
            }
            const auto r = test::placed_rect(f.bbox, f.matrix);
            const double d = std::hypot(f.matrix[2], f.matrix[3]);
            const std::array<double, 4> shows{std::max(r[0], f.clip[0]), std::max(r[1], f.clip[1]),
                                              std::min(r[2], f.clip[2]), std::min(r[3], f.clip[3])};
            sheet.push_back({m[1].str(), (r[0] + r[2]) / 2, (r[1] + r[3]) / 2, f.matrix[2] / d,
                             f.matrix[3] / d, r, shows});
        }
    }
    return out;
}

enum class turn { side, tumble };

// The clockwise angle, a multiple of 90, from `from` to `to`.
int clockwise(double fx, double fy, double tx, double ty) {
    const double a = std::atan2(fx * ty - fy * tx, fx * tx + fy * ty) * 180 / M_PI;  // anticlockwise
    return ((int(std::lround(-a / 90)) * 90) % 360 + 360) % 360;
}

// The front's shown "up": its content's up turned back by its stored turn.
void shown_up(double ux, double uy, int rotate, double& sx, double& sy) {
    const double a = rotate * M_PI / 180;  // anticlockwise
    sx = ux * std::cos(a) - uy * std::sin(a);
    sy = ux * std::sin(a) + uy * std::cos(a);
}

struct pairing {
    int fronts = 0, backed = 0;
    std::vector<std::string> faults;
};

// Each front on `front_sheet` against the back of its card on `back_sheet`
// at its mirror over the turn; the back's content up, seen through the
// sheet, against the front's shown up: want[card] clockwise.
pairing check_heads(const sheets_seen& file, std::size_t front_sheet, std::size_t back_sheet, turn t,
                    const std::map<int, int>& want, const std::vector<page>& pages, double over) {
    pairing r;
    const auto& fronts = file.sheets[front_sheet];
    const auto& backs = file.sheets[back_sheet];
    const auto [w, h] = file.sizes[front_sheet];
    std::vector<bool> taken(backs.size(), false);
    for (const auto& f : fronts) {
        if (f.label[0] != 'F') continue;
        ++r.fronts;
        const int card = std::stoi(f.label.substr(1));
        const double mx = t == turn::side ? w - f.cx : f.cx, my = t == turn::side ? f.cy : h - f.cy;
        double fx = 0, fy = 0;
        shown_up(f.ux, f.uy, pages[std::size_t(2 * card - 2)].rotate, fx, fy);
        bool found = false;
        for (std::size_t k = 0; k < backs.size() && !found; ++k) {
            const auto& b = backs[k];
            if (taken[k] || b.label != "B" + std::to_string(card)) continue;
            if (std::fabs(b.cx - mx) > 0.05 || std::fabs(b.cy - my) > 0.05) continue;
            // Seen through the sheet, a direction is mirrored over the turn.
            const double sx = t == turn::side ? -b.ux : b.ux, sy = t == turn::side ? b.uy : -b.uy;
            const int got = clockwise(fx, fy, sx, sy);
            taken[k] = found = true;
            // What prints of the back lies in its front's place mirrored:
            // a back a rounding larger than its front is cut at that place's
            // edge, never printed over a neighbour.
            const std::array<double, 4> place =
                t == turn::side ? std::array{w - f.box[2], f.box[1], w - f.box[0], f.box[3]}
                                : std::array{f.box[0], h - f.box[3], f.box[2], h - f.box[1]};
            const double past = std::max(
                {place[0] - b.shows[0], place[1] - b.shows[1], b.shows[2] - place[2], b.shows[3] - place[3]});
            if (past > over)
                r.faults.push_back("B" + std::to_string(card) + " prints " + num(past) +
                                   " pt past the place behind F" + std::to_string(card));
            if (got == want.at(card))
                ++r.backed;
            else
                r.faults.push_back("B" + std::to_string(card) + " behind F" + std::to_string(card) +
                                   " stands " + std::to_string(got) + " degrees clockwise of it, not " +
                                   std::to_string(want.at(card)));
        }
        if (!found)
            r.faults.push_back("no B" + std::to_string(card) + " centred behind F" + std::to_string(card) +
                               " at " + num(mx / pt_per_mm) + ", " + num(my / pt_per_mm) + " mm");
    }
    for (std::size_t k = 0; k < backs.size(); ++k)
        if (backs[k].label[0] == 'B' && !taken[k])
            r.faults.push_back(backs[k].label + " at " + num(backs[k].cx / pt_per_mm) + ", " +
                               num(backs[k].cy / pt_per_mm) + " mm backs no front");
    return r;
}

// The tool a mode runs: a step of multiple copies, gang-up (each page once,
// a front and a back file), tile (each tile sheet followed by the one that
// backs it), or manual imposition's Duplex, whose fronts Auto Fill lays and
// Back Side hands to their backs (a front and a back file).
enum class tool { ups, gang, tile, manual };
struct mode {
    const char* line;
    bool one_sheet;  // fronts and backs on one sheet
    turn t;
    const char* said;
    tool by = tool::ups;
    bool two_files() const { return by == tool::gang || by == tool::manual; }
};
const mode modes[] = {
    {"duplex~1", false, turn::side, "Turn over the side edge."},
    {"duplex~1|auto_rotate~0", false, turn::side, "Turn over the side edge."},
    {"head~1", false, turn::side, "Turn over the side edge."},
    {"head~1|auto_rotate~0", false, turn::side, "Turn over the side edge."},
    {"mixed~1", false, turn::side, "Turn over the side edge."},
    {"turn~1", true, turn::side, "Turn over the side edge."},
    {"tumble~1", true, turn::tumble, "Tumble over the gripper edge."},
    // Gang-up places each page once: Front & Back by rows and by sizes, and
    // Work & Turn, whose halves a script leaves as the two files.
    {"frontback~1|gang_type~0,1,0", false, turn::side, "Turn over the side edge.", tool::gang},
    {"frontback~1|gang_type~1,0,0", false, turn::side, "Turn over the side edge.", tool::gang},
    {"turn~1|gang_type~0,1,0", false, turn::side, "Turn over the side edge.", tool::gang},
    {"duplex~1|overlap~0", false, turn::side, "Turn over the side edge.", tool::tile},
    {"", false, turn::side, "", tool::manual},
};

struct job {
    const char* what;
    std::vector<page> pages;
    double sheet_w, sheet_h;  // mm; the print area 10 mm less each way
    std::string unit = "mm";
    // The refusal's page and sides as shown; 0 where every back is laid.
    int refused = 0;
    std::string refused_sides = "";
};

// The oracle: how each card's back stands behind its front, clockwise.
std::map<int, int> expected(const job& j) {
    std::map<int, int> want;
    for (std::size_t k = 1; k < j.pages.size(); k += 2) {
        const page& f = j.pages[k - 1];
        const page& b = j.pages[k];
        // The sides as shown, and the point a side a back may pass its front by.
        const double fw = f.rotate % 180 == 0 ? f.w : f.h, fh = f.rotate % 180 == 0 ? f.h : f.w;
        const double bw = b.rotate % 180 == 0 ? b.w : b.h, bh = b.rotate % 180 == 0 ? b.h : b.w;
        const int card = int(k / 2) + 1;
        if (bw <= fw + 2.01 && bh <= fh + 2.01)
            want[card] = (360 - b.rotate) % 360;
        else if (!(bh <= fw + 2.01 && bw <= fh + 2.01))
            want[card] = -1;  // fits its front in no way
        else if (b.rotate % 180 == 90)
            want[card] = 0;
        else
            want[card] = (360 + 90 - b.rotate) % 360;
    }
    return want;
}

std::string typed(double mm, const std::string& unit) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", unit == "in" ? mm / 25.4 : mm);
    return b;
}

// Manual imposition's Duplex on `in`: Auto Fill lays every front on the
// sheet (the sheets the layout needs), the front file is written, then
// Back Side hands each front's place to its back and the back file is
// written. What the user was told.
std::string run_manual(const fs::path& in, double sheet_w, double sheet_h, test::recording_user_port& user) {
    manual_engine engine;
    if (!engine.impose_pages(in, user)) return "unread";
    manual_layout& l = engine.layout();
    l.sh_wd = typed(sheet_w, "mm");
    l.sh_ht = typed(sheet_h, "mm");
    l.prt_wd = typed(sheet_w - 10, "mm");
    l.prt_ht = typed(sheet_h - 10, "mm");
    l.left_m = "5";
    l.top_m = "5";
    l.bottom_m = "5";
    l.cut_mark = false;
    l.duplex = true;
    l.sheet_no = "1";
    l.sheet_count = 1;
    // Auto Fill answers true only where the user kept a sheet it found full.
    if (manual_auto_fill(l, 0, 1, user)) return "not filled";
    if (engine.create_pdf(user).empty()) return "no front file";
    l.back_side = true;
    manual_back_side_changed(l);
    if (engine.create_pdf(user).empty()) return "no back file";
    return {};
}

// One job in one mode, written in `folder`: refused as the job says, or
// every back standing as the oracle `want` says, printing only in its
// front's place (`over`, points: what a tool that does not clip a back to
// that place lets it pass by). With `area_rule` a sheet of multiple copies
// keeps every page and mark inside its print area.
void check_job(const job& j, const mode& m, const std::map<int, int>& want, const fs::path& folder,
               bool area_rule = true) {
    fs::create_directories(folder);
    test::write_bytes(folder / "cards.pdf", cards(j.pages));
    // Gang-up and manual place each page once: a sheet large enough for
    // every pair.
    const bool once = m.by == tool::gang || m.by == tool::manual;
    const double sheet_w = once ? 700 : j.sheet_w, sheet_h = once ? 1000 : j.sheet_h;
    const std::string line = std::string(m.line) + "|sh_wd~" + typed(sheet_w, j.unit) + "|sh_ht~" +
                             typed(sheet_h, j.unit) + "|prt_wd~" + typed(sheet_w - 10, j.unit) + "|prt_ht~" +
                             typed(sheet_h - 10, j.unit) + "|pref_unit~" + j.unit;
    test::recording_user_port user;
    if (m.by == tool::manual) {
        const std::string fault = run_manual(folder / "cards.pdf", sheet_w, sheet_h, user);
        ASSERT_EQ(fault, "") << ::testing::PrintToString(user.messages);
    } else {
        const char* step = m.by == tool::gang ? "gang" : m.by == tool::tile ? "tile" : "ups";
        const auto r =
            scripts::run_step_on_each(tools::builtin_tools(), step, line, {folder / "cards.pdf"}, user);
        ASSERT_TRUE(r.error.empty()) << r.error;
    }
    std::string said;
    for (const auto& message : user.messages) said += message + "\n";
    const std::string refusal =
        "Cannot impose page " + std::to_string(j.refused) + " of " + j.refused_sides + " in its cell of ";
    std::vector<fs::path> written;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != "cards.pdf") written.push_back(e.path());
    std::sort(written.begin(), written.end());
    // A job whose every back fits its front in no way is refused whole; so
    // is any unfit back in multiple copies.
    const bool placeable = std::any_of(want.begin(), want.end(), [](const auto& w) { return w.second >= 0; });
    if (j.refused != 0 && (m.by != tool::gang || !placeable)) {
        EXPECT_EQ(said.rfind(refusal, 0), 0u) << said;
        EXPECT_TRUE(written.empty()) << said;
        return;
    }
    if (j.refused != 0) {
        // Gang-up leaves the pair off and names it by its back, the first
        // first.
        const auto at = said.find("Cannot impose page ");
        EXPECT_NE(at, std::string::npos) << said;
        if (at != std::string::npos) EXPECT_EQ(said.substr(at, refusal.size()), refusal) << said;
    } else {
        EXPECT_EQ(said.find("Cannot impose"), std::string::npos) << said;
        EXPECT_EQ(said.find("left off"), std::string::npos) << said;
    }
    EXPECT_NE(said.find(m.said), std::string::npos) << said;
    ASSERT_EQ(written.size(), m.two_files() ? 2u : 1u) << said;
    sheets_seen seen;
    if (m.two_files()) {
        // The front file's sheets each followed by the back file's that
        // backs it (the one whose name says "_back").
        EXPECT_QPDF_CHECK_OK(written[0]);
        EXPECT_QPDF_CHECK_OK(written[1]);
        const bool back_first = written[0].filename().string().find("_back") != std::string::npos;
        const sheets_seen fronts = read_sheets(written[back_first ? 1 : 0]),
                          backs = read_sheets(written[back_first ? 0 : 1]);
        ASSERT_TRUE(fronts.fault.empty()) << fronts.fault;
        ASSERT_TRUE(backs.fault.empty()) << backs.fault;
        ASSERT_EQ(fronts.sheets.size(), backs.sheets.size());
        ASSERT_EQ(fronts.sizes.size(), fronts.sheets.size());
        ASSERT_EQ(backs.sizes.size(), backs.sheets.size());
        if (m.by == tool::gang) EXPECT_EQ(fronts.sheets.size(), 1u);
        for (std::size_t k = 0; k < fronts.sheets.size(); ++k) {
            seen.sheets.push_back(fronts.sheets[k]);
            seen.sizes.push_back(fronts.sizes[k]);
            seen.sheets.push_back(backs.sheets[k]);
            seen.sizes.push_back(backs.sizes[k]);
        }
    } else {
        EXPECT_QPDF_CHECK_OK(written[0]);
        if (m.by == tool::ups && area_rule) {
            // A back that passes its front's cell by its point stays inside
            // the print area with every other page and mark.
            test::print_area_rules rules;
            rules.print_w = (sheet_w - 10) * pt_per_mm, rules.print_h = (sheet_h - 10) * pt_per_mm;
            rules.sheet_lines_outside = true;
            const auto area = test::check_print_area(written[0], rules);
            EXPECT_TRUE(area.inside()) << area.text();
        }
        seen = read_sheets(written[0]);
        ASSERT_TRUE(seen.fault.empty()) << seen.fault;
    }
    ASSERT_EQ(seen.sizes.size(), seen.sheets.size());
    // Tile and manual imposition lay a back of a rounding's larger size
    // over its front's place unclipped; the tools of cells clip it there.
    const double over = m.by == tool::tile || m.by == tool::manual ? back_overhang + 0.05 : 0.05;
    int fronts = 0;
    for (std::size_t s = 0; s < seen.sheets.size(); s += m.one_sheet ? 1 : 2) {
        const std::size_t back = m.one_sheet ? s : s + 1;
        if (back >= seen.sheets.size()) break;
        const pairing p = check_heads(seen, s, back, m.t, want, j.pages, over);
        EXPECT_GT(p.fronts, 0) << "sheet " << s + 1;
        EXPECT_EQ(p.backed, p.fronts) << "sheet " << s + 1 << ": " << ::testing::PrintToString(p.faults);
        EXPECT_TRUE(p.faults.empty()) << ::testing::PrintToString(p.faults);
        fronts += p.fronts;
    }
    // Every card is placed, but a pair whose back fits its front in no way.
    std::map<std::string, int> labels;
    for (const auto& sheet : seen.sheets)
        for (const auto& c : sheet) ++labels[c.label];
    for (std::size_t k = 0; k < j.pages.size(); ++k) {
        const int card = int(k / 2) + 1;
        const std::string l = std::string(k % 2 == 0 ? "F" : "B") + std::to_string(card);
        if (want.at(card) < 0)
            EXPECT_EQ(labels[l], 0) << l;
        else
            EXPECT_GT(labels[l], 0) << l;
    }
    EXPECT_GT(fronts, 0);
}

TEST(two_sided_heads, every_back_stands_as_its_stored_turn_allows_in_every_two_sided_mode) {
    const page a5 = mm_page(148, 210);
    const std::vector<job> jobs = {
        // Two producers' A4: 595.28 x 841.89 and 595 x 842 points.
        {"near-equal A4", {{595.28, 841.89}, {595, 842}, {595.28, 841.89}, {595, 842}}, 450, 640},
        {"near-equal A4 in inches",
         {{595, 842}, {595.28, 841.89}, {595, 842}, {595.28, 841.89}},
         450,
         640,
         "in"},
        {"backs stored 90 and 270",
         {a5, mm_page(148, 210, 90), a5, mm_page(148, 210, 270), a5, mm_page(148, 210, 90), a5,
          mm_page(148, 210, 270)},
         450,
         640},
        {"backs stored 180, and a landscape design stored turned to portrait",
         {a5, mm_page(148, 210, 180), a5, mm_page(210, 148, 90), a5, mm_page(210, 148, 270), a5, a5},
         450,
         640,
         "in"},
        {"backs whose box is landscape",
         {a5, mm_page(210, 148), a5, mm_page(210, 148, 180), a5, mm_page(210, 148), a5, mm_page(210, 148)},
         450,
         640},
        // Smaller backs that fit as shown, and two that fit only turned.
        {"smaller backs",
         {a5, mm_page(105, 148), a5, mm_page(148, 105), a5, mm_page(105, 148, 270), a5, mm_page(200, 140), a5,
          mm_page(140, 200, 90), a5, a5},
         450,
         640},
        // Backs a point a side larger than their fronts, whose cells abut
        // (no gutter, no marks): each back is cut at its own cell's edge.
        {"backs a point a side over, cells abutting",
         {{240.94, 155.91}, {242.94, 157.91}, {240.94, 155.91}, {242.94, 157.91}},
         330,
         485},
        // Half a point a side over its front, and a back 2 mm larger: that
        // one is refused, the first of them named.
        {"larger backs",
         {a5, {a5.w + 1, a5.h + 1}, a5, mm_page(150, 212), a5, mm_page(150, 212), a5, mm_page(212, 150)},
         450,
         640,
         "mm",
         4,
         "150 x 212 mm"},
        // Every back larger: the first is named in every mode, wherever the
        // halves place it.
        {"every back larger",
         {a5, mm_page(150, 212), a5, mm_page(150, 212), a5, mm_page(150, 212)},
         450,
         640,
         "mm",
         2,
         "150 x 212 mm"},
        // A6 cards, sixteen cells a sheet: Work & Turn meets the back of
        // pair 2 first (each row's backs run right to left), Work & Tumble
        // that of pair 5 (the back rows run top down).
        {"every back larger, A6",
         {mm_page(105, 148), mm_page(110, 155), mm_page(105, 148), mm_page(110, 155), mm_page(105, 148),
          mm_page(110, 155), mm_page(105, 148), mm_page(110, 155), mm_page(105, 148), mm_page(110, 155),
          mm_page(105, 148), mm_page(110, 155)},
         450,
         640,
         "mm",
         2,
         "110 x 155 mm"},
        {"a back a point and a half a side over its front",
         {a5, {a5.w + 3, a5.h}, a5, a5},
         450,
         640,
         "mm",
         2,
         "149.06 x 210 mm"},
    };
    test::temp_folder dir;
    int n = 0;
    for (const job& j : jobs) {
        const auto want = expected(j);
        for (const mode& m : modes) {
            // Tile and manual imposition refuse no back: they lay the pages
            // they are given.
            if (j.refused != 0 && (m.by == tool::tile || m.by == tool::manual)) continue;
            SCOPED_TRACE(std::string(j.what) + ", " + m.line);
            check_job(j, m, want, dir / std::to_string(n++));
        }
    }
}

// Files of two page sizes, the larger pair first and then last: where the
// larger pair lays out the sheet, a smaller pair shares its cells, and each
// smaller back stands in its own front's place (turned a quarter where it
// is shaped unlike its front), never across the larger cell it lies in.
// Each back is its front's page as it is, stored /Rotate 90, 180 or 270,
// or its box landscape where its front's is portrait (or the other way).
TEST(two_sided_heads, every_back_stands_in_its_fronts_place_beside_another_page_size) {
    enum back_kind { same, r90, r180, r270, crossed };
    const auto pair = [](double w, double h, back_kind k) {
        const page f = mm_page(w, h);
        switch (k) {
            case r90: return std::vector<page>{f, mm_page(w, h, 90)};
            case r180: return std::vector<page>{f, mm_page(w, h, 180)};
            case r270: return std::vector<page>{f, mm_page(w, h, 270)};
            case crossed: return std::vector<page>{f, mm_page(h, w)};
            case same: break;
        }
        return std::vector<page>{f, f};
    };
    struct sizes {
        const char* what;
        double big_w, big_h, small_w, small_h;
    };
    const sizes size_pairs[] = {
        {"A4 and 55 x 85 cards", 210, 297, 55, 85},
        {"Letter and 85 x 55 cards", 215.9, 279.4, 85, 55},
        {"A5 and A6", 148, 210, 105, 148},
    };
    // The larger pair's back, then each smaller pair's.
    const std::vector<std::vector<back_kind>> mixes = {{r90, r90, r270, crossed},
                                                       {crossed, r180, same, r270}};
    std::vector<job> jobs;
    for (const sizes& z : size_pairs) {
        for (const auto& mix : mixes) {
            for (const bool larger_first : {true, false}) {
                std::vector<page> big = pair(z.big_w, z.big_h, mix[0]), small;
                for (std::size_t k = 1; k < mix.size(); ++k) {
                    const auto p = pair(z.small_w, z.small_h, mix[k]);
                    small.insert(small.end(), p.begin(), p.end());
                }
                std::vector<page> pages = larger_first ? big : small;
                const auto& rest = larger_first ? small : big;
                pages.insert(pages.end(), rest.begin(), rest.end());
                jobs.push_back({z.what, pages, 700, 1000});
                jobs.back().unit = larger_first ? "mm" : "in";
            }
        }
    }
    test::temp_folder dir;
    int n = 0;
    for (const job& j : jobs) {
        const auto want = expected(j);
        for (const mode& m : modes) {
            SCOPED_TRACE(std::string(j.what) + (j.unit == "mm" ? ", larger first, " : ", larger last, ") +
                         ::testing::PrintToString(want) + ", " + m.line);
            // Mixed sizes lay the cut marks of a smaller page's cells past
            // the print area's head on a sheet this tall: a fault of that
            // layout's marks, not of where a back stands, left to its own
            // test.
            check_job(j, m, want, dir / std::to_string(n++), std::string(m.line) != "mixed~1");
        }
    }
}

// Work & Turn of four A4 pages then six A5 on 450 x 640 mm (print area 440
// x 630, 2 mm of cut marks' room each side: 436 x 626 for the cells). A4:
// 2 columns of 210 by 2 rows of 297 (turned, 1 column of 297: none made
// even), sheet 1. A5: upright 2 by 2 = 4, turned 2 columns of 210 by 4
// rows of 148 = 8, sheet 2. Each run of sheets is told its own grid.
TEST(two_sided_heads, work_and_turn_tells_each_sheet_its_grid) {
    std::vector<page> pages(4, mm_page(210, 297));
    pages.resize(10, mm_page(148, 210));
    test::temp_folder dir;
    test::write_bytes(dir / "cards.pdf", cards(pages));
    test::recording_user_port user;
    const auto r = scripts::run_step_on_each(tools::builtin_tools(), "ups",
                                             "turn~1|sh_wd~450|sh_ht~640|prt_wd~440|prt_ht~630|pref_unit~mm",
                                             {dir / "cards.pdf"}, user);
    ASSERT_EQ(r.reports.size(), 1u) << r.error;
    ASSERT_TRUE(r.reports[0].ok) << r.reports[0].text;
    EXPECT_EQ(r.reports[0].text,
              "cards_ups.pdf file created with 2 columns and 2 rows on sheet 1 and 2 columns and 4 rows on "
              "sheet 2.\rTurn over the side edge.");
}

// Gang-up Front & Back of four 85 x 55 mm cards on the default sheet, the
// last one's back 90 x 50 mm: 90 passes 85 upright and 55 turned, by far
// more than a rounding. The pair is left off for its back, which the run
// names with its front's place, never as pages the sheet has no room for.
TEST(two_sided_heads, gang_names_a_back_that_fits_its_front_in_no_way) {
    std::vector<page> pages(8, mm_page(85, 55));
    pages[7] = mm_page(90, 50);
    test::temp_folder dir;
    test::write_bytes(dir / "cards.pdf", cards(pages));
    test::recording_user_port user;
    const auto r = scripts::run_step_on_each(tools::builtin_tools(), "gang", "frontback~1|pref_unit~mm",
                                             {dir / "cards.pdf"}, user);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_FALSE(user.messages.empty());
    const std::string& said = user.messages.back();
    EXPECT_NE(said.find("\rCannot impose page 8 of 90 x 50 mm in its cell of 85 x 55 mm."), std::string::npos)
        << said;
    EXPECT_EQ(said.find("left off"), std::string::npos) << said;
}

}  // namespace
}  // namespace orvane
