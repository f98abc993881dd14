// The counts and percentages of the page tools, held as numbers: each text a
// user types into join's, combine's, the blank pages', the blank file's,
// the document pages' and the opacity's number fields, through the headless
// step a replay runs. A text the field cannot read whole is refused naming
// the field as its window captions it and the text (written out here by
// hand), with nothing written; a text it reads writes exactly what the same
// number written plainly writes. None is read by the number it begins with.

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "frame/run_modes.h"
#include "scripts/headless_host.h"
#include "state/app_state.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct stepped {
    std::map<std::string, std::string> written;
    std::vector<std::string> said;
};

// One step over `files` eight-page inputs ("a.pdf", "b.pdf"), every question
// answered Yes; what it wrote beside them and what it said.
stepped run_step(const std::string& word, const std::string& line, int files) {
    static const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    app_state state;
    state.pref_unit = "mm";
    state.run_mode = scripts::run_mode_replaying;
    std::map<fs::path, std::string> inputs;
    for (int i = 0; i < files; ++i) {
        const fs::path in = dir / (std::string(1, static_cast<char>('a' + i)) + ".pdf");
        inputs[in] = test::simple_pdf(8);
        test::write_bytes(in, inputs[in]);
        state.files.push_back(in);
    }
    test::recording_user_port user;
    user.answers = {true, true, true, true};
    scripts::headless_host host(tools, user);
    host.show_tool_step(word, line, state);
    stepped out;
    out.said = user.messages;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string bytes = test::read_bytes(e.path());
        if (const auto in = inputs.find(e.path()); in != inputs.end() && in->second == bytes) continue;
        if (e.path().extension() == ".pdf") {
            EXPECT_QPDF_CHECK_OK(e.path());
        }
        out.written[e.path().filename().string()] = bytes;
    }
    return out;
}

std::string said_of(const stepped& s) {
    std::string out;
    for (const auto& m : s.said) out += "[" + m + "] ";
    return out;
}

struct number_case {
    std::string word, line;
    int files;
    // The refusal, or empty where the text reads whole.
    std::string refusal;
    // Where it reads whole: the same number written plainly.
    std::string plainly;
};

const std::vector<number_case>& cases() {
    const std::string insert = "last_insert~1|after~", replace = "last_replace~1|replace_page~";
    const std::string sections = "even_odd~0,0,0,0,1,0,0,0,0|inter_pages~";
    const std::string fill = "same_value~0|fill_opacity_value~";
    static const std::vector<number_case> all{
        // JOIN: a count, or groups of pages beside it.
        {"join", "jpages~2,5", 1, "", ""},
        {"join", "jpages~0.8", 1, "Pages to join \"0.8\" is not a whole number.", ""},
        {"join", "jpages~2.5", 1, "Pages to join \"2.5\" is not a whole number.", ""},
        {"join", "jpages~abc", 1, "Pages to join \"abc\" is not a whole number.", ""},
        {"join", "jpages~1e999", 1, "Pages to join \"1e999\" is not a whole number.", ""},
        {"join", "jpages~-5", 1, "Pages to join \"-5\" is less than 0.", ""},
        // Empty joins all pages once the user agrees.
        {"join", "jpages~", 1, "", "jpages~8"},
        {"join", "jpages~2.0", 1, "", "jpages~2"},
        // COMBINE: the page to insert after (0: in front) and the page or
        // range to replace, each one page of the first file.
        {"combine", insert + "2,5", 2, "Insert Second PDF after \"2,5\": one page is asked for.", ""},
        {"combine", insert + "1,5", 2, "Insert Second PDF after \"1,5\": one page is asked for.", ""},
        {"combine", insert + "0.8", 2, "Insert Second PDF after \"0.8\": \"0.8\" is not a page number.", ""},
        {"combine", insert + "abc", 2, "Insert Second PDF after \"abc\": \"abc\" is not a page number.", ""},
        {"combine", insert + "1e999", 2, "Insert Second PDF after \"1e999\": \"1e999\" is not a page number.",
         ""},
        {"combine", insert + "-5", 2, "Insert Second PDF after \"-5\": there is no page -5.", ""},
        {"combine", insert, 2, "Insert Second PDF after is empty.", ""},
        {"combine", insert + "0", 2, "", ""},
        {"combine", insert + "2.0", 2, "", insert + "2"},
        {"combine", replace + "2,5", 2, "Replace page \"2,5\": one page or one range is asked for.", ""},
        {"combine", replace + "2.5", 2,
         "Replace page \"2.5\": \"2.5\" is not a page number or a range of pages.", ""},
        {"combine", replace + "0.8", 2,
         "Replace page \"0.8\": \"0.8\" is not a page number or a range of pages.", ""},
        {"combine", replace + "abc", 2,
         "Replace page \"abc\": \"abc\" is not a page number or a range of pages.", ""},
        {"combine", replace + "1e999", 2,
         "Replace page \"1e999\": \"1e999\" is not a page number or a range of pages.", ""},
        {"combine", replace + "-5", 2,
         "Replace page \"-5\": \"-5\" is not a page number or a range of pages.", ""},
        {"combine", replace + "0", 2, "Replace page \"0\": there is no page 0.", ""},
        {"combine", replace, 2, "Replace page is empty.", ""},
        {"combine", replace + "2-3.5", 2,
         "Replace page \"2-3.5\": \"2-3.5\" is not a page number or a range of pages.", ""},
        {"combine", replace + "3.0", 2, "", replace + "3"},
        // BLANKS: the counts and the pages they follow.
        {"blank_page", "ablanks~1|pg_after~2,5", 1, "", ""},
        {"blank_page", "ablanks~1|pg_after~0.8", 1, "After pages \"0.8\": \"0.8\" is not a page number.", ""},
        {"blank_page", "ablanks~1|pg_after~2.5", 1, "After pages \"2.5\": \"2.5\" is not a page number.", ""},
        {"blank_page", "ablanks~1|pg_after~abc", 1, "After pages \"abc\": \"abc\" is not a page number.", ""},
        {"blank_page", "ablanks~1|pg_after~1e999", 1,
         "After pages \"1e999\": \"1e999\" is not a page number.", ""},
        {"blank_page", "ablanks~1|pg_after~9", 1,
         "After pages \"9\": this file has no page 9 (it has 8 pages).", ""},
        {"blank_page", "ablanks~1|pg_after~", 1, "After pages is empty.", ""},
        {"blank_page", "ablanks~1|pg_after~2.0", 1, "", "ablanks~1|pg_after~2"},
        {"blank_page", "fblanks~2,5", 1, "Blank pages at the beginning \"2,5\" is not a whole number.", ""},
        {"blank_page", "fblanks~0.8", 1, "Blank pages at the beginning \"0.8\" is not a whole number.", ""},
        {"blank_page", "fblanks~abc", 1, "Blank pages at the beginning \"abc\" is not a whole number.", ""},
        {"blank_page", "fblanks~1e999", 1, "Blank pages at the beginning \"1e999\" is not a whole number.",
         ""},
        {"blank_page", "fblanks~-5", 1, "Blank pages at the beginning \"-5\" is less than 0.", ""},
        {"blank_page", "fblanks~|lblanks~2", 1, "", "fblanks~0|lblanks~2"},
        {"blank_page", "lblanks~2.5", 1, "Pages at the end \"2.5\" is not a whole number.", ""},
        {"blank_page", "vblanks~1|vpage~2.9", 1, "Every \"2.9\" is not a whole number.", ""},
        {"blank_page", "vblanks~1.5", 1, "Pages after every \"1.5\" is not a whole number.", ""},
        {"blank_page", "vblanks~1|vpage~3.0", 1, "", "vblanks~1|vpage~3"},
        // An interval of none, or 0 pages, puts the blanks nowhere.
        {"blank_page", "vblanks~1|vpage~0", 1, "Every \"0\" is not more than 0.", ""},
        {"blank_page", "vblanks~1|vpage~", 1, "Every is empty.", ""},
        {"blank_page", "vblanks~1|vpage~-5", 1, "Every \"-5\" is not more than 0.", ""},
        // DOCUMENT PAGES: the sections of an interleave.
        {"page", sections + "2,5", 1, "Sections \"2,5\" is not a whole number.", ""},
        {"page", sections + "0.8", 1, "Sections \"0.8\" is not a whole number.", ""},
        {"page", sections + "abc", 1, "Sections \"abc\" is not a whole number.", ""},
        {"page", sections + "1e999", 1, "Sections \"1e999\" is not a whole number.", ""},
        {"page", sections + "-5", 1, "Sections \"-5\" is not more than 0.", ""},
        // No section interleaves no page.
        {"page", sections + "0", 1, "Sections \"0\" is not more than 0.", ""},
        {"page", sections, 1, "Sections is empty.", ""},
        {"page", sections + "4.0", 1, "", sections + "4"},
        // OPACITY: a percentage from 0 to 100, never empty.
        {"opacity", fill + "2,5", 1, "Fill Opacity % \"2,5\" is not a number.", ""},
        {"opacity", fill + "50abc", 1, "Fill Opacity % \"50abc\" is not a number.", ""},
        {"opacity", fill + "1e999", 1, "Fill Opacity % \"1e999\" is not a number.", ""},
        {"opacity", fill, 1, "Fill Opacity % is empty.", ""},
        {"opacity", fill + "0.8", 1, "", fill + "0.80"},
        {"opacity", fill + "-5", 1, "Fill Opacity % \"-5\" is less than 0.", ""},
        {"opacity", fill + "150", 1, "Fill Opacity % \"150\" is more than 100.", ""},
        {"opacity", fill + "100", 1, "", fill + "100"},
        {"opacity", fill + "50.5", 1, "", fill + "50.50"},
    };
    return all;
}

TEST(page_tool_numbers, each_text_is_read_whole_or_refused_by_name) {
    for (const number_case& c : cases()) {
        SCOPED_TRACE(c.word + " " + c.line);
        const stepped s = run_step(c.word, c.line, c.files);
        if (!c.refusal.empty()) {
            ASSERT_FALSE(s.said.empty());
            EXPECT_EQ(s.said.front(), c.refusal) << said_of(s);
            EXPECT_TRUE(s.written.empty()) << s.written.begin()->first;
            continue;
        }
        // Each tool guarded on its own: a readable text writes.
        ASSERT_FALSE(s.written.empty()) << said_of(s);
        if (c.plainly.empty()) continue;
        const stepped plain = run_step(c.word, c.plainly, c.files);
        EXPECT_FALSE(plain.written.empty()) << said_of(plain);
        EXPECT_EQ(s.written, plain.written) << c.plainly;
    }
}

}  // namespace
}  // namespace orvane
