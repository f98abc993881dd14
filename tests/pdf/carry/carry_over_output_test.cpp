// The carry-over inside the copy-writer: a file with nested bookmarks,
// named destinations and internal links is written with new page objects,
// and qpdf finds every bookmark and link on the page that shows its target.

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/lexer.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer/copy_writer.h"
#include "support/object_texts.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::pdf {
namespace {

using test::pdf_form;
std::string ref(std::int64_t n) { return std::to_string(n) + " 0 R"; }

// The tool's own objects: the page tree at `tree`, then for source page k
// the new page tree + 1 + 2k drawing its form, with the source page's
// /Annots carried over, and its content stream.
tool_phase new_pages_phase(std::int64_t tree) {
    return [tree](tool_phase_context& c) -> std::optional<std::string> {
        std::string kids;
        std::vector<std::string> objects;
        for (std::size_t k = 0; k < c.state.pages.size(); ++k) {
            const std::int64_t form = c.state.pages[k].number;
            const std::int64_t page = tree + 1 + 2 * static_cast<std::int64_t>(k), content = page + 1;
            const std::string source(get_object(c.state, form, c.user));
            const std::string annots(dict_value(source, "Annots").value_or(""));
            const std::string draw = "q /P" + std::to_string(form) + " Do Q";
            objects.push_back(ref(page).substr(0, ref(page).size() - 1) + "obj\r<</Type /Page /Parent " +
                              ref(tree) + " /MediaBox [0 0 " + geometry::short_number(c.forms[k].width()) +
                              " " + geometry::short_number(c.forms[k].height()) +
                              "] /Resources <</XObject <</P" + std::to_string(form) + " " + ref(form) +
                              ">>>> /Contents " + ref(content) +
                              (annots.empty() ? "" : " /Annots " + annots) + ">>\rendobj");
            objects.push_back(std::to_string(content) + " 0 obj\r<</Length " + std::to_string(draw.size()) +
                              ">>stream\r\n" + draw + "\rendstream\rendobj");
            kids += ref(page) + " ";
        }
        test::add_object_text(c.out, std::to_string(tree) + " 0 obj\r<</Type /Pages /Count " +
                                         std::to_string(c.state.pages.size()) + " /Kids [" + kids +
                                         "]>>\rendobj");
        for (const auto& text : objects) test::add_object_text(c.out, text);
        return std::nullopt;
    };
}

// Three pages. Bookmarks: "One" (page 1) with children "Three" (named
// destination) and "Two" (go-to action object); "Last" (page 3). Page 1
// links to page 3 by /Dest and to page 2 by an inline go-to action.
std::string fixture() {
    test::pdf_builder b;
    const int outlines = b.reserve(), one = b.reserve(), three = b.reserve(), two = b.reserve(),
              last = b.reserve();
    const int link_dest = b.reserve(), link_action = b.reserve();
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 400, 500};
        if (i == 0) p.extra = "/Annots [" + ref(link_dest) + " " + ref(link_action) + "]";
        pages.push_back(b.add_page(p));
    }
    const int named = b.add_object("<< /D [" + ref(pages[2]) + " /XYZ 0 500 0] >>");
    const int tree = b.add_object("<< /Names [(third) " + ref(named) + "] >>");
    const int action = b.add_object("<< /S /GoTo /D [" + ref(pages[1]) + " /Fit] >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(tree) +
                        " >> /PageMode /UseOutlines");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(last) + " /Count 4 >>");
    b.set_object(one, "<< /Title (One) /Parent " + ref(outlines) + " /Dest [" + ref(pages[0]) +
                          " /XYZ 0 500 0] /Next " + ref(last) + " /First " + ref(three) + " /Last " +
                          ref(two) + " /Count 2 >>");
    b.set_object(three, "<< /Title (Three) /Parent " + ref(one) + " /Dest (third) /Next " + ref(two) + " >>");
    b.set_object(
        two, "<< /Title (Two) /Parent " + ref(one) + " /A " + ref(action) + " /Prev " + ref(three) + " >>");
    b.set_object(last, "<< /Title (Last) /Parent " + ref(outlines) + " /Dest [" + ref(pages[2]) +
                           " /Fit] /Prev " + ref(one) + " >>");
    b.set_object(link_dest, "<< /Type /Annot /Subtype /Link /Rect [10 10 110 30] /Border [0 0 0] /Dest [" +
                                ref(pages[2]) + " /Fit] >>");
    b.set_object(link_action,
                 "<< /Type /Annot /Subtype /Link /Rect [10 40 110 60] /Border [0 0 0] /A << /S /GoTo /D [" +
                     ref(pages[1]) + " /Fit] >> >>");
    return b.build();
}

// What the written file shows: bookmark titles with the page number mutool
// resolves for them, and for each link on the first page the output page
// number its destination names.
struct written {
    std::vector<std::string> bookmarks;  // "title page"
    std::vector<int> link_pages;         // 1-based; 0 when the target is no page
    // Every link on every page as qpdf reads it: "page>target", both 1-based
    // positions among the new page objects, 0 for a target that is none of them.
    std::vector<std::string> qpdf_links;
};

// The links of the written file through `qpdf --json`, each target read as
// a 1-based position among the pages qpdf lists. Those pages must be the
// tool's new ones: `count` of them, each drawing one form of its own
// (a source page draws its content directly). A named destination is
// looked up where the file keeps it.
std::vector<std::string> links_through_qpdf(const std::filesystem::path& file, std::size_t count) {
    std::vector<std::string> links;
    const auto doc = test::qpdf_json(file);
    EXPECT_TRUE(doc.has_value());
    if (!doc) return links;
    const std::vector<std::string> pages = test::qpdf_pages(*doc);
    EXPECT_EQ(pages.size(), count);
    using test::qpdf_resolved;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const test::json_value& page = test::qpdf_object(*doc, pages[k]);
        EXPECT_EQ(qpdf_resolved(*doc, qpdf_resolved(*doc, page["/Resources"])["/XObject"]).keys.size(), 1u)
            << k;
        for (const test::json_value& item : qpdf_resolved(*doc, page["/Annots"]).items) {
            const test::json_value& annot = qpdf_resolved(*doc, item);
            if (annot["/Subtype"].text != "/Link") continue;
            const test::json_value* dest = &annot["/Dest"];
            if (dest->is_null()) dest = &qpdf_resolved(*doc, annot["/A"])["/D"];
            links.push_back(std::to_string(k + 1) + ">" +
                            std::to_string(test::destination_page(*doc, *dest)));
        }
    }
    return links;
}

written write_through_carry_over(const std::string& source, const test::temp_folder& folder,
                                 bool ignore_bookmarks) {
    test::read_result r;
    test::analyze_file(r, source);
    EXPECT_TRUE(r.ok);
    copy_carry carry(r.state, r.port);
    if (!ignore_bookmarks) {
        carry.destinations().get_dests(true);
        carry.outline().import_bm();
    }
    const std::int64_t tree = names_after_source(r.state).next_number();
    std::vector<reference> new_page_refs;
    for (std::size_t k = 0; k < r.state.pages.size(); ++k)
        new_page_refs.push_back({tree + 1 + 2 * static_cast<std::int64_t>(k), 0});
    carry.set_mapping(page_mapping::one_to_one(r.state.pages, new_page_refs));
    link_options links;
    links.rectangle = resize_link_shift(resize_link_fields{"10", "", ""});
    carry.set_link_options(links);

    copy_writer_options options;
    options.catalog.kind = output_kind::pages_remapped;
    options.ignore_bookmarks = ignore_bookmarks;
    options.copy_object = [&carry](std::int64_t n, carried_object& object) { carry.copy_object(n, object); };
    bool filter_warning = false;
    const auto out = folder / "out.pdf";
    const copy_result result = write_copy(out, r.state, options, reader_attributes(r.state, r.port),
                                          new_pages_phase(tree), r.port, filter_warning);
    EXPECT_TRUE(result.written) << result.error;
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_TRUE(r.port.messages.empty()) << r.port.messages.front();

    written w;
    const std::string outline = test::run_program({"mutool", "show", out.string(), "outline"}).output;
    const std::regex item("\"([^\"]*)\"\t#page=([0-9]+)");
    for (auto it = std::sregex_iterator(outline.begin(), outline.end(), item); it != std::sregex_iterator();
         ++it)
        w.bookmarks.push_back((*it)[1].str() + " " + (*it)[2].str());

    // The links, read back from the output.
    test::read_result back;
    test::analyze_file(back, test::read_bytes(out));
    EXPECT_TRUE(back.ok);
    const std::string first_page(get_object(back.state, back.state.pages[0].number, back.port));
    for (std::string_view annot : array_items(dict_value(first_page, "Annots").value_or(""))) {
        const std::string link(get_object(back.state, reference_number(annot), back.port));
        std::string_view dest = dict_value(link, "Dest").value_or("");
        if (dest.empty()) dest = dict_value(dict_value(link, "A").value_or(""), "D").value_or("");
        const auto items = array_items(dest);
        if (items.empty()) continue;  // a named destination: qpdf's reading below checks it
        int page = 0;
        for (std::size_t k = 0; !items.empty() && k < back.state.pages.size(); ++k)
            if (reference_number(items[0]) == back.state.pages[k].number) page = static_cast<int>(k) + 1;
        w.link_pages.push_back(page);
        EXPECT_NE(link.find("/Rect[38.346457 "), std::string::npos) << link;
    }
    w.qpdf_links = links_through_qpdf(out, r.state.pages.size());
    return w;
}

TEST(carry_over_output, bookmarks_and_links_land_on_the_new_pages) {
    for (pdf_form form : {pdf_form::classic, pdf_form::xref_stream, pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::temp_folder folder;
        const written w = write_through_carry_over(test::to_form(fixture(), form), folder, false);
        EXPECT_EQ(w.bookmarks, (std::vector<std::string>{"One 1", "Three 3", "Two 2", "Last 3"}));
        EXPECT_EQ(w.link_pages, (std::vector<int>{3, 2}));
        EXPECT_EQ(w.qpdf_links, (std::vector<std::string>{"1>3", "1>2"}));
    }
}

TEST(carry_over_output, links_follow_the_pages_when_bookmarks_are_ignored) {
    test::temp_folder folder;
    const written w = write_through_carry_over(fixture(), folder, true);
    EXPECT_TRUE(w.bookmarks.empty());
    EXPECT_EQ(w.link_pages, (std::vector<int>{3, 2}));
    EXPECT_EQ(w.qpdf_links, (std::vector<std::string>{"1>3", "1>2"}));
}

// The outline as `qpdf --json` resolves it: "title page" for every item,
// depth first.
std::vector<std::string> outline_through_qpdf(const std::filesystem::path& file) {
    std::vector<std::string> items;
    const auto doc = test::qpdf_json(file);
    if (!doc) return items;
    std::vector<const test::json_value*> pending;
    const auto& top = (*doc)["outlines"].items;
    for (auto it = top.rbegin(); it != top.rend(); ++it) pending.push_back(&*it);
    while (!pending.empty()) {
        const test::json_value& item = *pending.back();
        pending.pop_back();
        items.push_back(item["title"].text + " " +
                        std::to_string(static_cast<int>(item["destpageposfrom1"].number)));
        const auto& kids = item["kids"].items;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(&*it);
    }
    return items;
}

// Three pages of 400 x 500; `outline` and `links` are filled with the pages'
// references known.
struct in_place_fixture {
    test::pdf_builder b;
    int outlines = 0, first_link = 0, second_link = 0, third_link = 0;
    std::vector<std::string> p;  // the pages' references
    in_place_fixture() {
        outlines = b.reserve();
        first_link = b.reserve();
        second_link = b.reserve();
        third_link = b.reserve();
        for (int i = 0; i < 3; ++i) {
            test::page_spec page;
            page.media = test::box{0, 0, 400, 500};
            if (i == 0)
                page.extra =
                    "/Annots [" + ref(first_link) + " " + ref(second_link) + " " + ref(third_link) + "]";
            p.push_back(ref(b.add_page(page)));
        }
    }
    // Top-level bookmarks, one per destination value, titled T1, T2 ...
    void outline(const std::vector<std::string>& dests) {
        std::vector<int> items;
        for (std::size_t i = 0; i < dests.size(); ++i) items.push_back(b.reserve());
        for (std::size_t i = 0; i < dests.size(); ++i)
            b.set_object(items[i], "<</Title (T" + std::to_string(i + 1) + ")\n/Parent " + ref(outlines) +
                                       "\n" + dests[i] + (i > 0 ? "\n/Prev " + ref(items[i - 1]) : "") +
                                       (i + 1 < items.size() ? "\n/Next " + ref(items[i + 1]) : "") + ">>");
        b.set_object(outlines, "<</Type /Outlines /First " + ref(items.front()) + " /Last " +
                                   ref(items.back()) + " /Count " + std::to_string(items.size()) + ">>");
    }
    // The three links of the first page, by their destination entries.
    void links(const std::string& a, const std::string& b2, const std::string& c) {
        int y = 10;
        for (const auto& [n, dest] : {std::pair{first_link, a}, {second_link, b2}, {third_link, c}}) {
            b.set_object(n, "<</Type /Annot\n/Subtype /Link\n/Rect [10 " + std::to_string(y) + " 110 " +
                                std::to_string(y + 20) + "]\n/Border [0 0 0]\n" + dest + ">>");
            y += 30;
        }
    }
};

// A browser's "Save as PDF": a /Dests dictionary of its own whose entries are
// destination arrays written in place; links by name, bookmarks with arrays
// in place and by name.
std::string dests_dictionary_fixture() {
    in_place_fixture f;
    const int dests = f.b.add_object("<</section1 [" + f.p[0] + " /XYZ 0 500 0]\n/section2 [" + f.p[1] +
                                     " /XYZ 0 300 0]\n/section3 [" + f.p[2] + " /XYZ 0 500 0]>>");
    f.b.set_catalog_extra("/Dests " + ref(dests) + " /Outlines " + ref(f.outlines));
    f.outline({"/Dest [" + f.p[0] + " /XYZ 0 500 0]", "/Dest /section3", "/A << /S /GoTo /D /section2 >>"});
    f.links("/Dest /section3", "/A << /S /GoTo /D /section2 >>", "/Dest [" + f.p[1] + " /XYZ 0 300 0]");
    return f.b.build();
}

// A name tree of two leaves under /Names, each pair a name and a destination
// written in place, as an array or as a dictionary with /D.
std::string name_tree_fixture() {
    in_place_fixture f;
    const int leaf1 = f.b.add_object("<< /Limits [(a) (b)] /Names [(a) [" + f.p[1] + " /XYZ 0 500 0] (b) [" +
                                     f.p[2] + " /Fit]] >>");
    const int leaf2 = f.b.add_object("<< /Limits [(c) (c)] /Names [(c) << /D [" + f.p[0] + " /Fit] >>] >>");
    const int root = f.b.add_object("<< /Kids [" + ref(leaf1) + " " + ref(leaf2) + "] >>");
    f.b.set_catalog_extra("/Names << /Dests " + ref(root) + " >> /Outlines " + ref(f.outlines));
    // (qpdf reads no outline item whose name leads to a dictionary: only a
    // link uses (c).)
    f.outline({"/Dest (a)", "/A << /S /GoTo /D (b) >>", "/Dest [" + f.p[0] + " /Fit]"});
    f.links("/Dest (b)", "/A << /S /GoTo /D (c) >>", "/Dest (a)");
    return f.b.build();
}

// The destinations in the catalog itself: a /Dests dictionary, or a whole
// name tree whose root holds the names, and an open action, all in place.
std::string catalog_in_place_fixture(bool name_tree) {
    in_place_fixture f;
    f.b.set_catalog_extra((name_tree ? "/Names << /Dests << /Names [(one) [" + f.p[2] + " /Fit] (two) [" +
                                           f.p[1] + " /Fit]] >> >>"
                                     : "/Dests << /one [" + f.p[2] + " /Fit] /two [" + f.p[1] + " /Fit] >>") +
                          "\n/OpenAction [" + f.p[1] + " /Fit]\n/Outlines " + ref(f.outlines));
    const std::string one = name_tree ? "(one)" : "/one", two = name_tree ? "(two)" : "/two";
    f.outline({"/Dest " + one, "/Dest " + two, "/Dest [" + f.p[0] + " /Fit]"});
    f.links("/Dest " + two, "/A << /S /GoTo /D " + one + " >>", "/A << /S /GoTo /D [" + f.p[2] + " /Fit] >>");
    return f.b.build();
}

TEST(carry_over_output, destinations_written_in_place_follow_their_pages) {
    const struct {
        const char* name;
        std::string source;
        std::vector<std::string> bookmarks;
        std::vector<std::string> links;
    } cases[] = {
        {"dests dictionary", dests_dictionary_fixture(), {"T1 1", "T2 3", "T3 2"}, {"1>3", "1>2", "1>2"}},
        {"name tree", name_tree_fixture(), {"T1 2", "T2 3", "T3 1"}, {"1>3", "1>1", "1>2"}},
        {"catalog dests", catalog_in_place_fixture(false), {"T1 3", "T2 2", "T3 1"}, {"1>2", "1>3", "1>3"}},
        {"catalog name tree",
         catalog_in_place_fixture(true),
         {"T1 3", "T2 2", "T3 1"},
         {"1>2", "1>3", "1>3"}},
    };
    for (const auto& c : cases) {
        for (pdf_form form : {pdf_form::classic, pdf_form::object_streams}) {
            SCOPED_TRACE(std::string(c.name) + " " + test::form_name(form));
            test::temp_folder folder;
            const written w = write_through_carry_over(test::to_form(c.source, form), folder, false);
            EXPECT_EQ(w.bookmarks, c.bookmarks);
            EXPECT_EQ(outline_through_qpdf(folder / "out.pdf"), c.bookmarks);
            EXPECT_EQ(w.qpdf_links, c.links);
        }
    }
    // The open action kept in the catalog opens the new second page.
    test::temp_folder folder;
    write_through_carry_over(catalog_in_place_fixture(true), folder, true);
    const auto doc = test::qpdf_json(folder / "out.pdf");
    ASSERT_TRUE(doc.has_value());
    const test::json_value& catalog = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    ASSERT_FALSE(catalog["/OpenAction"].items.empty());
    EXPECT_EQ(catalog["/OpenAction"].items[0].text, (*doc)["pages"].items[1]["object"].text);
}

TEST(carry_over_output, damaged_files_neither_crash_nor_hang) {
    // Bytes of the fixture overwritten at random: every part of the
    // carry-over runs on whatever the reader still takes.
    const std::string source = fixture();
    base::random_source random(20261217);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = source;
        const int edits = static_cast<int>(random.in_range(1, 8));
        for (int e = 0; e < edits; ++e) {
            const auto at =
                static_cast<std::size_t>(random.in_range(0, static_cast<std::int64_t>(damaged.size()) - 1));
            static const char bytes[] = "[]<>()/ 0R9\n";
            damaged[at] = bytes[random.in_range(0, sizeof bytes - 2)];
        }
        base::silent_user_port user;
        reader_state state;
        state.mb = damaged;
        blank(state);
        if (!analyze(state, user)) continue;
        copy_carry carry(state, user);
        carry.destinations().get_dests(true);
        carry.outline().import_bm();
        EXPECT_EQ(carry.outline().bmd.size(), carry.outline().bmp.size());
        EXPECT_EQ(carry.destinations().dest_names.size(), carry.destinations().dest_objects.size());
        carry.set_mapping(
            page_mapping::one_to_one(state.pages, std::vector<reference>{{90, 0}, {91, 0}, {92, 0}}));
        link_options links;
        links.rectangle = scale_link_factors(0.5, 2);
        links.pages = link_pages::even;
        carry.set_link_options(links);
        for (std::int64_t n = 1; n <= state.last_obj; ++n) {
            const std::string text(get_object(state, n, user));
            carried_object object(text);
            carry.copy_object(n, object);
            object.written();
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
