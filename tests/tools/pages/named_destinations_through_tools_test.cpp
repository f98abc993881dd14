// Named destinations through the tools that draw each input page as a form
// object on new pages (duplicate, split, saddle-to-perfect) and through
// variable data on selected pages: every name leads to the first output page
// that shows its page or is gone, no destination names an object that is no
// page, and a link by a name that is gone goes with it. The oracles are
// pdfinfo's list of named destinations, qpdf's objects and MuPDF's links and
// warnings.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Where a file lists its names: a tree whose leaf holds its pairs as an
// array of their own, a leaf that holds them in place, a tree written whole
// inside the catalog, or the older /Dests dictionary (MuPDF looks names up
// in /Dests alone when a file has both, so a file has one or the other).
enum class name_list { pairs_object, leaf, in_catalog, dests };
const name_list every_name_list[] = {name_list::pairs_object, name_list::leaf, name_list::in_catalog,
                                     name_list::dests};
const char* list_name(name_list l) {
    switch (l) {
        case name_list::pairs_object: return "pairs object";
        case name_list::leaf: return "leaf";
        case name_list::in_catalog: return "in catalog";
        default: return "/Dests";
    }
}

// Four pages of 300 by 200 with a destination to each, written in the ways
// producers write one: in place ("one", "four"), an array of its own
// ("two") and a dictionary of its own ("three"). Page 2 links by name to
// each of the four, by go-to actions and by /Dest, and by go-to actions of
// their own to "one" and to page 4.
std::string named_pdf(name_list list) {
    const bool old_dests = list == name_list::dests;
    test::pdf_builder b;
    const int two = b.reserve(), three = b.reserve(), pairs = b.reserve();
    std::vector<int> links;
    for (int k = 0; k < 6; ++k) links.push_back(b.reserve());
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.content = "0." + std::to_string(2 + 2 * i) + " g 0 0 300 200 re f";
        if (i == 1) {
            p.extra = "/Annots [";
            for (const int l : links) p.extra += ref(l) + " ";
            p.extra += "]";
        }
        pages.push_back(b.add_page(p));
    }
    b.set_object(two, "[" + ref(pages[1]) + " /XYZ 0 200 0]");
    b.set_object(three, "<< /D [" + ref(pages[2]) + " /FitH 200] >>");
    const auto name = [&](const char* n) {
        return old_dests ? "/" + std::string(n) : "(" + std::string(n) + ")";
    };
    const std::string link = "/Type /Annot /Subtype /Link /Border [0 0 0] /Rect [10 ";
    const auto rect = [&](int k) {
        return link + std::to_string(10 + 30 * k) + " 60 " + std::to_string(35 + 30 * k) + "] ";
    };
    b.set_object(links[0], "<< " + rect(0) + "/A << /S /GoTo /D " + name("three") + " >> >>");
    b.set_object(links[1], "<< " + rect(1) + "/Dest " + name("one") + " >>");
    b.set_object(links[2], "<< " + rect(2) + "/A << /S /GoTo /D " + name("four") + " >> >>");
    b.set_object(links[3], "<< " + rect(3) + "/Dest " + name("two") + " >>");
    // Go-to actions of their own, by name and by page.
    b.set_object(links[4], "<< " + rect(4) + "/A " +
                               ref(b.add_object("<< /S /GoTo /D " + name("one") + " >>")) + " >>");
    b.set_object(links[5], "<< " + rect(5) + "/A " +
                               ref(b.add_object("<< /S /GoTo /D [" + ref(pages[3]) + " /Fit] >>")) + " >>");
    const std::string four = " [" + ref(pages[3]) + " /Fit] ", one = " [" + ref(pages[0]) + " /Fit] ";
    // In name order, as a tree's leaf holds them.
    const std::string entries = name("four") + four + name("one") + one + name("three") + " " + ref(three) +
                                " " + name("two") + " " + ref(two);
    b.set_object(pairs, "[" + entries + "]");
    switch (list) {
        case name_list::pairs_object:
            b.set_catalog_extra("/Names << /Dests << /Kids [" +
                                ref(b.add_object("<< /Names " + ref(pairs) + " >>")) + "] >> >>");
            break;
        case name_list::leaf:
            b.set_catalog_extra("/Names << /Dests " + ref(b.add_object("<< /Names [" + entries + "] >>")) +
                                " >>");
            break;
        case name_list::in_catalog:
            b.set_catalog_extra("/Names << /Dests << /Names [" + entries + "] >> >>");
            break;
        default: b.set_catalog_extra("/Dests << " + entries + " >>"); break;
    }
    return b.build();
}

// pdfinfo's named destinations: name -> page (from 1). A destination that
// leads to no page is not listed.
std::map<std::string, int> named_pages(const std::filesystem::path& file) {
    const auto r = test::run_program({"pdfinfo", "-dests", file.string()});
    std::map<std::string, int> out;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (open == std::string::npos || close == open) continue;
        out[line.substr(open + 1, close - open - 1)] = std::atoi(line.c_str());
    }
    return out;
}

using names = std::map<std::string, int>;

// What a reader finds in an output: every destination at a page of it, the
// names at the pages given, and no warning.
void expect_destinations(const std::filesystem::path& out, const names& want) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc);
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    for (const std::string& target : test::destination_targets(*doc))
        EXPECT_NE(std::find(pages.begin(), pages.end(), target), pages.end()) << target << " is no page";
    EXPECT_EQ(named_pages(out), want);
    EXPECT_EQ(test::destination_warnings(out), "");
    const auto drawn = test::mutool_draw(out);
    EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
    EXPECT_EQ(test::mutool_complaints(drawn.output), "");
}

TEST(NamedDestinations, FormPageToolsPointEachNameAtItsFirstPageOrDropIt) {
    struct step_case {
        const char* word;
        const char* line;
        names want;  // by hand
    };
    const std::vector<step_case> steps = {
        {"duplicate", "times~2", {{"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}}},
        {"duplicate", "times~2|page_wise~1", {{"one", 1}, {"two", 3}, {"three", 5}, {"four", 7}}},
        {"duplicate", "pg_no~2|times~3|delete_others~1", {{"two", 1}}},
        {"duplicate", "pg_no~1,3|times~2|page_wise~1", {{"one", 1}, {"two", 3}, {"three", 4}, {"four", 6}}},
        {"split", "", {{"one", 1}, {"two", 3}, {"three", 5}, {"four", 7}}},
        // The cover's first half goes last: the first page showing page 1 is
        // its second half.
        {"split", "cover~1", {{"one", 1}, {"two", 2}, {"three", 4}, {"four", 6}}},
        {"split", "sides~0,0,0,1|pg_no~2-3|ignore_other_pages~1", {{"two", 1}, {"three", 3}}},
        // Four spreads of an eight-page book: book page k is half of spread
        // 1, 2, 3, 4, 4, 3, 2, 1.
        {"ss_perfect", "", {{"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}}},
    };
    test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    int run_number = 0;
    for (const name_list list : every_name_list) {
        const auto source = dir / "named.pdf";
        test::write_bytes(source, named_pdf(list));
        ASSERT_EQ(named_pages(source), (names{{"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}}));
        ASSERT_EQ(test::destination_warnings(source), "");
        ASSERT_EQ(test::mutool_links(source).size(), 6u);
        for (const step_case& c : steps) {
            SCOPED_TRACE(std::string(c.word) + " " + c.line + " " + list_name(list));
            const auto out =
                test::step_output_of_copy(tools, c.word, c.line, source, dir / std::to_string(++run_number));
            ASSERT_FALSE(out.empty());
            expect_destinations(out, c.want);
        }
    }
}

// Variable data on a selected page writes copies of that page alone: a name
// of another page is gone, and so are the links on the copies by that name
// (a link to no destination makes MuPDF warn); a link by the name of the
// page shown leads to its first copy.
TEST(NamedDestinations, VariableDataOnSelectedPagesDropsLinksByNamesItEmptied) {
    for (const auto& [ignore, list] : {std::pair{false, name_list::pairs_object},
                                       {true, name_list::pairs_object},
                                       {false, name_list::leaf},
                                       {false, name_list::in_catalog},
                                       {false, name_list::dests}}) {
        SCOPED_TRACE(std::string(ignore ? "bookmarks ignored " : "bookmarks kept ") + list_name(list));
        test::temp_folder dir;
        const auto in = dir / "in.pdf";
        const std::string input = named_pdf(list);
        test::write_bytes(in, input);
        app_state state;
        state.ignore_bookmarks = ignore;
        variable_data_engine engine(state);
        auto& s = engine.settings();
        variable_item item;
        item[vcol_type] = "Text";
        item[vcol_x] = item[vcol_y] = "10";
        item[vcol_align] = "Left";
        item[vcol_angle] = item[vcol_width] = "0";
        item[vcol_height] = "4";
        item[vcol_text] = "x";
        item[vcol_font] = "1";
        item[vcol_size] = "10";
        item[vcol_color] = "0 0 0 1,None,.25,100,100";
        s.items = {item};
        s.odd_even = variable_data_pages::selected;
        s.pg_no = "2";
        s.pg_qty = "3";
        test::recording_user_port user;
        ASSERT_TRUE(engine.analyze(input, user));
        const auto out = dir / "in_variable.pdf";
        ASSERT_TRUE(engine.write_pdf(in, out, user).written);
        expect_destinations(out, {{"two", 1}});
        // Of the six links on each copy, only the one by "two" leads anywhere.
        EXPECT_EQ(test::mutool_links(out), (std::vector<test::resolved_link>{{1, 1}, {2, 1}, {3, 1}}));
    }
}

}  // namespace
}  // namespace orvane
