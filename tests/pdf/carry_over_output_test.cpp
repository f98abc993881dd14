// The carry-over inside the copy-writer: a file with nested bookmarks,
// named destinations and internal links is written with new page objects,
// and qpdf finds every bookmark and link on the page that shows its target.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "pdf/bookmarks.h"
#include "pdf/copy_writer.h"
#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/reader_test_support.h"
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
            const std::int64_t form = reference_number(c.state.pages[k]);
            const std::int64_t page = tree + 1 + 2 * static_cast<std::int64_t>(k), content = page + 1;
            const std::string source(get_object(c.state, form, c.user));
            const std::string annots(dict_value(source, "Annots").value_or(""));
            const std::string draw = "q /P" + std::to_string(form) + " Do Q";
            objects.push_back(ref(page).substr(0, ref(page).size() - 1) + "obj\r<</Type /Page /Parent " + ref(tree) +
                              " /MediaBox [0 0 " + geometry::short_number(c.forms[k].width) + " " +
                              geometry::short_number(c.forms[k].height) + "] /Resources <</XObject <</P" +
                              std::to_string(form) + " " + ref(form) + ">>>> /Contents " + ref(content) +
                              (annots.empty() ? "" : " /Annots " + annots) + ">>\rendobj");
            objects.push_back(std::to_string(content) + " 0 obj\r<</Length " + std::to_string(draw.size()) +
                              ">>stream\r\n" + draw + "\rendstream\rendobj");
            kids += ref(page) + " ";
        }
        c.out.write_object(tree, std::to_string(tree) + " 0 obj\r<</Type /Pages /Count " +
                                     std::to_string(c.state.pages.size()) + " /Kids [" + kids + "]>>\rendobj");
        for (const auto& text : objects) c.out.write_object(std::stoll(text), text);
        return std::nullopt;
    };
}

// Three pages. Bookmarks: "One" (page 1) with children "Three" (named
// destination) and "Two" (go-to action object); "Last" (page 3). Page 1
// links to page 3 by /Dest and to page 2 by an inline go-to action.
std::string fixture() {
    test::pdf_builder b;
    const int outlines = b.reserve(), one = b.reserve(), three = b.reserve(), two = b.reserve(), last = b.reserve();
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
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(tree) + " >> /PageMode /UseOutlines");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(last) + " /Count 4 >>");
    b.set_object(one, "<< /Title (One) /Parent " + ref(outlines) + " /Dest [" + ref(pages[0]) + " /XYZ 0 500 0] /Next " +
                          ref(last) + " /First " + ref(three) + " /Last " + ref(two) + " /Count 2 >>");
    b.set_object(three, "<< /Title (Three) /Parent " + ref(one) + " /Dest (third) /Next " + ref(two) + " >>");
    b.set_object(two, "<< /Title (Two) /Parent " + ref(one) + " /A " + ref(action) + " /Prev " + ref(three) + " >>");
    b.set_object(last, "<< /Title (Last) /Parent " + ref(outlines) + " /Dest [" + ref(pages[2]) + " /Fit] /Prev " +
                           ref(one) + " >>");
    b.set_object(link_dest, "<< /Type /Annot /Subtype /Link /Rect [10 10 110 30] /Border [0 0 0] /Dest [" +
                                ref(pages[2]) + " /Fit] >>");
    b.set_object(link_action, "<< /Type /Annot /Subtype /Link /Rect [10 40 110 60] /Border [0 0 0] /A << /S /GoTo /D [" +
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

// An object qpdf shows inline or by reference, resolved.
const test::json_value& resolved(const test::json_value& doc, const test::json_value& v) {
    return v.type == test::json_value::kind::string ? test::qpdf_object(doc, v.text) : v;
}

// The links of the written file through `qpdf --json`, each target checked
// against the new page objects' numbers, which are also the pages qpdf lists.
std::vector<std::string> links_through_qpdf(const std::filesystem::path& file, const std::vector<std::string>& new_pages) {
    std::vector<std::string> links;
    const auto doc = test::qpdf_json(file);
    EXPECT_TRUE(doc.has_value());
    if (!doc) return links;
    const test::json_value& pages = (*doc)["pages"];
    EXPECT_EQ(pages.items.size(), new_pages.size());
    for (std::size_t k = 0; k < pages.items.size() && k < new_pages.size(); ++k)
        EXPECT_EQ(pages.items[k]["object"].text, new_pages[k]) << k;
    auto position = [&](const std::string& target) {
        for (std::size_t k = 0; k < new_pages.size(); ++k)
            if (new_pages[k] == target) return static_cast<int>(k) + 1;
        return 0;
    };
    for (std::size_t k = 0; k < new_pages.size(); ++k) {
        const test::json_value& page = test::qpdf_object(*doc, new_pages[k]);
        for (const test::json_value& item : resolved(*doc, page["/Annots"]).items) {
            const test::json_value& annot = resolved(*doc, item);
            if (annot["/Subtype"].text != "/Link") continue;
            const test::json_value* dest = &resolved(*doc, annot["/Dest"]);
            if (dest->is_null()) dest = &resolved(*doc, resolved(*doc, annot["/A"])["/D"]);
            const std::string target = dest->items.empty() ? std::string() : dest->items[0].text;
            links.push_back(std::to_string(k + 1) + ">" + std::to_string(position(target)));
        }
    }
    return links;
}

written write_through_carry_over(const std::string& source, const test::temp_folder& folder, bool ignore_bookmarks) {
    test::read_result r;
    test::analyze_file(r, source);
    EXPECT_TRUE(r.ok);
    carry_over carry(r.state, r.port);
    if (!ignore_bookmarks) {
        carry.get_dests(true);
        carry.import_bm();
    }
    const std::int64_t tree = r.state.last_obj + 1;
    std::vector<std::string> new_pages;
    for (std::size_t k = 0; k < r.state.pages.size(); ++k)
        new_pages.push_back(ref(tree + 1 + 2 * static_cast<std::int64_t>(k)));
    carry.set_mapping(page_mapping::one_to_one(r.state.pages, new_pages));
    link_options links;
    links.rectangle = resize_link_shift(resize_link_fields{"10", "", ""});
    carry.set_link_options(links);

    copy_writer_options options;
    options.catalog = bookmark_keeping_catalog(1);
    options.ignore_bookmarks = ignore_bookmarks;
    options.copy_object = [&carry](std::int64_t n, std::string_view text) { return carry.copy_object(n, text); };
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
    for (auto it = std::sregex_iterator(outline.begin(), outline.end(), item); it != std::sregex_iterator(); ++it)
        w.bookmarks.push_back((*it)[1].str() + " " + (*it)[2].str());

    // The links, read back from the output.
    test::read_result back;
    test::analyze_file(back, test::read_bytes(out));
    EXPECT_TRUE(back.ok);
    const std::string first_page(get_object(back.state, reference_number(back.state.pages[0]), back.port));
    for (std::string_view annot : array_items(dict_value(first_page, "Annots").value_or(""))) {
        const std::string link(get_object(back.state, reference_number(annot), back.port));
        std::string_view dest = dict_value(link, "Dest").value_or("");
        if (dest.empty()) dest = dict_value(dict_value(link, "A").value_or(""), "D").value_or("");
        const auto items = array_items(dest);
        int page = 0;
        for (std::size_t k = 0; !items.empty() && k < back.state.pages.size(); ++k)
            if (reference_number(items[0]) == reference_number(back.state.pages[k])) page = static_cast<int>(k) + 1;
        w.link_pages.push_back(page);
        EXPECT_NE(link.find("/Rect[38.35 "), std::string::npos) << link;
    }
    w.qpdf_links = links_through_qpdf(out, new_pages);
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

TEST(carry_over_output, damaged_files_neither_crash_nor_hang) {
    // Bytes of the fixture overwritten at random: every part of the
    // carry-over runs on whatever the reader still takes.
    const std::string source = fixture();
    base::random_source random(20261217);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = source;
        const int edits = static_cast<int>(random.in_range(1, 8));
        for (int e = 0; e < edits; ++e) {
            const auto at = static_cast<std::size_t>(random.in_range(0, static_cast<std::int64_t>(damaged.size()) - 1));
            static const char bytes[] = "[]<>()/ 0R9\n";
            damaged[at] = bytes[random.in_range(0, sizeof bytes - 2)];
        }
        base::silent_user_port user;
        reader_state state;
        state.mb = damaged;
        blank(state);
        if (!analyze(state, user)) continue;
        carry_over carry(state, user);
        carry.get_dests(true);
        carry.import_bm();
        EXPECT_EQ(carry.bmd.size(), carry.bmp.size());
        EXPECT_EQ(carry.dest_names.size(), carry.dest_objects.size());
        carry.set_mapping(page_mapping::one_to_one(state.pages, {"90 0 R", "91 0 R", "92 0 R"}));
        link_options links;
        links.rectangle = scale_link_factors(0.5, 2);
        links.pages = link_pages::even;
        carry.set_link_options(links);
        for (std::int64_t n = 1; n <= state.last_obj; ++n) {
            const std::string text(get_object(state, n, user));
            carry.copy_object(n, text);
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
