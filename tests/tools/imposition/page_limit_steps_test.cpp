// Every step over pages of 100 x 150 in, each a page PDF readers show:
// whatever a step writes is shown by readers too, every side of every page
// at most 14,400 points, or the step refuses and writes nothing. The tools
// that make a page of their own size from several pages (join, centre pin,
// signatures) refuse by name, saying how large it would be; so does every
// step that takes a typed sheet (gang, single copy, multiple copies, tile)
// typed past the limit, wide or tall, in millimetres, centimetres or
// inches, on pages turned by an inherited /Rotate, before it writes a file.
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "geometry/page_limit.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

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
            if (!r.ok &&
                r.text.find("larger than a PDF reader shows (at most 5080 mm a side).") != std::string::npos)
                refused_by_size.insert(word);
    });
    EXPECT_EQ(refused_by_size, (std::set<std::string>{"centre_pin", "join", "signature"}));
}

TEST(page_limit_steps, a_typed_sheet_no_reader_shows_is_refused_by_name) {
    // Four A4 pages turned a quarter by the page tree, as some producers
    // write them.
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 595 842] /Rotate 90");
    for (int k = 0; k < 4; ++k) {
        test::page_spec p;
        p.media.reset();
        b.add_page(p);
    }
    const std::string bytes = b.build();
    struct typed {
        std::string fields, message;
    };
    const std::string past = ", larger than a PDF reader shows (at most ";
    const std::vector<typed> sheets = {
        {"sh_wd~6000|sh_ht~475", "The sheet would be 6000 x 475 mm" + past + "5080 mm a side)."},
        {"pref_unit~cm|sh_wd~32|sh_ht~508.1", "The sheet would be 32 x 508.1 cm" + past + "508 cm a side)."},
        {"pref_unit~in|sh_wd~12.6|sh_ht~200.5",
         "The sheet would be 12.6 x 200.5 in" + past + "200 in a side)."},
    };
    // Another step reads its own lengths in the unit named too, so only the
    // steps that take the sheet are held to it here; the test above holds
    // every step at its own line.
    const std::set<std::string> typed_sheets{"gang", "single_copy", "tile", "ups"};
    std::map<std::string, int> refused_by_name;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            if (!typed_sheets.count(word)) return;
            for (const typed& sheet : sheets) {
                test::temp_folder dir;
                const fs::path in = dir / "job.pdf";
                test::write_bytes(in, bytes);
                test::recording_user_port user;
                user.answers = std::deque<bool>(8, true);
                const std::string typed_line = line.empty() ? sheet.fields : line + "|" + sheet.fields;
                const auto run = scripts::run_step_on_each(tools, word, typed_line, {in}, user);
                bool named = false;
                for (const auto& r : run.reports) named = named || (!r.ok && r.text == sheet.message);
                if (named) {
                    ++refused_by_name[word];
                    EXPECT_TRUE(user.questions.empty()) << word << ": asked before refusing";
                }
                for (const auto& e : fs::directory_iterator(dir.path())) {
                    if (e.path().filename() == "job.pdf") continue;
                    EXPECT_FALSE(named) << word << " refused and wrote " << e.path().filename();
                    if (e.path().extension() != ".pdf") continue;
                    for (const auto& s : test::pdfinfo_page_sizes(e.path()))
                        EXPECT_TRUE(geometry::readers_show(s.width, s.height))
                            << word << " " << typed_line << ": " << s.width << " x " << s.height;
                }
            }
        });
    for (const std::string& word : typed_sheets) EXPECT_EQ(refused_by_name[word], 3) << word;
}

// The page tools that make a page of the size typed (scale to a page width,
// resize by its margins) refuse a page past the limit the same way, naming
// the page and its size in the unit of the line, or the field whose length
// alone is past it, and write nothing.
TEST(page_limit_steps, a_typed_page_size_no_reader_shows_is_refused_by_name) {
    const std::string bytes = test::simple_pdf(2, 595, 842);
    const std::string past = ", larger than a PDF reader shows (at most ";
    struct row {
        std::string word, line, message;
    };
    const std::vector<row> rows = {
        // A size typed past the limit is the field's own fault.
        {"scale", "values~1|s_width~6000|s_height~100|exact_size~1",
         "Page Width \"6000\" is longer than a PDF reader shows (at most 5080 mm a side)."},
        {"scale", "pref_unit~in|values~1|s_width~8|s_height~200.5|exact_size~1",
         "Page Height \"200.5\" is longer than a PDF reader shows (at most 200 in a side)."},
        {"resize", "pref_unit~cm|topm~0|bottomm~0|leftm~0|rightm~500",
         "Page 1 would be 520.99 x 29.7 cm" + past + "508 cm a side): the file is not resized."},
        // A length past any page side is refused by its field and the text
        // typed, before a file is read, never by a size worked out from it.
        {"scale", "values~1|s_width~12345678901234567890|s_height~100|exact_size~1",
         "Page Width \"12345678901234567890\" is longer than a PDF reader shows (at most 5080 mm a side)."},
        {"scale", "pref_unit~in|values~1|s_width~8|s_height~99999999999999999999|exact_size~1",
         "Page Height \"99999999999999999999\" is longer than a PDF reader shows (at most 200 in a side)."},
        {"resize", "pref_unit~cm|topm~0|bottomm~0|leftm~0|rightm~12345678901234567890",
         "Right \"12345678901234567890\" is longer than a PDF reader shows (at most 508 cm a side)."},
        {"resize", "topm~99999999999999999999|bottomm~0|leftm~0|rightm~0",
         "Top \"99999999999999999999\" is longer than a PDF reader shows (at most 5080 mm a side)."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.word + " " + r.line);
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, bytes);
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), r.word, r.line, {in}, user);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_FALSE(run.reports[0].ok);
        EXPECT_EQ(run.reports[0].text, r.message);
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename(), "job.pdf") << "written: " << e.path().filename();
    }
}

}  // namespace
}  // namespace orvane
