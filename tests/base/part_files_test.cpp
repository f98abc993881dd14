// The temporary files outputs and copies write beside their targets: a
// stopping signal removes them and then takes its course; one a dead run
// left is cleared by the next output to its target, and never one a live
// run is writing; no folder listing holds them.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "support/pdf_tools.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

TEST(part_files, are_told_by_their_name) {
    struct row {
        const char* name;
        bool part;
    };
    const row rows[] = {
        {".w_rotated.pdf.part11188_0", true},  // as runs before the mark named them
        {".w_rotated.pdf.part11188_0_0123456789abcdef", true},
        {".w_rotated.pdf.part11188_0_0123456789abcde", false},   // a mark a digit short
        {".w_rotated.pdf.part11188_0_0123456789ABCDEF", false},  // not a mark this program writes
        {".w_rotated.pdf.part11188_0_0123456789abcdef_", false},
        {".a.pdf.copy7_12", true},
        {".a.part.pdf.part7_1", true},         // the target's own name holds ".part"
        {"w_rotated.pdf.part11188_0", false},  // not hidden: a file of the user's
        {".w_rotated.pdf.part11188", false},
        {".w_rotated.pdf.part_0", false},
        {".w_rotated.pdf.part11188_", false},
        {".w_rotated.pdf.part11x88_0", false},
        {".part11188_0", false},  // no target
        {".first", false},
        {"a.pdf", false},
    };
    for (const row& r : rows) EXPECT_EQ(base::is_part_file_name(r.name), r.part) << r.name;
    const fs::path made = base::part_file_path("/some/folder/out.pdf", "part");
    EXPECT_EQ(made.parent_path(), "/some/folder");
    EXPECT_TRUE(base::is_part_file_name(made.filename().string())) << made;
    EXPECT_NE(base::part_file_path("/some/folder/out.pdf", "part"), made);
}

TEST(part_files, are_left_out_of_folder_listings) {
    test::temp_folder t;
    for (const char* name : {".a.pdf.part123_0", ".first", "a.pdf", ".b.pdf.copy9_3", "w.pdf.part1_0"})
        test::write_bytes(t / name, "x");
    EXPECT_EQ(base::list_files(t.path()), (std::vector<std::string>{".first", "a.pdf", "w.pdf.part1_0"}));
}

// The number of a process that has ended (and been reaped).
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(part_files, of_dead_runs_go_at_the_next_output_and_no_others) {
    test::temp_folder t;
    const std::string dead = std::to_string(ended_process());
    struct row {
        std::string name;
        bool removed;
    };
    const fs::path out = t / "out.pdf";
    const auto marked = [&](const char* kind, long pid, unsigned n, const fs::path& target) {
        return base::part_file_name(target, kind, pid, n);
    };
    const long dead_pid = std::stol(dead);
    const std::string dead_locked = marked("part", dead_pid, 2, out);
    // The name a run of the same process number on another machine, or in
    // another container, gives its part file: the same but for the mark.
    std::string elsewhere = marked("part", dead_pid, 3, out);
    elsewhere.back() = elsewhere.back() == '0' ? '1' : '0';
    const std::vector<row> rows = {
        {marked("part", dead_pid, 0, out), true},
        {marked("part", dead_pid, 1, out), true},
        {dead_locked, false},                                   // a run elsewhere still writes it
        {marked("part", 1, 0, out), false},                     // a live process of that number (init)
        {marked("part", ::getpid(), 900, out), false},          // this process's own
        {marked("part", dead_pid, 0, t / "other.pdf"), false},  // another target's
        {marked("copy", dead_pid, 0, out), false},              // a copy's, not an output's
        {marked("part", dead_pid, 0, out) + "x", false},        // not a part file's name
        {marked("part", dead_pid, 0, out).substr(1), false},    // a file of the user's
        // A file of the user's named as part files were named before they
        // bore a mark: nothing tells it from a file the user keeps.
        {".out.pdf.part" + dead + "_0", false},
        {elsewhere, false},
    };
    for (const row& r : rows) test::write_bytes(t / r.name, "partial");
    const int held = ::open((t / dead_locked).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

    base::atomic_output output(out);
    output.write("whole");
    ASSERT_TRUE(output.commit().ok);
    ::close(held);
    for (const row& r : rows) EXPECT_EQ(fs::exists(t / r.name), !r.removed) << r.name;
    EXPECT_EQ(test::read_bytes(t / "out.pdf"), "whole");
}

// A name of up to 255 bytes, which the file system takes, is written:
// its part file bears a name cut short and set apart by a digest, which
// the file system takes too, and which the next output to it knows as its
// own when the run that wrote it is gone; a longer name is refused before
// a byte is written.
TEST(part_files, of_every_name_the_file_system_takes_are_names_it_takes) {
    test::temp_folder t;
    const pid_t dead = ended_process();
    // Two-byte letters, so that a cut may fall inside one.
    const std::string accented = "\xc3\xa9";
    for (const std::size_t length : {240u, 241u, 250u, 254u, 255u}) {
        SCOPED_TRACE(length);
        for (const bool letters : {false, true}) {
            std::string name;
            while (name.size() + 4 < length) name += letters && name.size() + 6 <= length ? accented : "n";
            name += ".pdf";
            ASSERT_EQ(name.size(), length);
            const fs::path target = t / name;
            const std::string part = base::part_file_name(target, "part", dead, 0);
            EXPECT_LE(part.size(), 255u) << part;
            EXPECT_TRUE(base::is_part_file_name(part));
            // A name is never cut inside a letter.
            if (const std::size_t cut = part.rfind('~'); letters && cut != std::string::npos) {
                EXPECT_NE(part[cut - 1], '\xc3') << part;
            }
            test::write_bytes(t / part, "partial");
            // Another long name of the same first bytes does not take it for its own.
            std::string sibling = name;
            sibling[sibling.size() - 5] = 'm';
            EXPECT_NE(base::part_file_name(t / sibling, "part", dead, 0), part);
            EXPECT_TRUE(base::part_file_path(target, "part").filename().string().size() <= 255u);

            base::atomic_output output(target);
            ASSERT_TRUE(output.ok()) << output.status().error_code;
            output.write("whole");
            ASSERT_TRUE(output.commit().ok);
            EXPECT_EQ(test::read_bytes(target), "whole");
            EXPECT_FALSE(fs::exists(t / part));
            fs::remove(target);
        }
    }
    const fs::path too_long = t / (std::string(252, 'n') + ".pdf");
    base::atomic_output refused(too_long);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.status().error_code, ENAMETOOLONG);
    EXPECT_EQ(base::name_fits(too_long).error_code, ENAMETOOLONG);
    EXPECT_TRUE(base::name_fits(t / (std::string(251, 'n') + ".pdf")).ok);
    EXPECT_TRUE(fs::is_empty(t.path()));
}

// A death test's child runs the test's body again from its start, in a
// process of its own (so with no handler of this one's installed), with the
// parent's environment: the folder it works in is named there.
fs::path stop_folder(std::optional<test::temp_folder>& own) {
    if (const char* given = std::getenv("ORVANE_STOP_FOLDER"); given && *given) return given;
    own.emplace();
    ::setenv("ORVANE_STOP_FOLDER", own->path().c_str(), 1);
    return own->path();
}

volatile std::sig_atomic_t handled = 0;
void earlier_handler(int) { handled = 1; }

enum class before { nothing, handler, ignored };

// Makes `file`, lists it for removal, and raises `signal` with what stood
// for it before as given; exits 0 when the process lives on with the file
// as it should be (removed after an earlier handler ran, kept where the
// signal is ignored).
void raise_with_file_held(const fs::path& file, int signal, before earlier) {
    if (earlier == before::handler) ::signal(signal, earlier_handler);
    if (earlier == before::ignored) ::signal(signal, SIG_IGN);
    base::removed_on_stop removal;
    if (!removal.make(file, [&] {
            test::write_bytes(file, "partial");
            return true;
        }))
        ::_exit(3);
    ::raise(signal);
    const bool exists = fs::exists(file);
    if (earlier == before::handler) ::_exit(handled == 1 && !exists ? 0 : 1);
    ::_exit(exists ? 0 : 2);
}

// A name whose making failed (another's file stood there) is never listed:
// the signal that ends the process leaves that file alone.
void raise_after_failed_make(const fs::path& file, int signal) {
    base::removed_on_stop removal;
    const bool made = removal.make(file, [&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    });
    if (made || errno != EEXIST) ::_exit(3);
    ::raise(signal);
    ::_exit(4);
}

TEST(part_files, a_stopping_signal_removes_them_and_then_takes_its_course) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::optional<test::temp_folder> own;
    const fs::path folder = stop_folder(own);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        const fs::path file = folder / (".job.pdf.part" + std::to_string(signal) + "_0");
        // No handler before: the process ends by the signal, as it would without the list.
        EXPECT_EXIT(raise_with_file_held(file, signal, before::nothing), testing::KilledBySignal(signal), "");
        EXPECT_FALSE(fs::exists(file));
        // The handler that stood before runs after the removal; the process lives on.
        EXPECT_EXIT(raise_with_file_held(file, signal, before::handler), testing::ExitedWithCode(0), "");
        // An ignored signal stays ignored, and the file of the process that lives on stays.
        EXPECT_EXIT(raise_with_file_held(file, signal, before::ignored), testing::ExitedWithCode(0), "");
        EXPECT_TRUE(fs::exists(file));
        // The file that stood under the name before stays.
        EXPECT_EXIT(raise_after_failed_make(file, signal), testing::KilledBySignal(signal), "");
        EXPECT_TRUE(fs::exists(file));
        fs::remove(file);
    }
    ::unsetenv("ORVANE_STOP_FOLDER");
}

}  // namespace
}  // namespace orvane
