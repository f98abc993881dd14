// The contents of a page tool's new pages as they are held until written:
// a long file's pages turned alike hold a few patterns and no text a page,
// and every page's content reads back byte for byte, whatever its shape.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tools/pages/page_tool_common.h"

namespace orvane {
namespace {

// A page drawing form `form` with `content`, ended on an A4 box.
void draw(drawn_pages& pages, std::int64_t form, const std::string& content) {
    pages.content() += content;
    pages.shows()->push_back({form, {}, std::nullopt});
    pages.end_page(geometry::rect(0, 0, 595, 842));
}

std::string turned(std::int64_t form) { return "1 0 0 1 0 0 cm /P" + std::to_string(form) + " Do\r"; }

TEST(drawn_pages_contents, pages_drawn_alike_hold_their_patterns_not_a_text_a_page) {
    constexpr int pages = 5000;
    drawn_pages drawn;
    for (int i = 0; i < pages; ++i) draw(drawn, 5 + i, i % 2 ? turned(5 + i) : "q " + turned(5 + i) + "Q\r");
    drawn.shrink_to_fit();
    // Two patterns, a byte a page to name them: far less than the text.
    EXPECT_LT(drawn.content_bytes_held(), static_cast<std::size_t>(pages) * 2);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(pages));
    // Read as a view through one room, as the writer reads them: a page's
    // shorter content after a longer one is its own, nothing of the last.
    std::string room;
    for (int i = 0; i < pages; ++i) {
        const std::string expected = i % 2 ? turned(5 + i) : "q " + turned(5 + i) + "Q\r";
        ASSERT_EQ(drawn.content(i), expected) << i;
        ASSERT_EQ(drawn.content(i, room), expected) << i;
    }

    // Pages of two forms each, side by side, as joined pages are; a form
    // whose number starts the other's, and a page drawing one form twice.
    const auto joined = [](std::int64_t left, std::int64_t right) {
        return "q 1 0 0 1 0 0 cm /P" + std::to_string(left) + " Do Q\rq 1 0 0 1 595 0 cm /P" +
               std::to_string(right) + " Do Q\r";
    };
    const auto pair_of = [](int i) -> std::pair<std::int64_t, std::int64_t> {
        if (i == 7) return {12, 123};
        if (i == 9) return {40, 40};
        return {10 + 2 * i, 11 + 2 * i};
    };
    drawn_pages two;
    for (int i = 0; i < pages; ++i) {
        const auto [left, right] = pair_of(i);
        two.content() += joined(left, right);
        two.shows()->push_back({left, {}, std::nullopt});
        two.shows()->push_back({right, pdf::translation(595, 0), std::nullopt});
        two.end_page(geometry::rect(0, 0, 1190, 842));
    }
    two.shrink_to_fit();
    EXPECT_LT(two.content_bytes_held(), static_cast<std::size_t>(pages) * 2);
    for (int i = 0; i < pages; ++i) {
        const auto [left, right] = pair_of(i);
        ASSERT_EQ(two.content(i), joined(left, right)) << i;
        ASSERT_EQ(two.shows_count(i), 2u) << i;
    }
}

TEST(drawn_pages_contents, a_page_of_another_shape_spells_every_content_out_as_it_was) {
    struct shape {
        const char* what;
        std::vector<std::string> extra;  // the contents after 100 pages drawn alike
        int forms_on_last = 1;
    };
    const std::vector<shape> shapes = {
        {"a content without its form's name", {"0 0 m 10 10 l S\r"}},
        {"a name whose digits run on (/P123 for form 12)", {"/P1234 Do\r"}},
        {"a page drawing two forms", {"/P1 Do /P2 Do\r"}, 2},
        {"more patterns than are held",
         {"a /P1 ", "b /P1 ", "c /P1 ", "d /P1 ", "e /P1 ", "f /P1 ", "g /P1 ", "h /P1 ", "i /P1 ", "j /P1 ",
          "k /P1 ", "l /P1 ", "m /P1 ", "n /P1 ", "o /P1 ", "p /P1 ", "q /P1 ", "r /P1 "}},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.what);
        drawn_pages drawn;
        std::vector<std::string> expected;
        for (int i = 0; i < 100; ++i) {
            draw(drawn, 1, turned(1));
            expected.push_back(turned(1));
        }
        for (std::size_t k = 0; k < s.extra.size(); ++k) {
            const bool last = k + 1 == s.extra.size();
            drawn.content() += s.extra[k];
            for (int f = 0; f < (last ? s.forms_on_last : 1); ++f)
                drawn.shows()->push_back(
                    {f == 0 ? (k == 0 && s.extra.size() == 1 ? 12 : 1) : 2, {}, std::nullopt});
            drawn.end_page(geometry::rect(0, 0, 595, 842));
            expected.push_back(s.extra[k]);
        }
        // Pages drawn after it are spelt out too.
        draw(drawn, 1, turned(1));
        expected.push_back(turned(1));
        ASSERT_EQ(drawn.size(), expected.size());
        std::string room = "left from before";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(drawn.content(i), expected[i]) << i;
            ASSERT_EQ(drawn.content(i, room), expected[i]) << i;
        }
    }
}

// Each drawing's matrix and clip read back as drawn, across the widenings of
// the index that names them: the first in another look than the first, and
// past 256 looks and past 65,536.
TEST(drawn_pages_contents, every_drawing_reads_back_its_own_matrix_and_clip_however_many_looks) {
    for (const int looks : {1, 2, 256, 257, 65'537}) {
        SCOPED_TRACE(looks);
        drawn_pages drawn;
        // Each look twice, the second round after all the others.
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < looks; ++k) {
                drawn.content() += turned(7);
                const auto clip = k % 3 == 0 ? std::optional(geometry::rect(0, 0, k, 10)) : std::nullopt;
                drawn.shows()->push_back({7, pdf::translation(k, 0), clip});
                drawn.end_page(geometry::rect(0, 0, 595, 842));
            }
        drawn.shrink_to_fit();
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(2 * looks));
        std::size_t wrong = 0;
        for (int i = 0; i < 2 * looks; ++i) {
            const int k = i % looks;
            const auto shows = drawn.shows(static_cast<std::size_t>(i));
            const bool clipped = k % 3 == 0;
            wrong += shows.size() != 1 || shows[0].form != 7 || shows[0].matrix.e != k ||
                     shows[0].matrix.f != 0 || shows[0].clip.has_value() != clipped ||
                     (clipped && shows[0].clip->right() != k);
        }
        EXPECT_EQ(wrong, 0u);
    }
}

// Pages that draw in runs of one look, and come back to an earlier look
// after another: each drawing reads back the look it was drawn in.
TEST(drawn_pages_contents, drawings_in_runs_of_a_look_read_back_their_own) {
    // The x shift of each page's drawing; a clip on the odd shifts.
    const std::vector<int> shifts = {0, 0, 0, 5, 5, 0, 7, 7, 7, 5, 0, 0};
    drawn_pages drawn;
    for (const int x : shifts) {
        drawn.content() += turned(3);
        const auto clip = x % 2 ? std::optional(geometry::rect(0, 0, x, 10)) : std::nullopt;
        drawn.shows()->push_back({3, pdf::translation(x, 0), clip});
        drawn.end_page(geometry::rect(0, 0, 595, 842));
    }
    ASSERT_EQ(drawn.size(), shifts.size());
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        const auto shows = drawn.shows(i);
        ASSERT_EQ(shows.size(), 1u) << i;
        EXPECT_EQ(shows[0].matrix.e, shifts[i]) << i;
        EXPECT_EQ(shows[0].clip.has_value(), shifts[i] % 2 == 1) << i;
        if (shows[0].clip) EXPECT_EQ(shows[0].clip->right(), shifts[i]) << i;
    }
}

}  // namespace
}  // namespace orvane