// The output document: the forms it writes new objects in, the numbers it
// hands out, and a file made from nothing through it that qpdf reads.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pdf/output_test_support.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

TEST(pdf_output, writes_objects_streams_and_page_trees_in_their_forms) {
    const std::string bytes = test::output_bytes([](pdf_output& out) {
        // Numbering starts at 40, so the tree reserves 40, the dictionary takes 41 and the first
        // stream 42.
        out.number_from(40);
        const reference tree = out.reserve();
        EXPECT_EQ(tree.number, 40);
        // Object 41 is named here before its number is handed out, and it turns out to be no page:
        // the kids are written as given, and /Count 2 is their number.
        const std::array kids{reference{12, 0}, reference{41, 0}};
        out.add_page_tree(tree, kids);
        pdf_object dictionary = pdf_object::dictionary(made_blanks::between);
        dictionary.add("Type", pdf_object::name("ExtGState"));
        EXPECT_EQ(out.add(dictionary).number, 41);
        // An empty reference asks for the next free number.
        EXPECT_EQ(out.add_stream({}, "q Q").number, 42);
        // A dictionary's own /Length is set where it stands; the bytes' own
        // line end is the one before "endstream".
        pdf_object filtered = pdf_object::dictionary(made_blanks::between);
        filtered.add("Length", pdf_object::integer(0));
        filtered.add("Filter", pdf_object::name("FlateDecode"));
        // Length becomes 3 because "ab" and its carriage return all count; for "q Q" above, the
        // return before "endstream" is added and left out of the 3.
        out.add_stream({7, 0}, std::move(filtered), "ab\r", stream_line_end::in_bytes);
        // Writing under the explicit number 7 leaves the counter alone.
        EXPECT_EQ(out.next_number(), 43);
    });
    // Objects stand in the order they were written, so 7 comes last.
    EXPECT_EQ(bytes,
              "40 0 obj\r<</Type /Pages /Count 2 /Kids [\r12 0 R 41 0 R]>>\rendobj\r"
              "41 0 obj\r<</Type /ExtGState>>\rendobj\r"
              "42 0 obj\r<</Length 3>>\rstream\r\nq Q\rendstream\rendobj\r"
              "7 0 obj\r<</Length 3 /Filter /FlateDecode>>\rstream\r\nab\rendstream\rendobj\r");
}

TEST(pdf_output, a_file_made_from_nothing_reads_back) {
    test::temp_folder dir;
    const auto path = dir / "made.pdf";
    {
        base::atomic_output file(path);
        pdf_output out(file);
        // Offsets in the table count from the file's first byte, so these 9 bytes, written past
        // `out`, must be counted too.
        file.write("%PDF-1.4\r");
        // All four numbers are reserved first because page and tree name each other.
        const reference catalog = out.reserve(), tree = out.reserve();
        const reference page = out.reserve(), content = out.reserve();
        out.add_catalog(catalog, tree);
        out.add_page_tree(tree, std::array{page});
        new_page p;
        p.parent = tree.number;
        p.media = geometry::rect(0, 0, 200, 100);
        p.contents = {content.number};
        out.add_page(page, std::move(p));
        out.add_stream(content, {}, "0 0 1 rg 0 0 200 100 re f");
        // An empty result means success; the table must be written before the commit.
        EXPECT_FALSE(out.close(catalog).has_value());
        ASSERT_TRUE(file.commit().ok);
    }
    EXPECT_QPDF_CHECK_OK(path);
    const auto sizes = test::pdfinfo_page_sizes(path);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].width, 200);
    EXPECT_EQ(sizes[0].height, 100);
}

TEST(pdf_output, a_number_written_twice_fails_the_table) {
    test::temp_folder dir;
    base::atomic_output file(dir / "twice.pdf");
    pdf_output out(file);
    out.add({3, 0}, pdf_object::integer(1));
    out.add({3, 0}, pdf_object::integer(2));
    // Neither add reports the repeat; it surfaces only on closing.
    EXPECT_EQ(out.close({3, 0}), std::optional<std::string>("Object 3 was written twice."));
}

}  // namespace
}  // namespace orvane::pdf
