// A sheet no PDF reader shows, a side past 14,400 points (200 in, 5080 mm),
// is refused by name before anything is asked or written, by every
// imposition tool that sizes a sheet of its own from its pages (centre pin,
// multiple copies sized to the copies) or from the sheet typed (gang,
// tile); the signatures write theirs in a unit of its own; one just
// within the limit is written and passes qpdf. Pages are whole inches, so
// each size is worked by hand exactly: the centre pin sheet is two pages
// side by side (or stacked) and the external cut marks' 5 mm at each edge.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "geometry/page_limit.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/imposition/signatures/signature_sheet.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Pages of `w` by `h` inches: whole points, which the file holds exactly.
std::string pages_of_in(int pages, double w, double h) { return test::simple_pdf(pages, w * 72, h * 72); }

const std::string past = ", larger than a PDF reader shows (at most 5080 mm a side).";

TEST(sheet_limit, a_sheet_no_reader_shows_is_refused_by_name) {
    struct row {
        const char* what;
        const char* word;
        std::string pdf;
        std::string line;
        std::string message;              // empty: written
        double sheet_w = 0, sheet_h = 0;  // points, where written
    };
    const std::vector<row> rows = {
        // 120 x 200 in pages: 240 in + 10 mm across (6106 mm), 200 in + 10
        // mm up (5090 mm).
        {"centre pin, horizontal", "centre_pin", pages_of_in(4, 120, 200), "",
         "The sheet for pages of 3048 x 5080 mm would be 6106 x 5090 mm" + past},
        {"centre pin, vertical", "centre_pin", pages_of_in(4, 120, 200), "hor~0,1",
         "The sheet for pages of 3048 x 5080 mm would be 3058 x 10170 mm" + past},
        {"centre pin, in inches", "centre_pin", pages_of_in(4, 120, 200), "pref_unit~in",
         "The sheet for pages of 120 x 200 in would be 240.39 x 200.39 in, larger than a PDF reader shows "
         "(at "
         "most 200 in a side)."},
        // 99 x 150 in: 198 in and the marks, 14,284.35 pt.
        {"centre pin within the limit", "centre_pin", pages_of_in(4, 99, 150), "", "",
         198 * 72 + 2 * 14.173228, 150 * 72 + 2 * 14.173228},
        // A typed sheet of 6 m.
        {"gang, a typed sheet", "gang", pages_of_in(2, 4, 6), "sh_wd~6000",
         "The sheet would be 6000 x 475 mm" + past},
        {"gang, a typed sheet in inches", "gang", pages_of_in(2, 4, 6), "pref_unit~in|sh_wd~201|sh_ht~18",
         "The sheet would be 201 x 18 in, larger than a PDF reader shows (at most 200 in a side)."},
        {"gang, a sheet of 200 in", "gang", pages_of_in(2, 4, 6),
         "pref_unit~in|sh_wd~200|sh_ht~18|prt_wd~190|prt_ht~17", "", 200 * 72, 18 * 72},
        // Multiple copies sizing the sheet to 60 columns of 4 in pages by
        // 2 rows: 240 x 12 in, the pages named.
        {"multiple copies, the sheet sized to the copies", "ups", pages_of_in(2, 4, 6),
         "pref_unit~in|auto_size~1|columns~60|rows~2",
         "The sheet for pages of 4 x 6 in would be 240 x 12 in, larger than a PDF reader shows (at most "
         "200 in a side)."},
        {"tile, a sheet of 200 in", "tile", pages_of_in(1, 4, 6),
         "pref_unit~in|sh_wd~200|sh_ht~18|prt_wd~190|prt_ht~17", "", 200 * 72, 18 * 72},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, r.pdf);
        test::recording_user_port user;
        user.answers = {true, true};
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), r.word, r.line, {in}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_FALSE(user.messages.empty());
        if (!r.message.empty()) {
            EXPECT_EQ(user.messages, std::vector<std::string>{r.message});
            EXPECT_EQ(user.questions, std::vector<std::string>{});
            EXPECT_FALSE(run.reports[0].ok);
            for (const auto& e : fs::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().filename(), "job.pdf") << "written: " << e.path().filename();
            continue;
        }
        ASSERT_TRUE(run.reports[0].ok) << user.messages.back();
        EXPECT_QPDF_CHECK_OK(run.reports[0].output);
        const auto sizes = test::pdfinfo_page_sizes(run.reports[0].output);
        ASSERT_FALSE(sizes.empty());
        // pdfinfo shows sizes this large to a tenth of a point.
        EXPECT_NEAR(sizes[0].width, r.sheet_w, 0.06);
        EXPECT_NEAR(sizes[0].height, r.sheet_h, 0.06);
    }
}

// Folded signatures size the sheet from the block of their pages: pages of
// 100 x 120 in on the default eight-page template, two by two on a side,
// make a block of at least 200 x 240 in, past what readers show in points:
// the sheet is written in a unit of its own at its size, every box within
// 14,400 units (pages of 10 x 14 in make one in points). The lite
// window's sheet, the block itself, is refused only where no unit can
// write it (the cap, 381 km a side), naming the pages and the sheet.
TEST(sheet_limit, signatures_write_a_block_past_what_readers_show_in_a_unit_of_its_own) {
    for (const double w : {100.0, 10.0}) {
        SCOPED_TRACE(w);
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, pages_of_in(8, w, w * 1.2 + (w < 50 ? 2 : 0)));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), "signature", "", {in}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << user.messages.back();
        EXPECT_TRUE(user.questions.empty());
        EXPECT_QPDF_CHECK_OK(run.reports[0].output);
        const auto json = test::qpdf_json(run.reports[0].output);
        ASSERT_TRUE(json);
        for (const std::string& ref : test::qpdf_pages(*json)) {
            const auto& page = test::qpdf_object(*json, ref);
            const auto& media = page["/MediaBox"].items;
            ASSERT_EQ(media.size(), 4u);
            const double u = page["/UserUnit"].is_null() ? 1 : page["/UserUnit"].number;
            const double sw = media[2].number - media[0].number, sh = media[3].number - media[1].number;
            EXPECT_TRUE(geometry::readers_show(sw, sh)) << sw << " x " << sh;
            EXPECT_EQ(u > 1, w > 50) << u;
            // Two pages side by side at least, whichever way the block lies.
            EXPECT_GT(std::max(sw, sh) * u, 2 * 72 * w * 1.2);
        }
    }
    // The lite window's block: 4 x 2 pages of 4,000 points with 4 mm
    // margins, 16,000 points across and more, is written in its unit; of
    // pages of 300,000,000 points, 1,200,000,000 across, it is refused.
    signature_sheet_input lite;
    lite.lite = true;
    lite.unit = geometry::unit::mm;
    lite.ocol = 4;
    lite.orow = 2;
    lite.settings.h_gap = lite.settings.v_gap = "0";
    lite.margins.plm = lite.margins.pbm = 4;
    lite.side_count = 2;
    for (const double side : {4000.0, 3e8}) {
        lite.card_wd = lite.card_ht = side * 25.4 / 72;
        lite.pg_width = lite.pg_height = side;
        const auto g = signature_sheet_geometry(lite);
        const auto check = signature_sheet_check(lite, g);
        const auto [w, h] = signature_page_size(lite, g);
        EXPECT_FALSE(geometry::readers_show(w, h));
        EXPECT_GT(w, 4 * side);
        if (side == 4000) {
            EXPECT_EQ(check.refusal, "");
            continue;
        }
        EXPECT_EQ(check.refusal, "The sheet for pages of 105833333.33 x 105833333.33 mm would be " +
                                     geometry::past_format_text(w, h, geometry::unit::mm) + ".");
        EXPECT_NE(check.refusal.find("larger than a PDF page can be (at most 381000000 mm a side)"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace orvane
