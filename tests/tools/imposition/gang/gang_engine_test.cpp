// Gang-up files end to end: inputs built in the test are read with the
// gang-up reader profile and written through the one copy writer; the
// outputs are checked with qpdf, pdfinfo and pixels rendered by pdftoppm,
// and their objects are read through qpdf.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/reader/page_reader.h"
#include "support/output_pages.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_drawn.h"
#include "tools/imposition/gang/gang_engine.h"
#include "tools/imposition/ups/ups_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

struct loaded {
    pdf::reader_state reader;
    test::recording_user_port user;
};

void load(loaded& l, const std::string& bytes) {
    l.reader.options = gang_reader_options();
    l.reader.mb = base::file_bytes(bytes);
    pdf::blank(l.reader);
    ASSERT_TRUE(pdf::analyze(l.reader, l.user));
}

TEST(gang_output_path, side_and_layout_suffixes) {
    gang_settings s;
    EXPECT_EQ(gang_output_path("/x/report.pdf", s, gang_side::front), fs::path("/x/report_gang_height.pdf"));
    s.type = gang_type::size_wise;
    EXPECT_EQ(gang_output_path("/x/a.pdf.pdf", s, gang_side::front), fs::path("/x/a_gang_size.pdf"));
    s.back = true;
    EXPECT_EQ(gang_output_path("/x/report.pdf", s, gang_side::front),
              fs::path("/x/report_gang_size_back.pdf"));
    s.back = false;
    s.frontback = true;
    s.type = gang_type::height_wise;
    EXPECT_EQ(gang_output_path("/x/report.pdf", s, gang_side::front),
              fs::path("/x/report_gang_height_front.pdf"));
    EXPECT_EQ(gang_output_path("/x/report.pdf", s, gang_side::back),
              fs::path("/x/report_gang_height_back.pdf"));
    s.frontback = false;
    s.turn = true;
    s.type = gang_type::width_wise;
    EXPECT_EQ(gang_output_path("/x/report.pdf", s, gang_side::front),
              fs::path("/x/report_gang_width_front.pdf"));
}

TEST(gang_pass_settings, work_and_turn_halves_the_widths_of_a_copy) {
    gang_settings s;
    s.turn = true;
    const auto front = gang_pass_settings(s, gang_side::front, geometry::unit::mm);
    EXPECT_EQ(front.sh_wd, "160.00");
    EXPECT_EQ(front.prt_wd, "157.50");
    const auto back = gang_pass_settings(s, gang_side::back, geometry::unit::mm);
    EXPECT_EQ(back.sh_wd, "160.00");
    EXPECT_TRUE(back.back);
    EXPECT_FALSE(back.front);
    EXPECT_EQ(s.sh_wd, "320.00");
}

TEST(gang_files, front_and_back_carry_alternate_pages_and_hold_their_objects_alike) {
    test::temp_folder dir;
    const fs::path in = dir / "report.pdf";
    test::write_bytes(in, test::coloured_pages(6));
    loaded l;
    load(l, test::read_bytes(in));

    gang_settings s;
    s.frontback = true;
    bool warn = false;
    const auto front = write_gang_file(l.reader, in, s, unit::mm, gang_side::front, {}, l.user, warn);
    const auto back = write_gang_file(l.reader, in, s, unit::mm, gang_side::back, {}, l.user, warn);
    ASSERT_TRUE(front.written) << (l.user.messages.empty() ? "" : l.user.messages.back());
    ASSERT_TRUE(back.written);
    EXPECT_EQ(front.output, dir / "report_gang_height_front.pdf");
    EXPECT_EQ(back.output, dir / "report_gang_height_back.pdf");
    EXPECT_EQ(front.details.pages_no, (std::vector<std::int64_t>{0, 2, 4}));
    EXPECT_EQ(back.details.pages_no, (std::vector<std::int64_t>{1, 3, 5}));
    EXPECT_TRUE(l.user.messages.empty());

    for (const auto& f : {front.output, back.output}) {
        EXPECT_QPDF_CHECK_OK(f);
        const auto sizes = test::pdfinfo_page_sizes(f);
        ASSERT_EQ(sizes.size(), 1u);
    }
    // Each file's objects are numbered from one with none left out, and
    // the two files, which differ only in the pages they carry, hold the
    // same objects in the same order. The catalog leads to a tree of the
    // one sheet.
    std::vector<std::vector<std::string>> kinds;
    for (const auto& f : {front.output, back.output}) {
        SCOPED_TRACE(f.filename().string());
        EXPECT_EQ(test::numbering_faults(f), std::vector<std::string>{});
        const auto doc = test::qpdf_json_pages(f);
        ASSERT_TRUE(doc.has_value());
        kinds.push_back(test::object_kinds(*doc));
        EXPECT_EQ(test::qpdf_pages(*doc).size(), 1u);
        EXPECT_EQ(test::flat_tree_faults(*doc), std::vector<std::string>{});
        // The sheet draws its three pages, each a form.
        EXPECT_EQ(test::drawn_in_file(f).boxes.size(), 3u);
    }
    EXPECT_EQ(kinds[0], kinds[1]);

    // Three pages of 100 x 140 mm in a row, the blank margins centring the
    // 300 x 140 mm block on the 320 x 475 mm sheet: 10 mm in from its left
    // edge and (475 - 140) / 2 = 167.5 mm up. The front red, blue, magenta;
    // the back green, yellow, cyan, each behind its front once the sheet is
    // turned over sideways (the mirror across the 907.09 pt sheet).
    const auto fr = test::render_page(front.output, 1);
    const auto br = test::render_page(back.output, 1);
    ASSERT_TRUE(fr && br);
    const double mm = 72 / 25.4;
    for (int k = 0; k < 3; ++k) {
        const double x = 10 * mm + k * test::page_w + test::page_w / 2, y = 167.5 * mm + test::page_h / 2;
        EXPECT_TRUE(test::near_colour(fr->at_point(x, y), test::palette[2 * k])) << k;
        EXPECT_TRUE(test::near_colour(br->at_point(907.09 - x, y), test::palette[2 * k + 1])) << k;
        EXPECT_TRUE(test::is_white(fr->at_point(x, y + test::page_h)));
    }
}

TEST(gang_files, cut_marks_are_drawn_in_their_colour_past_their_offset) {
    // Two pages of 100 x 140 mm side by side 20 mm apart, the 220 x 140 mm
    // block centred on the 320 x 475 mm sheet by the blank margins: 50 mm
    // in from its left edge and 167.5 mm up. Cyan marks 5 mm long, 3 mm
    // past each page's edge.
    test::temp_folder dir;
    const fs::path in = dir / "marks.pdf";
    test::write_bytes(in, test::coloured_pages(2));
    loaded l;
    load(l, test::read_bytes(in));
    gang_settings s;
    s.cut_mark = true;
    s.bleed = "0", s.bleed_offset = "3", s.bleed_length = "5", s.xg = "20";
    s.cut_mark_color = "1 0 0 0";
    bool warn = false;
    const auto out = write_gang_file(l.reader, in, s, unit::mm, gang_side::front, {}, l.user, warn);
    ASSERT_TRUE(out.written);
    EXPECT_QPDF_CHECK_OK(out.output);
    const auto shown = test::render_page(out.output, 1, 288);
    ASSERT_TRUE(shown.has_value());
    const double mm = 72 / 25.4, right = 50 * mm + test::page_w, foot = 167.5 * mm;
    const auto cyan = [](test::rgb p) { return p.r < 80 && p.g > 150 && p.b > 150; };
    // Along the foot's trim line: white up to the offset, cyan for the
    // mark's length, white again before the next page.
    EXPECT_TRUE(test::is_white(shown->at_point(right + 1.5 * mm, foot)));
    EXPECT_TRUE(cyan(shown->at_point(right + 5.5 * mm, foot)));
    EXPECT_TRUE(test::is_white(shown->at_point(right + 9.5 * mm, foot)));
    // The next page's own mark, to its left.
    EXPECT_TRUE(cyan(shown->at_point(right + 20 * mm - 5.5 * mm, foot)));
    // Below the foot, on the right-hand trim line.
    EXPECT_TRUE(cyan(shown->at_point(right, foot - 5.5 * mm)));
    EXPECT_TRUE(test::is_white(shown->at_point(right, foot - 1.5 * mm)));
    // The first page's left-hand marks, from 8 to 3 mm left of it.
    EXPECT_TRUE(cyan(shown->at_point(50 * mm - 5.5 * mm, foot)));
    EXPECT_TRUE(test::is_white(shown->at_point(50 * mm - 9.5 * mm, foot)));
}

TEST(gang_files, a_turned_sheet_is_written_turned_and_the_settings_stay_as_typed) {
    test::temp_folder dir;
    const fs::path in = dir / "a4.pdf";
    test::pdf_builder b;
    for (int i = 0; i < 2; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595.28, 841.89};
        p.content = i == 0 ? "1 0 0 rg 0 0 595.28 841.89 re f" : "0 0 1 rg 0 0 595.28 841.89 re f";
        b.add_page(p);
    }
    test::write_bytes(in, b.build());
    loaded l;
    load(l, test::read_bytes(in));
    const gang_settings s;
    bool warn = false;
    const auto r = write_gang_file(l.reader, in, s, unit::mm, gang_side::front, {}, l.user, warn);
    ASSERT_TRUE(r.written);
    EXPECT_TRUE(r.details.switched);
    EXPECT_EQ(r.details.cell_hor, 2);
    EXPECT_EQ(r.details.cell_ver, 1);
    EXPECT_EQ(s.prt_wd, "315.00");
    EXPECT_QPDF_CHECK_OK(r.output);
    const auto sizes = test::pdfinfo_page_sizes(r.output);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 1346.46, 0.01);
    EXPECT_NEAR(sizes[0].height, 907.09, 0.01);
    // Print area 1275.59 x 892.91 centred: the two pages side by side.
    const auto page = test::render_page(r.output, 1);
    ASSERT_TRUE(page);
    const double x0 = (1346.46 - 1275.59) / 2, y0 = (907.09 - 892.91) / 2;
    EXPECT_TRUE(test::near_colour(page->at_point(x0 + 300, y0 + 420), {1, 0, 0}));
    EXPECT_TRUE(test::near_colour(page->at_point(x0 + 595.28 + 300, y0 + 420), {0, 0, 1}));
}

// Lengths typed with another unit's name are written as the size check
// reads them: a sheet of "70cm" by "27.6in" under millimetres is 700 by
// 701.04 mm, and every sheet, print, margin, gutter and mark length typed
// that way writes the very file its millimetre figures write.
TEST(gang_files, lengths_typed_in_another_unit_are_written_in_that_unit) {
    test::temp_folder dir;
    test::pdf_builder b;
    for (int i = 0; i < 5; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 595.28, 841.89};
        p.content = "0 0 1 rg 20 20 500 800 re f";
        b.add_page(p);
    }
    const std::string bytes = b.build();
    const auto write = [&](const std::string& folder, const gang_settings& s) {
        fs::create_directories(dir / folder);
        const fs::path in = dir / folder / "job.pdf";
        test::write_bytes(in, bytes);
        loaded l;
        load(l, bytes);
        bool warn = false;
        const auto r = write_gang_file(l.reader, in, s, unit::mm, gang_side::front, {}, l.user, warn);
        EXPECT_TRUE(r.written) << folder;
        return r.output;
    };
    for (const gang_type type : {gang_type::height_wise, gang_type::width_wise}) {
        gang_settings named;
        named.type = type;
        named.sh_wd = "70cm";
        named.sh_ht = "27.6in";
        named.prt_wd = "50cm";
        named.prt_ht = "650mm";
        // Margins past the print area's edge and the marks' reach (100 and
        // 25.52 mm in, 6 mm): 110 and 38.1 mm.
        named.left_margin = "11cm";
        named.top_margin = "1.5in";
        named.xg = "0.5cm";
        named.yg = "0.2in";
        named.cut_mark = true;
        named.bleed = "0.3cm";
        named.bleed_offset = "0.1cm";
        named.bleed_length = "0.5cm";
        gang_settings plain = named;
        plain.sh_wd = "700";
        plain.sh_ht = "701.04";
        plain.prt_wd = "500";
        plain.prt_ht = "650";
        plain.left_margin = "110";
        plain.top_margin = "38.1";
        plain.xg = "5";
        plain.yg = "5.08";
        plain.bleed = "3";
        plain.bleed_offset = "1";
        plain.bleed_length = "5";
        const std::string label = gang_layout_suffix(type);
        const fs::path with_names = write("named" + label, named);
        const fs::path in_mm = write("plain" + label, plain);
        ASSERT_FALSE(with_names.empty()) << label;
        ASSERT_FALSE(in_mm.empty()) << label;
        EXPECT_QPDF_CHECK_OK(with_names);
        const auto sizes = test::pdfinfo_page_sizes(with_names);
        ASSERT_EQ(sizes.size(), 1u) << label;
        EXPECT_NEAR(sizes[0].width, 700 / 25.4 * 72, 0.01) << label;
        EXPECT_NEAR(sizes[0].height, 701.04 / 25.4 * 72, 0.01) << label;
        EXPECT_EQ(test::read_bytes(with_names), test::read_bytes(in_mm)) << label;
    }
    // Work & Turn halves the widths as they are read.
    gang_settings turned;
    turned.turn = true;
    turned.sh_wd = "70cm";
    turned.prt_wd = "27.6in";
    const auto pass = gang_pass_settings(turned, gang_side::front, unit::mm);
    EXPECT_EQ(pass.sh_wd, "350.00");
    EXPECT_EQ(pass.prt_wd, "350.52");
}

TEST(gang_files, pages_too_small_and_the_size_wise_sheet_stop_with_no_file) {
    test::temp_folder dir;
    const fs::path in = dir / "flat.pdf";
    test::pdf_builder b;
    test::page_spec p;
    p.media = test::box{0, 0, 200, 0};
    b.add_page(p);
    test::write_bytes(in, b.build());
    // A page of no height is refused as it is read, as every tool's reading
    // refuses it.
    loaded l;
    l.reader.options = gang_reader_options();
    l.reader.mb = base::file_bytes(test::read_bytes(in));
    pdf::blank(l.reader);
    EXPECT_FALSE(pdf::analyze(l.reader, l.user));
    EXPECT_EQ(l.user.messages, std::vector<std::string>{"Page 1 has no width or height."});
    // Given to the layout all the same, it holds no cell.
    l.reader.pages = {{3, 0}};
    l.reader.page_dim = {geometry::rect{0, 0, 200, 0}};
    l.reader.page_unit = {1};
    l.user.messages.clear();
    bool warn = false;
    auto r = write_gang_file(l.reader, in, gang_settings{}, unit::mm, gang_side::front, {}, l.user, warn);
    EXPECT_FALSE(r.written);
    ASSERT_FALSE(l.user.messages.empty());
    EXPECT_EQ(l.user.messages.back(), gang_too_small_text);
    EXPECT_FALSE(fs::exists(r.output));
}

// A coloured page with a black square 5 pt in from its top-left corner.
test::page_spec marked_page(double w, double h, const test::colour& c) {
    test::page_spec p;
    p.media = test::box{0, 0, w, h};
    p.content = std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " rg 0 0 " +
                std::to_string(w) + " " + std::to_string(h) + " re f 0 0 0 rg 5 " + std::to_string(h - 15) +
                " 10 10 re f";
    return p;
}

// A large page and four small ones, all placed: the large page in the
// corner, two small ones above it and two turned beside it.
TEST(gang_files, size_wise_sheet_lands_where_the_passes_put_it) {
    test::temp_folder dir;
    const fs::path in = dir / "mixed.pdf";
    test::pdf_builder b;
    b.add_page(marked_page(324, 576, test::palette[0]));
    for (int k = 1; k <= 4; ++k) b.add_page(marked_page(288, 216, test::palette[k]));
    test::write_bytes(in, b.build());
    loaded l;
    load(l, test::read_bytes(in));
    gang_settings s;
    s.type = gang_type::size_wise;
    s.sh_wd = "9", s.sh_ht = "13", s.prt_wd = "8", s.prt_ht = "12";
    s.c_strip = true;
    s.job_desc = "Job [filename]";
    gang_file_options o;
    o.date = "01-02-2026";
    bool warn = false;
    const auto r = write_gang_file(l.reader, in, s, unit::in, gang_side::front, o, l.user, warn);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.output, dir / "mixed_gang_size.pdf");
    EXPECT_EQ(r.sheet.ups.size(), 5u);
    EXPECT_QPDF_CHECK_OK(r.output);
    EXPECT_EQ(test::mutool_draw(r.output).exit_code, 0);
    const auto page = test::render_page(r.output, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 648);
    // The block, 576 x 792 pt, lies centred: its corner at (36, 72). The
    // large page upright at its foot, two small ones above it, two turned
    // beside it.
    EXPECT_TRUE(test::near_colour(page->at_point(36 + 162, 72 + 288), test::palette[0]));
    EXPECT_TRUE(test::is_dark(page->at_point(36 + 10, 72 + 576 - 10)));
    EXPECT_TRUE(test::near_colour(page->at_point(36 + 144, 72 + 576 + 108), test::palette[1]));
    EXPECT_TRUE(test::near_colour(page->at_point(36 + 288 + 144, 72 + 576 + 108), test::palette[2]));
    EXPECT_TRUE(test::near_colour(page->at_point(36 + 432, 72 + 144), test::palette[3]));
    EXPECT_TRUE(test::near_colour(page->at_point(36 + 432, 72 + 288 + 144), test::palette[4]));
    // Turned a quarter anticlockwise: the head's square lies at the lower
    // left of its place.
    EXPECT_TRUE(test::is_dark(page->at_point(36 + 324 + 10, 72 + 10)));
    EXPECT_TRUE(test::near_colour(page->at_point(36 + 324 + 200, 72 + 10), test::palette[3]));
}

}  // namespace
}  // namespace orvane
