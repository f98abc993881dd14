/*
 * Runs one tool step on a small file in a temporary folder, gathers every PDF the step leaves
 * there, renders the pages and compares two such results. for_each_page_step walks the registry
 * and hands its callback a word and its settings, in the form run_step_pages takes them. Results
 * are keyed by output file name, so expect_same_pages can pair two runs whose folders differ.
 */
#include "support/step_pages.h"

#include <deque>
#include <gtest/gtest.h>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane::test {

namespace fs = std::filesystem;

std::map<std::string, std::string> writing_settings() {
    return {
        {"blank_page", "fblanks~1"},
        {"bookmarks", "bookmark_box~1\tCover"},
        {"duplicate", "times~2"},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-3"},
        {"scale", "values~1|s_width~200|s_height~300"},
        {"variable_data", "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100"},
    };
}

void for_each_page_step(const std::function<void(const scripts::tool_registry& tools, const std::string& word,
                                                 const std::string& line)>& check) {
    const auto tools = tools::builtin_tools();
    const auto settings = writing_settings();
    for (const std::string& word : tools.words()) {
        if (word == "jpeg_pdf" || word == "blank_pdf") continue;
        // The trace lasts to the end of this turn of the loop, so it also covers failures raised
        // inside check.
        SCOPED_TRACE(word);
        const auto given = settings.find(word);
        check(tools, word, given == settings.end() ? "" : given->second);
    }
}

// The list names the exceptions, so a word it lacks, even an unknown one, gives true. A new tool
// that drops links has to be added here.
bool step_keeps_links(const std::string& word) {
    for (const char* w : {"centre_pin", "color_strip", "duplicate", "gang", "opa_marks", "signature",
                          "single_copy", "split", "ss_perfect", "tile", "ups"})
        if (word == w) return false;
    return true;
}

// The bar starts at x 5 and grows 40 points a page: k 0 is 100 wide, k 1 is 140. At k 12 it ends
// at 585; from k 13 on it runs past the 595 point edge, so those pages look alike.
std::string upright_marks(int k) {
    return "0 0 0 1 k 5 5 " + std::to_string(100 + 40 * k) +
           " 40 re f 1 0 0 RG 6 w 30 800 m 400 500 l 560 820 l S 0 1 0 rg 500 15 90 60 re f";
}

std::vector<int> add_upright_pages(pdf_builder& b, int count) {
    std::vector<int> pages;
    for (int k = 0; k < count; ++k) {
        page_spec p;
        p.media = box{0, 0, 595, 842};
        p.content = upright_marks(k);
        pages.push_back(b.add_page(p));
    }
    return pages;
}

step_pages run_step_pages(const scripts::tool_registry& tools, const std::string& word,
                          const std::string& settings, const std::string& bytes, page_renderer renderer) {
    temp_folder dir;
    const fs::path in = dir / "job.pdf";
    write_bytes(in, bytes);
    recording_user_port user;
    // Yes to adding blank pages, to joining every page, and to the rest.
    user.answers = std::deque<bool>(8, true);
    const auto run = scripts::run_step_on_each(tools, word, settings, {in}, user);
    step_pages out;
    out.said = run.error;
    out.messages = user.messages;
    // Any refused report leaves said non-empty, even when the run gave no message.
    for (const auto& report : run.reports)
        if (!report.ok) out.said += (user.messages.empty() ? std::string("refused") : user.messages.front());
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        // Outputs land beside the input, so the input is told apart by its name.
        if (name == "job.pdf" || e.path().extension() != ".pdf") continue;
        const auto check = qpdf_check(e.path());
        // qpdf also exits non-zero for mere warnings, so these count as faults too.
        if (check.exit_code != 0) out.faults[name] = check.output;
        out.files[name] = read_bytes(e.path());
        if (renderer == page_renderer::none) continue;
        // The entry is made before any page renders, so an output without a readable page still
        // counts as a file in the comparison.
        auto& pages = out.pages[name];
        if (renderer == page_renderer::mupdf) {
            // Every page in one run: each picture's header gives its size.
            temp_folder shown;
            run_program({"mutool", "draw", "-q", "-r", "12", "-o", (shown / "page%d.ppm").string(),
                         e.path().string()});
            for (int page = 1; fs::exists(shown / ("page" + std::to_string(page) + ".ppm")); ++page)
                pages.push_back(read_bytes(shown / ("page" + std::to_string(page) + ".ppm")));
            continue;
        }
        for (int page = 1;; ++page) {
            const auto shown = render_page(e.path(), page, 12);
            if (!shown) break;
            // The size is part of the text because equal pixel bytes can be a 4x3 or a 3x4
            // picture.
            pages.push_back(shown->pixels + "|" + std::to_string(shown->width) + "x" +
                            std::to_string(shown->height));
        }
    }
    return out;
}

void expect_same_pages(const step_pages& expected, const step_pages& got) {
    EXPECT_EQ(got.said, "");
    EXPECT_TRUE(got.faults.empty()) << got.faults.begin()->second;
    // Equal counts here, with each expected name found below, also rule out an extra output.
    ASSERT_EQ(got.pages.size(), expected.pages.size());
    for (const auto& [name, pages] : expected.pages) {
        SCOPED_TRACE(name);
        const auto found = got.pages.find(name);
        ASSERT_NE(found, got.pages.end());
        ASSERT_EQ(found->second.size(), pages.size());
        // Comparing inside EXPECT_TRUE keeps raw pixel bytes out of the failure text.
        for (std::size_t p = 0; p < pages.size(); ++p)
            EXPECT_TRUE(found->second[p] == pages[p]) << "page " << p + 1 << " renders otherwise";
    }
}

}  // namespace orvane::test
