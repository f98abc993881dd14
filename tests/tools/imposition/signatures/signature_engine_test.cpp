// The folded-signature tool end to end: inputs built in the test are run as
// replayed "signature" steps, and the outputs are checked with qpdf,
// pdfinfo and pixels rendered by pdftoppm: each cell holds the page its set
// assigns, turned pages upside down; the blank question, the refused
// template and the refused plate leave no file.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/copy_tool.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/print_area.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

struct colour {
    double r, g, b;
};
const colour palette[] = {{1, 0, 0}, {0, 0.8, 0}, {0, 0, 1},   {1, 1, 0},
                          {1, 0, 1}, {0, 1, 1},   {1, 0.5, 0}, {0.5, 0, 1}};

constexpr double a4_w = 595.28, a4_h = 841.89;

// A4 pages filled with their own colour, with a black square near the
// top-left corner that shows where the page's head went.
std::string coloured_pages(int count) {
    test::pdf_builder b;
    for (int i = 0; i < count; ++i) {
        const colour& c = palette[i % 8];
        test::page_spec p;
        p.media = test::box{0, 0, a4_w, a4_h};
        p.content = std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " rg 0 0 " +
                    std::to_string(a4_w) + " " + std::to_string(a4_h) + " re f 0 0 0 rg 5 " +
                    std::to_string(a4_h - 25) + " 20 20 re f";
        b.add_page(p);
    }
    return b.build();
}

bool is_dark(const test::rgb& p) { return p.r + p.g + p.b < 150; }
bool near_colour(const test::rgb& p, int page) {
    const colour& c = palette[(page - 1) % 8];
    return std::abs(p.r - c.r * 255) < 40 && std::abs(p.g - c.g * 255) < 40 && std::abs(p.b - c.b * 255) < 40;
}

struct stepped {
    test::temp_folder dir;
    std::filesystem::path in;
    scripts::step_run run;
    test::recording_user_port user;
};

void run_step(stepped& s, const std::string& pdf, const std::string& line,
              const std::string& name = "job.pdf") {
    s.in = s.dir / name;
    test::write_bytes(s.in, pdf);
    s.run = scripts::run_step_on_each(tools::builtin_tools(), "signature", line, {s.in}, s.user);
}

// The cell whose lower-left corner is (x, y) shows `page`, turned or not.
void expect_cell(const test::rendered_page& sheet, double x, double y, int page, bool turned,
                 const std::string& where) {
    EXPECT_TRUE(near_colour(sheet.at_point(x + a4_w / 2, y + a4_h / 2), page)) << where << " page " << page;
    const double hx = turned ? x + a4_w - 15 : x + 15, hy = turned ? y + 15 : y + a4_h - 15;
    EXPECT_TRUE(is_dark(sheet.at_point(hx, hy))) << where << " head of page " << page;
    const double fx = turned ? x + 15 : x + a4_w - 15, fy = turned ? y + a4_h - 15 : y + 15;
    EXPECT_FALSE(is_dark(sheet.at_point(fx, fy))) << where << " foot of page " << page;
}

// A custom template that names a page twice would write a book without the
// page it leaves out: the step refuses it by name and writes nothing.
TEST(signature_engine, a_template_naming_a_page_twice_writes_nothing) {
    stepped s;
    run_step(s, coloured_pages(16), "signature_type~9|sides~2|rows~2|columns~2|custom~8 1 5R 4R^6 3 7R 3R");
    ASSERT_TRUE(s.run.error.empty()) << s.run.error;
    ASSERT_EQ(s.run.reports.size(), 1u);
    EXPECT_FALSE(s.run.reports[0].ok);
    EXPECT_EQ(s.user.messages,
              std::vector<std::string>{"Error in Signature Template. The template names page 3 "
                                       "twice and leaves out page 2."});
    EXPECT_FALSE(std::filesystem::exists(s.dir / "job_Custom.pdf"));
}

TEST(signature_engine, eight_pages_on_eight_portrait) {
    stepped s;
    run_step(s, coloured_pages(8), "landscape~0|pageno~1");
    const auto out = s.dir / "job_8 Portrait.pdf";
    ASSERT_TRUE(std::filesystem::exists(out)) << (s.user.messages.empty() ? "" : s.user.messages.back());
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_TRUE(s.user.questions.empty());
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 2u);
    for (const auto& p : sizes) {
        EXPECT_NEAR(p.width, 1213.24, 0.01);
        EXPECT_NEAR(p.height, 1706.46, 0.01);
    }
    const double m = 11.34, x2 = 606.61, y2 = 853.23;
    const auto front = test::render_page(out, 1);
    ASSERT_TRUE(front);
    expect_cell(*front, m, m, 8, false, "front 1");
    expect_cell(*front, x2, m, 1, false, "front 2");
    expect_cell(*front, m, y2, 5, true, "front 3");
    expect_cell(*front, x2, y2, 4, true, "front 4");
    const auto back = test::render_page(out, 2);
    ASSERT_TRUE(back);
    expect_cell(*back, m, m, 6, false, "back 1");
    expect_cell(*back, x2, m, 3, false, "back 2");
    expect_cell(*back, m, y2, 7, true, "back 3");
    expect_cell(*back, x2, y2, 2, true, "back 4");
}

TEST(signature_engine, objects_are_numbered_from_one_without_gaps) {
    // The same source run twice, in two folders, writes the same bytes.
    std::string written[2];
    for (std::string& bytes : written) {
        stepped s;
        run_step(s, coloured_pages(8), "");
        const auto out = s.dir / "job_8 Portrait.pdf";
        ASSERT_TRUE(std::filesystem::exists(out));
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(test::numbering_faults(out), std::vector<std::string>{});
        // The catalog's tree holds the two sides in order, each drawing its
        // four pages as forms; with no mark text on, no font sets any.
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc.has_value());
        const std::vector<std::string> sides = test::qpdf_pages(*doc);
        ASSERT_EQ(sides.size(), 2u);
        EXPECT_EQ(test::flat_tree_faults(*doc), std::vector<std::string>{});
        for (std::size_t k = 0; k < 2; ++k) {
            std::size_t forms = 0;
            for (const test::named_xobject& x : test::qpdf_page_xobjects(*doc, sides[k]))
                forms += test::qpdf_stream_dictionary(*doc, x.ref)["/Subtype"].text == "/Form";
            EXPECT_EQ(forms, 4u) << "side " << k + 1;
        }
        const std::vector<std::string> kinds = test::object_kinds(*doc);
        EXPECT_EQ(std::find(kinds.begin(), kinds.end(), "/Font /TrueType"), kinds.end());
        bytes = test::read_bytes(out);
    }
    EXPECT_EQ(written[0], written[1]);
}

TEST(signature_engine, object_stream_input_gives_a_valid_file) {
    stepped s;
    run_step(s, test::to_form(coloured_pages(16), test::pdf_form::object_streams), "signature_type~4");
    const auto out = s.dir / "job_16 Portrait (8 + 8).pdf";
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::pdfinfo_page_sizes(out).size(), 2u);
}

TEST(signature_engine, blank_pages_asked_for) {
    {
        stepped s;
        run_step(s, coloured_pages(10), "");
        ASSERT_EQ(s.user.questions.size(), 1u);
        EXPECT_EQ(s.user.questions[0], "Add 6 blank pages at end and proceed ?");
        EXPECT_NE(std::find(s.user.messages.begin(), s.user.messages.end(), "Please add 6 blank pages."),
                  s.user.messages.end());
        EXPECT_FALSE(std::filesystem::exists(s.dir / "job_8 Portrait.pdf"));
    }
    stepped s;
    s.user.answers = {true};
    run_step(s, coloured_pages(10), "");
    const auto out = s.dir / "job_8 Portrait.pdf";
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::pdfinfo_page_sizes(out).size(), 4u);
}

// The job description reads upwards beside the block, its descenders
// towards the sheet's right edge: every word of it, as poppler boxes it
// (the font's ascent to its descent), lies on the sheet, which is the print
// area of a signature, and so does every mark. At 10 points the room of
// 4 mm beside the block held the baseline 2.60 pt from the edge and the
// font's descent of 2.71 pt went 0.11 pt past it. A6 pages, 2 x 2 cells.
TEST(signature_engine, the_job_description_stands_on_the_sheet) {
    struct row {
        const char* name;
        std::string line;
    };
    const std::string job = "job_desc~Job gyp [page]";
    const row rows[] = {
        {"block, 10 pt", job},
        {"block, 8 pt", job + "|job_desc_size~8"},
        {"block, 12 pt", job + "|job_desc_size~12"},
        {"block, 20 pt", job + "|job_desc_size~20"},
        {"block, 10 pt, in inches", job + "|pref_unit~in"},
        {"block, landscape", job + "|landscape~1"},
        {"block, page labels", job + "|pageno~1"},
        {"block, a section gap of 2 mm", job + "|h_gap~2"},
        {"a sheet set", job + "|set_name~Custom"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        stepped s;
        run_step(s, test::simple_pdf(8, 297.64, 419.53), r.line);
        const auto out = s.dir / "job_8 Portrait.pdf";
        ASSERT_TRUE(std::filesystem::exists(out)) << (s.user.messages.empty() ? "" : s.user.messages.back());
        EXPECT_QPDF_CHECK_OK(out);
        for (const auto& off : test::words_off_their_pages(out)) ADD_FAILURE() << off;
        const auto words = test::words_of(out);
        for (std::size_t k = 0; k < words.pages.size(); ++k)
            EXPECT_TRUE(std::any_of(words.pages[k].begin(), words.pages[k].end(),
                                    [](const test::placed_word& w) { return w.text == "gyp"; }))
                << "sheet " << k + 1 << " shows no description";
        const auto area = test::check_print_area(out, test::print_area_rules{});
        EXPECT_TRUE(area.inside()) << area.text();
    }
}

// A refused template says why in one message and leaves no file: a page
// the set lacks is named with the set's size, a page list with one entry
// too many or too few with its side, and "only" stands beside the fewer.
TEST(signature_engine, refused_templates_leave_no_file) {
    struct row {
        const char* line;
        const char* said;
    };
    const row rows[] = {
        {"signature_type~9|sides~2|rows~2|columns~2|custom~8 1 5R 4R^6 3 7R 9R",
         "Error in Signature Template. Side 2 names page 9, but a set has only 8 pages."},
        {"signature_type~9|sides~1|rows~1|columns~2|custom~3 1",
         "Error in Signature Template. Side 1 names page 3, but a set has only 2 pages."},
        {"signature_type~9|sides~1|rows~1|columns~2|custom~1 0",
         "Error in Signature Template. Entry 2 of side 1 is no page number from 1 to 2."},
        {"signature_type~9|sides~1|rows~1|columns~2|custom~1 2 3",
         "Error in Signature Template. Side 1 has 3 pages; there should be only 2."},
        {"signature_type~9|sides~2|rows~2|columns~2|custom~8 1 5R 4R^6 3 7R",
         "Error in Signature Template. Side 2 has only 3 pages; there should be 4."},
        {"signature_type~9|sides~2|rows~2|columns~2|custom~8 1 5R 4R^6 3 7R 2R^9 10 11 12",
         "Error in Signature Template. It has 3 lines of pages; there should be only 2, one line of 4 pages "
         "for "
         "each side."},
        {"signature_type~9|sides~0|rows~1|columns~2|custom~",
         "Error in Signature Template. Sides \"0\" should be 1 or more."},
    };
    for (const auto& r : rows) {
        stepped s;
        run_step(s, coloured_pages(8), r.line);
        EXPECT_EQ(s.user.messages, std::vector<std::string>{r.said}) << r.line;
        EXPECT_TRUE(s.user.questions.empty()) << r.line;
        EXPECT_FALSE(std::filesystem::exists(s.dir / "job_Custom.pdf")) << r.line;
    }
}

// In a replayed run of three files whose second has pages of two sizes, the
// closing message counts the files written, and the list the next step
// takes holds the outputs of those files only.
TEST(signature_engine, replayed_run_counts_written_files_and_drops_the_refused_one) {
    app_state state;
    state.run_mode = "r";
    auto tool = make_signature_engine(state);
    test::temp_folder dir;
    test::pdf_builder mixed;
    for (int i = 0; i < 8; ++i) {
        test::page_spec p;
        p.media = i == 3 ? test::box{0, 0, 400, 400} : test::box{0, 0, a4_w, a4_h};
        mixed.add_page(p);
    }
    test::write_bytes(dir / "a.pdf", coloured_pages(8));
    test::write_bytes(dir / "b.pdf", mixed.build());
    test::write_bytes(dir / "c.pdf", coloured_pages(8));
    state.files = {dir / "a.pdf", dir / "b.pdf", dir / "c.pdf"};
    test::recording_user_port user;
    test::recording_opener opener;
    const auto r = run_tool(tool.description, *tool.engine, state, user, opener);
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(
        user.messages,
        (std::vector<std::string>{
            "b.pdf: Cannot impose file with different page sizes: page 4 is 141.11 x 141.11 mm, the others "
            "210 x 297 mm."
            "\rPlease use Scale or Resize module to set all pages to maximum or minimum size.",
            "2 files imposed.\r1 of the 3 files was not written."}));
    EXPECT_EQ(state.files,
              (std::vector<std::filesystem::path>{dir / "a_8 Portrait.pdf", dir / "c_8 Portrait.pdf"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "b_8 Portrait.pdf"));
}

// Eight A4 pages on a Custom sheet without a plate: a sheet narrower than
// the signature is refused and nothing is written; one that holds it gets
// every page on the sheet.
TEST(signature_engine, a_custom_sheet_smaller_than_the_signature_is_refused_without_a_plate) {
    {
        stepped s;
        run_step(s, coloured_pages(8), "set_name~Custom|sh_wd~50|sh_ht~700");
        EXPECT_FALSE(std::filesystem::exists(s.dir / "job_8 Portrait.pdf"));
        ASSERT_EQ(s.run.reports.size(), 1u);
        EXPECT_TRUE(s.run.reports[0].output.empty());
        ASSERT_FALSE(s.user.messages.empty());
        EXPECT_EQ(s.user.messages.front(), "Sheet size should be at least 598 x 424");
        EXPECT_TRUE(s.user.questions.empty());
    }
    stepped s;
    run_step(s, coloured_pages(8), "set_name~Custom|sh_wd~700|sh_ht~700");
    const auto out = s.dir / "job_8 Portrait.pdf";
    ASSERT_TRUE(std::filesystem::exists(out)) << (s.user.messages.empty() ? "" : s.user.messages.back());
    EXPECT_QPDF_CHECK_OK(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 2u);
    // The sheet, 700 mm square, holds the block of two by two A4 pages: the
    // front shows four pages.
    EXPECT_NEAR(sizes[0].width, 1984.25, 0.01);
    const auto front = test::render_page(out, 1);
    ASSERT_TRUE(front);
    const auto shows = [&](int page) {
        for (double x = 50; x < sizes[0].width; x += 50)
            for (double y = 50; y < sizes[0].height; y += 50)
                if (near_colour(front->at_point(x, y), page)) return true;
        return false;
    };
    int pages_seen = 0;
    for (int page = 1; page <= 8; ++page) pages_seen += shows(page) ? 1 : 0;
    EXPECT_EQ(pages_seen, 4);
}

TEST(signature_engine, plate_refusal_stops_the_run_before_writing) {
    app_state state;
    auto tool = make_signature_engine(state);
    auto& e = *tool.engine;
    e.settings().set_name = "Custom";
    e.settings().sh_wd = "800";
    e.plate() = {true, 740, 605, 0, 0};
    test::temp_folder dir;
    const auto in = dir / "job.pdf";
    test::write_bytes(in, coloured_pages(8));
    state.files = {in};
    test::recording_user_port user;
    test::recording_opener opener;
    const auto r = run_tool(tool.description, e, state, user, opener);
    EXPECT_EQ(r.written, 0);
    EXPECT_TRUE(r.ended_early);
    EXPECT_NE(std::find(user.messages.begin(), user.messages.end(), "Sheet size is bigger than plate size"),
              user.messages.end());
    EXPECT_FALSE(std::filesystem::exists(dir / "job_8 Portrait.pdf"));
}

}  // namespace
}  // namespace orvane
