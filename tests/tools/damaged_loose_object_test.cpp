// A loose object whose text reads as no value after its header (its "<<"
// damaged into a stray byte, "\xbc</Type /Font ...") is lost by qpdf,
// poppler and MuPDF alike, and the page that draws it with it: a file whose
// pages draw one, or are one, is refused by every step in one wording that
// names the object and the page. A comment, or blanks and line ends, before
// the "<<" leave the object whole.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/reader_test_support.h"
#include "support/damaged_pdf.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

// Two pages in the font 10: page 1 (object 3) shows "P1" and draws the
// form 11, which shows "Form" below it; page 2 (object 4) shows "P2".
// `spoilt` is the object whose "<<" becomes `in_place`.
std::string loose_pages(int spoilt = 0, const std::string& in_place = "<<") {
    const auto stream = [](const std::string& dict, const std::string& text) {
        return "<< " + dict + "/Length " + std::to_string(text.size()) + " >>\nstream\n" + text +
               "\nendstream";
    };
    std::map<int, std::string> objects;
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 595 842] >>";
    objects[3] =
        "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 10 0 R >> /XObject << /X1 11 0 R >> "
        ">> /Contents 5 0 R >>";
    objects[4] = "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 10 0 R >> >> /Contents 6 0 R >>";
    objects[5] = stream("", "BT /F1 24 Tf 72 720 Td (P1) Tj ET /X1 Do");
    objects[6] = stream("", "BT /F1 24 Tf 72 720 Td (P2) Tj ET");
    objects[10] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects[11] =
        stream("/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources << /Font << /F1 10 0 R >> >> ",
               "BT /F1 24 Tf 72 500 Td (Form) Tj ET");
    if (spoilt != 0) objects[spoilt].replace(0, 2, in_place);
    return test::classic_pdf(objects, 1);
}

const std::string damaged = "\xbc<";

struct loose_row {
    std::string shape;
    std::string bytes;
    // What most of qpdf, poppler and MuPDF read, page by page; nullopt where
    // no two of them read the same.
    std::optional<std::vector<std::string>> majority;
    std::string said;  // our refusal; "" where the file is read whole
};

std::vector<loose_row> loose_rows() {
    const std::vector<std::string> whole = {"P1\n\nForm", "P2"};
    const auto refused = [](const std::string& what) {
        return "The file is damaged: " + what + " is damaged.";
    };
    return {
        {"sound", loose_pages(), whole, ""},
        // Poppler and MuPDF draw page 1 without the form's words; qpdf
        // reads no form's words at all.
        {"the form's \"<<\" damaged", loose_pages(11, damaged), std::vector<std::string>{"P1", "P2"},
         refused("the form (object 11) that page 1 draws")},
        // Poppler shows no text, MuPDF draws in a font of its own, qpdf
        // reads the strings.
        {"the font's \"<<\" damaged", loose_pages(10, damaged), std::nullopt,
         refused("the font (object 10) that page 1 draws")},
        {"page 2's \"<<\" damaged", loose_pages(4, damaged), std::vector<std::string>{"P1\n\nForm", ""},
         refused("page 2 (object 4)")},
        // A "<" lost: a string that never closes as hexadecimal digits.
        {"the form's \"<<\" one \"<\" short", loose_pages(11, "<"), std::vector<std::string>{"P1", "P2"},
         refused("the form (object 11) that page 1 draws")},
        {"a comment before the form's \"<<\"", loose_pages(11, "% a note\n<<"), whole, ""},
        {"blanks and a CR before the font's \"<<\"", loose_pages(10, " \r \t<<"), whole, ""},
        {"a CR LF before page 2's \"<<\"", loose_pages(4, "\r\n<<"), whole, ""},
    };
}

TEST(damaged_loose_object, the_other_readers_read_each_row_as_it_says) {
    for (const loose_row& row : loose_rows()) {
        SCOPED_TRACE(row.shape);
        const test::majority_check read = test::most_readers_read(row.bytes, row.majority);
        EXPECT_TRUE(read.held) << read.said;
    }
}

TEST(damaged_loose_object, the_reader_names_what_a_page_draws_that_reads_as_no_value) {
    for (const loose_row& row : loose_rows()) {
        SCOPED_TRACE(row.shape);
        test::read_result r;
        test::analyze_file(r, row.bytes);
        if (row.said.empty()) {
            EXPECT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
            EXPECT_EQ(r.state.pages.size(), 2U);
            EXPECT_TRUE(r.port.messages.empty());
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.port.messages, std::vector<std::string>{row.said});
    }
}

// Every step writes for the near shapes what it writes for the sound file,
// page for page, and refuses the damaged ones with the reader's one
// refusal, naming the file, writing nothing.
TEST(damaged_loose_object, every_step_writes_what_the_sound_file_gives_or_refuses_in_one_wording) {
    const std::vector<loose_row> rows = loose_rows();
    const std::string sound = loose_pages();
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const test::step_pages expected = test::run_step_pages(tools, word, line, sound);
            for (const loose_row& row : rows) {
                if (row.shape == "sound") continue;
                SCOPED_TRACE(row.shape);
                if (!row.said.empty()) {
                    const test::step_pages got =
                        test::run_step_pages(tools, word, line, row.bytes, test::page_renderer::none);
                    std::string named = row.said;
                    named.replace(0, 9, "The file job.pdf ");
                    EXPECT_EQ(got.said, named);
                    ASSERT_FALSE(got.messages.empty());
                    EXPECT_EQ(got.messages.front(), named);
                    EXPECT_EQ(std::count(got.messages.begin(), got.messages.end(), named), 1);
                    EXPECT_TRUE(got.files.empty());
                    continue;
                }
                test::expect_same_pages(expected, test::run_step_pages(tools, word, line, row.bytes));
            }
        });
}

}  // namespace
}  // namespace orvane
