/*
 * Checks the text form of the album settings, a single line of key~value items joined by bars. The
 * tests write a settings object out, apply lines to other objects, and compare fields or whole
 * objects to see what survives. Length fields are also filled through the settings table, and the
 * refusal message is compared with the exact text.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tools/album/album_settings.h"

namespace orvane {

namespace {

TEST(AlbumSettings, StepLineHoldsTheTwentyTwoItemsInOrderThenTheLayout) {
    album_settings s;
    s.sh_wd = "320.00";
    s.desc = "A^B";
    const std::string line = album_settings_line(s);
    const std::string carried =
        "|alb_wd~|alb_ht~|left_margin~|top_margin~|centre_image~0|cut_marks~1|min_res~150|opa_dia~|"
        "even_start~0|blanks~0|auto_size~0|rows~|columns~|check_orientation~0|flood~0|name_sort~0|"
        "select_pages~All|logo~|keep_album_size~0|row_sizes~|row_order~|fit_order~";
    // This has to stop the test on failure, because the cut below subtracts the suffix length and
    // would wrap around on a shorter line.
    ASSERT_TRUE(line.ends_with(carried)) << line;
    const std::string items = line.substr(0, line.size() - carried.size());
    // The bar before alb_wd belongs to the suffix just cut, so 22 items leave 21 separators.
    EXPECT_EQ(std::count(items.begin(), items.end(), '|'), 21);
    EXPECT_EQ(items.substr(0, 13), "sh_wd~320.00|");
    EXPECT_NE(items.find("|sh_ht~|unit_menu~0|combine_jpegs~1|split_jpeg~0|hor_ver~0|fit~0|"),
              std::string::npos);
    EXPECT_EQ(items.substr(items.size() - 9), "ex_pages~");
    // A line recorded before the layout items keeps the window's layout.
    album_settings replayed;
    // Both values differ from the defaults, so a replay that reset absent keys would show.
    replayed.alb_wd = "90";
    replayed.check_orientation = true;
    apply_album_settings_line(items, replayed, {}, {});
    EXPECT_EQ(replayed.alb_wd, "90");
    EXPECT_TRUE(replayed.check_orientation);
    // The full line carries an empty alb_wd and a check_orientation of 0, so empty and zero values
    // must overwrite what was set above.
    apply_album_settings_line(line, replayed, {}, {});
    EXPECT_EQ(replayed, s);
}

// A length that is no length its field allows is refused naming the field
// and showing the text, read in the album's own unit; an empty sheet or
// album size follows the photos, an empty margin is none.
TEST(AlbumSettings, LengthsThatAreNoLengthAreRefusedByName) {
    EXPECT_EQ(album_length_refusal(album_settings{}, "mm"), std::nullopt);
    // A suffix in the text is accepted whatever the album's unit, as with 2cm in inches. A comma
    // is no decimal point, and 1e999, beyond the range of a double, counts as no number.
    const struct {
        const char* key;
        const char* typed;
        const char* unit;
        std::optional<std::string> refusal;
    } cases[] = {
        {"bind_margin", "2,5", "mm", "Binding Margin \"2,5\" is not a number."},
        {"bind_margin", "2cm", "in", std::nullopt},
        {"bind_margin", "0", "mm", std::nullopt},
        {"desc_margin", "5abc", "cm", "Desc. Margin \"5abc\" is not a number."},
        {"sh_wd", "320abc", "mm", "Sheet width \"320abc\" is not a number."},
        {"sh_wd", "-5", "mm", "Sheet width \"-5\" is not more than 0."},
        {"alb_ht", "1e999", "in", "Album height \"1e999\" is not a number."},
        {"w_margin", "70,5", "mm", "White Margin \"70,5\" is not a number."},
        {"s_margin", "3abc", "mm", "Side Margin \"3abc\" is not a number."},
        {"t_margin", "-1", "cm", "Top Margin \"-1\" is less than 0."},
        {"opa_dia", "1e999", "in", "OPA Dia \"1e999\" is not a number."},
        {"opa_dia", "2cm", "in", std::nullopt},
    };
    for (const auto& c : cases) {
        // Fresh settings for each case leave one field filled, so a refusal can only concern that
        // field.
        album_settings s;
        const auto* row = album_settings_table().find(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        row->set_length_text(s, c.typed);
        EXPECT_EQ(album_length_refusal(s, c.unit), c.refusal) << c.typed;
    }
}

TEST(AlbumSettings, ReplayAppliesKnownKeysAndReportsChanges) {
    album_settings s;
    std::vector<std::string> changed;
    // Keys match in any case and 2.9 is cut to 2. The unknown key and the empty item are passed
    // over, and desc ends at its second tilde.
    apply_album_settings_line(
        "SH_WD~{w}|unit_menu~2.9|opa~1|fit~x|bogus~1||desc~A~ignored|hor_ver~0", s,
        [](std::string_view v) { return v == "{w}" ? std::string("210") : std::string(v); },
        [&](std::string_view key) { changed.emplace_back(key); });
    EXPECT_EQ(s.sh_wd, "210");
    EXPECT_EQ(s.unit_menu, 2);
    EXPECT_TRUE(s.opa);
    EXPECT_EQ(s.fit, 0);
    EXPECT_EQ(s.desc, "A");
    // Keys are reported in line order and in the table's spelling. fit and hor_ver are missing
    // because their values stay 0.
    EXPECT_EQ(changed, (std::vector<std::string>{"sh_wd", "unit_menu", "opa", "desc"}));

    album_settings round;
    round.font_size = "12";
    round.hor_ver = 1;
    round.opa = true;
    album_settings back;
    apply_album_settings_line(album_settings_line(round), back, {});
    EXPECT_EQ(album_settings_line(back), album_settings_line(round));
}

}  // namespace

}  // namespace orvane
