// A typed length reaches the sheet as its exact points: the cells stand the
// gutter's exact length apart, to the last digit the content stream writes,
// and a gutter too small for two decimals of a point still moves them. The
// expected corners are counted by hand: millimetres / 25.4 x 72, rounded
// to six decimals as the stream writes them.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/rect.h"
#include "tools/imposition/signatures/signature_sheet.h"
#include "tools/imposition/single_copy/single_copy_layout.h"
#include "tools/imposition/single_copy/single_copy_placement.h"
#include "tools/imposition/single_copy/single_copy_sheet_context.h"

namespace orvane {
namespace {

using geometry::unit;

// The x of the cell frame that draws `form` ("q 1 0 0 1 X Y cm" before it).
std::string cell_x(const std::string& content, const std::string& form) {
    const auto at = content.find(form + " Do");
    if (at == std::string::npos) return "no " + form;
    const auto frame = content.rfind("q 1 0 0 1 ", at);
    if (frame == std::string::npos) return "no frame";
    const auto x = frame + 10;
    return content.substr(x, content.find(' ', x) - x);
}

struct probe {
    const char* name;
    unit u;
    geometry::rect box;  // the first page as the reader gives it, turned ones exchanged
    const char* margin;  // the left margin: the first cell's x
    const char* gutter;
    const char* first_x;
    const char* second_x;  // margin + page + gutter
};

// Two columns of a 100 x 55 mm page beside a typed left margin; the second
// column stands at margin + 100 mm + gutter.
const probe single_copy_probes[] = {
    // 111.001 mm is 314.648504 pt; two decimals gave 314.65.
    {"1.001 mm gutter", unit::mm, {0, 0, 283.46, 155.91}, "10", "1.001", "28.346457", "314.648504"},
    // 110.001 mm: two decimals gave 311.81, the same as no gutter at all.
    {"0.001 mm gutter", unit::mm, {0, 0, 283.46, 155.91}, "10", "0.001", "28.346457", "311.813858"},
    {"no gutter", unit::mm, {0, 0, 283.46, 155.91}, "10", "0", "28.346457", "311.811024"},
    {"0.1001 cm gutter", unit::cm, {0, 0, 283.46, 155.91}, "1", "0.1001", "28.346457", "314.648504"},
    // 4 x 2.2 in: 0.5 + 4 + 0.0401 in is 326.8872 pt (326.89 before).
    {"0.0401 in gutter", unit::in, {0, 0, 288, 158.4}, "0.5", "0.0401", "36", "326.8872"},
    // 4.5001 in is 324.0072 pt (324.01 before).
    {"0.0001 in gutter", unit::in, {0, 0, 288, 158.4}, "0.5", "0.0001", "36", "324.0072"},
    // The page turned a quarter: the reader gives it 55 x 100 mm, so the
    // second column is 10 + 55 + 1.001 mm.
    {"turned page, 1.001 mm gutter",
     unit::mm,
     {0, 0, 155.91, 283.46},
     "10",
     "1.001",
     "28.346457",
     "187.089449"},
};

TEST(sheet_exactness, single_copy_steps_its_columns_by_the_exact_gutter) {
    for (const probe& r : single_copy_probes) {
        SCOPED_TRACE(r.name);
        single_copy_settings s = single_copy_defaults(r.u);
        const bool mm = r.u == unit::mm, cm = r.u == unit::cm;
        s.sh_wd = s.prt_wd = mm ? "320" : cm ? "32" : "13";
        s.sh_ht = s.prt_ht = mm ? "450" : cm ? "45" : "18";
        s.cut_marks = false, s.auto_rotate = false, s.bleed = "0";
        s.columns = "2", s.rows = "1";
        s.left_margin = r.margin;
        s.xg = r.gutter, s.yg = "";
        const auto laid = single_copy_sheet_layout(s, r.box, 2, r.u);
        ASSERT_TRUE(laid.ok) << laid.message;
        single_copy_sheet_input in;
        in.settings = s;
        in.layout = laid.layout;
        in.unit = r.u;
        in.pg_width = r.box.width(), in.pg_height = r.box.height();
        const auto c = single_copy_sheet_context_for(in, std::vector<std::int64_t>{5, 6});
        const std::int64_t side[] = {5, 6};
        const std::string t = sheet_cells(c, {0, side});
        EXPECT_EQ(cell_x(t, "/P5"), r.first_x) << t;
        EXPECT_EQ(cell_x(t, "/P6"), r.second_x) << t;
    }
}

// Four columns of 210 mm pages with a section gap between the middle two:
// half the gap is the margin, so the third column stands at gap / 2 + 420
// mm + gap.
TEST(sheet_exactness, signatures_open_the_section_gap_by_its_exact_length) {
    const struct {
        const char* name;
        unit u;
        double card_wd, card_ht;  // in the unit
        const char* gap;
        const char* third_x;
    } rows[] = {
        // 421.5015 mm is 1194.807402 pt (1194.81 before).
        {"1.001 mm gap", unit::mm, 210, 297, "1.001", "1194.807402"},
        // 420.0015 and 420.003 mm both wrote 1190.56 before.
        {"0.001 mm gap", unit::mm, 210, 297, "0.001", "1190.555433"},
        {"0.002 mm gap", unit::mm, 210, 297, "0.002", "1190.559685"},
        {"0.1001 cm gap", unit::cm, 21, 29.7, "0.1001", "1194.807402"},
        // 0.02005 + 16 + 0.0401 in is 1156.3308 pt (1156.33 before).
        {"0.0401 in gap", unit::in, 8, 11, "0.0401", "1156.3308"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        signature_sheet_input in;
        in.unit = r.u;
        in.ocol = 4, in.orow = 1;
        in.card_wd = r.card_wd, in.card_ht = r.card_ht;
        in.pg_width = geometry::to_points(r.card_wd, r.u), in.pg_height = geometry::to_points(r.card_ht, r.u);
        in.settings.rows = "1";
        in.settings.pageno = false, in.settings.cut_marks = false;
        in.settings.h_gap = r.gap, in.settings.v_gap = "0";
        in.margins = signature_mark_margins(in.settings, r.u);
        in.side_count = 2;
        const auto g = signature_sheet_geometry(in);
        double marker = 0;
        const std::string t =
            signature_side_content(in, g, {{1, 2, 3, 4}, {}}, 0, marker, signature_labels({}));
        EXPECT_EQ(cell_x(t, "/P3"), r.third_x) << t;
    }
}

}  // namespace
}  // namespace orvane
