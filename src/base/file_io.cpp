#include "base/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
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

namespace {

// The longest name the folder of `file` takes, in bytes.
std::size_t longest_name(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return static_cast<std::size_t>(most > 0 ? most : NAME_MAX);
}

}  // namespace

io_status name_fits(const fs::path& file) {
    if (file.filename().native().size() > longest_name(file) || file.native().size() >= PATH_MAX)
        return {false, ENAMETOOLONG};
    return {};
}

std::string unfit_name_message(std::string_view what, const fs::path& file, const io_status& status) {
    if (status.error_code != ENAMETOOLONG) return io_error_message(what, status);
    const std::size_t name = file.filename().native().size(), most = longest_name(file);
    if (name > most)
        return std::string(what) + "\rThe name is " + std::to_string(name) +
               " bytes, longer than a file name can be (" + std::to_string(most) + " bytes).";
    // The terminating zero is part of the system's room for a path.
    if (file.native().size() < PATH_MAX) return io_error_message(what, status);
    return std::string(what) + "\rThe path is " + std::to_string(file.native().size()) +
           " bytes, longer than a path can be (" + std::to_string(PATH_MAX - 1) + " bytes).";
}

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

// Reads bytes [from, to) of the open file `fd` through a small buffer,
// handing each block read to `take(block, offset)` until it says false;
// false when they cannot all be read or `take` stopped.
template <class take_fn>
bool each_block(int fd, std::size_t from, std::size_t to, const take_fn& take) {
    constexpr std::size_t block = std::size_t{1} << 20;
    std::vector<char> buffer(std::min(block, to - from));
    for (std::size_t at = from; at < to;) {
        const ssize_t got = ::pread(fd, buffer.data(), std::min(block, to - at), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || !take(std::string_view(buffer.data(), static_cast<std::size_t>(got)), at))
            return false;
        at += static_cast<std::size_t>(got);
    }
    return true;
}

// The digest of the first `size` bytes of an open file, read through a
// small buffer (the mapping's pages stay as they are); nullopt when they
// cannot all be read.
std::optional<digest_value> file_digest(int fd, std::size_t size) {
    digest_maker digest;
    if (!each_block(fd, 0, size, [&](std::string_view bytes, std::size_t) {
            digest.add(bytes);
            return true;
        }))
        return std::nullopt;
    return digest.value();
}

// Runs `part(from, to)` over the pieces of [0, size), a few at once where
// the size is large, each piece a whole number of huge pages; true when
// every piece said true. A copy's time is mostly the kernel's: each page
// it takes is cleared, and on a machine short of memory found first, which
// costs one thread up to two seconds a GB; four take a quarter of that.
template <class part_fn>
bool in_pieces(std::size_t size, const part_fn& part) {
    constexpr std::size_t per_thread = std::size_t{32} << 20;
    constexpr std::size_t most_threads = 4;
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    const std::size_t count = std::clamp<std::size_t>(size / per_thread, 1, most_threads);
    const std::size_t piece = (size / count + huge_page - 1) / huge_page * huge_page;
    std::vector<std::thread> threads;
    std::vector<char> ok(count, 1);
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t from = std::min(size, k * piece), to = std::min(size, (k + 1) * piece);
        try {
            threads.emplace_back([&, k, from, to] {
                try {
                    ok[k] = part(from, to) ? 1 : 0;
                } catch (...) {
                    ok[k] = 0;
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the piece is read here.
            ok[k] = part(from, to) ? 1 : 0;
        }
    }
    ok[0] = part(0, std::min(size, piece)) ? 1 : 0;
    for (std::thread& t : threads) t.join();
    return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

// Reads bytes [from, to) of the open file `fd` into `into` + from; false
// when they cannot all be read (the file was cut short meanwhile).
bool read_range(int fd, char* into, std::size_t from, std::size_t to) {
    constexpr std::size_t block = std::size_t{8} << 20;
    for (std::size_t at = from; at < to;) {
        const ssize_t got = ::pread(fd, into + at, std::min(block, to - at), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += static_cast<std::size_t>(got);
    }
    return true;
}

// Whether bytes [from, to) of the open file `fd` are those of `copy` at the
// same offsets; false when they cannot all be read, or once `differs` says
// another piece found a difference.
bool range_matches(int fd, const char* copy, std::size_t from, std::size_t to, std::atomic<bool>& differs) {
    const bool same = each_block(fd, from, to, [&](std::string_view bytes, std::size_t at) {
        return !differs.load(std::memory_order_relaxed) &&
               std::memcmp(bytes.data(), copy + at, bytes.size()) == 0;
    });
    if (!same) differs.store(true);
    return same && !differs.load();
}

// From this size on a leased file is mapped, not read into memory, and no
// digest of it is read: while the lease holds nothing sets a digest
// against, and reading it whole would cost a large file what its run
// costs. A smaller file is read whole into memory, for about what a
// digest of it would cost.
constexpr std::uint64_t mapped_from = std::uint64_t{32} << 20;

// The file systems whose kernel knows every program that opens a file for
// writing: a network or user-space file system hears nothing of a write
// made on another machine or behind its server, and there the bytes decide.
// So does a file system stacked on folders of another (an overlay, a
// container's own files): a write to the file in the folder beneath, by
// its own path, breaks no lease taken through the stack.
bool tells_of_writes(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC: return true;
        default: return false;
    }
}

// A read lease on an input: the kernel grants it only while no program has
// the file open for writing (a shared writable mapping keeps its file
// open so), and breaks it when one opens it so or cuts it short. A write
// made through a shared mapping is told to no watcher of the file, and a
// write may put the file's times back: while the lease holds, neither can
// have happened. The kernel tells of a break by a signal and holds the
// other program's open until the lease is let go, so the handler lets go
// at once; the lease then reads as gone.
int lease_signal() { return SIGRTMIN + 7; }

void on_lease_break(int, siginfo_t* info, void*) {
    const int saved = errno;
    ::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);
    errno = saved;
}

// Whether the lease handler stands: never in place of a handler another
// part of the process set for the same signal.
bool lease_handler_installed() {
    static const bool installed = [] {
        struct sigaction previous {};
        if (::sigaction(lease_signal(), nullptr, &previous) != 0) return false;
        if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return false;
        struct sigaction action {};
        action.sa_sigaction = on_lease_break;
        // The other program's open, or one of this process's own, goes on
        // once the handler let go.
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(lease_signal(), &action, nullptr) == 0;
    }();
    return installed;
}

// Takes a read lease on the open file `fd`; false where the kernel cannot
// give one (a file open for writing, a file of another owner, a file
// system that does not know every writer, leases turned off).
bool take_lease(int fd) {
    if (!tells_of_writes(fd) || !lease_handler_installed()) return false;
    if (::fcntl(fd, F_SETSIG, lease_signal()) != 0) return false;
    return ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
}

bool lease_held(int fd) { return ::fcntl(fd, F_GETLEASE) == F_RDLCK; }

}  // namespace

file_bytes::~file_bytes() { unmap(); }

file_bytes::file_bytes(file_bytes&& other) noexcept
    : held_(std::move(other.held_)),
      name_(std::move(other.name_)),
      map_(other.map_),
      map_size_(other.map_size_),
      fd_(other.fd_),
      slot_(other.slot_),
      digest_(other.digest_),
      digest_known_(other.digest_known_),
      leased_(other.leased_),
      copied_(other.copied_),
      known_change_(other.known_change_) {
    other.leased_ = false;
    other.copied_ = false;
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
    digest_ = other.digest_;
    digest_known_ = other.digest_known_;
    leased_ = other.leased_;
    copied_ = other.copied_;
    known_change_ = other.known_change_;
    other.leased_ = false;
    other.copied_ = false;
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
    if (map_ != nullptr) {
        free_slot(slot_);
        ::munmap(map_, copied_ ? copy_length(map_size_) : map_size_);
    }
    // Closing the file ends its lease.
    leased_ = false;
    copied_ = false;
    if (fd_ >= 0) ::close(fd_);
    map_ = nullptr;
    map_size_ = 0;
    fd_ = -1;
    slot_ = -1;
    held_.clear();
    digest_known_ = false;
    known_change_ = input_change::none;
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

namespace {
std::atomic<std::uint64_t> rereads{0};
}  // namespace

std::uint64_t input_rereads() { return rereads.load(); }

input_change file_bytes::change() const {
    if (map_ == nullptr) return input_change::none;
    // A change once found is the run's answer from then on: the file was
    // changed while the run read it, whatever it holds now, and it is
    // never read again to be told so.
    if (known_change_ != input_change::none) return known_change_;
    known_change_ = change_now();
    return known_change_;
}

input_change file_bytes::change_now() const {
    if (slot_ >= 0 && slots[slot_].hit.load()) return input_change::changed;
    struct stat now {};
    if (::fstat(fd_, &now) != 0 || static_cast<std::uint64_t>(now.st_size) != map_size_)
        return input_change::changed;
    // No program has had the file open for writing since it was opened:
    // nothing can have changed it, whatever its times say.
    if (leased_ && lease_held(fd_)) return input_change::none;
    // The run read its own copy: the file now is set against the bytes the
    // copy was read as. A file touched, or opened for writing and left as
    // it was, is unchanged; a write that put the times back is not, nor is
    // one made while the copy was read and put back since, which left the
    // copy unlike the file at any time after it.
    if (copied_) {
        rereads.fetch_add(1);
        std::atomic<bool> differs{false};
        const bool same = in_pieces(map_size_, [&](std::size_t from, std::size_t to) {
            return range_matches(fd_, map_, from, to, differs);
        });
        return same ? input_change::none : input_change::changed;
    }
    // A large file mapped whole: its pages showed the run whatever the
    // writer wrote, and no digest of them was set aside, so nothing tells
    // whether a byte was written or put back. The open is what is known.
    return input_change::opened_for_writing;
}

digest_value file_bytes::digest() const {
    // A copy's digest is made when first asked, of the copy: the bytes the
    // run reads, whatever the file holds now.
    if (!digest_known_ && copied_) {
        digest_ = bytes_digest(view());
        digest_known_ = true;
    }
    if (!digest_known_ && map_ != nullptr && leased_ && lease_held(fd_)) {
        // A large leased file's digest was not taken when it was mapped: it
        // is read now, the bytes the run read while the lease holds.
        if (const auto now = file_digest(fd_, map_size_)) {
            digest_ = *now;
            digest_known_ = true;
        }
    }
    // Not read whole from the file while the lease held (it was cut short
    // or opened for writing meanwhile, and changed() says so): the bytes as
    // they now map, which nothing sets a change against.
    if (!digest_known_) return bytes_digest(view());
    return digest_;
}

bool file_bytes::read_past_end() const { return map_ != nullptr && slot_ >= 0 && slots[slot_].hit.load(); }

bool file_bytes::lost_at(std::uint64_t offset) const {
    if (map_ == nullptr || copied_) return false;
    struct stat now {};
    return ::fstat(fd_, &now) != 0 || offset >= static_cast<std::uint64_t>(now.st_size);
}

void file_bytes::let_go() const {
    // A copy's pages are no file's: taken back, they would read as zeros.
    if (map_ != nullptr && !copied_) ::madvise(map_, map_size_, MADV_DONTNEED);
}

// The memory a copy of `size` bytes takes: from the size of a huge page on,
// a whole number of them, which the kernel may then give it. Read into
// pages of 4 KB, a form of a few MB cost the run a fault for each page,
// more than all the rest of a light step's reading; a huge page is one.
// At most one huge page less a byte is more than the file's size.
std::size_t file_bytes::copy_length(std::size_t size) {
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    return size < huge_page ? size : (size + huge_page - 1) / huge_page * huge_page;
}

// A file below the size that is mapped, or one no lease vouches for, is
// read into the run's own memory: where no lease holds, a writer may change
// its bytes and put them back between any two digests of it, and a mapping
// would show the run the bytes in between. The file is kept open, with its
// lease if it has one, to be set against the copy at the end: byte for
// byte, so the copy needs no digest of its own unless one is asked for.
// The copy costs the process the file's size in memory for the run.
std::optional<file_bytes> file_bytes::copied(int fd, std::size_t size, std::string name, bool leased) {
    const std::size_t length = copy_length(size);
    void* copy = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) {
        ::close(fd);
        return std::nullopt;
    }
    // Only a hint: where the kernel gives no huge pages the copy reads as
    // it would without it.
    if (length != size) ::madvise(copy, length, MADV_HUGEPAGE);
    if (!in_pieces(size, [&](std::size_t from, std::size_t to) {
            return read_range(fd, static_cast<char*>(copy), from, to);
        })) {
        // Cut short while it was read.
        ::munmap(copy, length);
        ::close(fd);
        return std::nullopt;
    }
    ::mprotect(copy, length, PROT_READ);
    file_bytes bytes;
    bytes.map_ = static_cast<char*>(copy);
    bytes.map_size_ = size;
    bytes.fd_ = fd;
    bytes.name_ = std::move(name);
    bytes.leased_ = leased;
    bytes.copied_ = true;
    return bytes;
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
    // Leased before its size is taken and its digest read: no write after
    // them goes untold.
    const bool leased = take_lease(fd);
    if (leased && ::fstat(fd, &info) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > 0 && (!leased || size < mapped_from))
        return file_bytes::copied(fd, size, file.filename().string(), leased);
    void* map = size == 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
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
    bytes.leased_ = true;
    return bytes;
}

std::string input_changed_message(std::string_view input_name, std::string_view output_name,
                                  input_change how) {
    const std::string named = input_name.empty() ? std::string() : " " + std::string(input_name);
    const char* done = how == input_change::opened_for_writing ? " was opened for writing" : " was changed";
    return "The input file" + named + done + " by another program while it was read; " +
           std::string(output_name) + " was not written.";
}

std::string io_error_message(std::string_view what, const io_status& status) {
    return std::string(what) + "\rI/O Error Code : " + std::to_string(status.error_code);
}

std::string output_error_message(std::string_view what, const fs::path& file, const io_status& status) {
    if (status.existing_kept)
        return io_error_message("Unable to delete existing " + file.filename().string(), status);
    return unfit_name_message(what, file, status);
}

io_status write_file_atomic(const fs::path& file, std::string_view bytes) {
    atomic_output out(file);
    out.write(bytes);
    return out.commit();
}

io_status copy_file_atomic(const fs::path& from, const fs::path& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return {false, errno};
    struct stat st {};
    if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : ENOENT;
        ::close(source);
        return {false, error};
    }
    // Written as every output is, so that a copy stopped half way leaves
    // nothing beside its target either.
    atomic_output out(to, st.st_mode & 07777);
    std::string piece(std::size_t{1} << 20, '\0');
    int error = 0;
    while (out.ok()) {
        const ssize_t n = ::read(source, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        out.write(std::string_view(piece.data(), static_cast<std::size_t>(n)));
    }
    ::close(source);
    if (error == 0) return out.commit();
    out.abandon();
    return {false, error};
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
        // A file being written, or one a stopped run left, is no file of the folder's yet.
        std::string name = it->path().filename().string();
        if (it->is_regular_file(sec) && !is_part_file_name(name)) names.push_back(std::move(name));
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
