// A streamed output appears only whole: until commit the target is the old
// file, a failed rename or an abandoned output leaves no temporary file.
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomic_output.h"
#include "support/pdf_tools.h"

namespace orvane {
namespace {

// A file opened for reading, as a mapped input's descriptor is: the source
// of the ranges copied file to file.
struct open_input {
    explicit open_input(const std::filesystem::path& file) : fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~open_input() {
        if (fd >= 0) ::close(fd);
    }
    open_input(const open_input&) = delete;
    open_input& operator=(const open_input&) = delete;
    int fd;
};

std::size_t files_in(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(AtomicOutput, TargetChangesOnlyAtCommitAndPositionsCountEveryByte) {
    test::temp_folder dir;
    test::write_bytes(dir / "out.pdf", "old");
    base::atomic_output out(dir / "out.pdf");
    ASSERT_TRUE(out.ok());
    const std::string big(3u << 20, 'x');  // larger than the buffer: written straight through
    out.write("abc");
    out.write(big);
    out.write("def");
    EXPECT_EQ(out.position(), static_cast<std::int64_t>(big.size() + 6));
    EXPECT_EQ(test::read_bytes(dir / "out.pdf"), "old");
    ASSERT_TRUE(out.commit().ok);
    EXPECT_EQ(test::read_bytes(dir / "out.pdf"), "abc" + big + "def");
    EXPECT_EQ(files_in(dir.path()), 1u);
    EXPECT_TRUE(out.synced());  // an existing file is only replaced by bytes on the disk
}

TEST(AtomicOutput, NewFileIsRenamedWithoutWaitingForTheDiskUnlessOneAppeared) {
    test::temp_folder dir;
    base::atomic_output fresh(dir / "new.pdf");
    fresh.write(std::string(20u << 20, 'n'));  // past several writeback steps
    ASSERT_TRUE(fresh.commit().ok);
    EXPECT_FALSE(fresh.synced());
    EXPECT_EQ(std::filesystem::file_size(dir / "new.pdf"), 20u << 20);

    // Another program wrote the target meanwhile: replacing it syncs.
    base::atomic_output late(dir / "late.pdf");
    late.write("mine");
    test::write_bytes(dir / "late.pdf", "theirs");
    ASSERT_TRUE(late.commit().ok);
    EXPECT_TRUE(late.synced());
    EXPECT_EQ(test::read_bytes(dir / "late.pdf"), "mine");
}

TEST(AtomicOutput, AbandonedOrFailedOutputsLeaveNothing) {
    test::temp_folder dir;
    {
        base::atomic_output out(dir / "gone.pdf");
        out.write("partial");
    }
    EXPECT_EQ(files_in(dir.path()), 0u);

    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directory(dir / "taken.pdf");
    base::atomic_output out(dir / "taken.pdf");
    out.write("bytes");
    const base::io_status s = out.commit();
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error_code, 0);
    EXPECT_EQ(files_in(dir.path()), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.pdf"));

    base::atomic_output nowhere(dir / "no" / "such" / "folder.pdf");
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.commit().ok);
}

// The expected size is a hint: blocks reserved past what was written are
// given back at commit, an output longer than expected is whole, and an
// abandoned one leaves nothing.
TEST(AtomicOutput, ExpectedSizeIsOnlyAHint) {
    test::temp_folder dir;
    base::atomic_output short_one(dir / "short.bin");
    short_one.expect_size(64 << 20);
    short_one.write(std::string(5000, 's'));
    ASSERT_TRUE(short_one.commit().ok);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "short.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5000);
    EXPECT_LE(static_cast<std::int64_t>(st.st_blocks) * 512, 1 << 20);  // not the 64 MB reserved

    base::atomic_output long_one(dir / "long.bin");
    long_one.expect_size(1000);
    const std::string body(3u << 20, 'l');
    long_one.write(body);
    ASSERT_TRUE(long_one.commit().ok);
    EXPECT_EQ(test::read_bytes(dir / "long.bin"), body);

    {
        base::atomic_output dropped(dir / "dropped.bin");
        dropped.expect_size(8 << 20);
        dropped.write("partial");
    }
    EXPECT_EQ(files_in(dir.path()), 2u);
}

// The blocks held by the one file this process has open for writing in
// `dir` (the output's own, before commit, which may have no name there yet).
std::int64_t blocks_held(const std::filesystem::path& dir) {
    struct stat st {};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const std::filesystem::path file = std::filesystem::read_symlink(entry.path(), ec);
        if (ec || file.parent_path() != dir) continue;
        if ((::fcntl(std::stoi(entry.path().filename().string()), F_GETFL) & O_ACCMODE) == O_RDONLY) continue;
        if (::stat(entry.path().c_str(), &st) == 0) return static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return -1;
}

// Only an output of several megabytes reserves its blocks ahead: for a
// short one the reservation saves nothing at the writes and costs the sync
// that makes a replacing output durable.
TEST(AtomicOutput, OnlyALargeExpectedSizeReservesBlocks) {
    for (const std::int64_t expected :
         {std::int64_t{1} << 20, std::int64_t{3} << 20, std::int64_t{8} << 20, std::int64_t{48} << 20}) {
        test::temp_folder dir;
        base::atomic_output out(dir / "small.pdf");
        out.expect_size(expected);
        EXPECT_EQ(blocks_held(dir.path()), 0) << expected;
        out.write(std::string(5000, 's'));
        ASSERT_TRUE(out.commit().ok);
        EXPECT_EQ(std::filesystem::file_size(dir / "small.pdf"), 5000u);
    }
    // A large one does, where the file system reserves at all.
    test::temp_folder dir;
    base::atomic_output out(dir / "large.pdf");
    out.expect_size(std::int64_t{96} << 20);
    const std::int64_t held = blocks_held(dir.path());
    EXPECT_TRUE(held == 0 || held >= (std::int64_t{96} << 20)) << held;
    out.write(std::string(5000, 'l'));
    ASSERT_TRUE(out.commit().ok);
    EXPECT_EQ(std::filesystem::file_size(dir / "large.pdf"), 5000u);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Each way ranges are copied: as chosen for the files (through the pipe on
// a file system that neither shares blocks nor copies on a server), and by
// the kernel's copy.
constexpr base::atomic_output::range_copy range_copies[] = {base::atomic_output::range_copy::chosen,
                                                            base::atomic_output::range_copy::kernel_copy};

// A range of an open file goes to the output in place, between buffered
// writes, and counts in the position; without a file the bytes are written.
TEST(AtomicOutput, CopyRangeCopiesFileToFileInPlace) {
    test::temp_folder dir;
    std::string source(300 * 1024, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 + i / 251);
    test::write_bytes(dir / "in.bin", source);
    const open_input input(dir / "in.bin");
    ASSERT_GE(input.fd, 0);
    const std::string_view range = std::string_view(source).substr(1000, 200 * 1024);

    for (const auto way : range_copies) {
        SCOPED_TRACE(static_cast<int>(way));
        base::atomic_output out(dir / "out.bin");
        out.copy_ranges_by(way);
        out.write("head");
        out.copy_range(range, input.fd, 1000);
        out.write("mid");
        out.copy_range("plain", -1, 0);
        EXPECT_EQ(out.position(), static_cast<std::int64_t>(4 + range.size() + 3 + 5));
        ASSERT_TRUE(out.commit().ok);
        EXPECT_EQ(test::read_bytes(dir / "out.bin"), "head" + std::string(range) + "mid" + "plain");
        EXPECT_EQ(test::read_bytes(dir / "in.bin"), source);
    }
}

// A source shorter than the range asked for fails the output, which then
// leaves nothing behind.
TEST(AtomicOutput, CopyRangePastTheSourceEndFails) {
    test::temp_folder dir;
    test::write_bytes(dir / "in.bin", std::string(4096, 'a'));
    const open_input input(dir / "in.bin");
    ASSERT_GE(input.fd, 0);
    const std::string longer(8192, 'a');
    for (const auto way : range_copies) {
        SCOPED_TRACE(static_cast<int>(way));
        base::atomic_output out(dir / "out.bin");
        out.copy_ranges_by(way);
        out.copy_range(longer, input.fd, 0);
        EXPECT_FALSE(out.ok());
        EXPECT_FALSE(out.commit().ok);
        EXPECT_EQ(test::every_name_in(dir.path()), std::vector<std::string>{"in.bin"});
    }
}

// Ranges pass through a pipe of the output's own in pieces of its size, or
// the kernel's copy in pieces of its own: ranges longer than a piece,
// starting at odd offsets in both files or at the same offset within a
// block, with buffered writes between them, arrive whole and in order.
TEST(AtomicOutput, CopyRangesLongerThanThePipeArriveWholeInOrder) {
    test::temp_folder dir;
    std::string source((5u << 20) + 333, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 13 + i / 4093);
    test::write_bytes(dir / "in.bin", source);
    const open_input input(dir / "in.bin");
    ASSERT_GE(input.fd, 0);

    struct range {
        std::size_t offset, size;
    };
    const range ranges[] = {
        {1, (1u << 20) - 1},       // just under a piece
        {4097, (1u << 20) + 1},    // just over
        {77, (3u << 20) + 12345},  // several pieces
        {(5u << 20) + 300, 33},    // the file's last bytes
        {0, 65536},                // page-aligned in the input only
        {8192, 3 * 4096 + 5},      // placed below at the same offset within a block as in the input
    };
    for (const auto way : range_copies) {
        SCOPED_TRACE(static_cast<int>(way));
        base::atomic_output out(dir / "out.bin");
        out.copy_ranges_by(way);
        std::string expected;
        for (const range& r : ranges) {
            std::string header = std::to_string(r.offset) + " 0 obj\r";  // shifts the output offset
            if (r.offset == 8192)
                header.append((4096 - (expected.size() + header.size()) % 4096) % 4096, ' ');
            out.write(header);
            out.copy_range(std::string_view(source).substr(r.offset, r.size), input.fd,
                           static_cast<std::int64_t>(r.offset));
            expected += header + source.substr(r.offset, r.size);
        }
        EXPECT_EQ(out.position(), static_cast<std::int64_t>(expected.size()));
        ASSERT_TRUE(out.commit().ok);
        EXPECT_EQ(test::read_bytes(dir / "out.bin"), expected);
        EXPECT_EQ(test::read_bytes(dir / "in.bin"), source);
    }
}

// A descriptor the kernel cannot read from takes no part in splicing or
// the kernel's copy; its bytes are written from the view instead, for this
// range and the next.
TEST(AtomicOutput, CopyRangeFromAnUnspliceableSourceWritesTheBytes) {
    test::temp_folder dir;
    const std::string source(300 * 1024, 'q');
    test::write_bytes(dir / "in.bin", source);
    const int write_only = ::open((dir / "in.bin").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(write_only, 0);
    for (const auto way : range_copies) {
        SCOPED_TRACE(static_cast<int>(way));
        base::atomic_output out(dir / "out.bin");
        out.copy_ranges_by(way);
        out.copy_range(std::string_view(source).substr(10, 200 * 1024), write_only, 10);
        out.write("|");
        out.copy_range(std::string_view(source).substr(0, 100 * 1024), write_only, 0);
        ASSERT_TRUE(out.commit().ok);
        EXPECT_EQ(test::read_bytes(dir / "out.bin"),
                  source.substr(10, 200 * 1024) + "|" + source.substr(0, 100 * 1024));
    }
    ::close(write_only);
}

// The kernel's copy is asked for where it shares blocks or copies on a
// server: never between two file systems, on a file system that shares
// blocks only for a range at the same offset within a block in both files,
// and never on one that does neither (there its 64 KB pipe is slower than
// the output's own).
TEST(AtomicOutput, KernelCopyIsChosenWhereTheFileSystemSharesOrCopiesOnItsServer) {
    struct row {
        std::int64_t type;
        bool same;
        std::int64_t source_offset, output_offset;
        bool kernel;
    };
    constexpr std::int64_t ext4 = 0xEF53, tmpfs = 0x01021994, btrfs = 0x9123683E, xfs = 0x58465342,
                           nfs = 0x6969, smb2 = 0xFE534D42;
    const row rows[] = {
        {btrfs, true, 8192 + 17, 4096 * 9 + 17, true},   // the same place within a block
        {btrfs, true, 8192 + 17, 4096 * 9 + 18, false},  // a byte apart
        {btrfs, true, 0, 0, true},
        {xfs, true, 4095, 4095, true},
        {xfs, true, 4095, 4096, false},
        {btrfs, false, 0, 0, false},  // two file systems
        {nfs, true, 17, 5, true},     // copied on the server wherever it lies
        {smb2, true, 1, 2, true},
        {nfs, false, 0, 0, false},
        {ext4, true, 0, 0, false},
        {ext4, true, 17, 5, false},
        {tmpfs, true, 0, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + " " + std::to_string(r.source_offset) + " " +
                     std::to_string(r.output_offset));
        EXPECT_EQ(base::kernel_copies_range(r.type, r.same, r.source_offset, r.output_offset, 4096),
                  r.kernel);
    }
}

}  // namespace
}  // namespace orvane
