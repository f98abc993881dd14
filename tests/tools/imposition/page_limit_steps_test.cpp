// Every step over pages of 100 x 150 in, each a page PDF readers show:
// whatever a step writes is shown by readers too, every side of every page
// at most 14,400 points, or the step refuses and writes nothing. The tools
// that make a page of their own size from several pages (join, centre pin,
// signatures) refuse by name, saying how large it would be.
#include <deque>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "geometry/page_limit.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

TEST(page_limit_steps, no_step_writes_a_page_no_reader_shows) {
    const std::string bytes = test::simple_pdf(4, 100 * 72, 150 * 72);
    std::set<std::string> refused_by_size;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, bytes);
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        const auto run = scripts::run_step_on_each(tools, word, line, {in}, user);
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.path().filename() == "job.pdf" || e.path().extension() != ".pdf") continue;
            for (const auto& s : test::pdfinfo_page_sizes(e.path()))
                EXPECT_TRUE(geometry::readers_show(s.width, s.height))
                    << e.path().filename() << ": " << s.width << " x " << s.height;
        }
        for (const auto& r : run.reports)
            if (!r.ok && r.text.find("larger than a PDF reader shows (at most 5080 mm a side).") != std::string::npos)
                refused_by_size.insert(word);
    });
    EXPECT_EQ(refused_by_size, (std::set<std::string>{"centre_pin", "join", "signature"}));
}

}  // namespace
}  // namespace orvane
