// What is typed for a layout holds inside the print area. Typed Rows and
// Columns are laid out as typed or not at all: multiple copies and single
// copy refuse a count the print area cannot hold, naming it, the cell and
// the room it needs, in the run's unit, and write nothing (an earlier
// output stays). Beside a typed margin the copies and their marks end
// inside the print area, read from pdftoppm's rendering. The rooms are
// worked by hand in the comments.
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/imposition/single_copy/single_copy_settings.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

double mm_pt(double mm) { return mm * 72 / 25.4; }

// `count` pages of `w` by `h` millimetres.
std::string pages_of(double w, double h, int count = 1) {
    test::pdf_builder b;
    for (int k = 0; k < count; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, mm_pt(w), mm_pt(h)};
        p.content = "0 0 1 rg 0 0 " + std::to_string(mm_pt(w)) + " " + std::to_string(mm_pt(h)) + " re f";
        b.add_page(p);
    }
    return b.build();
}

// A length of millimetres as a field of unit `u` holds it.
std::string in_unit(double mm, unit u) {
    return geometry::fixed_number(u == unit::mm ? mm : u == unit::cm ? mm / 10 : mm / 25.4, 2);
}

const char* unit_word(unit u) { return u == unit::mm ? "mm" : u == unit::cm ? "cm" : "in"; }

struct outcome {
    bool written = false;
    std::vector<std::string> messages;
    bool earlier_kept = false;
    std::string mess;                          // what the run of the written file says
    std::optional<test::rendered_page> sheet;  // the first sheet, when written
};

const std::string earlier = "%PDF-1.4 an earlier output";

template <typename Engine, typename Settings>
outcome run_engine(const Settings& s, const std::string& input, unit u, const std::string& suffix) {
    test::temp_folder dir;
    app_state state;
    state.pref_unit = unit_word(u);
    state.ignore_bookmarks = true;
    test::fixed_clock clock;
    Engine engine(state, clock);
    engine.settings() = s;
    const auto in = dir / "in.pdf";
    test::write_bytes(in, input);
    const auto out = output_name(in, suffix);
    test::write_bytes(out, earlier);
    test::recording_user_port user;
    outcome o;
    if constexpr (requires { engine.begin_file(in); }) engine.begin_file(in);
    if (engine.analyze(input, user) && engine.check_file(user)) {
        const auto w = engine.write_pdf(in, out, user);
        o.written = w.written;
        o.mess = w.mess;
    }
    o.messages = user.messages;
    o.earlier_kept = test::read_bytes(out) == earlier;
    if (o.written) {
        EXPECT_QPDF_CHECK_OK(out);
        o.sheet = test::render_page(out, 1);
    }
    return o;
}

// A run written, where `expected` is empty, or else refused with the
// message `expected`, nothing written and an earlier output kept.
void expect_refused(const outcome& o, const char* expected) {
    if (!*expected) {
        EXPECT_TRUE(o.written) << (o.messages.empty() ? "" : o.messages.back());
        return;
    }
    EXPECT_FALSE(o.written);
    EXPECT_TRUE(o.earlier_kept);
    ASSERT_FALSE(o.messages.empty());
    EXPECT_EQ(o.messages.back(), expected);
}

// Cards of 90 x 55 mm with 3 mm of bleed, 96 x 61 mm copies, on a 320 x 475
// mm sheet with a 310 x 450 mm print area, no gutters.
TEST(typed_counts, multiple_copies_refuse_rows_and_columns_the_print_area_cannot_hold) {
    struct row {
        const char* rows;
        const char* columns;
        double offset, length;  // the cut marks, millimetres; 0 0 without
        const char* mm;         // the refusal under mm; empty when it fits
        const char* cm;
        const char* in;
    };
    const row table[] = {
        // 8 x 61 = 488 of 450.
        {"8", "3", 0, 0, "8 rows of 61 mm need 488 mm; the print height is 450 mm.",
         "8 rows of 6.1 cm need 48.8 cm; the print height is 45 cm.",
         "8 rows of 2.4 in need 19.21 in; the print height is 17.72 in."},
        // 4 x 96 = 384 of 310.
        {"2", "4", 0, 0, "4 columns of 96 mm need 384 mm; the print width is 310 mm.",
         "4 columns of 9.6 cm need 38.4 cm; the print width is 31 cm.",
         "4 columns of 3.78 in need 15.12 in; the print width is 12.2 in."},
        // Cut marks 2 mm off and 10 mm long keep 12 mm above and below the
        // block: 7 x 61 + 24 = 451 of 450 (2 x 96 + 24 = 216 across fits).
        // The rows alone fit: the marks are named.
        {"7", "2", 2, 10,
         "7 rows of 61 mm and the marks beside them need 451 mm; the print height is 450 mm.",
         "7 rows of 6.1 cm and the marks beside them need 45.1 cm; the print height is 45 cm.",
         "7 rows of 2.4 in and the marks beside them need 17.75 in; the print height is 17.72 in."},
        // 7 x 61 = 427 and 3 x 96 = 288 fit.
        {"7", "3", 0, 0, "", "", ""},
        // With 11 mm of mark room a side, 3 x 96 + 22 = 310 fits exactly.
        {"7", "3", 1, 10, "", "", ""},
    };
    for (const row& r : table) {
        for (const unit u : {unit::mm, unit::cm, unit::in}) {
            const char* expected = u == unit::mm ? r.mm : u == unit::cm ? r.cm : r.in;
            if (u != unit::mm && r.offset == 1) continue;  // the exact fit is worked in mm
            SCOPED_TRACE(std::string(r.rows) + " x " + r.columns + " in " + unit_word(u));
            ups_settings s;
            s.sh_wd = in_unit(320, u), s.sh_ht = in_unit(475, u);
            s.prt_wd = in_unit(310, u), s.prt_ht = in_unit(450, u);
            s.xg = s.yg = "0";
            s.auto_rotate = false;
            s.rows = r.rows, s.columns = r.columns;
            s.cut_marks = r.offset > 0;
            s.bleed_offset = in_unit(r.offset, u), s.bleed_length = in_unit(r.length, u);
            const auto o = run_engine<ups_engine>(s, pages_of(96, 61), u, "_ups.pdf");
            if (!*expected) {
                EXPECT_TRUE(o.written);
                continue;
            }
            EXPECT_FALSE(o.written);
            EXPECT_TRUE(o.earlier_kept);
            ASSERT_FALSE(o.messages.empty());
            EXPECT_EQ(o.messages.back(), expected);
        }
    }
    // Automatic rotation takes the turned cells where only they hold the
    // count: 2 columns of 140 mm and 2 rows of 90 mm fit 300 x 200 mm.
    ups_settings s;
    s.sh_wd = "320", s.sh_ht = "220", s.prt_wd = "300", s.prt_ht = "200", s.xg = s.yg = "0";
    s.cut_marks = false;
    s.rows = "2", s.columns = "2";
    s.auto_rotate = true;
    EXPECT_TRUE((run_engine<ups_engine>(s, pages_of(90, 140), unit::mm, "_ups.pdf").written));
    s.auto_rotate = false;
    const auto upright = run_engine<ups_engine>(s, pages_of(90, 140), unit::mm, "_ups.pdf");
    EXPECT_FALSE(upright.written);
    ASSERT_FALSE(upright.messages.empty());
    EXPECT_EQ(upright.messages.back(), "2 rows of 140 mm need 280 mm; the print height is 200 mm.");
}

// The window's defaults: cut marks on, 1 mm off and 1 mm long, 2 mm of mark
// room above and below the block and beside it. The need is the cells' own
// extent whenever that alone is past the room; the marks are named only
// where the cells fit without them.
TEST(typed_counts, the_refusal_names_the_marks_only_where_the_cells_alone_fit) {
    struct row {
        const char* rows;
        const char* columns;
        const char* print_ht;
        const char* left;
        const char* top;
        const char* expected;
    };
    const row table[] = {
        // 8 x 61 = 488 of 450.
        {"8", "3", "450", "", "", "8 rows of 61 mm need 488 mm; the print height is 450 mm."},
        // 488 fits 490; 488 + 4 = 492 does not.
        {"8", "3", "490", "", "",
         "8 rows of 61 mm and the marks beside them need 492 mm; the print height is 490 mm."},
        // 488 + 4 = 492 fits 492 exactly.
        {"8", "3", "492", "", "", ""},
        // Below Top Margin 100 the print area (its foot 462.5 mm down the
        // 475 mm sheet, 450 mm high) leaves 362.5: 6 x 61 = 366.
        {"6", "3", "450", "", "100",
         "6 rows of 61 mm need 366 mm; the print area leaves 362.5 mm below the top margin."},
        // Below 156.5 it leaves 306: 5 x 61 = 305 fits, 305 + 2 = 307 not.
        {"5", "3", "450", "", "156.5",
         "5 rows of 61 mm and the marks beside them need 307 mm; the print area leaves 306 mm below the top "
         "margin."},
        // Right of Left Margin 30 the print area (its right edge at 315 mm)
        // leaves 285: 3 x 96 = 288.
        {"2", "3", "450", "30", "",
         "3 columns of 96 mm need 288 mm; the print area leaves 285 mm right of the left margin."},
        // Right of 26 it leaves 289: 288 fits, 288 + 2 = 290 does not.
        {"2", "3", "450", "26", "",
         "3 columns of 96 mm and the marks beside them need 290 mm; the print area leaves 289 mm right of "
         "the "
         "left margin."},
    };
    for (const row& r : table) {
        SCOPED_TRACE(std::string(r.rows) + " x " + r.columns + " on " + r.print_ht + ", left " + r.left +
                     ", top " + r.top);
        ups_settings s;
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "310", s.prt_ht = r.print_ht;
        if (std::string(r.print_ht) != "450") s.sh_ht = "500";
        s.xg = s.yg = "0";
        s.auto_rotate = false;
        s.rows = r.rows, s.columns = r.columns;
        s.left_margin = r.left, s.top_margin = r.top;
        const auto o = run_engine<ups_engine>(s, pages_of(96, 61), unit::mm, "_ups.pdf");
        expect_refused(o, r.expected);
    }
}

// Work and turn, work and tumble and the mixed layout refuse typed counts
// the same way, and write nothing: 96 x 61 mm copies on the 320 x 475 mm
// sheet, print area 310 x 450 mm, no gutters or marks. The halves of work
// and turn lie side by side with the centre margin in place of one gutter
// across them (work and tumble one above the other); work and turn tries
// the turned cells too, which here do not fit either.
TEST(typed_counts, work_and_turn_tumble_and_the_mixed_layout_refuse_what_does_not_fit) {
    enum class mode { turn, tumble, mixed };
    struct row {
        const char* what;
        mode m;
        const char *rows, *columns, *centre, *left, *top;
        const char* expected;
    };
    const row table[] = {
        // 8 x 61 = 488 of 450 (turned, 8 x 96).
        {"turn, 8 rows", mode::turn, "8", "2", "0", "", "",
         "8 rows of 61 mm need 488 mm; the print height is 450 mm."},
        // 6 x 96 + 10 = 586 of 310 (turned, 6 x 61 + 10 = 376).
        {"turn, 6 columns", mode::turn, "2", "6", "10", "", "",
         "6 columns of 96 mm need 586 mm; the print width is 310 mm."},
        // Below Top Margin 250 the print area leaves 462.5 - 250 = 212.5:
        // 4 x 61 = 244 (turned, 4 x 96).
        {"turn, top 250", mode::turn, "4", "2", "0", "", "250",
         "4 rows of 61 mm need 244 mm; the print area leaves 212.5 mm below the top margin."},
        // 8 x 61 + 10 = 498 of 450.
        {"tumble, 8 rows", mode::tumble, "8", "3", "10", "", "",
         "8 rows of 61 mm need 498 mm; the print height is 450 mm."},
        // 4 x 96 = 384 of 310.
        {"tumble, 4 columns", mode::tumble, "2", "4", "0", "", "",
         "4 columns of 96 mm need 384 mm; the print width is 310 mm."},
        {"mixed, 8 rows", mode::mixed, "8", "3", "", "", "",
         "8 rows of 61 mm need 488 mm; the print height is 450 mm."},
        // Right of Left Margin 30 the print area leaves 315 - 30 = 285:
        // 3 x 96 = 288.
        {"mixed, left 30", mode::mixed, "2", "3", "", "30", "",
         "3 columns of 96 mm need 288 mm; the print area leaves 285 mm right of the left margin."},
        // What fits is written: 2 x 96 + 10 across, 6 x 61 up.
        {"turn, fits", mode::turn, "6", "2", "10", "", "", ""},
        {"tumble, fits", mode::tumble, "6", "3", "10", "", "", ""},
        {"mixed, fits", mode::mixed, "7", "3", "", "", "", ""},
    };
    // A front and a back.
    const std::string pages = pages_of(96, 61, 2);
    for (const row& r : table) {
        SCOPED_TRACE(r.what);
        ups_settings s;
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "310", s.prt_ht = "450";
        s.xg = s.yg = "0";
        s.auto_rotate = false;
        s.cut_marks = false;
        s.turn = r.m == mode::turn, s.tumble = r.m == mode::tumble, s.mixed = r.m == mode::mixed;
        s.c_margin = r.centre;
        s.rows = r.rows, s.columns = r.columns;
        s.left_margin = r.left, s.top_margin = r.top;
        const auto o = run_engine<ups_engine>(s, pages, unit::mm, "_ups.pdf");
        expect_refused(o, r.expected);
    }
}

// Single copy: two A4 pages on SRA3 (320 x 450 mm, print 310 x 440 mm).
TEST(typed_counts, single_copy_refuses_rows_and_columns_the_print_area_cannot_hold) {
    struct row {
        const char* rows;
        const char* columns;
        bool auto_rotate;
        const char* mm;
        const char* in;
    };
    const row table[] = {
        // 2 x 210 = 420 of 310.
        {"2", "2", false, "2 columns of 210 mm need 420 mm; the print width is 310 mm.",
         "2 columns of 8.27 in need 16.54 in; the print width is 12.2 in."},
        // 2 x 297 = 594 of 440.
        {"2", "1", false, "2 rows of 297 mm need 594 mm; the print height is 440 mm.",
         "2 rows of 11.69 in need 23.39 in; the print height is 17.32 in."},
        // Turned, 1 column of 297 and 2 rows of 210 fit 310 x 440.
        {"2", "1", true, "", ""},
        // Neither 2 x 210 nor, turned, 2 x 297 fit across 310.
        {"1", "2", true, "2 columns of 210 mm need 420 mm; the print width is 310 mm.",
         "2 columns of 8.27 in need 16.54 in; the print width is 12.2 in."},
        {"1", "1", false, "", ""},
    };
    for (const row& r : table) {
        for (const unit u : {unit::mm, unit::in}) {
            SCOPED_TRACE(std::string(r.rows) + " x " + r.columns + (r.auto_rotate ? " turning" : "") +
                         " in " + unit_word(u));
            auto s = single_copy_defaults(u);
            s.sh_wd = in_unit(320, u), s.sh_ht = in_unit(450, u);
            s.prt_wd = in_unit(310, u), s.prt_ht = in_unit(440, u);
            s.xg = s.yg = "0";
            s.bleed = "0";
            s.cut_marks = false, s.opa = false, s.duplex = false;
            s.rows = r.rows, s.columns = r.columns;
            s.auto_rotate = r.auto_rotate;
            const char* expected = u == unit::mm ? r.mm : r.in;
            const auto o = run_engine<single_copy_engine>(s, pages_of(210, 297, 2), u, "_single.pdf");
            if (!*expected) {
                EXPECT_TRUE(o.written) << (o.messages.empty() ? "" : o.messages.back());
                continue;
            }
            EXPECT_FALSE(o.written);
            EXPECT_TRUE(o.earlier_kept);
            ASSERT_FALSE(o.messages.empty());
            EXPECT_EQ(o.messages.back(), expected);
        }
    }
}

// The inked pixels of a rendered sheet outside the print area, which lies
// centred on the sheet; a pixel on the area's edge counts as inside.
struct ink_outside {
    std::int64_t count = 0;
    std::int64_t inside = 0;
};
ink_outside ink_outside_print_area(const test::rendered_page& page, double print_w_pt, double print_h_pt) {
    const double scale = page.dpi / 72.0;
    const double x0 = (page.width - print_w_pt * scale) / 2, x1 = (page.width + print_w_pt * scale) / 2;
    const double y0 = (page.height - print_h_pt * scale) / 2, y1 = (page.height + print_h_pt * scale) / 2;
    ink_outside o;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * page.width + x) * 3;
            const int sum = static_cast<unsigned char>(page.pixels[at]) +
                            static_cast<unsigned char>(page.pixels[at + 1]) +
                            static_cast<unsigned char>(page.pixels[at + 2]);
            if (sum > 3 * 240) continue;
            const bool in = x + 1 >= x0 && x <= x1 && y + 1 >= y0 && y <= y1;
            ++(in ? o.inside : o.count);
        }
    }
    return o;
}

// Cards of 90 x 55 mm with cut marks 1 mm off and 3 mm long, on a 320 x 475
// mm sheet whose print area, 310 x 450 mm (single copy 315 x 450 mm), lies
// centred. Margins that set the block at each side of the print area: near
// the left or top edge, and so far in that the block reaches the right or
// bottom edge (Multiple copies' top margin sets the block's top; single
// copy's second margin its bottom). Beside Left Margin 140 one column of 90
// and its 4 mm of marks end before 315 mm (two would end at 320); below Top
// Margin 350 one row ends 16.5 mm above the print area's foot (two would
// reach 4 mm below it, with their marks).
TEST(typed_margins, copies_and_their_marks_end_inside_the_print_area_on_every_side) {
    struct row {
        const char* left;
        const char* across;
        std::int64_t ups_cols, ups_rows, single_cols, single_rows;
    };
    // Counted on the print area with 8 mm of mark room across and down, 3
    // columns and 8 rows fit; beside the margins, to the print area's far
    // edge less the marks' 4 mm:
    const row rows[] = {
        {"10", "", 3, 8, 3, 8},   // 301 (single copy 303.5) mm: 3 columns
        {"140", "", 1, 8, 1, 8},  // 171 (173.5) mm: 1 column
        {"", "20", 3, 7, 3, 7},   // 438.5 mm: 7 rows
        {"", "350", 3, 1, 3, 1},  // 108.5 mm: 1 row
        {"140", "350", 1, 1, 1, 1},
    };
    // No ink outside the print area, `print_w` by 450 mm; inside it the
    // cards, as much as they cover (give or take their edges and marks).
    const auto expect_inked_inside = [](const outcome& o, double print_w, std::int64_t cards) {
        ASSERT_TRUE(o.sheet.has_value());
        const auto ink = ink_outside_print_area(*o.sheet, mm_pt(print_w), mm_pt(450));
        EXPECT_EQ(ink.count, 0);
        const double area = double(cards) * mm_pt(90) * mm_pt(55);
        EXPECT_GT(double(ink.inside), 0.9 * area);
        EXPECT_LT(double(ink.inside), 1.1 * area);
    };
    // Whole sheets of each count: no blanks to ask about.
    const std::string cards = pages_of(90, 55, 168);
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("left ") + r.left + ", across " + r.across);
        ups_settings u;
        u.sh_wd = "320", u.sh_ht = "475", u.prt_wd = "310", u.prt_ht = "450";
        u.xg = u.yg = "0";
        u.auto_rotate = false;
        u.cut_marks = true, u.bleed_offset = "1", u.bleed_length = "3";
        u.left_margin = r.left, u.top_margin = r.across;
        const auto copies = run_engine<ups_engine>(u, pages_of(90, 55), unit::mm, "_ups.pdf");
        ASSERT_TRUE(copies.written) << (copies.messages.empty() ? "" : copies.messages.back());
        // Duplex, as the settings start: the backs over the side edge.
        EXPECT_EQ(copies.mess, "in_ups.pdf file created with " + std::to_string(r.ups_cols) +
                                   (r.ups_cols == 1 ? " column and " : " columns and ") +
                                   std::to_string(r.ups_rows) + (r.ups_rows == 1 ? " row." : " rows.") +
                                   "\rTurn over the side edge.");
        expect_inked_inside(copies, 310, r.ups_cols * r.ups_rows);

        auto s = single_copy_defaults(unit::mm);
        s.sh_wd = "320", s.sh_ht = "475", s.prt_wd = "315", s.prt_ht = "450";
        s.xg = s.yg = "0";
        s.auto_rotate = false, s.duplex = false;
        s.cut_marks = true, s.bleed_offset = "1", s.bleed_length = "3";
        s.left_margin = r.left, s.top_margin = r.across;
        const auto single = run_engine<single_copy_engine>(s, cards, unit::mm, "_single.pdf");
        ASSERT_TRUE(single.written) << (single.messages.empty() ? "" : single.messages.back());
        expect_inked_inside(single, 315, r.single_cols * r.single_rows);
    }
}

}  // namespace
}  // namespace orvane
