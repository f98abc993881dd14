#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/reader/filters.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

// The row width of the predicted stream, in bytes.
constexpr int columns = 16;

// The text padded with blanks to whole rows, so that it can be predicted.
std::string in_rows(std::string text) {
    text.append((columns - text.size() % columns) % columns, ' ');
    return text;
}

// PNG "Sub" prediction of whole rows: each row's tag, then each byte less
// the one before it. Read without the predictor it is no content at all.
std::string predicted(const std::string& rows) {
    std::string out;
    for (std::size_t at = 0; at < rows.size(); at += columns) {
        out += '\1';
        unsigned char before = 0;
        for (std::size_t k = at; k < at + columns; ++k) {
            const auto c = static_cast<unsigned char>(rows[k]);
            out += static_cast<char>(static_cast<unsigned char>(c - before));
            before = c;
        }
    }
    return out;
}

struct coded_page {
    std::string entries, bytes;  // the content stream's dictionary entries and data
};

// The contents of the two pages of a file as the coded files give them:
// the first Flate with a predictor, the second a chain of ASCII85 and Flate.
std::vector<coded_page> coded_contents() {
    const std::string first = in_rows(test::upright_marks(0)), second = in_rows(test::upright_marks(1));
    return {{"/Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns " + std::to_string(columns) + " >>",
             pdf::deflate(predicted(first))},
            {"/Filter [/ASCII85Decode /FlateDecode]", pdf::ascii85_encode(pdf::deflate(second)) + "~>"}};
}

struct page_shape {
    std::string name;
    int rotate = 0;
    test::box media{0, 0, 595, 842};
    std::string extra;
};

// Two pages of the shape, their content coded as coded_contents gives it or
// written as it reads.
std::string shaped_file(const page_shape& shape, bool coded) {
    test::pdf_builder b;
    const std::vector<coded_page> contents = coded_contents();
    for (int k = 0; k < 2; ++k) {
        test::page_spec p;
        p.media = shape.media;
        if (shape.rotate != 0) p.rotate = shape.rotate;
        p.extra = shape.extra;
        p.content = in_rows(test::upright_marks(k));
        const int page = b.add_page(p);
        if (coded) {
            const coded_page& c = contents[static_cast<std::size_t>(k)];
            b.set_object(page - 1, "<< " + c.entries + " /Length " + std::to_string(c.bytes.size()) +
                                       " >>\nstream\n" + c.bytes + "\nendstream");
        }
    }
    return b.build();
}

}  // namespace

// A page's content coded as producers code it (a predictor, a chain of
// filters) comes out of every step as the same content written plainly
// does, page for page as poppler and MuPDF render it, at every turn, with
// a box away from the origin and with a unit of two points; and a step that
// draws the page as a form carries the coded bytes as they stand, which it
// neither decodes nor compresses again.
TEST(coded_content, every_step_writes_for_coded_content_what_it_writes_for_the_plain) {
    const std::vector<page_shape> shapes = {
        {"upright", 0, {0, 0, 595, 842}, ""},
        {"a quarter turn", 90, {0, 0, 595, 842}, ""},
        {"a half turn", 180, {30, 40, 625, 882}, ""},
        {"three quarters", 270, {30, 40, 625, 882}, ""},
        {"a quarter turn of two-point units", 90, {10, 0, 308, 421}, "/UserUnit 2"},
    };
    const std::vector<coded_page> contents = coded_contents();
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            for (const page_shape& shape : shapes) {
                SCOPED_TRACE(shape.name);
                for (const auto renderer : {test::page_renderer::poppler, test::page_renderer::mupdf}) {
                    const test::step_pages plain =
                        test::run_step_pages(tools, word, line, shaped_file(shape, false), renderer);
                    const test::step_pages coded =
                        test::run_step_pages(tools, word, line, shaped_file(shape, true), renderer);
                    if (!plain.said.empty()) {
                        EXPECT_EQ(coded.said, plain.said);
                        continue;
                    }
                    ASSERT_FALSE(plain.pages.empty());
                    test::expect_same_pages(plain, coded);
                    if (renderer != test::page_renderer::poppler) continue;
                    for (const auto& [name, bytes] : coded.files) {
                        SCOPED_TRACE(name);
                        for (const coded_page& c : contents)
                            EXPECT_NE(bytes.find(c.bytes), std::string::npos)
                                << "the coded bytes are not carried";
                    }
                }
            }
        });
}

}  // namespace orvane
