// Pages turned into form objects on the pool give the same file, byte for
// byte, as the sequential path: over many pages with every filter, filter
// chains, several content streams, rotations from the page and from the
// tree, and in the object-stream form. A failing page stops both paths at
// the same place with the same messages, and leaves no file.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "pdf/copy_writer.h"
#include "pdf/filters.h"
#include "pdf/hand_pdf.h"
#include "pdf/lzw_encoder.h"
#include "pdf/writer_test_support.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

// `pages` pages under two /Pages nodes (the second turns its pages by 90
// unless they say otherwise), each with one to three content streams in a
// rotating choice of filters. `unsupported_at` gives that page a stream
// with a filter the converter refuses.
std::string many_pages(int pages, int unsupported_at = -1) {
    std::map<int, std::string> objects;
    int next = 4;
    std::string kids_a, kids_b;
    int count_a = 0, count_b = 0;
    auto stream = [&](const std::string& entries, const std::string& data) {
        const int n = next++;
        objects[n] = "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                     "\nendstream";
        return n;
    };
    for (int i = 0; i < pages; ++i) {
        // Enough text per page that compressing it is real work, and that
        // the writer hands the pages to several threads.
        std::string text = "% page " + std::to_string(i) + "\n";
        for (int k = 0; k < 80; ++k) {
            text += "BT /F1 " + std::to_string(8 + k % 5) + " Tf " + std::to_string(20 + k) + " " +
                    std::to_string(700 - 12 * k) + " Td (Line " + std::to_string(k) + " of page " +
                    std::to_string(i) + ") Tj ET\n";
        }
        std::vector<int> contents;
        switch (i % 6) {
            case 0: contents = {stream("/Filter /FlateDecode", deflate(text))}; break;
            case 1: contents = {stream("/Filter /ASCIIHexDecode", "48656c6c6f20 >"), stream("", text)}; break;
            case 2: contents = {stream("/Filter /ASCII85Decode", ascii85_encode(text) + "~>")}; break;
            case 3: contents = {stream("/Filter /LZWDecode", test::lzw_encode(text).bytes)}; break;
            case 4:
                contents = {
                    stream("/Filter [/ASCII85Decode /FlateDecode]", ascii85_encode(deflate(text)) + "~>"),
                    stream("/Filter /FlateDecode", deflate("")), stream("", "0 0 m 5 5 l S")};
                break;
            default: contents = {stream("", text)}; break;
        }
        if (i == unsupported_at) contents.push_back(stream("/Filter /CCITTFaxDecode", "\x80"));
        std::string refs;
        for (const int c : contents) refs += std::to_string(c) + " 0 R ";
        const int page = next++;
        const bool second = i >= pages / 2;
        std::string dict =
            "<< /Type /Page /Parent " + std::string(second ? "3" : "2") + " 0 R /Contents [" + refs + "]";
        if (i % 4 == 1) dict += " /Rotate " + std::to_string(90 * (i % 8 == 1 ? 1 : 2) + (second ? 0 : 180));
        if (i % 5 == 2) dict += " /MediaBox [10 20 400.5 600.25]";
        if (i % 7 == 3) dict += " /Resources << /Font << /F1 1 0 R >> >>";
        objects[page] = dict + " >>";
        (second ? kids_b : kids_a) += std::to_string(page) + " 0 R ";
        ++(second ? count_b : count_a);
    }
    objects[next] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids_a + "3 0 R] /Count " + std::to_string(pages) +
                 " /MediaBox [0 0 595 842] /Resources << /Font << /F1 1 0 R >> >> >>";
    objects[3] = "<< /Type /Pages /Parent 2 0 R /Kids [" + kids_b + "] /Count " + std::to_string(count_b) +
                 " /Rotate 90 >>";
    return test::classic_pdf(objects, next);
}

struct run {
    bool written = false;
    std::string bytes;
    std::vector<std::string> messages;
};

run copy_forms(const std::string& file, const std::filesystem::path& out, bool parallel) {
    test::read_pages r;
    test::read_with_pages(r, file);
    EXPECT_TRUE(r.read.ok);
    copy_writer_options options;
    options.pages = page_handling::form_object;
    options.catalog = imposition_catalog();
    options.parallel_forms = parallel;
    bool warned = false;
    const copy_result result = write_copy(out, r.read.state, options, r.lookup(),
                                          test::sheet_phase(r.read.state.last_obj + 1), r.read.port, warned);
    run w;
    w.written = result.written;
    w.messages = r.read.port.messages;
    if (w.written) w.bytes = test::read_bytes(out);
    return w;
}

TEST(ParallelForms, SameBytesAsTheSequentialPath) {
    const std::string classic = many_pages(96);
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::temp_folder dir;
        const std::string file = test::to_form(classic, form);
        const run one = copy_forms(file, dir / "sequential.pdf", false);
        const run many = copy_forms(file, dir / "parallel.pdf", true);
        ASSERT_TRUE(one.written);
        ASSERT_TRUE(many.written);
        EXPECT_TRUE(one.bytes == many.bytes) << "the two paths wrote different files";
        EXPECT_EQ(one.messages, many.messages);
        // The LZW pages showed the notice once, in both (qpdf turns LZW into
        // Flate when it packs objects into streams).
        if (form == test::pdf_form::classic) {
            EXPECT_EQ(std::count(many.messages.begin(), many.messages.end(), std::string(lzw_notice_text)),
                      1);
        }
        EXPECT_QPDF_CHECK_OK(dir / "parallel.pdf");
        const auto sizes = test::pdfinfo_page_sizes(dir / "parallel.pdf");
        EXPECT_EQ(sizes.size(), 96u);
    }
}

TEST(ParallelForms, AFailingPageStopsBothPathsAlike) {
    const std::string file = many_pages(40, 23);
    test::temp_folder dir;
    const run one = copy_forms(file, dir / "sequential.pdf", false);
    const run many = copy_forms(file, dir / "parallel.pdf", true);
    EXPECT_FALSE(one.written);
    EXPECT_FALSE(many.written);
    EXPECT_EQ(one.messages, many.messages);
    ASSERT_FALSE(many.messages.empty());
    EXPECT_EQ(many.messages.back(), "CCITTFaxDecode is an unsupported Filter");
    EXPECT_TRUE(base::list_files(dir.path()).empty());
}

TEST(ParallelForms, TheEnvironmentSwitchTurnsItOff) {
    ::setenv("ORVANE_SEQUENTIAL_FORMS", "1", 1);
    EXPECT_TRUE(sequential_forms_requested());
    EXPECT_FALSE(copy_writer_options{}.parallel_forms);
    ::setenv("ORVANE_SEQUENTIAL_FORMS", "0", 1);
    EXPECT_FALSE(sequential_forms_requested());
    ::unsetenv("ORVANE_SEQUENTIAL_FORMS");
    EXPECT_TRUE(copy_writer_options{}.parallel_forms);
}

}  // namespace
}  // namespace orvane::pdf
