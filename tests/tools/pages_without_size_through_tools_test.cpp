// A source page of no width or height (a media box [0 0 0 842], one a
// parent gives it, one by reference) shows nothing: every step that
// reads pages refuses the file by that page, in one message, and writes
// nothing, whichever way the file is written.
#include <gtest/gtest.h>
#include <string>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/step_pages.h"

namespace orvane {
namespace {

// Three A4 pages whose second has no width or height, its box given as
// `shape` says.
enum class flat_shape { own_media, inherited_media, media_by_reference };

std::string flat_second_page(flat_shape shape) {
    test::pdf_builder b;
    const test::box a4{0, 0, 595, 842};
    test::page_spec first;
    first.media = a4;
    b.add_page(first);
    test::page_spec second;
    switch (shape) {
        case flat_shape::own_media: second.media = test::box{0, 0, 0, 842}; break;
        case flat_shape::inherited_media: second.media.reset(); break;
        case flat_shape::media_by_reference:
            second.media.reset();
            second.extra = "/MediaBox " + std::to_string(b.add_object("[0 0 595 0.0001]")) + " 0 R";
            break;
    }
    b.add_page(second);
    // The second page's parent gives it the flat box; the pages around it
    // hold their own.
    if (shape == flat_shape::inherited_media) b.group_pages("/MediaBox [0 0 595 0]");
    test::page_spec third;
    third.media = a4;
    b.add_page(third);
    return b.build();
}

}  // namespace

TEST(pages_without_size, every_step_refuses_the_file_by_the_page_and_writes_nothing) {
    struct row {
        const char* name;
        flat_shape shape;
        test::pdf_form form;
    };
    const row rows[] = {
        {"own media box", flat_shape::own_media, test::pdf_form::classic},
        {"own media box, object streams", flat_shape::own_media, test::pdf_form::object_streams},
        {"media box of its parent", flat_shape::inherited_media, test::pdf_form::classic},
        {"media box by reference, a height written as 0.000", flat_shape::media_by_reference,
         test::pdf_form::xref_stream},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string bytes = test::to_form(flat_second_page(r.shape), r.form);
        test::for_each_page_step(
            [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
                const test::step_pages got =
                    test::run_step_pages(tools, word, line, bytes, test::page_renderer::none);
                // The steps that read through the library (combine, document
                // pages) name the file, as it reads several.
                const bool library = word == "combine" || word == "page";
                EXPECT_EQ(got.said, library ? "Page 2 of job.pdf has no width or height."
                                            : "Page 2 has no width or height.");
                EXPECT_TRUE(got.files.empty());
            });
    }
}

}  // namespace orvane
