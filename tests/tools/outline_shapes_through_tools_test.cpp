// One outline of every shape a copy meets (nested and closed items, go-to
// actions beside /Dest, a named destination, an item without a title,
// colour and flags as some producers write them, pointers that lead back,
// into the page tree and into the name tree), by hand, in object streams
// and through an update, through every step, the steps that drop pages and
// the bookmarks tool's grid. The oracles read it apart from the code:
// qpdf's outline (titles, targets, open states) without a warning, MuPDF's
// without an item that leads nowhere, and pypdf's (titles, targets, counts,
// colours, flags) without a complaint.
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Three A4 pages and an outline of eight items:
//   Chapter A (page 1, /C and /F, open)
//     A one (page 2, a go-to action in place)
//     A two (page 3, a go-to action of its own)
//   Chapter B (page 2, closed)
//     B one (page 3 by the name "third")
//       B one a (page 1)
//   an item without a title (page 2)
//   D odd (page 3, /C [1 (x) 0] and /F (bold), as a careless producer writes them)
// `astray`: B one a's /First leads into the page tree's root, D odd's into
// the name tree and its /Next back to Chapter A. `update`: those pointers
// come in an update that rewrites the two items.
std::string outline_shapes_pdf(bool astray, bool update) {
    test::pdf_builder b;
    const std::vector<int> pages = test::add_upright_pages(b, 3);
    const int outlines = b.reserve(), a = b.reserve(), a1 = b.reserve(), a2 = b.reserve(), b0 = b.reserve(),
              b1 = b.reserve(), b1a = b.reserve(), c = b.reserve(), d = b.reserve();
    const int action = b.add_object("<< /S /GoTo /D [" + ref(pages[2]) + " /FitH 800] >>");
    const int names = b.add_object("<< /Names [(third) [" + ref(pages[2]) + " /Fit]] >>");
    const int tree = b.pages_root_number();
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(a) + " /Last " + ref(d) + " /Count 6 >>");
    b.set_object(a, "<< /Title (Chapter A) /Parent " + ref(outlines) + " /Next " + ref(b0) + " /First " +
                        ref(a1) + " /Last " + ref(a2) + " /Count 2 /Dest [" + ref(pages[0]) +
                        " /XYZ 0 842 0] /C [1 0 0] /F 2 >>");
    b.set_object(a1, "<< /Title (A one) /Parent " + ref(a) + " /Next " + ref(a2) + " /A << /S /GoTo /D [" +
                         ref(pages[1]) + " /Fit] >> >>");
    b.set_object(a2,
                 "<< /Title (A two) /Parent " + ref(a) + " /Prev " + ref(a1) + " /A " + ref(action) + " >>");
    b.set_object(b0, "<< /Title (Chapter B) /Parent " + ref(outlines) + " /Prev " + ref(a) + " /Next " +
                         ref(c) + " /First " + ref(b1) + " /Last " + ref(b1) + " /Count -2 /Dest [" +
                         ref(pages[1]) + " /Fit] >>");
    b.set_object(b1, "<< /Title (B one) /Parent " + ref(b0) + " /First " + ref(b1a) + " /Last " + ref(b1a) +
                         " /Count 1 /Dest (third) >>");
    const std::string b1a_plain =
        "<< /Title (B one a) /Parent " + ref(b1) + " /Dest [" + ref(pages[0]) + " /Fit]";
    const std::string b1a_astray =
        b1a_plain + " /First " + ref(tree) + " /Last " + ref(tree) + " /Count 1 >>";
    b.set_object(c, "<< /Parent " + ref(outlines) + " /Prev " + ref(b0) + " /Next " + ref(d) + " /Dest [" +
                        ref(pages[1]) + " /Fit] >>");
    const std::string d_plain = "<< /Title (D odd) /Parent " + ref(outlines) + " /Prev " + ref(c) +
                                " /C [1 (x) 0] /F (bold) /Dest [" + ref(pages[2]) + " /Fit]";
    const std::string d_astray =
        d_plain + " /Next " + ref(a) + " /First " + ref(names) + " /Last " + ref(names) + " >>";
    const bool now = astray && !update;
    b.set_object(b1a, now ? b1a_astray : b1a_plain + " >>");
    b.set_object(d, now ? d_astray : d_plain + " >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(names) + " >>");
    const std::string file = b.build();
    if (!update) return file;
    return test::pdf_builder::append_update(file, {{b1a, b1a_astray}, {d, d_astray}}, b.catalog_number(),
                                            d + 3);
}

// The outline as qpdf reads it, a line an item, a level deeper indented:
// title, the page it opens (from 1, "none" for none), with `dests` "dest"
// where the item holds a destination value at all, and "closed" for a
// closed item. Empty for a file qpdf does not read whole.
std::string qpdf_outline_rows(const fs::path& file, bool dests = false) {
    const auto doc = test::qpdf_json(file);
    if (!doc) return "qpdf failed";
    std::string out;
    const auto walk = [&out, dests](const auto& self, const test::json_value& items, int depth) -> void {
        for (const test::json_value& item : items.items) {
            const test::json_value& page = item["destpageposfrom1"];
            out += std::string(static_cast<std::size_t>(2 * depth), ' ') + item["title"].text + "|" +
                   (page.is_null() ? "none" : std::to_string(static_cast<int>(page.number))) +
                   (dests && !item["dest"].is_null() ? "|dest" : "") + (item["open"].flag ? "" : "|closed") +
                   "\n";
            self(self, item["kids"], depth + 1);
        }
    };
    walk(walk, (*doc)["outlines"], 0);
    return out;
}

// The outline as pypdf reads it, a line an item: title, the page it
// opens (from 1), its /Count, its colour and its flags; whatever pypdf
// says of the file (a colour it cannot read) stands in the text.
// nullopt where pypdf is not installed.
std::optional<std::string> pypdf_outline_rows(const fs::path& file) {
    const std::optional<std::string> python = test::pypdf_python();
    if (!python) return std::nullopt;
    // An outline that loops would hold pypdf for ever.
    const auto r = test::run_program(
        {"timeout", "60", *python, "-c",
         "import sys, pypdf\n"
         "r = pypdf.PdfReader(sys.argv[1])\n"
         "def walk(items, depth):\n"
         "    for x in items:\n"
         "        if isinstance(x, list):\n"
         "            walk(x, depth + 1)\n"
         "            continue\n"
         "        c = x.get('/C')\n"
         "        colour = ' '.join('%g' % float(v) for v in c) if c is not None else ''\n"
         "        print('%s%s|%d|%s|%s|%s' % ('  ' * depth, x.title, r.get_destination_page_number(x) + 1,\n"
         "              x.get('/Count'), colour, x.get('/F')))\n"
         "walk(r.outline, 0)\n",
         file.string()});
    return r.exit_code == 0 ? r.output : "pypdf failed: " + r.output;
}

// What the three readers read of one output, against what is expected of
// it by hand (the page numbers left out where `pages` is false: a step
// whose output holds its pages elsewhere).
void expect_outline(const fs::path& out, const std::string& qpdf, const std::string& pypdf,
                    bool pages = true) {
    SCOPED_TRACE(out.filename().string());
    const auto check = test::qpdf_check(out);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const auto unpaged = [](const std::string& rows) {
        // Every item opens a page, whichever.
        std::string text;
        std::size_t from = 0;
        while (from < rows.size()) {
            const std::size_t end = rows.find('\n', from);
            std::string line = rows.substr(from, end - from);
            const std::size_t bar = line.find('|');
            if (bar != std::string::npos) {
                const std::size_t next = line.find('|', bar + 1);
                const std::string page =
                    line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
                line.replace(bar + 1, page.size(), page == "none" || page == "0" ? "none" : "a page");
            }
            text += line + "\n";
            from = end == std::string::npos ? rows.size() : end + 1;
        }
        return text;
    };
    const std::string read = qpdf_outline_rows(out);
    EXPECT_EQ(pages ? read : unpaged(read), pages ? qpdf : unpaged(qpdf));
    const auto show = test::run_program({"mutool", "show", out.string(), "outline"});
    EXPECT_EQ(show.output.find("(null)"), std::string::npos) << show.output;
    EXPECT_EQ(test::destination_warnings(out), "");
    if (const auto py = pypdf_outline_rows(out))
        EXPECT_EQ(pages ? *py : unpaged(*py), pages ? pypdf : unpaged(pypdf));
}

// The outline of outline_shapes_pdf where every page stays, its pages 1,
// 2 and 3 shown as output pages `at`; as qpdf reads it, and as pypdf does,
// which reads each colour's items as numbers (what is no number reads 0,
// as it does) and flags that are no number as none.
std::string whole_qpdf(std::array<int, 3> at = {1, 2, 3}) {
    const auto p = [&at](int k) { return std::to_string(at[static_cast<std::size_t>(k - 1)]); };
    return "Chapter A|" + p(1) + "\n  A one|" + p(2) + "\n  A two|" + p(3) + "\nChapter B|" + p(2) +
           "|closed\n  B one|" + p(3) + "\n    B one a|" + p(1) + "\n|" + p(2) + "\nD odd|" + p(3) + "\n";
}
std::string whole_pypdf(std::array<int, 3> at = {1, 2, 3}) {
    const auto p = [&at](int k) { return std::to_string(at[static_cast<std::size_t>(k - 1)]); };
    return "Chapter A|" + p(1) + "|2|1 0 0|2\n  A one|" + p(2) + "|None||None\n  A two|" + p(3) +
           "|None||None\nChapter B|" + p(2) + "|-2||None\n  B one|" + p(3) + "|1||None\n    B one a|" + p(1) +
           "|None||None\n|" + p(2) + "|None||None\nD odd|" + p(3) + "|None|1 0 0|None\n";
}

std::vector<std::string> shape_forms() {
    return {outline_shapes_pdf(true, false),
            test::to_form(outline_shapes_pdf(true, false), test::pdf_form::object_streams),
            outline_shapes_pdf(true, true)};
}

// Every step that keeps the outline keeps every item as it reads, its
// title, target, open state, count, colour and flags, whichever way it
// copies its pages; the bookmarks tool writes its own.
TEST(carried_outline, every_step_keeps_every_shape_of_item_as_the_readers_read_it) {
    const test::temp_folder dir;
    const std::vector<std::string> forms = shape_forms();
    for (std::size_t f = 0; f < forms.size(); ++f) {
        const auto in = dir / ("shapes" + std::to_string(f) + ".pdf");
        test::write_bytes(in, forms[f]);
        EXPECT_QPDF_CHECK_OK(in);
    }
    int run = 0, kept = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        for (const std::string& form : forms) {
            for (const fs::path& out :
                 test::step_outputs_of_bytes(tools, word, line, form, dir / std::to_string(++run), false)) {
                if (qpdf_outline_rows(out).empty()) continue;
                if (word == "bookmarks") {
                    expect_outline(out, "Cover|1\n", "Cover|1|None||None\n");
                    continue;
                }
                ++kept;
                // A step that keeps three pages keeps them in order.
                const auto doc = test::qpdf_json(out);
                const bool three = doc && test::qpdf_pages(*doc).size() == 3;
                expect_outline(out, whole_qpdf(), whole_pypdf(), three);
            }
        }
    });
    EXPECT_GE(kept, 3 * 14);
}

// An item whose page the step leaves out goes, and the items under it
// take its place; a heading that leads nowhere of itself goes once every
// item under it has gone. Document pages drops each page in turn; combine
// joins the file to itself.
TEST(carried_outline, items_whose_page_is_left_out_go_and_their_kids_take_their_place) {
    struct step_case {
        std::string word, line;
        std::string qpdf, pypdf;  // by hand
    };
    const std::vector<step_case> steps = {
        {"page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~1",
         "A one|1\nA two|2\nChapter B|1|closed\n  B one|2\n|1\nD odd|2\n",
         "A one|1|None||None\nA two|2|None||None\nChapter B|1|-1||None\n  B one|2|None||None\n"
         "|1|None||None\nD odd|2|None|1 0 0|None\n"},
        {"page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2",
         "Chapter A|1\n  A two|2\nB one|2\n  B one a|1\nD odd|2\n",
         "Chapter A|1|1|1 0 0|2\n  A two|2|None||None\nB one|2|1||None\n  B one a|1|None||None\n"
         "D odd|2|None|1 0 0|None\n"},
        {"page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~3",
         "Chapter A|1\n  A one|2\nChapter B|2|closed\n  B one a|1\n|2\n",
         "Chapter A|1|1|1 0 0|2\n  A one|2|None||None\nChapter B|2|-1||None\n  B one a|1|None||None\n"
         "|2|None||None\n"},
        {"page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2-3", "Chapter A|1\nB one a|1\n",
         "Chapter A|1|None|1 0 0|2\nB one a|1|None||None\n"},
        {"combine", "", whole_qpdf(), whole_pypdf()},
    };
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    const std::vector<std::string> forms = shape_forms();
    int run = 0;
    // Both keep the outline whatever the main menu's Ignore Bookmarks box
    // says, ticked as it is where pref.txt is absent among them.
    for (const bool ignore : {true, false}) {
        for (const step_case& c : steps) {
            SCOPED_TRACE(c.word + " " + c.line + (ignore ? ", bookmarks ignored" : ""));
            for (const std::string& form : forms) {
                const auto outs = test::step_outputs_of_bytes(tools, c.word, c.line, form,
                                                              dir / std::to_string(++run), ignore);
                ASSERT_EQ(outs.size(), 1u);
                expect_outline(outs.front(), c.qpdf, c.pypdf);
            }
        }
    }
}

// Combine keeps each file's outline after the one before it, every item
// under its own parent and opening its own file's page: the files one
// after the other, and their pages interleaved.
TEST(carried_outline, combine_keeps_each_files_outline_after_the_one_before) {
    struct combine_case {
        std::string line, output;
        std::array<int, 3> first, second;  // where each file's pages 1, 2 and 3 stand
    };
    const std::vector<combine_case> cases = {
        {"", "a_Combined.pdf", {1, 2, 3}, {4, 5, 6}},
        {"odd_even~1", "a_Combined.pdf", {1, 3, 5}, {2, 4, 6}},
    };
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    const std::vector<std::string> forms = shape_forms();
    int run = 0;
    // The main menu's Ignore Bookmarks box as it stands where pref.txt is
    // absent (ticked), and unticked.
    for (const scripts::menu_options menu : {scripts::menu_options{}, scripts::menu_options{false}}) {
        for (const combine_case& c : cases) {
            for (std::size_t f = 0; f < forms.size(); ++f) {
                SCOPED_TRACE(c.line + " form " + std::to_string(f) +
                             (menu.ignore_bookmarks ? ", bookmarks ignored" : ""));
                const fs::path folder = dir / std::to_string(++run);
                fs::create_directory(folder);
                test::write_bytes(folder / "a.pdf", forms[f]);
                test::write_bytes(folder / "b.pdf", forms[(f + 1) % forms.size()]);
                test::recording_user_port user;
                const auto ran =
                    scripts::run_step_on_each(tools, "combine", c.line, {folder / "a.pdf", folder / "b.pdf"},
                                              user, scripts::last_engine::freed, menu);
                ASSERT_EQ(ran.reports.size(), 1u);
                ASSERT_TRUE(ran.reports[0].ok);
                expect_outline(folder / c.output, whole_qpdf(c.first) + whole_qpdf(c.second),
                               whole_pypdf(c.first) + whole_pypdf(c.second));
            }
        }
    }
}

// A heading of no page of its own over items on pages 2 and 3, and one
// over an item on page 1: leaving out pages 2 and 3 takes the first
// heading with its items, the second stays.
TEST(carried_outline, a_heading_goes_with_the_last_item_under_it) {
    test::pdf_builder b;
    const std::vector<int> pages = test::add_upright_pages(b, 3);
    const int outlines = b.reserve(), h = b.reserve(), h1 = b.reserve(), h2 = b.reserve(), g = b.reserve(),
              g1 = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(h) + " /Last " + ref(g) + " /Count 5 >>");
    b.set_object(h, "<< /Title (Part H) /Parent " + ref(outlines) + " /Next " + ref(g) + " /First " +
                        ref(h1) + " /Last " + ref(h2) + " /Count 2 >>");
    b.set_object(h1, "<< /Title (H one) /Parent " + ref(h) + " /Next " + ref(h2) + " /Dest [" +
                         ref(pages[1]) + " /Fit] >>");
    b.set_object(h2, "<< /Title (H two) /Parent " + ref(h) + " /Prev " + ref(h1) + " /Dest [" +
                         ref(pages[2]) + " /Fit] >>");
    b.set_object(g, "<< /Title (Part G) /Parent " + ref(outlines) + " /Prev " + ref(h) + " /First " +
                        ref(g1) + " /Last " + ref(g1) + " /Count -1 >>");
    b.set_object(g1, "<< /Title (G one) /Parent " + ref(g) + " /Dest [" + ref(pages[0]) + " /Fit] >>");
    b.set_catalog_extra("/Outlines " + ref(outlines));
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    const auto outs = test::step_outputs_of_bytes(tools, "page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2-3",
                                                  b.build(), dir / "run", false);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_QPDF_CHECK_OK(outs.front());
    EXPECT_EQ(qpdf_outline_rows(outs.front()), "Part G|none|closed\n  G one|1\n");
    if (const auto py = pypdf_outline_rows(outs.front()))
        EXPECT_EQ(*py, "Part G|0|-1||None\n  G one|1|None||None\n");
}

// Destinations that name no page of their source, each as an outline item
// with a kid on page 2 and as a link on page 1 of three A4 pages: qpdf,
// poppler and MuPDF show the item's title and open nothing, and follow the
// link nowhere. The last item and link lead to page 2.
struct nowhere_shape {
    const char* title;
    std::string dest;  // the holder's entry; "{action}" for a go-to object of its own without /D
};
const std::vector<nowhere_shape>& nowhere_shapes() {
    static const std::vector<nowhere_shape> all = {
        {"null", "/Dest null"},
        {"go-to without D", "/A << /S /GoTo >>"},
        {"go-to object without D", "/A {action}"},
        {"unlisted name", "/Dest (nosuch)"},
        {"name of a name", "/Dest /alias"},
        {"not a page", "/Dest [{font} /Fit]"},
    };
    return all;
}

// `form` 0: by hand; 1: in object streams; 2: the shapes come in an update
// over items and links that led to page 3.
std::string nowhere_pdf(int form) {
    test::pdf_builder b;
    const std::vector<nowhere_shape>& shapes = nowhere_shapes();
    const std::size_t n = shapes.size() + 1;
    std::vector<int> links(n);
    for (int& l : links) l = b.reserve();
    std::string annots;
    for (const int l : links) annots += ref(l) + " ";
    std::vector<int> pages;
    for (int k = 0; k < 3; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 595, 842};
        p.content = test::upright_marks(k);
        if (k == 0) p.extra = "/Annots [" + annots + "]";
        pages.push_back(b.add_page(p));
    }
    const int font = b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int action = b.add_object("<< /S /GoTo >>");
    const int outlines = b.reserve();
    std::vector<int> items(n), kids(n);
    for (std::size_t i = 0; i < n; ++i) {
        items[i] = b.reserve();
        kids[i] = b.reserve();
    }
    const auto dest_of = [&](std::size_t i) {
        if (i == shapes.size()) return "/Dest [" + ref(pages[1]) + " /Fit]";
        std::string d = shapes[i].dest;
        if (const auto at = d.find("{action}"); at != std::string::npos) d.replace(at, 8, ref(action));
        if (const auto at = d.find("{font}"); at != std::string::npos) d.replace(at, 6, ref(font));
        return d;
    };
    const auto title_of = [&](std::size_t i) {
        return std::string(i < shapes.size() ? shapes[i].title : "good");
    };
    const auto item_body = [&](std::size_t i, const std::string& dest) {
        return "<< /Title (" + title_of(i) + ") /Parent " + ref(outlines) + " " + dest + " /First " +
               ref(kids[i]) + " /Last " + ref(kids[i]) + " /Count 1 /C [0 0 1] /F 1" +
               (i > 0 ? " /Prev " + ref(items[i - 1]) : "") +
               (i + 1 < n ? " /Next " + ref(items[i + 1]) : "") + " >>";
    };
    const auto link_body = [&](std::size_t i, const std::string& dest) {
        const int y = 40 + 60 * static_cast<int>(i);
        return "<< /Type /Annot /Subtype /Link /Rect [40 " + std::to_string(y) + " 200 " +
               std::to_string(y + 40) + "] /Border [0 0 1] " + dest + " >>";
    };
    const std::string to_third = "/Dest [" + ref(pages[2]) + " /FitH 700]";
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(items.front()) + " /Last " + ref(items.back()) +
                               " /Count " + std::to_string(2 * n) + " >>");
    std::map<int, std::string> update;
    for (std::size_t i = 0; i < n; ++i) {
        const bool later = form == 2 && i < shapes.size();
        b.set_object(items[i], item_body(i, later ? to_third : dest_of(i)));
        b.set_object(links[i], link_body(i, later ? to_third : dest_of(i)));
        if (later) {
            update[items[i]] = item_body(i, dest_of(i));
            update[links[i]] = link_body(i, dest_of(i));
        }
        b.set_object(kids[i], "<< /Title (" + title_of(i) + " kid) /Parent " + ref(items[i]) + " /Dest [" +
                                  ref(pages[1]) + " /Fit] >>");
    }
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Dests << /alias /other /other [" + ref(pages[1]) +
                        " /Fit] >>");
    const std::string file = b.build();
    if (form == 1) return test::to_form(file, test::pdf_form::object_streams);
    if (form == 2) return test::pdf_builder::append_update(file, update, b.catalog_number(), kids.back() + 1);
    return file;
}

// Every item the source shows stays, with its kids, colour and flags: one
// that names no page of its source without a destination (no /Dest, no
// go-to: a null or a name left would be a reader's warning), as readers
// read the source; the page of the good one where the output shows it.
// `good` is that page ("none": the step writes its pages elsewhere).
std::string nowhere_expected(const std::string& good) {
    std::string rows;
    for (const nowhere_shape& shape : nowhere_shapes())
        rows += std::string(shape.title) + "|none\n  " + shape.title + " kid|" + good + "|dest\n";
    return rows + "good|" + good + "|dest\n  good kid|" + good + "|dest\n";
}

void expect_nowhere_kept(const fs::path& out, const std::string& good, bool pages, bool links = true) {
    SCOPED_TRACE(out.filename().string());
    const auto check = test::qpdf_check(out);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    std::string read = qpdf_outline_rows(out, true);
    if (!pages) {
        // Which page the good items open is the step's own layout.
        std::string rows;
        std::size_t from = 0;
        while (from < read.size()) {
            const std::size_t end = read.find('\n', from), bar = read.find('|', from);
            std::string line = read.substr(from, end - from);
            const std::size_t digits = line.find_first_not_of("0123456789", bar - from + 1);
            if (digits > bar - from + 1) line.replace(bar - from + 1, digits - (bar - from + 1), "p");
            rows += line + "\n";
            from = end + 1;
        }
        read = rows;
    }
    EXPECT_EQ(read, nowhere_expected(pages ? good : "p"));
    // MuPDF: every title, the kept items opening nothing, and no warning of
    // a destination it cannot follow.
    const auto show = test::run_program({"mutool", "show", out.string(), "outline"});
    EXPECT_EQ(show.output.find("undefined link destination"), std::string::npos) << show.output;
    EXPECT_EQ(show.output.find("invalid page object"), std::string::npos) << show.output;
    // Nor of a link: one that stays opens nothing.
    if (links) {
        const auto drawn = test::mutool_draw(out);
        EXPECT_EQ(drawn.output.find("link destination"), std::string::npos) << drawn.output;
        EXPECT_EQ(drawn.output.find("invalid page object"), std::string::npos) << drawn.output;
    }
    const std::vector<test::bookmark> marks = test::mutool_outline(out);
    ASSERT_EQ(marks.size(), 2 * (nowhere_shapes().size() + 1));
    for (std::size_t i = 0; i < nowhere_shapes().size(); ++i) {
        EXPECT_EQ(marks[2 * i].title, nowhere_shapes()[i].title);
        EXPECT_EQ(marks[2 * i].page, -1) << marks[2 * i].title;
    }
    if (const auto python = test::pypdf_python()) {
        const auto r = test::run_program(
            {"timeout", "60", *python, "-c",
             "import sys, pypdf\n"
             "r = pypdf.PdfReader(sys.argv[1])\n"
             "for x in r.outline:\n"
             "    if not isinstance(x, list):\n"
             "        print('%s|%d|%s|%s' % (x.title, r.get_destination_page_number(x), x.get('/Count'),"
             " x.get('/F')))\n",
             out.string()});
        std::string rows;
        for (const nowhere_shape& shape : nowhere_shapes()) rows += std::string(shape.title) + "|-1|1|1\n";
        EXPECT_EQ(r.output.substr(0, rows.size()), rows);
        EXPECT_EQ(r.exit_code, 0) << r.output;
    }
}

// The light steps that serve the source's objects with no carry of their
// destinations: their links are the source's, as it has them (reading
// every annotation would cost them the speed of a plain copy).
bool copies_links_as_they_stand(const std::string& word) {
    for (const char* w : {"pagebox", "opacity", "page_labels", "blank_page", "color_strip"})
        if (word == w) return true;
    return false;
}

TEST(carried_outline, a_destination_that_names_no_page_of_its_source_keeps_its_item_on_every_step) {
    const test::temp_folder dir;
    std::vector<std::string> forms;
    for (int f = 0; f < 3; ++f) {
        forms.push_back(nowhere_pdf(f));
        const auto in = dir / ("nowhere" + std::to_string(f) + ".pdf");
        test::write_bytes(in, forms.back());
        EXPECT_QPDF_CHECK_OK(in);
    }
    int run = 0, kept = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        if (word == "bookmarks") return;
        for (const std::string& form : forms) {
            for (const fs::path& out :
                 test::step_outputs_of_bytes(tools, word, line, form, dir / std::to_string(++run), false)) {
                if (qpdf_outline_rows(out, true).empty()) continue;
                ++kept;
                const auto doc = test::qpdf_json(out);
                expect_nowhere_kept(out, "2", doc && test::qpdf_pages(*doc).size() == 3,
                                    !copies_links_as_they_stand(word));
            }
        }
    });
    EXPECT_GE(kept, 3 * 9);
}

// Document pages and combine: the kept items stay, with their kids, where
// their pages do; a link that names no page of its source stays on its
// page opening nothing, as MuPDF reads it there; one whose page is left
// out goes.
TEST(carried_outline, a_destination_that_names_no_page_stays_in_document_pages_and_combine) {
    struct step_case {
        std::string word, line, good;
        std::string links;  // the output's first page's links, and those of them that lead somewhere
        std::vector<test::resolved_link> followed;  // as MuPDF follows them
    };
    const std::vector<step_case> steps = {
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-3", "2", "7 1", {{1, 2}}},
        {"page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~1", "1", "0 0", {}},
        {"page", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2", "none", "6 0", {}},
        {"combine", "", "2", "7 1", {{1, 2}}},
    };
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    int run = 0;
    for (const step_case& c : steps) {
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(c.word + " " + c.line + " form " + std::to_string(f));
            const auto outs = test::step_outputs_of_bytes(tools, c.word, c.line, nowhere_pdf(f),
                                                          dir / std::to_string(++run), false);
            ASSERT_EQ(outs.size(), 1u);
            const fs::path& out = outs.front();
            if (c.good == "none") {
                // The good items' page is gone, and with it every kid: the
                // items above them open nothing of themselves and go too,
                // as a heading does.
                EXPECT_EQ(qpdf_outline_rows(out, true), "");
            } else {
                expect_nowhere_kept(out, c.good, true);
            }
            EXPECT_EQ(test::mutool_links(out), c.followed);
            EXPECT_EQ(test::destination_warnings(out).find("link destination"), std::string::npos)
                << test::destination_warnings(out);
            const std::optional<std::string> python = test::pypdf_python();
            if (!python) continue;
            const auto annots = test::run_program(
                {*python, "-c",
                 "import sys, pypdf\n"
                 "r = pypdf.PdfReader(sys.argv[1])\n"
                 "a = r.pages[0].get('/Annots') or []\n"
                 "print(len(a), sum(1 for x in a if '/Dest' in x.get_object() or '/A' in x.get_object()))\n",
                 out.string()});
            EXPECT_EQ(annots.output, c.links + "\n");
        }
    }
}

// The bookmarks tool's grid of four rows on three levels: every count and
// pointer as the readers read the tree.
TEST(carried_outline, the_bookmarks_grid_reads_as_its_tree) {
    const test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    const auto outs = test::step_outputs_of_bytes(
        tools, "bookmarks", "bookmark_box~1\tCover\t\t^2\t\tInside (a)\t^3\t\t\tDeep (b)^3\tBack\t\t",
        outline_shapes_pdf(false, false), dir / "run", false);
    ASSERT_EQ(outs.size(), 1u);
    expect_outline(outs.front(), "Cover|1\n  Inside (a)|2\n    Deep (b)|3\nBack|3\n",
                   "Cover|1|2||None\n  Inside (a)|2|1||None\n    Deep (b)|3|None||None\nBack|3|None||None\n");
}

}  // namespace
}  // namespace orvane
