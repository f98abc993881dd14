// The form's field tree and a page's annotations as every step that reads
// pages carries them, each output read apart from the code: pypdf's fields,
// qpdf --json's whole output (its /AcroForm walk included) without a
// warning, and every annotation object on one page only, its /P, /Popup,
// the popup's /Parent and its /IRT within that page; MuPDF draws each
// output without a word.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_on_copy.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;

const std::string page_content = "<< /Length 15 >>\nstream\n0 0 m 10 10 l S\nendstream";
const std::string helvetica =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// A form of one field and widget in one ("real", object 50) and a field
// of two widgets ("group", 60, its kids "a" and "b", 61 and 62), all on
// page 1 of two, the form's /Fields as given.
std::string form_pdf(const std::string& fields) {
    return test::classic_pdf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields " + fields +
                    " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >> >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 612 792] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [50 0 R 61 0 R 62 0 R] >>"},
            {4, page_content},
            {5, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"},
            {9, helvetica},
            {50,
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (real) /V (Filled) /Rect [100 100 300 130] "
             "/P 3 0 R /F 4 >>"},
            {60, "<< /FT /Tx /T (group) /V (Both) /Kids [61 0 R 62 0 R] >>"},
            {61,
             "<< /Type /Annot /Subtype /Widget /Parent 60 0 R /T (a) /Rect [100 200 300 230] /P 3 0 R /F 4 "
             ">>"},
            {62,
             "<< /Type /Annot /Subtype /Widget /Parent 60 0 R /T (b) /Rect [100 300 300 330] /P 3 0 R /F 4 "
             ">>"},
        },
        1);
}

// The fields each form's list names, as writers get them wrong: each is
// the sound form's two roots, listed once.
const std::vector<std::pair<std::string, std::string>>& field_lists() {
    static const std::vector<std::pair<std::string, std::string>> lists = {
        {"a field listed twice", "[50 0 R 60 0 R 50 0 R]"},
        {"a kid listed before its root", "[61 0 R 50 0 R 60 0 R]"},
        {"a kid listed after its root", "[50 0 R 60 0 R 62 0 R]"},
        {"a kid listed alone", "[50 0 R 61 0 R]"},
        {"nulls, a dictionary and repeats", "[null 50 0 R << /T (dict) >> 62 0 R 60 0 R 60 0 R 99 0 R]"},
    };
    return lists;
}

// The form's top fields as qpdf reads them, each by its /T, in name order.
std::vector<std::string> listed_titles(const json_value& doc) {
    const json_value& catalog = test::qpdf_resolved(doc, test::qpdf_object(doc, "trailer")["/Root"]);
    const json_value& form = test::qpdf_resolved(doc, catalog["/AcroForm"]);
    std::vector<std::string> out;
    for (const json_value& item : test::qpdf_resolved(doc, form["/Fields"]).items)
        out.push_back(test::qpdf_resolved(doc, item)["/T"].text);
    std::sort(out.begin(), out.end());
    return out;
}

// Every step lists each root once, as the sound form lists them, and pypdf
// reads the fields the same step reads of the sound form.
TEST(fields_carried_through_tools, each_root_is_listed_once) {
    const test::temp_folder dir;
    const std::string sound = form_pdf("[50 0 R 60 0 R]");
    int run = 0;
    int forms = 0;
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const auto expected =
            test::step_outputs_of_bytes(tools, word, line, sound, dir / std::to_string(++run), false);
        for (const auto& [name, list] : field_lists()) {
            SCOPED_TRACE(name);
            const auto outputs = test::step_outputs_of_bytes(tools, word, line, form_pdf(list),
                                                             dir / std::to_string(++run), false);
            ASSERT_EQ(outputs.size(), expected.size());
            for (std::size_t f = 0; f < outputs.size(); ++f) {
                const fs::path& out = outputs[f];
                SCOPED_TRACE(out.filename().string());
                EXPECT_QPDF_CHECK_OK(out);
                // The whole output, the form's walk included: qpdf warns of a
                // field it meets twice.
                const auto doc = test::qpdf_json(out);
                ASSERT_TRUE(doc.has_value()) << test::run_program({"qpdf", "--json", out.string()}).output;
                const json_value& catalog =
                    test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
                if (!catalog.has("/AcroForm")) continue;  // the fields drawn into the pages
                ++forms;
                const auto sound_doc = test::qpdf_json(expected[f]);
                ASSERT_TRUE(sound_doc.has_value());
                EXPECT_EQ(listed_titles(*doc), listed_titles(*sound_doc));
                if (const auto fields = test::pypdf_fields(out))
                    EXPECT_EQ(*fields, *test::pypdf_fields(expected[f]));
            }
        }
    });
    EXPECT_GE(forms, 10 * static_cast<int>(field_lists().size()));
}

// Page 1 (object 3) listed twice in the tree, before page 2: a note with
// its popup, a reply to it, an ink mark and a widget of the form.
std::string page_twice_pdf() {
    return test::classic_pdf(
        {
            {1,
             "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [50 0 R] /DA (/Helv 0 Tf 0 g) "
             "/DR << /Font << /Helv 9 0 R >> >> >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 3 0 R 6 0 R] /Count 3 /MediaBox [0 0 612 792] >>"},
            {3,
             "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [20 0 R 21 0 R 22 0 R 23 0 R 50 0 R] >>"},
            {4, page_content},
            {6, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"},
            {9, helvetica},
            {20,
             "<< /Type /Annot /Subtype /Text /Rect [50 700 70 720] /Contents (note) /NM (note) /T (Ann) "
             "/P 3 0 R /Popup 21 0 R >>"},
            {21, "<< /Type /Annot /Subtype /Popup /Rect [80 600 280 700] /Parent 20 0 R /P 3 0 R >>"},
            {22,
             "<< /Type /Annot /Subtype /Text /Rect [50 650 70 670] /Contents (reply) /NM (reply) "
             "/IRT 20 0 R /RT /R /P 3 0 R >>"},
            {23,
             "<< /Type /Annot /Subtype /Ink /Rect [100 400 200 500] /InkList [[100 400 150 450 200 500]] "
             "/NM (ink) /P 3 0 R >>"},
            {50,
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (real) /V (Filled) /Rect [100 100 300 130] "
             "/P 3 0 R /F 4 >>"},
        },
        1);
}

// What breaks a page's hold on its annotations: an annotation object two
// pages list, or a pointer (/P, /Popup, a popup's /Parent, /IRT) that leads
// off the page that lists it, or an item of /Annots that is no annotation.
// Empty for none.
std::vector<std::string> annotation_faults(const json_value& doc, int& annotations) {
    std::vector<std::string> faults;
    std::map<std::string, std::string> page_of;
    for (const std::string& page : test::qpdf_pages(doc)) {
        for (const json_value& item :
             test::qpdf_resolved(doc, test::qpdf_object(doc, page)["/Annots"]).items) {
            // A copy that lost its annotation leaves a null in its place.
            if (item.type != json_value::kind::string ||
                test::qpdf_object(doc, item.text).type != json_value::kind::object) {
                faults.push_back(page + " lists no annotation where it listed one");
                continue;
            }
            ++annotations;
            const auto [at, fresh] = page_of.emplace(item.text, page);
            if (!fresh) faults.push_back(item.text + " stands on " + at->second + " and " + page);
        }
    }
    for (const auto& [annotation, page] : page_of) {
        const json_value& value = test::qpdf_object(doc, annotation);
        const bool widget = value["/Subtype"].text == "/Widget";
        for (const char* key : {"/P", "/Popup", "/Parent", "/IRT"}) {
            const json_value& to = value[key];
            if (to.type != json_value::kind::string || (widget && std::string(key) == "/Parent")) continue;
            const auto listed = page_of.find(to.text);
            const std::string lands = std::string(key) == "/P"  ? to.text
                                      : listed == page_of.end() ? "no page"
                                                                : listed->second;
            if (lands != page)
                faults.push_back(annotation + " on " + page + ": " + key + " leads to " + lands);
        }
    }
    return faults;
}

// Every step that keeps the annotations gives each showing of the page its
// own, pointing within it: the page listed twice in the tree, and picked
// twice by document pages.
TEST(annotations_carried_through_tools, each_showing_of_a_page_owns_its_annotations) {
    const test::temp_folder dir;
    const std::string source = page_twice_pdf();
    int run = 0;
    int kept = 0;
    const auto check = [&](const std::vector<fs::path>& outputs) {
        for (const fs::path& out : outputs) {
            SCOPED_TRACE(out.filename().string());
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc.has_value()) << test::run_program({"qpdf", "--json", out.string()}).output;
            int annotations = 0;
            EXPECT_EQ(annotation_faults(*doc, annotations), std::vector<std::string>{});
            if (annotations > 0) ++kept;
            EXPECT_EQ(test::mutool_complaints(test::mutool_draw(out).output), "");
        }
    };
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            check(test::step_outputs_of_bytes(tools, word, line, source, dir / std::to_string(++run), false));
        });
    EXPECT_GE(kept, 14);
    SCOPED_TRACE("page 1 picked twice");
    check(test::step_outputs_of_bytes(tools::builtin_tools(), "page",
                                      "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,1,3", source, dir / "picked",
                                      false));
}

}  // namespace
}  // namespace orvane
