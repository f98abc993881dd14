/*
 * Exercises the file helpers on real files in temporary folders: whole-file writing, reading, and
 * the check of bare file names. Failure is expected as a return value, either a status with an
 * error code or an empty result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/file_io.h"
#include "support/pdf_tools.h"

namespace orvane {

TEST(write_file_atomic, writes_and_replaces_leaving_no_temporary) {
    test::temp_folder t;
    const auto f = t / "out.txt";
    ASSERT_TRUE(write_file_atomic(f, "first").ok);
    // This write meets an existing file, so the checks below cover replacing as well as creating.
    ASSERT_TRUE(write_file_atomic(f, "second").ok);
    EXPECT_EQ(test::read_bytes(f), "second");
    EXPECT_EQ(list_files(t.path()), std::vector<std::string>{"out.txt"});
}

TEST(write_file_atomic, failure_leaves_target_untouched_and_reports_error) {
    test::temp_folder t;
    // The parent folder is not made, so the write must fail.
    const auto f = t / "missing_folder" / "out.txt";
    const auto s = write_file_atomic(f, "data");
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error_code, 0);
    EXPECT_FALSE(std::filesystem::exists(f));
}

TEST(is_safe_file_name, refuses_paths_and_control_characters) {
    struct row { const char* name; bool safe; };
    // Two dots in a row are refused even inside a name, as x..y shows.
    const row rows[] = {
        {"job_single.pdf", true}, {"My Script", true}, {"", false}, {"a/b", false},
        {"..", false},            {"a\\b", false},     {"x..y", false}, {"line\nbreak", false},
    };
    for (const auto& r : rows) EXPECT_EQ(is_safe_file_name(r.name), r.safe) << r.name;
}

}  // namespace orvane

namespace orvane {

TEST(read_file, gives_nothing_for_a_folder_or_a_missing_file) {
    test::temp_folder t;
    std::filesystem::create_directories(t / "folder");
    EXPECT_FALSE(read_file(t / "folder"));
    EXPECT_FALSE(read_file(t / "missing"));
    test::write_bytes(t / "f", "x");
    EXPECT_EQ(read_file(t / "f"), "x");
}

}  // namespace orvane
