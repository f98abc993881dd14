#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Two A4 pages; on the first a check box 300 points wide whose state is
// written `state` and whose appearance for that state is a black square,
// its /Off face nothing. `key`: how the state dictionary spells /Yes.
std::string check_box_file(const std::string& state, const std::string& key = "/Yes") {
    test::pdf_builder b;
    const int on = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300]", "0 g 0 0 300 300 re f");
    const int off = b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 300 300]", "");
    const int widget = b.reserve();
    test::page_spec first;
    first.media = test::box{0, 0, 595, 842};
    first.content = test::upright_marks(0);
    first.extra = "/Annots [" + ref(widget) + "]";
    const int page = b.add_page(first);
    b.set_object(widget, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (tick) /F 4 /V " + state + " /AS " +
                             state + " /Rect [150 300 450 600] /P " + ref(page) + " /AP << /N << " + key +
                             " " + ref(on) + " /Off " + ref(off) + " >> >> >>");
    test::page_spec second;
    second.media = test::box{0, 0, 595, 842};
    second.content = test::upright_marks(1);
    b.add_page(second);
    b.set_catalog_extra("/AcroForm << /Fields [" + ref(widget) + "] >>");
    return b.build();
}

// A ticked check box whose state is written with an escape (/Y#65s is
// /Yes) prints its face in every step as its plain twin does, its state
// dictionary's key escaped or not; and the face is there to see (the box
// left /Off prints otherwise).
TEST(escaped_names, every_step_prints_a_check_box_whose_state_is_escaped_as_its_plain_twin) {
    const std::string plain = check_box_file("/Yes");
    const std::vector<std::pair<std::string, std::string>> twins = {
        {"the state escaped", check_box_file("/Y#65s")},
        {"the state dictionary's key escaped", check_box_file("/Yes", "/Y#65s")},
        {"both escaped otherwise", check_box_file("/#59es", "/Y#65#73")},
    };
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        for (const auto renderer : {test::page_renderer::poppler, test::page_renderer::mupdf}) {
            const test::step_pages expected = test::run_step_pages(tools, word, line, plain, renderer);
            if (!expected.said.empty()) continue;
            ASSERT_FALSE(expected.pages.empty());
            const test::step_pages off =
                test::run_step_pages(tools, word, line, check_box_file("/Off"), renderer);
            bool face_seen = false;
            for (const auto& [name, pages] : expected.pages) {
                const auto other = off.pages.find(name);
                face_seen = face_seen || other == off.pages.end() || other->second != pages;
            }
            EXPECT_TRUE(face_seen) << "the ticked box prints as the unticked one";
            for (const auto& [what, bytes] : twins) {
                SCOPED_TRACE(what);
                test::expect_same_pages(expected, test::run_step_pages(tools, word, line, bytes, renderer));
            }
        }
    });
}

// Names written with escapes, as other producers write them: a catalog's
// version (/1#2E7), a key of its own (/Page#4Cayout), names holding a blank
// and a "/" (/A#20B, /#2F), a /Dests key (/ch#61p1) and a name tree key
// spelt in hexadecimal (<74776F> for "two"), the links on page 1 naming
// the last two as they read ((two), /chap1), both leading to page 2;
// without `named`, the links give page 2 by arrays of their own.
std::string escaped_names_file(bool named) {
    test::pdf_builder b;
    const int first_link = b.reserve(), second_link = b.reserve();
    test::page_spec first;
    first.media = test::box{0, 0, 595, 842};
    first.content = test::upright_marks(0);
    first.extra = "/Annots [" + ref(first_link) + " " + ref(second_link) + "]";
    const int one = b.add_page(first);
    test::page_spec second;
    second.media = test::box{0, 0, 595, 842};
    second.content = test::upright_marks(1);
    const int two = b.add_page(second);
    const std::string to_two = "[" + ref(two) + " /Fit]";
    b.set_object(first_link, "<< /Type /Annot /Subtype /Link /Rect [50 700 250 750] /Border [0 0 0] /Dest " +
                                 (named ? std::string("(two)") : to_two) + " /P " + ref(one) + " >>");
    b.set_object(second_link,
                 "<< /Type /Annot /Subtype /Link /Rect [50 600 250 650] /Border [0 0 0] "
                 "/A << /S /GoTo /D " +
                     (named ? std::string("/chap1") : to_two) + " >> /P " + ref(one) + " >>");
    const int tree = b.add_object("<< /Names [<74776F> [" + ref(two) + " /Fit]] >>");
    const int dests = b.add_object("<< /ch#61p1 [" + ref(two) + " /XYZ 0 842 0] >>");
    b.set_catalog_extra(
        "/Version /1#2E7 /Page#4Cayout /TwoColumnLeft /Orv#20Key /A#20B /Orv#2FSlash /#2F "
        "/Names << /Dests " +
        ref(tree) + " >> /Dests " + ref(dests));
    return b.build();
}

// Where a link of qpdf's reading leads: the page object its destination
// names ("12 0 R"), by an array, a name through /Dests or a string through
// the name tree; empty when it leads nowhere.
std::string link_target(const test::json_value& doc, const test::json_value& link) {
    const test::json_value& root = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const test::json_value* dest = &link["/Dest"];
    if (dest->is_null()) dest = &test::qpdf_resolved(doc, link["/A"])["/D"];
    const test::json_value* array = &test::qpdf_resolved(doc, *dest);
    if (array->type == test::json_value::kind::string && array->text.starts_with("/")) {
        array = &test::qpdf_resolved(doc, test::qpdf_resolved(doc, root["/Dests"])[array->text]);
    } else if (array->type == test::json_value::kind::string) {
        const std::string key = array->text;
        array = nullptr;
        std::vector<const test::json_value*> nodes{
            &test::qpdf_resolved(doc, test::qpdf_resolved(doc, root["/Names"])["/Dests"])};
        for (int guard = 0; !nodes.empty() && !array && guard < 1000; ++guard) {
            const test::json_value* node = nodes.back();
            nodes.pop_back();
            const test::json_value& names = test::qpdf_resolved(doc, (*node)["/Names"]);
            for (std::size_t k = 0; k + 1 < names.items.size(); k += 2)
                if (names.items[k].text == key) array = &test::qpdf_resolved(doc, names.items[k + 1]);
            for (const test::json_value& kid : test::qpdf_resolved(doc, (*node)["/Kids"]).items)
                nodes.push_back(&test::qpdf_resolved(doc, kid));
        }
        if (!array) return {};
    }
    if (array->type == test::json_value::kind::object) array = &test::qpdf_resolved(doc, (*array)["/D"]);
    if (array->type != test::json_value::kind::array || array->items.empty()) return {};
    return array->items.front().text;
}

// Each output of a run of step `word` on `source`, checked: qpdf --check
// clean, its catalog's own entries once each as qpdf reads them, names
// and keys holding no "#" as qpdf reads them, the version the catalog
// names, and every link leading to a page of that output. The pages the
// links lead to, by their place in the output (file, page number), in
// order.
std::vector<std::string> checked_link_targets(const scripts::tool_registry& tools, const std::string& word,
                                              const std::string& line, const std::string& source) {
    const test::step_pages run = test::run_step_pages(tools, word, line, source, test::page_renderer::none);
    std::vector<std::string> targets;
    if (!run.said.empty()) return {"refused: " + run.said};
    EXPECT_TRUE(run.faults.empty()) << run.faults.begin()->second;
    EXPECT_FALSE(run.files.empty());
    for (const auto& [name, bytes] : run.files) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(bytes.starts_with("%PDF-1.7")) << bytes.substr(0, 8);
        test::temp_folder dir;
        const auto file = dir / name;
        test::write_bytes(file, bytes);
        const auto doc = test::qpdf_json_pages(file);
        EXPECT_TRUE(doc.has_value());
        if (!doc) continue;
        const test::json_value& root = test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
        EXPECT_EQ(root["/Type"].text, "/Catalog");
        EXPECT_EQ(root["/PageLayout"].text, "/TwoColumnLeft");
        EXPECT_EQ(root["/Orv Key"].text, "/A B");
        EXPECT_EQ(root["/Orv/Slash"].text, "//");
        for (const std::string& key : root.keys) EXPECT_EQ(key.find('#'), std::string::npos) << key;
        const std::vector<test::json_value>& pages = (*doc)["pages"].items;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const test::json_value& value = test::qpdf_object(*doc, pages[p]["object"].text);
            for (const test::json_value& annot : test::qpdf_resolved(*doc, value["/Annots"]).items) {
                const test::json_value& link = test::qpdf_resolved(*doc, annot);
                if (link["/Subtype"].text != "/Link") continue;
                if (link["/Dest"].is_null() && link["/A"].is_null()) continue;
                const std::string target = link_target(*doc, link);
                const auto at = std::find_if(pages.begin(), pages.end(), [&](const test::json_value& page) {
                    return page["object"].text == target;
                });
                EXPECT_TRUE(at != pages.end()) << "a link leads nowhere: '" << target << "'";
                targets.push_back(name + " page " + std::to_string(at - pages.begin() + 1));
            }
        }
    }
    return targets;
}

// Each name reads as its decoded value through every step (checked_link_targets),
// and the links that name page 2 by an escaped /Dests key and a name tree
// key in hexadecimal lead where links that give page 2 by arrays lead.
TEST(escaped_names, every_step_reads_each_escaped_name_as_its_decoded_value) {
    const std::string named = escaped_names_file(true), explicit_ = escaped_names_file(false);
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            EXPECT_EQ(checked_link_targets(tools, word, line, named),
                      checked_link_targets(tools, word, line, explicit_));
        });
}

}  // namespace
}  // namespace orvane
