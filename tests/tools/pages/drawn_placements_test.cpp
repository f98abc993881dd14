// Where the tools that redraw pages as forms (rotate, scale, resize, join)
// put each page's links, read back apart from the code: qpdf decodes the
// output, its pages' content streams are run with their q, Q and cm (the
// print-area reader of the test support), and every form a page draws must
// carry one link of its source page, at the source's rectangle placed by
// the matrix the stream writes (the form's /Matrix, then the matrix in
// force). A page drawn several times carries its link on every copy.
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// The pages are A4 at its exact points: offsets and factors computed from
// it carry more decimals than the streams write.
constexpr std::array<double, 4> link_rect{100, 700, 220, 730};

// Two A4 pages, each with one web link over the same rectangle.
std::string linked_a4_pages() {
    test::pdf_builder b;
    // Inherited, with every digit it has.
    b.set_root_attributes("/MediaBox [0 0 595.2756 841.8898]");
    for (int k = 0; k < 2; ++k) {
        const int link = b.add_object(
            "<< /Type /Annot /Subtype /Link /Border [0 0 1] /Rect [100 700 220 730] "
            "/A << /S /URI /URI (https://example.org/" +
            std::to_string(k + 1) + ") >> >>");
        test::page_spec p;
        p.content = "0 0 1 rg 100 700 120 30 re f 0 0 0 rg 20 20 " + std::to_string(60 + 40 * k) + " 20 re f";
        p.extra = "/Annots [" + std::to_string(link) + " 0 R]";
        b.add_page(p);
    }
    return b.build();
}

struct drawing_case {
    const char* name;
    const char* word;
    const char* line;
    int first_page_drawings;  // how often the first output page draws a page
};

// Every form each page of `out` draws carries one link, at the source's
// rectangle placed by the form's matrix; the first page draws
// `first_page_drawings` forms.
void expect_links_where_drawn(const std::filesystem::path& out, int first_page_drawings) {
    const auto json = test::qpdf_json_pages(out);
    ASSERT_TRUE(json);
    const test::print_area_report drawn = test::check_print_area(out, {});
    ASSERT_FALSE(drawn.forms.empty());
    ASSERT_EQ(drawn.forms.front().size(), static_cast<std::size_t>(first_page_drawings));
    for (std::size_t p = 0; p < drawn.forms.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::vector<std::array<double, 4>> expected, got;
        for (const test::placed_form& f : drawn.forms[p])
            expected.push_back(test::placed_rect(link_rect, f.matrix));
        for (const test::page_link& link : test::page_links(*json, static_cast<int>(p) + 1)) {
            ASSERT_EQ(link.rect.size(), 4u);
            got.push_back({std::min(link.rect[0], link.rect[2]), std::min(link.rect[1], link.rect[3]),
                           std::max(link.rect[0], link.rect[2]), std::max(link.rect[1], link.rect[3])});
        }
        ASSERT_EQ(got.size(), expected.size());
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        for (std::size_t k = 0; k < got.size(); ++k)
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(got[k][i], expected[k][i], 1e-4) << "link " << k + 1 << ", number " << i + 1;
    }
}

}  // namespace

TEST(drawn_placements, every_drawing_of_a_page_carries_its_link_where_it_is_drawn) {
    const drawing_case cases[] = {
        {"rotated a quarter", "rotate", "rotate_flip~1,0|rot~0|sides~0,0,1,0,0,0", 1},
        {"flipped left to right", "rotate", "rotate_flip~0,1|hor_ver~1,0|sides~0,0,1,0,0,0", 1},
        {"flipped top to bottom", "rotate", "rotate_flip~0,1|hor_ver~0,1|sides~0,0,1,0,0,0", 1},
        // 259.24 mm is 1.234476 A4 widths, written "1.234".
        {"scaled by a factor of many digits", "scale", "values~1|s_width~259.24", 1},
        {"scaled to an exact size", "scale", "values~1|s_width~250|s_height~250|exact_size~1", 1},
        {"repeated to size", "scale", "values~1|s_width~525|repeat_size~1", 3},
        {"stretched along one side", "scale", "values~1|s_width~300|stretch_side~1", 1},
        // Letter, centred: the offset 8.3622 pt is written "8.362".
        {"resized to a size, centred", "resize",
         "set_size~1|leftm~215.9|rightm~279.4|anchor~0,0,0,0,1,0,0,0,0", 1},
        {"resized by margins", "resize", "leftm~10|bottomm~5.5|rightm~0|topm~0", 1},
        // The second page stands 603.7795 pt on, written "603.780".
        {"joined side by side", "join", "jpages~2|hor_ver~1,0,0|gutter~3", 2},
        {"joined one above the other", "join", "jpages~2|hor_ver~0,1,0|gutter~3", 2},
        {"joined merged", "join", "jpages~2|hor_ver~0,0,1", 2},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const auto source = dir / "job.pdf";
    test::write_bytes(source, linked_a4_pages());
    int run = 0;
    for (const drawing_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out =
            test::step_output_of_copy(tools, c.word, c.line, source, dir / std::to_string(run++));
        ASSERT_FALSE(out.empty());
        EXPECT_QPDF_CHECK_OK(out);
        expect_links_where_drawn(out, c.first_page_drawings);
    }
}

}  // namespace orvane
