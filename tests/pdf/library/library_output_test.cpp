// The library layer's output document: an entry patched onto a source
// object is seen by every later look and edit, leaves the rest of the
// object as its source holds it, and goes out in the written file; what
// cannot be edited in place (a stream, a number that holds nothing) is
// refused.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pdf/carry/library_output.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader_test_support.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_version.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane {
namespace {

using pdf::pdf_object;

// The version the outputs here are written in.
pdf::output_version version_1_7() {
    pdf::output_version version;
    version.add("1.7");
    return version;
}

// One page with a text field's widget, and a stream beside it.
class library_output_patch : public ::testing::Test {
protected:
    void SetUp() override {
        test::pdf_builder b;
        field = b.reserve();
        test::page_spec spec;
        spec.extra = "/Annots [" + std::to_string(field) + " 0 R]";
        page = b.add_page(spec);
        b.set_object(field, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /Rect [0 0 50 20] /P " +
                                std::to_string(page) + " 0 R >>");
        stream = b.add_stream("", "0 0 m S");
        b.set_catalog_extra("/AcroForm << /Fields [" + std::to_string(field) + " 0 R] >>");
        test::analyze_file(read, b.build());
        ASSERT_TRUE(read.ok);
        target = folder.path() / "patched.pdf";
        out.emplace(std::vector<pdf::reader_state*>{&read.state}, target, version_1_7());
        ASSERT_FALSE(out->failed());
    }
    // Renames the field "city+1" by a patch; `v` its number in the output.
    void rename_field() {
        v = out->numbered(0, field);
        ASSERT_TRUE(out->patch(v, "T", pdf_object::string_text("(city+1)")));
    }

    test::temp_folder folder;
    std::filesystem::path target;
    test::read_result read;
    int field = 0, stream = 0, page = 0;
    std::optional<pdf::library_output> out;
    std::int64_t v = 0;
};

TEST_F(library_output_patch, a_patched_entry_is_seen_by_looks_and_edits_and_the_rest_stays) {
    ASSERT_NO_FATAL_FAILURE(rename_field());
    EXPECT_FALSE(out->held(v));

    pdf_object own;
    const pdf_object* looked = out->look(v, own);
    ASSERT_NE(looked, nullptr);
    EXPECT_EQ(looked->get("T")->write(), "(city+1)");
    // Not taken over: its reference is still the source's number.
    EXPECT_TRUE(out->refers_to(v, "P", out->numbered(0, page)));

    // An edit takes it over with the patch in it.
    pdf_object* edited = out->editable(v);
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(out->held(v));
    EXPECT_EQ(edited->get("T")->write(), "(city+1)");
    EXPECT_EQ(edited->get("FT")->write(), "/Tx");
    // A patch on what is held edits the held value.
    ASSERT_TRUE(out->patch(v, "TU", pdf_object::string_text("(Town)")));
    looked = out->look(v, own);
    EXPECT_EQ(looked->get("T")->write(), "(city+1)");
    EXPECT_EQ(looked->get("TU")->write(), "(Town)");
}

// A patch of each kind of value a source object may take in place: seen
// by a look and by an edit as the value given, of the same kind, written as
// it was given, and held as its key and text alone.
TEST_F(library_output_patch, a_patch_of_each_kind_is_seen_as_given_and_held_as_its_text) {
    struct row {
        const char* key;
        pdf_object value;
        const char* written;
    };
    const std::vector<row> rows = {
        {"T", pdf_object::string_text("(city+1)"), "(city+1)"},
        {"T", pdf_object::string_text("<FEFF00630069007400792B0032>"), "<FEFF00630069007400792B0032>"},
        {"TU", pdf_object::string_text("(a \\(b\\) c)"), "(a \\(b\\) c)"},
        {"Ff", pdf_object::integer(4096), "4096"},
        {"CA", pdf_object::real(0.5), "0.5"},
        {"H", pdf_object::name("P"), "/P"},
        {"NeedAppearances", pdf_object::boolean_of(true), "true"},
    };
    int k = 0;
    for (const row& r : rows) {
        // An output of its own for each.
        out.emplace(std::vector<pdf::reader_state*>{&read.state},
                    folder.path() / ("kind" + std::to_string(++k) + ".pdf"), version_1_7());
        ASSERT_FALSE(out->failed());
        const std::int64_t n = out->numbered(0, field);
        ASSERT_TRUE(out->patch(n, r.key, r.value)) << r.key;
        EXPECT_EQ(out->patch_text_bytes(), std::string(r.key).size() + std::string(r.written).size())
            << r.key;
        pdf_object own;
        const pdf_object* looked = out->look(n, own);
        ASSERT_NE(looked, nullptr) << r.key;
        ASSERT_NE(looked->get(r.key), nullptr) << r.key;
        EXPECT_EQ(looked->get(r.key)->write(), r.written) << r.key;
        EXPECT_EQ(looked->get(r.key)->kind(), r.value.kind()) << r.key;
        EXPECT_EQ(looked->get("T")->write(), std::string(r.key) == "T" ? r.written : "(city)") << r.key;
        pdf_object* edited = out->editable(n);
        ASSERT_NE(edited, nullptr) << r.key;
        EXPECT_EQ(edited->get(r.key)->write(), r.written) << r.key;
        EXPECT_EQ(edited->get(r.key)->kind(), r.value.kind()) << r.key;
    }
}

TEST_F(library_output_patch, streams_and_missing_objects_take_no_patch) {
    EXPECT_FALSE(out->patch(out->numbered(0, stream), "Filter", pdf_object::name("FlateDecode")));
    EXPECT_FALSE(out->patch(out->numbered(0, read.state.last_obj + 1), "T", pdf_object::string_text("(x)")));
}

TEST_F(library_output_patch, a_patched_object_goes_out_with_its_patch) {
    ASSERT_NO_FATAL_FAILURE(rename_field());
    const auto root = pdf::catalog_reference(read.state);
    ASSERT_TRUE(root);

    ASSERT_FALSE(out->write(out->numbered(0, root->number), std::nullopt, "", true));
    EXPECT_QPDF_CHECK_OK(target);
    const std::string json =
        test::run_program({"qpdf", "--json", "--json-key=acroform", target.string()}).output;
    EXPECT_NE(json.find("\"fullname\": \"city+1\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\"fullname\": \"city\""), std::string::npos) << json;
}

// A file of one page whose one annotation is a widget: `widget` is its
// text, "%P" naming the page and "%Q" the page at generation 1. The page's
// and the widget's numbers come back in `page` and `field`.
std::string one_widget_file(const std::string& widget, int& field, int& page, bool listed_in_form) {
    test::pdf_builder b;
    field = b.reserve();
    test::page_spec spec;
    spec.extra = "/Annots [" + std::to_string(field) + " 0 R]";
    page = b.add_page(spec);
    std::string text = widget;
    for (const auto& [mark, ref] : {std::pair<std::string, std::string>{"%P", std::to_string(page) + " 0 R"},
                                    {"%Q", std::to_string(page) + " 1 R"}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), ref);
    b.set_object(field, text);
    if (listed_in_form) b.set_catalog_extra("/AcroForm << /Fields [" + std::to_string(field) + " 0 R] >>");
    return b.build();
}

// A patch goes out in the object's value, as its source's text reads: an
// entry replaced or added, and the key set once whatever the text holds
// around it (a comment, an escaped key, a key listed twice).
TEST(library_output_patch_texts, each_way_of_writing_the_field_goes_out_with_its_patch) {
    struct row {
        const char* label;
        const char* widget;  // the widget's dictionary, %P its page
        const char* key;
        const char* expected;  // in qpdf's json of the form
    };
    const row rows[] = {
        {"an entry replaced in the text",
         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /Rect [0 0 50 20] /P %P >>", "T",
         "\"fullname\": \"city+1\""},
        {"an entry added before the end",
         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /Rect [0 0 50 20] /P %P >>", "TU",
         "\"alternativename\": \"city+1\""},
        {"a comment in the text",
         "<< /Type /Annot /Subtype /Widget /FT /Tx % the city\n/T (city) /Rect [0 0 50 20] /P %P >>", "T",
         "\"fullname\": \"city+1\""},
        {"an escaped key", "<< /Type /Annot /Subtype /Widget /FT /Tx /#54 (city) /Rect [0 0 50 20] /P %P >>",
         "T", "\"fullname\": \"city+1\""},
        {"a key listed twice",
         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (town) /Rect [0 0 50 20] /T (city) /P %P >>", "T",
         "\"fullname\": \"city+1\""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        int field = 0, page = 0;
        const std::string file = one_widget_file(r.widget, field, page, true);
        test::read_result read;
        test::analyze_file(read, file);
        ASSERT_TRUE(read.ok);
        test::temp_folder folder;
        const auto target = folder.path() / "patched.pdf";
        pdf::library_output out({&read.state}, target, version_1_7());
        ASSERT_TRUE(out.patch(out.numbered(0, field), r.key, pdf_object::string_text("(city+1)")));
        const auto root = pdf::catalog_reference(read.state);
        ASSERT_TRUE(root);
        ASSERT_FALSE(out.write(out.numbered(0, root->number), std::nullopt, "", true));
        EXPECT_QPDF_CHECK_OK(target);
        const std::string json =
            test::run_program({"qpdf", "--json", "--json-key=acroform", target.string()}).output;
        EXPECT_NE(json.find(r.expected), std::string::npos) << json;
    }
}

// Whether a source object refers to another under a key is asked of its
// value, each reference resolved as the copy writes it: a key written with
// an escape is its name, a string or a comment that holds the key's bytes is
// none, the last of a key listed twice counts, and a reference to a
// generation the file does not hold (a text that names the page by its
// number) leads nowhere.
TEST(library_output_refers_to, a_source_entry_is_read_as_its_value_says) {
    struct row {
        const char* label;
        const char* entries;  // the widget's, %P its page, %Q the page at generation 1
        bool refers;
    };
    const row rows[] = {
        {"a plain entry", "/P %P", true},
        {"an escaped key", "/#50 %P", true},
        {"a string that holds the key", "/NM (/P %P)", false},
        {"a comment that holds the key", "% /P %P\n/NM (x)", false},
        {"a key listed twice, the last the page", "/P 1 0 R /P %P", true},
        {"a key listed twice, the last another object", "/P %P /P 1 0 R", false},
        {"a generation the file does not hold", "/P %Q", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        int field = 0, page = 0;
        const std::string file = one_widget_file(
            std::string("<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /Rect [0 0 50 20] ") + r.entries +
                " >>",
            field, page, false);
        test::read_result read;
        test::analyze_file(read, file);
        ASSERT_TRUE(read.ok);
        test::temp_folder folder;
        pdf::library_output out({&read.state}, folder.path() / "out.pdf", version_1_7());
        const std::int64_t widget = out.numbered(0, field), placed = out.numbered(0, page);
        EXPECT_EQ(out.refers_to(widget, "P", placed), r.refers);
        // Taken over as a value, it answers the same.
        ASSERT_NE(out.editable(widget), nullptr);
        EXPECT_EQ(out.refers_to(widget, "P", placed), r.refers);
    }
}

// The output's numbers are given as objects are named, ahead of the write:
// what is named and never reached stays out of the file, and a value
// written ahead of the rest is neither read nor edited again.
TEST_F(library_output_patch, only_what_the_catalog_reaches_is_written_and_a_finished_value_is_gone) {
    const auto root = pdf::catalog_reference(read.state);
    ASSERT_TRUE(root);
    // Named, and reached by nothing: the page lists only the widget.
    out->numbered(0, stream);
    const std::int64_t widget = out->numbered(0, field);
    pdf_object* edited = out->editable(widget);
    ASSERT_NE(edited, nullptr);
    edited->set("TU", pdf_object::string_text("(Town)"));
    out->finish(widget);
    pdf_object own;
    EXPECT_EQ(out->look(widget, own), nullptr);
    EXPECT_EQ(out->editable(widget), nullptr);
    EXPECT_FALSE(out->patch(widget, "T", pdf_object::string_text("(x)")));

    ASSERT_FALSE(out->write(out->numbered(0, root->number), std::nullopt, "", true));
    EXPECT_QPDF_CHECK_OK(target);
    const std::string bytes = test::read_bytes(target);
    EXPECT_EQ(bytes.find("0 0 m S"), std::string::npos);
    const std::string json =
        test::run_program({"qpdf", "--json", "--json-key=acroform", target.string()}).output;
    EXPECT_NE(json.find("\"alternativename\": \"Town\""), std::string::npos) << json;
    // The page still lists its widget, written ahead of it.
    EXPECT_NE(json.find("\"pageposfrom1\": 1"), std::string::npos) << json;
}

}  // namespace
}  // namespace orvane
