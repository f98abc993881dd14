// A damaged form whose /Fields is no array: document pages and combine
// read it as the fields its pages' widgets belong to, as other readers do,
// so the field and its value stay (drawn by the viewer, as the form asks)
// whether /Fields names that one field, a number or a name. poppler and
// MuPDF read the outputs.
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "frame/tool_run.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/pages/document_pages/document_pages_engine.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Two pages; page 1 holds the field "lone" valued LONEVALUE, whose stored
// appearance still shows APVALUE: the form asks the viewer to draw its
// fields anew. `fields` is the form's /Fields as written, "LONE" standing
// for the field's reference and "LIST" for an array object that lists it.
std::string damaged_form(const std::string& fields) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "<< /Font << /Helv " + ref(font) + " >> >>";
    const int lone = b.reserve(), list = b.reserve();
    const int appearance =
        b.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 200 20] /Resources " + fonts,
                     "/Tx BMC BT /Helv 10 Tf 2 5 Td (APVALUE) Tj ET EMC");
    test::page_spec first;
    first.media = test::box{0, 0, 300, 300};
    first.content = "BT /Helv 10 Tf 20 20 Td (PAGEONE) Tj ET";
    first.extra = "/Resources " + fonts + " /Annots [" + ref(lone) + "]";
    const int page = b.add_page(first);
    test::page_spec second = first;
    second.content = "BT /Helv 10 Tf 20 20 Td (PAGETWO) Tj ET";
    second.extra = "/Resources " + fonts;
    b.add_page(second);
    b.set_object(lone, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (lone) /V (LONEVALUE) /F 4 /P " +
                           ref(page) + " /Rect [20 200 220 220] /AP << /N " + ref(appearance) + " >> >>");
    b.set_object(list, "[" + ref(lone) + "]");
    std::string written = fields;
    if (written == "LONE") written = ref(lone);
    if (written == "LIST") written = ref(list);
    b.set_catalog_extra("/AcroForm << /Fields " + written + " /DR " + fonts +
                        " /DA (/Helv 10 Tf 0 g) /NeedAppearances true >>");
    return b.build();
}

// The words of each page as poppler and as MuPDF print them, sorted.
std::vector<std::vector<std::string>> printed(const test::file_words& words) {
    std::vector<std::vector<std::string>> out;
    for (const auto& page : words.pages) {
        out.emplace_back();
        for (const auto& w : page) out.back().push_back(w.text);
        std::sort(out.back().begin(), out.back().end());
    }
    return out;
}

// The full names of the form's terminal fields, as qpdf lists them;
// nullopt for a file whose catalog holds no form.
std::optional<std::vector<std::string>> form_fields(const fs::path& file) {
    const auto pages = test::qpdf_json_pages(file);
    if (!pages) return std::vector<std::string>{"(unreadable)"};
    if (!test::qpdf_resolved(*pages, test::qpdf_object(*pages, "trailer")["/Root"]).has("/AcroForm"))
        return std::nullopt;
    std::vector<std::string> out;
    const auto doc = test::qpdf_json(file);
    if (!doc) return std::vector<std::string>{"(unreadable)"};
    for (const auto& f : (*doc)["acroform"]["fields"].items) out.push_back(f["fullname"].text);
    return out;
}

TEST(damaged_form_list,
     a_lone_field_in_place_of_the_list_keeps_its_value_through_document_pages_and_combine) {
    struct row {
        const char* name;
        std::string fields;
        std::vector<std::string> page_words;  // what the form's page prints in poppler
        std::optional<std::vector<std::string>> listed;
    };
    const std::vector<std::string> lone{"lone"};
    // poppler draws the field anew, as the form asks; MuPDF prints the
    // stored appearance of a widget that has one, in the source as in
    // every output.
    const std::vector<row> rows{
        {"one field in place of the list", "LONE", {"LONEVALUE", "PAGEONE"}, lone},
        {"a list by reference", "LIST", {"LONEVALUE", "PAGEONE"}, lone},
        {"a number in place of the list", "42", {"LONEVALUE", "PAGEONE"}, lone},
        {"a name in place of the list", "/Fields", {"LONEVALUE", "PAGEONE"}, lone},
    };
    test::temp_folder folder;
    const fs::path in = folder / "form.pdf";
    const fs::path plain = folder / "plain.pdf";
    test::write_bytes(plain, test::simple_pdf(1, 300, 300));
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        test::write_bytes(in, damaged_form(r.fields));
        test::recording_user_port user;
        // Document pages: page 1 alone, and the pages reversed.
        app_state state;
        test::recording_opener opener;
        struct output {
            fs::path file;
            int page;  // where the form's page went (from 1)
        };
        std::vector<output> outputs;
        for (const auto& [op, list, name, page] :
             {std::tuple{page_operation::select, "1", "form_Selected.pdf", 1},
              std::tuple{page_operation::reverse, "", "form_Reverse.pdf", 2}}) {
            document_pages_tool tool = make_document_pages_engine(state);
            choose_operation(tool.engine->settings(), static_cast<int>(op));
            tool.engine->settings().ex_pages = list;
            state.files = {in};
            run_tool(tool.description, *tool.engine, state, user, opener);
            outputs.push_back({folder / name, page});
        }
        // Combine: the form's file first, and after another file.
        for (const bool first : {true, false}) {
            combine_settings settings;
            combine_file_list files;
            files.add_chosen(first ? std::vector<fs::path>{in, plain} : std::vector<fs::path>{plain, in},
                             false);
            const combine_outcome out = run_combine(settings, files, user);
            ASSERT_TRUE(out.ok);
            const fs::path kept = folder / (first ? "form_joined.pdf" : "plain_joined.pdf");
            fs::rename(out.output, kept);
            outputs.push_back({kept, first ? 1 : 2});
        }
        for (const output& o : outputs) {
            SCOPED_TRACE(o.file.filename().string());
            ASSERT_TRUE(fs::exists(o.file));
            EXPECT_QPDF_CHECK_OK(o.file);
            const auto poppler = printed(test::words_of(o.file));
            const auto mupdf = printed(test::mutool_words_of(o.file));
            ASSERT_GE(poppler.size(), static_cast<std::size_t>(o.page));
            ASSERT_GE(mupdf.size(), static_cast<std::size_t>(o.page));
            EXPECT_EQ(poppler[static_cast<std::size_t>(o.page - 1)], r.page_words);
            EXPECT_EQ(mupdf[static_cast<std::size_t>(o.page - 1)],
                      (std::vector<std::string>{"APVALUE", "PAGEONE"}));
            EXPECT_EQ(form_fields(o.file), r.listed);
            EXPECT_EQ(test::mutool_complaints(test::mutool_draw(o.file).output), "");
        }
    }
}

}  // namespace

}  // namespace orvane
