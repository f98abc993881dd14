// What the PDF library layer sets on a copied widget and its field (the
// widget's page /P, its field /Parent, a renamed field's /T) is decided by
// the values as qpdf reads them, whatever the source's text looks like
// around the key: written with an escape, after a string or a comment that
// holds the key's bytes, listed twice (the last counts), or naming a
// generation the file does not hold (which reads null). Each output holds
// one entry of each key, the right one, and passes qpdf --check; in a
// classic file, in qpdf's object streams, and in object streams that keep
// the source's spelling.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/library/pdf_library.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::pdf {

namespace {

namespace fs = std::filesystem;

// The catalog, the page tree, its one page, a text field (4) of one widget
// (5), a stray field (6) no form lists and the form's font (7). Each row
// spells the field's /T and the widget's /P and /Parent: "%F" stands for
// the field, "%P" the page, "%G" the stray field, "%F1" and "%P1" the field
// and the page at a generation the file does not hold.
struct spelling {
    spelling(const char* label_, std::string t_ = "/T (name)", std::string p_ = "/P %P",
             std::string parent_ = "/Parent %F", std::string field_extra_ = "")
        : label(label_),
          t(std::move(t_)),
          p(std::move(p_)),
          parent(std::move(parent_)),
          field_extra(std::move(field_extra_)) {}
    const char* label;
    std::string t, p, parent;
    std::string field_extra;  // more of the field's entries, which stay as they are
};

std::string filled(std::string text) {
    const std::pair<const char*, const char*> names[] = {
        {"%F1", "4 1 R"}, {"%P1", "3 1 R"}, {"%F", "4 0 R"}, {"%P", "3 0 R"}, {"%G", "6 0 R"}};
    for (const auto& [mark, ref] : names)
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, std::string_view(mark).size(), ref);
    return text;
}

std::map<int, std::string> form_objects(const spelling& s) {
    return {
        {1,
         "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 0 Tf 0 g) "
         "/DR << /Font << /Helv 7 0 R >> >> >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R] >>"},
        {4, filled("<< /FT /Tx " + s.field_extra + " " + s.t + "\n/Kids [5 0 R] >>")},
        {5, filled("<< /Type /Annot /Subtype /Widget /Rect [20 20 200 40] /F 4 " + s.p + "\n" + s.parent +
                   "\n>>")},
        {6, "<< /FT /Tx /T (stray) >>"},
        {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
    };
}

// The objects in one object stream (8) under a cross-reference stream (9),
// each as its text spells it.
std::string in_own_object_stream(const std::map<int, std::string>& objects) {
    test::hand_pdf f;
    f.bytes = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::pair<int, std::string>> packed(objects.begin(), objects.end());
    const std::int64_t stream = f.add_object_stream(8, packed, true);
    std::vector<test::xref_row> rows{{0, 0, 65535}};
    for (std::size_t k = 0; k < packed.size(); ++k) rows.push_back({2, 8, static_cast<std::int64_t>(k)});
    rows.push_back({1, stream, 0});
    rows.push_back({1, static_cast<std::int64_t>(f.bytes.size()), 0});
    const std::int64_t xref = f.add_xref_stream(9, rows, "/Size 10 /Root 1 0 R");
    f.startxref(xref);
    return f.bytes;
}

enum class form { classic, qpdf_object_streams, own_object_streams };

std::string form_file(const spelling& s, form how) {
    const auto objects = form_objects(s);
    switch (how) {
        case form::classic: return test::classic_pdf(objects, 1);
        case form::qpdf_object_streams:
            return test::to_form(test::classic_pdf(objects, 1), test::pdf_form::object_streams);
        case form::own_object_streams: return in_own_object_stream(objects);
    }
    return {};
}

const char* form_label(form how) {
    switch (how) {
        case form::classic: return "classic";
        case form::qpdf_object_streams: return "qpdf's object streams";
        case form::own_object_streams: return "object streams as spelt";
    }
    return "?";
}

const std::vector<spelling>& spellings() {
    static const std::vector<spelling> rows{
        {"as plain as it comes"},
        {"/T escaped", "/#54 (name)"},
        {"/T after a string that holds it", "/T (name)", "/P %P", "/Parent %F", "/TU (/T (wrong))"},
        {"/T after a comment that holds it", "% /T (wrong)\n/T (name)"},
        {"/T listed twice", "/T (wrong) /T (name)"},
        {"/P escaped, naming another object", "/T (name)", "/#50 %G"},
        {"/P after a string that names the page", "/T (name)", "/NM (/P %P) /P %G"},
        {"/P after a comment that names the page", "/T (name)", "% /P %P\n/P %G"},
        {"/P listed twice, the last another object", "/T (name)", "/P %P /P %G"},
        {"/P listed twice, the last the page", "/T (name)", "/P %G /P %P"},
        {"/P of a generation the file does not hold", "/T (name)", "/P %P1"},
        {"/Parent escaped, naming another field", "/T (name)", "/P %P", "/P#61rent %G"},
        {"/Parent escaped, naming the field", "/T (name)", "/P %P", "/P#61rent %F"},
        {"/Parent after a string that names the field", "/T (name)", "/P %P", "/NM (/Parent %F) /Parent %G"},
        {"/Parent after a comment that names the field", "/T (name)", "/P %P", "% /Parent %F\n/Parent %G"},
        {"/Parent listed twice, the last another field", "/T (name)", "/P %P", "/Parent %F /Parent %G"},
        {"/Parent listed twice, the last the field", "/T (name)", "/P %P", "/Parent %G /Parent %F"},
        {"/Parent of a generation the file does not hold", "/T (name)", "/P %P", "/Parent %F1"},
    };
    return rows;
}

// The widget on output page `page` (from 0) and the field that lists it,
// as qpdf reads them: the widget's /P is that page, its /Parent the field,
// and the field is named `name`.
void expect_widget_of(const test::json_value& doc, std::size_t page, const std::string& name) {
    const auto pages = test::qpdf_pages(doc);
    ASSERT_GT(pages.size(), page);
    const test::json_value& annots = test::qpdf_object(doc, pages[page])["/Annots"];
    ASSERT_EQ(annots.items.size(), 1u);
    const std::string widget_ref = annots.items[0].text;
    const test::json_value& widget = test::qpdf_object(doc, widget_ref);
    EXPECT_EQ(widget["/P"].text, pages[page]);
    const test::json_value& field = test::qpdf_object(doc, widget["/Parent"].text);
    EXPECT_EQ(field["/T"].text, "u:" + name);
    ASSERT_EQ(field["/Kids"].items.size(), 1u);
    EXPECT_EQ(field["/Kids"].items[0].text, widget_ref);
    // The form lists the field.
    bool listed = false;
    const test::json_value& root = test::qpdf_object(doc, test::qpdf_object(doc, "trailer")["/Root"].text);
    for (const auto& f : test::qpdf_resolved(doc, root["/AcroForm"])["/Fields"].items)
        listed = listed || f.text == widget["/Parent"].text;
    EXPECT_TRUE(listed) << name;
}

struct entries_fixture : ::testing::Test {
    test::temp_folder folder;
    fs::path plain = folder / "plain.pdf";
    fs::path spelt = folder / "spelt.pdf";
    fs::path out = folder / "out.pdf";

    // The output of the first page of each of `inputs`, in order.
    void write(const std::vector<fs::path>& inputs) {
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        for (const fs::path& in : inputs) {
            ASSERT_TRUE(doc.open_import(in).result) << in;
            ASSERT_TRUE(doc.import_page(1));
        }
        const auto closed = doc.close_file();
        ASSERT_TRUE(closed) << closed.message;
    }
};

// Document pages: the widget and its field come through as the values say.
TEST_F(entries_fixture, a_page_placed_keeps_its_widget_on_it_under_its_field_however_the_keys_are_spelt) {
    for (const form how : {form::classic, form::qpdf_object_streams, form::own_object_streams}) {
        for (const spelling& s : spellings()) {
            SCOPED_TRACE(std::string(form_label(how)) + ": " + s.label);
            test::write_bytes(spelt, form_file(s, how));
            ASSERT_NO_FATAL_FAILURE(write({spelt}));
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc);
            expect_widget_of(*doc, 0, "name");
        }
    }
}

// Combine: the second file's field, named as the first file's is, is
// renamed "name+1" in its one /T; a string that holds the key's bytes
// stays as it was.
TEST_F(entries_fixture, a_second_file_renames_its_field_in_its_one_name_however_the_keys_are_spelt) {
    test::write_bytes(plain, form_file(spelling{"plain"}, form::classic));
    for (const form how : {form::classic, form::qpdf_object_streams, form::own_object_streams}) {
        for (const spelling& s : spellings()) {
            SCOPED_TRACE(std::string(form_label(how)) + ": " + s.label);
            test::write_bytes(spelt, form_file(s, how));
            ASSERT_NO_FATAL_FAILURE(write({plain, spelt}));
            EXPECT_QPDF_CHECK_OK(out);
            const auto doc = test::qpdf_json(out);
            ASSERT_TRUE(doc);
            expect_widget_of(*doc, 0, "name");
            expect_widget_of(*doc, 1, "name+1");
            if (!s.field_extra.empty()) {
                const test::json_value& widget = test::qpdf_object(
                    *doc, test::qpdf_object(*doc, test::qpdf_pages(*doc)[1])["/Annots"].items[0].text);
                EXPECT_EQ(test::qpdf_object(*doc, widget["/Parent"].text)["/TU"].text, "u:/T (wrong)");
            }
        }
    }
}

}  // namespace
}  // namespace orvane::pdf
