// The last "endobj" of a file, the end of the last object a file cut short
// still holds, is found where it begins whatever follows it.
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "pdf/reader/page_closure.h"

namespace orvane::pdf {
namespace {

constexpr std::size_t none = std::string_view::npos;

struct last_endobj_case {
    std::string shape;
    std::string text;
    std::size_t at;
};

TEST(last_endobj, the_last_keyword_is_found_where_it_begins) {
    const std::string table = "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000052 00000 n \n";
    const last_endobj_case cases[] = {
        {"nothing", "", none},
        {"the keyword's first letters", "endob", none},
        {"its letters out of order", "endojb endbjo", none},
        {"the keyword alone", "endobj", 0},
        {"the keyword with a letter before it", "xendobj", 1},
        {"a j before it", "jendobj", 1},
        {"a j after it", "endobjj", 0},
        {"two side by side", "endobjendobj", 6},
        {"an object and a table after it", "1 0 obj\n1\nendobj\n" + table + "trailer << /Size 3 >>\n", 10},
        {"js and the keyword's first letters after it",
         "1 0 obj\n1\nendobj\n2 0 obj\n(jj endob j)\n" + table + "%jjj\n", 10},
        {"one inside a comment after it", "1 0 obj\n1\nendobj\n%endobjx\n", 18},
        {"a table and no keyword", table, none},
    };
    for (const last_endobj_case& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(last_endobj_in(c.text), c.at);
        // As the plain search from the end finds it.
        EXPECT_EQ(last_endobj_in(c.text), std::string_view(c.text).rfind("endobj"));
    }
}

}  // namespace
}  // namespace orvane::pdf
