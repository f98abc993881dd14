/*
 * Checks the version text, the main window title, the seeded random source and the file type lists
 * on plain values, without opening a window. The title and matching tests send a table of rows
 * through a single call, so a new case is one more row. The random test keeps two application
 * objects side by side, because equal seeds have to give both the same draws.
 */
#include <gtest/gtest.h>

#include "app/application.h"
#include "base/file_types.h"

namespace orvane {

TEST(application, version_and_titles) {
    const version_data v = application_version();
    EXPECT_EQ(version_text(v), "2.0.30");
    EXPECT_EQ(v.stage, release_stage_code::final_release);
    EXPECT_EQ(main_window_title("Orvane PDF", v, " - 64 Bit"),
              "Orvane PDF Utilities - Version : 2.0.30 - 64 Bit");
    struct row {
        release_stage_code stage;
        const char* title;
    };
    // The three stages before the final release all read Beta Version, so the title does not tell
    // them apart. The 10 in 3.10.0 shows that a part with two digits is printed whole.
    const row rows[] = {
        {release_stage_code::development, "Orvane PDF Utilities - Beta Version : 3.10.0 - 64 Bit"},
        {release_stage_code::alpha, "Orvane PDF Utilities - Beta Version : 3.10.0 - 64 Bit"},
        {release_stage_code::beta, "Orvane PDF Utilities - Beta Version : 3.10.0 - 64 Bit"},
        {release_stage_code::final_release, "Orvane PDF Utilities - Version : 3.10.0 - 64 Bit"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(main_window_title("Orvane PDF", version_data{3, 10, 0, r.stage, 0}, " - 64 Bit"), r.title);
    }
}

TEST(application, random_generator_is_reproducible_with_a_seed_and_stays_in_range) {
    application a, b;
    a.state.randomizer = base::random_source(7);
    b.state.randomizer = base::random_source(7);
    for (int i = 0; i < 100; ++i) {
        // Each round draws once from either source; an extra draw on one side would shift its
        // sequence against the other. Both bounds belong to the range.
        const auto x = a.state.randomizer.in_range(1, 6);
        EXPECT_EQ(x, b.state.randomizer.in_range(1, 6));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 6);
    }
}

TEST(file_types, all_lists_the_five_names_each_followed_by_a_semicolon) {
    EXPECT_EQ(base::file_types::all(), "application/pdf;text/plain;template;script;image/jpeg;");
}

TEST(file_types, extensions_and_matching) {
    EXPECT_EQ(base::file_types::text.extension_list().size(), 17u);
    EXPECT_EQ(base::file_types::jpeg.extension_list(),
              (std::vector<std::string>{"jfif", "jpe", "jpeg", "jpg"}));
    struct row {
        const base::file_type* type;
        const char* file;
        bool match;
    };
    // Matching ignores case but needs the dot and the whole extension, so job.pdfx and the bare
    // name pdf both fail.
    const row rows[] = {
        {&base::file_types::pdf, "job.pdf", true},
        {&base::file_types::pdf, "JOB.PDF", true},
        {&base::file_types::pdf, "job.pdfx", false},
        {&base::file_types::pdf, "pdf", false},
        {&base::file_types::jpeg, "photo.jfif", true},
        {&base::file_types::jpeg, "photo.JPE", true},
        {&base::file_types::jpeg, "photo.png", false},
        {&base::file_types::text, "data.mak", true},
        {&base::file_types::signature_template, "t.stp", true},
        {&base::file_types::script, "run.sts", true},
        {&base::file_types::script, "run.stp", false},
    };
    for (const auto& r : rows) EXPECT_EQ(r.type->matches(r.file), r.match) << r.file;
}

}  // namespace orvane
