// Pages turned into form objects on the pool give the same file, byte for
// byte, as the sequential path: over many pages with every filter, filter
// chains, several content streams, rotations from the page and from the
// tree, and in the object-stream form. A failing page stops both paths at
// the same place with the same messages, and leaves no file.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "pdf/hand_pdf.h"
#include "pdf/lzw_encoder.h"
#include "pdf/reader/filters.h"
#include "pdf/writer/copy_writer.h"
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
    options.catalog.kind = output_kind::pages_imposed;
    options.parallel_forms = parallel;
    bool warned = false;
    const copy_result result =
        write_copy(out, r.read.state, options, r.lookup(),
                   test::sheet_phase(names_after_source(r.read.state).next_number()), r.read.port, warned);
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

// A filled form of more pages than the pool builds ahead: every page draws
// a stored appearance that lacks /Subtype or /BBox (the last two pages
// share one, which lacks both) and a field the writer draws in an embedded face. Most
// pages set their value in one face; a page past the middle in the
// fixed-width face and the last page alone in Times bold, so a face is
// first asked for long after the pool started.
std::string long_filled_form(int pages) {
    std::map<int, std::string> objects;
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>";
    objects[4] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const std::string shared_appearance = "q 0 0 1 rg 0 0 40 10 re f Q";
    objects[5] = "<< /Resources << >> /Length " + std::to_string(shared_appearance.size()) + " >>\nstream\n" +
                 shared_appearance + "\nendstream";
    std::string kids, fields;
    int next = 6;
    for (int i = 0; i < pages; ++i) {
        const int page = next++, content = next++, stored = next++, drawn = next++;
        int appearance = 5;
        if (i < pages - 2) {
            appearance = next++;
            const std::string own = "0 g 1 1 m 30 8 l S % " + std::to_string(i);
            objects[appearance] = "<< /Subtype /Form /Length " + std::to_string(own.size()) +
                                  " >>\nstream\n" + own + "\nendstream";
        }
        std::string text;
        for (int k = 0; k < 40; ++k)
            text += "BT /F1 9 Tf 20 " + std::to_string(800 - 18 * k) + " Td (Line " + std::to_string(k) +
                    " of page " + std::to_string(i) + ") Tj ET\n";
        objects[content] =
            "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream";
        const char* font = i == pages - 1 ? "/TiBo" : (i == pages / 2 + 7 ? "/Cour" : "/Helv");
        objects[stored] = "<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /T (s" + std::to_string(i) +
                          ") /V (S) /Rect [20 20 60 30] /AP << /N " + std::to_string(appearance) +
                          " 0 R >> /P " + std::to_string(page) + " 0 R >>";
        objects[drawn] = "<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /T (d" + std::to_string(i) +
                         ") /V (Value " + std::to_string(i) + ") /DA (" + font +
                         " 10 Tf 0 g) /Rect [100 100 300 120] /P " + std::to_string(page) + " 0 R >>";
        objects[page] = "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(content) +
                        " 0 R /Annots [" + std::to_string(stored) + " 0 R " + std::to_string(drawn) +
                        " 0 R] >>";
        kids += std::to_string(page) + " 0 R ";
        fields += std::to_string(stored) + " 0 R " + std::to_string(drawn) + " 0 R ";
    }
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                 " /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> >>";
    objects[3] = "<< /Fields [" + fields + "] /DR << /Font << /Helv 4 0 R >> >> /DA (/Helv 10 Tf 0 g) >>";
    return test::classic_pdf(objects, 1);
}

// The test phase's sheets, after the tool named `named` itself (as a tool
// that draws an object of the source on its own pages does).
tool_phase naming_first(std::int64_t tree, std::int64_t named) {
    const tool_phase sheets = test::sheet_phase(tree);
    return [sheets, named](tool_phase_context& c) {
        if (named != 0) c.out.graft({0, named});
        return sheets(c);
    };
}

run copy_filled(const std::string& file, const std::filesystem::path& out, bool parallel,
                std::int64_t named) {
    test::read_pages r;
    test::read_with_pages(r, file);
    EXPECT_TRUE(r.read.ok);
    copy_writer_options options;
    options.pages = page_handling::form_object;
    options.catalog.kind = output_kind::pages_imposed;
    options.parallel_forms = parallel;
    bool warned = false;
    const copy_result result =
        write_copy(out, r.read.state, options, r.lookup(),
                   naming_first(names_after_source(r.read.state).next_number(), named), r.read.port, warned);
    run w;
    w.written = result.written;
    w.messages = r.read.port.messages;
    if (w.written) w.bytes = test::read_bytes(out);
    return w;
}

// The embedded fonts pdffonts lists in a file, by name without the subset tag.
std::set<std::string> embedded_fonts(const std::filesystem::path& file) {
    std::set<std::string> names;
    const auto listed = test::run_program({"pdffonts", file.string()});
    std::istringstream lines(listed.output);
    std::string line;
    for (int k = 0; std::getline(lines, line); ++k) {
        if (k < 2) continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (line.find(" yes ") == std::string::npos) continue;
        const std::size_t tag = name.find('+');
        names.insert(tag == std::string::npos ? name : name.substr(tag + 1));
    }
    return names;
}

TEST(ParallelForms, AFilledFormLongerThanTheWindowAheadIsWrittenWhole) {
    const int pages = static_cast<int>(8 * std::max(1u, std::thread::hardware_concurrency())) + 60;
    const std::string file = long_filled_form(pages);
    struct row {
        const char* name;
        bool tool_names_the_shared_appearance;
    };
    for (const row& r : {row{"the pages alone", false}, row{"the tool names an appearance first", true}}) {
        SCOPED_TRACE(r.name);
        test::temp_folder dir;
        const std::int64_t named = r.tool_names_the_shared_appearance ? 5 : 0;
        const run one = copy_filled(file, dir / "sequential.pdf", false, named);
        const run many = copy_filled(file, dir / "parallel.pdf", true, named);
        ASSERT_TRUE(one.written);
        ASSERT_TRUE(many.written);
        EXPECT_TRUE(one.bytes == many.bytes) << "the two paths wrote different files";
        EXPECT_QPDF_CHECK_OK(dir / "parallel.pdf");
        EXPECT_EQ(test::pdfinfo_page_sizes(dir / "parallel.pdf").size(), static_cast<std::size_t>(pages));
        // Every face a drawn field is set in reached the file, the one only
        // the last page asks for too.
        const std::set<std::string> fonts = embedded_fonts(dir / "parallel.pdf");
        EXPECT_EQ(fonts.size(), 3u) << testing::PrintToString(fonts);
        // The shared appearance, wherever it was first met, was written
        // with what drawing it needs.
        const std::string json =
            test::run_program({"qpdf", "--json", "--json-key=qpdf", (dir / "parallel.pdf").string()}).output;
        constexpr std::string_view empty_resources = "\"/Resources\": {}";
        std::size_t shared = 0;
        for (std::size_t at = json.find(empty_resources); at != std::string::npos;
             at = json.find(empty_resources, at + 1)) {
            ++shared;
            const std::size_t open = json.rfind('{', at);
            const std::string dictionary =
                json.substr(open, json.find('}', at + empty_resources.size()) - open);
            EXPECT_NE(dictionary.find("\"/Subtype\": \"/Form\""), std::string::npos) << dictionary;
            EXPECT_NE(dictionary.find("\"/BBox\": ["), std::string::npos) << dictionary;
        }
        EXPECT_EQ(shared, 1u);
    }
}

// Pages of next to no content first, more than the pool holds ahead, so
// the writer builds them itself before the content gathered is worth a
// thread; then pages long enough to start the threads.
std::string small_pages_then_long_ones(int small, int long_ones) {
    std::map<int, std::string> objects;
    std::string kids;
    int next = 3;
    for (int i = 0; i < small + long_ones; ++i) {
        std::string text = "0 0 m " + std::to_string(i) + " 1 l S\n";
        if (i >= small)
            for (int k = 0; k < 60; ++k)
                text += "BT /F1 9 Tf 20 " + std::to_string(800 - 12 * k) + " Td (Line " + std::to_string(k) +
                        " of page " + std::to_string(i) + ") Tj ET\n";
        const int content = next++, page = next++;
        objects[content] =
            "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream";
        objects[page] = "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(content) + " 0 R >>";
        kids += std::to_string(page) + " 0 R ";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(small + long_ones) +
                 " /MediaBox [0 0 595 842] >>";
    return test::classic_pdf(objects, 1);
}

TEST(ParallelForms, PagesTheWriterBuiltBeforeTheThreadsStartedAreTheirsAlone) {
    const int window = static_cast<int>(8 * std::max(1u, std::thread::hardware_concurrency()));
    const std::string file = small_pages_then_long_ones(3 * window, 2 * window);
    test::temp_folder dir;
    const run one = copy_forms(file, dir / "sequential.pdf", false);
    const run many = copy_forms(file, dir / "parallel.pdf", true);
    ASSERT_TRUE(one.written);
    ASSERT_TRUE(many.written) << testing::PrintToString(many.messages);
    EXPECT_TRUE(one.bytes == many.bytes) << "the two paths wrote different files";
    EXPECT_EQ(one.messages, many.messages);
    EXPECT_QPDF_CHECK_OK(dir / "parallel.pdf");
    EXPECT_EQ(test::pdfinfo_page_sizes(dir / "parallel.pdf").size(), static_cast<std::size_t>(5 * window));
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
    EXPECT_TRUE(test::every_name_in(dir.path()).empty());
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
