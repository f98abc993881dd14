#include "base/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "base/atomic_output.h"

namespace orvane::base {

namespace fs = std::filesystem;

fs::path user_data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share";
}

fs::path user_desktop_folder() {
    const char* home = std::getenv("HOME");
    fs::path base(home && *home ? home : ".");
    std::error_code ec;
    if (fs::is_directory(base / "Desktop", ec)) return base / "Desktop";
    return base;
}

folders default_folders() { return folders{user_data_folder() / "Orvane PDF", user_desktop_folder()}; }

std::optional<std::string> read_file(const fs::path& file) {
    // A folder or a device opens as a stream but reports a nonsense size.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) return std::nullopt;
    data.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    if (size > 0 && !in.read(data.data(), size)) return std::nullopt;
    return data;
}

namespace {

// The mappings the bus-error handler may repair. A handler can take no lock,
// so the table is fixed and every field atomic; a slot is claimed by
// swapping its `used` flag.
struct mapping_slot {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> hit{false};
};
constexpr int mapping_slots = 64;
mapping_slot slots[mapping_slots];
std::uintptr_t page_bytes = 4096;
struct sigaction previous_bus_action {};

// A read past the end of a file that was cut short while mapped raises
// SIGBUS. Within one of our mappings the missing page is replaced by a page
// of zeros and the mapping marked, so the run goes on and its writer throws
// the output away; any other bus error goes to whoever handled it before.
void on_bus_error(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (auto& slot : slots) {
        if (!slot.used.load() || address < slot.begin.load() || address >= slot.end.load()) continue;
        void* page = reinterpret_cast<void*>(address & ~(page_bytes - 1));
        if (::mmap(page, page_bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            slot.hit.store(true);
            return;
        }
        break;
    }
    if ((previous_bus_action.sa_flags & SA_SIGINFO) != 0 && previous_bus_action.sa_sigaction != nullptr) {
        previous_bus_action.sa_sigaction(signal, info, context);
        return;
    }
    if (previous_bus_action.sa_handler != SIG_DFL && previous_bus_action.sa_handler != SIG_IGN &&
        previous_bus_action.sa_handler != nullptr) {
        previous_bus_action.sa_handler(signal);
        return;
    }
    // Returning re-runs the faulting access, which now ends the process the
    // ordinary way.
    ::signal(SIGBUS, SIG_DFL);
}

void install_bus_handler() {
    static std::once_flag once;
    std::call_once(once, [] {
        page_bytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = on_bus_error;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previous_bus_action);
    });
}

int claim_slot(const char* begin, std::size_t size) {
    for (int i = 0; i < mapping_slots; ++i) {
        bool expected = false;
        if (!slots[i].used.compare_exchange_strong(expected, true)) continue;
        slots[i].hit.store(false);
        slots[i].begin.store(reinterpret_cast<std::uintptr_t>(begin));
        slots[i].end.store(reinterpret_cast<std::uintptr_t>(begin) + size);
        return i;
    }
    return -1;
}

void free_slot(int i) {
    if (i < 0) return;
    slots[i].begin.store(0);
    slots[i].end.store(0);
    slots[i].used.store(false);
}

// Four lanes of 64-bit words, each word mixed by a multiply: a few bytes a
// cycle, so a file's digest costs about what reading it from the cache
// does. Fed in blocks of a multiple of 32 bytes but for the last.
class digest_maker {
public:
    void add(const char* bytes, std::size_t count) {
        std::size_t k = 0;
        for (; k + 32 <= count; k += 32)
            for (int lane = 0; lane < 4; ++lane) mix(lanes_[lane], word(bytes + k + 8 * lane, 8));
        for (int lane = 0; k < count; k += 8, ++lane)
            mix(lanes_[lane], word(bytes + k, std::min<std::size_t>(8, count - k)));
        size_ += count;
    }
    std::uint64_t value() const {
        std::uint64_t h = size_;
        for (const std::uint64_t lane : lanes_) mix(h, lane);
        return h;
    }

private:
    static std::uint64_t word(const char* bytes, std::size_t count) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes, count);
        return w;
    }
    static void mix(std::uint64_t& h, std::uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    std::uint64_t lanes_[4] = {1, 2, 3, 4};
    std::uint64_t size_ = 0;
};

// The digest of the first `size` bytes of an open file, read through a
// small buffer (the mapping's pages stay as they are); nullopt when they
// cannot all be read, or when `stop` turns true first.
std::optional<std::uint64_t> file_digest(int fd, std::size_t size, const std::atomic<bool>* stop = nullptr) {
    std::vector<char> buffer(1 << 20);
    digest_maker digest;
    for (std::size_t at = 0; at < size;) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) return std::nullopt;
        const ssize_t got =
            ::pread(fd, buffer.data(), std::min(buffer.size(), size - at), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        // A short read would shift the lanes: blocks stay whole.
        std::size_t whole = static_cast<std::size_t>(got);
        if (at + whole < size) whole -= whole % 32;
        // Less than a block before the end is the end of a file cut short.
        if (whole == 0) return std::nullopt;
        digest.add(buffer.data(), whole);
        at += whole;
    }
    return digest.value();
}

std::int64_t modification_ns(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Below this size a file's digest is taken at once: a thread would cost
// more than the reading.
constexpr std::size_t digest_thread_size = std::size_t{8} << 20;
// From this size on a file is watched for writes rather than read again for
// its digest. A process that watched a file waits at its exit, while the
// kernel lets go of the watch, about as long as a digest of 32 MB takes.
constexpr std::uint64_t watched_from = std::uint64_t{32} << 20;

// The file systems whose kernel tells of every write to a file, whoever
// makes it: a network or user-space file system hears nothing of a write
// made on another machine or behind its server, and there the bytes decide.
bool tells_of_writes(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:  // a container's own files
            return true;
        default: return false;
    }
}

// Writes into the files the process has mapped, as the kernel tells of
// them: one inotify instance for the process, one watch for each file
// (files mapped twice share it). What a run reads is then known unchanged
// without reading the file a second time for a digest.
class write_watch {
public:
    // Never destroyed: a mapping may be let go as late as the end of the process.
    static write_watch& shared() {
        static write_watch* const watch = new write_watch;
        return *watch;
    }

    // Watches the open file `fd` for writes; the watch, or -1 where the
    // kernel cannot say (no instance, no room for a watch, a file system
    // that does not hear every write). `seen` is set to the writes counted
    // so far, for written_since to set against.
    int watch(int fd, std::uint64_t& seen) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fd_ < 0 || !tells_of_writes(fd)) return -1;
        // Through the descriptor, not the name: the very file that is open,
        // whatever now stands under its name.
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const int wd = ::inotify_add_watch(fd_, path.c_str(), IN_MODIFY);
        if (wd < 0) return -1;
        read_events();
        file& f = files_[wd];
        ++f.users;
        seen = f.writes;
        return wd;
    }

    // Whether the file watched by `wd` was written since `seen` was taken
    // (or the kernel lost count: its queue overflowed, the watch ended).
    bool written_since(int wd, std::uint64_t seen) {
        std::lock_guard<std::mutex> lock(mutex_);
        read_events();
        const auto f = files_.find(wd);
        return f == files_.end() || f->second.lost || f->second.writes != seen;
    }

    void unwatch(int wd) {
        if (wd < 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        const auto f = files_.find(wd);
        if (f == files_.end() || --f->second.users > 0) return;
        files_.erase(f);
        ::inotify_rm_watch(fd_, wd);
    }

private:
    write_watch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    struct file {
        int users = 0;
        std::uint64_t writes = 0;
        bool lost = false;
    };

    // Counts the events the kernel has queued so far (it queues one as the
    // write is made, so none made before this call is missed).
    void read_events() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                inotify_event event{};
                std::memcpy(&event, buffer + at, sizeof event);
                at += static_cast<ssize_t>(sizeof event + event.len);
                if ((event.mask & IN_Q_OVERFLOW) != 0) {
                    for (auto& f : files_) f.second.lost = true;
                    continue;
                }
                const auto f = files_.find(event.wd);
                if (f == files_.end()) continue;
                if ((event.mask & IN_MODIFY) != 0) ++f->second.writes;
                if ((event.mask & IN_IGNORED) != 0) f->second.lost = true;
            }
        }
    }

    int fd_;
    std::mutex mutex_;
    std::map<int, file> files_;
};

}  // namespace

// A large input's digest is read on a thread beside the run, which reads the
// same file through its mapping meanwhile: the run waits for it only where a
// digest decides something (the file's time changed, an identifier made from
// the bytes), and a run that never asks does not wait at all.
struct file_bytes::digest_job {
    digest_job(int fd, std::size_t size)
        : thread([this, fd, size] { value = file_digest(fd, size, &stop); }) {}
    ~digest_job() {
        stop.store(true);
        if (thread.joinable()) thread.join();
    }
    digest_job(const digest_job&) = delete;
    digest_job& operator=(const digest_job&) = delete;
    std::optional<std::uint64_t> result() {
        std::lock_guard<std::mutex> lock(mutex);
        if (thread.joinable()) thread.join();
        return value;
    }

    std::atomic<bool> stop{false};
    std::optional<std::uint64_t> value;
    std::mutex mutex;
    std::thread thread;  // last: it starts once the rest is made
};

file_bytes::~file_bytes() { unmap(); }

file_bytes::file_bytes(file_bytes&& other) noexcept
    : held_(std::move(other.held_)),
      name_(std::move(other.name_)),
      map_(other.map_),
      map_size_(other.map_size_),
      fd_(other.fd_),
      slot_(other.slot_),
      mtime_ns_(other.mtime_ns_),
      digest_(other.digest_),
      digest_known_(other.digest_known_),
      watch_(other.watch_),
      writes_seen_(other.writes_seen_),
      digest_job_(std::move(other.digest_job_)) {
    other.watch_ = -1;
    other.map_ = nullptr;
    other.map_size_ = 0;
    other.fd_ = -1;
    other.slot_ = -1;
    other.held_.clear();
}

file_bytes& file_bytes::operator=(file_bytes&& other) noexcept {
    if (this == &other) return *this;
    unmap();
    held_ = std::move(other.held_);
    name_ = std::move(other.name_);
    map_ = other.map_;
    map_size_ = other.map_size_;
    fd_ = other.fd_;
    slot_ = other.slot_;
    mtime_ns_ = other.mtime_ns_;
    digest_ = other.digest_;
    digest_known_ = other.digest_known_;
    watch_ = other.watch_;
    writes_seen_ = other.writes_seen_;
    digest_job_ = std::move(other.digest_job_);
    other.watch_ = -1;
    other.digest_known_ = false;
    other.map_ = nullptr;
    other.map_size_ = 0;
    other.fd_ = -1;
    other.slot_ = -1;
    other.held_.clear();
    return *this;
}

file_bytes& file_bytes::operator=(std::string bytes) {
    unmap();
    held_ = std::move(bytes);
    name_.clear();
    return *this;
}

void file_bytes::unmap() {
    // The digest's thread reads through the descriptor closed below.
    digest_job_.reset();
    write_watch::shared().unwatch(watch_);
    watch_ = -1;
    if (map_ != nullptr) {
        free_slot(slot_);
        ::munmap(map_, map_size_);
    }
    if (fd_ >= 0) ::close(fd_);
    map_ = nullptr;
    map_size_ = 0;
    fd_ = -1;
    slot_ = -1;
    held_.clear();
    digest_known_ = false;
}

std::optional<std::int64_t> file_bytes::offset_of(std::string_view bytes) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(data());
    const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
    if (bytes.data() == nullptr || at < begin || at - begin > size() ||
        bytes.size() > size() - (at - begin)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(at - begin);
}

bool file_bytes::changed() const {
    if (map_ == nullptr) return false;
    if (slot_ >= 0 && slots[slot_].hit.load()) return true;
    struct stat now {};
    if (::fstat(fd_, &now) != 0 || static_cast<std::uint64_t>(now.st_size) != map_size_) return true;
    // Where the kernel tells of writes, a write says the file changed and
    // none says it did not, whatever its time says (touched, or written
    // within the tick of its last time).
    if (watch_ >= 0) return write_watch::shared().written_since(watch_, writes_seen_);
    // The same time: nothing was written. Another time alone says nothing;
    // the bytes tell.
    if (modification_ns(now) == mtime_ns_) return false;
    const auto mapped = mapped_digest();
    if (!mapped) return true;
    const auto bytes_now = file_digest(fd_, map_size_);
    if (!bytes_now || *bytes_now != *mapped) return true;
    mtime_ns_ = modification_ns(now);
    return false;
}

std::optional<std::uint64_t> file_bytes::mapped_digest() const {
    if (digest_known_) return digest_;
    if (!digest_job_) return std::nullopt;
    const auto value = digest_job_->result();
    if (value) {
        digest_ = *value;
        digest_known_ = true;
    }
    return value;
}

std::uint64_t file_bytes::digest() const {
    if (!digest_known_ && watch_ >= 0) {
        // Watched, the file's digest was not taken when it was mapped: it
        // is read now, unless a write since then (changed() says so) cut
        // it short.
        if (const auto now = file_digest(fd_, map_size_)) {
            digest_ = *now;
            digest_known_ = true;
        }
    }
    if (!digest_known_ && !mapped_digest()) {
        // Not read whole from the file (it was cut short meanwhile, and
        // changed() says so): the bytes as they now map.
        digest_ = bytes_digest(view());
        digest_known_ = true;
    }
    return digest_;
}

bool file_bytes::read_past_end() const { return map_ != nullptr && slot_ >= 0 && slots[slot_].hit.load(); }

bool file_bytes::lost_at(std::uint64_t offset) const {
    if (map_ == nullptr) return false;
    struct stat now {};
    return ::fstat(fd_, &now) != 0 || offset >= static_cast<std::uint64_t>(now.st_size);
}

std::uint64_t bytes_digest(std::string_view bytes) {
    digest_maker digest;
    digest.add(bytes.data(), bytes.size());
    return digest.value();
}

void file_bytes::let_go() const {
    if (map_ != nullptr) ::madvise(map_, map_size_, MADV_DONTNEED);
}

std::optional<file_bytes> map_file(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Watched before its size and time are taken: no write after them goes untold.
    std::uint64_t writes_seen = 0;
    const int watch = static_cast<std::uint64_t>(info.st_size) >= watched_from
                          ? write_watch::shared().watch(fd, writes_seen)
                          : -1;
    if (watch >= 0 && ::fstat(fd, &info) != 0) {
        write_watch::shared().unwatch(watch);
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* map = size == 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
        write_watch::shared().unwatch(watch);
        ::close(fd);
        auto bytes = read_file(file);
        if (!bytes) return std::nullopt;
        file_bytes whole(std::move(*bytes));
        whole.name_ = file.filename().string();
        return whole;
    }
    install_bus_handler();
    file_bytes bytes;
    bytes.map_ = static_cast<char*>(map);
    bytes.map_size_ = size;
    bytes.fd_ = fd;
    bytes.name_ = file.filename().string();
    bytes.slot_ = claim_slot(bytes.map_, size);
    bytes.mtime_ns_ = modification_ns(info);
    bytes.watch_ = watch;
    bytes.writes_seen_ = writes_seen;
    // A watched file is known by the kernel's word: its bytes are read once,
    // by the run. Another file's digest is taken now, while the bytes are the
    // ones the run reads: a change is later told by them.
    if (watch >= 0) return bytes;
    if (size >= digest_thread_size) {
        bytes.digest_job_ = std::make_shared<file_bytes::digest_job>(fd, size);
        return bytes;
    }
    const auto digest = file_digest(fd, size);
    if (!digest) return std::nullopt;
    bytes.digest_ = *digest;
    bytes.digest_known_ = true;
    return bytes;
}

std::string input_changed_message(std::string_view output_name) {
    return "The input file was changed by another program while it was read; " + std::string(output_name) +
           " was not written.";
}

std::string io_error_message(std::string_view what, const io_status& status) {
    return std::string(what) + "\rI/O Error Code : " + std::to_string(status.error_code);
}

std::string output_error_message(std::string_view what, const fs::path& file, const io_status& status) {
    if (status.existing_kept)
        return io_error_message("Unable to delete existing " + file.filename().string(), status);
    return io_error_message(what, status);
}

io_status write_file_atomic(const fs::path& file, std::string_view bytes) {
    atomic_output out(file);
    out.write(bytes);
    return out.commit();
}

io_status copy_file_atomic(const fs::path& from, const fs::path& to) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return {false, ec ? ec.value() : ENOENT};
    const fs::path folder = to.has_parent_path() ? to.parent_path() : fs::path(".");
    const fs::path temp = folder / ("." + to.filename().string() + ".copy" + std::to_string(::getpid()) +
                                    "_" + std::to_string(counter++));
    if (!fs::copy_file(from, temp, fs::copy_options::none, ec)) {
        fs::remove(temp, ec);
        return {false, ec ? ec.value() : EIO};
    }
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return {false, err};
    }
    return {};
}

io_status move_file(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    if (errno != EXDEV) return {false, errno};
    const io_status copied = copy_file_atomic(from, to);
    if (!copied.ok) return copied;
    return delete_file(from);
}

fs::path free_file_name(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::path candidate = folder / name;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    const fs::path p(name);
    const std::string stem = p.stem().string();
    const std::string ext = p.extension().string();
    for (int n = 2;; ++n) {
        candidate = folder / (stem + " (" + std::to_string(n) + ")" + ext);
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

io_status delete_file(const fs::path& file) {
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return {};
    return {false, errno};
}

io_status make_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec)) return {};
    return {false, ec ? ec.value() : ENOTDIR};
}

std::vector<std::string> list_files(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (it->is_regular_file(sec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool is_safe_file_name(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace orvane::base
