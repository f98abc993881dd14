// Page labels and the outline through every step: each read by one module
// as values and written by one, whichever way the step copies its pages.
// A label style written with an escape (/#52 is /R) reads as its plain
// twin in every output; an outline whose items lead into the page tree,
// another tree or back to themselves comes out as the items it holds. The
// oracles are pypdf's page labels, qpdf's outline and check, and MuPDF.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// The page labels pypdf reads, one a line; nullopt where pypdf is not
// installed, and its complaint where it cannot read them.
std::optional<std::string> pypdf_labels(const fs::path& file) {
    const std::optional<std::string> python = test::pypdf_python();
    if (!python) return std::nullopt;
    const auto r = test::run_program({*python, "-c",
                                      "import sys, pypdf\n"
                                      "for label in pypdf.PdfReader(sys.argv[1]).page_labels:\n"
                                      "    print(label)\n",
                                      file.string()});
    return r.exit_code == 0 ? r.output : "pypdf failed: " + r.output;
}

// Every label style, each with a start or a prefix, on five A4 pages:
// III, i, x-7, B, a. `escaped`: each style written with a "#" escape, as
// some producers write names.
std::string labelled_pdf(bool escaped) {
    test::pdf_builder b;
    for (int k = 0; k < 5; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        p.content = test::upright_marks(k);
        b.add_page(p);
    }
    const auto style = [escaped](const char* plain, const char* written) {
        return std::string(escaped ? written : plain);
    };
    b.set_catalog_extra("/PageLabels << /Nums [0 << /S " + style("/R", "/#52") + " /St 3 >> 1 << /S " +
                        style("/r", "/#72") + " >> 2 << /S " + style("/D", "/#44") +
                        " /P (x-) /St 7 >> 3 << /S " + style("/A", "/#41") + " /St 2 >> 4 << /S " +
                        style("/a", "/#61") + " >>] >>");
    return b.build();
}

const std::string source_labels = "III\ni\nx-7\nB\na\n";

// Every step reads the escaped styles as their plain twins; the steps that
// keep every page in its place keep every label.
TEST(carried_labels, every_step_reads_an_escaped_label_style_as_its_plain_twin) {
    const test::temp_folder dir;
    {
        const auto in = dir / "plain.pdf";
        test::write_bytes(in, labelled_pdf(true));
        EXPECT_QPDF_CHECK_OK(in);
        const auto read = pypdf_labels(in);
        if (!read) GTEST_SKIP() << "pypdf is not installed";
        EXPECT_EQ(*read, source_labels);
    }
    const std::vector<std::string> in_place = {"rotate",  "resize", "scale",   "add_text",  "pagebox",
                                               "opacity", "shapes", "combine", "bookmarks", "variable_data"};
    int run = 0, labelled = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            const auto plain = test::step_outputs_of_bytes(tools, word, line, labelled_pdf(false),
                                                           dir / std::to_string(++run), true);
            const auto escaped = test::step_outputs_of_bytes(tools, word, line, labelled_pdf(true),
                                                             dir / std::to_string(++run), true);
            ASSERT_EQ(plain.size(), escaped.size());
            for (std::size_t i = 0; i < plain.size(); ++i) {
                SCOPED_TRACE(escaped[i].filename().string());
                EXPECT_QPDF_CHECK_OK(escaped[i]);
                const auto want = pypdf_labels(plain[i]);
                EXPECT_EQ(pypdf_labels(escaped[i]), want);
                if (word == "page_labels") continue;  // the tool's own table
                if (want && *want != "1\n2\n3\n4\n5\n") ++labelled;
                if (std::find(in_place.begin(), in_place.end(), word) != in_place.end())
                    EXPECT_EQ(want, source_labels);
            }
        });
    EXPECT_GE(labelled, 15);
}

// Labels on pages kept, dropped and repeated, the styles escaped: each
// output page reads the label of the page it shows (by hand), an inserted
// page none.
TEST(carried_labels, pages_kept_dropped_and_repeated_keep_their_escaped_labels) {
    struct step_case {
        std::string word;
        std::string line;
        std::string labels;  // pypdf's reading of the output, by hand
    };
    const std::vector<step_case> steps = {
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2,1,3-4,1", "i\nIII\nx-7\nB\nIII\n"},
        {"page", "even_odd~0,0,0,1,0,0,0,0,0", "a\nB\nx-7\ni\nIII\n"},
        {"page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2,4", "III\nx-7\na\n"},
        {"duplicate", "times~2", "III\ni\nx-7\nB\na\nIII\ni\nx-7\nB\na\n"},
        {"duplicate", "pg_no~|delete_others~0|times~2|page_wise~1", "III\nIII\ni\ni\nx-7\nx-7\nB\nB\na\na\n"},
        {"blank_page", "lblanks~1", "III\ni\nx-7\nB\na\n\n"},
        {"combine", "", source_labels},
        {"rotate", "", source_labels},
    };
    const test::temp_folder dir;
    const auto source = dir / "labelled.pdf";
    test::write_bytes(source, labelled_pdf(true));
    if (!pypdf_labels(source)) GTEST_SKIP() << "pypdf is not installed";
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const step_case& c : steps) {
        SCOPED_TRACE(c.word + " " + c.line);
        const auto out =
            test::step_output_of_copy(tools, c.word, c.line, source, dir / std::to_string(++run));
        ASSERT_FALSE(out.empty());
        EXPECT_QPDF_CHECK_OK(out);
        EXPECT_EQ(pypdf_labels(out), c.labels);
    }
}

// Three A4 pages with an outline of three items, each opening its page,
// whose pointers lead astray: One's /First into the page tree's root,
// Two's into the name tree of the destinations, Three's to a page, and
// Three's /Next back to One.
std::string astray_outline_pdf() {
    test::pdf_builder b;
    std::vector<int> pages;
    for (int k = 0; k < 3; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        p.content = test::upright_marks(k);
        pages.push_back(b.add_page(p));
    }
    const int outlines = b.reserve(), one = b.reserve(), two = b.reserve(), three = b.reserve();
    const int names = b.add_object("<< /Names [(third) [" + ref(pages[2]) + " /Fit]] >>");
    const int tree = b.pages_root_number();
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(three) + " /Count 3 >>");
    b.set_object(one, "<< /Title (One) /Parent " + ref(outlines) + " /Next " + ref(two) + " /First " +
                          ref(tree) + " /Last " + ref(tree) + " /Count 1 /Dest [" + ref(pages[0]) +
                          " /Fit] >>");
    b.set_object(two, "<< /Title (Two) /Parent " + ref(outlines) + " /Prev " + ref(one) + " /Next " +
                          ref(three) + " /First " + ref(names) + " /Last " + ref(names) +
                          " /Count -1 /Dest [" + ref(pages[1]) + " /Fit] >>");
    b.set_object(three, "<< /Title (Three) /Parent " + ref(outlines) + " /Prev " + ref(two) + " /Next " +
                            ref(one) + " /First " + ref(pages[1]) + " /Last " + ref(pages[1]) +
                            " /Count 1 /Dest (third) >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(names) + " >>");
    return b.build();
}

// The outline's titles as qpdf reads them, a level deeper indented.
std::string qpdf_outline(const test::json_value& doc) {
    std::string out;
    const auto walk = [&out](const auto& self, const test::json_value& items, int depth) -> void {
        for (const test::json_value& item : items.items) {
            out += std::string(static_cast<std::size_t>(2 * depth), ' ') + item["title"].text + "\n";
            self(self, item["kids"], depth + 1);
        }
    };
    walk(walk, doc["outlines"], 0);
    return out;
}

// Every step that keeps the outline keeps its three items and nothing the
// walk should not have taken for one: no untitled item, no page tree root
// with a /Parent (qpdf), no link MuPDF cannot follow.
TEST(carried_outline, every_step_keeps_an_outline_that_leads_astray_as_the_items_it_holds) {
    const test::temp_folder dir;
    // As written by hand and as a producer that packs its objects in
    // object streams writes it.
    const std::vector<std::string> forms = {
        astray_outline_pdf(), test::to_form(astray_outline_pdf(), test::pdf_form::object_streams)};
    for (std::size_t f = 0; f < forms.size(); ++f) {
        const auto in = dir / ("astray" + std::to_string(f) + ".pdf");
        test::write_bytes(in, forms[f]);
        EXPECT_QPDF_CHECK_OK(in);
    }
    int run = 0, kept = 0;
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            std::vector<fs::path> outs;
            for (const std::string& form : forms)
                for (fs::path& out :
                     test::step_outputs_of_bytes(tools, word, line, form, dir / std::to_string(++run), false))
                    outs.push_back(std::move(out));
            for (const fs::path& out : outs) {
                SCOPED_TRACE(out.filename().string());
                const auto check = test::qpdf_check(out);
                EXPECT_EQ(check.exit_code, 0) << check.output;
                EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
                const auto doc = test::qpdf_json(out);
                ASSERT_TRUE(doc);
                const std::string outline = qpdf_outline(*doc);
                if (outline.empty()) continue;
                if (word == "bookmarks") {
                    EXPECT_EQ(outline, "Cover\n");  // the tool's own outline
                } else {
                    ++kept;
                    EXPECT_EQ(outline, "One\nTwo\nThree\n");
                }
                const auto show = test::run_program({"mutool", "show", out.string(), "outline"});
                EXPECT_EQ(show.output.find("(null)"), std::string::npos) << show.output;
                EXPECT_EQ(test::destination_warnings(out), "");
            }
        });
    EXPECT_GE(kept, 20);
}

}  // namespace
}  // namespace orvane
