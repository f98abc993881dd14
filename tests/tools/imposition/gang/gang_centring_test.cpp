// "Leave blank to centre": with both margins blank the block of ganged
// pages stands centred on the sheet on both axes, in every packing and side
// mode and in every unit; on a Work & Turn half it stands centred in the
// half's share of the joined sheet's print area (its outer edge to the
// joint), and each back is the mirror of its front. The block is read from
// the written file (every form's box through its matrices, by the
// print-area reader), and where it belongs is worked by hand from the
// sheet's size alone.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/backing.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "tools/imposition/gang/gang_step_files.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr double mm_of(double pt) { return pt * 25.4 / 72; }

struct block {
    int pages = 0;
    double left = 0, bottom = 0, right = 0, top = 0;  // mm from the sheet's lower left
};

block block_of(const fs::path& pdf) {
    test::print_area_rules rules;  // 0: only the sheet bounds the pages
    const auto report = test::check_print_area(pdf, rules);
    EXPECT_TRUE(report.faults.empty()) << report.text();
    block b;
    if (report.forms.size() != 1) {
        ADD_FAILURE() << pdf.filename() << ": " << report.forms.size() << " sheets";
        return b;
    }
    for (const auto& f : report.forms[0]) {
        const auto r = test::placed_rect(f.bbox, f.matrix);
        if (b.pages == 0) {
            b.left = r[0], b.bottom = r[1], b.right = r[2], b.top = r[3];
        } else {
            b.left = std::min(b.left, r[0]), b.bottom = std::min(b.bottom, r[1]);
            b.right = std::max(b.right, r[2]), b.top = std::max(b.top, r[3]);
        }
        ++b.pages;
    }
    b.left = mm_of(b.left), b.bottom = mm_of(b.bottom), b.right = mm_of(b.right), b.top = mm_of(b.top);
    return b;
}

// A length typed in `unit` for `mm` millimetres.
std::string typed(double mm, const std::string& unit) {
    const double v = unit == "cm" ? mm / 10 : unit == "in" ? mm / 25.4 : mm;
    return geometry::fixed_number(v, 4);
}

struct sheet_mm {
    double w, h, print_w, print_h;
};

TEST(gang_centring, blank_margins_centre_the_block_in_every_packing_side_mode_and_unit) {
    // The default sheet, and a squarer one whose print area lies 20 mm in;
    // cards of 90 x 55 mm as the issue met them, and of 62 x 48 mm.
    const sheet_mm sheets[] = {{320, 475, 315, 450}, {340, 400, 300, 360}};
    const std::pair<double, double> sizes[] = {{90, 55}, {62, 48}};
    const char* const types[] = {"gang_type~1,0,0", "gang_type~0,1,0", "gang_type~0,0,1"};
    enum class side { front, back, front_back, work_and_turn };
    const side sides[] = {side::front, side::back, side::front_back, side::work_and_turn};
    int checked = 0;
    // Each unit on one of the sheets: the default in millimetres, the other
    // in centimetres and inches.
    const std::pair<std::string, std::size_t> runs[] = {{"mm", 0}, {"cm", 1}, {"in", 1}};
    for (const auto& [unit, k] : runs) {
        {
            const sheet_mm& sh = sheets[k];
            const auto [card_w, card_h] = sizes[k];
            for (const char* type : types) {
                for (const side sd : sides) {
                    const bool paired = sd == side::front_back || sd == side::work_and_turn;
                    // Work & Turn halves hold fewer: 4 pairs fit either half.
                    const int cards = sd == side::work_and_turn ? 4 : paired ? 10 : 20;
                    std::string line = "pref_unit~" + unit + "|sh_wd~" + typed(sh.w, unit) + "|sh_ht~" +
                                       typed(sh.h, unit) + "|prt_wd~" + typed(sh.print_w, unit) + "|prt_ht~" +
                                       typed(sh.print_h, unit) + "|cut_mark~1|" + type;
                    if (sd == side::back) line += "|back~1";
                    if (sd == side::front_back) line += "|frontback~1";
                    if (sd == side::work_and_turn) line += "|turn~1";
                    SCOPED_TRACE(line + " on " + std::to_string(cards) + " cards");
                    test::temp_folder dir;
                    const auto pdf = test::sized_cards(
                        std::vector<std::pair<double, double>>(
                            static_cast<std::size_t>(paired ? 2 * cards : cards), {card_w, card_h}),
                        paired);
                    const auto f = test::run_gang_line(dir, "cards.pdf", pdf, line);
                    ASSERT_EQ(f.outputs.size(), paired ? 2u : 1u);
                    for (const fs::path& out : f.outputs) {
                        SCOPED_TRACE(out.filename().string());
                        EXPECT_QPDF_CHECK_OK(out);
                        const auto size = test::pdfinfo_page_sizes(out);
                        ASSERT_EQ(size.size(), 1u);
                        const double w = mm_of(size[0].width), h = mm_of(size[0].height);
                        const bool back_file = out.filename().string().find("_back") != std::string::npos;
                        // Where the block belongs across: centred on the
                        // sheet, or on a Work & Turn half between the joined
                        // sheet's print edge and the joint (the joint at the
                        // front half's right, the back half's left).
                        double low = 0, high = w;
                        if (sd == side::work_and_turn) {
                            const double turned = std::abs(2 * w - sh.w) < 0.1 ? 0 : 1;
                            const double inset = turned ? (sh.h - sh.print_h) / 2 : (sh.w - sh.print_w) / 2;
                            low = back_file ? 0 : inset;
                            high = back_file ? w - inset : w;
                        }
                        const block b = block_of(out);
                        ASSERT_GT(b.pages, 0);
                        EXPECT_NEAR(b.left - low, high - b.right, 0.5)
                            << b.left << " .. " << b.right << " mm across " << low << " .. " << high;
                        EXPECT_NEAR(b.bottom, h - b.top, 0.5)
                            << b.bottom << " .. " << b.top << " mm up " << h;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, 3 * 3 * 6);
}

// The sheet, by hand: 20 cards of 90 x 55 mm, Height Wise with cut
// marks on the default 320 x 475 mm sheet lie 3 across and 7 rows up (6 of
// 3 and one of 2), a block of 270 x 385 mm: 25 mm in from either side and
// 45 mm from the foot and the head. Sat at the print area's corner they
// stood 4.5 mm from the left and 45.5 from the right.
TEST(gang_centring, twenty_cards_stand_centred_on_the_default_sheet) {
    test::temp_folder dir;
    const auto f = test::run_gang_line(
        dir, "cards.pdf", test::sized_cards(std::vector<std::pair<double, double>>(20, {90, 55}), false),
        "pref_unit~mm|cut_mark~1|gang_type~0,1,0");
    ASSERT_EQ(f.outputs.size(), 1u);
    const auto size = test::pdfinfo_page_sizes(f.outputs[0]);
    ASSERT_EQ(size.size(), 1u);
    ASSERT_NEAR(mm_of(size[0].width), 320, 0.01);
    const block b = block_of(f.outputs[0]);
    EXPECT_EQ(b.pages, 20);
    EXPECT_NEAR(b.left, 25, 0.5);
    EXPECT_NEAR(b.right, 295, 0.5);
    EXPECT_NEAR(b.bottom, 45, 0.5);
    EXPECT_NEAR(b.top, 430, 0.5);
}

}  // namespace
}  // namespace orvane
