/*
 * Runs whole-file writes, copies, moves and reads against real files, each such test in its own
 * temp_folder, and checks file names and error texts as plain strings. A step that later lines
 * rest on is mostly an ASSERT, which ends the test there; an independent check is an EXPECT and
 * lets the rest run. Listing the folder's names afterwards catches a leftover whatever it is
 * called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/file_io.h"
#include "support/pdf_tools.h"

namespace orvane {

TEST(write_file_atomic, writes_and_replaces_leaving_no_temporary) {
    test::temp_folder t;
    const auto f = t / "out.txt";
    ASSERT_TRUE(base::write_file_atomic(f, "first").ok);
    ASSERT_TRUE(base::write_file_atomic(f, "second").ok);
    EXPECT_EQ(test::read_bytes(f), "second");
    EXPECT_EQ(test::every_name_in(t.path()), std::vector<std::string>{"out.txt"});
}

TEST(write_file_atomic, failure_leaves_target_untouched_and_reports_error) {
    test::temp_folder t;
    // missing_folder is never made, so the write has nowhere to put its file and must report a
    // nonzero code.
    const auto f = t / "missing_folder" / "out.txt";
    const auto s = base::write_file_atomic(f, "data");
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error_code, 0);
    EXPECT_FALSE(std::filesystem::exists(f));
}

TEST(is_safe_file_name, refuses_paths_and_control_characters) {
    struct row {
        const char* name;
        bool safe;
    };
    // Two dots are refused anywhere, not just as the whole name: "x..y" fails though it holds no
    // slash.
    const row rows[] = {
        {"job_single.pdf", true}, {"My Script", true},    {"", false},
        {"a/b", false},           {"..", false},          {"a\\b", false},
        {"x..y", false},          {"line\nbreak", false},
    };
    for (const auto& r : rows) EXPECT_EQ(base::is_safe_file_name(r.name), r.safe) << r.name;
}

}  // namespace orvane

namespace orvane {

TEST(read_file, gives_nothing_for_a_folder_or_a_missing_file) {
    test::temp_folder t;
    std::filesystem::create_directories(t / "folder");
    EXPECT_FALSE(base::read_file(t / "folder"));
    EXPECT_FALSE(base::read_file(t / "missing"));
    test::write_bytes(t / "f", "x");
    EXPECT_EQ(base::read_file(t / "f"), "x");
}

}  // namespace orvane

namespace orvane {

TEST(copy_and_move, leave_no_half_file_and_free_names_never_collide) {
    test::temp_folder t;
    test::write_bytes(t / "a.pdf", "source");
    ASSERT_TRUE(base::copy_file_atomic(t / "a.pdf", t / "b.pdf").ok);
    EXPECT_EQ(test::read_bytes(t / "b.pdf"), "source");
    EXPECT_EQ(test::read_bytes(t / "a.pdf"), "source");

    const auto missing = base::copy_file_atomic(t / "none.pdf", t / "c.pdf");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error_code, 0);
    EXPECT_EQ(test::every_name_in(t.path()), (std::vector<std::string>{"a.pdf", "b.pdf"}));

    std::filesystem::create_directories(t / "sub");
    ASSERT_TRUE(base::move_file(t / "b.pdf", t / "sub" / "b.pdf").ok);
    EXPECT_FALSE(std::filesystem::exists(t / "b.pdf"));
    EXPECT_EQ(test::read_bytes(t / "sub" / "b.pdf"), "source");
    EXPECT_FALSE(base::move_file(t / "gone.pdf", t / "sub" / "gone.pdf").ok);

    // A free name comes back unchanged; a taken one gets a number before its extension, starting
    // at 2. With b.pdf there the answer is "b (2).pdf", and once that exists too, "b (3).pdf".
    EXPECT_EQ(base::free_file_name(t / "sub", "new.pdf"), t / "sub" / "new.pdf");
    EXPECT_EQ(base::free_file_name(t / "sub", "b.pdf"), t / "sub" / "b (2).pdf");
    test::write_bytes(t / "sub" / "b (2).pdf", "");
    EXPECT_EQ(base::free_file_name(t / "sub", "b.pdf"), t / "sub" / "b (3).pdf");
}

TEST(io_error_message, puts_the_code_on_its_own_line) {
    EXPECT_EQ(base::io_error_message("Unable to save Preferences.", base::io_status{false, 13}),
              "Unable to save Preferences.\rI/O Error Code : 13");
    EXPECT_EQ(base::io_error_message("", base::io_status{false, 0}), "\rI/O Error Code : 0");
}

}  // namespace orvane

namespace orvane {

// A copy is written as every output is: whole across its pieces, with the
// source's permissions, and where it cannot be made nothing stands beside
// its target, named or hidden.
TEST(copy_and_move, a_copy_is_whole_keeps_its_permissions_and_leaves_nothing_on_failure) {
    test::temp_folder t;
    std::string big(3 * (std::size_t{1} << 20) + 17, '\0');
    // The bytes repeat every 251, and 1 << 20 leaves 149 when divided by 251, so each megabyte
    // starts at a different point of the pattern: one dropped or swapped would show.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    test::write_bytes(t / "big.pdf", big);
    ASSERT_EQ(::chmod((t / "big.pdf").c_str(), 0600), 0);
    ASSERT_TRUE(base::copy_file_atomic(t / "big.pdf", t / "copy.pdf").ok);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both three-megabyte strings on a
    // mismatch.
    EXPECT_TRUE(test::read_bytes(t / "copy.pdf") == big);
    struct stat st {};
    ASSERT_EQ(::stat((t / "copy.pdf").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    std::filesystem::create_directories(t / "folder.pdf");
    EXPECT_FALSE(base::copy_file_atomic(t / "folder.pdf", t / "from_folder.pdf").ok);
    EXPECT_FALSE(base::copy_file_atomic(t / "big.pdf", t / "none" / "copy.pdf").ok);
    // folder.pdf exists here yet is not expected, so the check holds only while every_name_in
    // passes over folders.
    EXPECT_EQ(test::every_name_in(t.path()), (std::vector<std::string>{"big.pdf", "copy.pdf"}));
}

}  // namespace orvane
