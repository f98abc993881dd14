#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tools/imposition/single_copy/single_copy_form.h"

namespace orvane {
namespace {

using geometry::unit;

// A form opened as the window opens it, with the given named sheet sets.
struct opened {
    std::vector<std::string> names;
    std::vector<std::string> values;
    single_copy_settings s;
    single_copy_view v;
    unit u;
    std::function<std::string()> custom;

    explicit opened(unit un = unit::mm, std::vector<std::string> n = {}, std::vector<std::string> val = {})
        : names(std::move(n)), values(std::move(val)), u(un) {
        form().open();
    }
    single_copy_form form() { return single_copy_form(s, v, u, {&names, &values}, custom); }
};

const std::string a4_set =
    "A4 sheet:type:sheet\rA4 sheet:pref_unit:mm\rA4 sheet:sh_wd:210.00\rA4 sheet:sh_ht:297.00\r"
    "A4 sheet:prt_wd:200\rA4 sheet:prt_ht:287\rA4 sheet:bleed:3\rA4 sheet:bleed_length:5\r"
    "A4 sheet:bleed_offset:2\rA4 sheet:cut_mark_color:Red\rA4 sheet:left_margin:\rA4 sheet:top_margin:10";

TEST(single_copy_form, opening_values_without_and_with_named_sets) {
    opened plain;
    EXPECT_EQ(plain.s.set_names, 0);
    EXPECT_EQ(plain.s.sh_wd.text() + " " + plain.s.prt_ht.text(), "320.00 450.00");
    EXPECT_TRUE(plain.s.xg.empty() && plain.s.yg.empty() && plain.s.rows.empty() && plain.s.columns.empty());
    EXPECT_EQ(plain.s.fold_h.text() + plain.s.fold_v.text(), "00");
    EXPECT_TRUE(plain.s.duplex && plain.s.auto_rotate && !plain.s.repeat && !plain.s.r_mark);
    EXPECT_EQ(plain.s.job_color_row + "/" + plain.s.back_color_row, "None/None");
    EXPECT_EQ(plain.v, single_copy_view{});
    // The rules do not run on the laid-out states: cut and stack stays
    // unlocked although duplex is ticked.
    EXPECT_TRUE(plain.v.cut_stack_enabled && plain.v.page_wise_enabled);
    EXPECT_EQ(plain.s, single_copy_defaults(unit::mm));

    opened named(unit::mm, {"A4 sheet", "Other"}, {a4_set, "Other:sh_wd:1"});
    EXPECT_EQ(named.s.set_names, 1);
    EXPECT_EQ(named.s.sh_wd.text() + " " + named.s.sh_ht.text() + " " + named.s.prt_wd.text() + " " +
                  named.s.prt_ht.text(),
              "210.00 297.00 200.00 287.00");
    EXPECT_EQ(named.s.bleed.text() + " " + named.s.bleed_length.text() + " " + named.s.bleed_offset.text(),
              "3.00 5.00 2.00");
    EXPECT_EQ(named.s.cut_color_picker, 2);
    EXPECT_EQ(named.s.cut_mark_color, "0 1 1 0");
    EXPECT_EQ(named.s.top_margin.text(), "10.00");

    opened inches(unit::in);
    EXPECT_EQ(inches.v.scale_caption, "in");
}

TEST(single_copy_form, sheet_sets_convert_to_the_preferred_unit) {
    struct row {
        unit u;
        std::string set;
        std::string expect;  // sh_wd sh_ht left_margin top_margin
    };
    const std::vector<row> rows = {
        {unit::in, "S:pref_unit:mm\rS:sh_wd:210.00\rS:sh_ht:297.00", "8.27 11.69 | "},
        {unit::cm, "S:pref_unit:mm\rS:sh_wd:210.00\rS:sh_ht:297.00", "21.00 29.70 | "},
        {unit::mm, "S:pref_unit:in\rS:sh_wd:8.5\rS:sh_ht:11", "215.90 279.40 | "},
        // No unit line: the numbers are only formatted.
        {unit::in, "S:sh_wd:210\rS:sh_ht:297", "210.00 297.00 | "},
        // A stored empty margin empties the field; a typed one converts.
        {unit::mm, "S:pref_unit:cm\rS:left_margin:\rS:top_margin:1.5", "320.00 475.00 | 15.00"},
        // Lines of another set's name and unknown keys are skipped; CR LF and
        // LF end lines as CR does.
        {unit::mm, "T:sh_wd:1\r\nS:colour:x\nS:sh_wd:100", "100.00 475.00 | "},
        // A length that is no number stays as stored, for the run to refuse
        // by name, never the 0 a sheet of "abc" once read as.
        {unit::mm, "S:pref_unit:mm\rS:sh_wd:abc\rS:sh_ht:", "abc  | "},
    };
    for (const auto& r : rows) {
        opened f(r.u, {"S"}, {r.set});
        // Margins start as the opening left them unless the set names them.
        EXPECT_EQ(f.s.sh_wd.text() + " " + f.s.sh_ht.text() + " | " + f.s.left_margin.text() +
                      f.s.top_margin.text(),
                  "" + r.expect)
            << r.set;
    }
}

TEST(single_copy_form, choosing_sets_and_switch) {
    opened f(unit::mm, {"custom", "Dup", "Dup"}, {"custom:sh_wd:1", "Dup:sh_wd:100", "Dup:sh_wd:200"});
    // A named set called Custom in any letter case loads the built-in values.
    EXPECT_EQ(f.s.set_names, 1);
    EXPECT_EQ(f.s.sh_wd.text(), "320.00");
    // Two sets of one name: either row loads the first.
    f.form().select_set(3);
    EXPECT_EQ(f.s.sh_wd.text(), "100.00");
    // A set empties the counts, which ticks auto rotation again.
    f.form().set_rows("2");
    EXPECT_EQ(f.v.auto_rotate_caption, "Rotate");
    f.form().select_set(2);
    EXPECT_TRUE(f.s.rows.empty());
    EXPECT_TRUE(f.s.auto_rotate);
    EXPECT_EQ(f.v.auto_rotate_caption, "Auto Rotate");
    // A row the popup does not hold changes nothing.
    f.form().select_set(7);
    EXPECT_EQ(f.s.set_names, 2);

    opened sw;
    const auto before = sw.s;
    sw.form().switch_sizes();
    EXPECT_EQ(
        sw.s.sh_wd.text() + " " + sw.s.sh_ht.text() + " " + sw.s.prt_wd.text() + " " + sw.s.prt_ht.text(),
        "475.00 320.00 450.00 315.00");
    sw.form().switch_sizes();
    EXPECT_EQ(sw.s, before);
}

TEST(single_copy_form, option_rules) {
    struct row {
        const char* name;
        std::function<void(single_copy_form&)> act;
        std::function<bool(const single_copy_settings&, const single_copy_view&)> holds;
    };
    const std::vector<row> rows = {
        {"a typed row count makes auto-rotate Rotate", [](auto& f) { f.set_rows("0"); },
         [](auto& s, auto& v) { return !s.auto_rotate && v.auto_rotate_caption == "Rotate"; }},
        {"emptying it again restores Auto Rotate", [](auto& f) { f.set_columns(" "), f.set_columns(""); },
         [](auto& s, auto& v) { return s.auto_rotate && v.auto_rotate_caption == "Auto Rotate"; }},
        {"duplex off unlocks cut and stack, keeps its tick", [](auto& f) { f.set_duplex(false); },
         [](auto& s, auto& v) { return s.cut_stack && v.cut_stack_enabled && !v.direction_enabled; }},
        {"duplex back on locks cut and stack ticked, Horizontal",
         [](auto& f) {
             f.set_duplex(false);
             f.apply_line("cut_stack~0|hor_ver~0,1");
             f.set_duplex(true);
         },
         [](auto& s, auto& v) {
             return s.cut_stack && !v.cut_stack_enabled && v.direction_enabled && s.hor_ver[0] &&
                    !s.hor_ver[1];
         }},
        {"centre page empties and locks gutters and margins",
         [](auto& f) {
             f.apply_line("xg~2|left_margin~4|top_margin~5");
             f.set_equal_margins(true);
             f.set_centre_page(true);
         },
         [](auto& s, auto& v) {
             return s.centre_page && !s.equal_margins && s.xg.empty() && s.left_margin.empty() &&
                    !v.margins_enabled && s.inner && s.sheet_centre;
         }},
        {"equal margins clears centre page and its sheet centre mark",
         [](auto& f) {
             f.set_centre_page(true);
             f.set_equal_margins(true);
         },
         [](auto& s, auto& v) {
             return !s.centre_page && s.equal_margins && !s.sheet_centre && s.inner && !v.margins_enabled;
         }},
        {"unticking centre page empties the gutters only",
         [](auto& f) {
             f.set_centre_page(true);
             f.set_centre_page(false);
             f.apply_line("xg~1|left_margin~4");
             f.set_centre_page(true);
             f.set_centre_page(false);
         },
         [](auto& s, auto& v) { return s.xg.empty() && v.margins_enabled && !s.inner && !s.sheet_centre; }},
        {"centre page ticks inner, which stays locked without cut marks",
         [](auto& f) {
             f.set_cut_marks(false);
             f.set_centre_page(true);
         },
         [](auto& s, auto& v) { return s.inner && !v.inner_enabled; }},
        {"a manual layout ticks and locks inner; emptying it unticks and unlocks",
         [](auto& f) {
             f.set_layout("1,1,0");
             f.set_layout("");
         },
         [](auto& s, auto& v) { return !s.inner && v.inner_enabled; }},
        {"ticking cut marks without layout keeps inner's tick",
         [](auto& f) {
             f.apply_line("inner~1");
             f.set_cut_marks(false);
             f.apply_line("inner~1");
             f.set_cut_marks(true);
         },
         [](auto& s, auto& v) { return s.inner && v.inner_enabled; }},
        {"repeat off unticks and locks page wise",
         [](auto& f) {
             f.set_repeat(true);
             f.apply_line("page_wise~1");
             f.set_repeat(false);
         },
         [](auto& s, auto& v) { return !s.page_wise && !v.page_wise_enabled; }},
        {"percent shows % and gives the unit back",
         [](auto& f) { f.set_percent(true), f.set_percent(false); },
         [](auto& s, auto& v) { return !s.percent && v.scale_caption == "mm"; }},
        {"fit to one page: the whole chain", [](auto& f) { f.set_fit_page(true); },
         [](auto& s, auto& v) {
             return s.no_pg == "1" && !s.duplex && !s.cut_stack && v.pages_caption == "page" &&
                    s.page_number && s.xg == "5.00" && s.yg == "5.00" && s.prt_ht == "440.00" &&
                    s.back_color_row == "Gray 20" && s.back_color == "0 0 0 .2" && v.cut_stack_enabled &&
                    !v.direction_enabled;
         }},
        {"fit with a row count changes nothing else",
         [](auto& f) {
             f.set_rows("2");
             f.set_fit_page(true);
         },
         [](auto& s, auto&) { return s.fit_page && s.no_pg.empty() && !s.page_number && s.duplex; }},
        {"fit off empties the count and the gutters, not the print height",
         [](auto& f) {
             f.set_fit_page(true);
             f.set_fit_page(false);
         },
         [](auto& s, auto& v) {
             return s.no_pg.empty() && !s.page_number && s.xg.empty() && s.prt_ht == "440.00" &&
                    s.back_color_row == "None" && v.pages_caption == "page";
         }},
        {"every page-number ticking takes another 10 mm",
         [](auto& f) {
             f.set_page_number(true);
             f.set_page_number(false);
             f.set_page_number(true);
         },
         [](auto& s, auto&) { return s.prt_ht == "430.00"; }},
        {"a print height that is no number becomes the reduction",
         [](auto& f) {
             f.apply_line("prt_ht~abc");
             f.set_page_number(true);
         },
         [](auto& s, auto&) { return s.prt_ht == "10.00"; }},
    };
    for (const auto& r : rows) {
        opened f;
        auto form = f.form();
        r.act(form);
        EXPECT_TRUE(r.holds(f.s, f.v)) << r.name;
    }
}

TEST(single_copy_form, page_numbers_in_inches_and_the_custom_colour) {
    opened in(unit::in);
    in.form().set_page_number(true);
    EXPECT_EQ(in.s.prt_ht.text(), "17.32");
    EXPECT_EQ(in.s.xg.text(), "0.20");
    // The bands are 5 mm exactly, and so is what they take off the 450 mm
    // print height: never the 0.20 in (5.08 mm) they show as.
    EXPECT_NEAR(in.s.xg.number(unit::in) * 25.4, 5, 1e-12);
    EXPECT_NEAR(in.s.yg.number(unit::in) * 25.4, 5, 1e-12);
    EXPECT_NEAR(in.s.prt_ht.number(unit::in) * 25.4, 440, 1e-9);

    opened c;
    int asked = 0;
    c.custom = [&asked] {
        ++asked;
        return std::string("0 .5 0 0");
    };
    c.form().set_cut_color(10);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.s.cut_mark_color, "0 .5 0 0");
    // Without a dialog (replay) the Custom row empties the colour text.
    c.custom = nullptr;
    c.form().set_cut_color(0);
    c.form().set_cut_color(10);
    EXPECT_EQ(c.s.cut_mark_color, "");
    // An unknown colour name in a set falls back to Black.
    c.form().set_cut_color_name("Mauve");
    EXPECT_EQ(c.s.cut_mark_color, "0 0 0 1");
}

TEST(single_copy_form, replayed_line_with_named_sets_and_the_view) {
    opened f(unit::mm, {"A4 sheet"}, {a4_set});
    f.form().apply_line(
        "set_names~0|sh_wd~320.00|rows~2|columns~|centre_page~0|equal_margins~1|xg~|yg~|left_margin~|top_"
        "margin~|"
        "auto_rotate~0|inner~1");
    // Row 0 loads the built-in values, the recorded ones follow.
    EXPECT_EQ(f.s.set_names, 0);
    EXPECT_EQ(f.s.prt_ht.text(), "450.00");
    EXPECT_EQ(f.s.cut_mark_color, "0 0 0 1");
    EXPECT_FALSE(f.v.margins_enabled);
    EXPECT_FALSE(f.s.auto_rotate);
    EXPECT_EQ(f.v.auto_rotate_caption, "Rotate");
    // A row out of range is ignored; a named row loads its set.
    f.form().apply_line("set_names~5");
    EXPECT_EQ(f.s.set_names, 0);
    f.form().apply_line("set_names~1.7");
    EXPECT_EQ(f.s.sh_wd.text(), "210.00");
    // A replayed "Fit to" runs its whole chain.
    f.form().apply_line("FIT_PAGE~1");
    EXPECT_TRUE(f.s.page_number);
    EXPECT_EQ(f.v.pages_caption, "page");
}

}  // namespace
}  // namespace orvane
