// A page of large units (/UserUnit) through every tool. A page of 1000 x
// 500 units of 2 points is 2000 x 1000 points (705.6 x 352.8 mm), as MuPDF
// and the PDF reference read it: every step gives for it what it gives for
// the same page written in points, page for page as MuPDF renders it (its
// pictures' sizes are the pages' sizes as MuPDF reads them, units and
// all): an output page keeps the unit or is written in points.
#include <gtest/gtest.h>
#include <string>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// Two pages of `w` x `h` units: in units of 2 points, or (`in_points`) the
// same pages written in points, their content drawn at twice its size.
// Marks in the page's own units show which way up it stands and how far a
// tool cuts it.
std::string banner_pages(double w, double h, bool in_points) {
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    const std::string marks = "0 0 0 1 k 5 5 " + n(w * 0.3) + " 40 re f 1 0 0 RG 6 w 30 " + n(h - 50) +
                              " m " + n(w * 0.4) + " " + n(h / 2) + " l " + n(w - 100) + " " + n(h - 20) +
                              " l S 0 1 0 rg " + n(w - 120) + " 15 90 60 re f";
    test::pdf_builder b;
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.content = marks + " 0 0 1 rg " + n(w * 0.4) + " " + n(h * (0.2 + 0.4 * k)) + " 100 60 re f";
        if (in_points) {
            p.media = test::box{0, 0, 2 * w, 2 * h};
            p.content = "2 0 0 2 0 0 cm " + p.content;
        } else {
            p.media = test::box{0, 0, w, h};
            p.extra = "/UserUnit 2";
        }
        b.add_page(p);
    }
    return b.build();
}

}  // namespace

// Every step writes for the page of large units what it writes for the
// same page in points: the same pages, of the same sizes, with the same
// pictures, or the same refusal (a sheet tool measures the banner of 1000 x
// 500 units as the 705.56 x 352.78 mm it is); tile puts it on as many
// tiles.
TEST(user_unit, every_step_gives_a_page_of_large_units_its_size) {
    test::for_each_page_step([](const scripts::tool_registry& tools, const std::string& word,
                                const std::string& line) {
        for (const auto& [w, h] : {std::pair{1000.0, 500.0}, {300.0, 200.0}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " units");
            const test::step_pages points =
                test::run_step_pages(tools, word, line, banner_pages(w, h, true), test::page_renderer::mupdf);
            const test::step_pages units = test::run_step_pages(tools, word, line, banner_pages(w, h, false),
                                                                test::page_renderer::mupdf);
            if (!points.said.empty()) {
                EXPECT_EQ(units.said, points.said);
                continue;
            }
            ASSERT_FALSE(points.pages.empty());
            test::expect_same_pages(points, units);
        }
    });
}

}  // namespace orvane
