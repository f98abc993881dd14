// A page's /Annots as every reader of the page takes it: the array written
// in the page or kept as an object of its own, its items as written
// (references and annotations written in place), and none for an /Annots
// that names no array.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader_test_support.h"
#include "support/pdf_builder.h"

namespace orvane::pdf {
namespace {

TEST(page_annotation_array, reads_the_array_written_or_kept_apart_and_nothing_else) {
    struct row {
        const char* name;
        // The page's /Annots entry; "@" stands for the number of `apart`.
        std::string annots;
        std::string apart;  // an object of its own, "" for none
        // Each item's kind and what it names ("5" for a reference to 5,
        // "/Square" for an annotation written in place); nullopt for none.
        std::optional<std::vector<std::string>> items;
    };
    const std::vector<row> rows{
        {"written in the page", "/Annots [@ 0 R << /Subtype /Square /Rect [0 0 9 9] >>]",
         "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>", std::vector<std::string>{"@", "/Square"}},
        {"kept as an object of its own", "/Annots @ 0 R",
         "[<< /Subtype /Circle /Rect [0 0 9 9] >> % a note\r 1 0 R]",
         std::vector<std::string>{"/Circle", "1"}},
        {"over lines and a comment", "/Annots [ % none yet\n<< /Subtype /Ink\r/Rect [0 0 9 9] >>\n]", "",
         std::vector<std::string>{"/Ink"}},
        {"an empty array", "/Annots []", "", std::vector<std::string>{}},
        {"none", "", "", std::nullopt},
        {"null", "/Annots null", "", std::nullopt},
        {"a dictionary", "/Annots << /Subtype /Square >>", "", std::nullopt},
        {"a reference to a dictionary", "/Annots @ 0 R", "<< /Subtype /Square >>", std::nullopt},
        {"a reference to nothing", "/Annots 99 0 R", "", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        test::pdf_builder b;
        const int apart = r.apart.empty() ? 0 : b.add_object(r.apart);
        const auto with_apart = [&](std::string text) {
            for (std::size_t at; (at = text.find('@')) != std::string::npos;)
                text.replace(at, 1, std::to_string(apart));
            return text;
        };
        b.add_page({.media = test::box{0, 0, 200, 200}, .extra = with_apart(r.annots)});
        test::read_result read;
        test::analyze_file(read, b.build());
        ASSERT_TRUE(read.ok);
        const auto array =
            page_annotation_array(read.state, cached_object(read.state, read.state.pages[0].number));
        ASSERT_EQ(array.has_value(), r.items.has_value());
        if (!array) continue;
        std::vector<std::string> items;
        for (const pdf_object& item : array->items()) {
            if (item.is_reference())
                items.push_back(std::to_string(item.ref_number()));
            else if (const pdf_object* subtype = item.get("Subtype"))
                items.push_back(subtype->write());
        }
        std::vector<std::string> want;
        for (const std::string& item : *r.items) want.push_back(with_apart(item));
        EXPECT_EQ(items, want);
    }
}

}  // namespace
}  // namespace orvane::pdf
