#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "../images/jpeg_fixtures.h"
#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/signatures/signature_templates.h"
#include "tools/imposition/tile/tile_plan.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// One row for every step word. Each takes a sound input (job.pdf, eight A4
// pages; photo.jpg for the photo album) and fails as late as the tool
// lets it: once with settings the tool refuses only after reading the
// file, where it is about to write (for a tool that refuses nothing it has
// read, no such run), and once with settings it writes with, while no file
// may grow past a few bytes, so that its writer fails part way through.
struct refused_run {
    // Settings refused once the file is read, and how the refusal begins;
    // empty for a tool that refuses nothing it has read.
    std::optional<std::string> refused;
    std::string said;
    // Settings with which the tool writes an output.
    std::string writes;
    // Files an earlier run of the tool may have left beside the input.
    std::vector<std::string> outputs;
};

std::map<std::string, refused_run> refused_runs() {
    const std::optional<std::string> nothing_read_is_refused;
    const std::string data_item = "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100";
    return {
        {"add_text",
         {"odd_even~0,0,0,1|pg_no~9|pg_qty~2",
          "Page 9 to repeat is not in this file.",
          "",
          {"job_text.pdf"}}},
        {"blank_page",
         {"ablanks~1|pg_after~9",
          "After pages \"9\": this file has no page 9 (it has 8 pages).",
          "lblanks~1",
          {"job_blank.pdf"}}},
        {"bookmarks",
         {"bookmark_box~99\tCover",
          "Row 1 of the bookmark list opens page \"99\", but job.pdf has 8 pages.",
          "bookmark_box~1\tCover",
          {"job_bookmarks.pdf"}}},
        // Its last check before writing: sheets so thick that the creep
        // outgrows the page.
        {"centre_pin", {"thick~500", "Creep Value \"500\" makes a creep of ", "", {"job_imposed.pdf"}}},
        {"color_strip", {nothing_read_is_refused, "", "", {"job_color.pdf"}}},
        {"duplicate",
         {"pg_no~9|delete_others~1|times~2|page_wise~0",
          "Duplicate pages \"9\": this file has no page 9 (it has 8 pages).",
          "times~2",
          {"job_duplicated.pdf"}}},
        // Declined: the blank page that completes the last group of three.
        {"join", {"jpages~3", "Please add 1 blank page.", "", {"job_joined.pdf"}}},
        {"opa_marks",
         {"bar_code~1|batch_string~Lot \xC3\xA9",
          "The batch text Lot",
          "",
          {"job_opa.pdf", "job_cnc.pdf", "job_csv.csv"}}},
        {"opacity", {nothing_read_is_refused, "", "", {"job_opacity.pdf"}}},
        {"page",
         {"even_odd~1,0,0,0,0,0,0,0,0|ex_pages~99",
          "Page list \"99\": this file has no page 99 (it has 8 pages).",
          "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-3,8",
          {"job_Selected.pdf", "job_Black.pdf", "job_Color.pdf"}}},
        {"page_labels", {nothing_read_is_refused, "", "", {"job_label.pdf"}}},
        {"pagebox",
         {"trimbox~1|topm~500|bottomm~500",
          "Page 1: The bleed margins are larger than the page.",
          "",
          {"job_pagebox.pdf"}}},
        {"resize",
         {"leftm~-150|rightm~-150",
          "Page 1 would have no width or height",
          "",
          {"job_resized.pdf", "job_bleed.pdf"}}},
        {"rotate", {nothing_read_is_refused, "", "", {"job_rotated.pdf", "job_flipped.pdf"}}},
        // Refused page by page while the writer runs.
        {"scale",
         {"values~1|s_width~0.0001|s_height~0.0001",
          "Page 1 would have no width or height: the file is not scaled.",
          "values~1|s_width~200|s_height~300",
          {"job_scaled.pdf"}}},
        {"shapes", {nothing_read_is_refused, "", "", {"job_shapes.pdf"}}},
        // A sheet set without a sheet size: the check after the pages are
        // laid out.
        {"signature",
         {"set_name~Custom|sh_wd~0",
          "Sheet width \"0\" is not more than 0.\rSheet size should be at least",
          "",
          {"job_" + signature_template_names().front() + ".pdf", "job_16 Portrait.pdf"}}},
        // Declined: the blanks that fill the last sheet of three copies, once
        // the sheet is laid out.
        {"single_copy",
         {"sh_wd~700|prt_wd~690|columns~3|rows~1", "Please add 4 blanks.", "", {"job_single.pdf"}}},
        {"split", {"parts~0,0", "The parts add up to 0", "", {"job_hsplit.pdf", "job_vsplit.pdf"}}},
        {"ss_perfect",
         {"ss_or_perfect~0,1|ex_pages~1x4",
          "The section breakup gives",
          "",
          {"job_hperfect.pdf", "job_vperfect.pdf"}}},
        {"tile", {"sh_wd~0", "Sheet width \"0\" is not more than 0.", "", {"job_tiled.pdf"}}},
        // More folds than the trim can take: the last check of the layout.
        {"ups",
         {"fold_h~999",
          "The number of folds is too large for the trim",
          "",
          {"job_ups.pdf", "job_back_ups.pdf"}}},
        {"variable_data",
         {data_item + "|odd_even~0,0,0,1|pg_qty~5|pg_no~99",
          "Selected \"99\": this file has no page 99 (it has 8 pages).",
          data_item,
          {"job_variable.pdf"}}},
        {"blank_pdf", {"page_nos~0", "Pages \"0\" is not more than 0.", "", {"Untitled.pdf"}}},
        {"combine", {nothing_read_is_refused, "", "", {"job_Combined.pdf", "job_combined.pdf"}}},
        // Size Wise under a top margin past the sheet: refused by name.
        {"gang",
         {"gang_type~1,0,0|top_margin~500",
          "Top margin \"500\" leaves no room on the sheet.",
          "",
          {"job_gang_height.pdf", "job_gang_size.pdf", "job_gang_width.pdf"}}},
        // The logo is read after every photo.
        {"jpeg_pdf",
         {"logo~/nonexistent/logo.jpg", "logo.jpg is not a readable JPEG file.", "", {"album_All.pdf"}}},
    };
}

// While it lives no file of this process grows past `bytes`: a write beyond
// fails as on a full disk (the signal that would end the process is
// ignored). Files written before stay as they are.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~file_size_limit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_signal_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit old_{};
    void (*old_signal_)(int) = SIG_DFL;
};

// Every file in a folder with its bytes.
std::map<std::string, std::string> folder_bytes(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = test::read_bytes(e.path());
    return out;
}

// What changed between two readings of a folder, one line a file: empty
// when nothing did.
std::string folder_changes(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after) {
    std::string out;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            out += name + " is gone\n";
        else if (now->second != bytes)
            out += name + " was replaced (" + std::to_string(now->second.size()) + " bytes)\n";
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) out += name + " was left behind\n";
    return out;
}

}  // namespace

// An earlier output is replaced only by a complete new one: a run that is
// refused or fails, however late, leaves every file of the folder as it was
// (and no temporary file behind), and says why.
TEST(tool_steps, a_refused_run_leaves_an_earlier_output_as_it_was) {
    const auto tools = tools::builtin_tools();
    const auto rows = refused_runs();
    for (const std::string& word : tools.words()) {
        SCOPED_TRACE(word);
        const auto row = rows.find(word);
        ASSERT_NE(row, rows.end()) << "every step needs a refused run in this table";
        const refused_run& r = row->second;
        for (const bool refused : {true, false}) {
            if (refused && !r.refused) continue;
            SCOPED_TRACE(refused ? "refused settings" : "the write fails");
            test::temp_folder dir;
            fs::path in = dir / "job.pdf";
            if (word == "jpeg_pdf") {
                in = dir / "photo.jpg";
                test::write_bytes(in, test::made_jpeg({"-jpeg", "-r", "72"}));
            } else {
                test::write_bytes(in, test::simple_pdf(8));
            }
            for (const std::string& name : r.outputs) test::write_bytes(dir / name, "earlier output " + name);
            const auto before = folder_bytes(dir.path());

            test::recording_user_port user;
            scripts::step_run run;
            if (refused) {
                run = scripts::run_step_on_each(tools, word, *r.refused, {in}, user);
            } else {
                // Yes to adding blank pages and to joining all pages.
                user.answers = {true, true, true};
                const file_size_limit full_disk(64);
                run = scripts::run_step_on_each(tools, word, r.writes, {in}, user);
            }
            ASSERT_TRUE(run.error.empty()) << run.error;
            for (const auto& report : run.reports) EXPECT_FALSE(report.ok) << report.output;
            EXPECT_FALSE(user.messages.empty()) << "a refusal says why";
            const std::string said = user.messages.empty() ? "" : user.messages.front();
            if (refused) {
                EXPECT_EQ(said.rfind(r.said, 0), 0u) << said;
            } else {
                EXPECT_EQ(said.rfind("Unable to write ", 0), 0u) << said;
                EXPECT_NE(said.find("I/O Error Code : "), std::string::npos) << said;
            }
            EXPECT_EQ(folder_changes(before, folder_bytes(dir.path())), "");
        }
    }
}

}  // namespace orvane
