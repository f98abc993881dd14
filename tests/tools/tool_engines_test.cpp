#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"
#include "tools/imposition/signatures/signature_templates.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// What a refused or failing run is given.
enum class given {
    sound_pdf,    // job.pdf, two A4 pages, with settings the tool refuses
    damaged_pdf,  // job.pdf begins like a PDF file and holds nothing a reader can use
    damaged_jpeg  // photo.jpg ends after its first marker
};

struct refused_run {
    std::string settings;
    given input = given::damaged_pdf;
    // Files an earlier run of the tool may have left beside the input.
    std::vector<std::string> outputs;
    // How the run's first message begins: the refusal meant.
    std::string said;
};

// One row for every step word: a run the tool must refuse or fail. Rows
// with settings take a sound file and settings that are refused only once
// the file is read, where an output is about to be written; the others
// take a damaged input.
std::map<std::string, refused_run> refused_runs() {
    return {
        {"add_text",
         {"odd_even~0,0,0,1|pg_no~7|pg_qty~2",
          given::sound_pdf,
          {"job_text.pdf"},
          "Page 7 to repeat is not in this file."}},
        {"blank_page",
         {"ablanks~1|pg_after~9", given::sound_pdf, {"job_blank.pdf"}, "Page 9 is out of range."}},
        {"bookmarks",
         {"",
          given::damaged_pdf,
          {"job_bookmarks.pdf"},
          "The bookmark list has no title in the first level."}},
        {"centre_pin", {"", given::damaged_pdf, {"job_imposed.pdf"}, "Not a standard PDF file."}},
        {"color_strip", {"", given::damaged_pdf, {"job_color.pdf"}, "Not a standard PDF file."}},
        {"duplicate",
         {"pg_no~|delete_others~0|times~0|page_wise~0",
          given::sound_pdf,
          {"job_duplicated.pdf"},
          "These settings leave no page to write."}},
        {"join",
         {"jpages~0", given::sound_pdf, {"job_joined.pdf"}, "Pages to join must be a number from 1 to"}},
        {"opa_marks",
         {"", given::damaged_pdf, {"job_opa.pdf", "job_cnc.pdf", "job_csv.csv"}, "Not a standard PDF file."}},
        {"opacity", {"", given::damaged_pdf, {"job_opacity.pdf"}, "Not a standard PDF file."}},
        {"page",
         {"", given::damaged_pdf, {"job_Black.pdf", "job_Color.pdf"}, "job.pdf is not a readable PDF file"}},
        {"page_labels", {"", given::damaged_pdf, {"job_label.pdf"}, "Not a standard PDF file."}},
        {"pagebox",
         {"trimbox~1|topm~500|bottomm~500",
          given::sound_pdf,
          {"job_pagebox.pdf"},
          "Page 1: The bleed margins are larger than the page."}},
        {"resize",
         {"leftm~-150|rightm~-150",
          given::sound_pdf,
          {"job_resized.pdf", "job_bleed.pdf"},
          "Page 1 would have no width or height"}},
        {"rotate",
         {"", given::damaged_pdf, {"job_rotated.pdf", "job_flipped.pdf"}, "Not a standard PDF file."}},
        {"scale",
         {"s_width~100|s_height~-5",
          given::sound_pdf,
          {"job_scaled.pdf"},
          "Enter a page width, a page height or both to scale to."}},
        {"shapes", {"", given::damaged_pdf, {"job_shapes.pdf"}, "Not a standard PDF file."}},
        {"signature",
         {"",
          given::damaged_pdf,
          {"job_" + signature_template_names().front() + ".pdf"},
          "Not a standard PDF file."}},
        {"single_copy", {"", given::damaged_pdf, {"job_single.pdf"}, "Not a standard PDF file."}},
        {"split",
         {"parts~0,0", given::sound_pdf, {"job_hsplit.pdf", "job_vsplit.pdf"}, "The parts add up to 0"}},
        {"ss_perfect",
         {"", given::damaged_pdf, {"job_hperfect.pdf", "job_vperfect.pdf"}, "Not a standard PDF file."}},
        {"tile", {"", given::damaged_pdf, {"job_tiled.pdf"}, "Not a standard PDF file."}},
        {"ups", {"", given::damaged_pdf, {"job_ups.pdf", "job_back_ups.pdf"}, "Not a standard PDF file."}},
        {"variable_data", {"", given::damaged_pdf, {"job_variable.pdf"}, "No variables available."}},
        {"blank_pdf",
         {"page_nos~0", given::sound_pdf, {"Untitled.pdf"}, "The number of pages must be 1 or more."}},
        {"combine",
         {"",
          given::damaged_pdf,
          {"job_Combined.pdf", "job_combined.pdf"},
          "job.pdf is not a readable PDF file"}},
        {"gang",
         {"",
          given::damaged_pdf,
          {"job_gang_height.pdf", "job_gang_size.pdf", "job_gang_width.pdf"},
          "Not a standard PDF file."}},
        {"jpeg_pdf", {"", given::damaged_jpeg, {"photo.pdf"}, "photo.jpg is not a readable JPEG file."}},
    };
}

// Every file in a folder with its bytes.
std::map<std::string, std::string> folder_bytes(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = test::read_bytes(e.path());
    return out;
}

}  // namespace

// An earlier output is replaced only by a complete new one: a run that is
// refused or fails, at whatever point, leaves every file of the folder as
// it was (and no temporary file behind).
TEST(tool_steps, a_refused_run_leaves_an_earlier_output_as_it_was) {
    const auto tools = tools::builtin_tools();
    const auto rows = refused_runs();
    for (const std::string& word : tools.words()) {
        SCOPED_TRACE(word);
        const auto row = rows.find(word);
        ASSERT_NE(row, rows.end()) << "every step needs a refused run in this table";
        const refused_run& r = row->second;

        test::temp_folder dir;
        fs::path in = dir / "job.pdf";
        switch (r.input) {
            case given::sound_pdf: test::write_bytes(in, test::simple_pdf(2)); break;
            case given::damaged_pdf: test::write_bytes(in, "%PDF-1.4\r1 0 obj\r<</Type /Catalog"); break;
            case given::damaged_jpeg:
                in = dir / "photo.jpg";
                test::write_bytes(in, std::string("\xFF\xD8\xFF", 3));
                break;
        }
        for (const std::string& name : r.outputs) test::write_bytes(dir / name, "earlier output " + name);
        const auto before = folder_bytes(dir.path());

        test::recording_user_port user;
        const auto run = scripts::run_step_on_each(tools, word, r.settings, {in}, user);
        ASSERT_TRUE(run.error.empty()) << run.error;
        for (const auto& report : run.reports) EXPECT_FALSE(report.ok) << report.output;
        ASSERT_FALSE(user.messages.empty()) << "a refusal says why";
        EXPECT_EQ(user.messages.front().rfind(r.said, 0), 0u) << user.messages.front();
        EXPECT_EQ(folder_bytes(dir.path()), before);
    }
}

}  // namespace orvane
