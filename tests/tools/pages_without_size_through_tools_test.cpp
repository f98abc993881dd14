// A source page of no width or height (a media box [0 0 0 842], one a
// parent gives it, one by reference) shows nothing: every step that
// reads pages refuses the file by that page, in one message, and writes
// nothing, whichever way the file is written.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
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
                // Named with its file, as every refusal of a page is, by the
                // house reader and the library alike.
                EXPECT_EQ(got.said, "Page 2 of job.pdf has no width or height.");
                EXPECT_TRUE(got.files.empty());
            });
    }
}

// Of two files the second holds the flat page: the refusal names that file,
// once, nothing is written for it, and where the first was written the run
// goes on to say so after the refusal: its last word is never the refusal
// beside a file written without one.
TEST(pages_without_size, of_two_files_the_refusal_names_the_second_and_the_first_written_is_told) {
    test::for_each_page_step(
        [&](const scripts::tool_registry& tools, const std::string& word, const std::string& line) {
            test::temp_folder dir;
            test::pdf_builder good;
            for (int k = 0; k < 3; ++k) {
                test::page_spec p;
                p.media = test::box{0, 0, 595, 842};
                good.add_page(p);
            }
            test::write_bytes(dir / "a.pdf", good.build());
            test::write_bytes(dir / "b.pdf", flat_second_page(flat_shape::own_media));
            test::recording_user_port user;
            user.answers = std::deque<bool>(8, true);
            scripts::run_step_on_all(tools, word, line, {dir / "a.pdf", dir / "b.pdf"}, user);
            const std::string refusal = "Page 2 of b.pdf has no width or height.";
            EXPECT_EQ(std::count(user.messages.begin(), user.messages.end(), refusal), 1)
                << (user.messages.empty() ? "nothing said" : user.messages.back());
            bool first_written = false;
            for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
                const std::string name = e.path().filename().string();
                if (name == "a.pdf" || name == "b.pdf") continue;
                EXPECT_NE(name.rfind('b', 0), 0u) << name;
                EXPECT_QPDF_CHECK_OK(e.path());
                first_written = first_written || name.rfind('a', 0) == 0;
            }
            if (first_written) {
                ASSERT_FALSE(user.messages.empty());
                EXPECT_NE(user.messages.back(), refusal);
            }
        });
}

}  // namespace orvane
