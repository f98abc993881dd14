#pragma once
// Files and folders. Every file the system writes goes through
// write_file_atomic: a temporary file in the target folder, renamed over the
// target only after every byte was written and the file closed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::base {

// Where the system keeps and finds things. Tests point these at a temporary
// folder; the application fills them from the user's environment.
struct folders {
    std::filesystem::path settings;  // "Orvane PDF" in the user's data folder
    std::filesystem::path desktop;   // where file dialogs start
};

// The user's data folder: $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path user_data_folder();
// The user's desktop: ~/Desktop when it exists, else the home folder.
std::filesystem::path user_desktop_folder();
// The application's folders in the user's environment.
folders default_folders();

struct io_status {
    bool ok = true;
    int error_code = 0;  // the operating system's error number on failure
};

// The system's message for a failed file operation: `what` ("Unable to save
// Preferences."), then after a CR "I/O Error Code : " and the status's code.
std::string io_error_message(std::string_view what, const io_status& status);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> read_file(const std::filesystem::path& file);

// Writes the bytes to a temporary file beside the target, then renames it
// over the target. On any failure the temporary file is removed and the
// target is left as it was.
io_status write_file_atomic(const std::filesystem::path& file, std::string_view bytes);

// Copies a file through a temporary file beside the target, renamed over the
// target only when the whole copy was written; the source is left alone.
io_status copy_file_atomic(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves a file to a target (replacing a file there): a rename, or across file
// systems a copy_file_atomic followed by deleting the source.
io_status move_file(const std::filesystem::path& from, const std::filesystem::path& to);

// A name for a new file in a folder that no entry there bears yet: the name
// itself, else "stem (2).ext", "stem (3).ext" and so on.
std::filesystem::path free_file_name(const std::filesystem::path& folder, const std::string& name);

// Deletes a file that may exist; ok when it is gone afterwards.
io_status delete_file(const std::filesystem::path& file);

// Creates a folder (and its parents) when missing; ok when it exists after.
io_status make_folder(const std::filesystem::path& folder);

// The names of the regular files in a folder, sorted; empty when unreadable.
std::vector<std::string> list_files(const std::filesystem::path& folder);

// A name taken from a script, a data file or typed text that is to become a
// file name inside a chosen folder: refused when it holds a path separator,
// "..", or a control character, or is empty.
bool is_safe_file_name(std::string_view name);

}  // namespace orvane::base
