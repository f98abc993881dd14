// What a file of sheets says of itself in its catalog: the /Duplex its
// summary's turn names, worked by hand from the sheet's shape (a sheet
// turned over its side edge flips over an edge as long as the sheet is
// high, one tumbled over its gripper edge over one as long as it is wide;
// the longer of the two is DuplexFlipLongEdge), or none where no sheet of
// the file backs another; and the layers of the pages its sheets place.
// Read back by qpdf and pypdf.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// `count` pages of `width` x `height` points, page k drawing layer
// "Layer<k>" alone; the viewer settings name a two-sided print flipped over
// the long edge, pages 1-2 to print and no scaling.
std::string layered_pages(int count, double width, double height) {
    test::pdf_builder b;
    std::vector<int> layers;
    for (int k = 1; k <= count; ++k)
        layers.push_back(b.add_object("<< /Type /OCG /Name (Layer" + std::to_string(k) + ") >>"));
    std::string listed;
    for (const int layer : layers) listed += (listed.empty() ? "" : " ") + ref(layer);
    for (int k = 0; k < count; ++k)
        b.add_page({.media = test::box{0, 0, width, height},
                    .content = "/OC /L BDC 0 0 1 rg 10 10 " + std::to_string(40 + 10 * k) + " 100 re f EMC",
                    .extra = "/Resources << /Properties << /L " + ref(layers[static_cast<std::size_t>(k)]) +
                             " >> >>"});
    b.set_catalog_extra(
        "/ViewerPreferences << /Duplex /DuplexFlipLongEdge /PrintPageRange [1 2] /PrintScaling "
        "/None >> /OCProperties << /OCGs [" +
        listed + "] /D << /ON [" + listed + "] /Order [" + listed + "] >> >>");
    return b.build();
}

// What qpdf reads of an output: the first sheet's shape, the viewer
// settings' /Duplex, /PrintPageRange and /PrintScaling, and the layers.
std::string qpdf_read(const test::json_value& doc) {
    const test::json_value& root = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    std::string shape = "none";
    if (!pages.empty()) {
        // A sheet may take its box from its tree.
        const test::json_value* node = &test::qpdf_object(doc, pages[0]);
        for (int up = 0; up < 8 && !node->has("/MediaBox") && node->has("/Parent"); ++up)
            node = &test::qpdf_resolved(doc, (*node)["/Parent"]);
        const test::json_value& media = test::qpdf_resolved(doc, (*node)["/MediaBox"]);
        if (media.items.size() == 4) {
            const double w = media.items[2].number - media.items[0].number;
            const double h = media.items[3].number - media.items[1].number;
            shape = w > h ? "wide" : w < h ? "tall" : "square";
        }
    }
    const test::json_value& prefs = test::qpdf_resolved(doc, root["/ViewerPreferences"]);
    const auto entry = [&](const char* key) {
        const test::json_value& v = test::qpdf_resolved(doc, prefs[key]);
        if (v.type == test::json_value::kind::array) return std::string("[...]");
        return v.is_null() ? std::string("none") : v.text;
    };
    std::string layers;
    for (const test::layer_state& g : test::qpdf_layers(doc).groups)
        layers += (layers.empty() ? "" : " ") + g.name;
    return shape + " duplex " + entry("/Duplex") + " range " + entry("/PrintPageRange") + " scaling " +
           entry("/PrintScaling") + " layers " + (layers.empty() ? "none" : layers);
}

// The same by pypdf.
std::string pypdf_read(const std::filesystem::path& file) {
    const auto python = test::pypdf_python();
    if (!python) return "(no pypdf)";
    const auto r = test::run_program(
        {*python, "-c",
         "import sys, pypdf\n"
         "r = pypdf.PdfReader(sys.argv[1])\n"
         "root = r.trailer['/Root']\n"
         "mb = r.pages[0].mediabox\n"
         "w, h = float(mb.width), float(mb.height)\n"
         "vp = root.get('/ViewerPreferences')\n"
         "vp = vp.get_object() if vp is not None else {}\n"
         "def entry(k):\n"
         "    v = vp.get(k)\n"
         "    return 'none' if v is None else '[...]' if isinstance(v, list) else str(v)\n"
         "oc = root.get('/OCProperties')\n"
         "layers = ' '.join(g.get_object()['/Name'] for g in oc.get_object()['/OCGs']) if oc is not None "
         "else 'none'\n"
         "print(('wide' if w > h else 'tall' if w < h else 'square') + ' duplex ' + entry('/Duplex') + "
         "' range ' + entry('/PrintPageRange') + ' scaling ' + entry('/PrintScaling') + ' layers ' + layers, "
         "end='')\n",
         file.string()});
    return r.exit_code == 0 ? r.output : "pypdf failed: " + r.output;
}

struct sheet_case {
    const char* word;
    const char* line;
    bool wide_pages;   // eight A5 pages laid wide, else upright
    const char* turn;  // the sentence the run ends with; "" for none
    const char* read;  // what both readers read of the output
};

constexpr const char* every_layer = "Layer1 Layer2 Layer3 Layer4 Layer5 Layer6 Layer7 Layer8";

TEST(SheetCatalog, TheDuplexIsTheTurnTheSummaryNames) {
    const std::string side = "Turn over the side edge.", tumble = "Tumble over the gripper edge.";
    // Worked by hand: side turn, wide sheet: the side edge is the short
    // one; side, tall: long; tumble, tall: the gripper edge is the short
    // one; tumble, wide: long. Work and turn or tumble prints both sides
    // from one sheet, and a one-sided run backs none: no /Duplex. A tool
    // that names no turn (split) keeps the source's. No sheet is a page of
    // the source: the print range goes, the scaling stays.
    const std::vector<sheet_case> rows = {
        {"signature", "", false, "Turn over the side edge.", "wide duplex /DuplexFlipShortEdge"},
        {"signature", "", true, "Tumble over the gripper edge.", "wide duplex /DuplexFlipLongEdge"},
        {"centre_pin", "", false, "Turn over the side edge.", "wide duplex /DuplexFlipShortEdge"},
        {"centre_pin", "hor~0,1", false, "Tumble over the gripper edge.", "tall duplex /DuplexFlipShortEdge"},
        {"single_copy", "", false, "Turn over the side edge.", "tall duplex /DuplexFlipLongEdge"},
        {"single_copy", "duplex~0", false, "", "tall duplex none"},
        {"ups", "", false, "Turn over the side edge.", "tall duplex /DuplexFlipLongEdge"},
        {"ups", "turn~1", false, "Turn over the side edge.", "tall duplex none"},
        {"ups", "tumble~1", false, "Tumble over the gripper edge.", "tall duplex none"},
        {"tile", "duplex~1", false, "Turn over the side edge.", "tall duplex /DuplexFlipLongEdge"},
        {"tile", "", false, "", "tall duplex none"},
        {"split", "", false, "", "tall duplex /DuplexFlipLongEdge"},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int k = 0;
    for (const sheet_case& c : rows) {
        SCOPED_TRACE(std::string(c.word) + " [" + c.line + "]" + (c.wide_pages ? " wide pages" : ""));
        const auto folder = dir / std::to_string(++k);
        std::filesystem::create_directories(folder);
        const auto in = folder / "layered.pdf";
        test::write_bytes(in, c.wide_pages ? layered_pages(8, 595, 420) : layered_pages(8, 420, 595));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools, c.word, c.line, {in}, user);
        ASSERT_EQ(run.error, "");
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        bool named_side = false, named_tumble = false;
        for (const std::string& m : user.messages) {
            named_side = named_side || m.find(side) != std::string::npos;
            named_tumble = named_tumble || m.find(tumble) != std::string::npos;
        }
        EXPECT_EQ(named_side, std::string(c.turn) == side);
        EXPECT_EQ(named_tumble, std::string(c.turn) == tumble);
        const auto out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc);
        const std::string want = std::string(c.read) + " range none scaling /None layers " + every_layer;
        EXPECT_EQ(qpdf_read(*doc), want) << "qpdf";
        const std::string by_pypdf = pypdf_read(out);
        if (by_pypdf != "(no pypdf)") EXPECT_EQ(by_pypdf, want) << "pypdf";
    }
}

// A sheet lists the layers its pages name: where some pages are left off
// (four A4 pages on gang's sheet, which holds two), only theirs; where
// every page is placed, the list as the source holds it. Split's page
// selection, which leaves pages out of the file, lists those it keeps.
TEST(SheetCatalog, SheetsListTheLayersOfThePagesTheyPlace) {
    struct row {
        const char* word;
        const char* line;
        const char* said;  // part of what the run says
        const char* layers;
    };
    const row rows[] = {
        {"gang", "", "were left off: 3, 4.", "Layer1 Layer2"},
        {"single_copy", "duplex~0", "file created", "Layer1 Layer2 Layer3 Layer4"},
        {"split", "sides~0,0,0,1|pg_no~2-3|ignore_other_pages~1", "file created", "Layer2 Layer3"},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int k = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.word) + " [" + r.line + "]");
        const auto folder = dir / std::to_string(++k);
        std::filesystem::create_directories(folder);
        const auto in = folder / "layered.pdf";
        test::write_bytes(in, layered_pages(4, 595, 842));
        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools, r.word, r.line, {in}, user);
        ASSERT_EQ(run.error, "");
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        bool said = false;
        for (const std::string& m : user.messages) said = said || m.find(r.said) != std::string::npos;
        EXPECT_TRUE(said) << (user.messages.empty() ? std::string() : user.messages.back());
        const auto out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc);
        const std::string by_qpdf = qpdf_read(*doc);
        EXPECT_EQ(by_qpdf.substr(by_qpdf.find(" layers ") + 8), r.layers) << "qpdf";
        const std::string by_pypdf = pypdf_read(out);
        if (by_pypdf != "(no pypdf)")
            EXPECT_EQ(by_pypdf.substr(by_pypdf.find(" layers ") + 8), r.layers) << "pypdf";
    }
}

}  // namespace
}  // namespace orvane
