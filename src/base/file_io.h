#pragma once
// Files and folders. Every file the system writes goes through
// write_file_atomic: a temporary file in the target folder, renamed over the
// target only after every byte was written and the file closed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/digest.h"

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
    // The new file was complete, but the file already standing under its
    // name could not be replaced by it; that file is left as it was.
    bool existing_kept = false;
};

// The system's message for a failed file operation: `what` ("Unable to save
// Preferences."), then after a CR "I/O Error Code : " and the status's code.
std::string io_error_message(std::string_view what, const io_status& status);
// What another program did to an input while a run read it, as far as
// the run can tell.
enum class input_change {
    none,
    changed,  // its bytes or its size are not those the run read
    // It was opened for writing, and no digest can tell whether a byte of
    // it was written.
    opened_for_writing,
};

// What a writer says when an input it read was changed under it: nothing
// built from the input is kept. The input is named (its last path
// component; none for bytes made in memory): of a run over several files,
// or a combine of many, the user must tell which one changed.
std::string input_changed_message(std::string_view input_name, std::string_view output_name,
                                  input_change how = input_change::changed);

// The message for an output file that was not written: `what` ("Unable to
// write x.pdf") with the code, except where a complete new file could not
// replace the earlier file of its name, which reads "Unable to delete
// existing " + the name, as the user knows it from the earlier versions that
// deleted an old output before writing (a file held by another user or
// program, or a folder standing under the name).
std::string output_error_message(std::string_view what, const std::filesystem::path& file,
                                 const io_status& status);

// Whether the folder of `file` takes a file of its name: ENAMETOOLONG where
// the name is longer than its file system takes (255 bytes on most) or the
// path longer than the system takes. Every output asks it when it begins,
// and a run before it reads its input: a name no file can bear is refused
// before any work is done for it.
io_status name_fits(const std::filesystem::path& file);
// The refusal of a name name_fits refuses, in words: "Unable to write
// NAME", then after a CR what is too long and how long it may be ("The
// name is 256 bytes, longer than a file name can be (255 bytes)."); the
// system's code where the name fits and it is the file system that refuses.
std::string unfit_name_message(std::string_view what, const std::filesystem::path& file,
                               const io_status& status);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> read_file(const std::filesystem::path& file);

// An input file's bytes, read-only. A large regular file that holds a read
// lease (see changed()) is mapped, not read: no copy is made, no buffer is
// zero-filled, and pages a run never touches are never read. A smaller one,
// and one that holds no lease, is read whole into memory before the run
// reads a byte of it, so that what the run reads cannot change under it.
// Bytes handed over as a string (tests, generated input) are held as they
// are. The file itself is never written.
//
// Should another program cut the file short while it is mapped, a read past
// its new end does not kill the process: the missing page reads as zeros and
// changed() turns true, so a writer checks changed() before it commits and
// throws the output away.
class file_bytes {
public:
    file_bytes() = default;
    file_bytes(std::string bytes) : held_(std::move(bytes)) {}  // NOLINT: a string is the plain form
    // Bytes read whole from the file named `name`.
    file_bytes(std::string bytes, std::string name) : held_(std::move(bytes)), name_(std::move(name)) {}
    ~file_bytes();
    file_bytes(file_bytes&& other) noexcept;
    file_bytes& operator=(file_bytes&& other) noexcept;
    file_bytes& operator=(std::string bytes);
    void assign(const char* bytes, std::size_t count) { *this = std::string(bytes, count); }
    file_bytes(const file_bytes&) = delete;
    file_bytes& operator=(const file_bytes&) = delete;

    const char* data() const { return map_ != nullptr ? map_ : held_.data(); }
    std::size_t size() const { return map_ != nullptr ? map_size_ : held_.size(); }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }  // NOLINT: used wherever a view is
    char operator[](std::size_t at) const { return data()[at]; }
    int compare(std::size_t at, std::size_t count, std::string_view text) const {
        return view().compare(at, count, text);
    }
    std::size_t find(std::string_view text, std::size_t from = 0) const { return view().find(text, from); }

    // The open file behind a mapping, for copying ranges of it file to file;
    // -1 for bytes held in memory, a file's copy among them.
    int descriptor() const { return copied_ ? -1 : fd_; }
    // Whether the bytes are the file's own pages, which show what another
    // program writes into it while the run reads them; a copy does not.
    bool follows_file() const { return map_ != nullptr && !copied_; }
    // The name of the file the bytes were read from (its last path
    // component), for a message that names it; empty for bytes made in
    // memory.
    const std::string& name() const { return name_; }
    // Whether `bytes` is a view into these bytes; its offset then.
    std::optional<std::int64_t> offset_of(std::string_view bytes) const;
    // Another program changed the file while the run read it (cut it
    // short, extended it, or wrote other bytes into it, by a write or
    // through a shared mapping, whatever times it left): what was read of
    // a mapping may hold zeros or a mixture of old and new bytes, and a
    // copy is not the file. A file touched (both its times set) is
    // unchanged. On a local file system the file holds a read lease, which
    // the kernel grants only while no program has it open for writing and
    // breaks when one opens it so: while the lease holds the file is known
    // unchanged without reading it a second time. Once it is broken, or
    // where none could be had (a file open for writing, another user's, one
    // on a network or user-space file system), a file read into memory is
    // read again and set against its copy; of a large mapped file no digest
    // was set aside and the run is refused for the open. The file's time
    // decides nothing. A change once found stays the answer: the file is
    // not read again to tell it, and one put back since was still changed
    // while the run read it.
    bool changed() const { return change() != input_change::none; }
    // What changed() found, for the message that tells the user.
    input_change change() const;
    // A digest of the bytes, cheap to make, the same for the same bytes: of
    // a file read into memory, of its copy; of a mapped file, of its bytes
    // when first asked (the same bytes while changed() says false).
    digest_value digest() const;
    // Whether a read of the mapping met the end of a file another program
    // cut short: a page of zeros stands where its bytes were.
    bool read_past_end() const;
    // Whether bytes a lookup needs at `offset` lie past the end of a mapped
    // file another program cut short (they read as zeros): a reader stops
    // there rather than search for what is gone.
    bool lost_at(std::uint64_t offset) const;
    // Lets the system take back the pages of a mapping read so far: they are
    // read from the file again when next touched. A long run through a large
    // file calls this now and then so that what it has finished with does
    // not stay in its memory. Bytes held in memory are kept.
    void let_go() const;

    friend std::optional<file_bytes> map_file(const std::filesystem::path& file);

private:
    // Closes the mapping and its file, or drops the bytes held.
    void unmap();
    // What change() finds, asked of the file now.
    input_change change_now() const;
    // The bytes of the open file `fd` of `size` bytes, read into memory;
    // nullopt when they cannot all be read. Takes the descriptor, and
    // `leased` says whether it holds a read lease.
    static std::optional<file_bytes> copied(int fd, std::size_t size, std::string name, bool leased);
    // The memory such a copy of `size` bytes takes.
    static std::size_t copy_length(std::size_t size);

    std::string held_;
    std::string name_;
    char* map_ = nullptr;
    std::size_t map_size_ = 0;
    int fd_ = -1;
    int slot_ = -1;  // the mapping's place in the table the bus-error handler reads
    mutable digest_value digest_;
    mutable bool digest_known_ = false;  // digest_ holds the bytes the run reads
    // The file holds a read lease, taken before it was read (see changed()).
    bool leased_ = false;
    // map_ holds a copy of the file read into memory, not its pages.
    bool copied_ = false;
    // The change found when change() was last asked, kept once found.
    mutable input_change known_change_ = input_change::none;
};

// How many times, over the process's life, an input's file was read again
// to be set against the copy the run read it as: at most once for each
// question a writer asks of an input, and never once a change is known.
std::uint64_t input_rereads();

// The bytes of a regular file, mapped or read into memory as file_bytes
// says; an empty file and a file that cannot be mapped are read into memory
// too. nullopt when it cannot be opened
// or read.
std::optional<file_bytes> map_file(const std::filesystem::path& file);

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
// The temporary files of outputs and copies (is_part_file_name) are left out.
std::vector<std::string> list_files(const std::filesystem::path& folder);

// A name taken from a script, a data file or typed text that is to become a
// file name inside a chosen folder: refused when it holds a path separator,
// "..", or a control character, or is empty.
bool is_safe_file_name(std::string_view name);

}  // namespace orvane::base
