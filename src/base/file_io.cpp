#include "base/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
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

folders default_folders() {
    return folders{user_data_folder() / "Orvane PDF", user_desktop_folder()};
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

std::string io_error_message(std::string_view what, const io_status& status) {
    return std::string(what) + "\rI/O Error Code : " + std::to_string(status.error_code);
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
    const fs::path temp = folder / ("." + to.filename().string() + ".copy" + std::to_string(::getpid()) + "_" +
                                    std::to_string(counter++));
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
    if (name.empty() || name == "." ) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace orvane::base
