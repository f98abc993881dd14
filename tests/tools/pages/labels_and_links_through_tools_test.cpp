// Page labels and links through the tools that write a new page list: each
// output page carries the label of the page it shows, and every link kept
// on an output page leads somewhere; a link whose every destination is gone
// goes with them rather than staying as a framed area that does nothing.
// The oracles are qpdf's reading of the labels and the pages' annotations,
// and MuPDF's resolution of the links.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

constexpr int page_count = 7;
constexpr int links_a_page = 7;

// The labels of the fixture's pages, by hand: lower and upper roman,
// decimal with a prefix, upper and lower letters and a prefix alone.
const std::vector<std::string> source_labels = {"i", "ii", "A-1", "IV", "A", "b", "End"};

// Seven pages of 300 by 200, each "PAGEk", labelled as above, with an
// outline to pages 1, 2 and 5, a named destination to each page ("p1" ..
// "p7" in the name tree) and on page k (from 1) one link of each kind:
// a /Dest array to the next page, a named /Dest to itself, a go-to by
// name to the page after next, a go-to by array to itself, a go-to
// action of its own to the page before, a web address, and a /Dest
// naming a destination array of its own, to itself.
std::string labelled_linked_pdf() {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::vector<int> pages, links;
    for (int k = 0; k < page_count * links_a_page; ++k) links.push_back(b.reserve());
    for (int i = 0; i < page_count; ++i) {
        std::string annots;
        for (int k = 0; k < links_a_page; ++k)
            annots += ref(links[static_cast<std::size_t>(links_a_page * i + k)]) + " ";
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.content = "BT /F1 12 Tf 100 100 Td (PAGE" + std::to_string(i + 1) + ") Tj ET";
        p.extra = "/Resources << /Font << /F1 " + ref(font) + " >> >> /Annots [" + annots + "]";
        pages.push_back(b.add_page(p));
    }
    const auto page = [&](int i) {
        return ref(pages[static_cast<std::size_t>((i + page_count) % page_count)]);
    };
    const auto name = [](int i) { return "(p" + std::to_string((i + page_count) % page_count + 1) + ")"; };
    for (int i = 0; i < page_count; ++i) {
        const std::string rect = "/Type /Annot /Subtype /Link /Border [0 0 1] /Rect [";
        const auto at = [&](int k) {
            return rect + std::to_string(10 + 40 * k) + " 10 " + std::to_string(40 + 40 * k) + " 40] ";
        };
        const int* l = &links[static_cast<std::size_t>(links_a_page * i)];
        b.set_object(l[0], "<< " + at(0) + "/Dest [" + page(i + 1) + " /Fit] >>");
        b.set_object(l[1], "<< " + at(1) + "/Dest " + name(i) + " >>");
        b.set_object(l[2], "<< " + at(2) + "/A << /S /GoTo /D " + name(i + 2) + " >> >>");
        b.set_object(l[3], "<< " + at(3) + "/A << /S /GoTo /D [" + page(i) + " /XYZ 0 200 0] >> >>");
        b.set_object(l[4], "<< " + at(4) + "/A " +
                               ref(b.add_object("<< /S /GoTo /D [" + page(i - 1) + " /FitH 200] >>")) +
                               " >>");
        b.set_object(l[5], "<< " + at(5) + "/A << /S /URI /URI (https://example.com/) >> >>");
        b.set_object(l[6], "<< " + at(6) + "/Dest " + ref(b.add_object("[" + page(i) + " /Fit]")) + " >>");
    }
    std::string names;
    for (int i = 0; i < page_count; ++i) names += name(i) + " [" + page(i) + " /Fit] ";
    const int outlines = b.reserve(), one = b.reserve(), two = b.reserve(), five = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(five) + " /Count 3 >>");
    b.set_object(one, "<< /Title (One) /Parent " + ref(outlines) + " /Next " + ref(two) + " /Dest [" +
                          page(0) + " /Fit] >>");
    b.set_object(two, "<< /Title (Two) /Parent " + ref(outlines) + " /Prev " + ref(one) + " /Next " +
                          ref(five) + " /Dest (p2) >>");
    b.set_object(five, "<< /Title (Five) /Parent " + ref(outlines) + " /Prev " + ref(two) +
                           " /A << /S /GoTo /D [" + page(4) + " /Fit] >> >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " +
                        ref(b.add_object("<< /Names [" + names + "] >>")) +
                        " >> /PageLabels << /Nums [0 << /S /r >> 2 << /S /D /P (A-) >> 3 << /S /R /St 4 >> "
                        "4 << /S /A >> 5 << /S /a /St 2 >> 6 << /P (End) >>] >>");
    return b.build();
}

// The link annotations the pages carry, and how many of them lead nowhere
// (neither /A nor /Dest).
struct page_links {
    int count = 0, without_action = 0;
};

page_links links_on_pages(const test::json_value& doc) {
    page_links out;
    const auto resolved = [&doc](const test::json_value& v) -> const test::json_value& {
        return v.type == test::json_value::kind::string ? test::qpdf_object(doc, v.text) : v;
    };
    for (const std::string& page : test::qpdf_pages(doc)) {
        for (const auto& item : resolved(test::qpdf_object(doc, page)["/Annots"]).items) {
            const test::json_value& annotation = resolved(item);
            if (annotation["/Subtype"].text != "/Link") continue;
            ++out.count;
            if (!annotation.has("/A") && !annotation.has("/Dest")) ++out.without_action;
        }
    }
    return out;
}

TEST(LabelsAndLinks, EachOutputPageCarriesItsPagesLabelAndOnlyLinksThatLead) {
    struct step_case {
        std::string word;
        std::string line;
        std::vector<int> shown;  // the source page (from 1) of each output page, 0 for a blank, by hand
        int links;               // links kept on the output's pages, by hand
    };
    const std::string text = "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100";
    const std::vector<step_case> steps = {
        // Each copy keeps the four links that lead to its own page or the
        // web; those to the pages left out go.
        {"variable_data", text + "|odd_even~0,0,0,1|pg_no~2|pg_qty~2", {2, 2}, 2 * 4},
        {"variable_data", text + "|odd_even~0,0,0,1|pg_no~5|pg_qty~3", {5, 5, 5}, 3 * 4},
        // Every page kept: every link stays.
        {"variable_data", text, {1, 2, 3, 4, 5, 6, 7}, 7 * 7},
        // Pages drawn as forms on new pages keep no link.
        {"duplicate", "times~2", {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}, 0},
        {"split", "", {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}, 0},
        // Book page k is a half of spread 1, 2, .. 7, 7, .. 2, 1.
        {"ss_perfect", "", {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1}, 0},
        {"tile", "", {1, 2, 3, 4, 5, 6, 7}, 0},
        {"ups", "", {1, 2, 3, 4, 5, 6, 7}, 0},
        {"opa_marks", "", {1, 2, 3, 4, 5, 6, 7}, 0},
        {"color_strip", "", {1, 2, 3, 4, 5, 6, 7}, 0},
        // The seven pages joined on one.
        {"join", "", {1}, 7 * 7},
        // Pages 2 to 4: of their links, those to page 1 (from page 2), to
        // page 5 (from pages 3 and 4) and to page 6 (from page 4) go.
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2-4", {2, 3, 4}, 21 - 4},
        // A blank page at the end shows no page and takes no label.
        {"blank_page", "lblanks~1", {1, 2, 3, 4, 5, 6, 7, 0}, 7 * 7},
        {"rotate", "", {1, 2, 3, 4, 5, 6, 7}, 7 * 7},
        {"scale", "values~1|s_width~300|s_height~200", {1, 2, 3, 4, 5, 6, 7}, 7 * 7},
        {"resize", "", {1, 2, 3, 4, 5, 6, 7}, 7 * 7},
        {"add_text", "", {1, 2, 3, 4, 5, 6, 7}, 7 * 7},
        {"combine", "", {1, 2, 3, 4, 5, 6, 7}, 7 * 7},
        {"shapes", "", {1, 2, 3, 4, 5, 6, 7}, 7 * 7},
    };
    test::temp_folder dir;
    const auto source = dir / "labelled.pdf";
    test::write_bytes(source, labelled_linked_pdf());
    EXPECT_QPDF_CHECK_OK(source);
    {
        // The oracle on the input.
        const auto doc = test::qpdf_json(source);
        ASSERT_TRUE(doc);
        EXPECT_EQ(test::qpdf_page_labels(*doc), source_labels);
        EXPECT_EQ(links_on_pages(*doc).count, 7 * 7);
        EXPECT_EQ(test::mutool_links(source).size(), 7u * 7);
        EXPECT_EQ(test::destination_warnings(source), "");
    }
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const step_case& c : steps) {
        SCOPED_TRACE(c.word + " " + c.line);
        const auto out =
            test::step_output_of_copy(tools, c.word, c.line, source, dir / std::to_string(++run));
        ASSERT_FALSE(out.empty());
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        std::vector<std::string> want;
        for (const int p : c.shown)
            want.push_back(p == 0 ? std::string()
                                  : std::string(source_labels[static_cast<std::size_t>(p - 1)]));
        EXPECT_EQ(test::qpdf_page_labels(*doc), want);
        const page_links links = links_on_pages(*doc);
        EXPECT_EQ(links.without_action, 0);
        EXPECT_EQ(links.count, c.links);
        // Every link kept resolves, to a page of the output or the web.
        EXPECT_EQ(static_cast<int>(test::mutool_links(out).size()), links.count);
        EXPECT_EQ(test::destination_warnings(out), "");
    }
}

}  // namespace
}  // namespace orvane
