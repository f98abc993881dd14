/*
 * Holds line splitting, reading and writing to exact results. The splitter is run over a table of
 * texts, the reader over text in memory and a path that does not exist, and the writer over real
 * files in a temporary folder. The writer's lines gather until close, which puts them on disk and
 * reports failure.
 */
#include <gtest/gtest.h>

#include "base/text_streams.h"
#include "support/pdf_tools.h"

namespace orvane {

TEST(split_lines, splits_at_cr_lf_cr_and_lf) {
    using v = std::vector<std::string>;
    struct row {
        const char* text;
        v lines;
    };
    // A text that ends in a line end gets no extra empty line after it. LF before CR is two ends,
    // not one, hence the empty line between a and b.
    const row rows[] = {
        {"", v{}},
        {"a", v{"a"}},
        {"a\r\n", v{"a"}},
        {"a\rb\nc\r\nd", v{"a", "b", "c", "d"}},
        {"\r\n\r\n", v{"", ""}},
        {"a\n\rb", v{"a", "", "b"}},
    };
    for (const auto& r : rows) EXPECT_EQ(base::split_lines(r.text), r.lines) << r.text;
}

TEST(line_reader, reads_lines_from_memory_until_the_end) {
    base::line_reader r;
    EXPECT_FALSE(r.read_line());
    r.open_text("step\r\nsettings\r\n");
    EXPECT_EQ(r.read_line(), "step");
    EXPECT_EQ(r.read_line(), "settings");
    EXPECT_TRUE(r.at_end());
    EXPECT_FALSE(r.read_line());
    test::temp_folder t;
    EXPECT_FALSE(r.open_file(t / "missing.sts"));
    EXPECT_FALSE(r.is_open());
}

TEST(line_writer, writes_cr_lf_lines_atomically_on_close_and_appends) {
    test::temp_folder t;
    const auto f = t / "a.sts";
    base::line_writer w;
    w.open(f, false);
    w.write_line("Description~test");
    EXPECT_FALSE(std::filesystem::exists(f));  // nothing on disk before close
    ASSERT_TRUE(w.close().ok);
    EXPECT_EQ(test::read_bytes(f), "Description~test\r\n");
    w.open(f, true);
    w.write_line("wait");
    ASSERT_TRUE(w.close().ok);
    EXPECT_EQ(test::read_bytes(f), "Description~test\r\nwait\r\n");
    EXPECT_TRUE(w.close().ok);  // closing a closed writer does nothing

    base::line_writer bad;
    bad.open(t / "no" / "x.sts", false);
    bad.write_line("x");
    EXPECT_FALSE(bad.close().ok);
}

}  // namespace orvane
