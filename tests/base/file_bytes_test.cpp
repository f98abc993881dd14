// Input files mapped read-only or read into memory: the bytes as the file
// holds them, views that survive a move, an empty or missing file, and a
// file cut short while mapped, whose lost pages read as zeros and which
// then reports a change.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_io.h"
#include "support/pdf_tools.h"

namespace orvane {
namespace {

// The size from which a leased file is mapped; a smaller one is read into
// memory.
constexpr std::size_t mapped_from = std::size_t{32} << 20;

TEST(MapFile, GivesTheFileBytesAndKnowsItsViews) {
    for (const std::size_t size : {std::size_t{100000}, mapped_from}) {
        SCOPED_TRACE(size);
        test::temp_folder t;
        const std::string data = "%PDF-1.4\n" + std::string(size, 'q') + "%%EOF";
        test::write_bytes(t / "in.pdf", data);
        auto mapped = base::map_file(t / "in.pdf");
        ASSERT_TRUE(mapped);
        // Only a mapping has a file to copy ranges from: a copy in memory is
        // not the file, which may change under it.
        EXPECT_EQ(mapped->descriptor() >= 0, size >= mapped_from);
        EXPECT_EQ(mapped->follows_file(), size >= mapped_from);
        EXPECT_EQ(mapped->view(), data);
        EXPECT_EQ(mapped->compare(0, 4, "%PDF"), 0);
        EXPECT_FALSE(mapped->changed());
        const std::string_view inner = mapped->view().substr(9, 50);
        EXPECT_EQ(mapped->offset_of(inner), 9);
        EXPECT_FALSE(mapped->offset_of(std::string_view(data).substr(9, 50)));

        base::file_bytes moved = std::move(*mapped);
        EXPECT_EQ(moved.view(), data);
        EXPECT_EQ(moved.offset_of(inner), 9);  // the mapping itself did not move
        EXPECT_TRUE(mapped->empty());
    }
}

TEST(MapFile, BytesLetGoOfReadTheSameAgain) {
    test::temp_folder t;
    std::string data(mapped_from + 300000, '\0');
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<char>((k * 7 + k / 4096) & 0xff);
    test::write_bytes(t / "in.pdf", data);
    const auto mapped = base::map_file(t / "in.pdf");
    ASSERT_TRUE(mapped);
    const std::string_view before = mapped->view().substr(5000, 200000);
    mapped->let_go();
    EXPECT_EQ(before, std::string_view(data).substr(5000, 200000));  // the same view, read again
    EXPECT_EQ(mapped->view(), data);
    EXPECT_FALSE(mapped->changed());

    const base::file_bytes held = std::string("held");
    held.let_go();
    EXPECT_EQ(held.view(), "held");
}

TEST(MapFile, EmptyMissingAndHeldBytes) {
    test::temp_folder t;
    test::write_bytes(t / "empty.pdf", "");
    const auto empty = base::map_file(t / "empty.pdf");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(base::map_file(t / "missing.pdf"));
    EXPECT_FALSE(base::map_file(t.path()));

    base::file_bytes held = std::string("short");
    EXPECT_EQ(held.descriptor(), -1);
    EXPECT_FALSE(held.changed());
    base::file_bytes moved = std::move(held);  // a short string lives inside the object: its view must follow
    EXPECT_EQ(moved.view(), "short");
}

TEST(MapFile, AFileCutShortReadsZerosAndReportsTheChange) {
    test::temp_folder t;
    const long page = ::sysconf(_SC_PAGESIZE);
    test::write_bytes(t / "in.pdf", std::string(mapped_from, 'x'));
    const auto mapped = base::map_file(t / "in.pdf");
    ASSERT_TRUE(mapped && mapped->follows_file());
    std::filesystem::resize_file(t / "in.pdf", static_cast<std::uintmax_t>(page) * 2);
    EXPECT_TRUE(mapped->changed());
    const std::string_view bytes = mapped->view();
    EXPECT_EQ(bytes[0], 'x');
    // Past the new end: a bus error the mapping absorbs.
    EXPECT_EQ(bytes[static_cast<std::size_t>(page) * 5 + 3], '\0');
    EXPECT_TRUE(mapped->changed());
}

// A smaller file, read into memory, keeps the bytes it was read as when the
// file is cut short, and reports the change.
TEST(MapFile, AFileReadIntoMemoryKeepsItsBytesWhenCutShortAndReportsTheChange) {
    test::temp_folder t;
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::string data(static_cast<std::size_t>(page) * 8, 'x');
    test::write_bytes(t / "in.pdf", data);
    const auto read = base::map_file(t / "in.pdf");
    ASSERT_TRUE(read && !read->follows_file());
    std::filesystem::resize_file(t / "in.pdf", static_cast<std::uintmax_t>(page) * 2);
    EXPECT_EQ(read->view(), data);
    EXPECT_FALSE(read->read_past_end());
    EXPECT_TRUE(read->changed());
}

// A file no lease can be had on (held open for writing by another program)
// is read into memory, small or large: a write into the file leaves the
// bytes the run reads as they were, and is a change.
TEST(MapFile, AFileNoLeaseCanBeHadOnIsReadIntoMemory) {
    for (const std::size_t size : {std::size_t{100000}, mapped_from}) {
        SCOPED_TRACE(size);
        test::temp_folder t;
        test::write_bytes(t / "in.pdf", std::string(size, 'x'));
        const int writer = ::open((t / "in.pdf").c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        const auto read = base::map_file(t / "in.pdf");
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->follows_file());
        EXPECT_EQ(read->descriptor(), -1);
        EXPECT_FALSE(read->changed());
        ASSERT_EQ(::pwrite(writer, "y", 1, 5000), 1);
        EXPECT_EQ((*read)[5000], 'x');
        EXPECT_EQ(read->change(), base::input_change::changed);
        // Put back, it was still changed while the run read it.
        ASSERT_EQ(::pwrite(writer, "x", 1, 5000), 1);
        EXPECT_TRUE(read->changed());
        EXPECT_EQ(read->digest(), base::file_bytes(std::string(size, 'x')).digest());
        ::close(writer);
        // Put back before anything asked, it is the file the run read.
        const int again = ::open((t / "in.pdf").c_str(), O_WRONLY);
        ASSERT_GE(again, 0);
        const auto reread = base::map_file(t / "in.pdf");
        ASSERT_TRUE(reread && !reread->follows_file());
        ASSERT_EQ(::pwrite(again, "y", 1, 5000), 1);
        ASSERT_EQ(::pwrite(again, "x", 1, 5000), 1);
        EXPECT_FALSE(reread->changed());
        ::close(again);
    }
}

// A large file no lease vouches for is read, and set against its copy, in
// pieces at once: a byte written anywhere in it is found, in the first
// piece, the last, or either side of where one piece meets the next.
TEST(MapFile, AWriteAnywhereInALargeCopyIsFound) {
    const std::size_t size = 3 * mapped_from + 12345;
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", std::string(size, 'x'));
    const int writer = ::open((t / "in.pdf").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    for (const std::size_t at : {std::size_t{0}, size / 3, size / 2, 2 * size / 3, size - 1}) {
        SCOPED_TRACE(at);
        const auto read = base::map_file(t / "in.pdf");
        ASSERT_TRUE(read && !read->follows_file());
        EXPECT_EQ(read->view(), std::string(size, 'x'));
        EXPECT_FALSE(read->changed());
        ASSERT_EQ(::pwrite(writer, "y", 1, static_cast<off_t>(at)), 1);
        EXPECT_EQ(read->change(), base::input_change::changed);
        ASSERT_EQ(::pwrite(writer, "x", 1, static_cast<off_t>(at)), 1);
    }
    ::close(writer);
}

// An input read into memory with no lease to vouch for it is read again
// each time a writer asks whether it changed, until a change is found;
// from then on the answer stands without a read (a combine of thousands
// of pages asked once for each page, the whole file read again each time).
TEST(MapFile, AChangeOnceFoundIsNotReadAgain) {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", std::string(std::size_t{3} << 20, 'x'));
    const int writer = ::open((t / "in.pdf").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const auto read = base::map_file(t / "in.pdf");
    ASSERT_TRUE(read && !read->follows_file());
    const std::uint64_t before = base::input_rereads();
    EXPECT_FALSE(read->changed());
    EXPECT_FALSE(read->changed());
    EXPECT_EQ(base::input_rereads() - before, 2u);
    ASSERT_EQ(::pwrite(writer, "y", 1, 70000), 1);
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(read->change(), base::input_change::changed);
    EXPECT_EQ(base::input_rereads() - before, 3u);
    ::close(writer);
}

// A large leased file opened for writing and left as it was cannot be told
// unchanged (no digest of it was set aside): the open is what it reports.
TEST(MapFile, ALargeMappedFileOpenedForWritingReportsTheOpen) {
    test::temp_folder t;
    test::write_bytes(t / "in.pdf", std::string(mapped_from, 'x'));
    const auto mapped = base::map_file(t / "in.pdf");
    ASSERT_TRUE(mapped && mapped->follows_file());
    EXPECT_EQ(mapped->change(), base::input_change::none);
    const int writer = ::open((t / "in.pdf").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ::close(writer);
    EXPECT_EQ(mapped->change(), base::input_change::opened_for_writing);
    EXPECT_EQ(base::input_changed_message("big.pdf", "big_rotated.pdf", mapped->change()),
              "The input file big.pdf was opened for writing by another program while it was read; "
              "big_rotated.pdf was not written.");
}

// A file touched (both its times set, as touch and sync clients set them)
// is unchanged; other bytes of the same size are a change; the same bytes
// give the same digest, mapped or held, however large the file.
TEST(MapFile, AChangeIsToldByTheBytesNotTheTime) {
    // Small and mid-sized files are known by their digest, large ones by the
    // kernel's word of writes: every size tells the same.
    for (const std::size_t size : {std::size_t{10000}, std::size_t{9} << 20, std::size_t{40} << 20}) {
        SCOPED_TRACE(size);
        test::temp_folder t;
        const std::string bytes(size, 'x');
        test::write_bytes(t / "in.pdf", bytes);
        const auto mapped = base::map_file(t / "in.pdf");
        ASSERT_TRUE(mapped);
        EXPECT_EQ(mapped->digest(), base::file_bytes(bytes).digest());
        EXPECT_NE(mapped->digest(), base::file_bytes(std::string(size - 1, 'x') + "y").digest());
        struct timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};  // other times, the same bytes
        ASSERT_EQ(::utimensat(AT_FDCWD, (t / "in.pdf").c_str(), times, 0), 0);
        EXPECT_FALSE(mapped->changed());
        const int fd = ::open((t / "in.pdf").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "y", 1, 5000), 1);  // one byte written into it, the same size
        ::close(fd);
        times[1] = {2'000'000'000, 0};
        ASSERT_EQ(::utimensat(AT_FDCWD, (t / "in.pdf").c_str(), times, 0), 0);
        EXPECT_TRUE(mapped->changed());
    }
}

// A write into a file large enough to be watched is a change even where it
// leaves the file's size and time as they were (a program that keeps a
// file's time, or a write within the tick of its last time), and a file
// mapped twice is still watched by the mapping kept when the other is dropped.
TEST(MapFile, AWriteIsAChangeThoughTheFileKeepsItsSizeAndTime) {
    for (const std::size_t size : {std::size_t{32} << 20}) {
        SCOPED_TRACE(size);
        test::temp_folder t;
        const std::string bytes(size, 'x');
        test::write_bytes(t / "in.pdf", bytes);
        struct stat before {};
        ASSERT_EQ(::stat((t / "in.pdf").c_str(), &before), 0);
        auto dropped = base::map_file(t / "in.pdf");
        const auto kept = base::map_file(t / "in.pdf");
        ASSERT_TRUE(dropped && kept);
        dropped.reset();
        EXPECT_FALSE(kept->changed());
        const int fd = ::open((t / "in.pdf").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "y", 1, 5000), 1);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};  // its time as it was
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
        struct stat after {};
        ASSERT_EQ(::stat((t / "in.pdf").c_str(), &after), 0);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ(after.st_size, before.st_size);
        EXPECT_TRUE(kept->changed());
    }
}

// The memory a process maps, in bytes (the first figure of /proc/self/statm).
std::size_t mapped_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A copy in memory is kept in whole huge pages from the size of one on: a
// file either side of that size, and of sizes no huge page divides, reads
// its every byte, past the last whole 2 MB too, as the file holds it, and
// no byte past its end; moved, its views stay; dropped, it gives back all
// the memory it took (a copy that kept its rounding would hold more on each
// file of a long list).
TEST(MapFile, ACopyOfAnySizeReadsItsBytesAndGivesItsMemoryBack) {
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    test::temp_folder t;
    for (const std::size_t size : {huge_page - 1, huge_page, huge_page + 1, 5 * huge_page / 2 + 123}) {
        SCOPED_TRACE(size);
        std::string data(size, '\0');
        for (std::size_t k = 0; k < size; ++k) data[k] = static_cast<char>((k * 13 + k / 4099) & 0xff);
        test::write_bytes(t / "in.pdf", data);
        auto copy = base::map_file(t / "in.pdf");
        ASSERT_TRUE(copy);
        ASSERT_FALSE(copy->follows_file());
        EXPECT_EQ(copy->size(), size);
        EXPECT_EQ(copy->view(), data);
        EXPECT_EQ(copy->digest(), base::file_bytes(std::string(data)).digest());
        EXPECT_FALSE(copy->changed());
        const std::string_view tail = copy->view().substr(size - 100);
        base::file_bytes moved = std::move(*copy);
        EXPECT_EQ(moved.offset_of(tail), static_cast<std::int64_t>(size - 100));
        EXPECT_EQ(tail, std::string_view(data).substr(size - 100));
    }
    std::string data(5 * huge_page / 2 + 123, 'c');
    test::write_bytes(t / "in.pdf", data);
    // Each copy takes three huge pages; one given back only as far as the
    // file's size would leave about 1 MB a file, 16 MB over the 16 files.
    const std::size_t before = mapped_bytes();
    for (int k = 0; k < 16; ++k) {
        const auto copy = base::map_file(t / "in.pdf");
        ASSERT_TRUE(copy && !copy->follows_file());
        EXPECT_EQ((*copy)[data.size() - 1], 'c');
    }
    EXPECT_LT(mapped_bytes(), before + huge_page * 4);
}

// A large file given up before its digest is made (a run refused at once)
// leaves nothing running; one touched before anything asked for its digest
// is still told unchanged, and one cut short is told changed.
TEST(MapFile, ALargeFilesDigestNeedNotBeWaitedFor) {
    test::temp_folder t;
    const std::string bytes(std::size_t{12} << 20, 'z');
    test::write_bytes(t / "in.pdf", bytes);
    for (int k = 0; k < 4; ++k) {
        auto mapped = base::map_file(t / "in.pdf");
        ASSERT_TRUE(mapped);
        base::file_bytes moved = std::move(*mapped);
        EXPECT_EQ(moved.size(), bytes.size());
    }
    {
        const auto mapped = base::map_file(t / "in.pdf");
        ASSERT_TRUE(mapped);
        struct timespec times[2] = {{3'000'000'000, 0}, {3'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (t / "in.pdf").c_str(), times, 0), 0);
        EXPECT_FALSE(mapped->changed());
        EXPECT_EQ(mapped->digest(), base::file_bytes(bytes).digest());
    }
    const auto mapped = base::map_file(t / "in.pdf");
    ASSERT_TRUE(mapped);
    std::filesystem::resize_file(t / "in.pdf", bytes.size() / 2);
    EXPECT_TRUE(mapped->changed());
}

// An overlay mounted over a lower and an upper folder, as a container's
// own files are; unmounted before its folders go.
struct overlay_mount {
    std::filesystem::path lower, upper, merged;
    std::string failed;  // why none could be made here
    explicit overlay_mount(const std::filesystem::path& root)
        : lower(root / "lower"), upper(root / "upper"), merged(root / "merged") {
        for (const auto& folder : {lower, upper, merged, root / "work"})
            std::filesystem::create_directory(folder);
        const std::string options = "lowerdir=" + lower.string() + ",upperdir=" + upper.string() +
                                    ",workdir=" + (root / "work").string();
        if (::mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0)
            failed = std::strerror(errno);
    }
    ~overlay_mount() {
        if (failed.empty()) ::umount2(merged.c_str(), MNT_DETACH);
    }
    overlay_mount(const overlay_mount&) = delete;
    overlay_mount& operator=(const overlay_mount&) = delete;
};

// An overlay hears nothing of a write to the file in its lower or upper
// folder, made by that folder's own path: no lease taken through it can
// vouch for the file. It is read into memory, large or small, and the
// write is a change; the bytes the run reads stay as they were read.
TEST(MapFile, AFileOnAnOverlayIsReadIntoMemoryAndAWriteBeneathIsAChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may mount an overlay";
    for (const std::size_t size : {std::size_t{100000}, mapped_from}) {
        for (const bool in_upper : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (in_upper ? " upper" : " lower"));
            test::temp_folder t;
            const overlay_mount overlay(t.path());
            if (!overlay.failed.empty()) GTEST_SKIP() << "no overlay can be mounted here: " << overlay.failed;
            const std::filesystem::path beneath = (in_upper ? overlay.upper : overlay.lower) / "in.pdf";
            test::write_bytes(beneath, std::string(size, 'x'));
            const auto read = base::map_file(overlay.merged / "in.pdf");
            ASSERT_TRUE(read);
            EXPECT_FALSE(read->follows_file());
            EXPECT_FALSE(read->changed());
            const int writer = ::open(beneath.c_str(), O_WRONLY);
            ASSERT_GE(writer, 0);
            ASSERT_EQ(::pwrite(writer, "y", 1, 5000), 1);
            ::close(writer);
            EXPECT_EQ((*read)[5000], 'x');
            EXPECT_EQ(read->change(), base::input_change::changed);
        }
    }
}

}  // namespace
}  // namespace orvane
