// The stamping tools' profile of the one reader and copy-writer: the same
// reading as every tool, the page tree above the tool's own objects, and the
// outline carried over, left out, or copied as it stands.

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "base/limits.h"
#include "geometry/number_text.h"
#include "pdf/carry/copy_carry.h"
#include "pdf/carry/stamp_profile.h"
#include "pdf/hand_pdf.h"
#include "pdf/lexer.h"
#include "pdf/library/pdf_library.h"
#include "pdf/object_text.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer_test_support.h"
#include "support/object_texts.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/reference_texts.h"

using namespace orvane;
using namespace orvane::pdf;

namespace {

std::string ref(std::int64_t n) { return std::to_string(n) + " 0 R"; }

// Three pages of 300 x 400 pt, the first holding annotation `link`.
std::vector<int> three_pages_linked(test::pdf_builder& b, int link) {
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 300, 400};
        if (i == 0) p.extra = "/Annots [" + ref(link) + "]";
        pages.push_back(b.add_page(p));
    }
    return pages;
}

// Three pages with an outline ("One" to page 1, "Last" to page 3 by a named
// destination) and a link on page 1 to page 3.
std::string outline_fixture(bool cyclic = false) {
    test::pdf_builder b;
    const int outlines = b.reserve(), one = b.reserve(), last = b.reserve(), link = b.reserve();
    const std::vector<int> pages = three_pages_linked(b, link);
    const int named = b.add_object("<< /D [" + ref(pages[2]) + " /Fit] >>");
    const int tree = b.add_object("<< /Names [(end) " + ref(named) + "] >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(tree) +
                        " >> /StructTreeRoot " + ref(named));
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(last) + " /Count 2 >>");
    b.set_object(one, "<< /Title (One) /Parent " + ref(outlines) + " /Dest [" + ref(pages[0]) +
                          " /XYZ 0 400 0] /Next " + ref(last) + " >>");
    b.set_object(last, "<< /Title (Last) /Parent " + ref(outlines) + " /Dest (end) /Prev " + ref(one) +
                           (cyclic ? " /Next " + ref(one) : std::string()) + " >>");
    b.set_object(link, "<< /Type /Annot /Subtype /Link /Rect [10 10 110 30] /Border [0 0 0] /Dest [" +
                           ref(pages[2]) + " /Fit] >>");
    return b.build();
}

std::string rotated_fixture() {
    test::pdf_builder b;
    b.set_root_attributes("/MediaBox [0 0 595 842] /Rotate 90");
    b.add_page({});
    test::page_spec own;
    own.media = test::box{0, 0, 612, 792};
    own.rotate = 180;
    b.add_page(own);
    return b.build();
}

// A classic table whose /XRefStm lists the page tree and the page, kept in
// an object stream.
std::string hybrid_fixture() {
    auto row = [](std::int64_t offset, int generation, char type) {
        char line[32];
        std::snprintf(line, sizeof line, "%010lld %05d %c \n", static_cast<long long>(offset), generation,
                      type);
        return std::string(line);
    };
    test::hand_pdf h;
    const auto one = h.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const auto four = h.add(4, "<< /Length 15 >>\nstream\n0 0 m 50 50 l S\nendstream");
    const auto five =
        h.add_object_stream(5,
                            {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 250 150] >>"},
                             {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"}},
                            true);
    const auto stm = static_cast<std::int64_t>(h.bytes.size());
    h.add_xref_stream(6, {{2, 5, 0}, {2, 5, 1}}, "/Index [2 2] /Size 7");
    const auto table = static_cast<std::int64_t>(h.bytes.size());
    h.bytes += "xref\n0 7\n" + row(0, 65535, 'f') + row(one, 0, 'n') + row(0, 0, 'f') + row(0, 0, 'f') +
               row(four, 0, 'n') + row(five, 0, 'n') + row(stm, 0, 'n') +
               "trailer\n<< /Size 7 /Root 1 0 R /XRefStm " + std::to_string(stm) + " >>\n";
    h.startxref(table);
    return h.bytes;
}

struct named_fixture {
    std::string name;
    std::string bytes;
};

std::vector<named_fixture> fixtures() {
    const std::string outline = outline_fixture();
    return {{"classic", outline},
            {"xref stream", test::to_form(outline, test::pdf_form::xref_stream)},
            {"object streams", test::to_form(outline, test::pdf_form::object_streams)},
            {"hybrid", hybrid_fixture()},
            {"inherited rotation", rotated_fixture()},
            {"cyclic outline", outline_fixture(true)}};
}

}  // namespace

TEST(stamp_profile, reads_every_fixture_as_the_one_reader_does) {
    for (const auto& f : fixtures()) {
        SCOPED_TRACE(f.name);
        test::read_result plain, stamp;
        test::analyze_file(plain, f.bytes);
        stamp.state.options = stamp_reader_options();
        test::analyze_file(stamp, f.bytes);
        ASSERT_TRUE(plain.ok);
        ASSERT_TRUE(stamp.ok);
        EXPECT_EQ(test::texts_of(stamp.state.pages), test::texts_of(plain.state.pages));
        EXPECT_EQ(stamp.state.page_dim, plain.state.page_dim);
        EXPECT_EQ(test::content_lists_of(stamp.state.cxstream), test::content_lists_of(plain.state.cxstream));
        EXPECT_EQ(stamp.state.last_obj, plain.state.last_obj);
        EXPECT_EQ(stamp.port.messages, plain.port.messages);
        EXPECT_FALSE(stamp.state.pages.empty());
    }
    test::read_result turned;
    turned.state.options = stamp_reader_options();
    test::analyze_file(turned, rotated_fixture());
    ASSERT_EQ(turned.state.page_dim.size(), 2u);
    EXPECT_EQ(turned.state.page_dim[0].text(), "0 0 842 595");  // the root's quarter turn reaches the page
}

TEST(stamp_profile, the_highest_number_stays_the_files_own) {
    const std::string content = "<< /Length 15 >>\nstream\n0 0 m 50 50 l S\nendstream";
    const std::string file =
        test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                           {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
                           {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 6 0 R >>"},
                           {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"},
                           {5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"},
                           {6, content},
                           {40, "<< /Filler true >>"}},
                          1);
    test::read_result r;
    r.state.options = stamp_reader_options();
    test::analyze_file(r, file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.state.last_obj, 40);
    EXPECT_EQ(test::content_lists_of(r.state.cxstream),
              (std::vector<std::vector<std::int64_t>>{{6}, {}, {}}));
}

namespace {

struct stamp_written {
    std::string catalog;
    std::vector<std::string> bookmarks;  // "title page"
    std::string link;                    // the link annotation as written
    std::string link_rect;               // its /Rect, blanks removed
    // Through qpdf: the pages, those of them that draw the tool's form /P,
    // and the page the first page's first link leads to (1-based, 0 for none).
    std::size_t pages = 0, tool_pages = 0;
    int link_page = 0;
    // How often the run read the source's named destinations (the most
    // of any source's), and the sources it read.
    std::size_t name_readings = 0;
    std::size_t sources = 1;
};

void read_written(const std::filesystem::path& out, stamp_written& w);

// Writes the fixture through the profile, the tool's pages drawing the
// forms: new page k that of source page k, or with `shown` that of source
// page shown[k] (prepare_stamp_carry).
stamp_written write_stamped(const std::string& source, stamp_tool tool, stamp_bookmarks bookmarks,
                            const std::vector<std::int64_t>& shown = {}) {
    test::temp_folder folder;
    test::read_result r;
    r.state.options = stamp_reader_options();
    test::analyze_file(r, source);
    EXPECT_TRUE(r.ok);
    stamp_written w;
    const std::int64_t tree = new_page_tree(r.state, stamp_writer_options(tool, bookmarks).catalog).number;
    std::vector<std::size_t> drawn;
    for (std::size_t k = 0; k < (shown.empty() ? r.state.pages.size() : shown.size()); ++k)
        drawn.push_back(shown.empty() ? k : static_cast<std::size_t>(shown[k]));
    const reference_run new_pages = sheet_numbers::from(tree + 1, drawn.size()).pages;
    copy_carry carry(r.state, r.port);
    prepare_stamp_carry(carry, bookmarks, r.state, new_pages, r.port, shown);
    copy_writer_options options = stamp_writer_options(tool, bookmarks);
    options.copy_object = stamp_copy_object(carry, bookmarks);
    const tool_phase phase = [tree, &drawn](tool_phase_context& c) -> std::optional<std::string> {
        std::string kids;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            kids += ref(tree + 1 + 2 * static_cast<std::int64_t>(k)) + " ";
        test::add_object_text(c.out, std::to_string(tree) + " 0 obj\r<</Type /Pages /Count " +
                                         std::to_string(drawn.size()) + " /Kids [" + kids + "]>>\rendobj");
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const std::int64_t form = c.state.pages[drawn[k]].number;
            const std::int64_t page = tree + 1 + 2 * static_cast<std::int64_t>(k);
            const std::string source(get_object(c.state, form, c.user));
            const std::string annots(dict_value(source, "Annots").value_or(""));
            const std::string draw = "q /P Do Q";
            const geometry::rect& box = c.forms[drawn[k]];
            test::add_object_text(c.out, std::to_string(page) + " 0 obj\r<</Type /Page /Parent " + ref(tree) +
                                             " /MediaBox [0 0 " + geometry::short_number(box.width()) + " " +
                                             geometry::short_number(box.height()) +
                                             "] /Resources <</XObject <</P " + ref(form) + ">>>> /Contents " +
                                             ref(page + 1) + (annots.empty() ? "" : " /Annots " + annots) +
                                             ">>\rendobj");
            test::add_object_text(c.out, std::to_string(page + 1) + " 0 obj\r<</Length " +
                                             std::to_string(draw.size()) + ">>stream\r\n" + draw +
                                             "\rendstream\rendobj");
        }
        return std::nullopt;
    };
    bool filter_warning = false;
    const auto out = folder / "out.pdf";
    const copy_result result = write_copy(out, r.state, options, phase, r.port, filter_warning);
    EXPECT_TRUE(result.written) << result.error;
    w.name_readings = r.state.named_destination_readings;
    read_written(out, w);
    return w;
}

// What `out` holds, read back by qpdf, mutool and the house reader.
void read_written(const std::filesystem::path& out, stamp_written& w) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto doc = test::qpdf_json(out);
    EXPECT_TRUE(doc.has_value());
    if (doc) {
        using test::qpdf_resolved;
        const std::vector<std::string> pages = test::qpdf_pages(*doc);
        w.pages = pages.size();
        for (const std::string& page : pages) {
            const test::json_value& resources =
                qpdf_resolved(*doc, test::qpdf_object(*doc, page)["/Resources"]);
            if (qpdf_resolved(*doc, resources["/XObject"]).has("/P")) ++w.tool_pages;
        }
        const test::json_value& annots =
            pages.empty() ? test::json_value{}
                          : qpdf_resolved(*doc, test::qpdf_object(*doc, pages[0])["/Annots"]);
        if (!annots.items.empty())
            w.link_page = test::destination_page(*doc, qpdf_resolved(*doc, annots.items[0])["/Dest"]);
    }

    test::read_result back;
    test::analyze_file(back, test::read_bytes(out));
    EXPECT_TRUE(back.ok);
    w.catalog = back.state.root_object;
    const std::string outline = test::run_program({"mutool", "show", out.string(), "outline"}).output;
    const std::regex item("\"([^\"]*)\"\t#page=([0-9]+)");
    for (auto it = std::sregex_iterator(outline.begin(), outline.end(), item); it != std::sregex_iterator();
         ++it)
        w.bookmarks.push_back((*it)[1].str() + " " + (*it)[2].str());
    const std::string first(get_object(back.state, back.state.pages[0].number, back.port));
    const auto annots = array_items(dict_value(first, "Annots").value_or(""));
    if (!annots.empty()) {
        w.link = std::string(get_object(back.state, reference_number(annots[0]), back.port));
        for (char c : dict_value(w.link, "Rect").value_or(""))
            if (c != ' ') w.link_rect += c;
    }
}

// The same source written by the library's document pages (new page k
// that of source page k, or with `shown` of source page shown[k]) or by
// its combine (`combined`: the source's pages, then a second reading's),
// each import's readings of its names counted.
stamp_written write_through_library(const std::string& source, bool combined,
                                    const std::vector<std::int64_t>& shown) {
    test::temp_folder folder;
    const auto in = folder / "in.pdf", out = folder / "out.pdf";
    test::write_bytes(in, source);
    stamp_written w;
    pdf_library_document doc;
    EXPECT_TRUE(doc.create_new(out));
    EXPECT_TRUE(doc.open_import(in).result);
    if (combined) {
        EXPECT_TRUE(doc.import_file(1));
        EXPECT_TRUE(doc.open_import(in).result);
        EXPECT_TRUE(doc.import_file(doc.output_page_count() + 1));
    } else if (shown.empty()) {
        EXPECT_TRUE(doc.import_file(1));
    } else {
        for (const std::int64_t page : shown) EXPECT_TRUE(doc.import_page(static_cast<int>(page) + 1));
    }
    const library_result closed = doc.close_file();
    EXPECT_TRUE(closed) << closed.message;
    const std::vector<std::size_t>& readings = doc.name_readings();
    w.name_readings = readings.empty() ? 0 : *std::max_element(readings.begin(), readings.end());
    w.sources = readings.size();
    read_written(out, w);
    return w;
}

}  // namespace

TEST(stamp_profile, outline_carried_over_to_the_tool_pages) {
    for (const auto& f : fixtures()) {
        if (f.name != "classic" && f.name != "object streams" && f.name != "cyclic outline") continue;
        SCOPED_TRACE(f.name);
        const stamp_written w = write_stamped(f.bytes, stamp_tool::add_text, {});
        // The catalog's page tree is the tool's: its pages draw the forms.
        EXPECT_EQ(w.pages, 3u);
        EXPECT_EQ(w.tool_pages, 3u);
        EXPECT_NE(w.catalog.find("/Outlines"), std::string::npos);
        EXPECT_EQ(w.catalog.find("/StructTreeRoot"), std::string::npos);
        // mutool lists no outline that loops back on itself.
        if (f.name != "cyclic outline") {
            EXPECT_EQ(w.bookmarks, (std::vector<std::string>{"One 1", "Last 3"}));
        }
        // The link leads to the new third page; its rectangle stays.
        EXPECT_EQ(w.link_page, 3) << w.link;
        EXPECT_EQ(w.link_rect, "[101011030]") << w.link;
    }
}

TEST(stamp_profile, outline_left_out_when_ignored_or_in_quantity_mode) {
    const std::string source = outline_fixture();
    const stamp_written ignored = write_stamped(source, stamp_tool::add_text, {true, false});
    EXPECT_EQ(ignored.catalog.find("/Outlines"), std::string::npos);
    EXPECT_TRUE(ignored.bookmarks.empty());

    // Quantity mode: the catalog drops the outline and its items are copied
    // as they stand, still naming the source pages.
    const stamp_written quantity = write_stamped(source, stamp_tool::shapes, {false, true});
    EXPECT_EQ(quantity.pages, 3u);
    EXPECT_EQ(quantity.tool_pages, 3u);
    EXPECT_EQ(quantity.catalog.find("/Outlines"), std::string::npos);
    EXPECT_EQ(quantity.link_page, 3) << quantity.link;
}

TEST(stamp_profile, no_stamping_tool_draws_the_annotations_into_its_forms) {
    // Every stamping tool keeps each page's /Annots on its new page: drawn
    // into the form as well, they would print twice.
    EXPECT_FALSE(stamp_writer_options(stamp_tool::add_text, {}).forms.draw_annotations);
    EXPECT_FALSE(stamp_writer_options(stamp_tool::variable_data, {}, reference{3, 0}).forms.draw_annotations);
    EXPECT_FALSE(stamp_writer_options(stamp_tool::shapes, {}).forms.draw_annotations);
}

TEST(stamp_profile, catalog_points_at_the_tool_tree) {
    // A catalog with an outline, a structure tree and a page mode, read as
    // every tool reads it.
    test::pdf_builder b;
    b.add_page({});
    const int outlines = b.add_object("<< /Type /Outlines /Count 0 >>");
    const int structure = b.add_object("<< /Type /StructTreeRoot >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R /StructTreeRoot " +
                        std::to_string(structure) + " 0 R /PageMode /UseOutlines");
    test::read_pages r;
    test::read_with_pages(r, b.build());
    ASSERT_TRUE(r.read.ok);
    const std::int64_t catalog = catalog_reference(r.read.state)->number;
    // What the rewritten catalog holds, read back as a value.
    const auto rewritten = [&](const copy_writer_options& o) {
        const std::string text = new_root(r.read.state, catalog, o.catalog, o.ignore_bookmarks, r.read.port);
        return pdf_object::parse_owned(std::string(object_value(text)));
    };
    // Add text reserves its tree after its own objects; the catalog names it.
    const copy_writer_options kept =
        stamp_writer_options(stamp_tool::add_text, {false, false}, reference{46, 0});
    const pdf_object with_outline = rewritten(kept);
    EXPECT_EQ(with_outline.get("Pages")->source(), "46 0 R");
    EXPECT_EQ(with_outline.get("Outlines")->source(), std::to_string(outlines) + " 0 R");
    EXPECT_FALSE(with_outline.has("StructTreeRoot"));
    EXPECT_TRUE(with_outline.get("PageMode")->is_name("UseOutlines"));
    for (const stamp_bookmarks bookmarks : {stamp_bookmarks{true, false}, stamp_bookmarks{false, true}}) {
        const pdf_object dropped =
            rewritten(stamp_writer_options(stamp_tool::add_text, bookmarks, reference{46, 0}));
        EXPECT_EQ(dropped.get("Pages")->source(), "46 0 R");
        EXPECT_FALSE(dropped.has("Outlines"));
        EXPECT_FALSE(dropped.has("StructTreeRoot"));
        // No outline: no bookmarks panel opened on none.
        EXPECT_FALSE(dropped.has("PageMode"));
    }
    reader_state state;
    state.last_obj = 39;
    // Without a reserved tree the catalog names the first name the copy
    // gives its own objects, apart from the source's numbers.
    const copy_writer_options shapes = stamp_writer_options(stamp_tool::shapes, {});
    EXPECT_EQ(new_page_tree(state, shapes.catalog).number, names_after_source(state).next_number());
    EXPECT_GT(new_page_tree(state, shapes.catalog).number, base::limits::max_source_object_number);
    const copy_writer_options reserved =
        stamp_writer_options(stamp_tool::variable_data, {}, reference{52, 0});
    EXPECT_EQ(new_page_tree(state, reserved.catalog).number, 52);
    EXPECT_EQ(new_object_names(state, reserved).next_number(), 53);
}

namespace {

// Three pages, and a name tree of `names` names in leaves of a thousand
// under one root, name k leading to page k % 3 + 1. The outline names
// n00000 (page 1) and n00002 (page 3), the link on page 1 names n00001
// (page 2) and the catalog opens at n00005 (page 3): each asks the names.
std::string long_tree_fixture(int names) {
    test::pdf_builder b;
    const int outlines = b.reserve(), one = b.reserve(), last = b.reserve(), link = b.reserve();
    const std::vector<int> pages = three_pages_linked(b, link);
    const auto name = [](int k) {
        char text[16];
        std::snprintf(text, sizeof text, "n%05d", k);
        return std::string(text);
    };
    constexpr int per_leaf = 1000;
    std::string kids;
    for (int first = 0; first < names; first += per_leaf) {
        const int end = std::min(names, first + per_leaf);
        std::string pairs;
        for (int k = first; k < end; ++k)
            pairs += "(" + name(k) + ") [" + ref(pages[static_cast<std::size_t>(k % 3)]) + " /Fit]\r\n";
        kids += ref(b.add_object("<< /Limits [(" + name(first) + ") (" + name(end - 1) + ")]\n/Names [" +
                                 pairs + "] >>")) +
                " ";
    }
    const int tree = b.add_object("<< /Kids [" + kids + "] >>");
    b.set_catalog_extra("/Outlines " + ref(outlines) + " /Names << /Dests " + ref(tree) +
                        " >> % the opening action by name\r/OpenAction (n00005)");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(last) + " /Count 2 >>");
    b.set_object(one,
                 "<< /Title (One) /Parent " + ref(outlines) + " /Dest (n00000) /Next " + ref(last) + " >>");
    b.set_object(last,
                 "<< /Title (Last) /Parent " + ref(outlines) + " /Dest (n00002) /Prev " + ref(one) + " >>");
    b.set_object(link,
                 "<< /Type /Annot /Subtype /Link /Rect [10 10 110 30] /Border [0 0 0] /Dest (n00001) >>");
    return b.build();
}

}  // namespace

TEST(stamp_profile, a_long_name_tree_is_read_once_a_run) {
    // Every asker of the names (the outline, the link, the names the copy
    // keeps, the opening action and the check of what names no page) takes
    // one reading of the 50,000 names, whether the run keeps every page or
    // leaves page 3 out (the names of page 3 dropped, the item to it kept
    // with no destination, which mutool lists without a page): the copy
    // path's tools, and the library's document pages and combine, once for
    // each source.
    const std::string source = long_tree_fixture(50000);
    enum class path { stamp, document_pages, combine };
    struct run {
        path through;
        std::vector<std::int64_t> shown;
    };
    for (const run& each : {run{path::stamp, {}}, run{path::stamp, {0, 1}}, run{path::document_pages, {0, 1}},
                            run{path::combine, {}}}) {
        const bool combined = each.through == path::combine;
        SCOPED_TRACE(std::to_string(static_cast<int>(each.through)) + ": " +
                     std::to_string(each.shown.size()) + " pages");
        const stamp_written w = each.through == path::stamp
                                    ? write_stamped(source, stamp_tool::add_text, {}, each.shown)
                                    : write_through_library(source, combined, each.shown);
        EXPECT_EQ(w.name_readings, 1u);
        EXPECT_EQ(w.sources, combined ? 2u : 1u);
        EXPECT_EQ(w.pages, combined ? 6u : each.shown.empty() ? 3u : 2u);
        EXPECT_EQ(w.link_page, 2) << w.link;
        // The opening action leads to page 3, which stays or goes with it.
        EXPECT_EQ(w.catalog.find("/OpenAction") != std::string::npos, each.shown.empty()) << w.catalog;
        std::vector<std::string> bookmarks{"One 1", "Last 3"};
        if (combined) bookmarks = {"One 1", "Last 3", "One 4", "Last 6"};
        if (!each.shown.empty()) bookmarks = {"One 1"};
        EXPECT_EQ(w.bookmarks, bookmarks);
    }
}
