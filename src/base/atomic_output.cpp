#include "base/atomic_output.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::base {

namespace {

// Large enough that a copy of many small objects makes few system calls.
constexpr std::size_t buffer_size = std::size_t{1} << 20;
// Written data is handed to the disk in pieces of this size while the
// output grows, so the sync before the rename waits for the last piece only
// rather than for the whole file.
constexpr std::int64_t writeback_step = std::int64_t{8} << 20;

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

atomic_output::~atomic_output() {
    if (!done_) abandon();
}

void atomic_output::write(std::string_view bytes) {
    if (error_ != 0 || done_) return;
    position_ += static_cast<std::int64_t>(bytes.size());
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

void atomic_output::copy_range(std::string_view bytes, int source, std::int64_t offset) {
    if (error_ != 0 || done_) return;
    if (source < 0) {
        write(bytes);
        return;
    }
    flush();
    position_ += static_cast<std::int64_t>(bytes.size());
    auto from = static_cast<off64_t>(offset);
    std::size_t copied = 0;
    while (copied < bytes.size() && error_ == 0) {
        const ssize_t n = ::copy_file_range(source, &from, fd_, nullptr, bytes.size() - copied, 0);
        if (n > 0) {
            copied += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            // The source ended before the range did: it was cut short.
            error_ = EIO;
        } else if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                   errno == EBADF) {
            // No file-to-file copy between these files; the mapping serves.
            write_all(bytes.data() + copied, bytes.size() - copied);
            break;
        } else if (errno != EINTR) {
            error_ = errno;
        }
    }
    start_writeback();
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
    if (error_ == 0) flush();
    stop_writeback();
    // The target may have appeared since the output began.
    const bool sync = replaces_ || target_exists(target_);
    if (error_ == 0 && sync) {
        if (::fsync(fd_) != 0) error_ = errno;
        synced_ = error_ == 0;
    }
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0) ::unlink(temp_.c_str());
    done_ = true;
    return status();
}

void atomic_output::abandon() {
    if (done_) return;
    stop_writeback();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    done_ = true;
    if (error_ == 0) error_ = ECANCELED;
}

}  // namespace orvane::base
