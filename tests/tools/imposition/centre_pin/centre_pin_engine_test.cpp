// The centre-pin tool end to end: inputs built in the test are read, planned
// and written as replayed steps and as runs of the frame, and the outputs are
// checked with qpdf and with pixels rendered by pdftoppm: each page in the
// cell its pairing gives, the last page of a vertical book turned where
// asked; the output's numbering, the book list, and files refused before
// anything is written.
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "scripts/script_text.h"
#include "support/copy_tool.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/imposition/centre_pin/centre_pin_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

struct colour {
    double r, g, b;
};
const colour palette[] = {{1, 0, 0}, {0, 0.8, 0}, {0, 0, 1},   {1, 1, 0},
                          {1, 0, 1}, {0, 1, 1},   {1, 0.5, 0}, {0.5, 0, 1}};

constexpr double a4_w = 595.276, a4_h = 841.89;
constexpr double origin = 14.17;  // the 5 mm margin of the external cut marks

// A4 pages filled with their own colour, with a black square 5 points in
// from the top-left corner that shows where the page's head went.
std::string coloured_pages(int count, double w = a4_w, double h = a4_h) {
    test::pdf_builder b;
    for (int i = 0; i < count; ++i) {
        const colour& c = palette[i % 8];
        test::page_spec p;
        p.media = test::box{0, 0, w, h};
        p.content = std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " rg 0 0 " +
                    std::to_string(w) + " " + std::to_string(h) + " re f 0 0 0 rg 5 " +
                    std::to_string(h - 15) + " 10 10 re f";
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
    std::filesystem::path in, out;
    scripts::step_run run;
    test::recording_user_port user;
};

// Runs the step as `orvane_bench run centre_pin LINE FILE` does.
void run_step(stepped& s, const std::string& pdf, const std::string& line,
              const std::string& name = "book.pdf") {
    s.in = s.dir / name;
    test::write_bytes(s.in, pdf);
    s.out = output_name(s.in, "_imposed.pdf");
    s.run = scripts::run_step_on_each(tools::builtin_tools(), "centre_pin", line, {s.in}, s.user);
}

// The page drawn upright in the cell whose lower-left corner is (x, y).
void expect_upright(const test::rendered_page& sheet, double x, double y, int page,
                    const std::string& where) {
    EXPECT_TRUE(near_colour(sheet.at_point(x + a4_w / 2, y + a4_h / 2), page)) << where << " page " << page;
    EXPECT_TRUE(is_dark(sheet.at_point(x + 10, y + a4_h - 10))) << where << " head of page " << page;
    EXPECT_FALSE(is_dark(sheet.at_point(x + a4_w - 10, y + 10))) << where << " foot of page " << page;
}

TEST(centre_pin_engine, horizontal_saddle_stitch_places_each_page_in_its_cell) {
    stepped s;
    run_step(s, coloured_pages(8), "hor~1,0");
    ASSERT_EQ(s.run.reports.size(), 1u);
    ASSERT_TRUE(s.run.reports[0].ok) << s.run.reports[0].text;
    EXPECT_EQ(s.run.reports[0].text, "Imposed file book_imposed.pdf created.\rTurn over the side edge.");
    EXPECT_QPDF_CHECK_OK(s.out);
    const auto sizes = test::pdfinfo_page_sizes(s.out);
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_NEAR(sizes[0].width, 2 * a4_w + 28.35, 0.01);
    EXPECT_NEAR(sizes[0].height, a4_h + 28.35, 0.01);
    const int order[4][2] = {{8, 1}, {2, 7}, {6, 3}, {4, 5}};
    for (int side = 0; side < 4; ++side) {
        const auto sheet = test::render_page(s.out, side + 1, 36);
        ASSERT_TRUE(sheet);
        expect_upright(*sheet, origin, origin, order[side][0], "left of side " + std::to_string(side));
        expect_upright(*sheet, origin + a4_w, origin, order[side][1],
                       "right of side " + std::to_string(side));
    }
}

TEST(centre_pin_engine, vertical_book_turns_its_last_page_when_asked) {
    for (const bool rotate : {true, false}) {
        stepped s;
        run_step(s, coloured_pages(8), std::string("hor~0,1|last_rotate~") + (rotate ? "1" : "0"));
        ASSERT_TRUE(s.run.reports[0].ok) << s.run.reports[0].text;
        EXPECT_QPDF_CHECK_OK(s.out);
        const auto sizes = test::pdfinfo_page_sizes(s.out);
        ASSERT_EQ(sizes.size(), 4u);
        EXPECT_NEAR(sizes[0].width, a4_w + 28.35, 0.01);
        EXPECT_NEAR(sizes[0].height, 2 * a4_h + 28.35, 0.01);
        const int order[4][2] = {{8, 1}, {2, 7}, {6, 3}, {4, 5}};
        for (int side = 0; side < 4; ++side) {
            const auto sheet = test::render_page(s.out, side + 1, 36);
            ASSERT_TRUE(sheet);
            const int upper = order[side][0], lower = order[side][1];
            expect_upright(*sheet, origin, origin, lower, "lower");
            if (upper == 8 && rotate) {
                // Turned: the head lies at the fold, on the right.
                EXPECT_TRUE(near_colour(sheet->at_point(origin + a4_w / 2, origin + 1.5 * a4_h), upper));
                EXPECT_TRUE(is_dark(sheet->at_point(origin + a4_w - 10, origin + a4_h + 10)));
                EXPECT_FALSE(is_dark(sheet->at_point(origin + 10, origin + 2 * a4_h - 10)));
            } else {
                expect_upright(*sheet, origin, origin + a4_h, upper, "upper");
            }
        }
    }
}

TEST(centre_pin_engine, sections_of_sixteen) {
    stepped s;
    run_step(s, coloured_pages(24), "sec_pages~16|min_pages~4");
    ASSERT_TRUE(s.run.reports[0].ok) << s.run.reports[0].text;
    EXPECT_EQ(s.run.reports[0].text,
              "Imposed file book_imposed.pdf created.\rSection details : 1x8,1x16\rTurn over the side edge.");
    EXPECT_QPDF_CHECK_OK(s.out);
    ASSERT_EQ(test::pdfinfo_page_sizes(s.out).size(), 12u);
    const int order[12][2] = {{8, 1},   {2, 7},   {6, 3},   {4, 5},   {24, 9},  {10, 23},
                              {22, 11}, {12, 21}, {20, 13}, {14, 19}, {18, 15}, {16, 17}};
    for (int side : {0, 3, 4, 5, 11}) {
        const auto sheet = test::render_page(s.out, side + 1, 36);
        ASSERT_TRUE(sheet);
        expect_upright(*sheet, origin, origin, order[side][0], "left");
        expect_upright(*sheet, origin + a4_w, origin, order[side][1], "right");
    }
}

TEST(centre_pin_engine, sections_carry_collation_marks_and_section_texts) {
    stepped s;
    run_step(s, coloured_pages(24), "sec_pages~16|min_pages~4");
    ASSERT_TRUE(s.run.reports[0].ok) << s.run.reports[0].text;
    EXPECT_QPDF_CHECK_OK(s.out);
    const double fold = origin + a4_w, low = origin + a4_h / 4, high = origin + 3 * a4_h / 4;
    // The first side of each section carries its step of the staircase.
    const auto first = test::render_page(s.out, 1, 36);
    const auto back = test::render_page(s.out, 2, 36);
    const auto second = test::render_page(s.out, 5, 36);
    ASSERT_TRUE(first && back && second);
    EXPECT_TRUE(is_dark(first->at_point(fold, low)));
    EXPECT_FALSE(is_dark(first->at_point(fold, high)));
    EXPECT_FALSE(is_dark(back->at_point(fold, low)));
    EXPECT_FALSE(is_dark(back->at_point(fold, high)));
    EXPECT_FALSE(is_dark(second->at_point(fold, low)));
    EXPECT_TRUE(is_dark(second->at_point(fold, high)));
    const auto text = test::run_program({"pdftotext", s.out.string(), "-"});
    EXPECT_NE(text.output.find("Section 1-1"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Section 2-1"), std::string::npos);
    EXPECT_NE(text.output.find("Section 1-2"), std::string::npos);
    EXPECT_NE(text.output.find("Pages : 24"), std::string::npos);
    // Cut marks continue the fold below the pages.
    const auto sharp = test::render_page(s.out, 1, 144);
    ASSERT_TRUE(sharp);
    EXPECT_TRUE(is_dark(sharp->darkest_near(fold, origin - 1.4, 2)));
    EXPECT_FALSE(is_dark(sharp->darkest_near(fold - 20, origin - 1.4, 2)));
    EXPECT_EQ(test::mutool_draw(s.out).exit_code, 0);
}

TEST(centre_pin_engine, auto_blanks_print_the_note_and_the_file_name) {
    stepped s;
    run_step(s, coloured_pages(5), "auto_blanks~1");
    ASSERT_TRUE(s.run.reports[0].ok) << s.run.reports[0].text;
    EXPECT_QPDF_CHECK_OK(s.out);
    const auto text = test::run_program({"pdftotext", s.out.string(), "-"});
    EXPECT_NE(text.output.find("Notes"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Side 1 Pages : 8 File : book"), std::string::npos) << text.output;
    // The note stands on the third side, on the blank left page.
    const auto notes = test::run_program({"pdftotext", "-f", "3", "-l", "3", s.out.string(), "-"});
    EXPECT_NE(notes.output.find("Notes"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(s.dir / "book_list.txt"));
}

// A source that leaves numbers free up to 20, planned into four sides (one
// section of 8 pages, two sheets): the output numbers its objects from one
// with no gap, hangs every side from the catalog's tree in order, sets the
// page numbers of every side in the one embedded font, and is written the
// same each time.
TEST(centre_pin_engine, output_objects_are_numbered_from_one_without_gaps) {
    test::pdf_builder b;
    for (int i = 0; i < 8; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 200, 300};
        p.content = "0 0 1 rg 0 0 200 300 re f";
        b.add_page(p);
    }
    while (b.add_object("null") < 20) {
    }
    test::temp_folder dir;
    const auto in = dir / "eight.pdf";
    test::write_bytes(in, b.build());
    const auto out = dir / "eight_imposed.pdf";
    const auto impose = [&] {
        app_state state;
        state.files = {in};
        centre_pin_engine engine(state);
        // No pages per section: the custom list decides the plan.
        engine.form().set_sec_pages("");
        engine.form().set_custom_sec("1x8");
        test::recording_user_port user;
        test::recording_opener opener;
        const auto run = run_tool(centre_pin_tool_description(), engine, state, user, opener);
        EXPECT_EQ(run.written, 1) << (user.messages.empty() ? "" : user.messages.front());
        return test::read_bytes(out);
    };
    const std::string bytes = impose();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(impose(), bytes);
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(bytes.substr(0, 9), "%PDF-1.4\r");
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "%%EOF");
    EXPECT_EQ(test::numbering_faults(out), std::vector<std::string>{});
    const auto doc = test::qpdf_json_pages(out);
    ASSERT_TRUE(doc);
    const auto sides = test::qpdf_pages(*doc);
    ASSERT_EQ(test::sheet_tree_faults(*doc, 4), std::vector<std::string>{});
    for (int side = 1; side <= 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const auto fonts = test::page_resources(*doc, side, "/Font");
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(fonts[0].name, "/Tpage");
        EXPECT_EQ(fonts[0].ref, test::page_resources(*doc, 1, "/Font")[0].ref);
        EXPECT_EQ(test::qpdf_object(*doc, fonts[0].ref)["/BaseFont"].text, "/OpenSans");
        EXPECT_NE(test::embedded_font_file(*doc, fonts[0].ref), "");
    }
    // The font's file is written once for all four sides.
    std::size_t font_files = 0;
    for (auto at = bytes.find("/FontFile2"); at != std::string::npos; at = bytes.find("/FontFile2", at + 1))
        ++font_files;
    EXPECT_EQ(font_files, 1u);
}

// A page the page tree lists first and last lands on both halves of the
// outer side: that side draws its one form twice and names it once (a name
// given twice is a duplicated key).
TEST(centre_pin_engine, a_page_listed_twice_on_one_side_is_named_once) {
    test::pdf_builder b;
    // Page numbers of one length, so the kids can be swapped in place.
    while (b.add_object("null") < 10) {
    }
    // Each page draws a square of its own height (all of one length).
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, a4_w, a4_h};
        p.content = "0 0 1 rg 0 0 100 " + std::to_string(101 + i) + " re f";
        b.add_page(p);
    }
    std::string bytes = b.build();
    const auto kid = [](int n) { return std::to_string(n) + " 0 R"; };
    const auto& n = b.page_numbers();
    ASSERT_EQ(kid(n[0]).size(), kid(n[3]).size());
    const std::string last = kid(n[2]) + " " + kid(n[3]);
    const auto at = bytes.find(last);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, last.size(), kid(n[2]) + " " + kid(n[0]));
    stepped s;
    run_step(s, bytes, "hor~1,0");
    ASSERT_EQ(s.run.reports.size(), 1u);
    ASSERT_TRUE(s.run.reports[0].ok) << s.run.reports[0].text;
    EXPECT_QPDF_CHECK_OK(s.out);
    EXPECT_EQ(test::numbering_faults(s.out), std::vector<std::string>{});
    const std::string written = test::read_bytes(s.out);
    const auto doc = test::qpdf_json_pages(s.out);
    ASSERT_TRUE(doc);
    const auto sides = test::qpdf_pages(*doc);
    ASSERT_EQ(sides.size(), 2u);
    // The side's content, its streams joined.
    const auto content_of = [&](const std::string& side) {
        const auto& contents = test::qpdf_object(*doc, side)["/Contents"];
        if (contents.type == test::json_value::kind::string) return test::stream_data(s.out, contents.text);
        std::string all;
        for (const auto& c : contents.items) all += test::stream_data(s.out, c.text) + "\n";
        return all;
    };
    const auto draws = [](const std::string& content, const std::string& name) {
        const std::regex draw(name + "\\s+Do");
        return std::distance(std::sregex_iterator(content.begin(), content.end(), draw),
                             std::sregex_iterator());
    };
    for (int side = 1; side <= 2; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const auto forms = test::page_resources(*doc, side, "/XObject");
        ASSERT_EQ(forms.size(), 2u);
        EXPECT_NE(forms[0].name, forms[1].name);
        EXPECT_NE(forms[0].ref, forms[1].ref);
        // qpdf keeps one entry of a duplicated key: the written dictionary
        // must name each form once.
        const std::string dictionary = test::raw_object(written, sides[side - 1]);
        const std::string content = content_of(sides[side - 1]);
        for (const auto& form : forms) {
            std::size_t named = 0;
            for (auto k = dictionary.find(form.name + " "); k != std::string::npos;
                 k = dictionary.find(form.name + " ", k + 1))
                ++named;
            EXPECT_EQ(named, 1u) << form.name << " in " << dictionary;
            EXPECT_EQ(draws(content, form.name), 1) << form.name;
        }
    }
    // The outer side's second form is a page of its own that draws the
    // first page again; the inner side draws the second and third pages.
    const auto outer = test::page_resources(*doc, 1, "/XObject");
    const auto inner = test::page_resources(*doc, 2, "/XObject");
    for (const auto& form : outer)
        EXPECT_NE(test::stream_data(s.out, form.ref).find("0 0 100 101 re f"), std::string::npos)
            << form.name;
    std::string inner_drawing;
    for (const auto& form : inner) inner_drawing += test::stream_data(s.out, form.ref);
    EXPECT_NE(inner_drawing.find("0 0 100 102 re f"), std::string::npos);
    EXPECT_NE(inner_drawing.find("0 0 100 103 re f"), std::string::npos);
    // The page the tree listed last is drawn nowhere.
    EXPECT_EQ(inner_drawing.find("0 0 100 104 re f"), std::string::npos);
}

TEST(centre_pin_engine, refused_plans_and_creeps_leave_no_file) {
    struct row {
        std::string line;
        int pages;
        std::string message;
        double w = a4_w;
    };
    const std::vector<row> rows = {
        {"sec_pages~16|min_pages~4|odd_sec_no~5", 36,
         "The sections hold 84 pages, but the book has 36 pages."},
        {"sec_pages~6", 8, "Pages/Section should be in multiples of 4."},
        // Three steps of 70 mm: exactly the A4 page's 210 mm.
        {"thick~70", 16,
         "Creep Value \"70\" makes a creep of 210 mm, which reaches the page width of 210 mm. Please use a "
         "smaller Creep Value."},
        // 32 pages in one section: the last sheet creeps 7 steps of 70 mm,
        // exactly 490 mm (seven steps of 198.43 pt would make 490.01).
        {"thick~70", 32,
         "Creep Value \"70\" makes a creep of 490 mm, which reaches the page width of 480 mm. Please use a "
         "smaller Creep Value.",
         480.0 / 25.4 * 72},
        {"hor~0,1|thick~100", 16,
         "Creep Value \"100\" makes a creep of 300 mm, which reaches the page height of 297 mm. Please use a "
         "smaller Creep Value."},
    };
    for (const auto& r : rows) {
        stepped s;
        run_step(s, coloured_pages(r.pages, r.w), r.line);
        ASSERT_EQ(s.run.reports.size(), 1u);
        EXPECT_FALSE(s.run.reports[0].ok) << r.line;
        ASSERT_FALSE(s.user.messages.empty()) << r.line;
        EXPECT_EQ(s.user.messages.back(), r.message);
        EXPECT_FALSE(std::filesystem::exists(s.out)) << r.line;
    }
}

// A bleed that leaves no page inside the trim is refused by name with the
// most that leaves one, before any question, and nothing is written; the
// most is taken. Pages of 6 x 8 in: a horizontal book's page loses the
// bleed at its outer edge and, with Centre, at the spine (so the bleed must
// stay under 6 / 2 = 3 in, 76.2 mm; without Centre under 8 / 2 = 4 in, head
// and foot), a vertical book's at head and foot across the fold and at both
// sides along it (under 3 in either way). The most is the last hundredth of
// the unit under that. A bleed typed with its unit's name is quoted as
// typed. Where it fits, the sheet is the two cells, less the spine bleed,
// and the external cut marks' 5 mm at each side, and passes qpdf.
TEST(centre_pin_engine, a_bleed_that_leaves_no_page_is_refused_with_the_most) {
    struct row {
        std::string line;
        std::string message;  // empty: written
        double sheet_w = 0;   // inches, where written
    };
    const std::vector<row> rows = {
        {"pref_unit~in|bleed~3", "Bleed \"3\" leaves no page inside the trim; the most is 2.99 in."},
        {"pref_unit~mm|bleed~3in", "Bleed \"3in\" leaves no page inside the trim; the most is 76.19 mm."},
        {"pref_unit~mm|bleed~80", "Bleed \"80\" leaves no page inside the trim; the most is 76.19 mm."},
        {"pref_unit~cm|bleed~7.7", "Bleed \"7.7\" leaves no page inside the trim; the most is 7.61 cm."},
        {"pref_unit~mm|bleed~102|centre_bleed~0",
         "Bleed \"102\" leaves no page inside the trim; the most is 101.59 mm."},
        {"pref_unit~in|hor~0,1|bleed~3|centre_bleed~0",
         "Bleed \"3\" leaves no page inside the trim; the most is 2.99 in."},
        // Written at the most: two cells of 6 - 2.99 in and the room of the
        // external cut marks.
        {"pref_unit~in|bleed~2.99|cut_marks~1", "", 2 * (6 - 2.99) + 10 / 25.4},
        {"pref_unit~mm|bleed~76.19|cut_marks~1", "", 2 * (6 - 76.19 / 25.4) + 10 / 25.4},
        {"pref_unit~in|bleed~3.99|centre_bleed~0|cut_marks~1", "", 2 * 6 + 10 / 25.4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        stepped s;
        run_step(s, coloured_pages(8, 432, 576), r.line);
        ASSERT_EQ(s.run.reports.size(), 1u);
        ASSERT_FALSE(s.user.messages.empty());
        if (!r.message.empty()) {
            EXPECT_FALSE(s.run.reports[0].ok);
            EXPECT_EQ(s.user.messages, std::vector<std::string>{r.message});
            EXPECT_EQ(s.user.questions, std::vector<std::string>{});
            EXPECT_FALSE(std::filesystem::exists(s.out));
            continue;
        }
        EXPECT_TRUE(s.run.reports[0].ok) << s.user.messages.back();
        EXPECT_QPDF_CHECK_OK(s.out);
        const auto sizes = test::pdfinfo_page_sizes(s.out);
        ASSERT_FALSE(sizes.empty());
        EXPECT_NEAR(sizes[0].width, r.sheet_w * 72, 0.02);
    }
}

struct run_in_folder {
    test::temp_folder dir;
    app_state state;
    centre_pin_engine engine{state};
    test::recording_user_port user;
    test::recording_opener opener;
    run_outcome run() { return run_tool(centre_pin_tool_description(), engine, state, user, opener); }
    std::filesystem::path add(const std::string& name, const std::string& pdf) {
        const auto file = dir / name;
        test::write_bytes(file, pdf);
        state.files.push_back(file);
        return file;
    }
};

TEST(centre_pin_engine, no_to_the_blank_question_ends_the_run) {
    run_in_folder r;
    r.add("a.pdf", coloured_pages(13));
    r.add("b.pdf", coloured_pages(8));
    const auto out = r.run();
    EXPECT_EQ(r.user.questions, (std::vector<std::string>{"Add 3 blank pages at end and proceed ?"}));
    EXPECT_EQ(r.user.messages, (std::vector<std::string>{"a.pdf: Please add 3 blank pages."}));
    EXPECT_EQ(out.written, 0);
    EXPECT_FALSE(std::filesystem::exists(r.dir / "a_imposed.pdf"));
    EXPECT_FALSE(std::filesystem::exists(r.dir / "b_imposed.pdf"));

    // Yes adds them at the end: a book of 16 pages, pages 14 to 16 blank.
    run_in_folder yes;
    yes.add("a.pdf", coloured_pages(13));
    yes.user.answers = {true};
    ASSERT_EQ(yes.run().written, 1);
    EXPECT_QPDF_CHECK_OK(yes.dir / "a_imposed.pdf");
    EXPECT_EQ(yes.engine.plan().pages.size(), 16u);
    EXPECT_EQ(yes.engine.plan().sides.front().first, 0);
}

TEST(centre_pin_engine, book_list_counts_the_books_written) {
    run_in_folder r;
    r.engine.form().apply_line("auto_blanks~1|sec_pages~16|min_pages~8");
    r.add("c.pdf", coloured_pages(24));
    r.add("a.pdf", coloured_pages(20));
    // Pages of two sizes: refused, and not listed.
    test::pdf_builder mixed;
    mixed.add_page({test::box{0, 0, 100, 100}});
    mixed.add_page({test::box{0, 0, 200, 100}});
    r.add("mixed.pdf", mixed.build());
    r.add("b.pdf", coloured_pages(16));
    const auto out = r.run();
    EXPECT_EQ(out.written, 3);
    EXPECT_TRUE(r.user.questions.empty());
    EXPECT_EQ(
        test::read_bytes(r.dir / "book_list.txt"),
        "16 page books : 1 Nos\r\n     b.pdf\r\n\r\n24 page books : 2 Nos\r\n     a.pdf\r\n     c.pdf\r\n"
        "\r\nTotal number of books : 3\r\n");
    ASSERT_GE(r.user.messages.size(), 2u);
    EXPECT_EQ(r.user.messages[r.user.messages.size() - 2],
              "3 files imposed.\r1 of the 4 files was not written.");
    EXPECT_EQ(r.user.messages.back(), "Book list file book_list.txt created.");
    // The tie of one page each goes to page 1: 200 x 100 pt is 70.56 x
    // 35.28 mm.
    EXPECT_EQ(
        r.user.messages.front(),
        "mixed.pdf: Cannot impose file with different page sizes: page 2 is 70.56 x 35.28 mm, the others "
        "35.28 x 35.28 mm."
        "\rPlease use Scale or Resize module to set all pages to maximum or minimum size.");

    // A second run lists only its own books; an unticked box writes none.
    r.state.files.clear();
    r.add("b.pdf", coloured_pages(16));
    r.run();
    EXPECT_EQ(test::read_bytes(r.dir / "book_list.txt"),
              "16 page books : 1 Nos\r\n     b.pdf\r\n\r\nTotal number of books : 1\r\n");
    r.engine.form().set_auto_blanks(false);
    test::write_bytes(r.dir / "book_list.txt", "old");
    r.run();
    EXPECT_EQ(test::read_bytes(r.dir / "book_list.txt"), "old");
}

// Held lengths: every length reaches the sheets as the exact length it
// stands for, in whatever unit it was typed or recorded, and a text that is
// no length its field allows is refused by the field's name.

// The bytes a headless run of `line` writes for eight A4 pages.
std::string imposed(const std::string& line) {
    stepped s;
    run_step(s, coloured_pages(8), line);
    EXPECT_EQ(s.run.reports.size(), 1u) << line;
    if (s.run.reports.size() != 1 || !s.run.reports[0].ok) {
        ADD_FAILURE() << line << ": " << (s.user.messages.empty() ? "" : s.user.messages.back());
        return {};
    }
    EXPECT_QPDF_CHECK_OK(s.out);
    return test::read_bytes(s.out);
}

// 3 mm of bleed on the spine too, 5 mm extra space and 0.1 mm of creep.
const std::string millimetre_job = "bleed~3|extra~5|thick~0.1|desc~filename|pref_unit~mm";

TEST(centre_pin_lengths, the_sheet_is_the_exact_length_of_its_parts) {
    const std::string pdf = imposed(millimetre_job);
    // Counted by hand: two pages of 595.276 - 3 mm (8.503937008 pt) side by
    // side, and 5 mm of marks' room and 5 mm of extra space each side (4 x
    // 14.17322835 pt): 1230.237039 x 898.5829134, never the 1230.242 x
    // 898.58 of lengths rounded to two decimals of a point; the box is
    // written to six decimals.
    EXPECT_NE(pdf.find("/MediaBox [0 0 1230.237039 898.582913]"), std::string::npos);
    // The page area starts 10 mm in from the sheet's corner.
    EXPECT_NE(pdf.find("stream\r\nq 1 0 0 1 28.346457 28.346457 cm\r"), std::string::npos);
}

TEST(centre_pin_lengths, every_unit_writes_the_millimetre_job) {
    const std::string mm = imposed(millimetre_job);
    ASSERT_FALSE(mm.empty());
    struct row {
        std::string line, why;
    };
    const std::vector<row> rows = {
        {"bleed~0.3|extra~0.5|thick~0.01|desc~filename|pref_unit~cm", "typed in centimetres"},
        // Under inches 3 mm shows as 0.12 and 0.1 mm as 0.004: held
        // exactly, they draw 3 mm and 0.1 mm.
        {"bleed~3mm|extra~5mm|thick~0.1mm|desc~filename|pref_unit~in", "unit names under inches"},
        {"bleed~0.3cm|extra~0.5cm|thick~0.01cm|desc~filename|pref_unit~in", "centimetres under inches"},
        {"bleed~0.11811023622047245|extra~0.19685039370078741|thick~0.003937007874015749|desc~filename|"
         "pref_unit~in",
         "the exact lengths an inch line records"},
    };
    for (const auto& r : rows) EXPECT_TRUE(imposed(r.line) == mm) << r.why;
    // "2cm" under inches is exactly 20 mm, never the 0.79 in (20.066 mm) it
    // shows as.
    EXPECT_TRUE(imposed("bleed~2cm|extra~2cm|pref_unit~in") == imposed("bleed~20|extra~20|pref_unit~mm"));
    EXPECT_FALSE(imposed("bleed~0.79|extra~0.79|pref_unit~in") == imposed("bleed~20|extra~20|pref_unit~mm"));
    // Two sections of 4 pages open with a 3 mm (8.5 pt) collation mark half
    // the page height (841.89 / 2 pt) long in every unit: under inches
    // it shows as 0.12, never drawn as the 3.048 mm that 0.12 in is.
    const std::string sections = imposed("sec_pages~4|pref_unit~mm");
    EXPECT_NE(sections.find(" 8.5 420.945 re f\r"), std::string::npos);
    for (const char* u : {"in", "cm"})
        EXPECT_TRUE(imposed(std::string("sec_pages~4|pref_unit~") + u) == sections) << u;
}

TEST(centre_pin_lengths, a_job_recorded_under_cm_and_in_replays_as_the_millimetre_job) {
    const std::string mm = imposed(millimetre_job);
    ASSERT_FALSE(mm.empty());
    struct row {
        const char* unit;
        const char *bleed, *extra, *thick;
    };
    // Typed into the form as a user types them; the step records what the
    // form holds and the unit it holds it in.
    for (const row& r : {row{"cm", "0.3", "5mm", "0.01"}, row{"in", "3mm", "0.5cm", "0.1mm"}}) {
        app_state state;
        state.pref_unit = r.unit;
        centre_pin_engine engine(state);
        centre_pin_form f = engine.form();
        f.set_bleed(r.bleed);
        f.set_extra(r.extra);
        f.set_thick(r.thick);
        f.set_desc("filename");
        const std::string line = scripts::with_step_unit(centre_pin_settings_line(engine.settings()), r.unit);
        EXPECT_NE(line.find(std::string("|pref_unit~") + r.unit), std::string::npos) << line;
        EXPECT_TRUE(imposed(line) == mm) << r.unit << ": " << line;
    }
}

TEST(centre_pin_lengths, a_unit_round_trip_keeps_every_length) {
    const std::string mm = imposed(millimetre_job);
    ASSERT_FALSE(mm.empty());
    run_in_folder r;
    r.state.pref_unit = "mm";
    r.engine.form().apply_line("bleed~3|extra~5|thick~0.1|desc~filename|sec_mark~0|note_x~-7|note_y~12.5");
    // Every length the table holds, into inches and back, as a unit switch
    // converts them: 0.12 in and back is 3 mm again, not 3.05.
    auto& s = r.engine.settings();
    for (const auto& row : centre_pin_form::table().rows()) {
        if (!row.length_member || row.repeat) continue;
        geometry::held_length& held = *row.length_member(s);
        const geometry::held_length typed = held;
        held.convert(geometry::unit::mm, geometry::unit::in);
        held.convert(geometry::unit::in, geometry::unit::mm);
        EXPECT_TRUE(held == typed) << row.key << ": " << held.text();
        EXPECT_EQ(held.number(geometry::unit::mm), typed.number(geometry::unit::mm)) << row.key;
    }
    EXPECT_EQ(s.bleed.text(), "3.00");
    EXPECT_EQ(s.note_x.text(), "-7.00");
    s.note_x.clear();
    s.note_y.clear();
    const auto in = r.add("book.pdf", coloured_pages(8));
    ASSERT_EQ(r.run().written, 1);
    EXPECT_TRUE(test::read_bytes(output_name(in, "_imposed.pdf")) == mm);
}

TEST(centre_pin_lengths, a_text_that_is_no_length_is_refused_by_its_field) {
    struct row {
        std::string line, message;
    };
    const std::vector<row> rows = {
        {"bleed~70,5", "Bleed \"70,5\" is not a number."},
        {"extra~320abc", "Extra Space \"320abc\" is not a number."},
        {"thick~1e999", "Creep Value \"1e999\" is not a number."},
        {"bleed~-3", "Bleed \"-3\" is less than 0."},
        {"extra~-5", "Extra Space \"-5\" is less than 0."},
        {"thick~-0.1", "Creep Value \"-0.1\" is less than 0."},
        {"bleed~2,5cm|pref_unit~in", "Bleed \"2,5cm\" is not a number."},
        {"sec_pages~16|sm_width~-1", "Width \"-1\" is less than 0."},
        {"auto_blanks~1|note_x~1,5", "Note X \"1,5\" is not a number."},
        {"auto_blanks~1|note_y~40mmm", "Note Y \"40mmm\" is not a number."},
    };
    for (const auto& r : rows) {
        stepped s;
        run_step(s, coloured_pages(8), r.line);
        ASSERT_EQ(s.run.reports.size(), 1u);
        EXPECT_FALSE(s.run.reports[0].ok) << r.line;
        ASSERT_FALSE(s.user.messages.empty()) << r.line;
        EXPECT_EQ(s.user.messages.back(), r.message);
        EXPECT_FALSE(std::filesystem::exists(s.out)) << r.line;
    }
    // A note may stand from the far edge.
    EXPECT_FALSE(imposed("auto_blanks~1|note_x~-10|note_y~-40").empty());
}

}  // namespace
}  // namespace orvane
