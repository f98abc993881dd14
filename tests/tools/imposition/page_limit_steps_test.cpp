// Every step over pages of 100 x 150 in, each a page PDF readers show:
// whatever a step writes is shown by readers too, every side of every page
// at most 14,400 units (a page larger in points is written in a unit of its
// own), or the step refuses and writes nothing. Centre pin, whose sheet is
// made from its pages, refuses one past the limit by name, saying how large
// it would be; so does every step that takes a typed sheet (gang, single
// copy, multiple copies, tile) typed past the limit, wide or tall, in
// millimetres, centimetres or inches, on pages turned by an inherited
// /Rotate, before it writes a file.
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "geometry/page_limit.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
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
    EXPECT_EQ(refused_by_size, (std::set<std::string>{"centre_pin"}));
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
// resize by its margins) write a page past what readers show in points in
// a unit of its own, at the size typed: qpdf's media box times the unit, by
// hand, with no side of it past 14,400 units.
TEST(page_limit_steps, a_typed_page_size_past_what_readers_show_is_written_in_a_unit_of_its_own) {
    const std::string bytes = test::simple_pdf(2, 595, 842);
    struct row {
        std::string word, line;
        double width, height;  // points
    };
    const double mm = 72 / 25.4;
    const std::vector<row> rows = {
        {"scale", "values~1|s_width~6000|s_height~100|exact_size~1", 6000 * mm, 100 * mm},
        {"scale", "pref_unit~in|values~1|s_width~8|s_height~200.5|exact_size~1", 8 * 72, 200.5 * 72},
        {"resize", "pref_unit~cm|topm~0|bottomm~0|leftm~0|rightm~500", 595 + 5000 * mm, 842},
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
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        EXPECT_QPDF_CHECK_OK(run.reports[0].output);
        const auto json = test::qpdf_json(run.reports[0].output);
        ASSERT_TRUE(json);
        for (const std::string& ref : test::qpdf_pages(*json)) {
            const auto& page = test::qpdf_object(*json, ref);
            const auto& media = page["/MediaBox"].items;
            ASSERT_EQ(media.size(), 4u);
            const double u = page["/UserUnit"].is_null() ? 1 : page["/UserUnit"].number;
            EXPECT_GT(u, 1);
            EXPECT_TRUE(
                geometry::readers_show(media[2].number - media[0].number, media[3].number - media[1].number));
            EXPECT_NEAR((media[2].number - media[0].number) * u, r.width, 0.05);
            EXPECT_NEAR((media[3].number - media[1].number) * u, r.height, 0.05);
        }
    }
}

// A length longer than any page the format holds, even in a unit of its
// own, is refused by its field and the text typed, before a file is read,
// never by a size worked out from it; nothing is written.
TEST(page_limit_steps, a_typed_length_past_what_the_format_holds_is_refused_by_its_field) {
    const std::string bytes = test::simple_pdf(2, 595, 842);
    struct row {
        std::string word, line, message;
    };
    const std::vector<row> rows = {
        {"scale", "values~1|s_width~12345678901234567890|s_height~100|exact_size~1",
         "Page Width \"12345678901234567890\" is longer than a PDF page can be (at most 381000000 mm a "
         "side)."},
        {"scale", "pref_unit~in|values~1|s_width~8|s_height~99999999999999999999|exact_size~1",
         "Page Height \"99999999999999999999\" is longer than a PDF page can be (at most 15000000 in a "
         "side)."},
        {"resize", "pref_unit~cm|topm~0|bottomm~0|leftm~0|rightm~12345678901234567890",
         "Right \"12345678901234567890\" is longer than a PDF page can be (at most 38100000 cm a side)."},
        {"resize", "topm~99999999999999999999|bottomm~0|leftm~0|rightm~0",
         "Top \"99999999999999999999\" is longer than a PDF page can be (at most 381000000 mm a side)."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.word + " " + r.line);
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, bytes);
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        const auto run = scripts::run_step_on_each(tools::builtin_tools(), r.word, r.line, {in}, user);
        bool told = std::find(user.messages.begin(), user.messages.end(), r.message) != user.messages.end();
        for (const auto& report : run.reports) {
            EXPECT_FALSE(report.ok) << report.text;
            told = told || report.text.find(r.message) != std::string::npos;
        }
        EXPECT_TRUE(told) << (user.messages.empty() ? std::string("no message") : user.messages.back());
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, 1u);
    }
}

}  // namespace
}  // namespace orvane
