#include "base/atomic_output.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace orvane::base {

namespace {

// Large enough that a copy of many small objects makes few system calls.
constexpr std::size_t buffer_size = std::size_t{1} << 20;
// Written data is handed to the disk in pieces of this size while the
// output grows, so the sync before the rename waits for the last piece only
// rather than for the whole file.
constexpr std::int64_t writeback_step = std::int64_t{8} << 20;
// Ranges copied file to file pass through a pipe of this size.
constexpr std::size_t pipe_capacity = std::size_t{1} << 20;
// Outputs expected shorter than this reserve no blocks: the writes of some
// tens of megabytes gain next to nothing by it, and the sync that makes a
// replacing output durable waits about twice as long for the reserved
// blocks turned written and those past the end given back (on ext4, a
// 1.2 MB copy of an input a third its size, or a drawn form half its input).
constexpr std::int64_t reserved_from = std::int64_t{64} << 20;

bool target_exists(const std::filesystem::path& target) {
    struct stat st {};
    return ::lstat(target.c_str(), &st) == 0;
}

}  // namespace

atomic_output::atomic_output(const std::filesystem::path& target) : target_(target) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    temp_ = folder / ("." + target.filename().string() + ".part" + std::to_string(::getpid()) + "_" +
                      std::to_string(counter++));
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = errno != 0 ? errno : EIO;
        done_ = true;  // nothing of ours exists to remove
    }
    replaces_ = target_exists(target_);
    buffer_.reserve(buffer_size);
}

atomic_output::atomic_output(std::string& memory) : memory_(&memory) { memory.clear(); }

atomic_output::~atomic_output() {
    if (!done_) abandon();
}

void atomic_output::write(std::string_view bytes) {
    if (error_ != 0 || done_) return;
    position_ += static_cast<std::int64_t>(bytes.size());
    if (memory_) {
        memory_->append(bytes);
        return;
    }
    if (buffer_.size() + bytes.size() > buffer_size) {
        flush();
        if (bytes.size() >= buffer_size) {
            // A big stream goes straight out rather than through a second copy.
            write_all(bytes.data(), bytes.size());
            start_writeback();
            return;
        }
        start_writeback();
    }
    buffer_.append(bytes);
}

bool kernel_copies_range(std::int64_t type, bool same_file_system, std::int64_t source_offset,
                         std::int64_t output_offset, std::int64_t block) {
    if (!same_file_system) return false;
    switch (type) {
        case NFS_SUPER_MAGIC:
        case SMB2_SUPER_MAGIC:
        case CIFS_SUPER_MAGIC:
        case CEPH_SUPER_MAGIC: return true;
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case OCFS2_SUPER_MAGIC:
            // Blocks are shared whole: a range that starts at another place
            // within a block in the output than in the source is copied
            // through the kernel's pipe.
            return block > 0 && source_offset % block == output_offset % block;
        default: return false;
    }
}

void atomic_output::copy_range(std::string_view bytes, int source, std::int64_t offset) {
    if (error_ != 0 || done_) return;
    if (source < 0 || memory_) {
        write(bytes);
        return;
    }
    flush();
    std::size_t copied = kernel_copy_range(source, offset, bytes.size());
    position_ += static_cast<std::int64_t>(bytes.size());
    if (error_ == 0 && copied < bytes.size())
        copied += splice_range(source, offset + static_cast<std::int64_t>(copied), bytes.size() - copied);
    if (error_ == 0 && copied < bytes.size()) write_all(bytes.data() + copied, bytes.size() - copied);
    start_writeback();
}

namespace {

// The errors with which a file says it takes no part in splicing or the
// kernel's copy (a file system without it, files on two file systems, a
// descriptor not open for reading); every other error is a failure of the
// output.
bool refuses_splice(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF || error == EXDEV;
}

}  // namespace

std::size_t atomic_output::kernel_copy_range(int source, std::int64_t offset, std::size_t size) {
    if (kernel_copy_off_) return 0;
    if (range_copy_ == range_copy::chosen) {
        if (output_type_ < 0) {
            struct statfs fs {};
            struct stat out {};
            output_type_ = ::fstatfs(fd_, &fs) == 0 ? static_cast<std::int64_t>(fs.f_type) : 0;
            if (::fstat(fd_, &out) == 0 && out.st_blksize > 0) block_ = out.st_blksize;
        }
        if (source != asked_source_) {
            struct stat in {};
            struct stat out {};
            asked_source_ = source;
            same_file_system_ =
                ::fstat(source, &in) == 0 && ::fstat(fd_, &out) == 0 && in.st_dev == out.st_dev;
        }
        if (!kernel_copies_range(output_type_, same_file_system_, offset, position_, block_)) return 0;
    }
    auto from = static_cast<loff_t>(offset);
    std::size_t copied = 0;
    while (copied < size && error_ == 0) {
        const ssize_t n = ::copy_file_range(source, &from, fd_, nullptr, size - copied, 0);
        if (n > 0) {
            copied += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // The source ended before the range did: it was cut short.
            error_ = EIO;
        } else if (errno == EINTR) {
            continue;
        } else if (refuses_splice(errno)) {
            // The rest goes through the pipe, or is written from its bytes.
            kernel_copy_off_ = true;
            break;
        } else {
            error_ = errno;
        }
    }
    return copied;
}

bool atomic_output::open_pipe() {
    if (pipe_size_ > 0) return true;
    if (splice_off_ || ::pipe2(pipe_, O_CLOEXEC) != 0) {
        splice_off_ = true;
        return false;
    }
    // The pipe's size is the length of each piece written to the output: in
    // the kernel's own 64 KB pipe (copy_file_range) a range that starts at
    // another offset in the output than in the input is written in pieces
    // that split most output pages in two. Where the user's pipe allowance
    // is spent the default size still works, in smaller steps.
    ::fcntl(pipe_[1], F_SETPIPE_SZ, static_cast<int>(pipe_capacity));
    const int size = ::fcntl(pipe_[1], F_GETPIPE_SZ);
    pipe_size_ = size > 0 ? static_cast<std::size_t>(size) : 4096;
    return true;
}

void atomic_output::close_pipe() {
    for (int& end : pipe_) {
        if (end >= 0) ::close(end);
        end = -1;
    }
    pipe_size_ = 0;
}

std::size_t atomic_output::splice_range(int source, std::int64_t offset, std::size_t size) {
    if (!open_pipe()) return 0;
    auto from = static_cast<loff_t>(offset);
    std::size_t copied = 0;
    while (copied < size && error_ == 0) {
        const ssize_t in =
            ::splice(source, &from, pipe_[1], nullptr, std::min(size - copied, pipe_size_), SPLICE_F_MOVE);
        if (in < 0) {
            if (errno == EINTR) continue;
            if (refuses_splice(errno)) {
                splice_off_ = true;
            } else {
                error_ = errno;
            }
            break;
        }
        if (in == 0) {
            // The source ended before the range did: it was cut short.
            error_ = EIO;
            break;
        }
        auto in_pipe = static_cast<std::size_t>(in);
        while (in_pipe > 0 && error_ == 0) {
            const ssize_t out = ::splice(pipe_[0], nullptr, fd_, nullptr, in_pipe, SPLICE_F_MOVE);
            if (out > 0) {
                in_pipe -= static_cast<std::size_t>(out);
                copied += static_cast<std::size_t>(out);
            } else if (out < 0 && errno == EINTR) {
                continue;
            } else if (out < 0 && refuses_splice(errno)) {
                // The output takes no splicing: the pipe's bytes are dropped
                // with it, and the caller writes everything not yet arrived.
                splice_off_ = true;
                break;
            } else {
                error_ = out < 0 ? errno : EIO;
            }
        }
        if (splice_off_) break;
    }
    // A pipe left holding bytes (a failed or refusing output) is of no further use.
    if (error_ != 0 || splice_off_) close_pipe();
    return copied;
}

void atomic_output::expect_size(std::int64_t bytes) {
    if (error_ != 0 || done_ || bytes <= position_) return;
    if (memory_) {
        memory_->reserve(static_cast<std::size_t>(bytes));
        return;
    }
    if (bytes < reserved_from) return;
    // In memory (tmpfs) a reservation only holds pages early and saves nothing.
    struct statfs fs {};
    if (::fstatfs(fd_, &fs) != 0 || fs.f_type == TMPFS_MAGIC) return;
    // A refusal (no room, no support) is left for the writes to meet. A file
    // system short of room may reserve part before it refuses, so commit
    // gives back what lies past the end either way.
    reserved_ = true;
    ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
}

void atomic_output::flush() {
    write_all(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void atomic_output::start_writeback() {
    // Early writeback only shortens the sync at commit; a new file is not synced.
    if (!replaces_) return;
    const std::int64_t in_file = position_ - static_cast<std::int64_t>(buffer_.size());
    if (error_ != 0 || in_file - written_back_ < writeback_step) return;
    written_back_ = in_file;
    if (!writeback_.joinable()) {
        writeback_ = std::thread([this] {
            std::int64_t done = 0;
            std::unique_lock<std::mutex> lock(writeback_mutex_);
            for (;;) {
                writeback_wake_.wait(lock, [&] { return writeback_stop_ || writeback_target_ > done; });
                if (writeback_stop_) return;
                const std::int64_t target = writeback_target_;
                lock.unlock();
                // Only a hint: a file system without it still syncs all at commit.
                ::sync_file_range(fd_, done, target - done, SYNC_FILE_RANGE_WRITE);
                done = target;
                lock.lock();
            }
        });
    }
    {
        std::lock_guard<std::mutex> lock(writeback_mutex_);
        writeback_target_ = in_file;
    }
    writeback_wake_.notify_one();
}

void atomic_output::stop_writeback() {
    if (!writeback_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(writeback_mutex_);
        writeback_stop_ = true;
    }
    writeback_wake_.notify_one();
    writeback_.join();
}

void atomic_output::write_all(const char* p, std::size_t left) {
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

io_status atomic_output::commit() {
    if (done_) return status();
    if (memory_) {
        if (error_ != 0) memory_->clear();
        done_ = true;
        return status();
    }
    if (error_ == 0) flush();
    stop_writeback();
    close_pipe();
    // Blocks reserved past the end are given back; the size stays.
    if (error_ == 0 && reserved_ && ::ftruncate(fd_, static_cast<off_t>(position_)) != 0) error_ = errno;
    // The target may have appeared since the output began.
    const bool sync = replaces_ || target_exists(target_);
    if (error_ == 0 && sync) {
        if (::fsync(fd_) != 0) error_ = errno;
        synced_ = error_ == 0;
    }
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        existing_kept_ = target_exists(target_);
    }
    if (error_ != 0) ::unlink(temp_.c_str());
    done_ = true;
    return status();
}

void atomic_output::abandon() {
    if (done_) return;
    if (memory_) {
        memory_->clear();
        done_ = true;
        if (error_ == 0) error_ = ECANCELED;
        return;
    }
    stop_writeback();
    close_pipe();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    done_ = true;
    if (error_ == 0) error_ = ECANCELED;
}

}  // namespace orvane::base
