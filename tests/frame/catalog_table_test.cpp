// What of the catalog each kind of output keeps, through the step words of
// every kind: a source whose catalog holds every entry producers write, read
// back by qpdf. qpdf's own page copy stands beside it: `--pages . 1 --`
// keeps every entry, `--empty --pages` only /Type, /Pages and the page
// labels it makes of its own.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "pdf/page/catalog_table.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

using pdf::output_kind;

// Every entry of the source's catalog, with the name trees of its /Names
// as "Names/...".
const std::set<std::string> every_key = {"AF",
                                         "Collection",
                                         "Lang",
                                         "MarkInfo",
                                         "Metadata",
                                         "Names",
                                         "Names/EmbeddedFiles",
                                         "Names/JavaScript",
                                         "OCProperties",
                                         "Outlines",
                                         "OutputIntents",
                                         "PageLabels",
                                         "PageLayout",
                                         "PageMode",
                                         "Pages",
                                         "Perms",
                                         "PieceInfo",
                                         "Legal",
                                         "StructTreeRoot",
                                         "Threads",
                                         "Type",
                                         "ViewerPreferences",
                                         "ZaUnknownKey"};

std::string every_key_pdf() {
    test::pdf_builder b;
    std::vector<int> pages;
    for (int k = 0; k < 4; ++k) pages.push_back(b.add_page(test::page_spec{}));
    const std::string page1 = std::to_string(pages[0]) + " 0 R";
    const int outlines = b.reserve();
    const int item = b.add_object("<< /Title (One) /Parent " + std::to_string(outlines) + " 0 R /Dest [" +
                                  page1 + " /Fit] >>");
    const std::string item_ref = std::to_string(item) + " 0 R";
    b.set_object(outlines, "<< /Type /Outlines /First " + item_ref + " /Last " + item_ref + " /Count 1 >>");
    const int element = b.reserve();
    const int tree = b.add_object("<< /Type /StructTreeRoot /K [" + std::to_string(element) + " 0 R] >>");
    b.set_object(element,
                 "<< /Type /StructElem /S /P /P " + std::to_string(tree) + " 0 R /Pg " + page1 + " >>");
    const int layer = b.add_object("<< /Type /OCG /Name (Layer) >>");
    const std::string layer_ref = std::to_string(layer) + " 0 R";
    const int metadata =
        b.add_stream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    const int data = b.add_stream("/Type /EmbeddedFile", "hello");
    const int file =
        b.add_object("<< /Type /Filespec /F (a.txt) /UF (a.txt) /AFRelationship /Data /EF << /F " +
                     std::to_string(data) + " 0 R >> >>");
    const std::string file_ref = std::to_string(file) + " 0 R";
    const int thread = b.reserve();
    const int bead = b.reserve();
    const std::string bead_ref = std::to_string(bead) + " 0 R";
    b.set_object(thread, "<< /Type /Thread /F " + bead_ref + " >>");
    b.set_object(bead, "<< /Type /Bead /T " + std::to_string(thread) + " 0 R /N " + bead_ref + " /V " +
                           bead_ref + " /P " + page1 + " /R [0 0 10 10] >>");
    b.set_catalog_extra(
        "/Lang (en-GB) /MarkInfo << /Marked true >> /StructTreeRoot " + std::to_string(tree) +
        " 0 R /ViewerPreferences << /DisplayDocTitle true >> /PageMode /UseOutlines /PageLayout "
        "/TwoColumnLeft"
        " /OCProperties << /OCGs [" +
        layer_ref + "] /D << /ON [" + layer_ref + "] /Order [" + layer_ref +
        "] >> >> /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (FOGRA39) >>]"
        " /Metadata " +
        std::to_string(metadata) + " 0 R /AF [" + file_ref +
        "] /Names << /EmbeddedFiles << /Names [(a.txt) " + file_ref +
        "] >> /JavaScript << /Names [(js) << /S /JavaScript /JS (1) >>] >> >> /Threads [" +
        std::to_string(thread) +
        " 0 R] /Perms << >> /Legal << >> /Collection << /Type /Collection /View /D >>"
        " /PieceInfo << /Orvane << /LastModified (D:20240101000000Z) /Private (x) >> >> /ZaUnknownKey 42"
        " /Outlines " +
        std::to_string(outlines) + " 0 R /PageLabels << /Nums [0 << /S /D >>] >>");
    return b.build();
}

// The catalog's keys as qpdf reads the file, with the name trees of /Names.
std::set<std::string> catalog_keys(const std::filesystem::path& file) {
    std::set<std::string> keys;
    const auto doc = test::qpdf_json_pages(file);
    if (!doc) return {"(qpdf cannot read it)"};
    const test::json_value& root = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
    for (const std::string& key : root.keys) keys.insert(key.substr(1));
    const test::json_value& names = test::qpdf_resolved(*doc, root["/Names"]);
    for (const std::string& key : names.keys) keys.insert("Names/" + key.substr(1));
    return keys;
}

// What the table says an output of `kind` holds of the source's catalog.
std::set<std::string> expected_keys(output_kind kind, bool ignore_bookmarks) {
    std::set<std::string> keys;
    for (const std::string& key : every_key) {
        const std::string top = key.substr(0, key.find('/'));
        const pdf::catalog_fate fate = pdf::catalog_key_fate(top, kind);
        if (fate == pdf::catalog_fate::dropped) continue;
        if (fate == pdf::catalog_fate::outline_rule && ignore_bookmarks) continue;
        keys.insert(key);
    }
    return keys;
}

std::string listed(const std::set<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : " ") + key;
    return text;
}

struct step_case {
    const char* word;
    const char* line;
    output_kind kind;
    // Carries the outline whatever Ignore Bookmarks says: blank pages move
    // no page of the source; document pages and combine keep their first
    // input's catalog.
    bool keeps_outline = false;
};

TEST(CatalogTable, EveryKindOfOutputKeepsWhatTheTableSays) {
    const std::vector<step_case> cases = {
        {"pagebox", "leftm~5|rightm~5", output_kind::pages_kept},
        {"opacity", "stroke_opacity_value~50|fill_opacity_value~50", output_kind::pages_kept},
        {"bookmarks", "bookmark_box~1\tCover", output_kind::pages_kept},
        {"page_labels", "", output_kind::pages_kept},
        {"color_strip", "", output_kind::pages_remapped},
        {"shapes", "", output_kind::pages_remapped},
        {"scale", "s_width~400", output_kind::pages_remapped},
        {"resize", "", output_kind::pages_remapped},
        {"rotate", "", output_kind::pages_remapped},
        {"join", "", output_kind::pages_remapped},
        {"add_text", "", output_kind::pages_remapped},
        {"blank_page", "vblanks~1|vpage~1", output_kind::pages_remapped, true},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2,1,3-4", output_kind::pages_remapped, true},
        {"page", "even_odd~0,0,0,1,0,0,0,0,0", output_kind::pages_remapped, true},
        {"combine", "", output_kind::pages_remapped, true},
        {"single_copy", "", output_kind::pages_imposed},
        {"ups", "", output_kind::pages_imposed},
        {"tile", "", output_kind::pages_imposed},
        {"signature", "", output_kind::pages_imposed},
        {"ss_perfect", "", output_kind::pages_imposed},
        {"centre_pin", "", output_kind::pages_imposed},
        {"gang", "", output_kind::pages_imposed},
        {"opa_marks", "", output_kind::pages_imposed},
        {"split", "", output_kind::pages_imposed},
        {"duplicate", "times~2", output_kind::pages_imposed},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    const std::string source = every_key_pdf();
    const auto in = dir / "every_key.pdf";
    test::write_bytes(in, source);
    ASSERT_EQ(catalog_keys(in), every_key);

    // qpdf beside it.
    const auto qpdf_kept = dir / "qpdf_kept.pdf";
    const auto qpdf_empty = dir / "qpdf_empty.pdf";
    EXPECT_EQ(
        test::run_program({"qpdf", in.string(), "--pages", ".", "1", "--", qpdf_kept.string()}).exit_code, 0);
    EXPECT_EQ(test::run_program({"qpdf", "--empty", "--pages", in.string(), "1", "--", qpdf_empty.string()})
                  .exit_code,
              0);
    EXPECT_EQ(listed(catalog_keys(qpdf_kept)), listed(every_key));
    EXPECT_EQ(listed(catalog_keys(qpdf_empty)), "PageLabels Pages Type");

    int k = 0;
    for (const bool ignore : {false, true}) {
        for (const step_case& c : cases) {
            const std::string label =
                std::string(c.word) + " " + c.line + (ignore ? ", bookmarks ignored" : "");
            const auto folder = dir / std::to_string(++k);
            std::filesystem::create_directories(folder);
            std::vector<std::filesystem::path> files = {folder / "every_key.pdf"};
            test::write_bytes(files[0], source);
            if (std::string_view(c.word) == "combine") {
                files.push_back(folder / "again.pdf");
                test::write_bytes(files[1], source);
            }
            test::recording_user_port user;
            user.answers = {true, true, true};
            scripts::menu_options menu;
            menu.ignore_bookmarks = ignore;
            const auto run = scripts::run_step_on_each(tools, c.word, c.line, files, user,
                                                       scripts::last_engine::freed, menu);
            ASSERT_EQ(run.error, "") << label;
            ASSERT_FALSE(run.reports.empty()) << label;
            if (!run.reports[0].ok) {
                ADD_FAILURE() << label << ": " << run.reports[0].text;
                continue;
            }
            const auto out = run.reports[0].output;
            EXPECT_QPDF_CHECK_OK(out);
            EXPECT_EQ(listed(catalog_keys(out)), listed(expected_keys(c.kind, ignore && !c.keeps_outline)))
                << label;
        }
    }
}

// The table itself: a structure tree and threads stay only where every page
// stays the page it was; the outline is the user's to leave out where pages
// move, and gone from sheets; the page tree is the source's only where its
// pages are kept; a key the table does not list is kept by every output.
TEST(CatalogTable, FatesByKeyAndKindOfOutput) {
    using enum pdf::catalog_fate;
    struct row {
        const char* key;
        pdf::catalog_fate kept, remapped, imposed;
    };
    const row rows[] = {
        {"StructTreeRoot", kept, dropped, dropped},
        {"Threads", kept, dropped, dropped},
        {"Outlines", rebuilt, outline_rule, dropped},
        {"Pages", kept, rebuilt, rebuilt},
        {"PageLabels", rebuilt, rebuilt, rebuilt},
        {"Names", rebuilt, rebuilt, rebuilt},
        {"Lang", kept, kept, kept},
        {"ZaUnknownKey", kept, kept, kept},
    };
    for (const row& r : rows) {
        EXPECT_EQ(pdf::catalog_key_fate(r.key, output_kind::pages_kept), r.kept) << r.key;
        EXPECT_EQ(pdf::catalog_key_fate(r.key, output_kind::pages_remapped), r.remapped) << r.key;
        EXPECT_EQ(pdf::catalog_key_fate(r.key, output_kind::pages_imposed), r.imposed) << r.key;
    }
    EXPECT_EQ(pdf::name_tree_fate("Dests"), rebuilt);
    EXPECT_EQ(pdf::name_tree_fate("EmbeddedFiles"), rebuilt);
    EXPECT_EQ(pdf::name_tree_fate("JavaScript"), kept);
}

}  // namespace
}  // namespace orvane
