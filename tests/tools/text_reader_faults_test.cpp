// Dictionaries that a search of their text misreads, read through the
// parser by every reader that once searched them: the catalog reference of
// a trailer, the field widths of a cross-reference stream in the stream
// test window, and the references of PDF analysis. Each row is a shape that
// a text search answers wrongly; the answers are counted by hand.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "pdf/hand_pdf.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/inspect/pdf_analysis/pdf_analysis.h"
#include "tools/inspect/pdf_info/pdf_info.h"
#include "tools/inspect/pdf_viewer/viewer_document.h"
#include "tools/inspect/stream_test.h"

namespace orvane {
namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string rows_of(const inspect::xref_decoding& d) {
    std::string s;
    for (const auto& r : d.rows)
        s += std::to_string(r.number) + ":" + std::string(inspect::type_letter(r.type)) +
             inspect::location_text(r) + " ";
    return s + d.message;
}

// The catalog reference a trailer names, as "N G R"; empty for none.
std::string root_text(std::string_view trailer) {
    const auto root = pdf::trailer_root(trailer);
    return root ? std::to_string(root->number) + " " + std::to_string(root->generation) + " R"
                : std::string();
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& item : items) s += (s.empty() ? "" : " ") + item;
    return s;
}

// The page labels that PDF analysis shows for a catalog with /PageLabels 20.
std::string labels_of(const std::string& labels, const std::string& label) {
    const std::string file = test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R /PageLabels 20 0 R >>"},
                                                {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                                {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
                                                {5, label},
                                                {20, labels}},
                                               1);
    pdf::reader_state state;
    state.options = inspect::analysis_options();
    state.mb = base::file_bytes(std::string(file));
    test::recording_user_port user;
    if (!inspect::read_document(state, user).read) return "not read";
    return inspect::labels_text(state, user);
}

// The messages of looking up objects 5 and 15 in a file that has neither,
// with a catalog that names 15 by reference and 5 only inside a string.
std::string missing_messages() {
    const std::string file =
        test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R /Outlines 15 0 R /Note (see 5 0 R) >>"},
                           {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                           {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"}},
                          1);
    pdf::reader_state state;
    state.mb = base::file_bytes(std::string(file));
    test::recording_user_port user;
    if (!pdf::analyze(state, user)) return "not read";
    user.messages.clear();
    pdf::get_object(state, 5, user);
    pdf::get_object(state, 15, user);
    return joined(user.messages);
}

TEST(text_reader_faults, each_dictionary_is_read_as_its_value) {
    // Two rows of a cross-reference stream with /W [1 2 1]: free 0, and
    // object 1 in use at offset 15.
    const std::string rows = pdf::deflate(bytes({0, 0, 0, 255, 1, 0, 15, 0}));
    const std::string with_width =
        "7 0 obj\n<< /Type /XRef /Width 5 /W [1 2 1] /Size 2 /Filter /FlateDecode /Length " +
        std::to_string(rows.size()) + " >>\nstream\r\n" + rows + "\nendstream\n";
    const std::string width_first =
        "7 0 obj\n<< /Type /XRef /Widths [3 3 3] /W [1 2 1] /Size 2 /Filter /FlateDecode /Length " +
        std::to_string(rows.size()) + " >>\nstream\r\n" + rows + "\nendstream\n";
    const struct {
        const char* what;
        std::function<std::string()> answer;
        std::string expected;
    } cases[] = {
        {"a comment after /Root that names a key",
         [] { return root_text("<< /Size 5 /Root % the catalog, whose /Pages follow\n1 0 R >>"); }, "1 0 R"},
        {"a comment after the reference",
         [] { return root_text("<< /Size 5 /Root 1 0 R % the catalog >> is\n/Info 4 0 R >>"); }, "1 0 R"},
        {"/Root inside a string of the /Info written in the trailer",
         [] { return root_text("<< /Info << /Title (/Root 7 0 R) >> /Root 1 0 R /Size 5 >>"); }, "1 0 R"},
        {"a key that starts with /Root", [] { return root_text("<< /RootNote 9 0 R /Root 2 0 R >>"); },
         "2 0 R"},
        {"a cross-reference stream's trailer with a generation",
         [] { return root_text("9 0 obj\n<< /Type /XRef /Root % catalog\n3 1 R /W [1 2 1] >>"); }, "3 1 R"},
        {"no /Root", [] { return root_text("<< /Size 3 % /Root 1 0 R\n>>"); }, ""},
        {"a /Width key beside /W", [&] { return rows_of(inspect::decode_xref_rows(with_width)); },
         "0:F0 1:N15 "},
        {"a /Widths key before /W", [&] { return rows_of(inspect::decode_xref_rows(width_first)); },
         "0:F0 1:N15 "},
        {"a reference inside a string",
         [] { return joined(inspect::get_obj_refs("<< /Nums [0 5 0 R 4 6 0 R] /Note (after 7 0 R) >>")); },
         "5 6"},
        {"a reference inside a comment",
         [] { return joined(inspect::get_obj_refs("<< /Nums [0 5 0 R % was 8 0 R\n] >>")); }, "5"},
        {"page labels whose string names a label object",
         [] { return labels_of("<< /Nums [0 5 0 R] /Note (see 5 0 R) >>", "<< /S /D >>"); },
         "<< /Nums [0 << /S /D >>] /Note (see 5 0 R) >>"},
        // Only the missing /Outlines 15 is the catalog's own: 5 stands in a
        // string and as the tail of "15 0 R".
        {"a missing object whose reference the catalog does not hold", missing_messages,
         "5 Object not found"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.answer(), c.expected) << c.what;
}

// The viewer writes the trailer's catalog reference into each one-page
// file: a comment after /Root that names a key once left it out.
TEST(text_reader_faults, a_commented_trailer_gives_the_viewer_its_catalog) {
    std::string file =
        test::classic_pdf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                           {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                           {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>"},
                           {4, "<< /Length 24 >>\nstream\n0 0 1 rg 0 0 50 50 re f\nendstream"}},
                          1);
    // The trailer follows the table: no offset moves.
    const std::string plain = "/Root 1 0 R";
    file.replace(file.rfind(plain), plain.size(), "/Root % the catalog, whose /Pages follow\n1 0 R");
    pdf::reader_state state;
    test::recording_user_port user;
    state.options = inspect::viewer_options();
    state.mb = base::file_bytes(std::string(file));
    ASSERT_TRUE(pdf::analyze(state, user));
    auto copy = inspect::make_working_copy(state, user);
    ASSERT_TRUE(copy.has_value());
    const auto page = inspect::one_page_file(*copy, 1);
    ASSERT_TRUE(page.has_value());
    test::temp_folder dir;
    test::write_bytes(dir / "page.pdf", *page);
    EXPECT_QPDF_CHECK_OK(dir / "page.pdf");
    EXPECT_EQ(test::pdfinfo_page_sizes(dir / "page.pdf").size(), 1u);
}

}  // namespace
}  // namespace orvane
