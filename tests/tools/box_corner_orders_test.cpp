#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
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

// The settings each step writes an output with; a step not listed writes
// with its defaults. The photo album and blank PDF steps read no page.
std::map<std::string, std::string> writing_settings() {
    return {
        {"bookmarks", "bookmark_box~1\tCover"},
        {"duplicate", "times~2"},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-3"},
        {"scale", "values~1|s_width~200|s_height~300"},
        {"variable_data", "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100"},
    };
}

// A box's corners listed in one of the four orders a file may use.
enum class corners { plain, top_first, right_first, both_swapped };

std::string box_text(double x0, double y0, double x1, double y1, corners order) {
    const test::box b = [&] {
        switch (order) {
            case corners::top_first: return test::box{x0, y1, x1, y0};
            case corners::right_first: return test::box{x1, y0, x0, y1};
            case corners::both_swapped: return test::box{x1, y1, x0, y0};
            default: return test::box{x0, y0, x1, y1};
        }
    }();
    return b.text();
}

// Four A4 pages whose boxes all list their corners in `order`: the media
// box, a crop box inside it, bleed, trim and art boxes inside that. Each
// page draws shapes that show which way up it stands and how far it is cut.
std::string boxed_file(corners order) {
    test::pdf_builder b;
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.extra = "/MediaBox " + box_text(0, 0, 595.28, 841.89, order) + " /CropBox " +
                  box_text(10, 20, 585.28, 831.89, order) + " /BleedBox " +
                  box_text(15, 25, 580.28, 826.89, order) + " /TrimBox " +
                  box_text(25, 35, 570.28, 816.89, order) + " /ArtBox " +
                  box_text(40, 50, 555.28, 801.89, order);
        p.content = "0 0 0 1 k 5 5 " + std::to_string(100 + 40 * i) +
                    " 40 re f 1 0 0 RG 6 w 30 800 m 400 500 l 560 820 l S 0 1 0 rg 500 15 90 60 re f";
        b.add_page(p);
    }
    return b.build();
}

struct tool_output {
    std::string said;
    std::map<std::string, std::vector<std::string>> pages;  // file name -> each page's pixels
    std::map<std::string, std::string> faults;              // file name -> qpdf's complaint
};

tool_output run_tool(const scripts::tool_registry& tools, const std::string& word,
                     const std::string& settings, corners order) {
    test::temp_folder dir;
    const fs::path in = dir / "job.pdf";
    test::write_bytes(in, boxed_file(order));
    test::recording_user_port user;
    // Yes to adding blank pages, to joining every page, and to the rest.
    user.answers = std::deque<bool>(8, true);
    const auto run = scripts::run_step_on_each(tools, word, settings, {in}, user);
    tool_output out;
    out.said = run.error;
    for (const auto& report : run.reports)
        if (!report.ok) out.said += (user.messages.empty() ? std::string("refused") : user.messages.front());
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name == "job.pdf" || e.path().extension() != ".pdf") continue;
        const auto check = test::qpdf_check(e.path());
        if (check.exit_code != 0) out.faults[name] = check.output;
        auto& pages = out.pages[name];
        for (int page = 1;; ++page) {
            const auto shown = test::render_page(e.path(), page, 12);
            if (!shown) break;
            pages.push_back(shown->pixels + "|" + std::to_string(shown->width) + "x" +
                            std::to_string(shown->height));
        }
    }
    return out;
}

}  // namespace

// Readers take a box's corners in any order, and so does every tool: on a
// file whose boxes list them top first, right first or both, each step
// writes what it writes for the plain boxes, page for page as poppler
// renders it (a box the tool writes through may keep its order).
TEST(box_corner_orders, every_step_gives_the_output_of_the_plain_boxes) {
    const auto tools = tools::builtin_tools();
    const auto settings = writing_settings();
    for (const std::string& word : tools.words()) {
        if (word == "jpeg_pdf" || word == "blank_pdf") continue;
        SCOPED_TRACE(word);
        const auto given = settings.find(word);
        const std::string line = given == settings.end() ? "" : given->second;
        const tool_output plain = run_tool(tools, word, line, corners::plain);
        ASSERT_EQ(plain.said, "");
        ASSERT_FALSE(plain.pages.empty());
        EXPECT_TRUE(plain.faults.empty());
        for (const corners order : {corners::top_first, corners::right_first, corners::both_swapped}) {
            SCOPED_TRACE(static_cast<int>(order));
            const tool_output turned = run_tool(tools, word, line, order);
            EXPECT_EQ(turned.said, "");
            EXPECT_TRUE(turned.faults.empty()) << turned.faults.begin()->second;
            ASSERT_EQ(turned.pages.size(), plain.pages.size());
            for (const auto& [name, pages] : plain.pages) {
                SCOPED_TRACE(name);
                const auto found = turned.pages.find(name);
                ASSERT_NE(found, turned.pages.end());
                ASSERT_EQ(found->second.size(), pages.size());
                for (std::size_t p = 0; p < pages.size(); ++p)
                    EXPECT_TRUE(found->second[p] == pages[p]) << "page " << p + 1 << " renders otherwise";
            }
        }
    }
}

}  // namespace orvane
