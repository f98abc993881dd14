// Every tool's step over two kinds of real-producer pages that tools used to
// damage: a page whose MediaBox starts below zero (its left and bottom strip
// was cut off), and a page whose arrays and dictionaries carry comments (a
// rewritten page took the rest of its dictionary into the comment), also
// where its /Annots is damaged so that a dictionary opened inside it takes
// the rest of the page. Each output must pass qpdf --check with no warning.
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/lexer.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

// A step that writes an output for the fixtures, and the answers it needs.
struct step {
    const char* word;
    const char* line;
    std::deque<bool> answers;
};

// Every tool that works page by page on one PDF file, with settings that let
// it write an eight-page A4-sized file.
const std::vector<step>& steps() {
    static const std::vector<step> all = {
        {"add_text", "", {}},
        {"blank_page", "lblanks~1", {}},
        {"bookmarks", "bookmark_box~1\tCover", {}},
        {"centre_pin", "", {}},
        {"color_strip", "", {}},
        {"duplicate", "", {}},
        {"join", "", {true, true}},
        {"opa_marks", "", {}},
        {"opacity", "", {}},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-3,8", {}},
        {"page_labels", "", {}},
        {"pagebox", "", {}},
        {"resize", "", {}},
        {"rotate", "", {}},
        {"scale", "values~1|s_width~200|s_height~300", {}},
        {"shapes", "", {}},
        {"signature", "", {}},
        {"single_copy", "", {}},
        {"split", "", {}},
        {"ss_perfect", "", {}},
        {"tile", "", {}},
        {"ups", "", {}},
    };
    return all;
}

// Red in the strip left of and below the origin, blue in the opposite
// corner, grey in the middle.
const char* const corner_content =
    "1 0 0 rg -100 -100 40 40 re f 0 0 1 rg 455 701 40 40 re f 0.5 g 100 300 300 200 re f";

std::string below_zero_pdf() {
    test::pdf_builder b;
    for (int i = 0; i < 8; ++i) {
        test::page_spec p;
        p.media = test::box{-100, -100, 495.28, 741.89};
        p.content = corner_content;
        b.add_page(p);
    }
    return b.build();
}

std::string commented_arrays_pdf() {
    test::pdf_builder b;
    const int link = b.add_object(
        "<< /Type /Annot /Subtype /Link /Rect [100 % left\n100 200 200] /Border [0 0 0]"
        " /A << /S /URI /URI (http://example.com/100%25) >> >>");
    const int square =
        b.add_object("<< /Type /Annot /Subtype /Square /Rect [300 300 400 400] /C [1 % red\n0 0] /F 4 >>");
    // Inherited by every page, with a comment inside the box.
    b.set_root_attributes("/MediaBox [0 0 % origin\n595 842]");
    for (int i = 0; i < 8; ++i) {
        test::page_spec p;
        p.media.reset();
        p.content = "0 0 1 rg 100 100 200 200 re f";
        p.extra = "/Annots [ " + std::to_string(link) + " 0 R % orphaned\n" + std::to_string(square) +
                  " 0 R ] /Resources << /ProcSet [/PDF % drawing\n/Text] >> /CropBox [0 % was [0 0 600 "
                  "850]\n0 595 842]"
                  " /TrimBox [5 5 % trimmed ]\n590 837] /Rotate 0 % upright\n";
        b.add_page(p);
    }
    return b.build();
}

// The commented pages, the first and the fifth with their /Annots damaged:
// a stray token, then a dictionary opened inside the array with a comment
// after its first key, which takes the rest of the page (a commented
// /Contents among it) into itself.
std::string damaged_annotations_pdf() {
    test::pdf_builder b;
    const int square =
        b.add_object("<< /Type /Annot /Subtype /Square /Rect [300 300 400 400] /C [1 % red\n0 0] /F 4 >>");
    const int marks = b.add_object("<< /Length 21 >>\nstream\n0 0 1 rg 5 5 9 9 re f\nendstream");
    b.set_root_attributes("/MediaBox [0 0 % origin\n595 842]");
    for (int i = 0; i < 8; ++i) {
        test::page_spec p;
        p.media.reset();
        p.content = "0 0 1 rg 100 100 200 200 re f";
        const std::string annots = i % 4 == 0
                                       ? "/Annots [ s <</P% orphaned\n" + std::to_string(square) + " 0 R ]"
                                       : "/Annots [ " + std::to_string(square) + " 0 R % kept\n]";
        p.extra =
            annots + " /Contents [" + std::to_string(marks) + " 0 R % main\n" + std::to_string(marks) +
            " 0 R] /Resources << /ProcSet [/PDF % drawing\n/Text] >> /CropBox [0 % was [0 0 600 850]\n0 "
            "595 842] /TrimBox [5 5 % trimmed ]\n590 837] /Rotate 0 % upright\n";
        b.add_page(p);
    }
    return b.build();
}

// The dictionaries of the pages `pdf` writes that hold a comment or a "("
// that never closes, each as written (a page that runs into stream data
// aside).
std::vector<std::string> pages_holding_comments(const std::string& pdf) {
    std::vector<std::string> found;
    for (std::size_t at = pdf.find(" obj"); at != std::string::npos; at = pdf.find(" obj", at + 4)) {
        const std::size_t end = pdf.find("endobj", at);
        if (end == std::string::npos) break;
        const std::string body = pdf.substr(at + 4, end - at - 4);
        const bool page = body.find("/Type /Page ") != std::string::npos ||
                          body.find("/Type /Page>") != std::string::npos ||
                          body.find("/Type/Page") != std::string::npos;
        if (!page || body.find("/Type /Pages") != std::string::npos ||
            body.find("stream") != std::string::npos)
            continue;
        if (pdf::without_comments(body, pdf::unclosed_string::drop) != body) found.push_back(body);
    }
    return found;
}

struct step_output {
    bool ok = false;
    std::filesystem::path file;
    std::string text;
};

// Runs the step on `fixture`, written as job.pdf into `dir`.
step_output run(const step& s, const std::string& fixture, const test::temp_folder& dir) {
    const auto in = dir / "job.pdf";
    test::write_bytes(in, fixture);
    test::recording_user_port user;
    user.answers = s.answers;
    const auto r = scripts::run_step_on_each(tools::builtin_tools(), s.word, s.line, {in}, user);
    step_output out;
    out.text = r.error;
    if (r.reports.size() != 1) return out;
    out.text = r.reports[0].text;
    out.ok = r.reports[0].ok && !r.reports[0].output.empty();
    out.file = r.reports[0].output;
    return out;
}

// The output passes qpdf --check without a warning, and mutool draws it.
void expect_read_clean(const std::filesystem::path& file) {
    const auto check = test::qpdf_check(file);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const auto drawn = test::mutool_draw(file);
    EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
}

bool shows_red(const std::filesystem::path& file) {
    const auto pages = test::pdfinfo_page_sizes(file);
    for (std::size_t p = 1; p <= pages.size(); ++p) {
        const auto page = test::render_page(file, static_cast<int>(p), 36);
        if (!page) continue;
        for (std::size_t i = 0; i + 2 < page->pixels.size(); i += 3) {
            const auto r = static_cast<unsigned char>(page->pixels[i]);
            const auto g = static_cast<unsigned char>(page->pixels[i + 1]);
            const auto b = static_cast<unsigned char>(page->pixels[i + 2]);
            if (r > 200 && g < 60 && b < 60) return true;
        }
    }
    return false;
}

TEST(tool_steps, keep_the_strip_of_a_media_box_that_starts_below_zero) {
    const std::string fixture = below_zero_pdf();
    for (const step& s : steps()) {
        SCOPED_TRACE(s.word);
        test::temp_folder dir;
        const step_output out = run(s, fixture, dir);
        ASSERT_TRUE(out.ok) << out.text;
        EXPECT_QPDF_CHECK_OK(out.file);
        EXPECT_TRUE(shows_red(out.file)) << "the strip below zero is lost";
    }
}

TEST(tool_steps, keep_the_whole_page_of_a_media_box_that_starts_below_zero) {
    // The tools that write pages of the source page's size.
    const std::string fixture = below_zero_pdf();
    for (const char* word : {"add_text", "color_strip", "duplicate", "opa_marks", "pagebox", "resize",
                             "rotate", "shapes", "blank_page", "opacity"}) {
        SCOPED_TRACE(word);
        test::temp_folder dir;
        // Blank pages writes only where it adds one.
        const step_output out =
            run({word, std::string(word) == "blank_page" ? "lblanks~1" : "", {}}, fixture, dir);
        ASSERT_TRUE(out.ok) << out.text;
        const auto sizes = test::pdfinfo_page_sizes(out.file);
        ASSERT_FALSE(sizes.empty());
        for (const auto& size : sizes) {
            EXPECT_NEAR(size.width, 595.28, 0.02);
            EXPECT_NEAR(size.height, 841.89, 0.02);
        }
    }
}

TEST(tool_steps, write_no_comment_over_the_text_joined_after_it) {
    const std::string fixture = commented_arrays_pdf();
    for (const step& s : steps()) {
        SCOPED_TRACE(s.word);
        // Built by hand: qpdf drops every comment when it rewrites a file.
        test::temp_folder dir;
        const step_output out = run(s, fixture, dir);
        ASSERT_TRUE(out.ok) << out.text;
        expect_read_clean(out.file);
    }
}

// The damaged /Annots through every step: each output passes qpdf --check
// and draws, and no page the page writer makes holds a comment.
TEST(tool_steps, write_no_comment_from_a_dictionary_opened_inside_annots) {
    const std::string fixture = damaged_annotations_pdf();
    for (const step& s : steps()) {
        SCOPED_TRACE(s.word);
        test::temp_folder dir;
        const step_output out = run(s, fixture, dir);
        ASSERT_TRUE(out.ok) << out.text;
        expect_read_clean(out.file);
        // Document pages copies the page as an object of its own, where a
        // comment ends its line as in the source; every other step writes
        // its pages through the page writer, on one line.
        if (std::string_view(s.word) == "page") continue;
        for (const std::string& page : pages_holding_comments(test::read_bytes(out.file)))
            ADD_FAILURE() << "a page dictionary holds a comment: " << page;
    }
}

}  // namespace
}  // namespace orvane
