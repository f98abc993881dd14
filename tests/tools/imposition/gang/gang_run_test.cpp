// The gang-up run over a file list, its settings line written,
// the step replayed through the headless tool table, and Work & Turn joined
// from memory.
#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "defaults/sheet_presets.h"
#include "geometry/colors.h"
#include "pdf/reader/reader_state.h"
#include "scripts/headless_host.h"
#include "scripts/replay.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/imposition/ups/ups_fixture.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using geometry::unit;

std::vector<std::string> names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.filename().string());
    return out;
}

TEST(gang_run, one_input_names_its_file) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(3));
    test::recording_user_port user;
    const auto run = run_gang(gang_settings{}, {dir / "a.pdf"}, unit::mm, {}, user);
    EXPECT_EQ(names(run.outputs), (std::vector<std::string>{"a_gang_height.pdf"}));
    EXPECT_EQ(run.summary, "Ganged up file a_gang_height.pdf created.");
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(), run.summary);
    EXPECT_QPDF_CHECK_OK(dir / "a_gang_height.pdf");
}

// The button shows each writer's steps in turn, and the file field is empty
// once the run is over, whether it ended normally or on an odd page count.
TEST(gang_run, captions_show_the_layout_step_and_the_field_ends_empty) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(2));
    test::write_bytes(dir / "b.pdf", test::coloured_pages(3));
    test::recording_user_port user;
    run_gang(gang_settings{}, {dir / "a.pdf"}, unit::mm, {}, user);
    const auto& c = user.captions;
    const auto at = [&](const char* caption) { return std::find(c.begin(), c.end(), caption) - c.begin(); };
    ASSERT_LT(at("Generating Gang Up details."), static_cast<std::ptrdiff_t>(c.size()));
    EXPECT_LT(at("Writing objects"), at("Generating Gang Up details."));
    EXPECT_EQ(at("Generating Gang Up details.") + 1, at("Creating Ups"));
    EXPECT_LT(at("Creating Ups"), at("Writing Cross Reference Table"));
    ASSERT_FALSE(user.file_names.empty());
    EXPECT_EQ(user.file_names.back(), "");

    gang_settings two_sided;
    two_sided.frontback = true;
    test::recording_user_port odd;
    run_gang(two_sided, {dir / "b.pdf"}, unit::mm, {}, odd);
    ASSERT_FALSE(odd.file_names.empty());
    EXPECT_EQ(odd.file_names.back(), "");
}

TEST(gang_run, three_inputs_front_and_back_give_six_files) {
    test::temp_folder dir;
    std::vector<fs::path> inputs;
    for (const char* n : {"a.pdf", "b.pdf", "c.pdf"}) {
        test::write_bytes(dir / n, test::coloured_pages(4));
        inputs.push_back(dir / n);
    }
    gang_settings s;
    s.frontback = true;
    test::recording_user_port user;
    const auto run = run_gang(s, inputs, unit::mm, {}, user);
    EXPECT_EQ(names(run.outputs),
              (std::vector<std::string>{"a_gang_height_front.pdf", "a_gang_height_back.pdf",
                                        "b_gang_height_front.pdf", "b_gang_height_back.pdf",
                                        "c_gang_height_front.pdf", "c_gang_height_back.pdf"}));
    // Both sides go to press: the run says how the sheet goes back.
    EXPECT_EQ(run.summary, "3 ganged files created.\rTurn over the side edge.");
}

TEST(gang_run, an_odd_second_input_stops_after_the_first_files) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(2));
    test::write_bytes(dir / "b.pdf", test::coloured_pages(7));
    test::write_bytes(dir / "c.pdf", test::coloured_pages(2));
    gang_settings s;
    s.turn = true;
    test::recording_user_port user;
    bool stopped = false;
    const auto run = run_gang(s, {dir / "a.pdf", dir / "b.pdf", dir / "c.pdf"}, unit::mm, {}, user, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(names(run.outputs),
              (std::vector<std::string>{"a_gang_height_front.pdf", "a_gang_height_back.pdf"}));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], "b.pdf does not have even number of pages.");
    EXPECT_FALSE(fs::exists(dir / "c_gang_height_front.pdf"));
    // Front alone takes the odd file.
    s.turn = false;
    const auto single = run_gang(s, {dir / "b.pdf"}, unit::mm, {}, user);
    EXPECT_EQ(single.outputs.size(), 1u);
}

TEST(gang_run, the_last_input_failing_still_reports_the_files_written) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(2));
    test::write_bytes(dir / "bad.pdf", "not a pdf");
    test::recording_user_port user;
    const auto run = run_gang(gang_settings{}, {dir / "a.pdf", dir / "bad.pdf"}, unit::mm, {}, user);
    // The file refused is told as not written, never counted.
    EXPECT_EQ(run.summary, "Ganged up file a_gang_height.pdf created.\r1 of the 2 files was not written.");
    EXPECT_EQ(run.outputs.size(), 1u);
}

TEST(gang_run, a_back_file_that_cannot_be_written_is_no_output) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(2));
    // A folder stands where the back file would go.
    fs::create_directory(dir / "a_gang_height_back.pdf");
    gang_settings s;
    s.frontback = true;
    test::recording_user_port user;
    const auto run = run_gang(s, {dir / "a.pdf"}, unit::mm, {}, user);
    EXPECT_EQ(names(run.outputs), std::vector<std::string>{"a_gang_height_front.pdf"});
    EXPECT_EQ(run.summary, "Ganged up file a_gang_height_front.pdf created.");
    EXPECT_TRUE(fs::is_directory(dir / "a_gang_height_back.pdf"));
    EXPECT_QPDF_CHECK_OK(dir / "a_gang_height_front.pdf");
}

// Pages larger than the sheet, or a size-wise top margin that leaves less
// room than a page takes: the layout places no page, so the run writes nothing and
// says so, in every packing and side. An earlier output stays as it was,
// and no "created" is reported.
TEST(gang_run, a_run_that_places_no_page_is_refused_and_keeps_the_earlier_output) {
    test::pdf_builder large;
    for (int i = 0; i < 4; ++i) {
        test::page_spec p;
        p.media = test::box{0, 0, 2000, 2000};
        large.add_page(p);
    }
    struct case_ {
        gang_type type;
        bool frontback, turn;
        std::string top_margin;
        std::string output;
        std::string named;  // the files the message says were not written
    };
    const std::vector<case_> cases = {
        {gang_type::height_wise, false, false, "", "a_gang_height.pdf", "a_gang_height.pdf was"},
        {gang_type::width_wise, false, false, "", "a_gang_width.pdf", "a_gang_width.pdf was"},
        {gang_type::size_wise, false, false, "", "a_gang_size.pdf", "a_gang_size.pdf was"},
        {gang_type::height_wise, true, false, "", "a_gang_height_front.pdf",
         "a_gang_height_front.pdf and a_gang_height_back.pdf were"},
        {gang_type::width_wise, false, true, "", "a_gang_width_front.pdf",
         "a_gang_width_front.pdf and a_gang_width_back.pdf were"},
        {gang_type::size_wise, false, false, "400", "a_gang_size.pdf", "a_gang_size.pdf was"},
        {gang_type::size_wise, true, false, "400", "a_gang_size_front.pdf",
         "a_gang_size_front.pdf and a_gang_size_back.pdf were"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output + " " + c.top_margin);
        test::temp_folder dir;
        test::write_bytes(dir / "a.pdf", c.top_margin.empty() ? large.build() : test::coloured_pages(4));
        const std::string earlier = "%PDF-1.4 an earlier output";
        test::write_bytes(dir / c.output, earlier);
        gang_settings s;
        s.type = c.type;
        s.frontback = c.frontback;
        s.turn = c.turn;
        s.top_margin = c.top_margin;
        test::recording_user_port user;
        const auto run = run_gang(s, {dir / "a.pdf"}, unit::mm, {}, user);
        EXPECT_TRUE(run.outputs.empty());
        EXPECT_EQ(run.summary, "");
        EXPECT_EQ(user.messages, std::vector<std::string>{"No page of a.pdf fits on the sheet, so " +
                                                          c.named + " not written."});
        EXPECT_EQ(test::read_bytes(dir / c.output).substr(0, 100), earlier);
        EXPECT_FALSE(fs::exists(dir / "a_gang_height_back.pdf"));
        EXPECT_FALSE(fs::exists(dir / "a_gang_width_back.pdf"));
        EXPECT_FALSE(fs::exists(dir / "a_gang_size_back.pdf"));
    }
}

// A page the page tree lists twice is placed from its one form object,
// which each sheet names once (a name given twice is a duplicated key), in
// every packing, one-sided and two-sided.
TEST(gang_run, a_page_listed_twice_is_named_once) {
    test::pdf_builder b;
    for (int k = 0; k < 4; ++k) {
        test::page_spec p;
        p.media = test::box{0, 0, 255.12, 155.91};
        b.add_page(p);
    }
    std::string bytes = b.build();
    const auto kid = [](int n) { return std::to_string(n) + " 0 R "; };
    const auto& n = b.page_numbers();
    ASSERT_EQ(std::to_string(n[0]).size(), std::to_string(n[1]).size());
    const std::string tree = "/Kids [" + kid(n[0]) + kid(n[1]);
    const auto at = bytes.find(tree);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, tree.size(), "/Kids [" + kid(n[0]) + kid(n[0]));
    // Its resource name, whatever number the output gives its form.
    const std::regex name("/P" + std::to_string(n[0]) + " [0-9]+ 0 R");
    // The second listing is a page of its own, under the first name the
    // reader gives apart from the file's numbers.
    const std::string copy = std::to_string(pdf::first_read_name);
    for (const gang_type type : {gang_type::height_wise, gang_type::width_wise, gang_type::size_wise}) {
        for (const bool two_sided : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(type)) + (two_sided ? " Front & Back" : ""));
            test::temp_folder dir;
            test::write_bytes(dir / "twice.pdf", bytes);
            gang_settings s;
            s.type = type;
            s.frontback = two_sided;
            test::recording_user_port user;
            const auto run = run_gang(s, {dir / "twice.pdf"}, unit::mm, {}, user);
            ASSERT_EQ(run.outputs.size(), two_sided ? 2u : 1u) << run.summary;
            std::size_t drawn = 0, named = 0;
            for (const auto& out : run.outputs) {
                EXPECT_QPDF_CHECK_OK(out);
                const std::string written = test::read_bytes(out);
                // A sheet names the forms it draws: the first listing on
                // the one-sided sheet and on the front, never on the back.
                named += static_cast<std::size_t>(std::distance(
                    std::sregex_iterator(written.begin(), written.end(), name), std::sregex_iterator()));
                for (const std::string& draw : {"/P" + std::to_string(n[0]) + " Do", "/P" + copy + " Do"})
                    for (auto d = written.find(draw); d != std::string::npos; d = written.find(draw, d + 1))
                        ++drawn;
            }
            // Both places draw it, the second as its copy: the first and
            // second page of a one-sided sheet, the front and its back of a
            // two-sided run.
            EXPECT_EQ(drawn, 2u);
            EXPECT_EQ(named, 1u);
        }
    }
}

// Pages of 100 by 140 mm: nine fit on the sheet, the rest are named as one
// range. Oversized pages between them break the runs, and the list is cut
// after a few lines with a count; a run over many files names a few sheets
// and counts the rest. Every message stays a few lines long.
TEST(gang_run, the_left_off_message_gives_ranges_and_is_cut_with_a_count) {
    test::temp_folder dir;
    test::write_bytes(dir / "long.pdf", test::coloured_pages(1000));
    test::recording_user_port user;
    const auto run = run_gang(gang_settings{}, {dir / "long.pdf"}, unit::mm, {}, user);
    ASSERT_EQ(run.outputs.size(), 1u);
    EXPECT_EQ(run.summary,
              "Ganged up file long_gang_height.pdf created.\rThese pages do not fit on the sheet of "
              "long_gang_height.pdf and were left off: 10\xE2\x80\x93"
              "1000.");

    // Every second page is larger than the sheet.
    test::pdf_builder b;
    for (int i = 0; i < 400; ++i) {
        test::page_spec p;
        const double side = i % 2 == 0 ? 100 : 2000;
        p.media = test::box{0, 0, side, side};
        b.add_page(p);
    }
    test::write_bytes(dir / "mixed.pdf", b.build());
    test::recording_user_port mixed_user;
    const auto mixed = run_gang(gang_settings{}, {dir / "mixed.pdf"}, unit::mm, {}, mixed_user);
    ASSERT_EQ(mixed.outputs.size(), 1u);
    EXPECT_NE(mixed.summary.find("were left off: 2, 4, 6, "), std::string::npos) << mixed.summary;
    EXPECT_NE(mixed.summary.find(" more."), std::string::npos) << mixed.summary;
    EXPECT_LT(mixed.summary.size(), 320u) << mixed.summary;

    // Seven files, each with one page too large for the sheet.
    std::vector<fs::path> inputs;
    for (int k = 0; k < 7; ++k) {
        test::pdf_builder one;
        for (const double side : {100.0, 2000.0}) {
            test::page_spec p;
            p.media = test::box{0, 0, side, side};
            one.add_page(p);
        }
        inputs.push_back(dir / ("f" + std::to_string(k) + ".pdf"));
        test::write_bytes(inputs.back(), one.build());
    }
    test::recording_user_port many_user;
    const auto many = run_gang(gang_settings{}, inputs, unit::mm, {}, many_user);
    ASSERT_EQ(many.outputs.size(), 7u);
    EXPECT_EQ(many.summary,
              "7 ganged files created."
              "\rThese pages do not fit on the sheet of f0_gang_height.pdf and were left off: 2."
              "\rThese pages do not fit on the sheet of f1_gang_height.pdf and were left off: 2."
              "\rThese pages do not fit on the sheet of f2_gang_height.pdf and were left off: 2."
              "\rThese pages do not fit on the sheet of f3_gang_height.pdf and were left off: 2."
              "\rThese pages do not fit on the sheet of f4_gang_height.pdf and were left off: 2."
              "\rPages were also left off 2 more sheets.");
    ASSERT_FALSE(many_user.messages.empty());
    EXPECT_EQ(many_user.messages.back(), many.summary);
}

TEST(gang_run, work_and_turn_lays_both_sides_on_half_the_width) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(2));
    gang_settings s;
    s.turn = true;
    test::recording_user_port user;
    const auto run = run_gang(s, {dir / "a.pdf"}, unit::mm, {}, user);
    ASSERT_EQ(run.outputs.size(), 2u);
    for (const auto& f : run.outputs) {
        const auto sizes = test::pdfinfo_page_sizes(f);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width, 453.54, 0.01);  // 160.00 mm
    }
    EXPECT_EQ(s.sh_wd, "320.00");
    EXPECT_EQ(s.prt_wd, "315.00");
}

TEST(gang_step, the_settings_line) {
    gang_settings s;
    EXPECT_EQ(
        gang_settings_line(s).text(),
        "set_names~0|unit~0|sh_wd~320.00|sh_ht~475.00|prt_wd~315.00|prt_ht~450.00|bleed~0.00|"
        "bleed_length~1.00|bleed_offset~1.00|cut_color_picker~0|cut_mark_color~0 0 0 1|job_desc~|"
        "job_desc_size~10|plate_desc~|plate_desc_size~36|xg~0.00|yg~0.00|left_margin~|top_margin~|front~1|"
        "back~0|frontback~0|turn~0|cut_mark~0|color_strip~0|gang_type~0,1,0|plate_names~None|c_strip~0|"
        "top_strip~0");
}

TEST(gang_step, a_replayed_step_writes_the_same_bytes) {
    test::temp_folder dir;
    test::write_bytes(dir / "a.pdf", test::coloured_pages(4));
    gang_settings s;
    s.frontback = true;
    s.cut_mark = true;
    s.xg = "3.00";
    s.type = gang_type::width_wise;
    test::recording_user_port user;
    const auto direct = run_gang(s, {dir / "a.pdf"}, unit::mm, {}, user);
    ASSERT_EQ(direct.outputs.size(), 2u);
    std::vector<std::string> bytes;
    for (const auto& f : direct.outputs) bytes.push_back(test::read_bytes(f));
    for (const auto& f : direct.outputs) fs::remove(f);

    app_state state;
    state.pref_unit = "mm";
    state.run_mode = "r";
    state.files = {dir / "a.pdf"};
    const auto tools = tools::builtin_tools();
    scripts::headless_host host(tools, user);
    host.show_tool_step("gang", gang_settings_line(s).text(), state);
    ASSERT_EQ(names(state.files), names(direct.outputs));
    for (std::size_t k = 0; k < bytes.size(); ++k) EXPECT_EQ(test::read_bytes(state.files[k]), bytes[k]) << k;
}

TEST(gang_step, work_and_turn_outside_scripts_ends_with_the_joined_sheet) {
    test::temp_folder dir;
    const fs::path scripts = dir / "scripts";
    fs::create_directories(scripts);
    test::write_bytes(dir / "report.pdf", test::coloured_pages(2));
    gang_settings s;
    s.turn = true;
    app_state state;
    state.pref_unit = "mm";
    state.scripts_folder = scripts;
    test::recording_user_port user;
    const auto run = run_gang_step(gang_settings_line(s), {dir / "report.pdf"}, state, user);
    EXPECT_EQ(names(run.outputs), (std::vector<std::string>{"report_gang_height_front_Combined_joined.pdf"}));
    EXPECT_TRUE(fs::is_empty(scripts));
    ASSERT_EQ(run.outputs.size(), 1u);
    EXPECT_QPDF_CHECK_OK(run.outputs[0]);
    const auto sizes = test::pdfinfo_page_sizes(run.outputs[0]);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 2 * 453.54, 0.05);
    // The front sheet (page 1, red) at the left, the back sheet (page 2,
    // green) at the right, each inside its own half: turned over sideways,
    // the back lies behind the front. The blank margins centre the 100 x
    // 140 mm page on its half's print area (2.5 mm to the joint at 160 mm):
    // 31.25 to 131.25 mm across, 167.5 to 307.5 mm up, its back 188.75 to
    // 288.75 mm across.
    const auto shown = test::render_page(run.outputs[0], 1);
    ASSERT_TRUE(shown.has_value());
    const double mm = 72 / 25.4;
    const auto left = shown->at_point(33 * mm, 170 * mm);
    const auto right = shown->at_point((320 - 33) * mm, 170 * mm);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 60);
    EXPECT_LT(right.r, 60);
    EXPECT_GT(right.g, 150);
    EXPECT_TRUE(test::is_white(shown->at_point(29.5 * mm, 170 * mm)));
    EXPECT_TRUE(test::is_white(shown->at_point((320 - 29.5) * mm, 170 * mm)));
    EXPECT_TRUE(test::is_white(shown->at_point(33 * mm, 165.5 * mm)));
    EXPECT_TRUE(test::is_white(shown->at_point(160 * mm, 237.5 * mm)));
    EXPECT_EQ(state.files, run.outputs);
}

// Inside a script the halves stay the front and back files, and the run's
// message says so; outside one they are joined and the message does not.
TEST(gang_step, a_scripted_work_and_turn_says_it_writes_the_halves_only) {
    for (const char* mode : {"r", "n", ""}) {
        SCOPED_TRACE(mode);
        test::temp_folder dir;
        fs::create_directories(dir / "scripts");
        test::write_bytes(dir / "report.pdf", test::coloured_pages(2));
        gang_settings s;
        s.turn = true;
        app_state state;
        state.pref_unit = "mm";
        state.scripts_folder = dir / "scripts";
        state.run_mode = mode;
        test::recording_user_port user;
        const auto run = run_gang_step(gang_settings_line(s), {dir / "report.pdf"}, state, user);
        ASSERT_FALSE(user.messages.empty());
        const std::string summary =
            "Ganged up files report_gang_height_front.pdf and report_gang_height_back.pdf created.\r"
            "Turn over the side edge.";
        if (*mode) {
            EXPECT_EQ(names(run.outputs), (std::vector<std::string>{"report_gang_height_front.pdf",
                                                                    "report_gang_height_back.pdf"}));
            EXPECT_EQ(user.messages.front(), summary +
                                                 "\rIn a script Work & Turn writes the front and back files "
                                                 "only: they are not joined into one file.");
        } else {
            EXPECT_EQ(names(run.outputs),
                      (std::vector<std::string>{"report_gang_height_front_Combined_joined.pdf"}));
            EXPECT_EQ(user.messages.front(), summary);
        }
    }
}

TEST(gang_step, work_and_turn_from_memory_writes_what_the_saved_script_writes) {
    // The follow-up replays its four lines from memory; a copy of them saved
    // as a script and run by name gives the same files, byte for byte.
    test::temp_folder dir;
    const fs::path scripts = dir / "scripts";
    fs::create_directories(scripts);
    for (const char* side : {"memory", "saved"}) {
        fs::create_directories(dir / side);
        test::write_bytes(dir / side / "report.pdf", test::coloured_pages(4));
    }
    gang_settings s;
    s.turn = true;
    s.cut_mark = true;
    std::vector<std::string> joined;
    for (const char* side : {"memory", "saved"}) {
        test::recording_user_port user;
        const auto run = run_gang(s, {dir / side / "report.pdf"}, unit::mm, {}, user);
        ASSERT_EQ(run.outputs.size(), 2u);
        app_state state;
        state.pref_unit = "mm";
        state.scripts_folder = scripts;
        const auto tools = tools::builtin_tools();
        scripts::headless_host host(tools, user);
        if (std::string(side) == "memory") {
            gang_work_and_turn(run.outputs, state, host);
            EXPECT_TRUE(fs::is_empty(scripts));
        } else {
            test::write_bytes(scripts / "temp.sts", std::string(gang_work_and_turn_script));
            state.files = run.outputs;
            scripts::execute_script("temp", state, host, user);
        }
        EXPECT_TRUE(state.run_mode.empty());
        ASSERT_EQ(names(state.files),
                  (std::vector<std::string>{"report_gang_height_front_Combined_joined.pdf"}));
        joined.push_back(test::read_bytes(state.files[0]));
        EXPECT_EQ(test::read_bytes(dir / side / "report_gang_height_front_Combined.pdf").empty(), false);
    }
    EXPECT_EQ(joined[0], joined[1]);
}

}  // namespace
}  // namespace orvane
