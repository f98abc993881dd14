// Where the gang-up passes put each page on the sheet, read back from the
// sheet's content stream as a viewer would draw it: every back lies behind
// its front in every packing and side mode, no page reaches off the sheet,
// and the pages that found no place are the ones the run names.
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/gang/gang_form.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/imposition/ups/ups_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

struct box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Runs the content stream's q, Q and cm and, for every "/Pn Do", takes the
// box of form n (a page of the given size from 0 0) through the current
// matrix. Page index -> its box on the sheet.
std::map<std::int64_t, box> drawn_boxes(const std::string& content, const std::vector<gang_page>& pages) {
    struct matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };
    std::map<std::int64_t, std::int64_t> page_of_form;
    for (std::size_t k = 0; k < pages.size(); ++k) page_of_form[pages[k].form] = static_cast<std::int64_t>(k);
    std::vector<matrix> stack{matrix{}};
    std::vector<double> operands;
    std::string name;
    std::map<std::int64_t, box> out;
    std::string text = content;
    for (char& ch : text)
        if (ch == '\r' || ch == '\n') ch = ' ';
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "q") {
            stack.push_back(stack.back());
        } else if (token == "Q") {
            if (stack.size() > 1) stack.pop_back();
        } else if (token == "cm" && operands.size() >= 6) {
            const double* v = &operands[operands.size() - 6];
            const matrix m = stack.back();
            matrix n;
            n.a = v[0] * m.a + v[1] * m.c;
            n.b = v[0] * m.b + v[1] * m.d;
            n.c = v[2] * m.a + v[3] * m.c;
            n.d = v[2] * m.b + v[3] * m.d;
            n.e = v[4] * m.a + v[5] * m.c + m.e;
            n.f = v[4] * m.b + v[5] * m.d + m.f;
            stack.back() = n;
        } else if (token == "Do") {
            const std::int64_t form = std::stoll(name.substr(2));
            const std::int64_t index = page_of_form.at(form);
            const gang_page& p = pages[static_cast<std::size_t>(index)];
            const matrix& m = stack.back();
            box b{1e300, 1e300, -1e300, -1e300};
            for (const auto& [x, y] :
                 {std::pair{0.0, 0.0}, {p.width, 0.0}, {0.0, p.height}, {p.width, p.height}}) {
                const double sx = m.a * x + m.c * y + m.e, sy = m.b * x + m.d * y + m.f;
                b.left = std::min(b.left, sx), b.right = std::max(b.right, sx);
                b.bottom = std::min(b.bottom, sy), b.top = std::max(b.top, sy);
            }
            EXPECT_EQ(out.count(index), 0u) << "page " << index << " drawn twice";
            out[index] = b;
        }
        if (!token.empty() && token[0] == '/') {
            name = token;
        } else if (token == "q" || token == "Q" || token == "cm" || token == "Do") {
            operands.clear();
        } else {
            operands.push_back(geometry::read_number(token));
        }
    }
    return out;
}

double points_of(const std::string& field, unit u) {
    return geometry::to_points(geometry::read_number(field), u);
}

std::string_view packing_name(gang_type t) { return gang_type_captions[static_cast<std::size_t>(t)]; }

// Pages in pairs of one size (front, back): several sizes, so that the
// size-wise sheet has shelves, grid cells and turned strips.
std::vector<gang_page> paired_pages(const std::vector<std::pair<double, double>>& sizes) {
    std::vector<gang_page> pages;
    std::int64_t form = 5;
    for (const auto& [w, h] : sizes) {
        for (int side = 0; side < 2; ++side) {
            pages.push_back({form, 0, 0, w, h});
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
        pages.push_back({5 + 8 * k, 0, 0, 200, 300});
        pages.push_back({9 + 8 * k, 0, 0, 180, 280});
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
        for (const auto& [index, f] : fronts) {
            const box& b = backs.at(index + 1);
            EXPECT_NEAR((b.left + b.right) / 2, w - (f.left + f.right) / 2, 0.01) << packing_name(type);
            EXPECT_NEAR((b.bottom + b.top) / 2, (f.bottom + f.top) / 2, 0.01) << packing_name(type);
            EXPECT_NEAR(b.right - b.left, 180, 0.01);
        }
    }
}

TEST(gang_backing, a_single_sided_back_sheet_is_the_mirror_of_the_front_sheet) {
    std::vector<gang_page> pages;
    for (int k = 0; k < 5; ++k) pages.push_back({5 + 4 * k, 0, 0, 250.0 + 20 * k, 340});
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
        for (const auto& [index, f] : fronts) {
            const box& m = backs.at(index);
            EXPECT_NEAR(m.left, w - f.right, 0.01) << packing_name(type) << ", page " << index + 1;
            EXPECT_NEAR(m.bottom, f.bottom, 0.01) << packing_name(type) << ", page " << index + 1;
        }
    }
}

TEST(gang_sheet_edges, no_page_reaches_off_the_default_sheet) {
    // On the default 320 x 475 mm sheet the size-wise block is centred on
    // its one cell (500 x 900 pt), 223 pt above the sheet's foot: a full
    // print height above that ends past the top, and the print width from
    // the block's left past the right edge. Moved to make room, the block
    // would take a larger page that fits the print area, which then covers
    // the one cell: no more pages find a place, so the block stays.
    struct row {
        const char* what;
        gang_type type;
        std::vector<gang_page> pages;
    };
    const row rows[] = {
        {"taller than the room above the block",
         gang_type::size_wise,
         {{5, 0, 0, 500, 900}, {9, 0, 0, 600, 1200}}},
        {"wider than the room beside the block",
         gang_type::size_wise,
         {{5, 0, 0, 500, 900}, {9, 0, 0, 850, 1000}}},
        {"taller than the print area", gang_type::size_wise, {{5, 0, 0, 500, 900}, {9, 0, 0, 600, 1280}}},
        {"wider than the print area", gang_type::size_wise, {{5, 0, 0, 500, 900}, {9, 0, 0, 900, 1000}}},
        {"a row's page wider than the sheet",
         gang_type::height_wise,
         {{5, 0, 0, 400, 500}, {9, 0, 0, 1000, 600}}},
        {"a column's page taller than the sheet",
         gang_type::width_wise,
         {{5, 0, 0, 400, 500}, {9, 0, 0, 450, 1400}}},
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
        EXPECT_EQ(drawn.count(0), 1u) << r.what;
        EXPECT_EQ(pass.sheet.left_off, (std::vector<std::int64_t>{1})) << r.what;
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

// Counts made by hand in the test, apart from the layout code: the most
// lengths of `len` with `gutter` between them that lie within `room`, to a
// hundredth of a point.
std::int64_t by_hand(double room, double len, double gutter = 0) {
    std::int64_t k = 0;
    while ((k + 1) * len + k * gutter <= room + 0.01) ++k;
    return k;
}

double mm_pt(double mm) { return mm * 72 / 25.4; }

// A length of millimetres as a user types it in unit `u`: two decimals.
std::string typed(double mm, unit u) {
    const double v = u == unit::mm ? mm : u == unit::cm ? mm / 10 : mm / 25.4;
    return geometry::fixed_number(v, 2);
}

struct uniform_size {
    const char* name;
    double w, h;  // millimetres
};
struct sheet_size {
    const char* name;
    double sw, sh, pw, ph;  // millimetres
};

constexpr uniform_size uniform_sizes[] = {
    {"card 85 x 55", 85, 55}, {"card 90 x 50", 90, 50},   {"card 90 x 55", 90, 55},
    {"A6", 105, 148},         {"A5", 148, 210},           {"DL", 99, 210},
    {"50 mm square", 50, 50}, {"3.5 x 2 in", 88.9, 50.8}, {"4 x 6 in", 101.6, 152.4},
};
constexpr sheet_size sheet_sizes[] = {
    {"320 x 450", 320, 450, 310, 440},
    {"320 x 475", 320, 475, 315, 450},
    {"SRA3", 320, 450, 315, 444},
    {"A3", 297, 420, 297, 416},
    {"12 x 18 in", 304.8, 457.2, 304.8, 457.2},
    {"B2", 500, 707, 490, 697},
};

// Uniform pages on common sheets: every packing places as many ups as the
// print area holds, counted by hand from the print area in the better of
// the sheet as typed and turned (the cells count without gutters, less the
// strip allowance, as the run turns the sheet; the rows and columns of the
// height-wise and width-wise packings keep their gutters). Exact fits, as
// 90 x 55 mm cards eight high in 440 mm, are kept.
TEST(gang_capacity, uniform_pages_fill_what_the_print_area_holds) {
    const unit units[] = {unit::mm, unit::cm, unit::in};
    const gang_type types[] = {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise};
    int cases = 0, at = 0;
    for (const auto& page : uniform_sizes) {
        for (const auto& sheet : sheet_sizes) {
            // Three of the eight mixes of strip, gutters and bleed for each
            // page and sheet, all eight over the table.
            for (int variant = 0; variant < 3; ++variant, ++at) {
                const unit u = units[(variant + at / 3) % 3];
                const int mix = (at * 3 + at / 8) % 8;
                const bool strip = mix & 1, gutter = mix & 2, bleed = mix & 4;
                gang_settings s;
                s.sh_wd = typed(sheet.sw, u), s.sh_ht = typed(sheet.sh, u);
                s.prt_wd = typed(sheet.pw, u), s.prt_ht = typed(sheet.ph, u);
                s.color_strip = strip;
                s.cut_mark = true;
                s.xg = s.yg = typed(gutter ? 5 : 0, u);
                s.bleed = typed(bleed ? 3 : 0, u);
                const double w = mm_pt(page.w + (bleed ? 6 : 0)), h = mm_pt(page.h + (bleed ? 6 : 0));
                const double pw = points_of(s.prt_wd, u), ph = points_of(s.prt_ht, u);
                const double strip_pt = strip ? points_of(typed(10, u), u) : 0;
                const double g = gutter ? points_of(s.xg, u) : 0;
                const std::int64_t as_typed = by_hand(pw, w) * by_hand(ph - strip_pt, h);
                const std::int64_t turned = by_hand(ph, w) * by_hand(pw - strip_pt, h);
                const bool turn = turned > as_typed;
                const double PW = turn ? ph : pw, PH = turn ? pw : ph;
                for (const gang_type type : types) {
                    ++cases;
                    s.type = type;
                    const std::int64_t expected = type == gang_type::size_wise
                                                      ? std::max(as_typed, turned)
                                                      : by_hand(PW, w, g) * by_hand(PH, h, g);
                    std::vector<gang_page> pages;
                    for (std::int64_t k = 0; k < expected + 3; ++k) pages.push_back({5 + 4 * k, 0, 0, w, h});
                    const auto pass = lay_out_gang_pass(s, u, pages, gang_side::front, {});
                    const std::string what = std::string(page.name) + " on " + sheet.name + " in " +
                                             std::string(geometry::unit_text(u)) + ", " +
                                             std::string(packing_name(type)) + (strip ? ", strip" : "") +
                                             (gutter ? ", gutters" : "") + (bleed ? ", bleed" : "");
                    if (expected == 0) {
                        EXPECT_TRUE(pass.sheet.ups.empty()) << what;
                        continue;
                    }
                    ASSERT_TRUE(pass.details.error.empty()) << what;
                    EXPECT_EQ(static_cast<std::int64_t>(pass.sheet.ups.size()), expected) << what;
                    EXPECT_EQ(pass.sheet.left_off.size(), pages.size() - pass.sheet.ups.size()) << what;
                    // Where the ups lie is the other tests' part; a sample here.
                    if (variant != 0) continue;
                    const double sw = points_of(pass.settings.sh_wd, u),
                                 sh = points_of(pass.settings.sh_ht, u);
                    for (const auto& [index, b] : drawn_boxes(pass.sheet.content, pages))
                        EXPECT_TRUE(gang_on_sheet(b.left, b.bottom, b.right, b.top, sw, sh))
                            << what << ": page " << index + 1 << " off the sheet";
                }
            }
        }
    }
    EXPECT_EQ(cases, 9 * 6 * 3 * 3);
}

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
        return gang_page{5 + 4 * k, 0, 0, mm_pt(w_mm), mm_pt(h_mm)};
    };
    const row rows[] = {
        {"Height Wise, a page wider than the sheet",
         gang_type::height_wise,
         false,
         {p(0, 55, 85), p(1, 330, 200), p(2, 90, 200), p(3, 90, 200), p(4, 90, 200)},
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

// Size Wise on a sheet the run turns: a typed margin stays the distance
// from its own edge of the printed sheet, and every page that fits beside
// it is placed.
TEST(gang_margins, a_typed_margin_keeps_its_edge_on_a_turned_sheet) {
    const auto p = [](std::int64_t k, double w_mm, double h_mm) {
        return gang_page{5 + 4 * k, 0, 0, mm_pt(w_mm), mm_pt(h_mm)};
    };
    struct row {
        const char* what;
        std::string left, top;
        std::vector<gang_page> pages;
    };
    std::vector<gang_page> a6;
    for (int k = 0; k < 8; ++k) a6.push_back(p(k, 105, 148));
    const row rows[] = {
        {"eight A6, Left Margin 20 mm", "20", "", a6},
        {"two squares and a card, Left Margin 20 mm", "20", "", {p(0, 50, 50), p(1, 50, 50), p(2, 90, 55)}},
        {"eight A6, Top Margin 10 mm", "", "10", a6},
    };
    for (const auto& r : rows) {
        gang_settings s;
        s.type = gang_type::size_wise;
        s.color_strip = true;
        s.left_margin = r.left;
        s.top_margin = r.top;
        const auto pass = lay_out_gang_pass(s, unit::mm, r.pages, gang_side::front, {});
        ASSERT_TRUE(pass.details.switched) << r.what;
        EXPECT_TRUE(pass.sheet.left_off.empty()) << r.what;
        EXPECT_EQ(pass.sheet.ups.size(), r.pages.size()) << r.what;
        const double sw = points_of(pass.settings.sh_wd, unit::mm),
                     sh = points_of(pass.settings.sh_ht, unit::mm);
        const auto drawn = drawn_boxes(pass.sheet.content, r.pages);
        double left = 1e300, top = -1e300;
        for (const auto& [index, b] : drawn) {
            EXPECT_TRUE(gang_on_sheet(b.left, b.bottom, b.right, b.top, sw, sh)) << r.what;
            left = std::min(left, b.left);
            top = std::max(top, b.top);
        }
        if (!r.left.empty()) {
            EXPECT_NEAR(left, mm_pt(20), 0.02) << r.what;
        }
        if (!r.top.empty()) {
            EXPECT_LE(top, sh - mm_pt(10 + 5) + 0.02) << r.what;
        }
    }
}

// Mixed sets of random shapes, turned pages among them, in the three
// packings and the four side modes: a page left off is one that cannot be
// placed. Without the pages left off, every other page lies where it lay;
// and a page that fits the print area, alone on an empty sheet, is placed.
TEST(gang_completeness, a_page_left_off_is_one_that_cannot_be_placed) {
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    const gang_type types[] = {gang_type::size_wise, gang_type::height_wise, gang_type::width_wise};
    enum side_mode { single, back_ticked, front_and_back, work_and_turn };
    const auto boxes_by_form = [](const gang_pass_layout& pass, const std::vector<gang_page>& pages) {
        std::map<std::int64_t, box> out;
        for (const auto& [index, b] : drawn_boxes(pass.sheet.content, pages))
            out[pages[static_cast<std::size_t>(index)].form] = b;
        return out;
    };
    const auto same = [](const box& a, const box& b) {
        return std::abs(a.left - b.left) < 1e-6 && std::abs(a.bottom - b.bottom) < 1e-6 &&
               std::abs(a.right - b.right) < 1e-6 && std::abs(a.top - b.top) < 1e-6;
    };
    int runs = 0;
    for (int trial = 0; trial < 16; ++trial) {
        for (const gang_type type : types) {
            for (const side_mode mode : {single, back_ticked, front_and_back, work_and_turn}) {
                ++runs;
                gang_settings s;
                s.type = type;
                s.color_strip = next(2) == 0;
                s.back = mode == back_ticked;
                s.frontback = mode == front_and_back;
                s.turn = mode == work_and_turn;
                if (next(3) == 0) s.xg = s.yg = "3";
                const bool two = s.two_sided();
                std::vector<gang_page> pages;
                const int count = 2 * (2 + next(7));
                for (int k = 0; k < count; ++k) {
                    // Common shapes and odd ones, some turned a quarter (as a
                    // /Rotate 90 page reads), some larger than the sheet; a
                    // back mostly of its front's size.
                    static const double shapes[][2] = {{85, 55},  {90, 50}, {105, 148}, {148, 210},
                                                       {99, 210}, {50, 50}, {210, 297}, {330, 200},
                                                       {60, 480}, {120, 90}};
                    const auto& sh = shapes[next(10)];
                    double w = mm_pt(sh[0] + next(3) * 7), h = mm_pt(sh[1] + next(2) * 11);
                    if (next(3) == 0) std::swap(w, h);
                    if (two && k % 2 == 1 && next(4) != 0) w = pages.back().width, h = pages.back().height;
                    pages.push_back({5 + 4 * k, 0, 0, w, h});
                }
                std::string what = "trial " + std::to_string(trial) + ", " + std::string(packing_name(type)) +
                                   ", mode " + std::to_string(mode) + ":";
                for (const auto& pg : pages)
                    what += " " + geometry::fixed_number(pg.width * 25.4 / 72, 0) + "x" +
                            geometry::fixed_number(pg.height * 25.4 / 72, 0);
                const auto pass_of = [&](const std::vector<gang_page>& job, gang_side side) {
                    return lay_out_gang_pass(s, unit::mm, job, side, {});
                };
                const auto front = pass_of(pages, gang_side::front);
                if (!front.details.error.empty()) continue;
                // The job again without the pages (and, two-sided, the pairs)
                // left off.
                std::set<std::int64_t> dropped;
                for (const std::int64_t i : front.sheet.left_off) {
                    dropped.insert(i);
                    if (two) dropped.insert(i % 2 == 0 ? i + 1 : i - 1);
                }
                std::vector<gang_page> kept;
                for (std::size_t k = 0; k < pages.size(); ++k)
                    if (!dropped.count(static_cast<std::int64_t>(k))) kept.push_back(pages[k]);
                // Size Wise lays its grid out for the pages of the smallest
                // size: where larger pages fill the sheet and leave every one
                // of them off, a job without them is another grid.
                bool grid_left_off = false;
                if (type == gang_type::size_wise) {
                    const auto area = [](const gang_page& g) {
                        return std::round(g.width * 100) * std::round(g.height * 100);
                    };
                    double smallest = 1e300;
                    for (std::size_t k = 0; k < pages.size(); k += two ? 2 : 1)
                        smallest = std::min(smallest, area(pages[k]));
                    grid_left_off = true;
                    for (std::size_t k = 0; k < pages.size(); k += two ? 2 : 1)
                        if (area(pages[k]) == smallest && !dropped.count(static_cast<std::int64_t>(k)))
                            grid_left_off = false;
                }
                if (!kept.empty() && !grid_left_off) {
                    const auto again = pass_of(kept, gang_side::front);
                    EXPECT_TRUE(again.sheet.left_off.empty()) << what;
                    const auto was = boxes_by_form(front, pages), now = boxes_by_form(again, kept);
                    EXPECT_EQ(was.size(), now.size()) << what;
                    for (const auto& [form, b] : was) {
                        const auto at = now.find(form);
                        EXPECT_TRUE(at != now.end() && same(at->second, b))
                            << what << ": form " << form << " moved once the pages left off were dropped";
                    }
                    if (two) {
                        const auto back = pass_of(pages, gang_side::back);
                        const auto back_again = pass_of(kept, gang_side::back);
                        const auto bw = boxes_by_form(back, pages), bn = boxes_by_form(back_again, kept);
                        EXPECT_EQ(bw.size(), bn.size()) << what;
                        for (const auto& [form, b] : bw) {
                            const auto at = bn.find(form);
                            EXPECT_TRUE(at != bn.end() && same(at->second, b))
                                << what << ": back form " << form;
                        }
                    }
                }
                // Alone on an empty sheet, a page (a pair of one size) that
                // fits the print area the count sees is placed.
                for (const std::int64_t i : front.sheet.left_off) {
                    const gang_page& p = pages[static_cast<std::size_t>(i)];
                    const double pw = points_of(s.prt_wd, unit::mm) / (s.turn ? 2 : 1),
                                 ph = points_of(s.prt_ht, unit::mm);
                    const double strip = s.color_strip ? mm_pt(10) : 0;
                    const bool fits = (p.width <= pw && p.height <= ph - strip) ||
                                      (!two && p.width <= ph && p.height <= pw - strip);
                    if (!fits) continue;
                    std::vector<gang_page> alone{p};
                    if (two) alone.push_back({p.form + 1, 0, 0, p.width, p.height});
                    const auto single_pass = pass_of(alone, gang_side::front);
                    EXPECT_EQ(single_pass.sheet.ups.size(), 1u) << what << ": page " << i + 1 << " alone";
                }
            }
        }
    }
    EXPECT_EQ(runs, 16 * 12);
}

}  // namespace
}  // namespace orvane
