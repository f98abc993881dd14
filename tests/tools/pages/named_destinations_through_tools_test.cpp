// Named destinations through the tools that draw each input page as a form
// object on new pages (duplicate, split, saddle-to-perfect) and through
// variable data on selected pages: every name leads to the first output page
// that shows its page or is gone, no destination names an object that is no
// page, and a link by a name that is gone goes with it; and through the
// sheet tools (multiple copies, tile, gang, registration marks), whose
// sheets show every page. The oracles are pdfinfo's list of named
// destinations, qpdf's objects, MuPDF's links and warnings and poppler's
// word boxes.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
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

// pdfinfo's named destinations: name -> page (from 1).
std::map<std::string, int> named_pages(const std::filesystem::path& file) {
    std::map<std::string, int> out;
    for (const auto& [name, page] : test::pdfinfo_dests(file)) out[name] = page;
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

// A text item drawn on every page variable data writes.
variable_item text_row() {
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
    return item;
}

// Variable data on page 2 alone, three copies (`input` the bytes of `in`):
// true when it wrote `out`.
bool copies_of_page_two(const std::filesystem::path& in, const std::string& input,
                        const std::filesystem::path& out, bool ignore_bookmarks = false) {
    app_state state;
    state.ignore_bookmarks = ignore_bookmarks;
    variable_data_engine engine(state);
    auto& s = engine.settings();
    s.items = {text_row()};
    s.odd_even = variable_data_pages::selected;
    s.pg_no = "2";
    s.pg_qty = "3";
    test::recording_user_port user;
    return engine.analyze(input, user) && engine.write_pdf(in, out, user).written;
}

// Variable data on a selected page writes copies of that page alone: a name
// of another page is gone, and so are the links on the copies by that name
// (a link to no destination makes MuPDF warn); a link by the name of the
// page shown leads each copy to itself.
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
        const auto out = dir / "in_variable.pdf";
        ASSERT_TRUE(copies_of_page_two(in, input, out, ignore));
        expect_destinations(out, {{"two", 1}});
        // Of the six links on each copy, only the one by "two" leads anywhere:
        // to the copy it stands on.
        EXPECT_EQ(test::mutool_links(out), (std::vector<test::resolved_link>{{1, 1}, {2, 2}, {3, 3}}));
    }
}

// Links, jump targets and form fields on the copies of one page: variable
// data, duplicate and split on a selected page of a form whose pages link
// to themselves and carry named destinations, the page turned each way.
// Every copy carries its own widgets and the form lists exactly those; each
// copy's link to its own page leads to that copy; every destination opens
// an output page at the spot it marked. Each jump target points at a word
// drawn there on the source page ("MARK1" .. "MARK4"), which poppler's word
// boxes find on the output.

// Four pages of 300 by 200, page 2 turned `turn`. Page i shows "MARKi" from
// (50, 150) and carries a text field ("texti", widget and field in one) and
// a field "groupi" with one widget, and three links: to itself at the mark
// (/XYZ 50 150), to itself by a go-to action (/FitH 150, the mark's line),
// and to the next page (/Fit). The name tree holds "pi" at the mark of page
// i. The form lists all eight fields.
std::string linked_form_pdf(int turn, bool old_dests = false) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    struct page_objects {
        int text, group, kid, self, action, next;
    };
    std::vector<page_objects> on(4);
    for (auto& o : on) o = {b.reserve(), b.reserve(), b.reserve(), b.reserve(), b.reserve(), b.reserve()};
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        const page_objects& o = on[static_cast<std::size_t>(i)];
        test::page_spec p;
        p.media = test::box{0, 0, 300, 200};
        if (i == 1 && turn != 0) p.rotate = turn;
        p.content = "BT /F1 10 Tf 50 150 Td (MARK" + std::to_string(i + 1) + ") Tj ET";
        p.extra = "/Resources << /Font << /F1 " + ref(font) + " >> >>\n/Annots [" + ref(o.text) + " " +
                  ref(o.kid) + " " + ref(o.self) + " " + ref(o.action) + " " + ref(o.next) + "]";
        pages.push_back(b.add_page(p));
    }
    std::string fields, names;
    const std::string link = "/Type /Annot /Subtype /Link /Border [0 0 0] /Rect ";
    for (int i = 0; i < 4; ++i) {
        const page_objects& o = on[static_cast<std::size_t>(i)];
        const std::string page = ref(pages[static_cast<std::size_t>(i)]);
        const std::string n = std::to_string(i + 1);
        b.set_object(o.text, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (text" + n +
                                 ") /V (v) /F 4 /Rect [150 20 250 40] /P " + page + " >>");
        b.set_object(o.kid, "<< /Type /Annot /Subtype /Widget /Parent " + ref(o.group) +
                                " /F 4 /Rect [150 50 250 70] /P " + page + " >>");
        b.set_object(o.group, "<< /FT /Tx /T (group" + n + ") /V (w) /Kids [" + ref(o.kid) + "] >>");
        fields += ref(o.text) + " " + ref(o.group) + " ";
        b.set_object(o.self, "<< " + link + "[10 10 40 40] /Dest [" + page + " /XYZ 50 150 0] >>");
        // A comment inside, as some producers write one.
        b.set_object(o.action, "<< " + link + "[10 50 40 80] % to the mark's line\n/A << /S /GoTo /D [" +
                                   page + " /FitH 150] >> >>");
        b.set_object(o.next, "<< " + link + "[10 90 40 120] /Dest [" +
                                 ref(pages[static_cast<std::size_t>((i + 1) % 4)]) + " /Fit] >>");
        names += "(p" + n + ") [" + page + " /XYZ 50 150 0] ";
    }
    // The older /Dests beside the tree: "qi" at the mark of page i, by a
    // destination dictionary of its own (/FitR around the mark) and by an
    // array of its own.
    std::string dests;
    for (int i = 0; old_dests && i < 4; ++i) {
        const std::string page = ref(pages[static_cast<std::size_t>(i)]);
        dests += "/q" + std::to_string(i + 1) + " " +
                 ref(i % 2 == 0 ? b.add_object("<< /D [" + page + " /FitR 45 145 90 160] >>")
                                : b.add_object("[" + page + " /XYZ 50 150 null]")) +
                 " ";
    }
    b.set_catalog_extra("/AcroForm << /Fields [" + fields + "] /DA (/Helv 10 Tf 0 g) >>\n/Names << /Dests " +
                        ref(b.add_object("<< /Names [" + names + "] >>")) + " >>" +
                        (old_dests ? "\n/Dests " + ref(b.add_object("<< " + dests + ">>")) : std::string()));
    return b.build();
}

// A destination as qpdf reads it: the output page it opens (from 1, 0 when
// it names no page), its view and numbers.
struct destination {
    int page = 0;
    std::string view;
    std::vector<std::optional<double>> numbers;
};

// Every destination array in the file's objects.
std::vector<destination> destinations_of(const test::json_value& doc) {
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    std::vector<destination> out;
    const auto walk = [&](const test::json_value& v, const auto& self) -> void {
        using kind = test::json_value::kind;
        if (v.type == kind::array && v.items.size() >= 2 && v.items[0].type == kind::string &&
            v.items[0].text.find(" 0 R") != std::string::npos && v.items[1].type == kind::string &&
            (v.items[1].text.rfind("/Fit", 0) == 0 || v.items[1].text == "/XYZ")) {
            destination d;
            const auto at = std::find(pages.begin(), pages.end(), v.items[0].text);
            d.page = at == pages.end() ? 0 : static_cast<int>(at - pages.begin()) + 1;
            d.view = v.items[1].text;
            for (std::size_t k = 2; k < v.items.size(); ++k)
                d.numbers.push_back(v.items[k].type == kind::number ? std::optional<double>(v.items[k].number)
                                                                    : std::nullopt);
            out.push_back(std::move(d));
        }
        for (const auto& item : v.items) self(item, self);
    };
    const test::json_value& sections = doc["qpdf"];
    walk(sections.type == test::json_value::kind::array && sections.items.size() > 1 ? sections.items[1]
                                                                                     : doc["objects"],
         walk);
    return out;
}

// Every destination opens an output page; one with a point or a line meets
// the mark it was made for on that page (poppler's box of the word, a few
// points around it for the baseline and the descent): "MARK" followed by
// one of `marks`.
void expect_destinations_on_marks(const std::filesystem::path& out, const std::vector<int>& marks) {
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc);
    const auto sizes = test::pdfinfo_page_sizes(out);
    const std::vector<destination> all = destinations_of(*doc);
    EXPECT_FALSE(all.empty());
    const test::file_words words = test::words_of(out);
    for (const destination& d : all) {
        ASSERT_GT(d.page, 0) << d.view << " names no page";
        ASSERT_LE(static_cast<std::size_t>(d.page), sizes.size());
        const test::page_size& size = sizes[static_cast<std::size_t>(d.page - 1)];
        std::optional<double> ux, uy;
        if (d.view == "/XYZ" && d.numbers.size() >= 2) ux = d.numbers[0], uy = d.numbers[1];
        if ((d.view == "/FitH" || d.view == "/FitBH") && !d.numbers.empty()) uy = d.numbers[0];
        if ((d.view == "/FitV" || d.view == "/FitBV") && !d.numbers.empty()) ux = d.numbers[0];
        if (d.view == "/FitR" && d.numbers.size() >= 4 && d.numbers[0] && d.numbers[1] && d.numbers[2] &&
            d.numbers[3])
            ux = (*d.numbers[0] + *d.numbers[2]) / 2, uy = (*d.numbers[1] + *d.numbers[3]) / 2;
        if (!ux && !uy) continue;
        // poppler measures from the top left of the page as shown: a turned
        // page shows its x across or down (W and H the unturned box).
        const double w = size.width, h = size.height;
        const auto across = [](std::optional<double> v, double sign, double offset) {
            return v ? std::optional<double>(offset + sign * *v) : std::nullopt;
        };
        std::optional<double> x, y;
        switch (size.rotate) {
            case 90: x = uy, y = ux; break;
            case 180: x = across(ux, -1, w), y = uy; break;
            case 270: x = across(uy, -1, h), y = across(ux, -1, w); break;
            default: x = ux, y = across(uy, -1, h); break;
        }
        bool met = false, marked = false;
        ASSERT_LE(static_cast<std::size_t>(d.page), words.pages.size());
        for (const test::placed_word& word : words.pages[static_cast<std::size_t>(d.page - 1)]) {
            if (std::none_of(marks.begin(), marks.end(),
                             [&](int m) { return word.text == "MARK" + std::to_string(m); }))
                continue;
            const test::word_box& box = word.box;
            marked = true;
            const double slack = 4;
            const bool x_in = !x || (*x >= box.x_min - slack && *x <= box.x_max + slack);
            const bool y_in = !y || (*y >= box.y_min - slack && *y <= box.y_max + slack);
            met = met || (x_in && y_in);
        }
        // A line runs across every part of a page cut in parts: the part it
        // opens may show the mark's line without the mark.
        if (!marked && (!ux || !uy)) continue;
        EXPECT_TRUE(met) << d.view << " on page " << d.page << " at " << ux.value_or(-1) << " "
                         << uy.value_or(-1) << " meets no mark";
    }
}

TEST(links_on_copies, variable_data_copies_of_a_selected_page_carry_their_own_fields_and_links) {
    for (const int turn : {0, 90, 180, 270}) {
        SCOPED_TRACE("page 2 turned " + std::to_string(turn));
        test::temp_folder dir;
        const auto in = dir / "in.pdf";
        const std::string input = linked_form_pdf(turn);
        test::write_bytes(in, input);
        {
            // The fixture as readers see it: 8 fields, each link at its page.
            const auto doc = test::qpdf_json(in);
            ASSERT_TRUE(doc);
            EXPECT_EQ(test::qpdf_form_widgets(*doc).listed.size(), 8u);
            ASSERT_EQ(test::mutool_links(in).size(), 12u);
            expect_destinations_on_marks(in, {1, 2, 3, 4});
        }
        const auto out = dir / "in_variable.pdf";
        ASSERT_TRUE(copies_of_page_two(in, input, out));
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        // Three copies of two widgets, each copy its own, and the form lists
        // those six.
        const test::form_widgets form = test::qpdf_form_widgets(*doc);
        EXPECT_EQ(form.on_pages.size(), 6u);
        EXPECT_EQ(std::adjacent_find(form.on_pages.begin(), form.on_pages.end()), form.on_pages.end());
        EXPECT_EQ(form.listed, form.on_pages);
        // The two links to the page itself lead to the copy they stand on;
        // the one to page 3, which the output does not hold, is gone.
        EXPECT_EQ(test::mutool_links(out),
                  (std::vector<test::resolved_link>{{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}}));
        EXPECT_EQ(test::destination_warnings(out), "");
        expect_destinations_on_marks(out, {2});
    }
}

// A step's output on a copy of `source`, checked as every output here is:
// qpdf finds no fault and no reader warns of a destination. Empty when the
// step wrote none.
std::filesystem::path checked_output(const scripts::tool_registry& tools, const char* word, const char* line,
                                     const std::filesystem::path& source,
                                     const std::filesystem::path& folder) {
    const auto out = test::step_output_of_copy(tools, word, line, source, folder);
    if (out.empty()) return out;
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::destination_warnings(out), "");
    return out;
}

// Duplicate and split on the selected page: the pages draw their fields
// and links into their forms and carry none, so the form goes; the name of
// the page shown opens its first copy at its mark, the others are gone.
TEST(links_on_copies, duplicate_and_split_of_a_selected_page_open_names_at_their_marks) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int run = 0;
    for (const int turn : {0, 90, 180, 270}) {
        const auto source = dir / ("form" + std::to_string(turn) + ".pdf");
        test::write_bytes(source, linked_form_pdf(turn));
        for (const auto& [word, line] : {std::pair{"duplicate", "pg_no~2|times~3|delete_others~1"},
                                         std::pair{"split", "sides~0,0,0,1|pg_no~2|ignore_other_pages~1"}}) {
            SCOPED_TRACE(std::string(word) + " " + line + ", page 2 turned " + std::to_string(turn));
            const auto out = checked_output(tools, word, line, source, dir / std::to_string(++run));
            ASSERT_FALSE(out.empty());
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc);
            const test::form_widgets form = test::qpdf_form_widgets(*doc);
            EXPECT_EQ(form.listed, form.on_pages);
            expect_destinations_on_marks(out, {2});
        }
    }
}

// The sheet tools on a file with a name tree and /Dests: every page is on a
// sheet, so every name stays and opens a sheet at its mark.
TEST(links_on_copies, sheet_tools_open_every_name_on_a_sheet_at_its_mark) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int run = 0;
    for (const int turn : {0, 90, 180, 270}) {
        const auto source = dir / ("named" + std::to_string(turn) + ".pdf");
        test::write_bytes(source, linked_form_pdf(turn, true));
        ASSERT_EQ(named_pages(source).size(), 8u);
        expect_destinations_on_marks(source, {1, 2, 3, 4});
        // Tiles of 60 mm (170 points) cut every page in four: a name opens
        // the tile that shows its mark.
        for (const auto& [word, line] :
             {std::pair{"ups", ""}, std::pair{"tile", ""},
              std::pair{"tile", "sh_wd~80|sh_ht~80|prt_wd~60|prt_ht~60|overlap~0|auto_rotate~0"},
              std::pair{"gang", ""}, std::pair{"opa_marks", ""}}) {
            SCOPED_TRACE(std::string(word) + " " + line + ", page 2 turned " + std::to_string(turn));
            const auto out = checked_output(tools, word, line, source, dir / std::to_string(++run));
            ASSERT_FALSE(out.empty());
            const names named = named_pages(out);
            EXPECT_EQ(named.size(), 8u);
            for (const auto& [name, page] : named) EXPECT_GT(page, 0) << name;
            expect_destinations_on_marks(out, {1, 2, 3, 4});
        }
    }
}

}  // namespace
}  // namespace orvane
