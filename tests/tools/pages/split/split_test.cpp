// The split tool: part lengths and starts in every value type and both
// directions, part pages and their placement, the slug line with its tags,
// the editing rules and settings line, the data file, and whole files
// checked with qpdf, pdfinfo, pdftotext and pdftoppm.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/ports.h"
#include "base/text_compare.h"
#include "base/text_streams.h"
#include "scripts/headless_host.h"
#include "support/box_texts.h"
#include "support/copy_tool.h"
#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/pages/page_tool_common.h"
#include "tools/pages/split/split_content.h"
#include "tools/pages/split/split_engine.h"
#include "tools/pages/split/split_layout.h"
#include "tools/pages/split/split_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

split_settings with_parts(std::vector<std::string> parts, split_values type = split_values::parts) {
    split_settings s;
    s.val_type = type;
    s.parts = std::move(parts);
    return s;
}

std::vector<std::pair<double, double>> parts_of(const split_layout& l, std::size_t page = 0) {
    std::vector<std::pair<double, double>> out;
    if (page >= l.size()) return out;
    for (const auto& p : l.parts(page)) out.emplace_back(p.length, p.shift);
    return out;
}

void expect_parts(const split_layout& l, std::vector<std::pair<double, double>> want) {
    const auto got = parts_of(l);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].first, want[k].first, 1e-9) << "part " << k;
        EXPECT_NEAR(got[k].second, want[k].second, 1e-9) << "part " << k;
    }
}

TEST(split_layout, part_lengths_and_starts) {
    const auto page = test::boxes_of({"0 0 600 800"});
    auto overlap = with_parts({"1", "1"});
    overlap.olap = "10";
    auto l = plan_split(overlap, unit::mm, page, false, "");
    ASSERT_TRUE(l.ok) << l.message;
    // Each half takes the whole overlap of 10 mm, exactly.
    const double ten_mm = 10 * 72 / 25.4;
    expect_parts(l, {{300 + ten_mm, 0}, {300 + ten_mm, 300 - ten_mm}});

    expect_parts(plan_split(with_parts({"1", "2", "1"}), unit::mm, page, false, ""),
                 {{150, 0}, {300, 150}, {150, 450}});

    auto percent = plan_split(with_parts({"30", "50"}, split_values::percentage), unit::mm, page, false, "");
    EXPECT_EQ(percent.warnings, std::vector<std::string>{"Warning : Split value covers only 80 %"});
    expect_parts(percent, {{180, 0}, {300, 180}});

    auto rest = plan_split(with_parts({"100", ""}, split_values::lengths), unit::mm, page, false, "");
    EXPECT_TRUE(rest.warnings.empty());
    const double hundred_mm = 100 * 72 / 25.4;
    expect_parts(rest, {{hundred_mm, 0}, {600 - hundred_mm, hundred_mm}});

    auto short_values =
        plan_split(with_parts({"100", "100"}, split_values::lengths), unit::mm, page, false, "");
    EXPECT_EQ(short_values.warnings,
              std::vector<std::string>{"Warning : Split value covers only 200.00 mm out of 211.67"});
    auto inches = plan_split(with_parts({"2", "2"}, split_values::lengths), unit::in, page, false, "");
    EXPECT_EQ(inches.warnings,
              std::vector<std::string>{"Warning : Split value covers only 4.00 in out of 8.33"});

    // Right part first when L-R is not ticked.
    auto reversed = with_parts({"1", "3"});
    reversed.direction = {false, true};
    expect_parts(plan_split(reversed, unit::mm, page, false, ""), {{450, 150}, {150, 0}});
}

TEST(split_layout, vertical_keeps_fractions) {
    auto s = with_parts({"1", "1"});
    s.horizontal = false;
    s.direction = {false, true};
    s.olap = "10";  // no overlap across
    const auto a4 = test::boxes_of({"0 0 595.276 841.89"});
    expect_parts(plan_split(s, unit::mm, a4, false, ""), {{420.945, 420.945}, {420.945, 0}});
    s.direction = {true, false};  // B-T: the bottom part first
    expect_parts(plan_split(s, unit::mm, a4, false, ""), {{420.945, 0}, {420.945, 420.945}});
}

TEST(split_layout, page_choice_and_refusals) {
    const auto three = test::boxes_of({"0 0 600 800", "0 0 600 800", "0 0 600 800"});
    auto s = with_parts({"1", "1"});
    s.sides = split_sides::selected;
    auto l = plan_split(s, unit::mm, three, true, ",2,");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.part_pages, 4u);  // page 1 whole, two parts of page 2, page 3 whole
    EXPECT_TRUE(l.whole(0));
    s.ignore_other_pages = true;
    EXPECT_EQ(plan_split(s, unit::mm, three, true, ",2,").part_pages, 2u);
    // Pages named twice or past the end give no extra part pages.
    EXPECT_EQ(plan_split(s, unit::mm, three, true, ",2,2,9,").part_pages, 2u);
    // A page list naming none of the pages leaves nothing to write.
    const auto none = plan_split(s, unit::mm, three, true, ",9,");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "These settings give no part page for this file.");

    auto blanks = with_parts({"1", "0", "1"});
    blanks.ignore_blanks = true;
    const auto two = plan_split(blanks, unit::mm, three, false, "");
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.part_pages, 6u);
    expect_parts(two, {{300, 0}, {300, 300}});

    struct refusal_case {
        split_settings s;
        std::string start;
    };
    const refusal_case cases[] = {
        {with_parts({"0", "0"}), "The parts add up to 0"},
        {with_parts({"1", "0"}), "A part of page 1 would have no length"},
        {with_parts({}), "The parts add up to 0"},
        {with_parts({}, split_values::percentage), "These settings give no part page"},
        {with_parts({"700", ""}, split_values::lengths), "A part of page 1 would have no length"},
    };
    for (const auto& c : cases) {
        const auto r = plan_split(c.s, unit::mm, three, false, "");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.rfind(c.start, 0), 0u) << r.message;
    }
}

// A page's parts are one of a few lists held once, and a page is listed by
// its index or its list only where it is not the one of its place or not
// of the first list: a million pages of one size hold no table a page.
TEST(split_layout, pages_share_their_part_lists) {
    struct case_ {
        const char* name;
        std::vector<double> widths;  // a page each
        split_sides sides;
        std::string spno;
        bool ignore_other_pages;
        std::size_t pages, distinct, indices, lists;
        std::vector<std::size_t> index;  // of each page giving parts
        std::vector<bool> whole;
    };
    const std::vector<double> one_size(1000, 600);
    const case_ cases[] = {
        {"one size, every page", one_size, split_sides::all, "", false, 1000, 1, 0, 0, {}, {}},
        {"widths in turn", {600, 700, 600, 700}, split_sides::all, "", false, 4, 2, 0, 4, {0, 1, 2, 3}, {}},
        {"chosen pages between whole ones",
         {600, 600, 600, 600},
         split_sides::selected,
         ",2,4,",
         false,
         4,
         2,
         0,
         4,
         {0, 1, 2, 3},
         {true, false, true, false}},
        {"other pages deleted",
         {600, 600, 600, 600},
         split_sides::selected,
         ",2,4,",
         true,
         2,
         1,
         2,
         0,
         {1, 3},
         {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<geometry::rect> boxes;
        for (double w : c.widths) boxes.emplace_back(0, 0, w, 800);
        auto s = with_parts({"1", "1"});
        s.sides = c.sides;
        s.ignore_other_pages = c.ignore_other_pages;
        const auto l = plan_split(s, unit::mm, boxes, c.widths.front() != c.widths.back(), c.spno);
        ASSERT_TRUE(l.ok) << l.message;
        EXPECT_EQ(l.size(), c.pages);
        EXPECT_EQ(l.distinct_lists(), c.distinct);
        EXPECT_EQ(l.indices_held(), c.indices);
        EXPECT_EQ(l.lists_held(), c.lists);
        for (std::size_t k = 0; k < c.index.size(); ++k) {
            EXPECT_EQ(l.index(k), c.index[k]) << k;
            const double w = c.widths[l.index(k)];
            const bool whole = !c.whole.empty() && c.whole[k];
            EXPECT_EQ(l.whole(k), whole) << k;
            const auto got = parts_of(l, k);
            const std::vector<std::pair<double, double>> want =
                whole ? std::vector<std::pair<double, double>>{{w, 0}}
                      : std::vector<std::pair<double, double>>{{w / 2, 0}, {w / 2, w / 2}};
            EXPECT_EQ(got, want) << k;
        }
        std::size_t parts = 0;
        for (std::size_t k = 0; k < l.size(); ++k) parts += l.parts(k).size();
        EXPECT_EQ(parts, l.part_pages);
    }
}

// Values that miss the lengths of many pages of mixed sizes are told in one
// warning that names the pages as ranges, a few lines at most: a box per
// page would stack thousands of boxes.
TEST(split_layout, pages_the_values_miss_are_told_in_a_few_lines) {
    const std::string dash = "\xE2\x80\x93";
    const std::string warning = "Warning : Split value covers only 200.00 mm out of 211.67";
    struct case_ {
        const char* name;
        double (*width)(std::size_t index);
        std::vector<std::string> lines;  // the last line whole, the others by their start
    };
    const case_ cases[] = {
        {"every page its own width",
         [](std::size_t i) { return 600.0 + static_cast<double>(i); },
         {warning + " (page 1)", "Warning : Split value covers only 200.00 mm out of 212.02 (page 2)", "", "",
          "Warning : Split value covers only 200.00 mm out of 213.08 (page 5)",
          "2995 more page lengths differ."}},
        {"two widths in turn",
         [](std::size_t i) { return i % 2 == 0 ? 600.0 : 700.0; },
         {warning + " (pages 1, 3, 5, 7, ", "1 more page length differs."}},
        {"the first eight pages covered",
         [](std::size_t i) { return i < 8 ? 566.93 : 600.0; },
         {warning + " (pages 9" + dash + "3000)"}},
        {"one page among many",
         [](std::size_t i) { return i == 41 ? 600.0 : 566.93; },
         {warning + " (page 42)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<geometry::rect> pages;
        for (std::size_t i = 0; i < 3000; ++i) pages.emplace_back(0, 0, c.width(i), 800);
        const auto l =
            plan_split(with_parts({"100", "100"}, split_values::lengths), unit::mm, pages, true, "");
        ASSERT_TRUE(l.ok) << l.message;
        ASSERT_EQ(l.warnings.size(), 1u);
        const std::string& text = l.warnings[0];
        EXPECT_LT(text.size(), 400u) << text;
        const auto lines = base::split_text(text, '\r');
        ASSERT_EQ(lines.size(), c.lines.size()) << text;
        for (std::size_t k = 0; k + 1 < lines.size(); ++k)
            EXPECT_EQ(lines[k].substr(0, c.lines[k].size()), c.lines[k]) << text;
        EXPECT_EQ(lines.back(), c.lines.back()) << text;
    }
}

TEST(split_content, placement_and_page_object) {
    EXPECT_EQ(part_placement(595.276, 870.24, true, 0, 28.35, 12),
              "0 0 595.276 870.24 re W n\rq 1 0 0 1 -0 28.35 cm /P12 Do Q\r");
    EXPECT_EQ(part_placement(297.638, 841.89, true, 297.638, 0, 12),
              "0 0 297.638 841.89 re W n\rq 1 0 0 1 -297.638 0 cm /P12 Do Q\r");
    EXPECT_EQ(part_placement(623.626, 420.945, false, 420.945, 28.35, 12),
              "0 0 623.626 420.945 re W n\rq 1 0 0 1 28.35 -420.945 cm /P12 Do Q\r");
    EXPECT_EQ(part_placement(100, 100, true, -5, 0, 7), "0 0 100 100 re W n\rq 1 0 0 1 5 0 cm /P7 Do Q\r");
    pdf::new_page page = part_page({16, 0}, 297.638, 841.89, 12, 3, {18, 0});
    page.number = 17;
    EXPECT_EQ(test::page_object_text(std::move(page)),
              "17 0 obj\r<</Type /Page /Parent 16 0 R /MediaBox [0 0 297.638 841.89] /TrimBox [0 0 297.638 "
              "841.89] /Resources <</Font <</Tpage "
              "12 0 R>> /XObject <</P3 3 0 R >>>> /Contents [18 0 R ]>>\rendobj");
}

TEST(split_content, slug_tags) {
    slug_fields f;
    f.page = 3;
    f.file_name = "leaflet (A4).pdf";
    f.date = "05-03-2024";
    EXPECT_EQ(slug_runs("Job [page] [r]urgent", f),
              "0 0 0 1 k (Job ) Tj 0 0 0 1 k (3) Tj 0 0 0 1 k ( ) Tj 0 1 1 0 k (urgent) Tj ");
    EXPECT_EQ(slug_runs("[filename]", f), "0 0 0 1 k (leaflet \\(A4\\).pdf) Tj ");
    EXPECT_EQ(slug_runs("a[R]b[nothing]c[]d[k]", f),
              "0 0 0 1 k (a) Tj 0 1 1 0 k (b) Tj 0 1 1 0 k (c) Tj 0 1 1 0 k (d) Tj ");
    EXPECT_EQ(slug_runs("end[g]", f), "0 0 0 1 k (end) Tj ");
    // An unclosed bracket prints the rest; a character WinAnsi lacks is "?".
    EXPECT_EQ(slug_runs("x [open", f), "0 0 0 1 k (x ) Tj 0 0 0 1 k ([open) Tj ");
    EXPECT_EQ(slug_runs("\xE4\xB8\xAD", f), "0 0 0 1 k (?) Tj ");
    const std::vector<std::string> pages = {"0", "2"}, data = {"A", "B"};
    f.var_page = &pages;
    f.var_data = &data;
    f.page = 2;
    EXPECT_EQ(slug_runs("[var]", f), "0 0 0 1 k (B) Tj ");
    f.page = 1;
    EXPECT_EQ(slug_runs("[VAR]", f), "0 0 0 1 k (A) Tj ");
    f.var_page = nullptr;
    EXPECT_EQ(slug_runs("[var]", f), "0 0 0 1 k () Tj ");

    // The text stands 2 mm (5.669 pt) in from the edge, 1 mm (2.835 pt) off it.
    EXPECT_EQ(slug_block("", 10, true, 28.35, f), "");
    EXPECT_EQ(
        slug_block("Job 45", 10, true, 28.35, f),
        "q 1 0 0 1 5.669 2.000 cm  0 0 0 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td\r0 0 0 1 k (Job 45) Tj ET Q\r");
    EXPECT_EQ(slug_block("x", 4, true, 0, f).substr(0, 26), "q 1 0 0 1 5.669 0.000 cm  ");
    const std::string vertical = slug_block("x", 10, false, 0, f);
    EXPECT_EQ(vertical.substr(0, 27), "q 1 0 0 1 -2.000 2.835 cm  ");
    EXPECT_NE(vertical.find("\rq 1 0 0 1 5.669 2.835 cm  0 0 0 1 k BT"), std::string::npos);
    EXPECT_EQ(vertical.substr(vertical.size() - 7), "ET Q Q\r");
}

TEST(split_form, editing_rules) {
    split_settings s;
    split_form f(s, unit::mm);
    f.open();
    EXPECT_EQ(s.parts, (std::vector<std::string>{"1", "1"}));
    EXPECT_FALSE(s.ignore_other_enabled);
    f.set_val_type(split_values::percentage);
    EXPECT_EQ(s.parts, (std::vector<std::string>{"50", "50"}));
    f.add_part();
    EXPECT_EQ(s.parts.back(), "0");
    EXPECT_FALSE(s.olap_shown);
    s.parts = {"33.3", "33.3"};
    f.add_part();
    EXPECT_EQ(s.parts.back(), "32");
    s.parts = {"60", "60"};
    f.add_part();
    EXPECT_EQ(s.parts.back(), "-20");
    f.clear_parts();
    EXPECT_EQ(s.parts, (std::vector<std::string>{"50", "50"}));
    f.set_val_type(split_values::parts);
    f.set_split_into("4");
    EXPECT_EQ(s.parts.size(), 4u);
    // A number gives a row for each whole number up to it ("2.9 gives
    // two"); a text the field does not take leaves the rows the user had,
    // never the 2 it begins with nor a list of none, and the run refuses it
    // by name with the text.
    for (const char* typed : {"2.5", "2.9", " 2 "}) {
        f.set_split_into("4");
        f.set_split_into(typed);
        EXPECT_EQ(s.parts, (std::vector<std::string>{"1", "1"})) << typed;
        EXPECT_FALSE(split_into_refusal(s)) << typed;
    }
    const struct {
        const char* typed;
        const char* said;
    } refused[] = {
        {"x", "Split into \"x\" is not a number."},
        {"2,5", "Split into \"2,5\" is not a number."},
        {"2abc", "Split into \"2abc\" is not a number."},
        {"1e999", "Split into \"1e999\" is not a number."},
        {"0", "Split into \"0\" is not more than 0."},
        {"-5", "Split into \"-5\" is not more than 0."},
        {"", "Split into is empty."},
    };
    for (const auto& r : refused) {
        f.set_split_into("3");
        s.parts[1] = "2";
        f.set_split_into(r.typed);
        EXPECT_EQ(s.parts, (std::vector<std::string>{"1", "2", "1"})) << r.typed;
        EXPECT_EQ(split_into_refusal(s).value_or(""), r.said);
    }
    // Another value type reads no count: what the field kept is let be.
    f.set_val_type(split_values::percentage);
    EXPECT_FALSE(split_into_refusal(s));
    f.set_val_type(split_values::parts);
    f.set_split_into("999999999");
    EXPECT_EQ(s.parts.size(), 100000u);
    f.set_horizontal(false);
    EXPECT_EQ(s.direction, (std::array<bool, 2>{false, true}));
    f.click_direction(1);
    EXPECT_EQ(s.direction, (std::array<bool, 2>{true, false}));
    f.set_sides(split_sides::odd);
    EXPECT_EQ(s.pg_no, "Odd");
    EXPECT_TRUE(s.ignore_other_enabled);
    f.set_sides(split_sides::all);
    EXPECT_FALSE(s.ignore_other_enabled);

    for (const auto& [u, margin] : {std::pair{unit::mm, "5.00"}, {unit::cm, "0.50"}, {unit::in, "0.20"}}) {
        split_settings x;
        split_form g(x, u);
        g.open();
        g.set_desc("J");
        EXPECT_EQ(x.margin.text(), margin);
        g.set_margin("3.00");
        g.set_desc("Jo");
        EXPECT_EQ(x.margin.text(), "3.00");
        g.set_font_size("");
        EXPECT_EQ(x.desc, "");
    }
}

TEST(split_form, settings_line_and_data_file) {
    split_settings s;
    split_form f(s, unit::mm);
    f.open();
    EXPECT_EQ(split_settings_line(s),
              "hor_ver~1,0|direction~1,0|cover~0|val_type_button~1,0,0|parts~1,1|olap~0|font_size~10|margin~"
              "0|desc~|"
              "ignore_blanks~0|sides~0,0,1,0|pg_no~|ignore_other_pages~0");
    f.set_horizontal(false);
    f.set_val_type(split_values::lengths);
    f.add_part();
    f.set_part(0, "100");
    f.add_part();
    f.set_margin("0");
    f.set_desc("Job [page]");
    f.set_sides(split_sides::selected);
    f.set_pg_no("1-3");
    f.set_ignore_other_pages(true);
    f.set_cover(true);
    const std::string line = split_settings_line(s);
    split_settings x;
    split_form g(x, unit::mm);
    g.open();
    g.apply_line(line);
    EXPECT_EQ(split_settings_line(x), line);
    EXPECT_EQ(x.parts, s.parts);
    // A recorded empty list replays empty.
    g.apply_line("parts~");
    EXPECT_TRUE(x.parts.empty());

    test::temp_folder dir;
    test::write_bytes(dir / "data.txt", "0\tA\n2\tB\nno tab\n");
    test::recording_user_port user;
    EXPECT_EQ(load_split_data(x, dir / "data.txt", unit::mm, user), "Data File - 3");
    EXPECT_EQ(x.var_page, (std::vector<std::string>{"0", "2", "no tab"}));
    EXPECT_EQ(x.var_data, (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(x.desc, "Job [page][var]");
    EXPECT_EQ(load_split_data(x, dir / "missing.txt", unit::mm, user), "Data File - 0");
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_TRUE(x.var_page.empty());
}

std::string a4_colour_pdf(int pages) {
    return test::same_pages(pages, test::box{0, 0, 595.276, 841.89},
                            "1 0 0 rg 0 0 595.276 841.89 re f 0 0 0 rg 0 813.54 28.35 28.35 re f");
}

struct fixed_clock final : base::clock_port {
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::from_time_t(1709640000);
    }
};

struct split_result {
    fs::path out;
    bool written = false;
    test::recording_user_port user;
};

void split_file(split_result& r, const fs::path& dir, const std::string& pdf, const std::string& line,
                const char* suffix = "_hsplit.pdf", const char* unit = "mm") {
    test::write_bytes(dir / "job.pdf", pdf);
    app_state state;
    state.pref_unit = unit;
    state.files = {dir / "job.pdf"};
    fixed_clock clock;
    split_engine engine(state, clock);
    engine.form().apply_line(line);
    test::recording_opener opener;
    r.written = run_tool(split_tool_description(), engine, state, r.user, opener).written == 1;
    r.out = dir / (std::string("job") + suffix);
}

bool is_dark(const test::rgb& p) { return p.r + p.g + p.b < 150; }
bool is_red(const test::rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }

TEST(split_engine, two_pages_halved_with_a_slug) {
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::temp_folder dir;
        split_result r;
        split_file(r, dir.path(), test::to_form(a4_colour_pdf(2), form), "margin~10|desc~Job [page]");
        ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_EQ(r.user.messages.back(), "Split job_hsplit.pdf file created.");
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 4u);
        for (const auto& p : sizes) {
            EXPECT_NEAR(p.width, 297.64, 0.01);
            EXPECT_NEAR(p.height, 841.89 + 28.35, 0.01);
        }
        const auto text = test::run_program({"pdftotext", r.out.string(), "-"});
        for (int k = 1; k <= 4; ++k)
            EXPECT_NE(text.output.find("Job " + std::to_string(k)), std::string::npos) << text.output;
        const auto first = test::render_page(r.out, 1);
        const auto second = test::render_page(r.out, 2);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(is_dark(first->at_point(10, 870.24 - 10)));
        EXPECT_TRUE(is_red(second->at_point(10, 870.24 - 10)));
    }
}

// The margin goes from the field to the page box and the placement as its
// exact points, in every unit: 1.001 cm is 1.001 / 2.54 x 72 = 28.3748031
// pt (28.37 through two-decimal text), 0.123 in is 8.856 pt (8.86).
TEST(split_engine, the_margin_is_its_exact_points_in_cm_and_in) {
    struct margin_case {
        const char* unit;
        const char* margin;
        const char* height;  // 841.89 and the margin
        const char* shift;
    };
    for (const margin_case& c : {margin_case{"cm", "1.001", "870.264803", "28.374803"},
                                 margin_case{"in", "0.123", "850.746", "8.856"}}) {
        SCOPED_TRACE(c.unit);
        test::temp_folder dir;
        split_result r;
        split_file(r, dir.path(), a4_colour_pdf(1), std::string("margin~") + c.margin, "_hsplit.pdf", c.unit);
        ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
        EXPECT_QPDF_CHECK_OK(r.out);
        const std::string bytes = test::read_bytes(r.out);
        EXPECT_NE(bytes.find(std::string("/MediaBox [0 0 297.638 ") + c.height + "]"), std::string::npos)
            << bytes;
        EXPECT_NE(bytes.find(std::string("q 1 0 0 1 -0 ") + c.shift + " cm /P"), std::string::npos) << bytes;
    }
}

// Pages of 612 by 792 whose halves (left and right, or bottom and top when
// `vertical`) each fill in a colour of their own, page k's (from 0) in
// half_colours[2k] and half_colours[2k + 1], so a part page shows which
// stretch of which page it carries.
const char* const half_colours[] = {"red", "green", "blue", "yellow", "magenta", "cyan"};

std::string halves_pdf(int pages, bool vertical) {
    const auto rg = [](std::string_view colour) {
        return std::string(colour == "red"       ? "1 0 0"
                           : colour == "green"   ? "0 1 0"
                           : colour == "blue"    ? "0 0 1"
                           : colour == "yellow"  ? "1 1 0"
                           : colour == "magenta" ? "1 0 1"
                                                 : "0 1 1") +
               " rg ";
    };
    test::pdf_builder b;
    for (int k = 0; k < pages; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 612, 792};
        const std::string first = vertical ? "0 0 612 396 re f " : "0 0 306 792 re f ";
        const std::string second = vertical ? "0 396 612 396 re f" : "306 0 306 792 re f";
        p.content = rg(half_colours[2 * k]) + first + rg(half_colours[2 * k + 1]) + second;
        b.add_page(p);
    }
    return b.build();
}

// The colour of half_colours that a pixel shows, or "other".
std::string colour_of(const test::rgb& c) {
    const bool r = c.r > 200, g = c.g > 200, b = c.b > 200;
    if (c.r > 60 && !r) return "other";
    if (c.g > 60 && !g) return "other";
    if (c.b > 60 && !b) return "other";
    if (r && !g && !b) return "red";
    if (!r && g && !b) return "green";
    if (!r && !g && b) return "blue";
    if (r && g && !b) return "yellow";
    if (r && !g && b) return "magenta";
    if (!r && g && b) return "cyan";
    return "other";
}

// What each page of a file shows in its middle, in page order.
std::vector<std::string> middle_colours(const fs::path& file) {
    std::vector<std::string> out;
    for (const auto& size : test::pdfinfo_page_sizes(file)) {
        const auto page = test::render_page(file, static_cast<int>(out.size()) + 1);
        out.push_back(page ? colour_of(page->at_point(size.width / 2, size.height / 2)) : "none");
    }
    return out;
}

// Page 2 alone, cut into a bottom and a top half, with a cover: the half
// written first (the top one) stands last. Pages 1 and 3 are left out: the
// file holds the form of page 2 and no other.
TEST(split_engine, a_cover_and_deleted_pages) {
    test::temp_folder dir;
    split_result r;
    split_file(r, dir.path(), halves_pdf(3, true),
               "hor_ver~0,1|cover~1|sides~0,0,0,1|pg_no~2|ignore_other_pages~1", "_vsplit.pdf");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_EQ(middle_colours(r.out), (std::vector<std::string>{"blue", "yellow"}));
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    int forms = 0;
    for (const auto& object : (*json)["qpdf"].items.at(1).items)
        if (object["stream"]["dict"]["/Subtype"].text == "/Form") ++forms;
    EXPECT_EQ(forms, 1);
    // The source's own page tree is still copied, unreferenced, naming the
    // pages left out: their numbers hold nothing, and nothing a reader
    // reaches names them.
    const auto table = test::table_of(r.out);
    ASSERT_TRUE(table.read);
    EXPECT_EQ(table.references_to_nothing, std::vector<std::string>{});
    EXPECT_EQ(table.generations, std::vector<std::string>{});
    ASSERT_FALSE(table.numbers.empty());
    EXPECT_EQ(table.size, table.numbers.back() + 1);
}

// Two pages cut into left and right halves with a cover: the left half of
// page 1 stands last, its right half first. The file is numbered from 1
// without gaps, and the same input gives the same bytes.
TEST(split_engine, a_cover_puts_the_first_part_last_numbered_without_gaps) {
    const std::string pdf = halves_pdf(2, false);
    test::temp_folder dir;
    split_result r;
    split_file(r, dir.path(), pdf, "cover~1");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_EQ(middle_colours(r.out), (std::vector<std::string>{"green", "blue", "yellow", "red"}));
    for (const auto& size : test::pdfinfo_page_sizes(r.out)) {
        EXPECT_NEAR(size.width, 306, 0.01);
        EXPECT_NEAR(size.height, 792, 0.01);
    }
    EXPECT_EQ(test::numbering_faults(r.out), std::vector<std::string>{});
    test::temp_folder again;
    split_result r2;
    split_file(r2, again.path(), pdf, "cover~1");
    ASSERT_TRUE(r2.written);
    EXPECT_EQ(test::read_bytes(r2.out), test::read_bytes(r.out));
}

// Forty pages of mixed sizes the values miss: one warning box before the
// file is written, not one per page.
TEST(split_engine, mixed_sizes_the_values_miss_give_one_warning) {
    test::pdf_builder b;
    for (int i = 0; i < 40; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 600.0 + 10 * i, 800};
        b.add_page(p);
    }
    test::temp_folder dir;
    split_result r;
    split_file(r, dir.path(), b.build(), "val_type_button~0,0,1|parts~100,100");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_EQ(test::pdfinfo_page_sizes(r.out).size(), 80u);
    ASSERT_EQ(r.user.messages.size(), 2u);
    const std::string& warning = r.user.messages[0];
    EXPECT_LT(warning.size(), 400u);
    EXPECT_EQ(warning.rfind("Warning : Split value covers only 200.00 mm out of 211.67 (page 1)\r"
                            "Warning : Split value covers only 200.00 mm out of 215.19 (page 2)\r",
                            0),
              0u)
        << warning;
    EXPECT_EQ(warning.substr(warning.rfind('\r') + 1), "35 more page lengths differ.");
    EXPECT_EQ(r.user.messages[1], "Split job_hsplit.pdf file created.");
}

// A fraction typed as the count runs with the rows it gave ("2.9 gives
// two"); the window refuses a count that is no number before its run
// (split_into_refusal), as the window test shows.
TEST(split_engine, a_fraction_typed_as_the_count_runs_with_its_rows) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", a4_colour_pdf(1));
    app_state state;
    state.files = {dir / "job.pdf"};
    fixed_clock clock;
    split_engine engine(state, clock);
    engine.form().set_split_into("2.5");
    test::recording_user_port user;
    test::recording_opener opener;
    EXPECT_EQ(run_tool(split_tool_description(), engine, state, user, opener).written, 1);
    EXPECT_QPDF_CHECK_OK(dir / "job_hsplit.pdf");
    EXPECT_EQ(test::pdfinfo_page_sizes(dir / "job_hsplit.pdf").size(), 2u);
}

TEST(split_engine, refusals_and_replay) {
    test::temp_folder dir;
    split_result r;
    split_file(r, dir.path(), a4_colour_pdf(1), "parts~0,0");
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(fs::exists(r.out));

    test::temp_folder rec;
    test::write_bytes(rec / "job.pdf", a4_colour_pdf(2));
    app_state state;
    state.run_mode = "n";
    state.script_file_out.open(rec / "s.sts", false);
    state.files = {rec / "job.pdf"};
    fixed_clock clock;
    split_engine engine(state, clock);
    auto f = engine.form();
    f.set_split_into("3");
    f.set_desc("[filename] [page]");
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(split_tool_description(), engine, state, user, opener).written, 1);
    const std::string recorded = test::read_bytes(rec / "job_hsplit.pdf");
    EXPECT_QPDF_CHECK_OK(rec / "job_hsplit.pdf");
    const auto lines = base::split_lines(state.script_file_out.text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "split");
    test::temp_folder again;
    test::write_bytes(again / "job.pdf", a4_colour_pdf(2));
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    EXPECT_EQ(test::read_bytes(again / "job_hsplit.pdf"), recorded);
}

}  // namespace
}  // namespace orvane
