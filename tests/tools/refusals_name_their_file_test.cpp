// What a user reads of a file a run refuses, through the step words as a
// replay and the headless runner run them: in a run of several files every
// refusal names its file, whichever tool reads it (the frame's run, gang's
// own and the library of document pages alike), and so does a run of one
// file, in the reader's words; a run of several that writes nothing ends
// with a line that says so.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using strings = std::vector<std::string>;

constexpr const char* not_valid = "Not a valid PDF.";
constexpr const char* encrypted = "Cannot process this PDF file. It is encrypted.";

struct step {
    const char* word;
    const char* line;
    // The one file's sentence where good.pdf is written alone.
    const char* written;
};

// The step words the fault was seen in, and document pages, whose library
// names its other refusals itself. The sentences are the tools' own.
const std::vector<step>& steps() {
    static const std::vector<step> table{
        {"rotate", "", "Rotated good_rotated.pdf file created."},
        {"add_text", "", "good_text.pdf file created."},
        {"duplicate", "", "good_duplicated.pdf file created with page duplicated 2 times."},
        {"ups", "", "good_ups.pdf file created with 1 column and 2 rows."},
        {"gang", "", "Ganged up file good_gang_height.pdf created on the sheet turned to 475 x 320 mm."},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1", "good_Selected.pdf file created."},
    };
    return table;
}

struct files {
    test::temp_folder folder;
    files() {
        test::write_bytes(folder / "good.pdf", test::simple_pdf(2, 595.28, 841.89));
        test::write_bytes(folder / "bad.pdf", "hello, this is no PDF\n");
        test::write_bytes(folder / "locked.pdf", test::to_form(test::simple_pdf(2, 595.28, 841.89),
                                                               test::pdf_form::owner_encrypted));
    }
    fs::path operator/(const char* name) const { return folder / name; }
};

// What the reader says of bad.pdf, as each tool words it alone and among
// other files: named, by the reader or by document pages' library.
std::string bad_alone(const step& s) {
    return std::string(s.word) == "page" ? std::string("bad.pdf is not a readable PDF file: ") + not_valid
                                         : std::string("bad.pdf: ") + not_valid;
}
std::string bad_among_others(const step& s) { return bad_alone(s); }

}  // namespace

TEST(refusals_name_their_file, a_bad_file_among_good_ones_is_named_and_the_summary_counts_it) {
    for (const step& s : steps()) {
        SCOPED_TRACE(s.word);
        files f;
        test::recording_user_port user;
        scripts::run_step_on_all(tools::builtin_tools(), s.word, s.line, {f / "good.pdf", f / "bad.pdf"},
                                 user);
        ASSERT_EQ(user.messages.size(), 2u) << ::testing::PrintToString(user.messages);
        EXPECT_EQ(user.messages[0], bad_among_others(s));
        // The summary starts with the written file's sentence.
        EXPECT_TRUE(user.messages[1].starts_with(s.written)) << user.messages[1];
        EXPECT_TRUE(user.messages[1].ends_with("\r1 of the 2 files was not written.")) << user.messages[1];
    }
}

TEST(refusals_name_their_file, a_run_of_one_file_shows_the_refusal_as_the_reader_words_it) {
    for (const step& s : steps()) {
        SCOPED_TRACE(s.word);
        files f;
        test::recording_user_port user;
        scripts::run_step_on_all(tools::builtin_tools(), s.word, s.line, {f / "bad.pdf"}, user);
        EXPECT_EQ(user.messages, strings{bad_alone(s)});
    }
}

// Every file refused: each refusal named, then the closing line.
TEST(refusals_name_their_file, a_run_that_writes_nothing_says_so_after_each_refusal) {
    for (const step& s : steps()) {
        SCOPED_TRACE(s.word);
        files f;
        test::recording_user_port user;
        scripts::run_step_on_all(tools::builtin_tools(), s.word, s.line, {f / "bad.pdf", f / "locked.pdf"},
                                 user);
        EXPECT_EQ(user.messages, (strings{bad_among_others(s), std::string("locked.pdf: ") + encrypted,
                                          "None of the 2 files was written."}));
    }
}

// Document pages names an encrypted file in a run of one file too, as it
// names every other file its library cannot read; the reader's own words
// follow, those of a classic table and of a cross-reference stream.
TEST(refusals_name_their_file, document_pages_names_an_encrypted_file) {
    struct row {
        std::string pdf;
        const char* said;
    };
    const std::vector<row> rows{
        {test::to_form(test::simple_pdf(2), test::pdf_form::owner_encrypted),
         "locked.pdf: Cannot process this PDF file. It is encrypted."},
        {test::to_form(test::to_form(test::simple_pdf(2), test::pdf_form::xref_stream),
                       test::pdf_form::owner_encrypted),
         "locked.pdf: This is an encrypted file."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.said);
        test::temp_folder folder;
        test::write_bytes(folder / "locked.pdf", r.pdf);
        test::recording_user_port user;
        scripts::run_step_on_all(tools::builtin_tools(), "page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1",
                                 {folder / "locked.pdf"}, user);
        EXPECT_EQ(user.messages, strings{r.said});
    }
}

}  // namespace orvane
