// The resize tool: page geometry in every mode, the page objects and
// content, the interlocks, the crop file and settings line, and whole files
// checked with qpdf, pdfinfo and pdftoppm (margins, bleed, links).
#include <filesystem>
#include <gtest/gtest.h>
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
#include "tools/pages/page_tool_common.h"
#include "tools/pages/resize/resize_content.h"
#include "tools/pages/resize/resize_engine.h"
#include "tools/pages/resize/resize_geometry.h"
#include "tools/pages/resize/resize_settings.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

// The arguments go left, right, top, bottom. An empty string adds nothing on its side: with "10",
// "0", "", "" an A4 page gets wider but stays 841.89 high. Set Size is left alone, so mode() gives
// margins.
resize_settings margins(std::string l, std::string r, std::string t, std::string b) {
    resize_settings s;
    s.leftm = std::move(l);
    s.rightm = std::move(r);
    s.topm = std::move(t);
    s.bottomm = std::move(b);
    return s;
}

// Under Set Size the margin fields are reused: leftm holds the width and rightm the height. The
// anchor counts from 0 to 8, row by row from the top left, so 4 is the centre and 8 the bottom
// right.
resize_settings typed(std::string w, std::string h, int anchor) {
    resize_settings s;
    s.set_size = true;
    s.leftm = std::move(w);
    s.rightm = std::move(h);
    s.anchor = anchor;
    return s;
}

// The last four numbers are the file's largest width and height, 600 by 700, then its smallest,
// 500 by 400. The cases for largest and smallest get their page sizes from these, not from the
// page they pass in.
resize_run run_of(const resize_settings& s, unit u = unit::mm, std::int64_t pages = 20) {
    return start_resize_run(s, u, pages, 600, 700, 500, 400);
}

constexpr double a4w = 595.276, a4h = 841.89;

TEST(resize_geometry, worked_pages) {
    struct geometry_case {
        const char* name;
        resize_settings s;
        unit u;
        std::size_t index;
        double pw, ph;
        const char *w, *h, *x, *y;
    };
    auto right_left = margins("10", "0", "", "");
    // The pair of names makes the margins change sides on every second page. With 10 on the left
    // and 0 on the right, page 1 moves its drawing by 28.346457 and page 2 by 0, while both become
    // 623.622 wide. The names are accepted in lower case too.
    right_left.pg_no = "right,left";
    auto bottom_top = margins("", "", "5", "0");
    bottom_top.pg_no = "Bottom,Top";
    // Anchors 0 and 8 are given here to show that they have no effect in these two modes: the
    // drawing is centred. A 500 wide page on a 600 wide sheet moves by (600 - 500) / 2 = 50, and a
    // 600 by 500 page on 500 by 400 by -50 both ways. With typed sizes the anchor counts: Letter
    // at 4 gives (612 - 595.276) / 2 = 8.362, at 8 the whole 16.724.
    auto largest = typed("max", "max", 0);
    largest.max = true;
    auto smallest = typed("min", "min", 8);
    smallest.min = true;
    // The margins widen the page and move the drawing by their exact points
    // (10 mm is 28.3464567 pt, 20 mm 56.6929134 pt, 5 mm 14.1732283 pt,
    // 0.123 in 8.856 pt), never by their two-decimal points (28.35, 8.86).
    // The offset is written to six decimals, the sizes to three.
    const geometry_case cases[] = {
        {"margins 10", margins("10", "10", "10", "10"), unit::mm, 0, a4w, a4h, "651.969", "898.583",
         "28.346457", "28.346457"},
        {"Right,Left page 1", right_left, unit::mm, 0, a4w, a4h, "623.622", "841.89", "28.346457", "0"},
        {"Right,Left page 2", right_left, unit::mm, 1, a4w, a4h, "623.622", "841.89", "0", "0"},
        {"Bottom,Top page 2", bottom_top, unit::mm, 1, a4w, a4h, "595.276", "856.063", "0", "14.173228"},
        {"crop 5", margins("-5", "-5", "-5", "-5"), unit::mm, 0, a4w, a4h, "566.93", "813.544", "-14.173228",
         "-14.173228"},
        {"margins 2cm under inches", margins("2cm", "0", "", ""), unit::in, 0, a4w, a4h, "651.969", "841.89",
         "56.692913", "0"},
        // 595.276 + 8.856 = 604.132 wide.
        {"margin 0.123 in", margins("0.123", "0", "", ""), unit::in, 0, a4w, a4h, "604.132", "841.89",
         "8.856", "0"},
        {"letter at the centre", typed("8.50", "11.00", 4), unit::in, 0, a4w, a4h, "612", "792", "8.362",
         "-24.945"},
        {"letter bottom right", typed("8.50", "11.00", 8), unit::in, 0, a4w, a4h, "612", "792", "16.724",
         "0"},
        {"letter top left", typed("8.50", "11.00", 0), unit::in, 0, a4w, a4h, "612", "792", "0", "-49.89"},
        {"largest, first page", largest, unit::mm, 0, 500, 700, "600", "700", "50", "0"},
        {"largest, second page", largest, unit::mm, 1, 600, 400, "600", "700", "0", "150"},
        {"smallest", smallest, unit::mm, 0, 600, 500, "500", "400", "-50", "-50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index counts pages from 0, so index 1 is page 2, where the swapped margins show.
        const auto g = resize_page(run_of(c.s, c.u), c.index, c.pw, c.ph);
        EXPECT_TRUE(g.treated);
        EXPECT_EQ(g.width_text, c.w);
        EXPECT_EQ(g.height_text, c.h);
        EXPECT_EQ(g.x_text, c.x);
        EXPECT_EQ(g.y_text, c.y);
    }
}

TEST(resize_geometry, page_choice_and_size_mode) {
    auto s = margins("10", "10", "10", "10");
    s.sides = resize_sides::odd;
    // Index 1 is page 2, which the choice of odd pages leaves out. It still gets a geometry, its
    // own size with no offset, so a caller can use the result whether or not the page is treated.
    const auto page2 = resize_page(run_of(s), 1, a4w, a4h);
    EXPECT_FALSE(page2.treated);
    EXPECT_EQ(page2.width_text, "595.276");
    EXPECT_EQ(page2.height_text, "841.89");
    EXPECT_EQ(page2.x_text, "0");
    s.sides = resize_sides::selected;
    s.pg_no = "1,3-4";
    const auto run = run_of(s, unit::mm, 20);
    // The list is expanded page by page with a comma at both ends, so a page number can be matched
    // whole. Index 12 below is page 13, which must not be taken for page 1 or page 3.
    EXPECT_EQ(run.spno, ",1,3,4,");
    for (std::size_t i : {0, 2, 3}) EXPECT_TRUE(resize_page_treated(run, i));
    for (std::size_t i : {1, 12}) EXPECT_FALSE(resize_page_treated(run, i));
    // Selected pages with an empty list means no page, not every page.
    s.pg_no.clear();
    EXPECT_FALSE(resize_page_treated(run_of(s), 0));

    // Maximum left ticked behind an unticked Set Size: the fields are
    // margins all the same.
    auto hidden = margins("10", "10", "", "");
    hidden.max = true;
    EXPECT_EQ(hidden.mode(), resize_mode::margins);
    EXPECT_EQ(resize_page(run_of(hidden), 0, a4w, a4h).width_text, "651.969");
}

TEST(resize_content, worked_page_and_bleed_lines) {
    resize_page_geometry g;
    g.width_text = "612";
    g.height_text = "792";
    // With default options there is no fill and no mirroring: the content clips to the new page
    // and draws form 12 at the offset, which is 0 0 here.
    const std::string plain = resize_content(g, {}, 12, 612, 792);
    EXPECT_EQ(plain, "0 0 612 792 re W n\r1 0 0 1 0 0 cm /P12 Do\r");
    pdf::new_page page = form_drawing_page({41, 0}, {}, 612, 792, 12, {43, 0});
    page.number = 42;
    EXPECT_EQ(test::page_object_text(std::move(page)),
              "42 0 obj\r<</Type /Page /Parent 41 0 R /MediaBox [0 0 612 792] /TrimBox [0 0 612 792] "
              "/Resources <</XObject "
              "<</P12 12 0 R >>>> /Contents [43 0 R ]>>\rendobj");

    // A 300 by 400 drawing sits on a 320 by 420 sheet with 10 points on each side. The sheet is
    // filled with the colour, then the drawing's own area is painted 0 0 0 0, so that the fill
    // does not show through unpainted parts of the page.
    resize_page_geometry b;
    b.width_text = "320";
    b.height_text = "420";
    b.x_text = b.y_text = "10";
    // The copies are mirrored about the four edges and four corners, in the drawing's own
    // coordinates, since the first cm stays in force. Mirroring about the right edge maps x to 600
    // - x, twice the width: 300 stays put and 290 lands on 310. The opening clip cuts each copy
    // down to the 10 point strip, and q and Q keep one mirror from adding to the next.
    const std::string bleed = resize_content(b, {true, "0 0 0 1", true}, 12, 300, 400);
    EXPECT_EQ(bleed,
              "0 0 320 420 re W n\r"
              "0 0 0 1 k 0 0 320 420 re f\r"
              "0 0 0 0 k 10 10 300 400 re f\r"
              "1 0 0 1 10 10 cm /P12 Do\r"
              "q -1 0 0 1 0 0 cm /P12 Do Q\r"
              "q 1 0 0 1 600 0 cm -1 0 0 1 0 0 cm /P12 Do Q\r"
              "q 1 0 0 1 0 800 cm 1 0 0 -1 0 0 cm /P12 Do Q\r"
              "q 1 0 0 -1 0 0 cm /P12 Do Q\r"
              "q -1 0 0 -1 0 0 cm /P12 Do Q\r"
              "q 1 0 0 1 0 800 cm -1 0 0 -1 0 0 cm /P12 Do Q\r"
              "q 1 0 0 1 600 800 cm -1 0 0 -1 0 0 cm /P12 Do Q\r"
              "q 1 0 0 1 600 0 cm -1 0 0 -1 0 0 cm /P12 Do Q\r");
}

TEST(resize_form, opening_bleed_and_size_layout) {
    // The bleed is 2 mm whatever the unit: 2 / 25.4 = 0.0787 in is shown as 0.08, and 0.2 cm as
    // 0.20.
    for (const auto& [u, width] : {std::pair{unit::mm, "2.00"}, {unit::in, "0.08"}, {unit::cm, "0.20"}}) {
        resize_settings s;
        resize_form f(s, u);
        f.open();
        EXPECT_EQ(s.fill_color_picker, 1);
        EXPECT_EQ(s.fill_col, "0 0 0 0");
        EXPECT_FALSE(s.pg_no_shown);
        // A page choice and a list are set first so that ticking the bleed has something to reset:
        // it goes back to all pages and empties the list.
        f.set_sides(resize_sides::selected);
        f.set_pg_no("2");
        f.set_as_bleed(true);
        EXPECT_EQ(s.topm.text(), width);
        EXPECT_EQ(s.leftm.text(), width);
        // Shown to two decimals, held as exactly 2 mm in every unit.
        EXPECT_NEAR(s.bottomm.number(u) * (u == unit::in ? 25.4 : u == unit::cm ? 10 : 1), 2, 1e-12);
        EXPECT_EQ(s.sides, resize_sides::all);
        EXPECT_EQ(s.pg_no, "");
        EXPECT_FALSE(s.fill_shown);
        // Whichever row is chosen while the bleed is on, unticking it leaves the colour at 0 0 0 0
        // and shows the fill controls again.
        f.set_fill_row(2);
        f.set_as_bleed(false);
        EXPECT_EQ(s.topm.text(), "");
        EXPECT_EQ(s.fill_col, "0 0 0 0");
        EXPECT_TRUE(s.fill_shown);
    }
    resize_settings s;
    resize_form f(s, unit::mm);
    f.open();
    // An anchor other than the centre and a ticked bleed are set up first, so the checks after Set
    // Size can see both undone: the bleed is off, its margins are gone and the anchor is 4 again.
    f.set_anchor(7);
    f.set_as_bleed(true);
    f.set_set_size(true);
    EXPECT_FALSE(s.as_bleed);
    EXPECT_EQ(s.anchor, 4);
    EXPECT_TRUE(s.size_layout);
    EXPECT_EQ(s.mode(), resize_mode::typed);
    EXPECT_EQ(s.leftm.text(), "");
    // Max and min exclude each other. Each writes its word into the size fields, which are
    // disabled meanwhile, so the last one ticked decides both the text and the mode.
    f.set_max(true);
    EXPECT_EQ(s.leftm.text(), "max");
    EXPECT_FALSE(s.sizes_enabled);
    f.set_min(true);
    EXPECT_FALSE(s.max);
    EXPECT_EQ(s.rightm.text(), "min");
    EXPECT_EQ(s.mode(), resize_mode::smallest);
    // Unticking Set Size leaves min as it was, and mode() must give margins in spite of it.
    // Ticking Set Size again starts afresh with min cleared.
    f.set_set_size(false);
    EXPECT_TRUE(s.min);  // kept, though hidden
    EXPECT_EQ(s.mode(), resize_mode::margins);
    f.set_set_size(true);
    EXPECT_FALSE(s.min);
    f.set_leftm("7");
    f.copy_margin(resize_form::margin::left);
    EXPECT_EQ(s.rightm.text(), "7");
    EXPECT_EQ(s.topm.text(), "7");
    // A single letter, in either case, is a shortcut for a whole pair of names: l gives Right,Left
    // and T gives Bottom,Top. Longer text such as lt is kept as typed.
    f.set_pg_no("l");
    EXPECT_EQ(s.pg_no, "Right,Left");
    f.set_pg_no("T");
    EXPECT_EQ(s.pg_no, "Bottom,Top");
    f.set_pg_no("lt");
    EXPECT_EQ(s.pg_no, "lt");
}

TEST(resize_form, crop_margins_file) {
    EXPECT_EQ(parse_crop_line("left~3.00|top~4.00|right~5.00|bottom~6.00").bottom, "6.00");
    // Crop distances become negative margins. A plain number keeps its digits, so 3 gives -3 and 0
    // gives -0, while one with a unit is converted to the form's unit: 0.5in is 12.7 mm, shown as
    // -12.70. Distances the line lacks leave a bare minus sign. With no line at all the fields
    // stay empty and the user gets one message.
    struct crop_case {
        std::optional<std::string> line;
        const char *left, *top, *right, *bottom;
        bool message;
    };
    const crop_case cases[] = {
        {"left~3.00|top~4.00|right~5.00|bottom~6.00", "-3.00", "-4.00", "-5.00", "-6.00", false},
        {"left~3|top~4", "-3", "-4", "-", "-", false},
        {"left~0.5in|top~0|right~0|bottom~0", "-12.70", "-0", "-0", "-0", false},
        {std::nullopt, "", "", "", "", true},
    };
    for (const auto& c : cases) {
        resize_settings s;
        test::recording_user_port user;
        resize_ports p;
        p.crop_line = [&] { return c.line; };
        p.user = &user;
        resize_form f(s, unit::mm, p);
        f.open();
        // The bleed is ticked first because cropping has to replace it: both fill the same four
        // margin fields.
        f.set_as_bleed(true);
        f.set_crop(true);
        EXPECT_FALSE(s.as_bleed);
        EXPECT_EQ(s.leftm.text(), c.left);
        EXPECT_EQ(s.topm.text(), c.top);
        EXPECT_EQ(s.rightm, c.right);
        EXPECT_EQ(s.bottomm, c.bottom);
        EXPECT_EQ(user.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(user.messages[0], "Crop dimensions not available");
        }
        f.set_crop(false);
        EXPECT_EQ(s.leftm, "");
    }
    test::temp_folder dir;
    // The reader takes the first line without its line ending and ignores the second. A missing
    // file gives an empty optional rather than an empty line.
    test::write_bytes(dir / "crop.txt", "left~1|top~2|right~3|bottom~4\r\nleft~9\r\n");
    EXPECT_EQ(read_crop_line(dir / "crop.txt").value_or(""), "left~1|top~2|right~3|bottom~4");
    EXPECT_FALSE(read_crop_line(dir / "none.txt"));
    // A folder of that name cannot be read as a file.
    fs::create_directories(dir / "folder.txt");
    EXPECT_FALSE(read_crop_line(dir / "folder.txt"));
}

TEST(resize_form, settings_line) {
    resize_settings s;
    resize_form f(s, unit::mm);
    f.open();
    f.set_fill_row(0);
    // Groups of choices are written as one flag per button: the fifth anchor flag is the centre,
    // index 4, and the third sides flag is all pages. Fill row 0 brings its colour 0 0 0 1 with
    // it.
    EXPECT_EQ(resize_settings_line(s),
              "as_bleed~0|set_size~0|max~0|min~0|topm~|leftm~|rightm~|bottomm~|fill_color_picker~0|fill_col~"
              "0 0 0 1|"
              "anchor~0,0,0,0,1,0,0,0,0|sides~0,0,1,0|pg_no~");
    std::vector<resize_settings> recorded;
    // Each change runs on a newly opened form, and the settings are copied into the list
    // afterwards, since x and the form that writes to it end with the call.
    auto make = [&](auto&& change) {
        resize_settings x;
        resize_form g(x, unit::mm);
        g.open();
        change(g);
        recorded.push_back(x);
    };
    make([](resize_form& g) { g.set_as_bleed(true); });
    make([](resize_form& g) {
        g.set_set_size(true);
        g.set_max(true);
    });
    make([](resize_form& g) {
        g.set_set_size(true);
        g.set_leftm("210");
        g.set_rightm("297");
        g.set_anchor(2);
    });
    make([](resize_form& g) {
        g.set_leftm("5");
        g.set_topm("-3");
        g.set_sides(resize_sides::selected);
        g.set_pg_no("1-4");
        // The row comes before the typed colour because choosing a row sets the colour as well, as
        // row 0 does above. In the other order the row could replace the typed numbers.
        g.set_fill_row(10);
        g.set_fill_col("0.1 0.2 0.3 0.4");
    });
    // Each line is applied to a newly opened form and written out again. Equal lines show that
    // handlers run while applying, such as the one for Set Size, do not undo sizes, an anchor or a
    // page list given in the same line.
    for (const auto& r : recorded) {
        const std::string line = resize_settings_line(r);
        SCOPED_TRACE(line);
        resize_settings x;
        resize_form g(x, unit::mm);
        g.open();
        g.apply_line(line);
        EXPECT_EQ(resize_settings_line(x), line);
        EXPECT_EQ(x.mode(), r.mode());
        EXPECT_EQ(x.anchor, r.anchor);
    }
    // A line with Set Size unticked replays in the margins mode, whatever
    // the hidden boxes' handlers do.
    resize_settings x;
    resize_form g(x, unit::mm);
    g.open();
    // Names are matched without regard to case, so BOTTOMM sets bottomm. The anchor group may be
    // shorter than nine flags: a lone 1 is the first flag, which gives anchor 0.
    g.apply_line("set_size~0|max~0|min~0|leftm~10|BOTTOMM~4|anchor~1");
    EXPECT_EQ(x.mode(), resize_mode::margins);
    EXPECT_EQ(x.leftm, "10");
    EXPECT_EQ(x.bottomm, "4");
    EXPECT_EQ(x.anchor, 0);
}

// Every page is red with a black 28.35 point square in its top left corner (813.54 + 28.35 =
// 841.89). The square tells the corners apart, so a shifted or mirrored drawing can be recognised
// in a rendering. The extra text goes into each page's dictionary.
std::string a4_colour_pdf(int pages, const std::string& extra = "") {
    test::pdf_builder b;
    for (int i = 0; i < pages; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, a4w, a4h};
        p.content = "1 0 0 rg 0 0 595.276 841.89 re f 0 0 0 rg 0 813.54 28.35 28.35 re f";
        p.extra = extra;
        b.add_page(p);
    }
    return b.build();
}

struct resized {
    fs::path out;
    bool written = false;
    test::recording_user_port user;
};

// Runs the tool on job.pdf in the given folder, with its settings applied from a settings line as
// in a replay. The suffix does not steer the tool: it names the file the caller expects. r.out is
// set even when nothing is written, so a test of a refusal can check that this file is absent.
void resize_file(resized& r, const fs::path& dir, const std::string& pdf, const std::string& line,
                 const char* suffix = "_resized.pdf", const std::string& unit_text = "mm") {
    test::write_bytes(dir / "job.pdf", pdf);
    app_state state;
    state.pref_unit = unit_text;
    state.ignore_bookmarks = false;
    state.files = {dir / "job.pdf"};
    auto tool = make_resize_engine(state);
    tool.engine->form().apply_line(line);
    test::recording_opener opener;
    r.written = run_tool(tool.description, *tool.engine, state, r.user, opener).written == 1;
    r.out = dir / (std::string("job") + suffix);
}

// The limits are loose so that a rendered colour need not be exact, and they lie far enough apart
// that no colour passes two of these tests.
bool is_white(const test::rgb& p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool is_red(const test::rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool is_dark(const test::rgb& p) { return p.r + p.g + p.b < 150; }

TEST(resize_engine, margins_render_white_around_the_page) {
    // The same file is read with a classic structure and with object streams, and both must give
    // the same result.
    for (const auto form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
        SCOPED_TRACE(test::form_name(form));
        test::temp_folder dir;
        resized r;
        resize_file(r, dir.path(), test::to_form(a4_colour_pdf(2), form),
                    "leftm~10|rightm~10|topm~10|bottomm~10|fill_color_picker~1");
        ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
        EXPECT_QPDF_CHECK_OK(r.out);
        EXPECT_EQ(r.user.messages.back(), "Resized job_resized.pdf file created.");
        const auto sizes = test::pdfinfo_page_sizes(r.out);
        ASSERT_EQ(sizes.size(), 2u);
        // Two 10 mm margins add 56.69 points: 595.276 + 56.693 is 651.969, within the 0.01 allowed
        // here.
        EXPECT_NEAR(sizes[1].width, 651.966, 0.01);
        EXPECT_NEAR(sizes[1].height, 898.58, 0.01);
        const auto page = test::render_page(r.out, 1);
        ASSERT_TRUE(page);
        // Points are measured from the bottom left of the sheet. The first lies in the 28.35 point
        // left margin, the second above 898.58 - 28.35 = 870.23 in the top margin, the third on
        // the page itself.
        EXPECT_TRUE(is_white(page->at_point(14, 400)));
        EXPECT_TRUE(is_white(page->at_point(300, 890)));
        EXPECT_TRUE(is_red(page->at_point(300, 400)));
        // The corner square stands 28.35 pt in from the top left.
        EXPECT_TRUE(is_dark(page->at_point(28.35 + 14, 898.58 - 28.35 - 14)));
        // Only 20 points in from the corner, this is still margin, so the black square has moved
        // in with the page rather than staying at the sheet's edge.
        EXPECT_TRUE(is_white(page->at_point(20, 898.58 - 20)));
    }
}

// A margin in inches lands at its exact points (0.123 in is 8.856 pt, 8.86
// through two-decimal text), on a page whose box lists its upper-right
// corner first and on the same page turned a quarter: the turned page is
// 841.89 wide as shown, 850.746 with the margin.
TEST(resize_engine, an_inch_margin_lands_at_exact_points_on_boxes_in_any_corner_order) {
    test::pdf_builder b;
    for (const int turn : {0, 90}) {
        test::page_spec p;
        p.media = test::box{a4w, a4h, 0, 0};
        if (turn != 0) p.rotate = turn;
        p.content = "1 0 0 rg 0 0 595.276 841.89 re f";
        b.add_page(p);
    }
    test::temp_folder dir;
    resized r;
    resize_file(r, dir.path(), b.build(), "leftm~0.123|fill_color_picker~1", "_resized.pdf", "in");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    const std::string bytes = test::read_bytes(r.out);
    // The offset is added to the width as shown: 595.276 + 8.856 = 604.132 upright, 841.89 + 8.856
    // = 850.746 for the turned page, whose new box is written already turned.
    EXPECT_NE(bytes.find("/MediaBox [0 0 604.132 841.89]"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("/MediaBox [0 0 850.746 595.276]"), std::string::npos) << bytes;
    // Both pages must make the same move. The search resumes one byte after each hit, so each
    // match counts once.
    int moves = 0;
    for (auto at = bytes.find("\r1 0 0 1 8.856 0 cm /P"); at != std::string::npos;
         at = bytes.find("\r1 0 0 1 8.856 0 cm /P", at + 1))
        ++moves;
    EXPECT_EQ(moves, 2) << bytes;
    const auto page = test::render_page(r.out, 1);
    ASSERT_TRUE(page);
    // The margin is 8.856 points wide, so x = 4 falls inside it and x = 12 on the page.
    EXPECT_TRUE(is_white(page->at_point(4, 400)));
    EXPECT_TRUE(is_red(page->at_point(12, 400)));
}

// A fill colour a hand-edited script left empty or malformed fills in black
// rather than leaving the colour operator without its operands.
TEST(resize_engine, a_fill_colour_that_is_not_four_numbers_fills_black) {
    for (const char* colour : {"", "abc", "1 2"}) {
        SCOPED_TRACE(colour);
        test::temp_folder dir;
        resized r;
        resize_file(
            r, dir.path(), a4_colour_pdf(1),
            std::string("leftm~10|rightm~10|topm~10|bottomm~10|fill_color_picker~0|fill_col~") + colour);
        ASSERT_TRUE(r.written);
        EXPECT_QPDF_CHECK_OK(r.out);
        // qpdf's QDF output unpacks the streams and normalises line ends, which is why the search
        // starts with a newline although the tool ends its lines with a carriage return. The
        // number is cut at 651.9, the start of the sheet width 651.969.
        const std::string content =
            test::run_program({"qpdf", "--qdf", "--object-streams=disable", r.out.string(), "-"}).output;
        EXPECT_NE(content.find("\n0 0 0 1 k 0 0 651.9"), std::string::npos);
    }
}

TEST(resize_engine, bleed_mirrors_the_edges) {
    test::temp_folder dir;
    resized r;
    // The bleed run has a suffix of its own, so the check below also makes sure that no file
    // appears under the usual name.
    resize_file(r, dir.path(), a4_colour_pdf(1), "as_bleed~1", "_bleed.pdf");
    ASSERT_TRUE(r.written) << (r.user.messages.empty() ? "" : r.user.messages[0]);
    EXPECT_QPDF_CHECK_OK(r.out);
    EXPECT_FALSE(fs::exists(dir / "job_resized.pdf"));
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, a4w + 11.34, 0.01);
    // At 144 dpi a point is two pixels, which makes the 5.67 point bleed strip about 11 pixels
    // wide, enough to sample 2.5 points from the sheet's edge.
    const auto page = test::render_page(r.out, 1, 144);
    ASSERT_TRUE(page);
    // The 2 mm bleed on the right is red, mirrored from the page's edge; the
    // top-left bleed mirrors the black corner square.
    EXPECT_TRUE(is_red(page->at_point(a4w + 5.67 + 2.5, 400)));
    EXPECT_TRUE(is_dark(page->at_point(2.5, a4h + 11.34 - 2.5)));
    // Halfway up, the left strip must not be dark. This shows that the dark corner above comes
    // from the mirrored square and not from a black fill around the page.
    EXPECT_TRUE(is_dark(page->at_point(2.5, 400)) == false);
}

TEST(resize_engine, links_move_with_their_own_pages) {
    test::pdf_builder b;
    // The annotation numbers are reserved first because the references form a circle: the pages
    // list the annotations, and the annotations point to the first page, whose number is known
    // once the pages are added.
    const int a0 = b.reserve(), a1 = b.reserve();
    test::page_spec p;
    p.extra = "/Annots [" + std::to_string(a0) + " 0 R]";
    b.add_page(p);
    p.extra = "/Annots [" + std::to_string(a1) + " 0 R]";
    b.add_page(p);
    for (int a : {a0, a1})
        b.set_object(a, "<< /Type /Annot /Subtype /Link /Rect [100 100 200 120] /Dest [" +
                            std::to_string(b.page_numbers()[0]) + " 0 R /Fit] >>");
    test::temp_folder dir;
    resized r;
    // Right,Left: page 1 moves by the left margin, page 2 by the right one.
    resize_file(r, dir.path(), b.build(), "leftm~10|rightm~20|pg_no~Right,Left");
    ASSERT_TRUE(r.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["pages"].items.size(), 2u);
    // 100 and 10 mm (28.346457 pt) on page 1, 100 and 20 mm on page 2; both
    // open the first page, as in the source.
    EXPECT_EQ(test::page_links(*json, 1),
              (std::vector<test::page_link>{{{128.346457, 100, 228.346457, 120}, 1}}));
    EXPECT_EQ(test::page_links(*json, 2),
              (std::vector<test::page_link>{{{156.692913, 100, 256.692913, 120}, 1}}));
}

TEST(resize_engine, refusals_leave_no_file) {
    struct refusal_case {
        const char* name;
        std::string line;
        std::string said;  // what the message holds
    };
    // A typed size that no page can take is refused by its field, before
    // the file is read; a crop by the page it empties.
    const refusal_case cases[] = {
        {"typed size empty", "set_size~1", "Width is empty."},
        {"typed height 0", "set_size~1|leftm~100|rightm~0", "Height \"0\" is not more than 0."},
        {"crop wider than the page", "leftm~-150|rightm~-150", "would have no width or height"},
    };
    // The message list is checked before its first entry is read, so a refusal without a message
    // fails the test instead of reading past the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::temp_folder dir;
        resized r;
        resize_file(r, dir.path(), test::simple_pdf(2), c.line);
        EXPECT_FALSE(r.written);
        EXPECT_FALSE(fs::exists(r.out));
        ASSERT_FALSE(r.user.messages.empty());
        EXPECT_NE(r.user.messages[0].find(c.said), std::string::npos) << r.user.messages[0];
    }
}

// Each page becomes a form object of its own box, which a new page of the
// typed size draws, in page order; the file is numbered from 1 without
// gaps, and the same input gives the same bytes.
TEST(resize_engine, new_pages_draw_their_own_forms_numbered_without_gaps) {
    // The widths differ so that forms drawn on the wrong page would show up: each page's form must
    // have its own source width as the right edge of its /BBox.
    const double widths[] = {300, 500};
    test::pdf_builder b;
    for (const double w : widths) {
        test::page_spec p;
        p.media = test::box{0, 0, w, 400};
        b.add_page(p);
    }
    const std::string pdf = b.build();
    test::temp_folder dir;
    resized r;
    // 8.5 by 11 inches is 612 by 792 points, for both pages in spite of their different sources.
    resize_file(r, dir.path(), pdf, "set_size~1|leftm~8.5|rightm~11", "_resized.pdf", "in");
    ASSERT_TRUE(r.written);
    EXPECT_QPDF_CHECK_OK(r.out);
    const auto json = test::qpdf_json(r.out);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["pages"].items.size(), 2u);
    const auto sizes = test::pdfinfo_page_sizes(r.out);
    ASSERT_EQ(sizes.size(), 2u);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_NEAR(sizes[static_cast<std::size_t>(page) - 1].width, 612, 0.01);
        EXPECT_NEAR(sizes[static_cast<std::size_t>(page) - 1].height, 792, 0.01);
        const auto forms = test::page_resource_names(*json, page, "/XObject");
        ASSERT_EQ(forms.size(), 1u);
        const auto& form = test::page_resource(*json, page, "/XObject", forms[0]);
        EXPECT_EQ(form["/Subtype"].text, "/Form");
        ASSERT_EQ(form["/BBox"].items.size(), 4u);
        EXPECT_EQ(form["/BBox"].items[2].number, widths[page - 1]);
    }
    EXPECT_EQ(test::numbering_faults(r.out), std::vector<std::string>{});
    const std::string bytes = test::read_bytes(r.out);
    // The second run takes place in another folder, so equal bytes also show that the folder's
    // path does not get into the output.
    test::temp_folder again;
    resized r2;
    resize_file(r2, again.path(), pdf, "set_size~1|leftm~8.5|rightm~11", "_resized.pdf", "in");
    ASSERT_TRUE(r2.written);
    EXPECT_EQ(test::read_bytes(r2.out), bytes);
}

TEST(resize_engine, recorded_step_replays_to_the_same_bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "job.pdf", a4_colour_pdf(3));
    app_state state;
    state.run_mode = "n";
    // The script has to be open before the tool runs, because the run itself writes the two lines
    // read back below: the tool's name, then its settings.
    state.script_file_out.open(dir / "s.sts", false);
    state.files = {dir / "job.pdf"};
    auto tool = make_resize_engine(state);
    // f is a local form object, yet its changes reach the engine, because a form writes to the
    // settings it was built on.
    auto f = tool.engine->form();
    // Set Size comes before the sizes and the anchor, since ticking it can reset them, as the form
    // test shows with an empty leftm and anchor 4.
    f.set_set_size(true);
    f.set_leftm("200");
    f.set_rightm("300");
    f.set_anchor(6);
    f.set_fill_row(3);
    test::recording_user_port user;
    test::recording_opener opener;
    ASSERT_EQ(run_tool(tool.description, *tool.engine, state, user, opener).written, 1);
    const std::string recorded = test::read_bytes(dir / "job_resized.pdf");
    EXPECT_QPDF_CHECK_OK(dir / "job_resized.pdf");
    const auto lines = base::split_lines(state.script_file_out.text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "resize");
    test::temp_folder again;
    // The replay gets an identical input under the same name in a new folder, so its output can be
    // compared with the recorded bytes without overwriting them.
    test::write_bytes(again / "job.pdf", a4_colour_pdf(3));
    const auto replay =
        scripts::run_step_on_each(tools::builtin_tools(), lines[0], lines[1], {again / "job.pdf"}, user);
    ASSERT_TRUE(replay.error.empty()) << replay.error;
    ASSERT_EQ(replay.reports.size(), 1u);
    EXPECT_TRUE(replay.reports[0].ok) << replay.reports[0].text;
    EXPECT_EQ(test::read_bytes(again / "job_resized.pdf"), recorded);
}

}  // namespace
}  // namespace orvane
