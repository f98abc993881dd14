// A form's fields through the steps that prune it: document pages leaving
// out the page of one widget, combine, and variable data on a selected
// page (a step of the copy path whose mapping drops the pages an output
// does not show). The library and the copy
// path walk a field's kids by one rule, shown here on the shapes where
// they once answered apart: a /Kids that is no array (a field of no kids,
// kept with its form), a widget that has /Kids (judged by its kids, as
// qpdf walks it and pypdf lists it) and a field whose only kid is written
// in place in /Kids (a field, a widget: no field of the walk, kept with its
// form, as MuPDF and pypdf list it; qpdf passes over it with a warning),
// beside a sound form. The oracles are qpdf's form (the fields of the
// widgets it finds) and objects, pypdf's fields and MuPDF's.
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

enum class shape { sound, kids_no_array, widget_with_kids, kid_in_place, widget_in_place };

const char* shape_name(shape s) {
    switch (s) {
        case shape::sound: return "sound";
        case shape::kids_no_array: return "kids no array";
        case shape::widget_with_kids: return "widget with kids";
        case shape::kid_in_place: return "kid in place";
        default: return "widget in place";
    }
}

// Two pages, a widget on each. Sound: field "f" holds both. The other
// shapes keep "f" and add the shape: a field "g" whose /Kids is a number;
// "w", the widget of page 1, which has page 2's widget as its kid (no "f"
// then); a field "d" whose one kid, a field, is written in /Kids itself; a
// field "e" whose one kid, a widget, is.
std::string form_pdf(shape s) {
    test::pdf_builder b;
    const int form = b.reserve(), f = b.reserve(), one = b.reserve(), two = b.reserve();
    const std::string widget = "<< /Type /Annot /Subtype /Widget /Rect [20 20 120 40] ";
    b.add_page({.media = test::box{0, 0, 200, 200},
                .content = "0 0 m 10 10 l S",
                .extra = "/Annots [" + ref(one) + "]"});
    b.add_page({.media = test::box{0, 0, 200, 200},
                .content = "0 0 m 10 10 l S",
                .extra = "/Annots [" + ref(two) + "]"});
    std::string fields = ref(f);
    if (s == shape::widget_with_kids) {
        b.set_object(one, widget + "/FT /Tx /T (w) /V (x)\r% a widget that is a field of kids\r/Kids [" +
                              ref(two) + "] >>");
        b.set_object(two, widget + "/Parent " + ref(one) + " >>");
        b.set_object(f, "<< /Unused true >>");
        fields = ref(one);
    } else {
        b.set_object(f, "<< /FT /Tx /T (f) /V (x)\n/Kids [" + ref(one) + " " + ref(two) + "] >>");
        b.set_object(one, widget + "/Parent " + ref(f) + " >>");
        b.set_object(two, widget + "/Parent " + ref(f) + " >>");
    }
    if (s == shape::kids_no_array) fields += " " + ref(b.add_object("<< /FT /Tx /T (g) /V (y) /Kids 7 >>"));
    if (s == shape::kid_in_place)
        fields += " " + ref(b.add_object("<< /FT /Tx /T (d) /V (y) /Kids [<< /T (k) /V (z) >>] >>"));
    if (s == shape::widget_in_place)
        fields += " " + ref(b.add_object("<< /FT /Tx /T (e) /V (y) /Kids [\r" + widget + "/F 4 >>] >>"));
    b.set_object(form, "<< /Fields [" + fields + "] /DA (/Helv 0 Tf 0 g) >>");
    b.set_catalog_extra("/AcroForm " + ref(form));
    return b.build();
}

// What the readers make of a written form.
struct form_read {
    std::vector<std::string> listed;  // the /T of each item of /Fields, in order (qpdf's objects)
    std::vector<std::string> qpdf;    // qpdf's form: the field of each widget it finds, sorted
    std::string pypdf;                // pypdf's fields, a name a line; "fails" where it cannot read them
    std::vector<std::string> mupdf;   // MuPDF's fields with a name of their own, each once, sorted
};

// The names MuPDF's form lists (`mutool show FILE form`).
std::vector<std::string> mupdf_fields(const std::filesystem::path& file) {
    const test::run_result run = test::run_program({"mutool", "show", file.string(), "form"});
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = run.output.find("Name: (", at)) != std::string::npos) {
        at += 7;
        const std::size_t end = run.output.find(')', at);
        if (end == std::string::npos) break;
        if (end > at) names.push_back(run.output.substr(at, end - at));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

form_read read_form(const std::filesystem::path& file) {
    form_read read;
    const auto objects = test::qpdf_json_pages(file);
    EXPECT_TRUE(objects.has_value());
    if (objects) {
        const test::json_value& root =
            test::qpdf_resolved(*objects, test::qpdf_object(*objects, "trailer")["/Root"]);
        const test::json_value& form = test::qpdf_resolved(*objects, root["/AcroForm"]);
        for (const test::json_value& item : test::qpdf_resolved(*objects, form["/Fields"]).items) {
            // qpdf writes a string's text after "u:".
            std::string t = test::qpdf_resolved(*objects, item)["/T"].text;
            read.listed.push_back(t.starts_with("u:") ? t.substr(2) : t);
        }
    }
    // qpdf reads the form whole, or warns of a widget it finds on a page
    // and not below the form's fields.
    if (const auto doc = test::qpdf_json(file)) {
        for (const test::json_value& field : (*doc)["acroform"]["fields"].items)
            read.qpdf.push_back(field["fullname"].text);
        std::sort(read.qpdf.begin(), read.qpdf.end());
    } else {
        read.qpdf = {"warns"};
    }
    if (const auto python = test::pypdf_python()) {
        const test::run_result run = test::run_program(
            {*python, "-c",
             "import sys, pypdf\n"
             "for name in sorted((pypdf.PdfReader(sys.argv[1]).get_fields() or {}).keys()):\n"
             "    print(name)\n",
             file.string()});
        read.pypdf = run.exit_code == 0 ? run.output : "fails";
    }
    read.mupdf = mupdf_fields(file);
    return read;
}

TEST(field_kids_through_tools, each_shape_of_kids_reads_alike_through_every_prune) {
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    struct row {
        shape s;
        // The source as pypdf reads it, and then what every step keeps of
        // the form where only page 2 stays (document pages, variable data
        // on page 2) and where both do (combine).
        std::vector<std::string> source_qpdf;
        std::string source_pypdf;
        std::vector<std::string> source_mupdf;
        form_read page_two, both;
    };
    const std::vector<row> rows{
        {shape::sound,
         {"f", "f"},
         "f\n",
         {"f"},
         {{"f"}, {"f"}, "f\n", {"f"}},
         {{"f"}, {"f", "f"}, "f\n", {"f"}}},
        // "g" stays as its form holds it, of no widget: qpdf lists no field
        // of it and pypdf fails on it, as on the source.
        {shape::kids_no_array,
         {"f", "f"},
         "fails",
         {"f", "g"},
         {{"f", "g"}, {"f"}, "fails", {"f", "g"}},
         {{"f", "g"}, {"f", "f"}, "fails", {"f", "g"}}},
        // Page 2's widget keeps "w", whose own widget was on page 1; with
        // both pages, qpdf warns of that widget as it does on the source.
        {shape::widget_with_kids,
         {"warns"},
         "w\n",
         {"w"},
         {{"w"}, {"w"}, "w\n", {"w"}},
         {{"w"}, {"warns"}, "w\n", {"w"}}},
        // "d" and "e" stand on no page: each stays with its form whatever
        // pages stay, as MuPDF lists it on the source (and pypdf "e"; it
        // fails on "d"), and qpdf warns of it as on the source.
        {shape::kid_in_place,
         {"warns"},
         "fails",
         {"d", "f", "k"},
         {{"f", "d"}, {"warns"}, "fails", {"d", "f", "k"}},
         {{"f", "d"}, {"warns"}, "fails", {"d", "f", "k"}}},
        {shape::widget_in_place,
         {"warns"},
         "e\nf\n",
         {"e", "f"},
         {{"f", "e"}, {"warns"}, "e\nf\n", {"e", "f"}},
         {{"f", "e"}, {"warns"}, "e\nf\n", {"e", "f"}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(shape_name(r.s));
        const std::string bytes = form_pdf(r.s);
        const auto source = dir / "source.pdf";
        test::write_bytes(source, bytes);
        EXPECT_QPDF_CHECK_OK(source);
        const form_read before = read_form(source);
        EXPECT_EQ(before.qpdf, r.source_qpdf);
        if (test::pypdf_python()) EXPECT_EQ(before.pypdf, r.source_pypdf);
        EXPECT_EQ(before.mupdf, r.source_mupdf);
        struct step {
            std::string word, line;
            bool page_two;
        };
        for (const step& st :
             {step{"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2", true},
              step{"variable_data",
                   "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100|"
                   "odd_even~0,0,0,1|pg_no~2|pg_qty~1",
                   true},
              step{"combine", "", false}}) {
            SCOPED_TRACE(st.word);
            const auto ran = test::run_step_pages(tools, st.word, st.line, bytes, test::page_renderer::none);
            EXPECT_EQ(ran.said, "");
            EXPECT_TRUE(ran.faults.empty()) << (ran.faults.empty() ? "" : ran.faults.begin()->second);
            ASSERT_FALSE(ran.files.empty());
            const auto out = dir / ("out_" + st.word + ".pdf");
            test::write_bytes(out, ran.files.rbegin()->second);
            EXPECT_QPDF_CHECK_OK(out);
            const form_read got = read_form(out);
            const form_read& want = st.page_two ? r.page_two : r.both;
            EXPECT_EQ(got.listed, want.listed);
            EXPECT_EQ(got.qpdf, want.qpdf);
            if (test::pypdf_python()) EXPECT_EQ(got.pypdf, want.pypdf);
            EXPECT_EQ(got.mupdf, want.mupdf);
        }
    }
}

// A field whose only kid is written in place gets one answer from every
// step: wherever an output keeps the form's sound field "f", it keeps "e"
// and "d" beside it, as MuPDF reads them.
TEST(field_kids_through_tools, a_field_of_kids_written_in_place_stays_wherever_its_form_does) {
    test::temp_folder dir;
    for (const shape s : {shape::widget_in_place, shape::kid_in_place}) {
        SCOPED_TRACE(shape_name(s));
        const std::string bytes = form_pdf(s);
        const std::string own = s == shape::widget_in_place ? "e" : "d";
        int kept = 0;
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const auto ran = test::run_step_pages(tools, word, line, bytes, test::page_renderer::none);
                EXPECT_EQ(ran.said, "");
                for (const auto& [name, file] : ran.files) {
                    SCOPED_TRACE(name);
                    const auto out = dir / "out.pdf";
                    test::write_bytes(out, file);
                    const std::vector<std::string> mupdf = mupdf_fields(out);
                    const bool has_f = std::find(mupdf.begin(), mupdf.end(), "f") != mupdf.end();
                    const bool has_own = std::find(mupdf.begin(), mupdf.end(), own) != mupdf.end();
                    EXPECT_EQ(has_own, has_f);
                    kept += has_f ? 1 : 0;
                }
            });
        // The copying tools keep the form: the test saw it kept.
        EXPECT_GT(kept, 10);
    }
}

}  // namespace
}  // namespace orvane
