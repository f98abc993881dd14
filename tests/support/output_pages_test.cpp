// The reading of written files by meaning stands on qpdf alone: a table
// numbered from one without gaps reads complete, and each way a table can
// go wrong is told apart.
#include <algorithm>
#include <gtest/gtest.h>

#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::test {
namespace {

// A file of two pages and one more object, numbered 1 to 7 with no gap:
// the catalog, the tree, two pages and their contents, and the extra; or
// with a number left free before the pages.
struct built {
    std::string bytes;
    int extra = 0;
};
built two_pages(bool gap = false) {
    pdf_builder b;
    if (gap) b.reserve();
    page_spec p;
    p.content = "0 0 1 rg 0 0 10 10 re f";
    b.add_page(p);
    p.content = "1 0 0 rg 0 0 10 10 re f";
    b.add_page(p);
    built out;
    out.extra = b.add_object("<< /Extra true >>");
    out.bytes = b.build();
    return out;
}

// Bytes written to a file of a folder of their own.
struct written_file {
    temp_folder dir;
    std::filesystem::path path;
    explicit written_file(const std::string& bytes) : path(dir / "out.pdf") { write_bytes(path, bytes); }
};

std::vector<std::string> checked(const std::string& bytes) {
    return numbering_faults(written_file(bytes).path);
}

TEST(output_pages, a_table_from_one_without_gaps_reads_complete) {
    EXPECT_EQ(checked(two_pages().bytes), std::vector<std::string>{});
}

TEST(output_pages, a_gap_a_generation_and_a_wrong_size_are_faults) {
    {
        SCOPED_TRACE("a number left free");
        // The builder numbers its catalog and tree first: 3 is left free.
        EXPECT_EQ(checked(two_pages(true).bytes),
                  (std::vector<std::string>{"no object 3", "/Size 9 for 7 objects, the highest 8"}));
    }
    {
        SCOPED_TRACE("a generation other than 0");
        const built b = two_pages();
        std::string bytes = b.bytes;
        const std::string header = std::to_string(b.extra) + " 0 obj";
        bytes.replace(bytes.find(header), header.size(), std::to_string(b.extra) + " 1 obj");
        // Each entry takes 20 bytes after "xref" and the subsection's head.
        const std::size_t entries = bytes.find('\n', bytes.find("xref\n") + 5) + 1;
        bytes.replace(entries + 20 * std::size_t(b.extra) + 11, 5, "00001");
        EXPECT_EQ(checked(bytes),
                  std::vector<std::string>{"generation not 0: " + std::to_string(b.extra) + " 1"});
    }
}

TEST(output_pages, a_flat_tree_of_the_pages_reads_clean_and_a_nested_one_does_not) {
    const auto flat = qpdf_json_pages(written_file(two_pages().bytes).path);
    ASSERT_TRUE(flat.has_value());
    EXPECT_EQ(flat_tree_faults(*flat), std::vector<std::string>{});
    pdf_builder b;
    b.add_page(page_spec{});
    b.add_page(page_spec{});
    b.group_pages("");
    const auto nested = qpdf_json_pages(written_file(b.build()).path);
    ASSERT_TRUE(nested.has_value());
    const std::vector<std::string> faults = flat_tree_faults(*nested);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0], "the tree's /Kids are not the pages in order");
}

TEST(output_pages, object_kinds_name_each_object_in_number_order) {
    const written_file file(two_pages().bytes);
    const auto doc = qpdf_json_pages(file.path);
    ASSERT_TRUE(doc.has_value());
    const auto kinds = object_kinds(*doc);
    ASSERT_EQ(kinds.size(), 7u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "/Page"), 2);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "/Pages"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "/Catalog"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "stream dictionary"), 2);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "dictionary"), 1);
    // The second page draws red, as qpdf decodes its content.
    const auto data = qpdf_json_with_streams(file.path);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(qpdf_page_content(*data, qpdf_pages(*data).at(1)), "1 0 0 rg 0 0 10 10 re f");
}

}  // namespace
}  // namespace orvane::test
