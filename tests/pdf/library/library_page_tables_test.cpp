// The library's carry finds each page by its index and each page object by
// its number in flat tables: a hash table an entry a page (or a scan of the
// pages for each link) would cost a million-page file more than the file
// itself. The carry counts what its per-page tables hold in hash tables;
// only a page the tree lists twice puts anything there.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "pdf/hand_pdf.h"
#include "pdf/library/pdf_library.h"
#include "support/linked_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"

namespace orvane::pdf {
namespace {

namespace fs = std::filesystem;
using test::resolved_link;

constexpr int page_count = 300;

int page_number(int k) { return 10 + 3 * k; }  // page k from 0

// `page_count` pages, each with a link to the next (the last to the first)
// and an outline item on the last page. With `listed_twice` the tree lists
// the first page again at its end.
std::string linked_pages(bool listed_twice) {
    std::map<int, std::string> objects;
    std::string kids;
    for (int k = 0; k < page_count; ++k) {
        const int page = page_number(k);
        const int next = page_number((k + 1) % page_count);
        kids += std::to_string(page) + " 0 R ";
        objects[page] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " +
                        std::to_string(page + 1) + " 0 R /Annots [" + std::to_string(page + 2) + " 0 R] >>";
        objects[page + 1] = "<< /Length 15 >>\nstream\n0 0 m 10 10 l S\nendstream";
        objects[page + 2] = "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Border [0 0 0] /Dest [" +
                            std::to_string(next) + " 0 R /Fit] >>";
    }
    int count = page_count;
    if (listed_twice) {
        kids += std::to_string(page_number(0)) + " 0 R ";
        ++count;
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
    objects[3] = "<< /Type /Outlines /First 4 0 R /Last 4 0 R /Count 1 >>";
    objects[4] = "<< /Title (Last) /Parent 3 0 R /Dest [" + std::to_string(page_number(page_count - 1)) +
                 " 0 R /Fit] >>";
    return test::classic_pdf(objects, 1);
}

struct table_case {
    const char* name;
    bool reversed;  // one import, its pages last to first
    bool combined;  // the file, then a second reading of it
};

TEST(library_page_tables, every_page_and_link_is_found_without_a_hashed_table) {
    const table_case cases[] = {
        {"pages reversed", true, false},
        {"a file combined with itself", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_folder folder;
        const fs::path in = folder / "in.pdf", out = folder / "out.pdf";
        test::write_bytes(in, linked_pages(false));
        pdf_library_document doc;
        ASSERT_TRUE(doc.create_new(out));
        ASSERT_TRUE(doc.open_import(in).result);
        if (c.reversed)
            for (int page = page_count; page >= 1; --page) ASSERT_TRUE(doc.import_page(page));
        else
            ASSERT_TRUE(doc.import_file(1));
        if (c.combined) {
            ASSERT_TRUE(doc.open_import(in).result);
            ASSERT_TRUE(doc.import_file(page_count + 1));
        }
        const auto closed = doc.close_file();
        ASSERT_TRUE(closed) << closed.message;
        EXPECT_EQ(doc.hashed_page_entries(), 0u);
        EXPECT_QPDF_CHECK_OK(out);

        // Each link still leads to the page after its own, in its own copy.
        std::vector<resolved_link> expected;
        const int copies = c.combined ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy)
            for (int k = 0; k < page_count; ++k) {
                const int at = copy * page_count + k + 1;
                if (c.reversed)
                    expected.push_back({at, k == 0 ? page_count : at - 1});
                else
                    expected.push_back({at, k + 1 == page_count ? copy * page_count + 1 : at + 1});
            }
        EXPECT_EQ(test::mutool_links(out), expected);
    }
}

TEST(library_page_tables, only_a_page_listed_twice_is_looked_up_by_a_hashed_table) {
    test::temp_folder folder;
    const fs::path in = folder / "in.pdf", out = folder / "out.pdf";
    test::write_bytes(in, linked_pages(true));
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(in).result);
    ASSERT_EQ(doc.page_count(), page_count + 1);
    // The first listing of the first page is left out: what leads to it
    // leads to its second listing, the last page.
    for (int page = 2; page <= page_count + 1; ++page) ASSERT_TRUE(doc.import_page(page));
    const auto closed = doc.close_file();
    ASSERT_TRUE(closed) << closed.message;
    EXPECT_GT(doc.hashed_page_entries(), 0u);
    EXPECT_LT(doc.hashed_page_entries(), static_cast<std::size_t>(2 * page_count + 2));
    EXPECT_QPDF_CHECK_OK(out);
    const auto links = test::mutool_links(out);
    ASSERT_EQ(links.size(), static_cast<std::size_t>(page_count));
    // Source page 300 (output page 299) links to the first page: its
    // second listing, the last output page.
    EXPECT_EQ(links[static_cast<std::size_t>(page_count - 2)], (resolved_link{page_count - 1, page_count}));
}

// A file whose pages are numbered far past the few objects it holds (its
// table lost, rebuilt from a scan): the tables by number keep such numbers
// apart rather than run to them, and every link still finds its page.
TEST(library_page_tables, pages_numbered_far_past_the_objects_are_kept_apart) {
    const int first = 40'000'000, second = 40'000'010;
    const auto page = [](int number, int next) {
        return std::to_string(number) +
               " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" +
               std::to_string(number + 1) + " 0 R] >>\nendobj\n" + std::to_string(number + 1) +
               " 0 obj\n<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Border [0 0 0] /Dest [" +
               std::to_string(next) + " 0 R /Fit] >>\nendobj\n";
    };
    // No cross-reference table: the reader finds the objects by their headers.
    const std::string file =
        "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
        "2 0 obj\n<< /Type /Pages /Kids [" +
        std::to_string(first) + " 0 R " + std::to_string(second) + " 0 R] /Count 2 >>\nendobj\n" +
        page(first, second) + page(second, first) + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    test::temp_folder folder;
    const fs::path in = folder / "in.pdf", out = folder / "out.pdf";
    test::write_bytes(in, file);
    pdf_library_document doc;
    ASSERT_TRUE(doc.create_new(out));
    ASSERT_TRUE(doc.open_import(in).result);
    ASSERT_EQ(doc.page_count(), 2);
    ASSERT_TRUE(doc.import_page(2));
    ASSERT_TRUE(doc.import_page(1));
    const auto closed = doc.close_file();
    ASSERT_TRUE(closed) << closed.message;
    EXPECT_EQ(doc.hashed_page_entries(), 2u);
    EXPECT_QPDF_CHECK_OK(out);
    EXPECT_EQ(test::mutool_links(out), (std::vector<resolved_link>{{1, 2}, {2, 1}}));
}

}  // namespace
}  // namespace orvane::pdf
