// Gang-up sheets as pdftoppm draws them. Every page is a solid colour of its
// own, so a page's place on the rendered sheet is the region of its colour:
// a page keeps its whole area when no other page is drawn over it, a back
// lies inside its front's place once the sheet is turned over, and a page
// missing from both sheets is named by the run.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/gang/gang_run.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

constexpr int dpi = 36;
constexpr double px = 72.0 / dpi;  // points a pixel

struct colour {
    int r, g, b;
};
// Ten colours at least 100 apart in one channel at least.
constexpr colour colours[] = {{255, 0, 0},   {0, 204, 0},   {0, 0, 255},   {255, 255, 0},   {255, 0, 255},
                              {0, 255, 255}, {255, 128, 0}, {128, 0, 255}, {128, 128, 128}, {0, 102, 102}};

// A page as a viewer shows it: `width` by `height` points, its media box
// turned by `rotate` degrees so that the /Rotate entry shows it so.
struct shown_page {
    double width, height;
    int rotate = 0;
};

constexpr double a5_long = 595.28, a5_short = 419.53;      // A5
constexpr double card_long = 240.94, card_short = 155.91;  // 85 x 55 mm

// Page k filled with colours[k].
std::string solid_pages(const std::vector<shown_page>& pages) {
    test::pdf_builder b;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const shown_page& s = pages[k];
        const bool across = s.rotate % 180 != 0;
        const double w = across ? s.height : s.width, h = across ? s.width : s.height;
        const colour& c = colours[k];
        test::page_spec p;
        p.media = test::box{0, 0, w, h};
        if (s.rotate != 0) p.rotate = s.rotate;
        p.content = std::to_string(c.r / 255.0) + " " + std::to_string(c.g / 255.0) + " " +
                    std::to_string(c.b / 255.0) + " rg 0 0 " + std::to_string(w) + " " + std::to_string(h) +
                    " re f";
        b.add_page(p);
    }
    return b.build();
}

// The region of each colour on a rendered sheet, in points from the
// sheet's lower left corner, and how many pixels show it.
struct region {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    long count = 0;
};

std::map<std::size_t, region> colour_regions(const test::rendered_page& page, std::size_t pages) {
    std::map<std::size_t, region> out;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * page.width + x) * 3;
            const int r = static_cast<unsigned char>(page.pixels[at]);
            const int g = static_cast<unsigned char>(page.pixels[at + 1]);
            const int b = static_cast<unsigned char>(page.pixels[at + 2]);
            for (std::size_t k = 0; k < pages; ++k) {
                const colour& c = colours[k];
                if (std::abs(r - c.r) > 30 || std::abs(g - c.g) > 30 || std::abs(b - c.b) > 30) continue;
                region& e = out[k];
                e.left = std::min(e.left, x * px);
                e.right = std::max(e.right, (x + 1) * px);
                e.top = std::max(e.top, (page.height - y) * px);
                e.bottom = std::min(e.bottom, (page.height - y - 1) * px);
                ++e.count;
                break;
            }
        }
    }
    return out;
}

// The page numbers (from 1) the run's summary names as left off the sheet
// of `file`, a range ("3\u20135") giving every number in it.
std::set<std::int64_t> named_left_off(const std::string& summary, const fs::path& file) {
    std::set<std::int64_t> out;
    const std::string of = "of " + file.filename().string() + " and were left off:";
    const auto at = summary.find(of);
    if (at == std::string::npos) return out;
    const auto end = summary.find('\r', at);
    const std::string list =
        summary.substr(at + of.size(), end == std::string::npos ? end : end - at - of.size());
    std::int64_t n = -1, from = -1;
    for (const char ch : list + " ") {
        if (ch >= '0' && ch <= '9') {
            n = (n < 0 ? 0 : n * 10) + (ch - '0');
            continue;
        }
        if (n >= 0) {
            for (std::int64_t k = from < 0 ? n : from; k <= n; ++k) out.insert(k);
            // The en dash's first byte: a range starts at this number.
            from = static_cast<unsigned char>(ch) == 0xE2 ? n : -1;
            n = -1;
        }
    }
    return out;
}

// The pairs a summary names by their back, "Cannot impose page 10 of ...
// in its cell of ...": the back and its front, left off together.
std::set<std::int64_t> named_unfit(const std::string& summary) {
    std::set<std::int64_t> out;
    static const std::regex line("Cannot impose page ([0-9]+) of [^\r]* in its cell of ");
    for (auto it = std::sregex_iterator(summary.begin(), summary.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::int64_t back = std::stoll((*it)[1].str());
        out.insert(back - 1);
        out.insert(back);
    }
    return out;
}

struct sheet_view {
    double width = 0, height = 0;  // points
    std::map<std::size_t, region> regions;
};

sheet_view view_of(const fs::path& file, std::size_t pages) {
    sheet_view v;
    EXPECT_QPDF_CHECK_OK(file);
    const auto sizes = test::pdfinfo_page_sizes(file);
    EXPECT_EQ(sizes.size(), 1u) << file;
    if (sizes.empty()) return v;
    v.width = sizes[0].width;
    v.height = sizes[0].height;
    const auto shown = test::render_page(file, 1, dpi);
    EXPECT_TRUE(shown.has_value()) << file;
    if (shown) v.regions = colour_regions(*shown, pages);
    return v;
}

// Every page drawn on the sheet shows its whole area, as large as the page
// (upright or turned a quarter), and lies on the sheet: no page is drawn
// over another.
void expect_whole_pages(const sheet_view& v, const std::vector<shown_page>& pages, const std::string& what) {
    for (const auto& [k, r] : v.regions) {
        const shown_page& p = pages[k];
        const double w = r.right - r.left, h = r.top - r.bottom;
        const bool upright = std::abs(w - p.width) <= 2 * px && std::abs(h - p.height) <= 2 * px;
        const bool turned = std::abs(w - p.height) <= 2 * px && std::abs(h - p.width) <= 2 * px;
        EXPECT_TRUE(upright || turned) << what << ": page " << k + 1 << " shows " << w << " x " << h
                                       << " of its " << p.width << " x " << p.height;
        const double whole = p.width * p.height / (px * px);
        const double edge = (p.width + p.height) / px * 2 + 4;
        EXPECT_GE(static_cast<double>(r.count), whole - edge)
            << what << ": page " << k + 1 << " is partly covered (" << r.count << " of " << whole
            << " pixels)";
        EXPECT_TRUE(r.left >= -px && r.bottom >= -px && r.right <= v.width + px && r.top <= v.height + px)
            << what << ": page " << k + 1 << " reaches off the sheet";
    }
}

struct two_sided_run {
    scripts::tool_run_result run;
    sheet_view front, back;
};

two_sided_run run_two_sided(const gang_settings& s, unit u, const std::vector<shown_page>& pages,
                            const std::string& what) {
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    test::write_bytes(in, solid_pages(pages));
    test::recording_user_port user;
    two_sided_run r;
    r.run = run_gang(s, {in}, u, {}, user);
    EXPECT_EQ(r.run.outputs.size(), 2u) << what << ": " << r.run.summary;
    if (r.run.outputs.size() != 2) return r;
    r.front = view_of(r.run.outputs[0], pages.size());
    r.back = view_of(r.run.outputs[1], pages.size());
    return r;
}

// Each front's back lies inside the front's place mirrored across the sheet,
// the pages of one pair are drawn together or left off together, and the
// pages left off are the ones the run names.
void expect_backs_behind_fronts(const two_sided_run& r, std::size_t pages, const std::string& what) {
    const double w = r.front.width;
    EXPECT_NEAR(r.back.width, w, 0.01) << what;
    for (std::size_t k = 0; k + 1 < pages; k += 2) {
        const auto f = r.front.regions.find(k);
        const auto b = r.back.regions.find(k + 1);
        EXPECT_EQ(f != r.front.regions.end(), b != r.back.regions.end())
            << what << ": page " << k + 1 << " and its back " << k + 2 << " are not drawn together";
        if (f == r.front.regions.end() || b == r.back.regions.end()) continue;
        const region& fr = f->second;
        const region& br = b->second;
        const double slack = 2 * px;
        EXPECT_TRUE(br.left >= w - fr.right - slack && br.right <= w - fr.left + slack &&
                    br.bottom >= fr.bottom - slack && br.top <= fr.top + slack)
            << what << ": the back " << k + 2 << " spans " << br.left << ".." << br.right << " x "
            << br.bottom << ".." << br.top << ", outside its front's place " << w - fr.right << ".."
            << w - fr.left << " x " << fr.bottom << ".." << fr.top;
    }
    for (std::size_t k = 0; k < pages; ++k) {
        const bool front_side = k % 2 == 0;
        const auto& view = front_side ? r.front : r.back;
        const auto& file = r.run.outputs[front_side ? 0 : 1];
        const bool named = named_left_off(r.run.summary, file).count(static_cast<std::int64_t>(k + 1)) > 0 ||
                           named_unfit(r.run.summary).count(static_cast<std::int64_t>(k + 1)) > 0;
        EXPECT_NE(view.regions.count(k) > 0, named)
            << what << ": page " << k + 1 << (named ? " is drawn and named as left off" : " is lost unnamed");
    }
    // No page shows on the other side's sheet.
    for (const auto& [k, region] : r.front.regions) EXPECT_EQ(k % 2, 0u) << what;
    for (const auto& [k, region] : r.back.regions) EXPECT_EQ(k % 2, 1u) << what;
}

std::string_view packing_name(gang_type t) { return gang_type_captions[static_cast<std::size_t>(t)]; }

// The sheet fields typed in each unit: the default 320 x 475 mm sheet with
// its 315 x 450 mm print area.
struct typed_sheet {
    unit u;
    const char *sh_wd, *sh_ht, *prt_wd, *prt_ht;
};
constexpr typed_sheet typed_sheets[] = {{unit::mm, "320", "475", "315", "450"},
                                        {unit::cm, "32", "47.5", "31.5", "45"},
                                        {unit::in, "12.6", "18.7", "12.4", "17.72"}};

gang_settings typed(const typed_sheet& t, gang_type type) {
    gang_settings s;
    s.sh_wd = t.sh_wd, s.sh_ht = t.sh_ht, s.prt_wd = t.prt_wd, s.prt_ht = t.prt_ht;
    s.type = type;
    return s;
}

const char* unit_name(unit u) { return u == unit::mm ? "mm" : u == unit::cm ? "cm" : "in"; }

// Ten pages in pairs (front, back), every back another shape than its
// front, through every /Rotate: A5 fronts with A5 backs turned the other
// way (landscape fronts for Front & Back, portrait ones that fit Work &
// Turn's half sheet), landscape cards with portrait backs and the reverse,
// and last a card whose back is an A5 page, which fits its place neither
// way.
std::vector<shown_page> turned_backs(bool landscape_a5) {
    const double a5_w = landscape_a5 ? a5_long : a5_short, a5_h = landscape_a5 ? a5_short : a5_long;
    return {
        {a5_w, a5_h, 0},
        {a5_h, a5_w, 0},  // A5 and its turned back
        {card_long, card_short, 180},
        {card_short, card_long, 0},  // card, portrait back
        {a5_w, a5_h, 0},
        {a5_h, a5_w, 90},  // the back's box turned by /Rotate
        {card_short, card_long, 270},
        {card_long, card_short, 90},  // portrait card, landscape back
        {card_long, card_short, 0},
        {a5_short, a5_long, 0},  // no place holds this back
    };
}

TEST(gang_pairs, a_back_of_another_shape_turns_into_its_fronts_place_or_the_pair_is_left_off) {
    for (const bool work_and_turn : {false, true}) {
        const auto pages = turned_backs(!work_and_turn);
        int row = work_and_turn ? 1 : 0;
        for (const gang_type type : {gang_type::height_wise, gang_type::width_wise, gang_type::size_wise}) {
            // Each side mode meets every unit once.
            {
                const typed_sheet& t = typed_sheets[row++ % 3];
                gang_settings s = typed(t, type);
                s.frontback = !work_and_turn;
                s.turn = work_and_turn;
                const std::string what = std::string(packing_name(type)) +
                                         (work_and_turn ? ", Work & Turn, " : ", Front & Back, ") +
                                         unit_name(t.u);
                const auto r = run_two_sided(s, t.u, pages, what);
                if (r.run.outputs.size() != 2) continue;
                expect_whole_pages(r.front, pages, what + ", front");
                expect_whole_pages(r.back, pages, what + ", back");
                expect_backs_behind_fronts(r, pages.size(), what);
                // The last pair never has a place; the others are ordinary
                // duplex work and most of them find one.
                EXPECT_EQ(r.front.regions.count(8), 0u) << what;
                EXPECT_EQ(r.back.regions.count(9), 0u) << what;
                EXPECT_GE(r.back.regions.size(), 2u) << what;
            }
        }
    }
}

TEST(gang_pairs, on_the_default_sheet_every_pair_that_fits_its_place_is_drawn) {
    // Front & Back, height-wise, as the eight-page job: every front
    // and every turned back on its sheet, each back upright or turned.
    const auto pages = turned_backs(true);
    gang_settings s;
    s.frontback = true;
    const auto r = run_two_sided(s, unit::mm, pages, "Height Wise");
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ((k % 2 ? r.back : r.front).regions.count(k), 1u) << k + 1;
    // The last pair is left off for its back, which fits its front's place
    // in no way, and named so, never as pages the sheet has no room for.
    EXPECT_TRUE(named_left_off(r.run.summary, r.run.outputs.at(0)).empty()) << r.run.summary;
    EXPECT_TRUE(named_left_off(r.run.summary, r.run.outputs.at(1)).empty()) << r.run.summary;
    EXPECT_NE(r.run.summary.find("Cannot impose page 10 of 148 x 210 mm in its cell of 85 x 55 mm."),
              std::string::npos)
        << r.run.summary;
    // The A5 backs lie across, as their fronts do.
    for (const std::size_t k : {1u, 5u}) {
        const region& b = r.back.regions.at(k);
        EXPECT_NEAR(b.right - b.left, a5_long, 2 * px) << k + 1;
        EXPECT_NEAR(b.top - b.bottom, a5_short, 2 * px) << k + 1;
    }
}

TEST(gang_size_room, the_block_moves_to_make_room_for_a_page_that_fits_the_print_area) {
    // A 300 x 200 mm page and two 55 x 85 mm cards, size-wise, on the
    // default sheet typed in each unit: the block of five card cells across
    // (275 mm) centred on the 320 mm sheet leaves 297.5 mm beside it, yet
    // the page fits the 315 mm print area. Every page turned another way.
    const double big_w = 850.39, big_h = 566.93;
    struct row {
        int big_rotate, card_rotate;
    };
    const row rows[] = {{0, 180}, {90, 270}, {180, 90}};
    for (std::size_t k = 0; k < 3; ++k) {
        const typed_sheet& t = typed_sheets[k];
        const std::vector<shown_page> pages{{big_w, big_h, rows[k].big_rotate},
                                            {card_short, card_long, 0},
                                            {card_short, card_long, rows[k].card_rotate}};
        const std::string what =
            std::string(unit_name(t.u)) + ", /Rotate " + std::to_string(rows[k].big_rotate);
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, solid_pages(pages));
        test::recording_user_port user;
        const auto run = run_gang(typed(t, gang_type::size_wise), {in}, t.u, {}, user);
        ASSERT_EQ(run.outputs.size(), 1u) << what;
        EXPECT_EQ(run.summary, "Ganged up file job_gang_size.pdf created.") << what;
        const sheet_view v = view_of(run.outputs[0], pages.size());
        EXPECT_EQ(v.regions.size(), 3u) << what;
        expect_whole_pages(v, pages, what);
    }
}

TEST(gang_size_room, a_work_and_turn_half_sheet_takes_an_a5_pair_beside_its_cards) {
    // Work & Turn halves the default sheet: 160 mm with 157.5 mm of print
    // width, two card cells (110 mm) centred leave 135 mm for the 148 mm
    // A5 page. Front and back both move, so each back stays behind its
    // front.
    const std::vector<shown_page> pages{{a5_short, a5_long, 0},      {a5_short, a5_long, 180},
                                        {card_short, card_long, 90}, {card_short, card_long, 270},
                                        {card_short, card_long, 0},  {card_short, card_long, 0}};
    gang_settings s;
    s.type = gang_type::size_wise;
    s.turn = true;
    const auto r = run_two_sided(s, unit::mm, pages, "Work & Turn");
    ASSERT_EQ(r.run.outputs.size(), 2u);
    EXPECT_EQ(r.front.regions.size(), 3u);
    EXPECT_EQ(r.back.regions.size(), 3u);
    EXPECT_EQ(r.front.regions.count(0), 1u);
    EXPECT_EQ(r.back.regions.count(1), 1u);
    expect_whole_pages(r.front, pages, "front");
    expect_whole_pages(r.back, pages, "back");
    expect_backs_behind_fronts(r, pages.size(), "Work & Turn");
}

TEST(gang_size_cells, a_page_of_the_cells_area_but_another_shape_turns_into_its_cell) {
    // Cards landscape and portrait by turns share one area, so the grid
    // pass fills landscape cells with both: a portrait card drawn upright
    // would reach over the card in the cell above.
    const shown_page across{card_long, card_short, 0}, upright{card_short, card_long, 0};
    std::vector<shown_page> pages;
    for (const int rotate : {0, 180, 0, 180, 0}) {
        pages.push_back({across.width, across.height, rotate});
        pages.push_back({upright.width, upright.height, pages.size() % 4 == 1 ? 90 : 270});
    }
    pages[7].rotate = 0;
    {
        gang_settings s;
        s.type = gang_type::size_wise;
        test::temp_folder dir;
        const fs::path in = dir / "cards.pdf";
        test::write_bytes(in, solid_pages(pages));
        test::recording_user_port user;
        const auto run = run_gang(s, {in}, unit::mm, {}, user);
        ASSERT_EQ(run.outputs.size(), 1u);
        EXPECT_EQ(run.summary, "Ganged up file cards_gang_size.pdf created.");
        const sheet_view v = view_of(run.outputs[0], pages.size());
        EXPECT_EQ(v.regions.size(), pages.size());
        expect_whole_pages(v, pages, "single-sided");
    }
    // Front & Back typed in centimetres: the fronts by turns, each back the
    // other shape, so a turned front's back turns once more.
    gang_settings s = typed(typed_sheets[1], gang_type::size_wise);
    s.frontback = true;
    std::vector<shown_page> pairs;
    for (std::size_t k = 0; k < pages.size(); k += 2) {
        pairs.push_back(k % 4 == 0 ? pages[k] : pages[k + 1]);
        pairs.push_back(k % 4 == 0 ? pages[k + 1] : pages[k]);
    }
    const auto r = run_two_sided(s, unit::cm, pairs, "Front & Back");
    ASSERT_EQ(r.run.outputs.size(), 2u);
    EXPECT_EQ(r.front.regions.size(), 5u);
    EXPECT_EQ(r.back.regions.size(), 5u);
    expect_whole_pages(r.front, pairs, "front");
    expect_whole_pages(r.back, pairs, "back");
    expect_backs_behind_fronts(r, pairs.size(), "Front & Back");
}

// Size Wise with typed margins, in each unit and side mode, on the default
// sheet (which nine A6 and a card lay across, turned, with these margins)
// and on a landscape one: nothing of any page lies off the sheet, past the
// left margin (on a back sheet the same distance from the right edge) or
// above the top margin and the strip's 5 mm below it; every page drawn is
// whole, and every page not drawn is named.
TEST(gang_margins, no_copy_lies_off_the_sheet_or_past_a_typed_margin) {
    constexpr double a6_w = 297.64, a6_h = 419.53;
    std::vector<shown_page> pages;
    for (int k = 0; k < 9; ++k) pages.push_back({a6_w, a6_h, k % 3 == 2 ? 90 : 0});
    pages.push_back({card_long, card_short, 0});
    struct row {
        int sheet;  // typed_sheets row
        bool landscape;
        int side;  // 0 single, 1 Back ticked, 2 Front & Back
        double left_mm, top_mm;
    };
    // Each is at least the print area's inset from its edge (12.5 mm at
    // most), which a margin nearer the edge is refused for (and a negative
    // one by name: gang_refusals).
    const row rows[] = {{0, false, 0, 15, 15}, {1, false, 1, 15, 15}, {2, false, 2, 20, 30},
                        {0, true, 1, 25, 15},  {1, true, 2, 15, 40},  {2, true, 0, 15, 15}};
    for (const row& r : rows) {
        const typed_sheet& t = typed_sheets[r.sheet];
        gang_settings s = typed(t, gang_type::size_wise);
        if (r.landscape) {
            std::swap(s.sh_wd, s.sh_ht);
            std::swap(s.prt_wd, s.prt_ht);
        }
        s.color_strip = true;
        s.back = r.side == 1;
        s.frontback = r.side == 2;
        const double per_mm = t.u == unit::mm ? 1 : t.u == unit::cm ? 0.1 : 1 / 25.4;
        s.left_margin = geometry::fixed_number(r.left_mm * per_mm, 2);
        s.top_margin = geometry::fixed_number(r.top_mm * per_mm, 2);
        const double left = geometry::to_points(std::abs(geometry::read_number(s.left_margin.text())), t.u);
        const double top = geometry::to_points(std::abs(geometry::read_number(s.top_margin.text())), t.u);
        const std::string what = std::string(unit_name(t.u)) + (r.landscape ? ", landscape" : "") +
                                 (r.side == 1   ? ", Back"
                                  : r.side == 2 ? ", Front & Back"
                                                : "") +
                                 ", margins " + s.left_margin.text() + " and " + s.top_margin.text();
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, solid_pages(pages));
        test::recording_user_port user;
        const auto run = run_gang(s, {in}, t.u, {}, user);
        ASSERT_EQ(run.outputs.size(), r.side == 2 ? 2u : 1u) << what << ": " << run.summary;
        std::size_t drawn = 0;
        for (std::size_t f = 0; f < run.outputs.size(); ++f) {
            const bool mirrored = r.side == 1 || f == 1;
            const sheet_view v = view_of(run.outputs[f], pages.size());
            expect_whole_pages(v, pages, what);
            const auto named = named_left_off(run.summary, run.outputs[f]);
            for (std::size_t k = r.side == 2 ? f : 0; k < pages.size(); k += r.side == 2 ? 2 : 1)
                EXPECT_NE(v.regions.count(k) > 0, named.count(static_cast<std::int64_t>(k + 1)) > 0)
                    << what << ": page " << k + 1;
            for (const auto& [k, e] : v.regions) {
                ++drawn;
                if (mirrored)
                    EXPECT_LE(e.right, v.width - left + px) << what << ": page " << k + 1;
                else
                    EXPECT_GE(e.left, left - px) << what << ": page " << k + 1;
                // A page may end on the line: the rendered rows count from
                // a whole number of pixels, up to one above the sheet's
                // top, so the row the line crosses can read a pixel high.
                EXPECT_LE(e.top, v.height - top - 14.17 + 2 * px) << what << ": page " << k + 1;
            }
        }
        EXPECT_GE(drawn, run.outputs.size() * 3) << what;
    }
}

}  // namespace
}  // namespace orvane
