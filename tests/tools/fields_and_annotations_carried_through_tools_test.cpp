// The form's field tree and a page's annotations as every step that reads
// pages carries them, each output read apart from the code: pypdf's fields,
// qpdf --json's whole output (its /AcroForm walk included) without a
// warning, and every annotation object on one page only, its /P, /Popup,
// the popup's /Parent and its /IRT within that page; MuPDF draws each
// output without a word.
#include <algorithm>
#include <deque>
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
#include "support/recording_user_port.h"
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

std::optional<std::string> pypdf_field_values(const fs::path& file);

// A form of one field, "name" = Alice, in one with its one annotation on
// page 1 of two, the annotation's kind as `subtype` spells it.
std::string one_field_form(const std::string& subtype) {
    return test::classic_pdf(
        {
            {1,
             "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [50 0 R] /DA (/Helv 0 Tf 0 g) "
             "/DR << /Font << /Helv 9 0 R >> >> >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 612 792] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [50 0 R] >>"},
            {4, page_content},
            {5, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"},
            {9, helvetica},
            {50, "<< /Type /Annot /Subtype /" + subtype +
                     " /FT /Tx /T (name) /V (Alice) /Rect [100 100 300 130] /P 3 0 R /F 4 >>"},
        },
        1);
}

// A name is written as it is spelled: an annotation of /Subtype /widget is
// no widget (qpdf lists no field of it, MuPDF finds no widget on its page),
// and the field it is stays a field of no widget. Every copy keeps such a
// field with its form, wherever it keeps the form of the same field with a
// /Widget: each step, document pages picking its page once or twice, and
// combine.
TEST(fields_carried_through_tools, a_field_of_no_widget_stays_with_its_form) {
    const test::temp_folder dir;
    const std::string odd = one_field_form("widget"), sound = one_field_form("Widget");
    int run = 0;
    int forms = 0;
    const auto check = [&](const std::vector<fs::path>& got, const std::vector<fs::path>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t f = 0; f < got.size(); ++f) {
            SCOPED_TRACE(got[f].filename().string());
            EXPECT_QPDF_CHECK_OK(got[f]);
            const auto doc = test::qpdf_json(got[f]);
            const auto sound_doc = test::qpdf_json(want[f]);
            ASSERT_TRUE(doc && sound_doc) << test::run_program({"qpdf", "--json", got[f].string()}).output;
            const auto has_form = [](const json_value& d) {
                return test::qpdf_resolved(d, test::qpdf_object(d, "trailer")["/Root"]).has("/AcroForm");
            };
            if (!has_form(*sound_doc)) continue;  // the field drawn into its page
            ++forms;
            ASSERT_TRUE(has_form(*doc));
            EXPECT_EQ(listed_titles(*doc), listed_titles(*sound_doc));
            if (const auto values = pypdf_field_values(got[f]))
                EXPECT_NE(values->find("=Alice"), std::string::npos);
        }
    };
    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const auto got =
            test::step_outputs_of_bytes(tools, word, line, odd, dir / std::to_string(++run), false);
        check(got, test::step_outputs_of_bytes(tools, word, line, sound, dir / std::to_string(++run), false));
    });
    for (const char* line :
         {"even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,1"}) {
        SCOPED_TRACE(line);
        const int before = forms;
        const auto got = test::step_outputs_of_bytes(tools::builtin_tools(), "page", line, odd,
                                                     dir / std::to_string(++run), false);
        check(got, test::step_outputs_of_bytes(tools::builtin_tools(), "page", line, sound,
                                               dir / std::to_string(++run), false));
        EXPECT_EQ(forms, before + 1);
    }
    // Combined with itself: the later field is renamed apart, as the one
    // of a widget is.
    const auto combined = [&](const std::string& bytes) {
        const fs::path folder = dir / std::to_string(++run);
        fs::create_directories(folder);
        const std::vector<fs::path> inputs = {folder / "a.pdf", folder / "b.pdf"};
        for (const fs::path& in : inputs) test::write_bytes(in, bytes);
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        const auto ran = scripts::run_step_on_each(tools::builtin_tools(), "combine", "", inputs, user);
        EXPECT_EQ(ran.error, "");
        std::vector<fs::path> out;
        for (const auto& report : ran.reports)
            if (report.ok) out.push_back(report.output);
        return out;
    };
    const int before = forms;
    const auto got = combined(odd);
    check(got, combined(sound));
    EXPECT_EQ(forms, before + 1);
    EXPECT_GE(forms, 10);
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

// Page 1 (object 3) listed twice in the tree, before page 2: an ink mark
// written in place in its /Annots beside a note with its popup.
std::string page_twice_in_place_pdf() {
    return test::classic_pdf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 3 0 R 6 0 R] /Count 3 /MediaBox [0 0 612 792] >>"},
            {3,
             "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [<< /Type /Annot /Subtype /Ink "
             "/Rect [100 400 200 500] /InkList [[100 400 150 450 200 500]] /NM (ink) /P 3 0 R >> 20 0 R "
             "21 0 R] >>"},
            {4, page_content},
            {6, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"},
            {20,
             "<< /Type /Annot /Subtype /Text /Rect [50 700 70 720] /Contents (note) /NM (note) /T (Ann) "
             "/P 3 0 R /Popup 21 0 R >>"},
            {21, "<< /Type /Annot /Subtype /Popup /Rect [80 600 280 700] /Parent 20 0 R /P 3 0 R >>"},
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
            // One written in place is the page's own: only its /P may lead off.
            if (item.type == json_value::kind::object) {
                ++annotations;
                const json_value& to = item["/P"];
                if (to.type == json_value::kind::string && to.text != page)
                    faults.push_back("an annotation in place on " + page + ": /P leads to " + to.text);
                continue;
            }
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

// Page 1 (object 3) listed three times in the tree, page 2 between: a
// field of two kid widgets whose value each shows ("group"), a radio group
// of two buttons, the second on ("radio"), and a field that is its own
// widget under a parent ("parent.own"), each widget with an appearance of
// its own.
std::string widgets_twice_pdf() {
    return test::classic_pdf(
        {
            {1,
             "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [60 0 R 70 0 R 80 0 R] "
             "/DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >> >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 6 0 R 3 0 R 3 0 R] /Count 4 /MediaBox [0 0 612 792] >>"},
            {3,
             "<< /Type /Page /Parent 2 0 R /Contents 4 0 R\r/Annots [61 0 R 62 0 R 71 0 R 72 0 R 81 0 R] >>"},
            {4, page_content},
            {6, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>"},
            {9, helvetica},
            {60, "<< /FT /Tx /T (group) /V (Both) /DA (/Helv 12 Tf 0 g) /Kids [61 0 R 62 0 R] >>"},
            {61,
             "<< /Type /Annot /Subtype /Widget /Parent 60 0 R /Rect [100 200 300 230] /P 3 0 R /F 4 "
             "/AP << /N 90 0 R >> >>"},
            {62,
             "<< /Type /Annot /Subtype /Widget /Parent 60 0 R /Rect [100 300 300 330] /F 4 "
             "/AP << /N 90 0 R >> >>"},
            {70, "<< /FT /Btn /Ff 49152 /T (radio) /V /B % the second is on\n/Kids [71 0 R 72 0 R] >>"},
            {71,
             "<< /Type /Annot /Subtype /Widget /Parent 70 0 R /AS /Off /Rect [100 400 120 420] /P 3 0 R "
             "/F 4 /AP << /N << /A 91 0 R /Off 92 0 R >> >> >>"},
            {72,
             "<< /Type /Annot /Subtype /Widget /Parent 70 0 R /AS /B /Rect [130 400 150 420] /P 3 0 R "
             "/F 4 /AP << /N << /B 91 0 R /Off 92 0 R >> >> >>"},
            {80, "<< /T (parent) /Kids [81 0 R] >>"},
            {81,
             "<< /Type /Annot /Subtype /Widget /Parent 80 0 R /FT /Tx /T (own) /V (Mine) "
             "/DA (/Helv 10 Tf 0 g) /Rect [100 500 300 530] /P 3 0 R /F 4 /AP << /N 93 0 R >> >>"},
            {90,
             "<< /Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /Helv 9 0 R >> >> "
             "/Length 35 >>\nstream\nBT /Helv 12 Tf 2 10 Td (Both) Tj ET\nendstream"},
            {91,
             "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 15 >>\nstream\n0 0 m 20 20 l S\n"
             "endstream"},
            {92, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 3 >>\nstream\nq Q\nendstream"},
            {93,
             "<< /Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /Helv 9 0 R >> >> "
             "/Length 35 >>\nstream\nBT /Helv 10 Tf 2 10 Td (Mine) Tj ET\nendstream"},
        },
        1);
}

// Each field pypdf lists, "name=value" a line, in name order; nullopt where
// pypdf is not installed.
std::optional<std::string> pypdf_field_values(const fs::path& file) {
    const auto python = test::pypdf_python();
    if (!python) return std::nullopt;
    return test::run_program({*python, "-c",
                              "import sys, pypdf\n"
                              "fields = pypdf.PdfReader(sys.argv[1]).get_fields() or {}\n"
                              "for name in sorted(fields):\n"
                              "    print(name + '=' + str(fields[name].get('/V')))\n",
                              file.string()})
        .output;
}

// Every step that keeps the annotations gives each showing of the page its
// own, pointing within it, and each widget joins its field, which readers
// read with the source's names and values: the page listed again in the
// tree, as written and in object streams, and picked twice by document
// pages.
TEST(annotations_carried_through_tools, each_showing_of_a_page_owns_its_annotations) {
    const test::temp_folder dir;
    struct shape {
        const char* name;
        std::string bytes;
    };
    const std::vector<shape> shapes = {
        {"notes, a reply, ink and a field that is its own widget", page_twice_pdf()},
        {"kid widgets, a radio group and a named widget under a parent", widgets_twice_pdf()},
        {"the same in object streams", test::to_form(widgets_twice_pdf(), test::pdf_form::object_streams)},
        {"an ink mark written in place", page_twice_in_place_pdf()},
    };
    int run = 0;
    int kept = 0;
    int forms = 0;
    for (const shape& source : shapes) {
        SCOPED_TRACE(source.name);
        const fs::path in = dir / ("source" + std::to_string(++run) + ".pdf");
        test::write_bytes(in, source.bytes);
        const auto fields = pypdf_field_values(in);
        const auto check = [&](const std::vector<fs::path>& outputs) {
            for (const fs::path& out : outputs) {
                SCOPED_TRACE(out.filename().string());
                EXPECT_QPDF_CHECK_OK(out);
                // Without a warning: qpdf warns of a page or a field it meets twice.
                const auto doc = test::qpdf_json(out);
                ASSERT_TRUE(doc.has_value()) << test::run_program({"qpdf", "--json", out.string()}).output;
                int annotations = 0;
                EXPECT_EQ(annotation_faults(*doc, annotations), std::vector<std::string>{});
                if (annotations > 0) ++kept;
                EXPECT_EQ(test::mutool_complaints(test::mutool_draw(out).output), "");
                const json_value& catalog =
                    test::qpdf_resolved(*doc, test::qpdf_object(*doc, "trailer")["/Root"]);
                if (!catalog.has("/AcroForm") || !fields) continue;  // the fields drawn into the pages
                ++forms;
                EXPECT_EQ(pypdf_field_values(out), fields);
            }
        };
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                check(test::step_outputs_of_bytes(tools, word, line, source.bytes,
                                                  dir / std::to_string(++run), false));
            });
        SCOPED_TRACE("page 1 picked twice");
        check(test::step_outputs_of_bytes(tools::builtin_tools(), "page",
                                          "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,1,3", source.bytes,
                                          dir / std::to_string(++run), false));
    }
    EXPECT_GE(kept, 14 * static_cast<int>(shapes.size()));
    // Every shape but the ink mark in place holds a form.
    EXPECT_GE(forms, 10 * static_cast<int>(shapes.size() - 1));
}

// Each showing of a page listed three times draws its widgets as the
// source's does, each widget's appearance its own: page labels leave the
// pages as they stand, so poppler draws each page of the output as it draws
// the source's.
TEST(annotations_carried_through_tools, each_showing_draws_its_own_widgets) {
    const test::temp_folder dir;
    const fs::path source = dir / "source.pdf";
    test::write_bytes(source, widgets_twice_pdf());
    const auto outputs = test::step_outputs_of_bytes(tools::builtin_tools(), "page_labels", "",
                                                     widgets_twice_pdf(), dir / "out", false);
    ASSERT_EQ(outputs.size(), 1u);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const auto want = test::render_page(source, page, 36);
        const auto got = test::render_page(outputs[0], page, 36);
        ASSERT_TRUE(want && got);
        // Page 2 stands bare: every other shows the widgets.
        if (page != 2) EXPECT_GT(want->inked_pixels(), 0);
        EXPECT_EQ(test::differing_share(*want, *got), 0.0);
    }
}

// A form of one field and widget in one, "alpha", its font /Helv the
// standard font `font`.
std::string one_font_form(const std::string& font) {
    return test::classic_pdf(
        {
            {1,
             "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [50 0 R] /DA (/Helv 0 Tf 0 g) "
             "/DR << /Font << /Helv 9 0 R >> >> >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [50 0 R] >>"},
            {4, page_content},
            {9, "<< /Type /Font /Subtype /Type1 /BaseFont /" + font + " /Encoding /WinAnsiEncoding >>"},
            {50,
             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (alpha) /V (A) /DA (/Helv 10 Tf 0 g) "
             "/Rect [100 100 300 130] /P 3 0 R /F 4 >>"},
        },
        1);
}

// A form whose /Helv is Courier, its fields nested as careless writers nest
// them, on a page the tree lists twice: "d0" holds a chain of 40 fields down
// to a widget; "loop" holds "inner", whose /Kids lists "loop" again beside
// its widget, which has resources of its own; "rep" lists its widget twice;
// /Fields lists "rep" twice and "inner" beside its root. Each widget's /DA
// names /Helv, and so does the one of "loop".
std::string nested_font_form() {
    std::map<int, std::string> objects = {
        {1,
         "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [100 0 R 30 0 R 40 0 R 40 0 R 31 0 R] "
         "/DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >> >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 /MediaBox [0 0 612 792] >>"},
        {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [140 0 R 32 0 R 41 0 R] >>"},
        {4, page_content},
        {9, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"},
        {30, "<< /FT /Tx /T (loop) /V (round) /DA (/Helv 11 Tf 0 g) /Kids [31 0 R] >>"},
        {31, "<< /T (inner) /Parent 30 0 R /Kids [32 0 R 30 0 R] >>"},
        {32,
         "<< /Type /Annot /Subtype /Widget /Parent 31 0 R /DA (/Helv 8 Tf 0 g) "
         "/DR << /Font << /Helv 9 0 R >> >> /Rect [100 200 300 230] /P 3 0 R /F 4 >>"},
        {40, "<< /FT /Tx /T (rep) /V (again) /Kids [41 0 R 41 0 R] >>"},
        {41,
         "<< /Type /Annot /Subtype /Widget /Parent 40 0 R /DA (/Helv 7 Tf 0 g) /Rect [100 300 300 330] "
         "/P 3 0 R /F 4 >>"},
        {140,
         "<< /Type /Annot /Subtype /Widget /Parent 139 0 R /DA (/Helv 9 Tf 0 g) /Rect [100 400 300 430] "
         "/P 3 0 R /F 4 >>"},
    };
    for (int d = 0; d < 40; ++d) {
        const std::string parent =
            d == 0 ? "/FT /Tx /V (deep)" : "/Parent " + std::to_string(99 + d) + " 0 R";
        objects[100 + d] = "<< /T (d" + std::to_string(d) + ") " + parent + " /Kids [" +
                           std::to_string(101 + d) + " 0 R] >>";
    }
    return test::classic_pdf(objects, 1);
}

// Each widget of each page as pypdf reads it, a line each in order: its
// field's full name, every /DA up its /Parent chain, nearest first, and the
// /BaseFont the nearest names, looked up in the nearest /DR (the form's
// last).
std::string pypdf_widget_fonts(const fs::path& file) {
    const auto python = test::pypdf_python();
    if (!python) return {};
    return test::run_program(
               {*python, "-c",
                "import sys, pypdf\n"
                "r = pypdf.PdfReader(sys.argv[1])\n"
                "form = r.trailer['/Root']['/AcroForm']\n"
                "lines = []\n"
                "for page in r.pages:\n"
                "    for a in page.get('/Annots') or []:\n"
                "        node = a.get_object()\n"
                "        if node.get('/Subtype') != '/Widget':\n"
                "            continue\n"
                "        names, das, dr, seen = [], [], None, set()\n"
                "        while True:\n"
                "            if '/T' in node: names.append(str(node['/T']))\n"
                "            if '/DA' in node: das.append(str(node['/DA']))\n"
                "            if dr is None and '/DR' in node: dr = node['/DR'].get_object()\n"
                "            up = node.raw_get('/Parent') if '/Parent' in node else None\n"
                "            if up is None or up.idnum in seen: break\n"
                "            seen.add(up.idnum)\n"
                "            node = up.get_object()\n"
                "        da = das[0] if das else str(form['/DA'])\n"
                "        fonts = (dr or form['/DR'].get_object())['/Font'].get_object()\n"
                "        font = fonts[da.split()[0]].get_object()['/BaseFont']\n"
                "        lines.append('.'.join(reversed(names)) + ': ' + ' | '.join(das) + ' -> ' + font)\n"
                "print('\\n'.join(lines))\n",
                file.string()})
        .output;
}

// A later source's fields whose font name the form before gives another
// font take the new name ("Helv+1") in every /DA and /DR of theirs, each
// once, however their tree nests, loops or repeats, and however deep, the
// widgets made for a page listed again included; the first source's keep
// theirs. Document pages, of one source, renames none.
TEST(fields_carried_through_tools, a_later_sources_font_names_are_renamed_once_each) {
    const test::temp_folder dir;
    const fs::path first = dir / "first.pdf";
    const fs::path nested = dir / "nested.pdf";
    test::write_bytes(first, one_font_form("Helvetica"));
    test::write_bytes(nested, nested_font_form());
    const std::string deep = [] {
        std::string name = "d0";
        for (int d = 1; d < 40; ++d) name += ".d" + std::to_string(d);
        return name;
    }();
    // The nested form's widgets as each showing of its page lists them, the
    // font name as given; a later form's top fields without a /DA of their
    // own take their form's.
    const auto nested_lines = [&](const std::string& helv, bool later) {
        const std::string form = later ? " | /" + helv + " 0 Tf 0 g" : "";
        const std::string lines = deep + ": /" + helv + " 9 Tf 0 g" + form + " -> /Courier\nloop.inner: /" +
                                  helv + " 8 Tf 0 g | /" + helv + " 11 Tf 0 g -> /Courier\nrep: /" + helv +
                                  " 7 Tf 0 g" + form + " -> /Courier\n";
        return lines + lines;
    };
    struct row {
        const char* name;
        std::string word;
        std::string line;
        std::vector<fs::path> files;
        std::string expected;
    };
    const std::vector<row> rows = {
        {"combine, the nested form later",
         "combine",
         "",
         {first, nested},
         "alpha: /Helv 10 Tf 0 g -> /Helvetica\n" + nested_lines("Helv+1", true)},
        {"combine, the nested form first",
         "combine",
         "",
         {nested, first},
         nested_lines("Helv", false) + "alpha: /Helv+1 10 Tf 0 g -> /Helvetica\n"},
        {"document pages",
         "page",
         "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-2",
         {nested},
         nested_lines("Helv", false)},
    };
    int run = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path folder = dir / std::to_string(++run);
        fs::create_directories(folder);
        std::vector<fs::path> inputs;
        for (const fs::path& file : r.files) {
            inputs.push_back(folder / file.filename());
            if (!fs::exists(inputs.back())) fs::copy_file(file, inputs.back());
        }
        test::recording_user_port user;
        user.answers = std::deque<bool>(8, true);
        const auto ran = scripts::run_step_on_each(tools::builtin_tools(), r.word, r.line, inputs, user);
        ASSERT_EQ(ran.error, "");
        ASSERT_EQ(ran.reports.size(), 1u);
        ASSERT_TRUE(ran.reports[0].ok) << ran.reports[0].text;
        const fs::path out = ran.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        // Without a warning: qpdf warns of a field it meets twice.
        EXPECT_TRUE(test::qpdf_json(out).has_value())
            << test::run_program({"qpdf", "--json", out.string()}).output;
        if (test::pypdf_python()) EXPECT_EQ(pypdf_widget_fonts(out), r.expected);
        EXPECT_EQ(test::mutool_complaints(test::mutool_draw(out).output), "");
    }
}

}  // namespace
}  // namespace orvane
