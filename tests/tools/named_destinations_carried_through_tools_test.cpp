// A destination by name, in the shapes producers write it, as every step
// that reads pages carries it, each output read apart from the code: the
// link, the outline item and the opening action that name it lead where
// they lead in the same step's output of the plain shape (a string of the
// tree), as MuPDF resolves them and qpdf's objects hold them; each name
// pdfinfo lists leads to the page that shows the page it named; where the
// named page is gone, so are the name and all that leads by it, and nothing
// dangles (qpdf, pdfinfo and MuPDF say nothing). A shape most readers
// (qpdf, poppler, MuPDF) follow to no page leads to no wrong page.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pdf/hand_pdf.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace test {

// Failures name what MuPDF read.
void PrintTo(const resolved_link& l, std::ostream* os) { *os << "link on " << l.page << " to " << l.target; }
void PrintTo(const bookmark& b, std::ostream* os) { *os << '"' << b.title << "\" to " << b.page; }

}  // namespace test

namespace {

namespace fs = std::filesystem;
using test::json_value;

// A destination by the name "goal", which leads to page 2 of three: the
// catalog entries that list it ("{p1}".."{p3}" stand for the pages, "{obj}"
// for `object`, an object of its own), the token a link, an outline item
// and the opening action name it by, and the source page each name that
// pdfinfo lists leads to. `leads`: most readers follow the token to page 2.
struct shape {
    const char* name;
    std::string names;
    std::string token;
    std::string object;
    std::vector<std::pair<std::string, int>> listed;
    bool leads = true;
};

const std::vector<shape>& shapes() {
    static const std::vector<shape> all = {
        // Beside names for pages 1 and 3, which show where each page lands
        // in a step that keeps no outline.
        {"a string of the tree",
         "/Names << /Dests << /Names [(goal) [{p2} /Fit] (one) [{p1} /Fit] (three) [{p3} /Fit]] >> >>",
         "(goal)",
         "",
         {{"goal", 2}, {"one", 1}, {"three", 3}}},
        {"a name of /Dests", "/Dests << /goal [{p2} /XYZ 0 200 0] >>", "/goal", "", {{"goal", 2}}},
        // poppler and MuPDF look a string up in /Dests.
        {"a string that /Dests alone lists", "/Dests << /goal [{p2} /Fit] >>", "(goal)", "", {{"goal", 2}}},
        {"a dictionary of its own",
         "/Names << /Dests << /Names [(goal) {obj}] >> >>",
         "(goal)",
         "<< /D [{p2} /FitH 150] >>",
         {{"goal", 2}}},
        {"a string in hexadecimal",
         "/Names << /Dests << /Names [<676F616C> [{p2} /Fit]] >> >>",
         "<676f616C>",
         "",
         {{"goal", 2}}},
        {"a string with an escape",
         "/Names << /Dests << /Names [(goal) [{p2} /Fit]] >> >>",
         "(g\\157al)",
         "",
         {{"goal", 2}}},
        {"a name written with #", "/Dests << /g#6Fal [{p2} /Fit] >>", "/go#61l", "", {{"goal", 2}}},
        {"a reference to an array",
         "/Names << /Dests << /Names [(goal) {obj}] >> >>",
         "(goal)",
         "[{p2} /Fit]",
         {{"goal", 2}}},
        {"a leaf of its own",
         "/Names << /Dests << /Kids [{obj}] >> >>",
         "(goal)",
         "<< /Limits [(goal) (goal)] /Names [(goal) [{p2} /Fit]] >>",
         {{"goal", 2}}},
        // pdfinfo lists no destination that gives its page as a number.
        {"a page number from 0", "/Names << /Dests << /Names [(goal) [1 /Fit]] >> >>", "(goal)", "", {}},
        // poppler and MuPDF take /Dests first.
        {"a name in both places",
         "/Names << /Dests << /Names [(goal) [{p3} /Fit]] >> >> /Dests << /goal [{p2} /Fit] >>",
         "(goal)",
         "",
         {{"goal", 2}, {"goal", 3}}},
        // qpdf and MuPDF look no name up in the tree.
        {"a name that the tree alone lists",
         "/Names << /Dests << /Names [(goal) [{p2} /Fit]] >> >>",
         "/goal",
         "",
         {{"goal", 2}},
         false},
        // qpdf and poppler follow no name to another name.
        {"a name that names another",
         "/Names << /Dests << /Names [(goal) (next) (next) [{p2} /Fit]] >> >>",
         "(goal)",
         "",
         {{"next", 2}},
         false},
    };
    return all;
}

std::string replaced(std::string text, const std::map<std::string, std::string>& by) {
    for (const auto& [from, to] : by)
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

enum class written { classic, object_streams, update };
const char* written_name(written w) {
    switch (w) {
        case written::classic: return "classic";
        case written::object_streams: return "object streams";
        default: return "names added by an update";
    }
}

// Three pages of 300 by 200, told apart by their grey; page 1 holds the
// link by `s`'s token; the outline holds an item by the token ("by name")
// and one to each page ("page 1".."page 3", which show where each page
// lands); the file opens by the token. As `w` writes it: the update adds
// the names, the outline and the opening action to a file without them.
std::string destination_pdf(const shape& s, written w) {
    test::pdf_builder b;
    const int link = b.reserve();
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.content = "0." + std::to_string(2 + 3 * i) + " g 0 0 300 200 re f";
        if (i == 0) p.extra = "/Annots [" + ref(link) + "]";
        pages.push_back(b.add_page(p));
    }
    const int object = b.reserve(), outlines = b.reserve();
    std::vector<int> items;
    for (int k = 0; k < 4; ++k) items.push_back(b.reserve());
    const int size = b.reserve() + 1;
    const std::map<std::string, std::string> by = {
        {"{p1}", ref(pages[0])}, {"{p2}", ref(pages[1])}, {"{p3}", ref(pages[2])}, {"{obj}", ref(object)}};
    b.set_object(
        link, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [10 10 60 40] /Dest " + s.token + " >>");
    std::map<int, std::string> added;
    if (!s.object.empty()) added[object] = replaced(s.object, by);
    added[outlines] =
        "<< /Type /Outlines /First " + ref(items[0]) + " /Last " + ref(items[3]) + " /Count 4 >>";
    for (int k = 0; k < 4; ++k) {
        std::string item = "<< /Parent " + ref(outlines);
        if (k > 0) item += " /Prev " + ref(items[k - 1]);
        if (k < 3) item += " /Next " + ref(items[k + 1]);
        item += k == 0 ? " /Title (by name) /A << /S /GoTo /D " + s.token + " >>"
                       : " /Title (page " + std::to_string(k) + ") /Dest [" + ref(pages[k - 1]) + " /Fit]";
        added[items[k]] = item + " >>";
    }
    const std::string extra = replaced(s.names, by) + " /Outlines " + ref(outlines) +
                              " /OpenAction << /S /GoTo /D " + s.token + " >>";
    if (w != written::update) {
        for (const auto& [n, body] : added) b.set_object(n, body);
        b.set_catalog_extra(extra);
        const std::string file = b.build();
        return w == written::classic ? file : test::to_form(file, test::pdf_form::object_streams);
    }
    added[b.catalog_number()] =
        "<< /Type /Catalog /Pages " + ref(b.pages_root_number()) + " " + extra + " >>";
    return test::pdf_builder::append_update(b.build(), added, b.catalog_number(), size);
}

// pdfinfo's named destinations: each name with its page (from 1), once
// each, in order.
std::vector<std::pair<std::string, int>> listed_names(const fs::path& file) {
    std::vector<std::pair<std::string, int>> out = test::pdfinfo_dests(file);
    // A sheet that shows both pages a name's two entries name lists it once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The page (from 1) the opening action's destination array names, as
// qpdf's objects hold it: 0 for none, -1 for a destination by name, -3
// for an array that names no page of the file.
int opening_page(const fs::path& file) {
    const auto doc = test::qpdf_json(file);
    if (!doc) return -2;
    const json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    const json_value* dest = &test::qpdf_resolved(*doc, catalog["/OpenAction"]);
    if (dest->type == json_value::kind::object) dest = &test::qpdf_resolved(*doc, (*dest)["/D"]);
    if (dest->type == json_value::kind::string) return -1;
    if (dest->type != json_value::kind::array || dest->items.empty()) return 0;
    // A page number from 0, as poppler and MuPDF read one.
    if (dest->items[0].type == json_value::kind::number) return static_cast<int>(dest->items[0].number) + 1;
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    const auto at = std::find(pages.begin(), pages.end(), dest->items[0].text);
    return at == pages.end() ? -3 : static_cast<int>(at - pages.begin()) + 1;
}

// What the readers make of one output.
struct read_output {
    std::vector<test::resolved_link> links;
    std::vector<test::bookmark> outline;
    std::vector<std::pair<std::string, int>> names;
    int opening = 0;
    std::string warnings;
};

read_output read_back(const fs::path& out) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto doc = test::qpdf_json(out);
    EXPECT_TRUE(doc.has_value()) << test::run_program({"qpdf", "--json", out.string()}).output;
    if (doc) {
        const std::vector<std::string> pages = test::qpdf_pages(*doc);
        for (const std::string& target : test::destination_targets(*doc))
            EXPECT_NE(std::find(pages.begin(), pages.end(), target), pages.end()) << target << " is no page";
    }
    return {test::mutool_links(out), test::mutool_outline(out), listed_names(out), opening_page(out),
            test::destination_warnings(out)};
}

// The page each source page lands on (0: gone), as the outline's items to
// each page or the names of the pages show it in `plain`, read back from
// the same step's output of the plain shape.
std::map<int, int> landing(const read_output& plain) {
    std::map<int, int> at = {{1, 0}, {2, 0}, {3, 0}};
    for (const test::bookmark& b : plain.outline)
        for (int k = 1; k <= 3; ++k)
            if (b.title == "page " + std::to_string(k)) at[k] = b.page;
    const std::map<std::string, int> named = {{"one", 1}, {"goal", 2}, {"three", 3}};
    for (const auto& [name, page] : plain.names)
        if (const auto k = named.find(name); k != named.end() && at[k->second] == 0) at[k->second] = page;
    return at;
}

// `got`, the output of shape `s`, against `plain`, the same step's output
// of the plain shape.
void expect_as_plain(const shape& s, const read_output& got, const read_output& plain) {
    const std::map<int, int> at = landing(plain);
    // Every name pdfinfo lists leads to the page that shows its page.
    std::vector<std::pair<std::string, int>> want;
    for (const auto& [name, page] : s.listed)
        if (at.at(page) > 0) want.emplace_back(name, at.at(page));
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    if (s.listed.empty()) {
        for (const auto& [name, page] : got.names) EXPECT_EQ(page, at.at(2)) << name;
    } else {
        EXPECT_EQ(got.names, want);
    }
    if (s.leads) {
        EXPECT_EQ(got.links, plain.links);
        EXPECT_EQ(got.outline, plain.outline);
        EXPECT_EQ(got.opening, plain.opening);
        EXPECT_EQ(got.warnings, "");
        return;
    }
    // Followed by no page, it leads to no wrong page either.
    for (const test::resolved_link& l : got.links)
        if (l.target > 0) EXPECT_EQ(l.target, at.at(2)) << "a link on page " << l.page;
    std::vector<test::bookmark> others;
    for (const test::bookmark& b : got.outline) {
        if (b.title != "by name")
            others.push_back(b);
        else if (b.page > 0)
            EXPECT_EQ(b.page, at.at(2)) << "the item by name";
    }
    std::vector<test::bookmark> plain_others;
    for (const test::bookmark& b : plain.outline)
        if (b.title != "by name") plain_others.push_back(b);
    EXPECT_EQ(others, plain_others);
    EXPECT_TRUE(got.opening <= 0 || got.opening == at.at(2)) << got.opening;
}

// Every step, each shape as written plainly: the destination by name
// leads where the plain shape's leads.
TEST(named_destinations_carried_through_tools, every_shape_leads_where_the_plain_shape_leads) {
    const test::temp_folder dir;
    int run = 0;
    int followed = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const auto plain_out =
            test::step_outputs_of_bytes(tools, word, line, destination_pdf(shapes()[0], written::classic),
                                        dir / std::to_string(++run), false);
        std::vector<read_output> plain;
        for (const fs::path& out : plain_out) plain.push_back(read_back(out));
        for (const shape& s : shapes()) {
            SCOPED_TRACE(s.name);
            const auto outputs = test::step_outputs_of_bytes(
                tools, word, line, destination_pdf(s, written::classic), dir / std::to_string(++run), false);
            ASSERT_EQ(outputs.size(), plain.size());
            for (std::size_t f = 0; f < outputs.size(); ++f) {
                SCOPED_TRACE(outputs[f].filename().string());
                expect_as_plain(s, read_back(outputs[f]), plain[f]);
                if (!plain[f].links.empty()) ++followed;
            }
        }
    });
    EXPECT_GE(followed, 10 * static_cast<int>(shapes().size()));
}

// The same shapes as other producers write them, through the two copy
// paths (rotate, duplicate; document pages, combine), and with page 2 left
// out: the name goes, and so does all that led by it.
TEST(named_destinations_carried_through_tools, shapes_as_producers_write_them_and_their_page_left_out) {
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    int run = 0;
    struct step {
        const char* word;
        const char* line;
        bool drops_page_2;
    };
    const std::vector<step> steps = {
        {"rotate", "", false},
        {"duplicate", "times~2", false},
        {"blank_page", "fblanks~1", false},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-3", false},
        {"combine", "", false},
        {"duplicate", "pg_no~1,3|times~1|delete_others~1", true},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,3", true},
    };
    for (const written w : {written::classic, written::object_streams, written::update}) {
        SCOPED_TRACE(written_name(w));
        for (const step& st : steps) {
            SCOPED_TRACE(std::string(st.word) + " " + st.line);
            const auto plain_out = test::step_outputs_of_bytes(
                tools, st.word, st.line, destination_pdf(shapes()[0], w), dir / std::to_string(++run), false);
            ASSERT_EQ(plain_out.size(), 1u);
            const read_output plain = read_back(plain_out[0]);
            ASSERT_EQ(landing(plain).at(2) == 0, st.drops_page_2);
            for (const shape& s : shapes()) {
                SCOPED_TRACE(s.name);
                const auto outputs = test::step_outputs_of_bytes(
                    tools, st.word, st.line, destination_pdf(s, w), dir / std::to_string(++run), false);
                ASSERT_EQ(outputs.size(), 1u);
                const read_output got = read_back(outputs[0]);
                expect_as_plain(s, got, plain);
                if (!st.drops_page_2 || !s.leads) continue;
                // Nothing leads to a page that shows no page 2, or nowhere.
                EXPECT_EQ(got.links, std::vector<test::resolved_link>{});
                EXPECT_EQ(got.warnings, "");
                for (const test::bookmark& b : got.outline) EXPECT_NE(b.title, "by name");
            }
        }
    }
}

// Three pages of 300 by 200 whose destinations give their page as a number
// from 0 (or, with `by_reference`, as a reference), in every place a
// destination stands: links on page 1 to page 2 (/Dest) and to page 3 (a
// go-to action), on page 2 to page 1 by the name "goal" (whose value gives
// page 1), on page 3 to page 3 (an array of its own, spelt over a comment
// and odd line ends); outline items "number" to page 3, "action" to page 2
// and "by name" to page 1; and the opening action to page 2. `page_two`:
// page 2's object number. With `views_escaped` every view's name is spelt
// with an escape ("/F#69t", "/X#59Z", "/Fit#48"), as it reads to every
// reader.
std::string numbered_pdf(int& page_two, bool by_reference = false, bool views_escaped = false) {
    const std::string fit = views_escaped ? "/F#69t" : "/Fit";
    const std::string xyz = views_escaped ? "/X#59Z" : "/XYZ";
    const std::string fit_h = views_escaped ? "/Fit#48" : "/FitH";
    test::pdf_builder b;
    std::vector<int> links;
    for (int k = 0; k < 4; ++k) links.push_back(b.reserve());
    const std::vector<std::vector<int>> on_page = {{links[0], links[1]}, {links[2]}, {links[3]}};
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        p.content = "0." + std::to_string(2 + 3 * i) + " g 0 0 300 200 re f";
        p.extra = "/Annots [";
        for (const int l : on_page[static_cast<std::size_t>(i)]) p.extra += ref(l) + " ";
        p.extra += "]";
        pages.push_back(b.add_page(p));
    }
    page_two = pages[1];
    const auto page = [&](int k) {
        return by_reference ? ref(pages[static_cast<std::size_t>(k)]) : std::to_string(k);
    };
    const std::string link = "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect ";
    b.set_object(links[0], link + "[10 10 60 40] /Dest [" + page(1) + " " + fit + "] >>");
    b.set_object(links[1],
                 link + "[10 50 60 80] /A << /S /GoTo /D [" + page(2) + " " + xyz + " 0 200 0] >> >>");
    b.set_object(links[2], link + "[10 10 60 40] /Dest (goal) >>");
    const int own = b.add_object("[ " + page(2) + "%page 3\r\n" + fit + "\r]");
    b.set_object(links[3], link + "[10 10 60 40] /Dest " + ref(own) + " >>");
    const int outlines = b.reserve();
    std::vector<int> items;
    for (int k = 0; k < 3; ++k) items.push_back(b.reserve());
    const std::string entries[] = {"/Title (number) /Dest [" + page(2) + " " + fit + "]",
                                   "/Title (action) /A << /S /GoTo /D [" + page(1) + " " + fit_h + " 100] >>",
                                   "/Title (by name) /Dest (goal)"};
    for (int k = 0; k < 3; ++k) {
        std::string item = "<< /Parent " + ref(outlines) + " " + entries[k];
        if (k > 0) item += " /Prev " + ref(items[static_cast<std::size_t>(k) - 1]);
        if (k < 2) item += " /Next " + ref(items[static_cast<std::size_t>(k) + 1]);
        b.set_object(items[static_cast<std::size_t>(k)], item + " >>");
    }
    b.set_object(outlines,
                 "<< /Type /Outlines /First " + ref(items[0]) + " /Last " + ref(items[2]) + " /Count 3 >>");
    b.set_catalog_extra("/Names << /Dests << /Names [(goal) [" + page(0) + " " + fit_h +
                        " 150]] >> >> /Outlines " + ref(outlines) + " /OpenAction << /S /GoTo /D [" +
                        page(1) + " " + fit + "] >>");
    return b.build();
}

// Blank pages put before, between and after the pages: each destination
// leads to the output page that shows the page it numbers, as MuPDF follows
// the links and the outline, qpdf's objects hold the opening action and
// pdfinfo lists the name; written plainly, with page 2 at generation 1 (a
// reference to it must say so), in object streams, and with every view's
// name escaped (the copy reads only objects that may name a view for a
// destination, and must know those names as they read). The source itself is
// read first, to show that the readers take the numbers as its pages.
TEST(named_destinations_carried_through_tools, a_page_number_leads_to_its_page_past_the_blanks) {
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    int page_two = 0;
    const std::string plain = numbered_pdf(page_two);
    struct blanks {
        const char* line;
        std::map<int, int> at;  // source page -> output page, both from 1
    };
    const std::vector<blanks> settings = {
        {"", {{1, 1}, {2, 2}, {3, 3}}},
        {"fblanks~1", {{1, 2}, {2, 3}, {3, 4}}},
        {"ablanks~1|pg_after~2", {{1, 1}, {2, 2}, {3, 4}}},
        {"lblanks~2", {{1, 1}, {2, 2}, {3, 3}}},
        {"vblanks~1|vpage~1", {{1, 1}, {2, 3}, {3, 5}}},
    };
    struct source {
        const char* name;
        std::string bytes;
    };
    const std::vector<source> sources = {
        {"classic", plain},
        {"page 2 at generation 1", test::at_generation_one(plain, page_two)},
        {"object streams", test::to_form(plain, test::pdf_form::object_streams)},
        {"view names escaped", numbered_pdf(page_two, false, true)},
    };
    int run = 0;
    for (const source& src : sources) {
        SCOPED_TRACE(src.name);
        for (const blanks& st : settings) {
            SCOPED_TRACE(st.line);
            fs::path out = dir / (std::to_string(++run) + ".pdf");
            if (*st.line == '\0') {
                test::write_bytes(out, src.bytes);
            } else {
                const auto outputs = test::step_outputs_of_bytes(tools, "blank_page", st.line, src.bytes,
                                                                 dir / std::to_string(run), false);
                ASSERT_EQ(outputs.size(), 1u);
                out = outputs[0];
            }
            const read_output got = read_back(out);
            const auto at = [&](int page) { return st.at.at(page); };
            std::vector<test::resolved_link> links = got.links;
            std::sort(links.begin(), links.end(), [](const auto& x, const auto& y) {
                return std::pair(x.page, x.target) < std::pair(y.page, y.target);
            });
            EXPECT_EQ(links, (std::vector<test::resolved_link>{
                                 {at(1), at(2)}, {at(1), at(3)}, {at(2), at(1)}, {at(3), at(3)}}));
            EXPECT_EQ(got.outline, (std::vector<test::bookmark>{
                                       {1, "number", at(3)}, {1, "action", at(2)}, {1, "by name", at(1)}}));
            EXPECT_EQ(got.opening, at(2));
            // pdfinfo lists no destination that gives its page as a number:
            // a name it lists leads to the page.
            for (const auto& [name, page] : got.names) EXPECT_EQ(page, at(1)) << name;
            EXPECT_EQ(got.warnings, "");
        }
    }
}

// Every step, with page 2 at generation 1 (an update reused its number):
// a destination that gives its page as a number leads where the same
// destination by reference leads in that step's output.
TEST(named_destinations_carried_through_tools, a_page_number_leads_where_a_reference_does_at_generation_1) {
    const test::temp_folder dir;
    int page_two = 0;
    const std::string numbers = test::at_generation_one(numbered_pdf(page_two), page_two);
    const std::string references = test::at_generation_one(numbered_pdf(page_two, true), page_two);
    int run = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        SCOPED_TRACE(word + " " + line);
        const auto by_reference =
            test::step_outputs_of_bytes(tools, word, line, references, dir / std::to_string(++run), false);
        const auto by_number =
            test::step_outputs_of_bytes(tools, word, line, numbers, dir / std::to_string(++run), false);
        ASSERT_EQ(by_number.size(), by_reference.size());
        for (std::size_t f = 0; f < by_number.size(); ++f) {
            SCOPED_TRACE(by_number[f].filename().string());
            const read_output want = read_back(by_reference[f]), got = read_back(by_number[f]);
            EXPECT_EQ(got.links, want.links);
            EXPECT_EQ(got.outline, want.outline);
            EXPECT_EQ(got.opening, want.opening);
            for (const auto& name : got.names)
                EXPECT_NE(std::find(want.names.begin(), want.names.end(), name), want.names.end())
                    << name.first;
            EXPECT_EQ(got.warnings, "");
        }
    });
}

// Eight pages of 300 by 200 told apart by their grey, pages 1 and 2
// (objects 3 and 4) listed again after them (`again`: the tree's kids
// after page 8, "" for none); names to page 1 ("Chap1"), page 2 ("Chap2"
// in place, "n2" an array of its own) and page 5 ("Chap5"), and on page 6
// a link by the name "Chap2".
std::string listed_again_pdf(const std::string& again) {
    std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 40 0 R >> >>"},
        {40, "<< /Names [(Chap1) [3 0 R /Fit] (Chap2) [4 0 R /Fit] (Chap5) [7 0 R /Fit] (n2) 41 0 R] >>"},
        {41, "[4 0 R /XYZ 0 200 0]"},
        {42, "<< /Type /Annot /Subtype /Link /Rect [10 10 100 100] /Border [0 0 0] /Dest (Chap2) >>"},
    };
    std::string kids;
    for (int k = 0; k < 8; ++k) {
        const int page = 3 + k, content = 20 + k;
        kids += ref(page) + " ";
        const std::string draw = "0." + std::to_string(k + 1) + " g 0 0 300 200 re f";
        objects[content] =
            "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "\nendstream";
        objects[page] = "<< /Type /Page /Parent 2 0 R /Contents " + ref(content) +
                        (k == 5 ? " /Annots [42 0 R]" : "") + " >>";
    }
    const int count = 8 + static_cast<int>(std::count(again.begin(), again.end(), 'R'));
    objects[2] = "<< /Type /Pages /Kids [" + kids + again + "] /Count " + std::to_string(count) +
                 " /MediaBox [0 0 300 200] >>";
    return test::classic_pdf(objects, 1);
}

// pypdf's named destinations: each name with its page (from 1), in name
// order; nullopt where pypdf is not installed.
std::optional<std::vector<std::pair<std::string, int>>> pypdf_dests(const fs::path& file) {
    const auto python = test::pypdf_python();
    if (!python) return std::nullopt;
    const auto said = test::run_program({*python, "-c",
                                         "import sys, pypdf\n"
                                         "r = pypdf.PdfReader(sys.argv[1])\n"
                                         "d = r.named_destinations\n"
                                         "for name in sorted(d):\n"
                                         "    print(name, r.get_destination_page_number(d[name]) + 1)\n",
                                         file.string()});
    std::vector<std::pair<std::string, int>> out;
    std::istringstream lines(said.output);
    std::string name;
    int page = 0;
    while (lines >> name >> page) out.emplace_back(name, page);
    return out;
}

// A name leads to the first kept showing of its page: document pages
// deleting or picking the showings of a page listed again (pages 1 and 2
// shown at 9, 10 and 11), as pdfinfo lists the names, pypdf reads them and
// MuPDF follows the link by name; nothing else is said of a destination.
TEST(named_destinations_carried_through_tools, a_name_leads_to_the_first_kept_showing_of_its_page) {
    const test::temp_folder dir;
    const std::string source = listed_again_pdf("3 0 R 4 0 R 4 0 R");
    struct pick {
        const char* line;
        std::vector<std::pair<std::string, int>> names;  // in name order
        std::vector<test::resolved_link> links;
    };
    const std::vector<pick> picks = {
        {"even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2-3",
         {{"Chap1", 1}, {"Chap2", 8}, {"Chap5", 3}, {"n2", 8}},
         {{4, 8}}},
        {"even_odd~0,0,0,0,0,1,0,0,0|ex_pages~1-2",
         {{"Chap1", 7}, {"Chap2", 8}, {"Chap5", 3}, {"n2", 8}},
         {{4, 8}}},
        {"even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2,10-11", {{"Chap1", 1}, {"Chap5", 4}}, {}},
        {"even_odd~1,0,0,0,0,0,0,0,0|ex_pages~11,6,1", {{"Chap1", 3}, {"Chap2", 1}, {"n2", 1}}, {{2, 1}}},
    };
    int run = 0;
    for (const pick& p : picks) {
        SCOPED_TRACE(p.line);
        const auto outputs = test::step_outputs_of_bytes(tools::builtin_tools(), "page", p.line, source,
                                                         dir / std::to_string(++run), false);
        ASSERT_EQ(outputs.size(), 1u);
        const fs::path& out = outputs[0];
        EXPECT_QPDF_CHECK_OK(out);
        // pdfinfo lists the names by their pages.
        auto listed = test::pdfinfo_dests(out);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, p.names);
        if (const auto read = pypdf_dests(out)) EXPECT_EQ(*read, p.names);
        EXPECT_EQ(test::mutool_links(out), p.links);
        EXPECT_EQ(test::destination_warnings(out), "");
    }
}

// Every step keeps each name the same step keeps of the file without the
// pages listed again, and says nothing of a destination.
TEST(named_destinations_carried_through_tools, pages_listed_again_lose_no_name) {
    const test::temp_folder dir;
    const std::string plain = listed_again_pdf(""), again = listed_again_pdf("3 0 R 4 0 R 4 0 R");
    int run = 0;
    const auto names_of = [](const fs::path& file) {
        std::vector<std::string> names;
        for (const auto& [name, page] : test::pdfinfo_dests(file)) names.push_back(name);
        return names;
    };
    const auto check = [&](const scripts::tool_registry& tools, const std::string& word,
                           const std::string& line) {
        const auto want =
            test::step_outputs_of_bytes(tools, word, line, plain, dir / std::to_string(++run), false);
        const auto got =
            test::step_outputs_of_bytes(tools, word, line, again, dir / std::to_string(++run), false);
        ASSERT_FALSE(got.empty());
        for (std::size_t f = 0; f < got.size(); ++f) {
            SCOPED_TRACE(got[f].filename().string());
            EXPECT_QPDF_CHECK_OK(got[f]);
            if (f < want.size()) {
                const auto kept = names_of(got[f]);
                for (const std::string& name : names_of(want[f]))
                    EXPECT_NE(std::find(kept.begin(), kept.end(), name), kept.end()) << name;
            }
            EXPECT_EQ(test::destination_warnings(got[f]), "");
        }
    };
    test::for_each_page_step(check);
}

}  // namespace
}  // namespace orvane
