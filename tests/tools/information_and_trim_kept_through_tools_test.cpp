// What prepress reads of a print file beside its pages, through every tool:
// a file that calls itself PDF/X in its document information (/Title,
// /Author, /GTS_PDFXVersion, /Trapped) and carries an /ID, its pages
// trimmed inside a bleed, goes through every step of the step table. Every
// output keeps the information and the identifier's first half, as qpdf
// reads them, with a second half of its own, and
// every page of it has a /TrimBox, as PDF/X asks of every page; a sheet of
// an imposition tool is trimmed at its whole sheet. A file with no /ID
// comes out of every step with one of its own.
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/step_pages.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;

std::string pdfx_like_file() {
    test::pdf_builder b;
    const int info = b.add_object(
        "<< /Title (Spring catalogue) /Author (Studio North) /GTS_PDFXVersion (PDF/X-4) /Trapped /False >>");
    for (int k = 0; k < 4; ++k) {
        test::page_spec p;
        // 3 mm of bleed around an A4 trim.
        p.media = test::box{0, 0, 612.29, 858.9};
        p.bleed = test::box{0, 0, 612.29, 858.9};
        p.trim = test::box{8.5, 8.5, 603.79, 850.4};
        p.content = test::upright_marks(k);
        b.add_page(p);
    }
    b.set_trailer_extra("/Info " + std::to_string(info) +
                        " 0 R /ID [<0123456789abcdef0123456789abcdef> <fedcba9876543210fedcba9876543210>]");
    return b.build();
}

// The sheets of these tools are trimmed at their whole sheet.
const std::set<std::string> imposition_words{"single_copy", "ups", "gang", "tile", "signature", "centre_pin"};

std::vector<double> numbers_of(const json_value& array) {
    std::vector<double> out;
    for (const json_value& v : array.items) out.push_back(v.number);
    return out;
}

}  // namespace

TEST(information_and_trim_through_tools,
     every_step_keeps_the_information_the_id_and_a_trim_box_on_each_page) {
    const std::string source = pdfx_like_file();
    test::temp_folder dir;
    test::write_bytes(dir / "source.pdf", source);
    EXPECT_QPDF_CHECK_OK(dir / "source.pdf");
    const auto given = test::qpdf_json(dir / "source.pdf");
    ASSERT_TRUE(given);
    const json_value& source_id = test::qpdf_object(*given, "trailer")["/ID"];
    ASSERT_EQ(source_id.items.size(), 2u);

    test::for_each_page_step([&](const scripts::tool_registry& tools, const std::string& word,
                                 const std::string& line) {
        const test::step_pages run =
            test::run_step_pages(tools, word, line, source, test::page_renderer::none);
        EXPECT_EQ(run.said, "");
        EXPECT_TRUE(run.faults.empty()) << run.faults.begin()->second;
        ASSERT_FALSE(run.files.empty());
        for (const auto& [name, bytes] : run.files) {
            SCOPED_TRACE(name);
            const fs::path file = dir / (word + "_" + name);
            test::write_bytes(file, bytes);
            const auto doc = test::qpdf_json(file);
            ASSERT_TRUE(doc);
            const json_value& trailer = test::qpdf_object(*doc, "trailer");
            const json_value& info = test::qpdf_resolved(*doc, trailer["/Info"]);
            EXPECT_EQ(info["/Title"].text, "u:Spring catalogue");
            EXPECT_EQ(info["/Author"].text, "u:Studio North");
            EXPECT_EQ(info["/GTS_PDFXVersion"].text, "u:PDF/X-4");
            EXPECT_EQ(info["/Trapped"].text, "/False");
            // The first half names the document and stays; the second names
            // this file, which is no longer its source.
            ASSERT_EQ(trailer["/ID"].items.size(), 2u);
            EXPECT_EQ(trailer["/ID"].items[0].text, source_id.items[0].text);
            EXPECT_NE(trailer["/ID"].items[1].text, source_id.items[1].text);
            EXPECT_NE(trailer["/ID"].items[1].text, source_id.items[0].text);
            EXPECT_EQ(trailer["/ID"].items[1].text.size(), source_id.items[1].text.size());
            const std::vector<std::string> pages = test::qpdf_pages(*doc);
            ASSERT_FALSE(pages.empty());
            for (std::size_t p = 0; p < pages.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const json_value& page = test::qpdf_object(*doc, pages[p]);
                const json_value& trim = test::qpdf_resolved(*doc, page["/TrimBox"]);
                ASSERT_EQ(trim.items.size(), 4u);
                if (imposition_words.count(word) != 0) {
                    // The page's own box, or the one its tree gives it.
                    const json_value* media = &page;
                    for (int up = 0;
                         up < 64 && (*media)["/MediaBox"].is_null() && !(*media)["/Parent"].is_null(); ++up)
                        media = &test::qpdf_resolved(*doc, (*media)["/Parent"]);
                    EXPECT_EQ(numbers_of(trim), numbers_of(test::qpdf_resolved(*doc, (*media)["/MediaBox"])));
                }
            }
        }
    });
}

// A file as a writer that never made an /ID leaves it (an older
// producer's, a script's). Every output is a new file, and says so: qpdf
// reads an /ID of two strings of 16 bytes, the same twice, as a file
// written new carries it, and another for another source.
TEST(information_and_trim_through_tools, every_step_gives_a_source_without_an_id_one_of_its_own) {
    const auto source_of = [](int shift) {
        test::pdf_builder b;
        for (int k = 0; k < 3; ++k) {
            test::page_spec p;
            p.content = test::upright_marks(k + shift);
            b.add_page(p);
        }
        return b.build();
    };
    const std::string sources[] = {source_of(0), source_of(5)};
    test::temp_folder dir;
    for (int s = 0; s < 2; ++s) {
        test::write_bytes(dir / ("source" + std::to_string(s) + ".pdf"), sources[s]);
        const auto given = test::qpdf_json(dir / ("source" + std::to_string(s) + ".pdf"));
        ASSERT_TRUE(given);
        ASSERT_TRUE(test::qpdf_object(*given, "trailer")["/ID"].is_null());
    }
    const auto is_hex_id_half = [](const std::string& text) {
        // qpdf writes a string of bytes as "b:" and its hexadecimal digits.
        if (text.size() != 2 + 32 || text.rfind("b:", 0) != 0) return false;
        for (std::size_t k = 2; k < text.size(); ++k)
            if (!std::isxdigit(static_cast<unsigned char>(text[k]))) return false;
        return true;
    };

    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            std::map<std::string, std::string> first_of;
            for (int s = 0; s < 2; ++s) {
                const test::step_pages run =
                    test::run_step_pages(tools, word, line, sources[s], test::page_renderer::none);
                EXPECT_EQ(run.said, "");
                ASSERT_FALSE(run.files.empty());
                for (const auto& [name, bytes] : run.files) {
                    SCOPED_TRACE(word + " " + name + " of source " + std::to_string(s));
                    const fs::path file = dir / (word + "_" + std::to_string(s) + "_" + name);
                    test::write_bytes(file, bytes);
                    EXPECT_QPDF_CHECK_OK(file);
                    const auto doc = test::qpdf_json(file);
                    ASSERT_TRUE(doc);
                    const json_value& id = test::qpdf_object(*doc, "trailer")["/ID"];
                    ASSERT_EQ(id.items.size(), 2u);
                    EXPECT_TRUE(is_hex_id_half(id.items[0].text)) << id.items[0].text;
                    EXPECT_EQ(id.items[1].text, id.items[0].text);
                    if (s == 0)
                        first_of[name] = id.items[0].text;
                    else if (first_of.count(name) != 0)
                        EXPECT_NE(id.items[0].text, first_of[name]);
                }
            }
        });
}

}  // namespace orvane
