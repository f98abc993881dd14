// The sheet editor's operations: pointer and typed positions, shift and
// layer arrows, margin alignment, sorting, navigation and the list buttons.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/limits.h"
#include "support/recording_user_port.h"
#include "tools/imposition/manual/manual_editing.h"

namespace orvane {
namespace {

manual_row row(std::string page, std::string w, std::string h, std::string sheet, std::string r,
               std::string x, std::string y, std::string scale) {
    return {page, w, h, sheet, r, x, y, scale};
}

TEST(ManualPointer, PixelsOverZoomGoToTheCurrentRow) {
    manual_layout l;
    EXPECT_FALSE(manual_pointer_down(l, 35, 120, 2));  // empty list
    l.rows = {row("1", "100", "150", "1", "", "", "", "1"), row("2", "100", "150", "1", "X", "", "", "1")};
    l.current_page = 0;
    EXPECT_TRUE(manual_pointer_down(l, 35, 120, 2));
    EXPECT_EQ(l.rows[0][col_x], "17.5");
    EXPECT_EQ(l.rows[0][col_y], "60");
    EXPECT_EQ(l.loc_x, "17.50");
    EXPECT_EQ(l.loc_y, "60.00");
    manual_pointer_drag(l, -4, 10, 2);
    EXPECT_EQ(l.rows[0][col_x], "-2");
    // An oversize row does not follow the pointer, but takes typed positions.
    l.current_page = 1;
    EXPECT_FALSE(manual_pointer_down(l, 35, 120, 1));
    EXPECT_EQ(l.rows[1][col_x], "");
    l.loc_x = "12,5";
    l.loc_y = "7";
    manual_commit_position(l);
    EXPECT_EQ(l.rows[1][col_x], "12,5");
    EXPECT_EQ(l.rows[1][col_y], "7");
    l.current_page = -1;
    EXPECT_FALSE(manual_pointer_down(l, 1, 1, 1));
    manual_commit_position(l);  // no row: nothing
}

// A current row that names no row (none selected, or past the end of a list
// that became shorter) is no row: every edit of the selected page leaves
// the list as it stands.
TEST(ManualEditing, EditsWithoutACurrentRowChangeNothing) {
    using edit = void (*)(manual_layout&);
    const std::pair<const char*, edit> edits[] = {
        {"hor shift", [](manual_layout& l) { manual_hor_shift(l, true); }},
        {"ver shift", [](manual_layout& l) { manual_ver_shift(l, false); }},
        {"angle",
         [](manual_layout& l) {
             l.angle_scale = l.free_rotate = true;
             manual_hor_shift(l, true);
         }},
        {"scale",
         [](manual_layout& l) {
             l.angle_scale = true;
             manual_ver_shift(l, true);
         }},
        {"align x", [](manual_layout& l) { manual_align_x(l); }},
        {"align y", [](manual_layout& l) { manual_align_y(l); }},
        {"typed position", [](manual_layout& l) { manual_commit_position(l); }},
        {"pointer",
         [](manual_layout& l) {
             manual_pointer_down(l, 30, 40, 1);
             manual_pointer_drag(l, 50, 60, 1);
         }},
        {"layer up", [](manual_layout& l) { manual_layer(l, true); }},
        {"layer down", [](manual_layout& l) { manual_layer(l, false); }},
        {"copies", [](manual_layout& l) { manual_add_copies(l); }},
    };
    for (int current : {-1, 2, 9}) {
        for (const auto& [name, run] : edits) {
            manual_layout l;
            l.sheet_no = "1";
            l.scope_one = true;
            l.left_m = "5";
            l.top_m = "5";
            l.loc_x = "70";
            l.loc_y = "80";
            l.rows = {row("1", "100", "150", "1", "", "10", "200", "1"),
                      row("2", "100", "150", "1", "90", "20", "210", "1")};
            const auto before = l.rows;
            l.current_page = current;
            run(l);
            EXPECT_EQ(l.rows, before) << name << " with row " << current;
        }
    }
}

TEST(ManualShift, ArrowsMoveTurnAndScale) {
    manual_layout l;
    l.sheet_no = "1";
    l.rows = {row("1", "100", "150", "1", "359", "10", "20", "1"),
              row("2", "100", "150", "2", "", "5", "5", "1"),
              row("3", "100", "150", "1", "", "30", "40", "1")};
    l.current_page = 0;
    l.shift_amt = "1.00";
    manual_hor_shift(l, false);  // scope All: the shown sheet's rows
    EXPECT_EQ(l.rows[0][col_x], "11");
    EXPECT_EQ(l.rows[1][col_x], "5");
    EXPECT_EQ(l.rows[2][col_x], "31");
    l.scope_one = true;
    manual_ver_shift(l, true);
    EXPECT_EQ(l.rows[0][col_y], "19");
    EXPECT_EQ(l.rows[2][col_y], "40");
    l.angle_scale = true;
    manual_hor_shift(l, false);  // Free Rotate off: no turn
    EXPECT_EQ(l.rows[0][col_r], "359");
    l.free_rotate = true;
    manual_hor_shift(l, false);
    EXPECT_EQ(l.rows[0][col_r], "360");
    manual_hor_shift(l, false);
    EXPECT_EQ(l.rows[0][col_r], "361");
    manual_ver_shift(l, false);
    EXPECT_EQ(l.rows[0][col_scale], "0");
    manual_ver_shift(l, false);
    EXPECT_EQ(l.rows[0][col_scale], "-1");
}

TEST(ManualLayer, ArrowsPassRowsOfOtherSheets) {
    manual_layout l;
    l.sheet_no = "1";
    l.rows = {row("1", "1", "1", "1", "", "0", "0", "1"), row("2", "1", "1", "2", "", "0", "0", "1"),
              row("3", "1", "1", "1", "", "0", "0", "1")};
    l.current_page = 0;
    EXPECT_EQ(manual_layer(l, true), 2);
    EXPECT_EQ(l.rows[2][col_page], "1");
    EXPECT_EQ(l.rows[0][col_page], "3");
    EXPECT_EQ(l.rows[1][col_page], "2");
    EXPECT_EQ(manual_layer(l, true), 2);  // the last row: nothing
    EXPECT_EQ(manual_layer(l, false), 0);
    EXPECT_EQ(l.rows[0][col_page], "1");
    l.current_page = 7;
    EXPECT_EQ(manual_layer(l, true), 7);  // no row: nothing
}

TEST(ManualAlign, EdgesGoOntoTheChosenMargin) {
    struct c {
        const char* r;
        const char* lx;
        const char* rx;
        const char* ty;
        const char* by;
    };
    const c cases[] = {
        {"", "2.50", "212.50", "161.00", "462.50"},
        {"90", "2.50", "169.00", "12.50", "357.50"},
        {"180", "107.50", "317.50", "12.50", "314.00"},
        {"270", "151.00", "317.50", "117.50", "462.50"},
        {"X", "9", "9", "9", "9"},
    };
    for (const auto& k : cases) {
        manual_layout l;
        l.sh_wd = "320.00";
        l.sh_ht = "475.00";
        l.prt_wd = "315.00";
        l.prt_ht = "450.00";
        l.left_m = "2.50";
        manual_left_margin_changed(l);
        l.top_m = "12.50";
        manual_top_margin_changed(l);
        l.rows = {row("1", "210", "297", "1", k.r, "9", "9", "0.5")};
        l.current_page = 0;
        manual_align_x(l);
        EXPECT_EQ(l.rows[0][col_x], k.lx) << k.r;
        manual_align_y(l);
        EXPECT_EQ(l.rows[0][col_y], k.ty) << k.r;
        l.right_margin = l.bottom_margin = true;
        manual_align_x(l);
        EXPECT_EQ(l.rows[0][col_x], k.rx) << k.r;
        manual_align_y(l);
        EXPECT_EQ(l.rows[0][col_y], k.by) << k.r;
    }
    manual_layout m;
    m.sh_wd = "320";
    m.prt_wd = "315";
    m.left_m = "10";
    manual_left_margin_changed(m);
    EXPECT_EQ(m.right_m.text(), "-5.00");
}

TEST(ManualSort, WholeRowsLargestFirst) {
    manual_layout l;
    l.rows = {row("1", "210", "297", "^", "", "", "", "1"), row("2", "148", "420", "", "90", "1", "2", "1"),
              row("3", "297", "210", "", "", "", "", "1")};
    auto order = [&] { return l.rows[0][col_page] + l.rows[1][col_page] + l.rows[2][col_page]; };
    manual_sort_click(l);
    EXPECT_EQ(l.sort_order, "Height Wise");
    EXPECT_EQ(order(), "213");
    manual_sort_click(l);
    EXPECT_EQ(order(), "312");
    manual_sort_click(l);
    EXPECT_EQ(l.sort_order, "Page Wise");
    EXPECT_EQ(order(), "321");
    EXPECT_EQ(l.rows[2][col_sheet], "^");
    EXPECT_EQ(l.rows[1], row("2", "148", "420", "", "90", "1", "2", "1"));
    manual_layout one;
    one.rows = {row("1", "1", "1", "", "", "", "", "1")};
    manual_sort_click(one);
    EXPECT_EQ(one.sort_order, "Page Wise");
}

TEST(ManualNavigation, UpAddsASheetOnlyWhenAsked) {
    manual_layout l;
    l.sheet_no = "3";
    l.sheet_count = 3;
    l.centre_page = true;
    test::recording_user_port user;
    user.answers = {false, true};
    manual_sheet_up(l, user);
    EXPECT_EQ(l.sheet_no, "3");
    EXPECT_FALSE(l.centre_page);
    manual_sheet_up(l, user);
    EXPECT_EQ(l.sheet_no, "4");
    EXPECT_EQ(l.sheet_count, 4);
    l.sheet_no = "1";
    manual_sheet_down(l);
    EXPECT_EQ(l.sheet_no, "1");
    l.sheet_no = "2";
    manual_sheet_up(l, user);  // an existing sheet: no question
    EXPECT_EQ(l.sheet_no, "3");
    EXPECT_EQ(user.questions.size(), 2u);
}

TEST(ManualListButtons, ClearingAskForAYesBeforeTakingPagesAway) {
    const std::vector<manual_row> start = {row("1", "1", "1", "2", "90", "3", "4", "1"),
                                           row("2", "1", "1", "1", "", "5", "6", "1"),
                                           row("3", "1", "1", "", "", "", "", "1")};
    struct step {
        const char* what;
        bool whole_list;    // "C" (and Escape) or "CLEAR"
        const char* sheet;  // the sheet shown
        bool yes;           // the answer
        bool asked, changed;
    };
    const step steps[] = {
        {"C answered No keeps every row", true, "1", false, true, false},
        {"C answered Yes empties the list", true, "1", true, true, true},
        {"CLEAR answered No keeps the sheet", false, "2", false, true, false},
        {"CLEAR answered Yes takes sheet 2's page off", false, "2", true, true, true},
        {"CLEAR on a sheet without pages asks nothing", false, "3", true, false, false},
    };
    for (const auto& s : steps) {
        manual_layout l;
        l.rows = start;
        l.sheet_no = s.sheet;
        test::recording_user_port user;
        user.answers = {s.yes};
        const bool done = s.whole_list ? manual_empty_list(l, user) : manual_clear_sheet(l, user);
        EXPECT_EQ(done, s.changed) << s.what;
        EXPECT_EQ(user.questions.size(), s.asked ? 1u : 0u) << s.what;
        if (s.asked) {
            const std::string asked = s.whole_list
                                          ? std::string(manual_empty_list_question)
                                          : "Clear all pages from sheet " + std::string(s.sheet) + " ?";
            EXPECT_EQ(user.questions[0], asked) << s.what;
        }
        if (!s.changed) {
            EXPECT_EQ(l.rows, start) << s.what;
        } else if (s.whole_list) {
            EXPECT_TRUE(l.rows.empty()) << s.what;
        } else {
            EXPECT_EQ(l.rows[0], row("1", "1", "1", "", "90", "", "", "1")) << s.what;
            EXPECT_EQ(l.rows[1], start[1]) << s.what;
        }
    }
    // An empty list is emptied without a question.
    manual_layout empty;
    test::recording_user_port user;
    EXPECT_TRUE(manual_empty_list(empty, user));
    EXPECT_TRUE(user.questions.empty());
}

TEST(ManualListButtons, CopiesAreBoundedAndNeedACurrentRow) {
    manual_layout l;
    l.rows = {row("1", "1", "1", "1", "90", "3", "4", "0.5"), row("2", "1", "1", "", "", "", "", "1")};
    l.current_page = 0;
    l.times = "3";
    manual_add_copies(l);
    ASSERT_EQ(l.rows.size(), 5u);
    EXPECT_EQ(l.rows[1], row("1", "1", "1", "", "90", "", "", "0.5"));
    EXPECT_EQ(l.rows[4][col_page], "2");
    l.times = "-2";
    manual_add_copies(l);
    EXPECT_EQ(l.rows.size(), 5u);
    l.times = "";  // one copy
    EXPECT_EQ(manual_add_copies(l), "");
    EXPECT_EQ(l.rows.size(), 6u);
    l.times = "2.5";  // no count: refused, nothing added
    EXPECT_EQ(manual_add_copies(l), "Copies \"2.5\" is not a whole number.");
    EXPECT_EQ(l.rows.size(), 6u);
    l.times = "2";
    EXPECT_EQ(manual_add_copies(l), "");
    EXPECT_EQ(l.rows.size(), 8u);
    l.current_page = -1;
    manual_add_copies(l);
    EXPECT_EQ(l.rows.size(), 8u);
    l.current_page = 0;
    l.times = "99999999999";
    manual_add_copies(l);
    EXPECT_EQ(l.rows.size(), 8u + static_cast<std::size_t>(base::limits::max_user_count));
}

// A count or a nudge step is read whole: a text that is no number adds and
// moves nothing and is refused by name, the step by the label that says
// what the arrows do.
TEST(ManualListButtons, ACountOrAStepThatIsNoNumberIsRefusedByName) {
    const std::vector<manual_row> rows = {row("1", "1", "1", "1", "0", "3", "4", "1"),
                                          row("2", "1", "1", "1", "0", "5", "6", "1")};
    for (const char* typed : {"2,5", "3abc", "1e12", "2cm", "abc"}) {
        SCOPED_TRACE(typed);
        manual_layout l;
        l.rows = rows;
        l.sheet_no = "1";
        l.current_page = 0;
        l.times = typed;
        EXPECT_EQ(manual_add_copies(l), "Copies \"" + std::string(typed) + "\" is not a whole number.");
        l.shift_amt = typed;
        EXPECT_EQ(manual_hor_shift(l, false),
                  "Hor/Ver Shift \"" + std::string(typed) + "\" is not a number.");
        EXPECT_EQ(manual_ver_shift(l, true), "Hor/Ver Shift \"" + std::string(typed) + "\" is not a number.");
        l.angle_scale = true;
        l.free_rotate = true;
        EXPECT_EQ(manual_hor_shift(l, false), "Angle/Scale \"" + std::string(typed) + "\" is not a number.");
        EXPECT_EQ(manual_ver_shift(l, true), "Angle/Scale \"" + std::string(typed) + "\" is not a number.");
        EXPECT_EQ(l.rows, rows);
    }
    manual_layout l;
    l.rows = rows;
    l.sheet_no = "1";
    l.current_page = 0;
    // A count takes no fraction: "0.8" is no copy, and "2.5" not 2 of them.
    for (const char* fraction : {"0.8", "2.5"}) {
        l.times = fraction;
        EXPECT_EQ(manual_add_copies(l), "Copies \"" + std::string(fraction) + "\" is not a whole number.");
        EXPECT_EQ(l.rows, rows);
    }
    l.shift_amt = "1.5";
    EXPECT_EQ(manual_hor_shift(l, false), "");
    EXPECT_EQ(l.rows[0][col_x], "4.5");
    EXPECT_EQ(l.rows[1][col_x], "6.5");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

struct rule_case {
    const char* name;
    std::vector<std::pair<bool manual_layout::*, manual_option>> ticks;  // ticked in this order
    std::vector<bool manual_layout::*> ticked, unticked;
};

void tick(manual_layout& l, bool manual_layout::*box, manual_option o) {
    l.*box = true;
    manual_option_changed(l, o);
}

TEST(ManualOptionRules, EachRuleUnticksItsRowAndNothingElse) {
    using L = manual_layout;
    const auto rs = std::make_pair(&L::rside, manual_option::rside);
    const auto ls = std::make_pair(&L::lside, manual_option::lside);
    const auto be = std::make_pair(&L::below, manual_option::below);
    const auto rnd = std::make_pair(&L::arbitrary, manual_option::arbitrary);
    const auto afs = std::make_pair(&L::auto_fill_sheet, manual_option::auto_fill_sheet);
    const auto afp = std::make_pair(&L::auto_fill_pages, manual_option::auto_fill_pages);
    const rule_case cases[] = {
        {"L after R", {rs, ls}, {&L::lside}, {&L::rside}},
        {"fill sheet after Random and R Side",
         {rnd, rs, afs},
         {&L::auto_fill_sheet, &L::centre_page},
         {&L::arbitrary, &L::rside}},
        {"Random then Below", {rnd, be}, {&L::arbitrary, &L::below}, {}},
        {"Below then Random", {be, rnd}, {&L::arbitrary}, {&L::below}},
        {"fill pages after fill sheet",
         {afs, afp},
         {&L::auto_fill_pages, &L::centre_page},
         {&L::auto_fill_sheet}},
    };
    for (const auto& k : cases) {
        manual_layout l;
        l.auto_fill = true;  // no rule unticks Auto Fill
        for (const auto& [box, o] : k.ticks) tick(l, box, o);
        for (auto b : k.ticked) EXPECT_TRUE(l.*b) << k.name;
        for (auto b : k.unticked) EXPECT_FALSE(l.*b) << k.name;
        EXPECT_TRUE(l.auto_fill) << k.name;
    }
    // Unticking by hand changes nothing else.
    manual_layout l;
    tick(l, &L::below, manual_option::below);
    l.rside = true;
    l.below = false;
    manual_option_changed(l, manual_option::below);
    EXPECT_TRUE(l.rside);
}

// Every rule from a state with all eight option boxes ticked: the boxes of
// its row go, the rest stay, and only the two fills tick Auto Centre.
TEST(ManualOptionRules, EveryRuleFromAllBoxesTicked) {
    using L = manual_layout;
    using box = bool L::*;
    const box all[] = {&L::rside,           &L::lside,           &L::above,     &L::below,
                       &L::auto_fill_sheet, &L::auto_fill_pages, &L::arbitrary, &L::auto_fill};
    struct c {
        box ticked;
        manual_option o;
        std::vector<box> kept;  // besides the ticked box; all others end unticked
        bool centre;
    };
    const c cases[] = {
        {&L::below, manual_option::below, {&L::arbitrary, &L::auto_fill}, false},
        {&L::above, manual_option::above, {&L::arbitrary, &L::auto_fill}, false},
        {&L::lside, manual_option::lside, {&L::arbitrary, &L::auto_fill}, false},
        {&L::rside, manual_option::rside, {&L::arbitrary, &L::auto_fill}, false},
        {&L::auto_fill_sheet, manual_option::auto_fill_sheet, {&L::auto_fill}, true},
        {&L::auto_fill_pages, manual_option::auto_fill_pages, {&L::auto_fill}, true},
        {&L::arbitrary, manual_option::arbitrary, {&L::auto_fill}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const c& k = cases[i];
        manual_layout l;
        for (box b : all) l.*b = true;
        manual_option_changed(l, k.o);
        for (std::size_t j = 0; j < std::size(all); ++j) {
            const bool keep =
                all[j] == k.ticked || std::find(k.kept.begin(), k.kept.end(), all[j]) != k.kept.end();
            EXPECT_EQ(l.*all[j], keep) << "rule " << i << ", box " << j;
        }
        EXPECT_EQ(l.centre_page, k.centre) << "rule " << i;
        EXPECT_FALSE(l.free_rotate) << "rule " << i;
        EXPECT_EQ(l.g_x.text(), "0") << "rule " << i;
        EXPECT_TRUE(l.placing_enabled && l.arbitrary_enabled && l.centre_enabled) << "rule " << i;
        // Unticked again, the box changes nothing else.
        manual_layout u;
        for (box b : all) u.*b = true;
        u.*k.ticked = false;
        manual_option_changed(u, k.o);
        for (box b : all)
            if (b != k.ticked) {
                EXPECT_TRUE(u.*b) << "rule " << i << " unticked";
            }
    }
}

TEST(ManualOptionRules, FreeRotateSwitchesTheOptionsAndGutters) {
    manual_layout l;
    l.rside = l.auto_fill = l.centre_page = true;
    l.free_rotate = true;
    manual_option_changed(l, manual_option::free_rotate);
    EXPECT_FALSE(l.rside || l.auto_fill);
    EXPECT_EQ(l.g_x.text(), "");
    EXPECT_FALSE(l.placing_enabled);
    EXPECT_TRUE(l.arbitrary_enabled);
    EXPECT_FALSE(l.centre_enabled);
    EXPECT_TRUE(l.centre_page);
    l.free_rotate = false;
    manual_option_changed(l, manual_option::free_rotate);
    EXPECT_TRUE(l.placing_enabled);
    EXPECT_FALSE(l.arbitrary_enabled);
    EXPECT_TRUE(l.centre_enabled);
}

TEST(ManualBackSide, DuplexHandOverLeavesAnOddLastRow) {
    manual_layout l;
    l.duplex = true;
    l.back_side = true;
    l.rows = {row("1", "1", "1", "1", "", "10", "200", "1"), row("2", "1", "1", "", "", "", "", "1"),
              row("3", "1", "1", "1", "90", "5", "6", "1")};
    EXPECT_EQ(manual_back_side_changed(l), "Create PDF");
    EXPECT_EQ(l.rows[1], row("2", "1", "1", "1", "", "10", "200", "1"));
    EXPECT_EQ(l.rows[0], row("1", "1", "1", "", "", "", "", ""));
    EXPECT_EQ(l.rows[2], row("3", "1", "1", "1", "90", "5", "6", "1"));
    l.duplex = false;
    EXPECT_EQ(manual_back_side_changed(l), "Impose Pages");
    l.back_side = false;
    EXPECT_EQ(manual_back_side_changed(l), "Create PDF");
    l.rows.clear();
    EXPECT_EQ(manual_back_side_changed(l), "");
}

TEST(ManualPreview, BoxesFollowTheAnchorAndTheView) {
    manual_layout l;
    l.sh_wd = "320";
    l.sheet_no = "1";
    manual_row r = row("3", "210", "297", "1", "", "10", "307", "1");
    auto b = manual_box(r, l, 1);
    ASSERT_TRUE(b.drawn);
    EXPECT_EQ(b.centre_x, 114);
    EXPECT_EQ(b.centre_y, 158);
    EXPECT_NEAR(b.label_x, 13.54, 0.01);
    EXPECT_NEAR(b.label_y, 303.46, 0.01);
    EXPECT_EQ(b.label, "3");
    r[col_r] = "90";
    r[col_y] = "10";
    b = manual_box(r, l, 1);
    EXPECT_EQ(b.centre_x, 158);
    EXPECT_EQ(b.centre_y, 114);
    EXPECT_EQ(b.label, "3 - 90");
    r[col_r] = "";
    r[col_y] = "307";
    l.back_side = true;
    b = manual_box(r, l, 1);
    EXPECT_EQ(b.centre_x, 205);
    EXPECT_EQ(b.centre_y, 158);
    for (const char* cut : {"scale", "x", "oversize", "sheet"}) {
        manual_row q = row("3", "210", "297", "1", "", "10", "307", "1");
        if (std::string(cut) == "scale") q[col_scale] = "0";
        if (std::string(cut) == "x") q[col_x] = "";
        if (std::string(cut) == "oversize") q[col_r] = "x";
        if (std::string(cut) == "sheet") q[col_sheet] = "2";
        EXPECT_FALSE(manual_box(q, l, 1).drawn) << cut;
    }
}

}  // namespace
}  // namespace orvane
