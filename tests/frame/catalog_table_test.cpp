// What of the catalog each output keeps, through every step word: a
// four-page source whose catalog holds every entry producers write goes
// through each step, and each output's catalog is held against a table
// written by hand, row by step, from what each kind of output can keep:
// the keys it holds, then each rebuilt entry read back as pypdf and qpdf
// read it (where the outline, the labels, the print range, the
// attachments, the threads' beads and the layers lead). The same source
// with its objects in object streams gives the same. qpdf's own page copy
// stands beside it: `--pages . 1 --` keeps every entry, `--empty --pages`
// only /Type, /Pages and the page labels it makes of its own.
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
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

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Every entry of the source's catalog, with the name trees of its /Names
// as "Names/...".
const std::set<std::string> every_key = {"AF",
                                         "Collection",
                                         "DPartRoot",
                                         "Lang",
                                         "Legal",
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
                                         "StructTreeRoot",
                                         "Threads",
                                         "Type",
                                         "ViewerPreferences",
                                         "ZaUnknownKey"};

// Four A4 pages; page 1 alone draws the layer "Layer". The outline leads
// to pages 1 and 3 ("One", "Three"), the labels read i ii 1 2, the print
// range is pages 1-2, one thread runs over beads on pages 1 and 3, and
// the document part covers every page, and each page names it by /DPart.
std::string every_key_pdf() {
    test::pdf_builder b;
    const int layer = b.add_object("<< /Type /OCG /Name (Layer) >>");
    const int thread = b.reserve();
    const int bead1 = b.reserve();
    const int bead3 = b.reserve();
    const int dpart = b.reserve();
    std::vector<int> pages;
    pages.push_back(b.add_page({.media = test::box{0, 0, 595, 842},
                                .content = "/OC /L0 BDC 0 0 1 rg 10 10 100 100 re f EMC",
                                .extra = "/Resources << /Properties << /L0 " + ref(layer) + " >> >> /B [" +
                                         ref(bead1) + "] /DPart " + ref(dpart)}));
    for (int k = 1; k < 4; ++k)
        pages.push_back(
            b.add_page({.media = test::box{0, 0, 595, 842},
                        .content = "0 0 0 rg 10 10 " + std::to_string(20 * (k + 1)) + " 20 re f",
                        .extra = (k == 2 ? "/B [" + ref(bead3) + "] " : "") + "/DPart " + ref(dpart)}));
    const int outlines = b.reserve();
    const int one = b.reserve();
    const int three = b.reserve();
    b.set_object(one, "<< /Title (One) /Parent " + ref(outlines) + " /Next " + ref(three) + " /Dest [" +
                          ref(pages[0]) + " /Fit] >>");
    b.set_object(three, "<< /Title (Three) /Parent " + ref(outlines) + " /Prev " + ref(one) + " /Dest [" +
                            ref(pages[2]) + " /Fit] >>");
    b.set_object(outlines, "<< /Type /Outlines /First " + ref(one) + " /Last " + ref(three) + " /Count 2 >>");
    const int element = b.reserve();
    const int tree = b.add_object("<< /Type /StructTreeRoot /K [" + ref(element) + "] >>");
    b.set_object(element, "<< /Type /StructElem /S /P /P " + ref(tree) + " /Pg " + ref(pages[0]) + " >>");
    const int metadata =
        b.add_stream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    const int data = b.add_stream("/Type /EmbeddedFile", "hello");
    const int file =
        b.add_object("<< /F (a.txt) /UF (a.txt) /AFRelationship /Data /EF << /F " + ref(data) + " >> >>");
    b.set_object(thread, "<< /Type /Thread /F " + ref(bead1) + " /I << /Title (Story) >> >>");
    b.set_object(bead1, "<< /Type /Bead /T " + ref(thread) + " /N " + ref(bead3) + " /V " + ref(bead3) +
                            " /P " + ref(pages[0]) + " /R [10 10 200 400] >>");
    b.set_object(bead3, "<< /Type /Bead /N " + ref(bead1) + " /V " + ref(bead1) + " /P " + ref(pages[2]) +
                            " /R [10 10 200 400] >>");
    const int signature = b.add_object(
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [0 0 0 0]"
        " /Contents <00> /Reference [<< /Type /SigRef /TransformMethod /UR3 >>] >>");
    const int dpart_root = b.reserve();
    b.set_object(dpart, "<< /Type /DPart /Parent " + ref(dpart_root) + " /Start " + ref(pages[0]) + " /End " +
                            ref(pages[3]) + " >>");
    b.set_object(dpart_root, "<< /Type /DPartRoot /DPartRootNode " + ref(dpart) + " >>");
    b.set_catalog_extra(
        "/Lang (en-GB) /MarkInfo << /Marked true /UserProperties false >> /StructTreeRoot " + ref(tree) +
        "\n/ViewerPreferences << /DisplayDocTitle true /PrintPageRange [1 2] /PrintScaling /None >>"
        " /PageMode /UseOutlines /PageLayout /TwoColumnLeft\n/OCProperties << /OCGs [" +
        ref(layer) + "] /D << /ON [" + ref(layer) + "] /Order [(Art) " + ref(layer) + "] /Locked [" +
        ref(layer) + "] /RBGroups [[" + ref(layer) + "]] >> >>" +
        " /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (FOGRA39) >>]"
        " /Metadata " +
        ref(metadata) + " /AF [" + ref(file) +
        "] % attachments and scripts\n/Names << /EmbeddedFiles << /Names [(a.txt) " + ref(file) +
        "] >> /JavaScript << /Names [(js) << /S /JavaScript /JS (1) >>] >> >> /Threads [" + ref(thread) +
        "] /Perms << /UR3 " + ref(signature) +
        " >> /Legal << >> /Collection << /Type /Collection /View /D >>"
        " /PieceInfo << /Orvane << /LastModified (D:20240101000000Z) /Private (x) >> >> /DPartRoot " +
        ref(dpart_root) + " /ZaUnknownKey 42\r\n/Outlines " + ref(outlines) +
        " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D >>] >>");
    return b.build();
}

// The catalog's keys as qpdf reads the file, with the name trees of /Names.
std::set<std::string> catalog_keys(const test::json_value& doc) {
    std::set<std::string> keys;
    const test::json_value& root = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    for (const std::string& key : root.keys) keys.insert(key.substr(1));
    const test::json_value& names = test::qpdf_resolved(doc, root["/Names"]);
    for (const std::string& key : names.keys) keys.insert("Names/" + key.substr(1));
    return keys;
}

// How many objects name a document part by /DPart: the pages, where the
// catalog keeps its parts; a page, or a form made of one, that names a
// part the catalog no longer holds leads nowhere.
int dpart_holders(const test::json_value& doc) {
    const test::json_value& sections = doc["qpdf"];
    if (sections.type != test::json_value::kind::array || sections.items.size() < 2) return -1;
    int holders = 0;
    for (const test::json_value& object : sections.items[1].items)
        if (object["value"].has("/DPart") || object["stream"]["dict"].has("/DPart")) ++holders;
    return holders;
}

std::string listed(const std::set<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : " ") + key;
    return text;
}

// What pypdf reads of the entries an output rebuilds, one a line:
// the outline (each item's title and page from 1), the labels, the print
// range, the attachments, each thread's beads by page from 1, the tagged
// mark, the opening mode and the layers; "none" for an entry the catalog
// lacks.
std::string pypdf_entries(const std::filesystem::path& file) {
    const auto python = test::pypdf_python();
    if (!python) return "(no pypdf)";
    const auto r = test::run_program(
        {*python, "-c",
         "import sys, pypdf\n"
         "r = pypdf.PdfReader(sys.argv[1])\n"
         "root = r.trailer['/Root']\n"
         "ids = [p.indirect_reference.idnum for p in r.pages]\n"
         "def items(o):\n"
         "    out = []\n"
         "    for i in o:\n"
         "        out += items(i) if isinstance(i, list) else [i.title + '@' + "
         "str(r.get_destination_page_number(i) + 1)]\n"
         "    return out\n"
         "print('outline', ' '.join(items(r.outline)) if '/Outlines' in root else 'none')\n"
         "print('labels', ' '.join(r.page_labels) if '/PageLabels' in root else 'none')\n"
         "vp = root.get('/ViewerPreferences')\n"
         "pr = vp.get_object().get('/PrintPageRange') if vp is not None else None\n"
         "print('range', ' '.join(str(int(x)) for x in pr) if pr is not None else 'none')\n"
         "def leaves(t):\n"
         "    t = t.get_object()\n"
         "    out = [str(n) for n in t.get('/Names', [])[0::2]]\n"
         "    for kid in t.get('/Kids', []): out += leaves(kid)\n"
         "    return out\n"
         "nm = root.get('/Names')\n"
         "ef = nm.get_object().get('/EmbeddedFiles') if nm is not None else None\n"
         "print('files', ' '.join(sorted(leaves(ef))) if ef is not None else 'none')\n"
         "beads = []\n"
         "for t in (root['/Threads'] if '/Threads' in root else []):\n"
         "    first = t.get_object().raw_get('/F')\n"
         "    b = first\n"
         "    for _ in range(10):\n"
         "        beads.append(str(ids.index(b.get_object().raw_get('/P').idnum) + 1))\n"
         "        b = b.get_object().raw_get('/N')\n"
         "        if b.idnum == first.idnum: break\n"
         "print('threads', ' '.join(beads) if '/Threads' in root else 'none')\n"
         "ring = []\n"
         "for t in (root['/Threads'] if '/Threads' in root else []):\n"
         "    first = t.get_object().raw_get('/F')\n"
         "    b = first\n"
         "    for _ in range(10):\n"
         "        o = b.get_object()\n"
         "        p = o.raw_get('/P')\n"
         "        listed = any(x.idnum == b.idnum for x in p.get_object().get('/B', []))\n"
         "        back = o['/N'].raw_get('/V').idnum == b.idnum\n"
         "        ring.append(str(ids.index(p.idnum) + 1) + ('B' if listed else '') + ':' + "
         "','.join(str(round(float(x))) for x in o['/R']) + ('' if back else '!'))\n"
         "        b = o.raw_get('/N')\n"
         "        if b.idnum == first.idnum: break\n"
         "print('beads', ' '.join(ring) if '/Threads' in root else 'none')\n"
         "mi = root.get('/MarkInfo')\n"
         "print('marked', str(mi.get_object().get('/Marked', 'none')) if mi is not None else 'none')\n"
         "print('mode', root.get('/PageMode', 'none'))\n"
         "oc = root.get('/OCProperties')\n"
         "print('layers', ' '.join(g.get_object()['/Name'] for g in oc.get_object()['/OCGs']) "
         "if oc is not None else 'none')\n",
         file.string()});
    return r.exit_code == 0 ? r.output : "pypdf failed: " + r.output;
}

// The same read by qpdf from its JSON: the outline from its items'
// destinations, the labels from the label tree, the rest from the
// catalog's values.
std::string qpdf_entries(const test::json_value& doc) {
    std::ostringstream out;
    const test::json_value& root = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    const auto page_of = [&](const test::json_value& v) {
        for (std::size_t k = 0; k < pages.size(); ++k)
            if (v.text == pages[k]) return std::to_string(k + 1);
        return std::string("?");
    };
    const auto get = [&](const test::json_value& v, const char* key) -> const test::json_value& {
        return test::qpdf_resolved(doc, test::qpdf_resolved(doc, v)[key]);
    };
    std::string outline;
    if (root.has("/Outlines")) {
        const test::json_value* item = &get(root["/Outlines"], "/First");
        for (int guard = 0; item->type == test::json_value::kind::object && guard < 20; ++guard) {
            outline +=
                (outline.empty() ? "" : " ") + (*item)["/Title"].text.substr(2) + "@" +
                page_of((*item)["/Dest"].items.empty() ? test::json_value{} : (*item)["/Dest"].items[0]);
            item = &test::qpdf_resolved(doc, (*item)["/Next"]);
        }
        out << "outline " << outline << "\n";
    } else {
        out << "outline none\n";
    }
    std::string labels;
    for (const std::string& label : test::qpdf_page_labels(doc))
        labels += (labels.empty() ? "" : " ") + (label == "(none)" ? std::string() : label);
    out << "labels " << (root.has("/PageLabels") ? labels : "none") << "\n";
    const test::json_value& range = get(root["/ViewerPreferences"], "/PrintPageRange");
    std::string numbers;
    for (const test::json_value& n : range.items)
        numbers += (numbers.empty() ? "" : " ") + std::to_string(static_cast<int>(n.number));
    out << "range " << (range.type == test::json_value::kind::array ? numbers : "none") << "\n";
    const test::json_value& files = get(get(root["/Names"], "/EmbeddedFiles"), "/Names");
    std::string attached;
    for (std::size_t k = 0; k + 1 < files.items.size(); k += 2)
        attached += (attached.empty() ? "" : " ") + files.items[k].text.substr(2);
    out << "files " << (attached.empty() ? "none" : attached) << "\n";
    std::string beads;
    for (const test::json_value& thread : test::qpdf_resolved(doc, root["/Threads"]).items) {
        const test::json_value& first = test::qpdf_resolved(doc, thread)["/F"];
        const test::json_value* bead = &first;
        for (int guard = 0; guard < 10; ++guard) {
            beads += (beads.empty() ? "" : " ") + page_of(test::qpdf_resolved(doc, *bead)["/P"]);
            bead = &test::qpdf_resolved(doc, *bead)["/N"];
            if (bead->text == first.text) break;
        }
    }
    // Each page lists under /B only beads of the threads that stand on it.
    std::set<std::string> listed_beads;
    for (const test::json_value& thread : test::qpdf_resolved(doc, root["/Threads"]).items) {
        const test::json_value& first = test::qpdf_resolved(doc, thread)["/F"];
        const test::json_value* bead = &first;
        for (int guard = 0; guard < 10 && listed_beads.insert(bead->text).second; ++guard)
            bead = &test::qpdf_resolved(doc, *bead)["/N"];
    }
    std::string stray;
    for (const std::string& page : pages)
        for (const test::json_value& bead : test::qpdf_object(doc, page)["/B"].items)
            if (listed_beads.count(bead.text) == 0 || test::qpdf_resolved(doc, bead)["/P"].text != page)
                stray = " (a page lists a bead of no thread on it)";
    out << "threads " << (root.has("/Threads") ? beads : "none") << stray << "\n";
    // Round each thread's ring from its first bead: the page it stands on
    // ("B" where that page's /B lists it), its rectangle, and "!" where the
    // next bead's /V does not lead back to it.
    std::string ring;
    for (const test::json_value& thread : test::qpdf_resolved(doc, root["/Threads"]).items) {
        const test::json_value& first = test::qpdf_resolved(doc, thread)["/F"];
        const test::json_value* bead = &first;
        for (int guard = 0; guard < 10; ++guard) {
            const test::json_value& b = test::qpdf_resolved(doc, *bead);
            bool listed = false;
            for (const test::json_value& on : test::qpdf_resolved(doc, b["/P"])["/B"].items)
                listed = listed || on.text == bead->text;
            std::string rect;
            for (const test::json_value& n : test::qpdf_resolved(doc, b["/R"]).items)
                rect += (rect.empty() ? "" : ",") + std::to_string(std::lround(n.number));
            const bool back = test::qpdf_resolved(doc, b["/N"])["/V"].text == bead->text;
            ring += (ring.empty() ? "" : " ") + page_of(b["/P"]) + (listed ? "B" : "") + ":" + rect +
                    (back ? "" : "!");
            bead = &b["/N"];
            if (bead->text == first.text) break;
        }
    }
    out << "beads " << (root.has("/Threads") ? ring : "none") << "\n";
    const test::json_value& marks = test::qpdf_resolved(doc, root["/MarkInfo"]);
    out << "marked " << (marks.has("/Marked") ? (marks["/Marked"].flag ? "True" : "False") : "none") << "\n";
    out << "mode " << (root.has("/PageMode") ? root["/PageMode"].text : "none") << "\n";
    const test::file_layers layers = test::qpdf_layers(doc);
    std::string names;
    for (const test::layer_state& g : layers.groups) names += (names.empty() ? "" : " ") + g.name;
    out << "layers " << (layers.present ? names : "none") << "\n";
    return out.str();
}

// Keys written out for each kind of output. Pages kept: every entry but
// the usage rights, which sign bytes no output keeps.
const char* const kept_keys =
    "AF Collection DPartRoot Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
    "OCProperties Outlines OutputIntents PageLabels PageLayout PageMode Pages PieceInfo StructTreeRoot "
    "Threads Type ViewerPreferences ZaUnknownKey";
// Pages re-mapped onto sheets: no structure tree, threads, document parts,
// usage rights, outline, or opening on the bookmarks panel.
const char* const remapped_no_outline_keys =
    "AF Collection Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
    "OCProperties OutputIntents PageLabels PageLayout Pages PieceInfo Type "
    "ViewerPreferences ZaUnknownKey";
// Pages re-mapped where the threads follow their beads' pages: pages
// placed one by one (document pages, combine), or each drawn on a page of
// its own; the outline as the user leaves it.
const char* const placed_keys =
    "AF Collection Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
    "OCProperties Outlines OutputIntents PageLabels PageLayout PageMode Pages PieceInfo Threads Type "
    "ViewerPreferences ZaUnknownKey";
const char* const placed_no_outline_keys =
    "AF Collection Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
    "OCProperties OutputIntents PageLabels PageLayout Pages PieceInfo Threads Type "
    "ViewerPreferences ZaUnknownKey";
// Sheets: no outline either, whatever the user chose.
const char* const imposed_keys = remapped_no_outline_keys;

// What pypdf and qpdf read back, written out for each output.
struct read_back {
    const char* outline;
    const char* labels;  // nullptr: sheets' labels, read alike by both and one a sheet
    const char* range;
    const char* threads;
    const char* layers;
    const char* files = "a.txt";
    // Round each thread from its first bead: its page, "B" where the
    // page's /B lists it, its rectangle in whole points.
    const char* beads = "1B:10,10,200,400 3B:10,10,200,400";
};

struct step_case {
    const char* word;
    const char* line;
    output_kind kind;
    const char* keys;          // bookmarks kept
    const char* keys_ignored;  // the main menu's Ignore Bookmarks ticked
    read_back kept;            // bookmarks kept
    const char* outline_ignored;
};

// The source read back: i ii 1 2, pages 1-2 printed, beads on pages 1 and 3.
constexpr read_back as_source{"One@1 Three@3", "i ii 1 2", "1 2", "1 3", "Layer"};
// Each page drawn on a page of its own in its place: the beads follow
// their pages.
constexpr read_back in_place{"One@1 Three@3", "i ii 1 2", "1 2", "1 3", "Layer"};
// On sheets: no outline, no print range, no threads.
constexpr read_back on_sheets{"none", nullptr, "none", "none", "Layer", "a.txt", "none"};

const std::vector<step_case>& cases() {
    static const std::vector<step_case> rows = {
        {"pagebox", "leftm~5|rightm~5", output_kind::pages_kept, kept_keys, kept_keys, as_source,
         "One@1 Three@3"},
        {"opacity", "stroke_opacity_value~50|fill_opacity_value~50", output_kind::pages_kept, kept_keys,
         kept_keys, as_source, "One@1 Three@3"},
        {"bookmarks",
         "bookmark_box~1\tCover",
         output_kind::pages_kept,
         kept_keys,
         kept_keys,
         {"Cover@1", "i ii 1 2", "1 2", "1 3", "Layer"},
         "Cover@1"},
        // An empty label table: no labels at all.
        {"page_labels",
         "",
         output_kind::pages_kept,
         "AF Collection DPartRoot Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
         "OCProperties Outlines OutputIntents PageLayout PageMode Pages PieceInfo StructTreeRoot "
         "Threads Type ViewerPreferences ZaUnknownKey",
         "AF Collection DPartRoot Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
         "OCProperties Outlines OutputIntents PageLayout PageMode Pages PieceInfo StructTreeRoot "
         "Threads Type ViewerPreferences ZaUnknownKey",
         {"One@1 Three@3", "none", "1 2", "1 3", "Layer"},
         "One@1 Three@3"},
        {"color_strip", "", output_kind::pages_remapped, placed_keys, placed_no_outline_keys, in_place,
         "none"},
        {"shapes", "", output_kind::pages_remapped, placed_keys, placed_no_outline_keys, in_place, "none"},
        // 400 mm wide: every length 1133.86 / 595 as long.
        {"scale",
         "s_width~400",
         output_kind::pages_remapped,
         placed_keys,
         placed_no_outline_keys,
         {"One@1 Three@3", "i ii 1 2", "1 2", "1 3", "Layer", "a.txt", "1B:19,19,381,762 3B:19,19,381,762"},
         "none"},
        {"resize", "", output_kind::pages_remapped, placed_keys, placed_no_outline_keys, in_place, "none"},
        {"rotate", "", output_kind::pages_remapped, placed_keys, placed_no_outline_keys, in_place, "none"},
        // A quarter turn clockwise turns the new page by its /Rotate: the
        // form stands upright on it, and so does every bead.
        {"rotate",
         "rot~0",
         output_kind::pages_remapped,
         placed_keys,
         placed_no_outline_keys,
         {"One@1 Three@3", "i ii 1 2", "1 2", "1 3", "Layer", "a.txt", "1B:10,10,200,400 3B:10,10,200,400"},
         "none"},
        // Mirrored left to right: x stands at 595 - x.
        {"rotate",
         "rotate_flip~0,1|hor_ver~1,0",
         output_kind::pages_remapped,
         placed_keys,
         placed_no_outline_keys,
         {"One@1 Three@3", "i ii 1 2", "1 2", "1 3", "Layer", "a.txt", "1B:395,10,585,400 3B:395,10,585,400"},
         "none"},
        {"add_text", "", output_kind::pages_remapped, placed_keys, placed_no_outline_keys, in_place, "none"},
        {"variable_data", "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100",
         output_kind::pages_remapped, placed_keys, placed_no_outline_keys, in_place, "none"},
        // Every page on one sheet: a sheet prints whole or not at all, so
        // the range names none of it; both beads stand on it.
        {"join",
         "",
         output_kind::pages_remapped,
         placed_keys,
         placed_no_outline_keys,
         {"One@1 Three@1", "i", "none", "1 1", "Layer", "a.txt", "1B:10,10,200,400 1B:1200,10,1390,400"},
         "none"},
        // A blank after every page: the range splits around the first, the
        // beads stay on their pages, the outline is kept whatever the box
        // says, and a blank takes no label of the pages'.
        {"blank_page",
         "vblanks~1|vpage~1",
         output_kind::pages_remapped,
         "AF Collection Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
         "OCProperties Outlines OutputIntents PageLabels PageLayout PageMode Pages PieceInfo Threads Type "
         "ViewerPreferences ZaUnknownKey",
         "AF Collection Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
         "OCProperties Outlines OutputIntents PageLabels PageLayout PageMode Pages PieceInfo Threads Type "
         "ViewerPreferences ZaUnknownKey",
         {"One@1 Three@5", "i  ii  1  2 ", "1 1 3 3", "1 5", "Layer", "a.txt",
          "1B:10,10,200,400 5B:10,10,200,400"},
         "One@1 Three@5"},
        // Document pages and combine keep their first input's catalog, its
        // outline among it, whatever the Ignore Bookmarks box says.
        // Pages 2, 1, 3, 4.
        {"page",
         "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2,1,3-4",
         output_kind::pages_remapped,
         placed_keys,
         placed_keys,
         {"One@2 Three@3", "ii i 1 2", "1 2", "2 3", "Layer", "a.txt", "2B:10,10,200,400 3B:10,10,200,400"},
         "One@2 Three@3"},
        // Reversed: pages 1-2 are now 3-4.
        {"page",
         "even_odd~0,0,0,1,0,0,0,0,0",
         output_kind::pages_remapped,
         placed_keys,
         placed_keys,
         {"One@4 Three@2", "2 1 ii i", "3 4", "4 2", "Layer", "a.txt", "4B:10,10,200,400 2B:10,10,200,400"},
         "One@4 Three@2"},
        // Pages 2-4: page 1 alone drew the layer, and held One and the
        // thread's first bead.
        {"page",
         "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2-4",
         output_kind::pages_remapped,
         "AF Collection Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
         "Outlines OutputIntents PageLabels PageLayout PageMode Pages PieceInfo Threads Type "
         "ViewerPreferences ZaUnknownKey",
         "AF Collection Lang Legal MarkInfo Metadata Names Names/EmbeddedFiles Names/JavaScript "
         "Outlines OutputIntents PageLabels PageLayout PageMode Pages PieceInfo Threads Type "
         "ViewerPreferences ZaUnknownKey",
         {"Three@2", "ii 1 2", "1 1", "2", "none", "a.txt", "2B:10,10,200,400"},
         "Three@2"},
        // The file twice: the first's catalog, both outlines, both files'
        // attachments (the second's under a name of its own).
        {"combine",
         "",
         output_kind::pages_remapped,
         placed_keys,
         placed_keys,
         {"One@1 Three@3 One@5 Three@7", "i ii 1 2 i ii 1 2", "1 2", "1 3 5 7", "Layer Layer",
          "a.txt a.txt+1", "1B:10,10,200,400 3B:10,10,200,400 5B:10,10,200,400 7B:10,10,200,400"},
         "One@1 Three@3 One@5 Three@7"},
        {"single_copy", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"ups", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"tile", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"signature", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"ss_perfect", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"centre_pin", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"gang", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"opa_marks", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"split", "", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
        {"duplicate", "times~2", output_kind::pages_imposed, imposed_keys, imposed_keys, on_sheets, "none"},
    };
    return rows;
}

// What both readers should read of an output, as written out above.
std::string expected_entries(const step_case& c, bool ignore, const std::string& labels) {
    const read_back& r = c.kept;
    const bool outline = std::string(ignore ? c.outline_ignored : r.outline) != "none";
    const bool tree_kept = c.kind == output_kind::pages_kept;
    std::string text;
    text += std::string("outline ") + (ignore ? c.outline_ignored : r.outline) + "\n";
    text += "labels " + (r.labels ? std::string(r.labels) : labels) + "\n";
    text += std::string("range ") + r.range + "\n";
    text += std::string("files ") + r.files + "\n";
    text += std::string("threads ") + r.threads + "\n";
    text += std::string("beads ") + r.beads + "\n";
    // The mark goes with the tree; /UserProperties stays.
    text += std::string("marked ") + (tree_kept ? "True" : "none") + "\n";
    text += std::string("mode ") + (outline ? "/UseOutlines" : "none") + "\n";
    text += std::string("layers ") + r.layers + "\n";
    return text;
}

// The line of `entries` that starts with `what`, without it.
std::string line_of(const std::string& entries, const std::string& what) {
    std::istringstream in(entries);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(what + " ", 0) == 0) return line.substr(what.size() + 1);
    return "(no " + what + ")";
}

void expect_catalogs(const std::string& source, const char* form) {
    const auto tools = tools::builtin_tools();
    const bool has_pypdf = test::pypdf_python().has_value();
    test::temp_folder dir;
    int k = 0;
    for (const bool ignore : {false, true}) {
        for (const step_case& c : cases()) {
            const std::string label =
                std::string(form) + ": " + c.word + " " + c.line + (ignore ? ", bookmarks ignored" : "");
            SCOPED_TRACE(label);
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
            ASSERT_EQ(run.error, "");
            ASSERT_FALSE(run.reports.empty());
            if (!run.reports[0].ok) {
                ADD_FAILURE() << run.reports[0].text;
                continue;
            }
            const auto out = run.reports[0].output;
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json_pages(out);
            ASSERT_TRUE(doc);
            const std::set<std::string> keys = catalog_keys(*doc);
            EXPECT_EQ(listed(keys), ignore ? c.keys_ignored : c.keys);
            EXPECT_EQ(dpart_holders(*doc), keys.count("DPartRoot") != 0 ? 4 : 0) << "pages naming a part";
            const std::string by_qpdf = qpdf_entries(*doc);
            const std::string by_pypdf = pypdf_entries(out);
            // Sheets are labelled as the pages they show first: both readers
            // read one label a sheet alike.
            const std::string sheet_labels = line_of(by_qpdf, "labels");
            if (!c.kept.labels) {
                if (has_pypdf) EXPECT_EQ(line_of(by_pypdf, "labels"), sheet_labels);
                EXPECT_NE(sheet_labels, "none");
            }
            const std::string want = expected_entries(c, ignore, sheet_labels);
            EXPECT_EQ(by_qpdf, want) << "qpdf";
            if (has_pypdf) EXPECT_EQ(by_pypdf, want) << "pypdf";
        }
    }
    // The qpdf half has run; the run shows that the pypdf half has not.
    if (!has_pypdf) GTEST_SKIP() << "pypdf is not installed: the catalogs were read by qpdf alone";
}

TEST(CatalogTable, EveryStepKeepsWhatItsKindOfOutputCanHold) {
    test::temp_folder dir;
    const std::string source = every_key_pdf();
    const auto in = dir / "every_key.pdf";
    test::write_bytes(in, source);
    EXPECT_QPDF_CHECK_OK(in);
    const auto doc = test::qpdf_json_pages(in);
    ASSERT_TRUE(doc);
    ASSERT_EQ(catalog_keys(*doc), every_key);
    EXPECT_EQ(dpart_holders(*doc), 4);
    // Both readers read the source as the fixture says.
    const std::string source_entries =
        "outline One@1 Three@3\nlabels i ii 1 2\nrange 1 2\nfiles a.txt\nthreads 1 3\n"
        "beads 1B:10,10,200,400 3B:10,10,200,400\nmarked True\n"
        "mode /UseOutlines\nlayers Layer\n";
    EXPECT_EQ(qpdf_entries(*doc), source_entries);
    if (test::pypdf_python()) EXPECT_EQ(pypdf_entries(in), source_entries);

    // qpdf beside it.
    const auto qpdf_kept = dir / "qpdf_kept.pdf";
    const auto qpdf_empty = dir / "qpdf_empty.pdf";
    EXPECT_EQ(
        test::run_program({"qpdf", in.string(), "--pages", ".", "1", "--", qpdf_kept.string()}).exit_code, 0);
    EXPECT_EQ(test::run_program({"qpdf", "--empty", "--pages", in.string(), "1", "--", qpdf_empty.string()})
                  .exit_code,
              0);
    const auto kept_doc = test::qpdf_json_pages(qpdf_kept);
    const auto empty_doc = test::qpdf_json_pages(qpdf_empty);
    ASSERT_TRUE(kept_doc && empty_doc);
    EXPECT_EQ(listed(catalog_keys(*kept_doc)), listed(every_key));
    EXPECT_EQ(listed(catalog_keys(*empty_doc)), "PageLabels Pages Type");

    expect_catalogs(source, "classic");
}

TEST(CatalogTable, ObjectStreamSourceKeepsTheSame) {
    expect_catalogs(test::to_form(every_key_pdf(), test::pdf_form::object_streams), "object streams");
}

// The table itself, written out: a structure tree and threads stay only
// where every page stays the page it was, and the tagged mark with the
// tree; the outline is the user's to leave out where pages move, and gone
// from sheets; the page tree is the source's only where its pages are
// kept; the usage rights go from every output; a key the table does not
// list is kept by every output.
TEST(CatalogTable, FatesByKeyAndKindOfOutput) {
    using enum pdf::catalog_fate;
    struct row {
        const char* key;
        pdf::catalog_fate kept, remapped, imposed;
    };
    const row rows[] = {
        {"StructTreeRoot", kept, dropped, dropped},
        {"MarkInfo", kept, rebuilt, rebuilt},
        {"Threads", kept, rebuilt, dropped},
        {"Outlines", rebuilt, outline_rule, dropped},
        {"PageMode", rebuilt, rebuilt, rebuilt},
        {"ViewerPreferences", kept, rebuilt, rebuilt},
        {"Perms", dropped, dropped, dropped},
        {"DPartRoot", kept, dropped, dropped},
        {"OCProperties", kept, rebuilt, rebuilt},
        {"Pages", kept, rebuilt, rebuilt},
        {"PageLabels", rebuilt, rebuilt, rebuilt},
        {"Names", rebuilt, rebuilt, rebuilt},
        {"Lang", kept, kept, kept},
        {"Legal", kept, kept, kept},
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

// The print range through a page map, worked by hand on a six-page file
// (pages counted from 1, as the range counts them): kept, re-ordered,
// split by an inserted or moved page, joined where a page between goes,
// cut to what is left, gone where nothing is, and gone on sheets; a range
// that reads as none (a page 0, a pair backwards, an odd count) goes too.
TEST(CatalogTable, PrintRangeFollowsThePages) {
    const auto range_of = [](const char* range, const std::optional<std::vector<std::int64_t>>& shown) {
        const pdf::pdf_object prefs = pdf::pdf_object::parse_owned(
            std::string("<< /PrintScaling /None /PrintPageRange ") + range + " >>");
        const auto out = pdf::preferences_for_pages(prefs, shown);
        if (!out) return std::string("(none)");
        const pdf::pdf_object* r = out->get("PrintPageRange");
        return r ? r->write() : std::string("(no range)");
    };
    using v = std::vector<std::int64_t>;
    struct row {
        const char* range;
        std::optional<v> shown;  // the source page (from 0) each output page shows
        const char* written;
    };
    const row rows[] = {
        {"[1 2]", v{0, 1, 2, 3, 4, 5}, "[1 2]"},
        {"[1 2]", v{5, 4, 3, 2, 1, 0}, "[5 6]"},          // reversed
        {"[1 2]", v{0, 1}, "[1 2]"},                      // pages 1-2
        {"[1 2]", v{1, 3, 5}, "[1 1]"},                   // even pages: output page 1 is page 2
        {"[1 2]", v{0, 3, 4, 5}, "[1 1]"},                // pages 2-3 deleted
        {"[1 2]", v{0, -1, 1, 2, 3, 4, 5}, "[1 1 3 3]"},  // a blank after page 1
        {"[1 3]", v{0, 3, 1, 2, 4, 5}, "[1 1 3 4]"},      // page 4 moved between
        {"[1 1 3 3]", v{0, 2, 3, 4, 5}, "[1 2]"},         // page 2 between them deleted
        {"[1 1 3 4]", v{0, 1, 2, 3, 4, 5}, "[1 1 3 4]"},
        {"[6 6]", v{5, 4, 3, 2, 1, 0}, "[1 1]"},
        {"[5 9]", v{0, 1, 2, 3, 4, 5}, "[5 6]"},  // past the last page
        {"[1 1]", v{0, 0, 1, 1}, "[1 2]"},        // each page twice
        {"[3 4]", v{0, 1}, "(no range)"},
        {"[1 2]", std::nullopt, "(no range)"},         // sheets
        {"[0 1]", v{0, 1, 2, 3, 4, 5}, "(no range)"},  // no page 0
        {"[2 1]", v{0, 1}, "(no range)"},
        {"[1]", v{0, 1}, "(no range)"},
        {"[1 2.5]", v{0, 1, 2}, "(no range)"},
    };
    for (const row& r : rows)
        EXPECT_EQ(range_of(r.range, r.shown), r.written)
            << r.range << " on " << (r.shown ? std::to_string(r.shown->size()) + " pages" : "sheets");
    // Nothing else left: the preferences go with the range.
    const auto alone =
        pdf::preferences_for_pages(pdf::pdf_object::parse("<< /PrintPageRange [1 2] >>"), std::nullopt);
    EXPECT_FALSE(alone);
    const auto marks =
        pdf::marks_without_tree(pdf::pdf_object::parse("<< /Marked true /UserProperties false >>"));
    ASSERT_TRUE(marks);
    EXPECT_FALSE(marks->has("Marked"));
    EXPECT_TRUE(marks->has("UserProperties"));
    EXPECT_FALSE(pdf::marks_without_tree(pdf::pdf_object::parse("<< /Marked true >>")));
}

// A six-page file's print range through document pages, each row worked
// by hand from the pages each output page shows (pages counted from 1):
// reversed, pages 1-2 print as pages 5-6; the even pages put page 2 first;
// deleting pages 2-3 keeps page 1; a selection splits a range or joins two.
// Read back by qpdf and pypdf.
TEST(CatalogTable, SixPagesPrintRangeThroughDocumentPages) {
    struct row {
        const char* range;
        const char* line;
        const char* written;
    };
    const row rows[] = {
        {"[1 2]", "even_odd~0,0,0,1,0,0,0,0,0", "5 6"},
        {"[1 2]", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-2", "1 2"},
        {"[1 2]", "even_odd~0,1,0,0,0,0,0,0,0", "1 1"},
        {"[1 2]", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2-3", "1 1"},
        {"[1 3]", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,4,2-3", "1 1 3 4"},
        {"[1 1 3 3]", "even_odd~0,0,0,0,0,1,0,0,0|ex_pages~2", "1 2"},
        {"[5 6]", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-4", "none"},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    int k = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.range) + " " + r.line);
        test::pdf_builder b;
        for (int p = 0; p < 6; ++p) b.add_page({.media = test::box{0, 0, 595, 842}});
        b.set_catalog_extra(std::string("/ViewerPreferences << /PrintPageRange ") + r.range +
                            " /PrintScaling /None >>");
        const auto folder = dir / std::to_string(++k);
        std::filesystem::create_directories(folder);
        const auto in = folder / "six.pdf";
        test::write_bytes(in, b.build());
        test::recording_user_port user;
        user.answers = {true, true, true};
        const auto run = scripts::run_step_on_each(tools, "page", r.line, {in}, user);
        ASSERT_EQ(run.error, "");
        ASSERT_EQ(run.reports.size(), 1u);
        ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
        const auto out = run.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json_pages(out);
        ASSERT_TRUE(doc);
        EXPECT_EQ(line_of(qpdf_entries(*doc), "range"), r.written) << "qpdf";
        const std::string by_pypdf = pypdf_entries(out);
        if (by_pypdf != "(no pypdf)") EXPECT_EQ(line_of(by_pypdf, "range"), r.written) << "pypdf";
    }
}

// The /Duplex of sheets by the edge they turn over and their shape, worked
// by hand: a sheet flips over its side edge, as long as the sheet is high,
// or its gripper edge, as long as it is wide; the longer of a sheet's two
// edges is its long edge. A square sheet, wide and tall sheets together,
// and sheets backed by none give no answer.
TEST(CatalogTable, SheetsDuplexByTheirTurnAndShape) {
    using pdf::turn_edge;
    struct row {
        turn_edge edge;
        pdf::sheet_shapes shapes;
        const char* duplex;
    };
    const row rows[] = {
        {turn_edge::side, {.wide = 3}, "DuplexFlipShortEdge"},
        {turn_edge::side, {.tall = 3}, "DuplexFlipLongEdge"},
        {turn_edge::gripper, {.wide = 1}, "DuplexFlipLongEdge"},
        {turn_edge::gripper, {.tall = 1}, "DuplexFlipShortEdge"},
        {turn_edge::side, {.square = 2}, ""},
        {turn_edge::gripper, {.wide = 2, .square = 1}, ""},
        {turn_edge::side, {.wide = 1, .tall = 1}, ""},
        {turn_edge::side, {}, ""},
        {turn_edge::none, {.tall = 4}, ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(pdf::sheet_duplex(r.edge, r.shapes), r.duplex)
            << static_cast<int>(r.edge) << " " << r.shapes.wide << " wide " << r.shapes.tall << " tall "
            << r.shapes.square << " square";
    // The sheets' preferences: the print range goes, the named /Duplex
    // takes the source's place, an empty one leaves none, and none at all
    // keeps the source's.
    const auto prefs = pdf::pdf_object::parse_owned(
        "<< /Duplex /DuplexFlipLongEdge /PrintPageRange [1 2] /PrintScaling /None >>");
    const auto written = [&](const pdf::pdf_object* given, std::optional<std::string_view> duplex) {
        const auto out = pdf::preferences_for_sheets(given, duplex);
        if (!out) return std::string("(none)");
        std::set<std::string> entries;
        for (const pdf::dictionary_entry& e : out->entries()) entries.insert(e.key + " " + e.value.write());
        std::string text;
        for (const std::string& e : entries) text += (text.empty() ? "" : ", ") + e;
        return text;
    };
    EXPECT_EQ(written(&prefs, "DuplexFlipShortEdge"), "Duplex /DuplexFlipShortEdge, PrintScaling /None");
    EXPECT_EQ(written(&prefs, ""), "PrintScaling /None");
    EXPECT_EQ(written(&prefs, std::nullopt), "Duplex /DuplexFlipLongEdge, PrintScaling /None");
    EXPECT_EQ(written(nullptr, "DuplexFlipLongEdge"), "Duplex /DuplexFlipLongEdge");
    EXPECT_EQ(written(nullptr, ""), "(none)");
}

}  // namespace
}  // namespace orvane
