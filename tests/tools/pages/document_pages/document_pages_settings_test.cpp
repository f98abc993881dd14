// The step "page": its settings line, and reading it back through the
// window's interlock.
#include <gtest/gtest.h>
#include <string>

#include "tools/pages/document_pages/document_pages_settings.h"

namespace orvane {

namespace {

// A resolver that hands each value back as written, for lines that hold no variables.
std::string no_variables(std::string_view v) { return std::string(v); }

// The first field is nine flags with a 1 at the chosen index, so operation 4 sets the fifth flag.
// Choosing also empties the page list and puts the sections back to 2, which is why the other
// values are set after choose_operation.
TEST(document_pages_settings, the_step_line) {
    document_pages_settings s;
    choose_operation(s, 0);
    s.ex_pages = "1,5-7,10";
    EXPECT_EQ(document_pages_step_line(s),
              "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,5-7,10|back~0|last_page~0|inter_pages~2|check_pages~0");
    choose_operation(s, 4);
    s.last_page = true;
    s.inter_pages = "3";
    EXPECT_EQ(document_pages_step_line(s),
              "even_odd~0,0,0,0,1,0,0,0,0|ex_pages~|back~0|last_page~1|inter_pages~3|check_pages~0");
}

// The steps run on one settings object and build on each other: 8 ticks back, 6 leaves it, 0
// clears it. Their order is part of the test.
TEST(document_pages_settings, interlock_on_choosing) {
    document_pages_settings s;
    s.ex_pages = "1-3";
    s.inter_pages = "3";
    choose_operation(s, 8);
    EXPECT_TRUE(s.back);
    EXPECT_EQ(s.ex_pages, "");
    choose_operation(s, 6);
    EXPECT_TRUE(s.back);  // hidden, not unticked
    choose_operation(s, 0);
    EXPECT_FALSE(s.back);
    // The sections were "3" from the start; choosing Interleave is what brings them back to "2".
    choose_operation(s, 4);
    EXPECT_EQ(s.inter_pages, "2");
    s.last_page = true;
    // The rule works one way: ticking back clears last_page, while unticking back leaves it alone.
    set_back(s, true);
    EXPECT_FALSE(s.last_page);
    s.last_page = true;
    set_back(s, false);
    EXPECT_TRUE(s.last_page);
    // Valid indexes run from 0 to 8; 9 is ignored and the earlier choice, 4, stays.
    choose_operation(s, 9);  // no such member
    EXPECT_EQ(s.even_odd, 4);
}

TEST(document_pages_settings, lines_read_back) {
    struct row {
        const char* line;
        int even_odd;
        const char* ex_pages;
        bool back, last_page;
        const char* inter_pages;
    };
    // Fields a line does not name keep their values, and names match in either case. When a field
    // comes twice the later one wins, and so does the later flag: "0,1,1" chooses 2. Flags that
    // are all 0, or a 1 in tenth place, choose nothing, so operation 0 remains. A name without "~"
    // changes nothing.
    const std::vector<row> rows{
        {"even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1,5-7,10|back~0|last_page~0|inter_pages~2|check_pages~0", 0,
         "1,5-7,10", false, false, "2"},
        {"even_odd~0,0,0,0,1,0,0,0,0|ex_pages~|back~0|last_page~1|inter_pages~3|check_pages~0", 4, "", false,
         true, "3"},
        // Separation then interleave: back stays ticked though hidden.
        {"even_odd~0,0,0,0,1,0,0,0,0|ex_pages~|back~1|last_page~0|inter_pages~2|check_pages~0", 4, "", true,
         false, "2"},
        {"EX_PAGES~5", 0, "5", false, false, "2"},
        {"back|ex_pages", 0, "", false, false, "2"},
        {"ex_pages~1|ex_pages~2", 0, "2", false, false, "2"},
        {"even_odd~0,0,0,0,0,0,0,0,0,1", 0, "", false, false, "2"},
        {"even_odd~0,1,1", 2, "", false, false, "2"},
        {"even_odd~0,0,0,0,0,0,0,0,0", 0, "", false, false, "2"},
        {"ex_pages~1-3|unknown~4|inter_pages~{n}", 0, "1-3", false, false, ""},
        {"", 0, "", false, false, "2"},
    };
    for (const auto& r : rows) {
        document_pages_settings s;
        choose_operation(s, 0);
        // The resolver sees the value of a field, here "{n}", and its answer is what gets stored.
        // Empty text replaces the default "2" instead of being skipped.
        apply_document_pages_line(s, r.line, [](std::string_view v) {
            std::string out(v);
            if (out == "{n}") out.clear();  // an unknown variable is removed
            return out;
        });
        EXPECT_EQ(s.even_odd, r.even_odd) << r.line;
        EXPECT_EQ(s.ex_pages, r.ex_pages) << r.line;
        EXPECT_EQ(s.back, r.back) << r.line;
        EXPECT_EQ(s.last_page, r.last_page) << r.line;
        EXPECT_EQ(s.inter_pages, r.inter_pages) << r.line;
    }
    // A recorded step reads back to what was recorded.
    document_pages_settings recorded;
    choose_operation(recorded, 5);
    recorded.ex_pages = "2,4";
    document_pages_settings replayed;
    choose_operation(replayed, 0);
    apply_document_pages_line(replayed, document_pages_step_line(recorded), no_variables);
    // Comparing the two lines checks all their fields at once, the ones left at their defaults
    // included.
    EXPECT_EQ(document_pages_step_line(replayed), document_pages_step_line(recorded));
}

}  // namespace

}  // namespace orvane
