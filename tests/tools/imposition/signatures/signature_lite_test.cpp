// The lite window's writer, a profile of the full one: every side the size
// of its block, lengths in millimetres whatever the preferred unit, no job
// ID bar, outline or plate, and a job description without "[pageof]".
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "geometry/number_text.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "support/sheet_page_text.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/imposition/signatures/signature_sheet.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

signature_sheet_input lite_input(double w, double h, std::int64_t cols, std::int64_t rows) {
    signature_sheet_input in;
    in.lite = true;
    in.unit = geometry::unit::mm;
    in.ocol = cols;
    in.orow = rows;
    in.card_wd = geometry::pref_units(w, in.unit);
    in.card_ht = geometry::pref_units(h, in.unit);
    in.pg_width = w;
    in.pg_height = h;
    in.settings.h_gap = in.settings.v_gap = "0";
    in.margins.plm = in.margins.pbm = 4;
    in.side_count = 2;
    return in;
}

TEST(signature_lite, layout_size_and_section_gaps) {
    auto in = lite_input(420, 595, 4, 2);
    auto g = signature_sheet_geometry(in);
    // The geometry is exact points: 4 pages of 420 pt and two margins of
    // 4 mm (11.338583 pt each), no longer the margins to two decimals.
    EXPECT_DOUBLE_EQ(g.pw, 148.17 / 25.4 * 72);
    EXPECT_DOUBLE_EQ(g.ph, 209.9 / 25.4 * 72);
    EXPECT_EQ(geometry::stream_number(g.block_w), "1702.677165");
    EXPECT_EQ(geometry::stream_number(g.block_h), "1212.677165");
    in.settings.h_gap = "10";
    g = signature_sheet_geometry(in);
    EXPECT_DOUBLE_EQ(g.plm, 5 / 25.4 * 72);
    EXPECT_EQ(geometry::stream_number(g.block_w), "1736.692913");  // 1680 + 4 x 14.173228
    EXPECT_EQ(geometry::stream_number(g.block_h), "1218.346457");
    // A plate or a sheet set never reaches the lite pages.
    in.settings.set_name = "Custom";
    in.plate = {true, 1030, 800, 40, 10};
    in.settings.draw_sheet = true;
    in.settings.job_color_picker = 0;
    g = signature_sheet_geometry(in);
    EXPECT_EQ(g.mode, signature_page_mode::block);
    EXPECT_EQ(signature_sheet_reference(in, g), "");
    EXPECT_EQ(signature_plate_marks(in, g, 0), "");
}

TEST(signature_lite, page_object_and_turn) {
    signature_sheet_input in = lite_input(595.28 / 2 - 11.34, 595.28 - 11.34 * 2, 2, 1);
    in.settings.landscape = true;
    signature_geometry g = signature_sheet_geometry(in);
    g.block_w = 850.39;
    g.block_h = 595.28;
    g.sideways = false;
    const signature_side side{{12, 0, 15, 18}, {}};
    EXPECT_EQ(test::page_text(signature_page(in, g, side, {41, 0}, {43, 0}, 38)),
              "<</Type /Page /Parent 41 0 R /MediaBox [0 0 850.39 595.28] /TrimBox [0 0 850.39 595.28] "
              "/Resources <</Font <</Tpage "
              "38 0 R>> /XObject <</P12 12 0 R /P15 15 0 R /P18 18 0 R >>>> /Contents [43 0 R ]>>");
}

TEST(signature_lite, job_description_without_pageof) {
    auto in = lite_input(420, 595, 4, 2);
    in.file_name = "x[date].pdf";
    in.date = "05-03-2025";
    in.settings.job_desc = "Job [page]";
    const auto g = signature_sheet_geometry(in);
    EXPECT_EQ(signature_job_description(in, g, 1),
              "q 1 0 0 1 1700.079 11.339 cm  0 1 -1 0 0 0 cm \r1 1 1 1 k BT /Tpage 10 Tf 0 Tc 0 Tw 0 0 Td "
              "(Job 2)Tj ET Q\r");
    in.settings.job_desc = "[page] of [page] [pageof]";
    EXPECT_NE(signature_job_description(in, g, 2).find("(3 of [page] [pageof])Tj"), std::string::npos);
    in.settings.job_desc = "[filename]";
    EXPECT_NE(signature_job_description(in, g, 0).find("(x05-03-2025.pdf)Tj"), std::string::npos);
}

TEST(signature_lite, top_label_measures_the_cell_in_millimetres) {
    auto in = lite_input(419.53, 595.28, 2, 1);
    in.settings.rows = "1";
    const auto g = signature_sheet_geometry(in);
    EXPECT_EQ(signature_cell_labels(in, g, 1, 3),
              "\rBT /Tpage 8 Tf 0 Tc 0 Tw 5.669291 -8.503937 Td (Page 3)Tj ET\r"
              "\rBT /Tpage 8 Tf 0 Tc 0 Tw 5.669291 598.110236 Td (Page 3)Tj ET\r");
}

TEST(signature_lite, marks_of_the_first_cell_of_the_second_side) {
    auto in = lite_input(419.53, 595.28, 2, 2);
    in.settings.bleed = "3";
    in.settings.bleed_offset = "2";
    in.settings.bleed_length = "5";
    in.settings.inner = false;
    in.settings.section = true;
    in.margins = signature_mark_margins(in.settings, in.unit);
    in.margins.plm = in.margins.pbm = 10;
    in.side_count = 4;
    const auto g = signature_sheet_geometry(in);
    EXPECT_DOUBLE_EQ(g.pw, 148 / 25.4 * 72);
    EXPECT_DOUBLE_EQ(g.marker_step, 297.64);
    double marker = 0;
    const std::string t = signature_side_content(in, g, {{0, 0, 0, 0}, {}}, 1, marker, signature_labels({}));
    const std::string cell = t.substr(t.find("q 1 0 0 1 28.346457 28.346457 cm 0 0 0 1 K"));
    EXPECT_EQ(cell.substr(0, cell.find(" Q\r") + 3),
              "q 1 0 0 1 28.346457 28.346457 cm 0 0 0 1 K\r8.5 -5.67 m 8.5 -19.84 l s\r411.02 -5.67 m 411.02 "
              "-19.84 l s\r"
              "-5.67 8.5 m -19.84 8.5 l s\r-5.67 586.77 m -19.84 586.77 l s\r"
              "6 w 419.53 0 m 419.53 297.64 l s\r Q\r");
    // Offsets across the edge are written as every other number: 3 mm is -8.5.
    in.settings.bleed_offset = "3";
    in.margins = signature_mark_margins(in.settings, in.unit);
    in.margins.plm = in.margins.pbm = 10;
    EXPECT_NE(signature_side_content(in, g, {{0, 0, 0, 0}, {}}, 0, marker, signature_labels({}))
                  .find("8.5 -8.5 m 8.5 -22.68 l s\r"),
              std::string::npos);
}

// The two profiles of the one writer on the same cells write their numbers
// alike: the offsets across a cell edge and the top page label of a lite
// side are the full side's texts, to the byte.
TEST(signature_lite, offsets_and_top_labels_are_written_as_the_full_profile_writes_them) {
    auto lite = lite_input(283.46, 300, 2, 1);  // 100 x 105.83 mm cells
    lite.settings.rows = "1";
    lite.settings.bleed = "0";
    lite.settings.bleed_offset = lite.settings.bleed_length = "1";
    lite.settings.inner = false;
    lite.margins = signature_mark_margins(lite.settings, lite.unit);
    auto full = lite;
    full.lite = false;
    const auto lg = signature_sheet_geometry(lite), fg = signature_sheet_geometry(full);
    EXPECT_NE(signature_cell_labels(full, fg, 1, 3).find(" 5.669291 302.825197 Td"), std::string::npos);
    EXPECT_EQ(signature_cell_labels(lite, lg, 1, 3), signature_cell_labels(full, fg, 1, 3));
    double marker = 0;
    const signature_side side{{0, 0}, {}};
    const std::string lt = signature_side_content(lite, lg, side, 0, marker, signature_labels({}));
    const std::string ft = signature_side_content(full, fg, side, 0, marker, signature_labels({}));
    EXPECT_NE(ft.find("\r286.3 0 m 289.13 0 l s\r"), std::string::npos) << ft;
    EXPECT_EQ(lt, ft);
}

class fixed_clock final : public base::clock_port {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
    }
};

std::string lite_run(const std::string& pref_unit, std::string& unit_after) {
    app_state state;
    state.pref_unit = pref_unit;
    fixed_clock clock;
    signature_engine e(state, clock, true);
    apply_signature_line(e.settings(), "pageno~1|job_desc~Job [page] [date]|section~1", {});
    test::temp_folder dir;
    const auto in = dir / "job.pdf";
    test::write_bytes(in, test::simple_pdf(8));
    state.files = {in};
    test::recording_user_port user;
    test::recording_opener opener;
    const auto r = run_tool(signature_tool_description(), e, state, user, opener);
    EXPECT_EQ(r.written, 1);
    unit_after = state.pref_unit;
    const auto out = dir / "job_8 Portrait.pdf";
    EXPECT_QPDF_CHECK_OK(out);
    return test::read_bytes(out);
}

TEST(signature_lite, runs_alike_whatever_the_preferred_unit) {
    std::string unit_in, unit_mm;
    const std::string in_inches = lite_run("in", unit_in);
    const std::string in_mm = lite_run("mm", unit_mm);
    EXPECT_EQ(unit_in, "in");
    EXPECT_EQ(unit_mm, "mm");
    EXPECT_FALSE(in_inches.empty());
    EXPECT_EQ(in_inches, in_mm);
}

// A lite run records the "signature" step; replaying it, as the full
// window does, on a fresh copy of the input gives the same bytes, cut marks
// and page labels included, in every preferred unit.
class signature_lite_replay : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(signature_lite_replay, recorded_step_replays_to_the_same_file) {
    const auto [pref_unit, settings] = GetParam();
    app_state state;
    state.pref_unit = pref_unit;
    auto lite = make_signature_lite_engine(state);
    apply_signature_line(lite.engine->settings(), settings, {});
    test::temp_folder dir;
    const auto first = dir / "a.pdf";
    // A5 pages.
    const std::string source = test::simple_pdf(12, 419.53, 595.28);
    test::write_bytes(first, source);
    state.files = {first};
    test::recording_user_port user;
    user.answers = {true, true};
    test::recording_opener opener;
    ASSERT_EQ(run_tool(lite.description, *lite.engine, state, user, opener).written, 1);
    base::line_writer script;
    script.open(dir / "job.scr", false);
    lite.engine->write_script(script);
    const std::string recorded = script.text();
    ASSERT_EQ(recorded.rfind("signature\r\n", 0), 0u);
    const std::string line = recorded.substr(11, recorded.size() - 13);

    test::temp_folder again;
    const auto second = again / "a.pdf";
    test::write_bytes(second, source);
    // The full engine replays the step under the same preferred unit.
    app_state replaying;
    replaying.pref_unit = pref_unit;
    replaying.run_mode = "r";
    auto full = make_signature_engine(replaying);
    base::line_reader step;
    step.open_text(line);
    full.engine->load_script(step);
    replaying.files = {second};
    test::recording_user_port replay_user;
    replay_user.answers = {true, true};
    ASSERT_EQ(run_tool(full.description, *full.engine, replaying, replay_user, opener).written, 1);
    const std::string replayed = test::read_bytes(again / "a_8 Portrait.pdf");
    const std::string recorded_output = test::read_bytes(dir / "a_8 Portrait.pdf");
    EXPECT_QPDF_CHECK_OK(again / "a_8 Portrait.pdf");
    std::size_t at = 0;
    while (at < replayed.size() && at < recorded_output.size() && replayed[at] == recorded_output[at]) ++at;
    EXPECT_EQ(at, recorded_output.size())
        << "first difference: " << replayed.substr(at > 80 ? at - 80 : 0, 160) << "\n---\n"
        << recorded_output.substr(at > 80 ? at - 80 : 0, 160);
    EXPECT_EQ(replayed.size(), recorded_output.size());
}

INSTANTIATE_TEST_SUITE_P(
    units_and_marks, signature_lite_replay,
    ::testing::Values(std::pair{"mm", "section~1|job_desc~Job [page]|landscape~0"},
                      std::pair{"mm", "cut_marks~1|inner~1|bleed_offset~2|bleed_length~5|pageno~1"},
                      std::pair{"cm", "cut_marks~1|inner~1|bleed~3|pageno~1|section~1"},
                      std::pair{"in", "cut_marks~1|inner~0|bleed_offset~1.5|pageno~1|job_desc~Job"},
                      // Gaps typed with another unit's name, as the lite
                      // form keeps them.
                      std::pair{"in", "cut_marks~1|h_gap~2cm|v_gap~0.5in"}));

// The lite form works in millimetres; its step carries the lengths in the
// preferred unit, in which the full window replaying it reads them.
TEST(signature_lite, the_step_carries_lengths_in_the_preferred_unit) {
    app_state state;
    state.pref_unit = "in";
    auto lite = make_signature_lite_engine(state);
    auto& s = lite.engine->settings();
    s.sh_wd.clear();
    s.bleed = "0.00";
    s.bleed_length = s.bleed_offset = "1.00";
    test::temp_folder dir;
    base::line_writer script;
    script.open(dir / "job.scr", false);
    lite.engine->write_script(script);
    const std::string line = script.text();
    EXPECT_NE(line.find("|sh_wd~|"), std::string::npos) << line;
    // The exact length in inches, so the replay draws the same exact points
    // (0.04 in would be 2.88 pt for the run's 2.834646, and even 0.03937008
    // in is 2.834646 pt only to six decimals).
    EXPECT_NE(
        line.find("|bleed~0.00000000|bleed_length~0.03937007874015748|bleed_offset~0.03937007874015748|"),
        std::string::npos)
        << line;
    // The lite run itself keeps its millimetres.
    EXPECT_EQ(s.bleed_length.text(), "1.00");
}

}  // namespace
}  // namespace orvane
