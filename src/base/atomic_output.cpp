#include "base/atomic_output.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <optional>
#include <pthread.h>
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

// The files a stopping signal removes. A handler can take no lock, so the
// table is fixed: a slot is claimed by swapping its `claimed` flag, and the
// handler reads only the slots whose path is whole and names a file of ours
// (`armed`). A slot's path is written only while `making` counts its
// writer and no signal is being handled, so the handler, which waits for
// `making` to fall to nought, never meets a path half written; `turn`,
// counted up at each claim, tells it the slot changed hands while it read.
struct stop_slot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> armed{false};
    std::atomic<unsigned> turn{0};
    char path[PATH_MAX] = {};
};
constexpr int stop_slots = 64;
stop_slot stop_table[stop_slots];
// Threads between the start of a file's making and its listing (or the
// failure to make it); while a signal is handled no more begin.
std::atomic<int> making{0};
std::atomic<bool> stopping{false};
// How long the handler waits for files being made, in milliseconds: one
// that takes longer (a network share that hangs) stays off the list, and
// the process ends without removing it.
constexpr int making_wait_ms = 2000;

// The signals that stop a run from outside (a job queue's cancel, Ctrl+C,
// a closed terminal), and what handled each before.
constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int stop_signal_count = sizeof stop_signals / sizeof stop_signals[0];
struct sigaction previous_stop_action[stop_signal_count] = {};

void on_stop_signal(int signal, siginfo_t* info, void* context) {
    const int saved = errno;
    stopping.store(true);
    for (int waited = 0; making.load() > 0 && waited < making_wait_ms; ++waited) {
        const timespec millisecond{0, 1'000'000};
        ::nanosleep(&millisecond, nullptr);
    }
    for (auto& slot : stop_table) {
        const unsigned turn = slot.turn.load();
        if (!slot.armed.load()) continue;
        char path[PATH_MAX];
        std::size_t n = 0;
        while (n + 1 < sizeof path && slot.path[n] != '\0') {
            path[n] = slot.path[n];
            ++n;
        }
        path[n] = '\0';
        if (slot.turn.load() == turn && slot.armed.load()) ::unlink(path);
    }
    errno = saved;
    int k = 0;
    while (k < stop_signal_count && stop_signals[k] != signal) ++k;
    if (k == stop_signal_count) return;
    const struct sigaction& previous = previous_stop_action[k];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        stopping.store(false);
        errno = saved;
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
        previous.sa_handler(signal);
        stopping.store(false);
        errno = saved;
        return;
    }
    // The signal, blocked while this runs, ends the process the ordinary way
    // (its exit status says which signal) as soon as the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// A signal the process ignores (a job started in the background, nohup)
// stays ignored; a handler set before this one is called after it.
void install_stop_handlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int k = 0; k < stop_signal_count; ++k) {
            struct sigaction previous {};
            if (::sigaction(stop_signals[k], nullptr, &previous) != 0) continue;
            if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) continue;
            previous_stop_action[k] = previous;
            struct sigaction action {};
            action.sa_sigaction = on_stop_signal;
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&action.sa_mask);
            ::sigaction(stop_signals[k], &action, nullptr);
        }
    });
}

// Whether an unnamed file can be named later: through its entry in
// /proc, which needs no privilege (linkat's AT_EMPTY_PATH does).
// ORVANE_NAMED_PARTS=1 names every part file from the start, as a file
// system that makes no unnamed files does (the tests of that way take it).
bool can_name_unnamed() {
    static const bool can = [] {
        const char* named = std::getenv("ORVANE_NAMED_PARTS");
        if (named != nullptr && std::string_view(named) == "1") return false;
        return ::access("/proc/self/fd", X_OK) == 0;
    }();
    return can;
}

std::string proc_fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Takes a lock on the whole file open for writing as `fd`, held until
// that descriptor closes (the process ends included), on the file itself
// whatever name it has; false where another holds one or the file system
// takes none.
bool lock_whole(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// What follows ".NAME.<kind>" in a part file's name: "PID_N_MARK", or
// "PID_N" as runs before the mark wrote it.
struct part_tail {
    long pid = -1;
    std::string_view count;
    std::string_view mark;  // empty in a name of the older form
};

bool all_digits(std::string_view text, bool hex) {
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && !(hex && c >= 'a' && c <= 'f')) return false;
    }
    return !text.empty();
}

constexpr std::size_t mark_digits = 16;

std::optional<part_tail> part_tail_of(std::string_view rest) {
    const std::size_t bar = rest.find('_');
    if (bar == 0 || bar == std::string_view::npos || bar > 10) return std::nullopt;
    part_tail tail;
    const std::string_view pid = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    const std::size_t second = rest.find('_');
    tail.count = rest.substr(0, second);
    if (second != std::string_view::npos) {
        tail.mark = rest.substr(second + 1);
        if (tail.mark.size() != mark_digits || !all_digits(tail.mark, true)) return std::nullopt;
    }
    if (!all_digits(pid, false) || !all_digits(tail.count, false)) return std::nullopt;
    tail.pid = 0;
    for (const char c : pid) tail.pid = tail.pid * 10 + (c - '0');
    return tail;
}

std::string hex_digits(std::uint64_t value) {
    std::string text(mark_digits, '0');
    for (std::size_t i = mark_digits; i-- > 0; value >>= 4) text[i] = "0123456789abcdef"[value & 15];
    return text;
}

// The first line of a file of the kernel's, or of a link it shows; empty
// where there is none.
std::string kernel_says(const char* path, bool link) {
    char text[256] = {};
    ssize_t got = -1;
    if (link) {
        got = ::readlink(path, text, sizeof text - 1);
    } else if (const int fd = ::open(path, O_RDONLY | O_CLOEXEC); fd >= 0) {
        got = ::read(fd, text, sizeof text - 1);
        ::close(fd);
    }
    std::string said(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    if (const std::size_t end = said.find('\n'); end != std::string::npos) said.resize(end);
    return said;
}

// The mark a part file's name bears, which tells this program's own part
// files from a file of the user's named like one, and from one a run on
// another machine or in another container (another process-number space)
// writes into the same shared folder, where its process number says
// nothing here: a digest of the kernel's boot, the process-number space,
// the writer's number and its count. Only a name that bears the mark a
// process of this program here would have given it is taken for one of
// ours.
std::string part_mark(long pid, std::string_view count) {
    static const std::string where =
        kernel_says("/proc/sys/kernel/random/boot_id", false) + "\n" + kernel_says("/proc/self/ns/pid", true);
    return hex_digits(
        bytes_digest("Orvane part file\n" + where + "\n" + std::to_string(pid) + "_" + std::string(count))
            .low);
}

// The longest tail a part file's name can have after its target's name:
// ".part", a process number and a count of ten digits each, the mark, and
// the dots and bars between.
constexpr std::size_t longest_tail = 1 + 5 + 10 + 1 + 10 + 1 + mark_digits;

// The target's name as its part files bear it: whole where the longest
// part file name fits the names the folder takes; else its first bytes, cut
// at the start of a character, and a digest of the whole, which sets it
// apart from other names cut alike. A name the file system takes (up to
// 255 bytes on most) then has a part file the file system takes too.
std::string hidden_stem(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (most <= 0 || most > NAME_MAX) most = NAME_MAX;
    const auto room = static_cast<std::size_t>(most);
    if (1 + name.size() + longest_tail <= room) return name;
    const std::size_t digest_room = 1 + mark_digits;
    std::size_t keep = room > 1 + longest_tail + digest_room + 1 ? room - 1 - longest_tail - digest_room : 1;
    keep = std::min(keep, name.size());
    while (keep > 1 && (static_cast<unsigned char>(name[keep]) & 0xc0) == 0x80) --keep;
    return name.substr(0, keep) + "~" + hex_digits(bytes_digest(name).low);
}

// The process that wrote the part file `name` of an output whose part
// files bear `stem`, where `name` is such a part file and bears the mark of
// this program's own; -1 otherwise.
long part_writer(std::string_view name, std::string_view stem) {
    const std::string_view kind = ".part";
    if (name.size() <= 1 + stem.size() + kind.size() || name[0] != '.') return -1;
    if (name.substr(1, stem.size()) != stem) return -1;
    if (name.substr(1 + stem.size(), kind.size()) != kind) return -1;
    const auto tail = part_tail_of(name.substr(1 + stem.size() + kind.size()));
    if (!tail || tail->mark.empty() || tail->mark != part_mark(tail->pid, tail->count)) return -1;
    return tail->pid;
}

}  // namespace

bool is_part_file_name(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return false;
    for (const std::string_view kind : {std::string_view(".part"), std::string_view(".copy")}) {
        const std::size_t at = name.rfind(kind);
        if (at != std::string_view::npos && at > 1 && part_tail_of(name.substr(at + kind.size())))
            return true;
    }
    return false;
}

std::string part_file_name(const std::filesystem::path& target, std::string_view kind, long pid,
                           unsigned count) {
    const std::string n = std::to_string(count);
    return "." + hidden_stem(target) + "." + std::string(kind) + std::to_string(pid) + "_" + n + "_" +
           part_mark(pid, n);
}

std::filesystem::path part_file_path(const std::filesystem::path& target, std::string_view kind) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    return folder / part_file_name(target, kind, ::getpid(), counter++);
}

bool removed_on_stop::make(const std::filesystem::path& path, const std::function<bool()>& make_file) {
    release();
    install_stop_handlers();
    // No stopping signal is handled on this thread until the file is listed,
    // and the handler on another waits for it: the file is on the list from
    // the moment it exists, and a name is never listed before the file
    // under it is known to be this one's.
    sigset_t stops;
    sigset_t before;
    sigemptyset(&stops);
    for (const int signal : stop_signals) sigaddset(&stops, signal);
    ::pthread_sigmask(SIG_BLOCK, &stops, &before);
    making.fetch_add(1);
    bool made = false;
    int error = ECANCELED;  // the process is being stopped: nothing is made
    if (!stopping.load()) {
        made = make_file();
        error = made ? 0 : errno;
        const std::string& text = path.native();
        for (int i = 0; made && i < stop_slots && text.size() < PATH_MAX; ++i) {
            bool expected = false;
            if (!stop_table[i].claimed.compare_exchange_strong(expected, true)) continue;
            stop_table[i].turn.fetch_add(1);
            std::memcpy(stop_table[i].path, text.c_str(), text.size() + 1);
            stop_table[i].armed.store(true);
            slot_ = i;
            break;
        }
    }
    making.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return made;
}

void removed_on_stop::release() {
    if (slot_ < 0) return;
    stop_table[slot_].armed.store(false);
    stop_table[slot_].claimed.store(false);
    slot_ = -1;
}

void remove_dead_parts(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string stem = hidden_stem(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int folder_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = part_writer(entry->d_name, stem);
        if (pid <= 0 || pid == ::getpid()) continue;
        // A process of that number may be the writer, or one that took its
        // number since: either way the file stays.
        if (pid > INT_MAX || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const int fd = ::openat(folder_fd, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
            lock_whole(fd))
            ::unlinkat(folder_fd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

atomic_output::atomic_output(const std::filesystem::path& target, unsigned mode) : target_(target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // A name the folder cannot take is refused before a byte is written:
    // an unnamed file would take every write and fail only at its naming.
    if (const io_status fits = name_fits(target); !fits.ok) {
        error_ = fits.error_code;
        done_ = true;
        return;
    }
    remove_dead_parts(target);
    if (can_name_unnamed()) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
        unnamed_ = fd_ >= 0;
        if (unnamed_) lock_whole(fd_);
    }
    // A name taken by a part file of a dead process that had this one's
    // number, which no later run could tell from a live one's, is passed by.
    for (int tries = 0; fd_ < 0 && tries < 16; ++tries) {
        temp_ = part_file_path(target, "part");
        const bool made = removal_.make(temp_, [&] {
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
            // Locked at once: a run elsewhere that meets it (a shared
            // folder, where this process number means nothing) leaves it.
            if (fd_ >= 0) lock_whole(fd_);
            return fd_ >= 0;
        });
        if (!made && errno != EEXIST) break;
    }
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
    // The unnamed file is named only now: a run stopped before this leaves
    // nothing, and one stopped from here to the rename has the name removed.
    if (error_ == 0 && unnamed_) name_unnamed();
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        existing_kept_ = target_exists(target_);
    }
    if (error_ != 0 && !temp_.empty()) ::unlink(temp_.c_str());
    removal_.release();
    done_ = true;
    return status();
}

bool atomic_output::name_unnamed() {
    const std::string from = proc_fd_path(fd_);
    for (int tries = 0; tries < 16; ++tries) {
        temp_ = part_file_path(target_, "part");
        if (removal_.make(temp_, [&] {
                return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0;
            })) {
            unnamed_ = false;
            return true;
        }
        const int failed = errno;
        temp_.clear();
        if (failed != EEXIST) {
            error_ = failed;
            return false;
        }
    }
    error_ = EEXIST;
    return false;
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
    if (!temp_.empty()) ::unlink(temp_.c_str());
    removal_.release();
    done_ = true;
    if (error_ == 0) error_ = ECANCELED;
}

}  // namespace orvane::base
