// A recorded step replays to the output of the run that recorded it. Each
// case sets a tool as a user would (through its form's rules, in the order
// the window allows), runs it with the recorder on, then replays the step it
// recorded in a fresh application, as a script on another machine does, and
// compares every file the two runs leave, byte for byte, in mm, cm and in.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "base/text_streams.h"
#include "frame/run_modes.h"
#include "images/jpeg_fixtures.h"
#include "scripts/headless_host.h"
#include "scripts/replay.h"
#include "state/app_state.h"
#include "support/copy_tool.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/album/album_engine.h"
#include "tools/imposition/centre_pin/centre_pin_engine.h"
#include "tools/imposition/gang/gang_tool.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/imposition/signatures/signature_form.h"
#include "tools/imposition/signatures/signature_settings.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/marks/opa_marks/opa_marks_engine.h"
#include "tools/pages/shapes/shapes_engine.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using files = std::map<std::string, std::string>;

const char* const units[] = {"mm", "cm", "in"};

// A plate preset of this machine's defaults, for the tools that place their
// sheets on one.
const std::vector<std::string> plate_names{"Big"};
const std::vector<std::string> plate_values{
    "Big:type:plate\rBig:pref_unit:mm\rBig:pl_wd:1030\rBig:pl_ht:790\rBig:pl_o:20\rBig:pl_g:10"};

// Every file in `dir` but the inputs and the recorded script.
files outputs_in(const fs::path& dir, const std::vector<std::string>& inputs) {
    files out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == "rec.sts" || std::find(inputs.begin(), inputs.end(), name) != inputs.end()) continue;
        out[name] = test::read_bytes(e.path());
    }
    return out;
}

void remove_outputs(const fs::path& dir, const std::vector<std::string>& inputs) {
    for (const auto& [name, bytes] : outputs_in(dir, inputs)) fs::remove(dir / name);
}

// The settings line the recorder wrote for `word`.
std::string recorded_line(app_state& recording, const std::string& word) {
    const auto lines = base::split_lines(recording.script_file_out.text());
    if (lines.size() < 2 || lines[0] != word) return "(no step " + word + " recorded)";
    return lines[1];
}

// Replays `line` as a script does, in a fresh application under `unit`, on
// `inputs` (in `dir`), with the presets of `presets`: the step's own unit
// item, not the preferred unit, says what its lengths are.
files replayed(const std::string& word, const std::string& line, const std::string& unit, const fs::path& dir,
               const std::vector<std::string>& inputs, const app_state& presets) {
    remove_outputs(dir, inputs);
    static const scripts::tool_registry tools = tools::builtin_tools();
    test::temp_folder scripts_folder;
    test::write_bytes(scripts_folder.path() / "again.sts", word + "\r\n" + line + "\r\n");
    app_state state;
    state.pref_unit = unit;
    state.scripts_folder = scripts_folder.path();
    state.default_plate_name = presets.default_plate_name;
    state.default_plate_val = presets.default_plate_val;
    for (const std::string& name : inputs) state.files.push_back(dir / name);
    test::recording_user_port user;
    scripts::headless_host host(tools, user);
    scripts::script_runner runner(state, host, user);
    runner.replay("again");
    EXPECT_EQ(state.pref_unit, unit) << "the replay leaves the preferred unit as it found it";
    return outputs_in(dir, inputs);
}

// The same run by the headless runner (orvane_bench run), which has no
// preferred unit and no presets.
files run_headless(const std::string& word, const std::string& line, const fs::path& dir,
                   const std::vector<std::string>& inputs) {
    remove_outputs(dir, inputs);
    static const scripts::tool_registry tools = tools::builtin_tools();
    std::vector<fs::path> paths;
    for (const std::string& name : inputs) paths.push_back(dir / name);
    test::recording_user_port user;
    scripts::run_step_on_each(tools, word, line, paths, user);
    return outputs_in(dir, inputs);
}

void expect_same(const files& recorded, const files& again, const std::string& what) {
    ASSERT_FALSE(recorded.empty()) << what << ": the recorded run wrote nothing";
    ASSERT_EQ(again.size(), recorded.size()) << what;
    for (const auto& [name, bytes] : recorded) {
        const auto it = again.find(name);
        ASSERT_NE(it, again.end()) << what << ": the replay wrote no " << name;
        EXPECT_TRUE(it->second == bytes) << what << ": " << name << " differs";
    }
}

// A tool run by the frame: made as its window makes it, set by `set`, run
// on a `pages`-page A4 file with the recorder on, then replayed.
// `check`, when given, reads the replayed outputs in their folder.
template <typename Make, typename Set>
void expect_frame_replay(const std::string& word, Make make, Set set, int pages = 4,
                         const std::function<void(const fs::path&)>& check = {}, bool headless = true) {
    for (const char* unit : units) {
        SCOPED_TRACE(std::string(word) + " under " + unit);
        test::temp_folder dir;
        test::write_bytes(dir.path() / "job.pdf", test::simple_pdf(pages));
        app_state recording;
        recording.pref_unit = unit;
        recording.run_mode = scripts::run_mode_recording;
        recording.script_file_out.open(dir.path() / "rec.sts", false);
        auto tool = make(recording);
        set(*tool.engine);
        recording.files = {dir.path() / "job.pdf"};
        test::recording_user_port user;
        test::recording_opener opener;
        run_tool(tool.description, *tool.engine, recording, user, opener);
        const files recorded = outputs_in(dir.path(), {"job.pdf"});
        const std::string line = recorded_line(recording, word);
        std::string said;
        for (const std::string& m : user.messages) said += "\n  said: " + m;
        EXPECT_NE(line.find(std::string("|pref_unit~") + unit), std::string::npos) << line;
        for (const char* preferred : units) {
            SCOPED_TRACE(std::string("replayed under ") + preferred);
            expect_same(recorded, replayed(word, line, preferred, dir.path(), {"job.pdf"}, recording),
                        line + said);
        }
        if (headless) expect_same(recorded, run_headless(word, line, dir.path(), {"job.pdf"}), line + said);
        if (check) check(dir.path());
    }
}

TEST(RecordedSteps, SingleCopyCarriesItsMarksColoursAndPageNumbers) {
    expect_frame_replay("single_copy", make_single_copy_engine, [](single_copy_engine& e) {
        auto f = e.form();
        f.set_rows("1");
        f.set_columns("1");
        f.set_page_number(true);
        f.set_back_color("Cyan");
        f.set_job_color("Magenta");
        e.settings().r_mark = true;
        e.settings().top_strip = true;
        e.settings().job_desc = "Job";
    });
}

TEST(RecordedSteps, MultipleCopiesCarriesItsSizeFitMarksAndColours) {
    expect_frame_replay("ups", make_ups_engine, [](ups_engine& e) {
        auto f = e.form();
        f.set_rows("2");
        f.set_columns("2");
        f.set_auto_size(true);
        f.set_fit_page(true);
        f.set_job_color("Yellow");
        e.settings().r_mark = true;
        e.settings().top_strip = true;
        e.settings().job_desc = "Job";
    });
}

// A4 pages fit twice on the sheet only turned, and a turned sheet takes no
// back side: the run names its file for "Back Side" and then unticks it. The
// step carries the box as the run began, so the replay names its file the
// same.
TEST(RecordedSteps, MultipleCopiesKeepTheNameOfABackSideTheRunDrops) {
    expect_frame_replay("ups", make_ups_engine, [](ups_engine& e) {
        ASSERT_TRUE(e.settings().auto_rotate);
        e.settings().back_side = true;
    });
}

// The plate chosen from this machine's presets, its boxes as left and its
// description typed: the replay places the sheet on the same plate and draws
// the same side lay marks, outline and text. With the outline and the side
// mark unticked after the choice, the boxes' own values are carried, not the
// ones choosing the plate ticks.
TEST(RecordedSteps, MultipleCopiesCarriesItsPlate) {
    for (const bool outline : {true, false}) {
        SCOPED_TRACE(outline ? "outline ticked" : "outline and side mark unticked");
        expect_frame_replay(
            "ups",
            [](app_state& state) {
                state.default_plate_name = plate_names;
                state.default_plate_val = plate_values;
                return make_ups_engine(state);
            },
            [outline](ups_engine& e) {
                auto f = e.form();
                f.select_plate(1);
                ASSERT_EQ(e.settings().plate_name, "Big");
                e.settings().side_lay = true;
                e.settings().sheet_outline = outline;
                e.settings().r_mark = outline;
                e.settings().plate_desc = "Plate [page] of [filename]";
                e.settings().plate_desc_size = "24";
            },
            4,
            [](const fs::path& dir) {
                const fs::path out = dir / "job_ups.pdf";
                EXPECT_QPDF_CHECK_OK(out);
                // The sheet is the plate's, 1030 x 790 mm.
                const auto sizes = test::pdfinfo_page_sizes(out);
                ASSERT_FALSE(sizes.empty());
                EXPECT_NEAR(sizes[0].width, 1030 / 25.4 * 72, 1);
                const auto text = test::run_program({"pdftotext", out.string(), "-"});
                EXPECT_NE(text.output.find("1 of job.pdf"), std::string::npos) << text.output;
            },
            false);  // the headless runner has no plates
    }
}

TEST(RecordedSteps, SignaturesCarryTheirGapsPrintAreaAndJobColour) {
    for (const bool lite : {false, true}) {
        SCOPED_TRACE(lite ? "lite" : "full");
        expect_frame_replay(
            "signature", lite ? make_signature_lite_engine : make_signature_engine,
            [](signature_engine& e) {
                auto& s = e.settings();
                const auto names = signature_template_names();
                const auto it = std::find(names.begin(), names.end(), "16 Portrait (8 + 8)");
                ASSERT_NE(it, names.end());
                choose_signature_template(s, static_cast<int>(it - names.begin()), e.unit());
                s.h_gap = "0.5";
                s.v_gap = "0.25";
                s.job_color_picker = 3;
                s.job_color = "0 1 0 0";
                s.job_desc = "Job";
            },
            16);
    }
}

// A template keeps its section gaps in millimetres: "16 Portrait (8 + 8)"
// gives the same sheet in every unit, named by a line recorded before the
// gaps were carried as by a run that chose it in the full form's unit.
TEST(RecordedSteps, SignatureTemplateGapsAreTheSameLengthInEveryUnit) {
    const auto names = signature_template_names();
    const auto it = std::find(names.begin(), names.end(), "16 Portrait (8 + 8)");
    ASSERT_NE(it, names.end());
    const int row = static_cast<int>(it - names.begin());
    // The cut marks are named as the millimetres they are: the block's
    // margins hold them beside the gaps, and a line that leaves them out
    // takes the engine's "1.00" in the unit of the moment.
    const std::string old_line =
        "signature_type~" + std::to_string(row) + "|bleed_length~1mm|bleed_offset~1mm";
    std::vector<test::page_size> in_mm;
    for (const char* unit : units) {
        SCOPED_TRACE(unit);
        test::temp_folder dir;
        test::write_bytes(dir.path() / "job.pdf", test::simple_pdf(16));
        app_state recording;
        recording.pref_unit = unit;
        recording.run_mode = scripts::run_mode_recording;
        recording.script_file_out.open(dir.path() / "rec.sts", false);
        auto tool = make_signature_engine(recording);
        choose_signature_template(tool.engine->settings(), row, tool.engine->unit());
        // Cut marks of 1 mm in every unit, as the form opens them.
        const auto one_mm = geometry::held_length::converted(1, geometry::unit::mm, tool.engine->unit());
        tool.engine->settings().bleed_length = tool.engine->settings().bleed_offset = one_mm;
        recording.files = {dir.path() / "job.pdf"};
        test::recording_user_port user;
        test::recording_opener opener;
        run_tool(tool.description, *tool.engine, recording, user, opener);
        const files recorded = outputs_in(dir.path(), {"job.pdf"});
        ASSERT_EQ(recorded.size(), 1u);
        const fs::path out = dir.path() / recorded.begin()->first;
        const auto sizes = test::pdfinfo_page_sizes(out);
        ASSERT_FALSE(sizes.empty());
        if (in_mm.empty()) in_mm = sizes;
        auto expect_mm_sheet = [&](const std::vector<test::page_size>& got, const std::string& what) {
            ASSERT_EQ(got.size(), in_mm.size()) << what;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_DOUBLE_EQ(got[i].width, in_mm[i].width) << what << " page " << i + 1;
                EXPECT_DOUBLE_EQ(got[i].height, in_mm[i].height) << what << " page " << i + 1;
            }
        };
        expect_mm_sheet(sizes, "recorded");
        const std::string line = recorded_line(recording, "signature");
        expect_same(recorded, replayed("signature", line, unit, dir.path(), {"job.pdf"}, recording), line);
        replayed("signature", old_line, unit, dir.path(), {"job.pdf"}, recording);
        expect_mm_sheet(test::pdfinfo_page_sizes(out), old_line);
    }
}

TEST(RecordedSteps, SignaturesPlaceTheirSheetOnTheRecordedPlate) {
    expect_frame_replay(
        "signature",
        [](app_state& state) {
            state.default_plate_name = plate_names;
            state.default_plate_val = plate_values;
            return make_signature_engine(state);
        },
        [](signature_engine& e) {
            std::string unit = geometry::unit_text(e.unit());
            signature_view view;
            signature_form form(e.settings(), e.plate(), view, unit, false,
                                {nullptr, nullptr, &plate_names, &plate_values});
            form.open();
            form.select_plate(1);
            ASSERT_TRUE(e.plate().chosen);
        },
        8,
        [](const fs::path& dir) {
            // The sheet is the plate's, 1030 x 790 mm.
            const auto sizes = test::pdfinfo_page_sizes(dir / "job_8 Portrait.pdf");
            ASSERT_FALSE(sizes.empty());
            EXPECT_NEAR(sizes[0].width, 1030 / 25.4 * 72, 1);
        },
        false);  // the headless runner has no plates
}

TEST(RecordedSteps, CentrePinKeepsLastPageRotateTickedAfterCustomSections) {
    expect_frame_replay(
        "centre_pin", make_centre_pin_engine,
        [](centre_pin_engine& e) {
            auto f = e.form();
            f.set_hor_member(1, true);
            f.set_custom_sec("1x8,2x4");
            f.set_last_rotate(true);
            ASSERT_TRUE(e.settings().last_rotate);
        },
        16);
}

// The replay marks what the recording marked, and that is the pages chosen:
// rendered, pages 1 and 3 carry more ink than their input pages, pages 2
// and 4 look exactly as their input pages do.
TEST(RecordedSteps, OpaMarksMarkOnlyTheSelectedPages) {
    expect_frame_replay(
        "opa_marks", make_opa_marks_engine, [](opa_marks_engine& e) { e.settings().ex_pages = "1,3"; }, 4,
        [](const fs::path& dir) {
            const fs::path out = dir / "job_opa.pdf";
            EXPECT_QPDF_CHECK_OK(out);
            for (int page = 1; page <= 4; ++page) {
                const auto marked = test::render_page(out, page, 36);
                const auto plain = test::render_page(dir / "job.pdf", page, 36);
                ASSERT_TRUE(marked && plain) << page;
                if (page == 1 || page == 3)
                    EXPECT_GT(marked->inked_pixels(), plain->inked_pixels()) << page;
                else
                    EXPECT_EQ(marked->pixels, plain->pixels) << page;
            }
        });
}

// Underscores typed into Text cells: "ORDER_NO" prints on one line and a
// Code 128 "AB_12" scans as one symbol, after the replay as before it.
TEST(RecordedSteps, VariableDataTextCellsKeepTheirUnderscores) {
    auto cells = [](std::string type, std::string x, std::string y, std::string width, std::string height,
                    std::string text) {
        variable_item r{"", "", "", "Left", "0", "", "", "", "1", "12", "0 0 0 1,0 0 0 1,.25,100,100"};
        r[vcol_type] = std::move(type);
        r[vcol_x] = std::move(x);
        r[vcol_y] = std::move(y);
        r[vcol_width] = std::move(width);
        r[vcol_height] = std::move(height);
        r[vcol_text] = std::move(text);
        return r;
    };
    expect_frame_replay(
        "variable_data", make_variable_data_engine,
        [&](variable_data_engine& e) {
            e.settings().items = {cells("Text", "20", "250", "0", "4", "ORDER_NO"),
                                  cells("Code 128", "60", "60", "70", "25", "AB_12")};
        },
        1,
        [](const fs::path& dir) {
            const fs::path out = dir / "job_variable.pdf";
            EXPECT_QPDF_CHECK_OK(out);
            const auto text = test::run_program({"pdftotext", out.string(), "-"});
            EXPECT_NE(text.output.find("ORDER_NO"), std::string::npos) << text.output;
            test::run_program({"pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", out.string(),
                               (dir / "page").string()});
            const auto scan = test::run_program({"zbarimg", "-q", "--raw", (dir / "page.png").string()});
            EXPECT_NE(scan.output.find("AB_12\n"), std::string::npos) << scan.output;
            fs::remove(dir / "page.png");
        });
}

// The gang sheet's plate goes by its name: the replaying machine holds the
// same plates in another order, and a row number would place the sheet on
// the other plate. The strips are replayed as recorded whichever the plate's
// rule ticks.
TEST(RecordedSteps, GangCarriesItsPlateAndColourStrips) {
    const std::vector<std::string> names{"Small", "Big"};
    const std::vector<std::string> values{
        "Small:type:plate\rSmall:pref_unit:mm\rSmall:pl_wd:520\rSmall:pl_ht:400\rSmall:pl_o:10\rSmall:pl_g:"
        "5",
        plate_values[0]};
    struct strips {
        const char* what;
        bool c_strip, top_strip;
    };
    for (const strips& st : {strips{"colour strips", true, false}, strips{"top strip alone", false, true},
                             strips{"no strips", false, false}}) {
        for (const char* unit : units) {
            SCOPED_TRACE(std::string(st.what) + " under " + unit);
            test::temp_folder dir;
            test::write_bytes(dir.path() / "job.pdf", test::simple_pdf(4, 250, 350));
            app_state recording;
            recording.pref_unit = unit;
            recording.default_plate_name = names;
            recording.default_plate_val = values;
            recording.run_mode = scripts::run_mode_recording;
            recording.script_file_out.open(dir.path() / "rec.sts", false);
            gang_tool gang(recording);
            auto f = gang.form();
            f.set_gang_type(static_cast<int>(gang_type::size_wise), true);
            f.select_plate(2);  // "Big"
            f.set_c_strip(st.c_strip);
            f.set_top_strip(st.top_strip);
            recording.files = {dir.path() / "job.pdf"};
            test::recording_user_port user;
            test::recording_opener opener;
            gang.run(user, opener);
            const files recorded = outputs_in(dir.path(), {"job.pdf"});
            const std::string line = recorded_line(recording, "gang");
            // Another machine: the same plates, listed the other way round.
            app_state other;
            other.default_plate_name = {names[1], names[0]};
            other.default_plate_val = {values[1], values[0]};
            expect_same(recorded, replayed("gang", line, unit, dir.path(), {"job.pdf"}, other), line);
        }
    }
}

TEST(RecordedSteps, AlbumCarriesItsLayoutAndOrientationCheck) {
    for (const char* unit : units) {
        SCOPED_TRACE(unit);
        test::temp_folder dir;
        // A photo stored sideways with its Exif orientation saying so.
        test::write_bytes(dir.path() / "a.jpg", test::made_jpeg({"-jpeg", "-r", "144"}));
        test::write_bytes(dir.path() / "b.jpg",
                          test::after_soi(test::made_jpeg({"-jpeg", "-r", "144"}),
                                          test::exif_segment(
                                              test::tiff_block(false, {test::orientation_entry(false, 6)}))));
        app_state recording;
        recording.pref_unit = unit;
        recording.run_mode = scripts::run_mode_recording;
        recording.script_file_out.open(dir.path() / "rec.sts", false);
        album_tool_engine album(recording);
        auto& s = album.settings();
        s.sh_wd = "210";
        s.sh_ht = "297";
        s.alb_wd = "100";
        s.alb_ht = "80";
        s.left_margin = "12";
        s.top_margin = "15";
        s.centre_image = true;
        s.check_orientation = true;
        s.cut_marks = false;
        s.select_pages = "1-2";
        test::recording_user_port user;
        album.list().intake({dir.path() / "a.jpg", dir.path() / "b.jpg"}, album.list_options(), user, true);
        const auto run = album.run(user, [](const std::string&) { return std::string("album"); });
        ASSERT_FALSE(run.written.empty());
        const files recorded = outputs_in(dir.path(), {"a.jpg", "b.jpg"});
        const std::string line = recorded_line(recording, "jpeg_pdf");
        expect_same(recorded, replayed("jpeg_pdf", line, unit, dir.path(), {"a.jpg", "b.jpg"}, recording),
                    line);
    }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Shapes on "Selected" pages "1,3" of a four-page file: the replay must draw
// on the same pages.
TEST(RecordedSteps, ShapesKeepTheirSelectedPages) {
    expect_frame_replay("shapes", make_shapes_engine, [](shapes_engine& e) {
        auto f = e.form();
        f.set_odd_even(static_cast<int>(shapes_pages::selected));
        f.set_pg_no("1,3");
        ASSERT_EQ(e.settings().sindex, static_cast<int>(shapes_pages::selected));
    });
}

}  // namespace
}  // namespace orvane
