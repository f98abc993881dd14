// The scale tool: the geometry of every fitting mode on the worked 612 × 792
// page, the first-page factor routine, the page objects and content texts,
// the interlocks and settings line, and whole files checked with qpdf,
// pdfinfo and pdftoppm (sizes, fill bars, links and bookmarks).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_streams.h"
#include "scripts/headless_host.h"
#include "support/copy_tool.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "support/step_on_copy.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/scale/scale_content.h"
#include "tools/pages/scale/scale_engine.h"
#include "tools/pages/scale/scale_geometry.h"
#include "tools/pages/scale/scale_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

scale_run run_of(const scale_settings& s, unit u = unit::in, std::int64_t pages = 20) {
    return start_scale_run(s, u, pages, 0, 0, 0, 0);
}

scale_settings sizes(std::string w, std::string h) {
    scale_settings s;
    s.values = true;
    s.s_width = std::move(w);
    s.s_height = std::move(h);
    return s;
}

TEST(scale_geometry, fitting_modes_on_the_letter_page) {
    struct mode_case {
        const char* name;
        scale_settings s;
        double xs, ys, dx, dy, w, h;
    };
    auto with = [](scale_settings s, bool scale_settings::*box) {
        s.*box = true;
        return s;
    };
    const double r = 306.0 / 792;
    const mode_case cases[] = {
        {"width only", sizes("4.25", ""), 0.5, 0.5, 0, 0, 306, 396},
        {"height only", sizes("", "5.5"), 0.5, 0.5, 0, 0, 306, 396},
        {"both, proportional", sizes("4.25", "4.25"), r, r, 0, 0, 612 * r, 306},
        {"both, exact", with(sizes("4.25", "4.25"), &scale_settings::exact_size), r, r, (306 - 612 * r) / 2,
         0, 306, 306},
        {"both, crop", with(sizes("4.25", "4.25"), &scale_settings::crop_size), 0.5, 0.5, 0, -45, 306, 306},
        {"both, stretch", with(sizes("4.25", "4.25"), &scale_settings::stretch_size), 0.5, r, 0, 0, 306, 306},
        {"width, stretch", with(sizes("4.25", ""), &scale_settings::stretch_size), 0.5, 1, 0, 0, 306, 792},
        {"height, stretch side", with(sizes("", "5.5"), &scale_settings::stretch_side), 1, 0.5, 0, 0, 612,
         396},
        {"height, repeat", with(sizes("", "11"), &scale_settings::repeat_size), 1, 1, 0, 0, 612, 792},
        {"width, repeat", with(sizes("17", ""), &scale_settings::repeat_size), 1, 1, 0, 0, 1224, 792},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = scale_page(run_of(c.s), 0, 612, 792);
        EXPECT_TRUE(g.treated);
        EXPECT_NEAR(g.x_scale, c.xs, 1e-9);
        EXPECT_NEAR(g.y_scale, c.ys, 1e-9);
        EXPECT_NEAR(g.x_shift, c.dx, 1e-9);
        EXPECT_NEAR(g.y_shift, c.dy, 1e-9);
        EXPECT_NEAR(g.new_width, c.w, 1e-9);
        EXPECT_NEAR(g.new_height, c.h, 1e-9);
    }
    // The worked figures, rounded as the tool rounds them.
    const auto prop = scale_page(run_of(sizes("4.25", "4.25")), 0, 612, 792);
    EXPECT_NEAR(prop.new_width, 236.4545, 1e-4);
    EXPECT_NEAR(prop.x_scale, 0.386364, 1e-6);
    const auto exact =
        scale_page(run_of(with(sizes("4.25", "4.25"), &scale_settings::exact_size)), 0, 612, 792);
    EXPECT_NEAR(exact.x_shift, 34.7727, 1e-4);
}

TEST(scale_geometry, page_choice) {
    auto s = sizes("4.25", "");
    s.sides = scale_sides::selected;
    s.pg_no = "1,3";
    const auto run = run_of(s, unit::in, 20);
    EXPECT_EQ(run.spno, ",1,3,");
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(scale_page_treated(run, i), i == 0 || i == 2) << i + 1;
    const auto untreated = scale_page(run, 12, 612, 792);
    EXPECT_FALSE(untreated.treated);
    EXPECT_EQ(untreated.x_scale, 1);
    EXPECT_EQ(untreated.new_width, 612);
    EXPECT_EQ(untreated.new_height, 792);

    s.sides = scale_sides::even;
    const auto even = run_of(s);
    EXPECT_FALSE(scale_page_treated(even, 0));
    EXPECT_TRUE(scale_page_treated(even, 1));
    s.sides = scale_sides::odd;
    EXPECT_TRUE(scale_page_treated(run_of(s), 4));
    s.sides = scale_sides::selected;
    s.pg_no.clear();
    EXPECT_FALSE(scale_page_treated(run_of(s), 0));
}

TEST(scale_geometry, sizes_from_the_file_and_percentages) {
    scale_settings s = sizes("", "");
    s.max = true;
    // The file's sizes are taken in exact points, not as the two decimals
    // a field would show in the unit.
    auto run = start_scale_run(s, unit::mm, 1, 612.3456, 792, 100, 100);
    EXPECT_EQ(run.width, 612.3456);
    EXPECT_EQ(run.height, 792);
    s.min = true;  // both: the smallest size stands
    run = start_scale_run(s, unit::in, 1, 612, 792, 72, 144);
    EXPECT_EQ(run.width, 72);
    EXPECT_EQ(run.height, 144);
    // The settings themselves are not touched.
    EXPECT_EQ(s.s_width.text(), "");
    // Maximum left ticked under Percentage is the file's largest size, not
    // that many per cent of each page.
    scale_settings largest = sizes("", "");
    largest.values = false;
    largest.percentage = true;
    largest.max = true;
    const auto to_largest =
        scale_page(start_scale_run(largest, unit::mm, 1, 612, 792, 100, 100), 0, 306, 396);
    EXPECT_EQ(to_largest.new_width, 612);
    EXPECT_EQ(to_largest.new_height, 792);

    // 50 % of an A4 width is exactly half of it, not the 105.00 mm
    // (297.64 pt) a field would show.
    scale_settings p = sizes("50", "");
    p.values = false;
    p.percentage = true;
    const auto g = scale_page(run_of(p, unit::mm), 0, 595.276, 841.89);
    EXPECT_EQ(g.x_scale, 0.5);
    EXPECT_NEAR(g.new_width, 297.638, 1e-9);
    // Each page is measured on its own.
    const auto g2 = scale_page(run_of(p, unit::mm), 1, 612, 792);
    EXPECT_NEAR(g2.new_width, 306, 1e-9);
    // Repeat to size stays what the run started with.
    p.repeat_size = true;
    const auto rep = scale_page(run_of(p, unit::in), 0, 612, 792);
    EXPECT_EQ(rep.drawing, scale_drawing::repeat);
    EXPECT_NEAR(rep.new_width, 306, 1e-9);
}

TEST(scale_geometry, usable_sizes) {
    EXPECT_FALSE(has_usable_size(run_of(sizes("", ""))));
    EXPECT_FALSE(has_usable_size(run_of(sizes("0", "0"))));
    EXPECT_FALSE(has_usable_size(run_of(sizes("100", "-5"))));
    EXPECT_FALSE(has_usable_size(run_of(sizes("abc", ""))));
    EXPECT_TRUE(has_usable_size(run_of(sizes("", "3"))));
    EXPECT_TRUE(has_usable_size(run_of(sizes("2", "3"))));
}

TEST(scale_geometry, first_page_factor_routine) {
    auto s = sizes("210", "297");
    s.exact_size = true;
    auto f = scale_factor(geometry::rect(0, 0, 612, 792), s, unit::mm);
    ASSERT_TRUE(f);
    // 210 mm is 210 / 25.4 * 72 points exactly.
    EXPECT_NEAR(f->csfh, 210 / 25.4 * 72 / 612, 1e-12);
    EXPECT_EQ(f->csfv, f->csfh);
    EXPECT_EQ(f->cshh, 0);
    EXPECT_NEAR(f->cshv, 35.76, 0.01);

    s = sizes("297", "210");
    s.exact_size = true;
    f = scale_factor(geometry::rect(0, 0, 612, 792), s, unit::mm);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->csfh, 210 / 25.4 * 72 / 792, 1e-12);
    EXPECT_NEAR(f->cshh, 190.95, 0.01);
    EXPECT_EQ(f->cshv, 0);
    s.exact_size = false;
    f = scale_factor(geometry::rect(0, 0, 612, 792), s, unit::mm);
    EXPECT_EQ(f->cshh, 0);
    EXPECT_EQ(f->cshv, 0);

    f = scale_factor(geometry::rect(10, 20, 622, 812), sizes("100", ""), unit::mm);
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->csfh, 100 / 25.4 * 72 / 612, 1e-12);
    EXPECT_EQ(f->csfv, f->csfh);

    EXPECT_FALSE(scale_factor(geometry::rect(0, 0, 612, 792), sizes("", ""), unit::mm));
    EXPECT_FALSE(scale_factor(geometry::rect(0, 0, 612, 792), sizes("100", "-5"), unit::mm));
    EXPECT_FALSE(scale_factor(geometry::rect(0, 0, 0, 792), sizes("100", ""), unit::mm));
}

TEST(scale_content, page_object_texts) {
    const auto scale_page_object = [](std::int64_t number, std::int64_t parent, std::string_view annots,
                                      double w, double h, std::int64_t form, std::int64_t contents) {
        pdf::new_page page = form_drawing_page(
            {parent, 0}, annots.empty() ? pdf::pdf_object() : pdf::pdf_object::parse(annots), w, h, form,
            {contents, 0});
        page.number = number;
        return test::page_object_text(std::move(page));
    };
    EXPECT_EQ(scale_page_object(121, 120, "", 595.276, 841.89, 12, 122),
              "121 0 obj\r<</Type /Page /Parent 120 0 R /MediaBox [0 0 595.276 841.89] /TrimBox [0 0 595.276 "
              "841.89] /Resources <</XObject "
              "<</P12 12 0 R >>>> /Contents [122 0 R ]>>\rendobj");
    EXPECT_EQ(scale_page_object(123, 120, "[14 0 R 15 0 R]", 100, 200, 13, 124),
              "123 0 obj\r<</Type /Page /Annots [14 0 R 15 0 R] /Parent 120 0 R /MediaBox [0 0 100 200] "
              "/TrimBox [0 0 100 200] "
              "/Resources <</XObject <</P13 13 0 R >>>> /Contents [124 0 R ]>>\rendobj");
    EXPECT_EQ(scale_page_object(5, 4, "", 1, 1, 0, 6),
              "5 0 obj\r<</Type /Page /Parent 4 0 R /MediaBox [0 0 1 1] /TrimBox [0 0 1 1] /Resources "
              "<</XObject <<>>>> "
              "/Contents [6 0 R ]>>\rendobj");
}

TEST(scale_content, content_texts_by_mode) {
    scale_page_geometry g;
    g.treated = true;
    g.x_scale = g.y_scale = 0.85;
    g.x_shift = 36;
    g.new_width = 595.28;
    g.new_height = 841.89;
    EXPECT_EQ(scale_content(g, "0 0 0 0", 12, 612, 792),
              "q 0 0 0 0 k 0 0 36 841.89 re f 559.28 0 36 841.89 re f Q\r"
              "1 0 0 1 36.000 0.000 cm 0.85 0 0 0.85 0 0 cm /P12 Do\r");
    g.x_shift = 0;
    g.y_shift = 10;
    EXPECT_EQ(scale_content(g, "0 0 0 1", 12, 612, 792),
              "q 0 0 0 1 k 0 0 595.28 10 re f 0 831.89 595.28 10 re f Q\r"
              "1 0 0 1 0.000 10.000 cm 0.85 0 0 0.85 0 0 cm /P12 Do\r");
    g.y_shift = 0;
    g.x_shift = -28.35;
    EXPECT_EQ(scale_content(g, "0 0 0 0", 12, 612, 792),
              "1 0 0 1 -28.350 0.000 cm 0.85 0 0 0.85 0 0 cm /P12 Do\r");

    scale_page_geometry untreated;
    untreated.x_scale = untreated.y_scale = 1;
    untreated.drawing = scale_drawing::repeat;  // not used on an untreated page
    EXPECT_EQ(scale_content(untreated, "0 0 0 0", 12, 612, 792),
              "1 0 0 1 0.000 0.000 cm 1 0 0 1 0 0 cm /P12 Do\r");

    // 2.5 page widths: three copies, each a page width on from the one before.
    auto s = sizes(std::to_string(2.5 * 595.276 / 72), "");
    s.repeat_size = true;
    const auto rep = scale_page(run_of(s), 0, 595.276, 841.89);
    EXPECT_EQ(rep.copies, 3);
    EXPECT_EQ(scale_content(rep, "0 0 0 0", 7, 595.276, 841.89),
              "q 1 0 0 1 0.000 0.000 cm /P7 Do\r1 0 0 1 595.276 0.000 cm /P7 Do\r"
              "1 0 0 1 595.276 0.000 cm /P7 Do\rQ\r");
    auto up = sizes("", "22");
    up.repeat_size = true;
    const auto rep_up = scale_page(run_of(up), 0, 612, 792);
    EXPECT_EQ(scale_content(rep_up, "", 7, 612, 792),
              "q 1 0 0 1 0.000 0.000 cm /P7 Do\r1 0 0 1 0.000 792.000 cm /P7 Do\rQ\r");

    // A factor takes six decimals, and its exact shortest text where six
    // would leave a long side's drawing more than a hundredth of a
    // millimetre off (past 20 m, a page of large units).
    scale_page_geometry third;
    third.treated = true;
    third.x_scale = third.y_scale = 1 / 3.0;
    EXPECT_EQ(scale_content(third, "", 12, 612, 792),
              "1 0 0 1 0.000 0.000 cm 0.333333 0 0 0.333333 0 0 cm /P12 Do\r");
    EXPECT_EQ(scale_content(third, "", 12, 60000, 792),
              "1 0 0 1 0.000 0.000 cm 0.3333333333333333 0 0 0.333333 0 0 cm /P12 Do\r");

    // Stretch Side writes its factor as a plain decimal, never an exponent.
    auto side = sizes("0.0001", "");
    side.stretch_side = true;
    const auto st = scale_page(run_of(side, unit::mm), 0, 612, 792);
    EXPECT_EQ(scale_content(st, "", 7, 612, 792).find('e'), std::string::npos);
    auto side2 = sizes("4.25", "");
    side2.stretch_side = true;
    EXPECT_EQ(scale_content(scale_page(run_of(side2), 0, 612, 792), "", 7, 612, 792),
              "q 0.5 0 0 1 0 0 cm /P7 Do\rQ\r");
}

TEST(scale_form, value_percentage_and_units) {
    scale_settings s;
    scale_form f(s, unit::in);
    f.open();
    EXPECT_TRUE(s.values);
    EXPECT_FALSE(s.percentage);
    EXPECT_EQ(s.unit_label, "in");
    EXPECT_FALSE(s.pg_no_shown);
    f.set_percentage(true);
    EXPECT_FALSE(s.values);
    EXPECT_EQ(s.unit_label, "%");
    f.set_values(true);
    EXPECT_EQ(s.unit_label, "in");
    f.set_values(false);  // clicking the ticked box toggles the mode
    EXPECT_TRUE(s.percentage);

    scale_settings m;
    scale_form g(m, unit::mm);
    g.open();
    g.set_width("1in");
    EXPECT_EQ(m.s_width.text(), "25.40");
    g.set_width("10MM");
    EXPECT_EQ(m.s_width.text(), "10.00");
    // A unit's name alone is no length: the run refuses it.
    g.set_width("mm");
    EXPECT_EQ(m.s_width.text(), "mm");
    g.set_percentage(true);
    g.set_width("1in");
    EXPECT_EQ(m.s_width.text(), "1in");
}

TEST(scale_form, fitting_options_follow_the_sizes) {
    scale_settings s;
    scale_form f(s, unit::mm);
    f.open();
    f.set_repeat(true);
    f.set_width("100");
    // One size: the two-size options hidden and unticked; the width field
    // also unticks Repeat to size.
    EXPECT_FALSE(s.repeat_size);
    EXPECT_TRUE(s.repeat_shown);
    EXPECT_TRUE(s.stretch_side_shown);
    EXPECT_FALSE(s.exact_shown);
    EXPECT_FALSE(s.fill_shown);
    f.set_stretch_side(true);
    f.set_height("50");
    EXPECT_TRUE(s.exact_size);
    EXPECT_TRUE(s.exact_shown && s.crop_shown && s.stretch_shown);
    EXPECT_FALSE(s.repeat_shown);
    EXPECT_TRUE(s.stretch_side);  // ticked, though hidden
    EXPECT_EQ(s.fill_color_picker, 1);
    EXPECT_EQ(s.fill_col, "0 0 0 0");
    f.set_fill_row(2);
    f.set_width("120");
    EXPECT_EQ(s.fill_col, "0 1 1 0");  // Red stays while the box stays ticked
    f.set_crop(true);
    EXPECT_FALSE(s.exact_size);
    EXPECT_FALSE(s.fill_shown);
    f.set_crop(false);
    EXPECT_FALSE(s.exact_size || s.crop_size || s.stretch_size);
    f.set_exact(true);
    EXPECT_EQ(s.fill_color_picker, 1);
    f.set_width("");
    f.set_height("");
    EXPECT_FALSE(s.exact_size || s.crop_size || s.stretch_size);
    EXPECT_FALSE(s.repeat_shown || s.stretch_side_shown || s.exact_shown || s.fill_shown);
}

TEST(scale_form, maximum_minimum_and_pages) {
    scale_settings s;
    scale_form f(s, unit::mm);
    f.open();
    f.set_width("100");
    f.set_height("200");
    f.set_max(true);
    EXPECT_EQ(s.s_width.text(), "");
    EXPECT_EQ(s.s_height.text(), "");
    EXPECT_FALSE(s.sizes_enabled);
    EXPECT_TRUE(s.exact_size);
    f.set_min(true);
    EXPECT_FALSE(s.max);
    EXPECT_FALSE(s.sizes_enabled);
    f.set_min(false);
    EXPECT_TRUE(s.sizes_enabled);
    EXPECT_FALSE(s.exact_size || s.exact_shown);

    f.set_sides(scale_sides::selected);
    EXPECT_TRUE(s.pg_no_shown);
    f.set_pg_no("1-3");
    f.set_sides(scale_sides::odd);
    EXPECT_EQ(s.pg_no, "");
    EXPECT_FALSE(s.pg_no_shown);
}

TEST(scale_form, settings_line_round_trips) {
    scale_settings s;
    scale_form f(s, unit::mm);
    f.open();
    f.set_width("210");
    f.set_height("297");
    f.set_sides(scale_sides::selected);
    f.set_pg_no("1-3");
    EXPECT_EQ(scale_settings_line(s),
              "max~0|min~0|values~1|Percentage~0|s_width~210|s_height~297|exact_size~1|crop_size~0|"
              "stretch_size~0|fill_color_picker~1|fill_col~0 0 0 0|sides~0,0,0,1|pg_no~1-3|repeat_size~0|"
              "stretch_side~0");

    const std::vector<scale_settings> recorded = [] {
        std::vector<scale_settings> out;
        auto make = [&](auto&& change) {
            scale_settings x;
            scale_form g(x, unit::mm);
            g.open();
            change(g);
            out.push_back(x);
        };
        make([](scale_form& g) {
            g.set_width("210");
            g.set_height("297");
            g.set_crop(true);
        });
        make([](scale_form& g) {
            g.set_max(true);
            g.set_stretch(true);
        });
        make([](scale_form& g) {
            g.set_percentage(true);
            g.set_width("50");
            g.set_repeat(true);
        });
        make([](scale_form& g) {
            g.set_height("100");
            g.set_stretch_side(true);
            g.set_sides(scale_sides::even);
        });
        make([](scale_form& g) {
            g.set_width("1");
            g.set_height("2");
            g.set_fill_row(10);
            g.set_fill_col("0.1 0.2 0.3 0.4");
        });
        return out;
    }();
    for (const auto& r : recorded) {
        const std::string line = scale_settings_line(r);
        SCOPED_TRACE(line);
        scale_settings x;
        scale_form g(x, unit::mm);
        g.open();
        g.apply_line(line);
        EXPECT_EQ(scale_settings_line(x), line);
        EXPECT_EQ(x, r);
    }
}

TEST(scale_form, replayed_lines_apply_item_by_item) {
    scale_settings s;
    scale_form f(s, unit::mm);
    f.open();
    // Keys ignore case; unknown and empty items are skipped; a popup value
    // is cut toward zero.
    f.apply_line("MAX~1||bogus~3|fill_color_picker~2.9|percentage~0");
    EXPECT_TRUE(s.max);
    EXPECT_EQ(s.fill_color_picker, 2);
    EXPECT_EQ(s.fill_col, "0 1 1 0");
    // A line recorded before the last two items leaves Repeat to size alone.
    scale_settings older;
    scale_form o(older, unit::mm);
    o.open();
    o.set_height("100");
    o.set_repeat(true);
    o.apply_line("max~0|min~0|values~1|Percentage~0|s_width~|s_height~100");
    EXPECT_TRUE(older.repeat_size);
    // The popup's handler overwrites a colour given before it.
    f.apply_line("fill_col~0 0 0 .5|fill_color_picker~7");
    EXPECT_EQ(s.fill_col, "0 0 1 0");
    // Variables are decoded first.
    f.apply_line("s_width~{w}",
                 [](std::string_view v) { return v == "{w}" ? std::string("80") : std::string(v); });
    EXPECT_EQ(s.s_width.text(), "80");
}

// An A4 page in red with a black square at the top-left corner.
std::string colour_page_content() {
    return "1 0 0 rg 0 0 595.276 841.89 re f 0 0 0 rg 0 813.54 28.35 28.35 re f";
}

std::string a4_colour_pdf(int pages, const std::string& extra = "") {
    test::pdf_builder b;
    for (int i = 0; i < pages; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595.276, 841.89};
        p.content = colour_page_content();
        p.extra = extra;
        b.add_page(p);
    }
    return b.build();
}

struct scaled {
    fs::path out;
    bool written = false;
    test::recording_user_port user;
};

void scale_file(scaled& r, const fs::path& dir, const std::string& pdf, const std::string& line,
                const std::string& unit_text = "mm", bool ignore_bookmarks = false) {
    test::write_bytes(dir / "job.pdf", pdf);
    app_state state;
    state.pref_unit = unit_text;
    state.ignore_bookmarks = ignore_bookmarks;
    state.files = {dir / "job.pdf"};
    auto tool = make_scale_engine(state);
    tool.engine->form().apply_line(line);
    test::recording_opener opener;
    r.written = run_tool(tool.description, *tool.engine, state, r.user, opener).written == 1;
    r.out = dir / "job_scaled.pdf";
}

bool is_white(const test::rgb& p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool is_red(const test::rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool is_dark(const test::rgb& p) { return p.r + p.g + p.b < 150; }

TEST(scale_engine, width_in_millimetres_halves_an_a4_page) {
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::temp_folder dir;
        scaled r;
        scale_file(r, dir.path(), test::to_form(a4_colour_pdf(2), form), "s_width~105");
        ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
        EXPECT_QPDF_CHECK_OK(r.out);
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 2u);
        for (const auto& p : sizes) {
            EXPECT_NEAR(p.width, 297.64, 0.01);
            EXPECT_NEAR(p.height, 420.945, 0.01);
        }
        EXPECT_EQ(r.user.messages.back(), "Scaled job_scaled.pdf file created.");
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page);
        EXPECT_TRUE(is_red(page->at_point(150, 200)));
        EXPECT_TRUE(is_dark(page->at_point(5, 415)));  // the corner square, halved
    }
}

// The concatenation of every "a b c d e f cm" in a content text, in the
// order they stand (what the drawing after the last one is placed by).
std::array<double, 6> placed_by(const std::string& content) {
    std::array<double, 6> m{1, 0, 0, 1, 0, 0};
    std::vector<double> operands;
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t end = content.find_first_of(" \r\n", at);
        const std::string word = content.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? content.size() : end + 1;
        if (word.empty()) continue;
        if (word == "cm" && operands.size() >= 6) {
            const double* n = operands.data() + operands.size() - 6;
            m = {n[0] * m[0] + n[1] * m[2],        n[0] * m[1] + n[1] * m[3],
                 n[2] * m[0] + n[3] * m[2],        n[2] * m[1] + n[3] * m[3],
                 n[4] * m[0] + n[5] * m[2] + m[4], n[4] * m[1] + n[5] * m[3] + m[5]};
        }
        char* stop = nullptr;
        const double v = std::strtod(word.c_str(), &stop);
        if (stop && *stop == 0)
            operands.push_back(v);
        else
            operands.clear();
    }
    return m;
}

// A 3 x 5 m page scaled to 170 mm wide: the page and the drawing on it are
// both 170 x 283.33 mm (5000 x 170 / 3000), each within a hundredth of a
// millimetre, by pdfinfo's size and by the matrix and form box qpdf reads.
TEST(scale_engine, a_large_page_lands_on_the_size_typed) {
    constexpr double pt = 72 / 25.4;
    constexpr double hundredth_mm = 0.01 * pt;
    const double width = 3000 * pt, height = 5000 * pt;
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, width, height};
    p.content = "0 0 1 rg 0 0 " + std::to_string(width) + " " + std::to_string(height) + " re f";
    b.add_page(p);
    test::temp_folder dir;
    scaled r;
    scale_file(r, dir.path(), b.build(), "s_width~170");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    const double want_width = 170 * pt, want_height = 5000 * 170 / 3000.0 * pt;
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, want_width, hundredth_mm);
    EXPECT_NEAR(sizes[0].height, want_height, hundredth_mm);

    const auto json = test::qpdf_json_with_streams(r.out);
    ASSERT_TRUE(json);
    const std::string page = test::qpdf_pages(*json).at(0);
    const auto forms = test::qpdf_page_xobjects(*json, page);
    ASSERT_EQ(forms.size(), 1u);
    const auto& bbox = test::qpdf_stream_dictionary(*json, forms[0].ref)["/BBox"].items;
    ASSERT_EQ(bbox.size(), 4u);
    // The form's box through its own matrix, then through the page's (the
    // form's matrix is the last a "cm" list would name).
    std::string form_matrix = "1 0 0 1 0 0";
    const auto& own = test::qpdf_stream_dictionary(*json, forms[0].ref)["/Matrix"].items;
    if (own.size() == 6) {
        form_matrix.clear();
        for (const auto& v : own) form_matrix += std::to_string(v.number) + " ";
    }
    const auto m = placed_by(test::qpdf_page_content(*json, page) + "\n" + form_matrix + " cm");
    const auto at = [&m](double x, double y) {
        return std::array<double, 2>{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
    };
    // The form stands upright: its corners are where the drawing begins and ends.
    const auto low = at(bbox[0].number, bbox[1].number), high = at(bbox[2].number, bbox[3].number);
    EXPECT_NEAR(low[0], 0, hundredth_mm);
    EXPECT_NEAR(low[1], 0, hundredth_mm);
    EXPECT_NEAR(high[0], want_width, hundredth_mm);
    EXPECT_NEAR(high[1], want_height, hundredth_mm);
    const auto& media = test::qpdf_object(*json, page)["/MediaBox"].items;
    ASSERT_EQ(media.size(), 4u);
    EXPECT_NEAR(media[2].number, want_width, hundredth_mm);
    EXPECT_NEAR(media[3].number, want_height, hundredth_mm);
}

// A4 scaled to A5 with both sizes typed: the factors of the two sides are
// 148 / 210 and 210 / 297, the width's the smaller, so the page fills the
// width and is centred on the height, 0.34 mm above and below it (by hand:
// (210 - 297 x 148 / 210) / 2). The width's factor gives back A5's width
// only to within rounding, which once counted as room across and left the
// page at the foot of the sheet, 0.97 pt low. Read as MuPDF draws the page,
// each margin within a hundredth of a millimetre; the geometry says the
// same, with the crop's tie the same way about.
TEST(scale_engine, a4_scaled_to_a5_is_centred_on_the_height) {
    constexpr double pt = 72 / 25.4, hundredth_mm = 0.01 * pt;
    // A4 as the house writes it, to a millionth of a point.
    const double a4_w = 595.275591, a4_h = 841.889764, a5_w = 148 * pt, a5_h = 210 * pt;
    const double margin = (a5_h - a4_h * a5_w / a4_w) / 2;
    {
        const auto exact = scale_page(run_of(
                                          [] {
                                              auto s = sizes("148", "210");
                                              s.exact_size = true;
                                              return s;
                                          }(),
                                          unit::mm),
                                      0, a4_w, a4_h);
        EXPECT_NEAR(exact.x_shift, 0, 1e-9);
        EXPECT_NEAR(exact.y_shift, margin, 1e-6);
        EXPECT_NEAR(exact.new_width, a5_w, 1e-9);
        EXPECT_NEAR(exact.new_height, a5_h, 1e-9);
        // Cropped to 148 x 200 mm the width's factor is the larger: it ties
        // with the width again, and the page overhangs the height equally.
        auto crop = sizes("148", "200");
        crop.crop_size = true;
        const auto c = scale_page(run_of(crop, unit::mm), 0, a4_w, a4_h);
        EXPECT_NEAR(c.x_scale, a5_w / a4_w, 1e-9);
        EXPECT_NEAR(c.x_shift, 0, 1e-9);
        EXPECT_NEAR(c.y_shift, (200 * pt - a4_h * a5_w / a4_w) / 2, 1e-6);
    }
    test::pdf_builder b;
    test::page_spec p;
    p.media.reset();
    p.extra = "/MediaBox [0 0 595.275591 841.889764]";
    p.content = "0 g 0 0 595.275591 841.889764 re f";
    b.add_page(p);
    test::temp_folder dir;
    scaled r;
    scale_file(r, dir.path(), b.build(), "s_width~148|s_height~210|exact_size~1");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto sizes_read = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes_read.size(), 1u);
    EXPECT_NEAR(sizes_read[0].width, a5_w, hundredth_mm);
    EXPECT_NEAR(sizes_read[0].height, a5_h, hundredth_mm);
    // The artwork's fill as MuPDF draws it, in points from the page's top
    // left: its matrix and its corners.
    const auto trace = test::run_program({"mutool", "trace", r.out.string()});
    const std::regex fill_re("<fill_path [^>]*colorspace=\"DeviceGray\"[^>]*transform=\"([^\"]+)\"");
    const std::regex point_re("<(moveto|lineto) x=\"([^\"]+)\" y=\"([^\"]+)\"");
    std::istringstream lines(trace.output);
    std::string line;
    std::array<double, 6> m{};
    bool in_fill = false, found = false;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    while (std::getline(lines, line)) {
        std::smatch got;
        if (!found && std::regex_search(line, got, fill_re)) {
            std::istringstream t(got[1].str());
            for (double& v : m) t >> v;
            in_fill = found = true;
        } else if (in_fill && line.find("</fill_path>") != std::string::npos) {
            in_fill = false;
        } else if (in_fill && std::regex_search(line, got, point_re)) {
            const double x = std::stod(got[2].str()), y = std::stod(got[3].str());
            const double dx = m[0] * x + m[2] * y + m[4], dy = m[1] * x + m[3] * y + m[5];
            left = std::min(left, dx);
            right = std::max(right, dx);
            top = std::min(top, dy);
            bottom = std::max(bottom, dy);
        }
    }
    ASSERT_TRUE(found) << trace.output.substr(0, 400);
    EXPECT_NEAR(left, 0, hundredth_mm);
    EXPECT_NEAR(right, a5_w, hundredth_mm);
    EXPECT_NEAR(top, margin, hundredth_mm);
    EXPECT_NEAR(a5_h - bottom, margin, hundredth_mm);
}

TEST(scale_engine, exact_size_fills_the_margins) {
    test::temp_folder dir;
    scaled r;
    scale_file(r, dir.path(), a4_colour_pdf(1), "s_width~210|s_height~210|exact_size~1|fill_color_picker~1");
    ASSERT_TRUE(r.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 595.28, 0.01);
    EXPECT_NEAR(sizes[0].height, 595.28, 0.01);
    const std::string bytes = test::read_bytes(r.out);
    EXPECT_NE(bytes.find("q 0 0 0 0 k 0 0 87.19 595.28 re f 508.09 0 87.19 595.28 re f Q"),
              std::string::npos);
    const auto page = test::render_page(r.out, 1);
    ASSERT_TRUE(page);
    EXPECT_TRUE(is_white(page->at_point(40, 300)));
    EXPECT_TRUE(is_white(page->at_point(555, 300)));
    EXPECT_TRUE(is_red(page->at_point(300, 300)));
    EXPECT_TRUE(is_dark(page->at_point(92, 590)));  // the corner square beside the left bar
}

// A fill colour a hand-edited script left empty or malformed fills in black
// rather than leaving the colour operator without its operands.
TEST(scale_engine, a_fill_colour_that_is_not_four_numbers_fills_black) {
    for (const char* colour : {"", "abc", "1 2"}) {
        SCOPED_TRACE(colour);
        test::temp_folder dir;
        scaled r;
        scale_file(
            r, dir.path(), a4_colour_pdf(1),
            std::string("s_width~210|s_height~210|exact_size~1|fill_color_picker~0|fill_col~") + colour);
        ASSERT_TRUE(r.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_NE(test::read_bytes(r.out).find("q 0 0 0 1 k 0 0 87.19 595.28 re f"), std::string::npos);
    }
}

TEST(scale_engine, links_take_their_own_pages_placement) {
    test::pdf_builder b;
    const int annot = b.reserve();
    const int annot2 = b.reserve();
    test::page_spec p;
    p.extra = "/Annots [" + std::to_string(annot) + " 0 R]";
    b.add_page(p);
    test::page_spec q;
    q.extra = "/Annots [" + std::to_string(annot2) + " 0 R]";
    b.add_page(q);
    b.set_object(annot, "<< /Type /Annot /Subtype /Link /Rect [100 100 200 120] /Dest [" +
                            std::to_string(b.page_numbers()[1]) + " 0 R /Fit] >>");
    b.set_object(annot2, "<< /Type /Annot /Subtype /Link /Rect [100 100 200 120] /Dest [" +
                             std::to_string(b.page_numbers()[0]) + " 0 R /Fit] >>");
    test::temp_folder dir;
    scaled r;
    // Only page 1 is scaled: page 2's link stays where it was.
    scale_file(r, dir.path(), b.build(), "s_width~4.25|sides~0,0,0,1|pg_no~1", "in");
    ASSERT_TRUE(r.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].width, 306, 0.01);
    EXPECT_NEAR(sizes[1].width, 612, 0.01);
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    // Each new page carries its source page's link, page 1's at half its
    // place and size, and each link opens the new page of its source's.
    EXPECT_EQ(test::page_links(*json, 1), (std::vector<test::page_link>{{{50, 50, 100, 60}, 2}}));
    EXPECT_EQ(test::page_links(*json, 2), (std::vector<test::page_link>{{{100, 100, 200, 120}, 1}}));
}

TEST(scale_engine, outline_items_open_the_new_pages) {
    test::pdf_builder b;
    for (int i = 0; i < 3; ++i) b.add_page({});
    const int outlines = b.reserve();
    const int item = b.reserve();
    b.set_object(outlines, "<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Last " +
                               std::to_string(item) + " 0 R /Count 1 >>");
    b.set_object(item, "<< /Title (Three) /Parent " + std::to_string(outlines) + " 0 R /Dest [" +
                           std::to_string(b.page_numbers()[2]) + " 0 R /Fit] >>");
    b.set_catalog_extra("/Outlines " + std::to_string(outlines) + " 0 R");
    test::temp_folder dir;
    scaled r;
    scale_file(r, dir.path(), b.build(), "s_width~50|Percentage~1|values~0|s_width~50");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["outlines"].items.size(), 1u);
    EXPECT_EQ((*json)["outlines"].items[0]["destpageposfrom1"].number, 3);
    EXPECT_NEAR(test::pdfinfo_page_sizes(r.out)[0].width, 306, 0.01);

    // Bookmarks ignored: the catalog keeps no outline.
    test::temp_folder dir2;
    scaled r2;
    scale_file(r2, dir2.path(), b.build(), "s_width~100", "mm", true);
    ASSERT_TRUE(r2.written);
    const auto json2 = test::qpdf_json(r2.out);
    ASSERT_TRUE(json2);
    EXPECT_TRUE((*json2)["outlines"].items.empty());
}

TEST(scale_engine, refusals_leave_no_file) {
    struct refusal_case {
        const char* name;
        std::string pdf;
        std::string line;
        std::string message_start;
    };
    test::pdf_builder flat;
    test::page_spec zero;
    zero.media = test::box{0, 0, 0, 792};
    flat.add_page(zero);
    const refusal_case cases[] = {
        {"no size", test::simple_pdf(2), "", "Enter a page width"},
        {"negative height", test::simple_pdf(2), "s_width~100|s_height~-5",
         "Page Height \"-5\" is not more than 0."},
        {"negative width", test::simple_pdf(2), "s_width~-5", "Page Width \"-5\" is not more than 0."},
        // A percentage is a plain number: a unit's name makes it none.
        {"a length under Percentage", test::simple_pdf(2), "Percentage~1|s_width~2cm",
         "Page Width \"2cm\" is not a number."},
        {"a negative percentage", test::simple_pdf(2), "Percentage~1|s_height~-5",
         "Page Height \"-5\" is not more than 0."},
        {"zero-width page", flat.build(), "s_width~100", "Page 1 of job.pdf has no width or height"},
        {"too many copies", test::simple_pdf(1, 0.01, 842), "s_width~2000|repeat_size~1",
         "Repeat to size would need"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_folder dir;
        scaled r;
        scale_file(r, dir.path(), c.pdf, c.line);
        EXPECT_FALSE(r.written);
        EXPECT_FALSE(fs::exists(r.out));
        ASSERT_FALSE(r.user.messages.empty());
        EXPECT_EQ(r.user.messages[0].rfind(c.message_start, 0), 0u) << r.user.messages[0];
    }
}

// Every page scaled to half: each new page, in page order, draws its own
// page's form from one content stream; the file is numbered from 1 without
// gaps.
TEST(scale_engine, objects_are_numbered_from_one_without_gaps) {
    test::temp_folder dir;
    scaled r;
    scale_file(r, dir.path(), test::simple_pdf(3, 612, 792), "s_width~4.25", "in");
    ASSERT_TRUE(r.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["pages"].items.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const auto& page_object = test::qpdf_object(*json, (*json)["pages"].items[page - 1]["object"].text);
        const auto& media = page_object["/MediaBox"].items;
        ASSERT_EQ(media.size(), 4u);
        EXPECT_EQ(media[2].number, 306);
        EXPECT_EQ(media[3].number, 396);
        EXPECT_EQ(page_object["/Contents"].items.size(), 1u);
        const auto names = test::page_resource_names(*json, page, "/XObject");
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(test::page_resource(*json, page, "/XObject", names[0])["/Subtype"].text, "/Form");
        // Source page k (from 0) fills 10 + k by 20 points; at half that is
        // (5 + k / 2) by 10 points, 16 pixels a square point at 288 dpi.
        const auto picture = test::render_page(r.out, page, 288);
        ASSERT_TRUE(picture);
        EXPECT_NEAR(static_cast<double>(picture->inked_pixels()), 800 + 80 * (page - 1), 40);
    }
    EXPECT_EQ(test::numbering_faults(r.out), std::vector<std::string>{});
}

TEST(scale_engine, recorded_step_replays_to_the_same_bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", a4_colour_pdf(3));
    app_state state;
    state.run_mode = "n";
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "job.pdf"};
    auto tool = make_scale_engine(state);
    auto f = tool.engine->form();
    f.set_height("100");
    f.set_stretch_side(true);
    f.set_sides(scale_sides::odd);
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    const std::string recorded = test::read_bytes(dir / "job_scaled.pdf");
    EXPECT_QPDF_CHECK_OK(dir / "job_scaled.pdf");

    const auto lines = base::split_lines(state.script_file_out.text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "scale");
    EXPECT_NE(lines[1].find("stretch_side~1"), std::string::npos);
    test::temp_folder again;
    test::write_bytes(again / "job.pdf", a4_colour_pdf(3));
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    EXPECT_EQ(test::read_bytes(again / "job_scaled.pdf"), recorded);
}

// The frame a viewer draws for a field in its widget's border width: the
// widths of the runs of red pixels across the middle of the frame, along a
// row (its left and right sides) and down a column (its bottom and top), in
// points.
std::vector<double> frame_widths(const test::rendered_page& page) {
    const auto red = [&](int x, int y) {
        const auto at = static_cast<std::size_t>((y * page.width + x) * 3);
        const auto c = [&](int k) {
            return static_cast<unsigned char>(page.pixels[at + static_cast<std::size_t>(k)]);
        };
        return c(0) > 150 && c(1) < 150 && c(2) < 150;
    };
    int x0 = page.width, x1 = -1, y0 = page.height, y1 = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (red(x, y))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    std::vector<double> widths;
    if (x1 < 0) return widths;
    const auto runs = [&](int count, const auto& at) {
        int run = 0;
        for (int k = 0; k <= count; ++k) {
            if (k < count && at(k)) {
                ++run;
            } else if (run > 0) {
                widths.push_back(run * 72.0 / page.dpi);
                run = 0;
            }
        }
    };
    runs(page.width, [&](int x) { return red(x, (y0 + y1) / 2); });
    runs(page.height, [&](int y) { return red((x0 + x1) / 2, y); });
    return widths;
}

// An A6 form scaled to 300 by 200 mm: each field's frame, /BS /W 2, grows
// with the field by the factor its text does (the box's smaller axis), on
// pages turned every way. A viewer draws the frame from /BS, as the form
// asks it to draw its fields.
TEST(scale_engine, a_fields_frame_scales_with_its_field) {
    const double a6_w = 297.64, a6_h = 419.53;
    const int turns[] = {0, 90, 180, 270};
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string fields;
    for (const int turn : turns) {
        const int widget =
            b.add_object("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::to_string(turn) +
                         ") /F 4 /Rect [60 150 240 250] /DA (/Helv 10 Tf 0 g) "
                         "/MK << /BC [1 0 0] >> /BS << /W 2 /S /S >> >>");
        fields += std::to_string(widget) + " 0 R ";
        test::page_spec p;
        p.media = test::box{0, 0, a6_w, a6_h};
        p.rotate = turn;
        p.content = "0 g 10 10 5 5 re f";
        p.extra = "/Annots [" + std::to_string(widget) + " 0 R]";
        b.add_page(p);
    }
    b.set_catalog_extra("/AcroForm << /Fields [" + fields + "] /NeedAppearances true /DR << /Font << /Helv " +
                        std::to_string(font) + " 0 R >> >> /DA (/Helv 0 Tf 0 g) >>");
    test::temp_folder dir;
    const auto source = dir / "a6.pdf";
    test::write_bytes(source, b.build());
    EXPECT_QPDF_CHECK_OK(source);
    const int dpi = 288;
    // The oracle on the input: a frame 2 points wide on every side.
    for (int k = 1; k <= 4; ++k) {
        const auto page = test::render_page(source, k, dpi);
        ASSERT_TRUE(page);
        const std::vector<double> widths = frame_widths(*page);
        ASSERT_EQ(widths.size(), 4u) << k;
        for (const double w : widths) EXPECT_NEAR(w, 2, 0.4) << k;
    }
    const auto out = test::step_output_of_copy(tools::builtin_tools(), "scale",
                                               "values~1|s_width~300|s_height~200", source, dir / "out");
    ASSERT_FALSE(out.empty());
    EXPECT_QPDF_CHECK_OK(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(turns[k]);
        // The page as shown, before and after, by hand: the smaller of the
        // two factors (1.35 upright, 1.91 turned a quarter).
        const bool quarter = turns[k] % 180 != 0;
        const double shown_w = quarter ? a6_h : a6_w, shown_h = quarter ? a6_w : a6_h;
        const double factor = std::min(sizes[static_cast<std::size_t>(k)].width / shown_w,
                                       sizes[static_cast<std::size_t>(k)].height / shown_h);
        EXPECT_NEAR(factor, quarter ? 1.91 : 1.35, 0.01);
        const auto page = test::render_page(out, k + 1, dpi);
        ASSERT_TRUE(page);
        const std::vector<double> widths = frame_widths(*page);
        ASSERT_EQ(widths.size(), 4u);
        for (const double w : widths) EXPECT_NEAR(w, 2 * factor, 0.4);
    }
}

}  // namespace
}  // namespace orvane
