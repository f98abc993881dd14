#pragma once
// A file written front to back in one pass, with the guarantee of
// write_file_atomic: the bytes go to a temporary file beside the target,
// which replaces the target only when every write, the flush and the close
// succeeded. Until then the target is untouched; a failed or abandoned
// output removes its temporary file. Used for outputs too large to build in
// memory first (copied PDF files run to hundreds of megabytes).
//
// Where the rename replaces an existing file, the new bytes are synced to
// the disk first, so that a power cut cannot leave an empty file where a
// good one stood. A new file is renamed without that wait, as cp leaves
// one: a crash can lose it, but never anything that was there before.
//
// The temporary file has no name while it is written, where the file
// system allows (ext4, XFS, Btrfs, tmpfs): a run that ends in any way
// before commit, SIGKILL included, leaves nothing. It is named only for
// the moment between its last write and the rename. Where the file system
// cannot make a file without a name (network shares, FUSE), it is named
// from the start, removed when SIGINT, SIGTERM or SIGHUP ends the process,
// and locked while it is written, so that a later output to the same
// target can tell a part file a dead run left from one still being written.
//
// An output may instead be held in memory (a file the program reads back
// at once, such as the viewer's working copy): the same writes append to a
// string of the caller's, which commit leaves holding the whole output and
// a failed or abandoned output leaves empty.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "base/file_io.h"

namespace orvane::base {

// Whether a range of a source file is best copied into an output on a
// file system of `type` (its statfs magic) by the kernel's own copy
// (copy_file_range) rather than through a pipe: where the file system
// shares the source's blocks with the copy (a range at the same offset
// within a block of `block` bytes in both files, on the same file system)
// or copies them where they lie (a network share copies on its server).
// Elsewhere the kernel's copy goes through a pipe of 64 KB, slower than the
// output's own.
bool kernel_copies_range(std::int64_t type, bool same_file_system, std::int64_t source_offset,
                         std::int64_t output_offset, std::int64_t block);

// Whether `name` is that of a temporary file an output or a copy writes
// beside its target (".NAME.partPID_N_MARK", ".NAME.copyPID_N_MARK", or
// without the mark as earlier runs named them): never to be taken for an
// input or an output.
bool is_part_file_name(std::string_view name);

// The name of the temporary file beside `target` that the writer of `kind`
// ("part", "copy") in process `pid` gives its `count`th: the target's name
// (cut short and set apart by a digest where the whole would make a name
// longer than the folder takes), the kind, the process and the count, and
// a mark that only a process of this program, on this machine and in its
// process-number space, gives it.
std::string part_file_name(const std::filesystem::path& target, std::string_view kind, long pid,
                           unsigned count);

// The temporary file beside `target` for a writer of `kind` ("part",
// "copy"), named for this process; each call gives a new name.
std::filesystem::path part_file_path(const std::filesystem::path& target, std::string_view kind);

// A temporary file that SIGINT, SIGTERM or SIGHUP removes before the
// signal takes its course (its handler before this one's, or the default
// action), for a file that must not outlive the process. A name is listed
// only once the file under it is known to be this process's own, and from
// that moment on: a signal never removes a file that was there before.
class removed_on_stop {
public:
    removed_on_stop() = default;
    ~removed_on_stop() { release(); }
    removed_on_stop(const removed_on_stop&) = delete;
    removed_on_stop& operator=(const removed_on_stop&) = delete;

    // Makes the file `path` by `make_file`, which says whether it made it
    // (errno set where not), and lists it. False with errno ECANCELED, and
    // nothing made, while a stopping signal is being handled. A path that
    // finds no room on the list is made but not listed.
    bool make(const std::filesystem::path& path, const std::function<bool()>& make_file);
    // The file is gone or has another name: it leaves the list.
    void release();

private:
    int slot_ = -1;
};

// Removes the part files of outputs to `target` that a run which is gone
// left: only a file whose name bears the mark of this program's own (never
// a file of the user's named like one, nor one a run on another machine or
// in another container writes, whose process number means nothing here),
// and never one whose process still lives here, one that is locked, one of
// another user or one with another name linked to it.
void remove_dead_parts(const std::filesystem::path& target);

class atomic_output {
public:
    // How ranges of a source reach the output: as kernel_copies_range
    // chooses for the two files, or always by the kernel's copy where the
    // files take it.
    enum class range_copy { chosen, kernel_copy };

    // Creates the temporary file, with the permissions `mode` (less the
    // umask); status() tells whether that worked.
    explicit atomic_output(const std::filesystem::path& target, unsigned mode = 0644);
    // An output held in `memory` (emptied first), which outlives it.
    explicit atomic_output(std::string& memory);
    ~atomic_output();  // removes the temporary file unless committed
    atomic_output(const atomic_output&) = delete;
    atomic_output& operator=(const atomic_output&) = delete;

    // Appends bytes. After the first failure further writes do nothing and
    // commit reports that failure.
    void write(std::string_view bytes);
    // Appends `bytes`, which are the bytes of the open file `source` from
    // `offset` on (a view into a mapped input): the kernel moves them file
    // to file through a pipe of this output's own, without reading them
    // into this process. Where either file refuses that, `bytes` are
    // written. A source that ends early fails the output.
    void copy_range(std::string_view bytes, int source, std::int64_t offset);
    void copy_ranges_by(range_copy way) { range_copy_ = way; }
    // Tells the output it will be about `bytes` long (a copy is about as
    // long as its input): the file system reserves the blocks at once
    // rather than a few at every write. Only a hint: the output may end up
    // longer or shorter, and commit gives back what it did not use.
    void expect_size(std::int64_t bytes);
    // Bytes written so far: the offset of the next byte.
    std::int64_t position() const { return position_; }
    bool ok() const { return error_ == 0; }
    io_status status() const { return {error_ == 0, error_, existing_kept_}; }
    // Whether commit waited for the disk (it replaced an existing file).
    bool synced() const { return synced_; }

    // Flushes, closes and renames over the target; syncs first when that
    // replaces an existing file. Where the rename cannot replace the file
    // standing under the target's name, that file stays as it was and the
    // status says so (existing_kept).
    io_status commit();
    // Gives up: closes and removes the temporary file; the target stays.
    void abandon();

private:
    void flush();
    // Has the bytes in the file so far written to the disk, in steps, by a
    // thread of its own, so that neither the writes nor the sync before the
    // rename wait for the disk.
    void start_writeback();
    void stop_writeback();
    // Writes all of the bytes, retrying after interruptions; the first other
    // failure is kept in error_ and ends the write.
    void write_all(const char* p, std::size_t left);
    // Moves up to `size` bytes of `source` from `offset` to the file through
    // pipe_ and returns how many arrived; fewer without error_ means one of
    // the files refused splicing and the rest is the caller's to write.
    std::size_t splice_range(int source, std::int64_t offset, std::size_t size);
    // Copies up to `size` bytes of `source` from `offset` by the kernel's
    // copy, where kernel_copies_range (or copy_ranges_by) asks for it, and
    // returns how many arrived; fewer without error_ leaves the rest to the
    // pipe.
    std::size_t kernel_copy_range(int source, std::int64_t offset, std::size_t size);
    bool open_pipe();
    void close_pipe();
    // Gives the unnamed file its part file's name; false with error_ set
    // where that failed.
    bool name_unnamed();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    // Where an output held in memory goes; null for a file.
    std::string* memory_ = nullptr;
    int fd_ = -1;
    // The file has no name yet (made with O_TMPFILE).
    bool unnamed_ = false;
    // The part file's name, on the list that a stopping signal removes.
    removed_on_stop removal_;
    int error_ = 0;
    bool done_ = false;
    bool replaces_ = false;  // the target existed when the output began
    bool synced_ = false;
    bool existing_kept_ = false;  // the rename could not replace the target
    bool reserved_ = false;       // blocks may lie reserved past the end (expect_size)
    std::int64_t position_ = 0;
    // Ranges pass through this pipe on their way from a source file to the
    // output: read end, write end, and its capacity (0 until opened).
    int pipe_[2] = {-1, -1};
    std::size_t pipe_size_ = 0;
    // No pipe could be had, or a file refused splicing: ranges are written
    // from their bytes from then on.
    bool splice_off_ = false;
    range_copy range_copy_ = range_copy::chosen;
    // The file system of the output and the source last asked about, for
    // kernel_copies_range; a source refused the kernel's copy from then on.
    std::int64_t output_type_ = -1;
    std::int64_t block_ = 4096;
    int asked_source_ = -1;
    bool same_file_system_ = false;
    bool kernel_copy_off_ = false;
    std::int64_t written_back_ = 0;  // bytes handed to the writeback thread
    std::string buffer_;
    std::thread writeback_;
    std::mutex writeback_mutex_;
    std::condition_variable writeback_wake_;
    std::int64_t writeback_target_ = 0;
    bool writeback_stop_ = false;
};

}  // namespace orvane::base
