#pragma once
// The tab-separated data file that the data generator writes and the
// variable data, add text, split and photo album tools read: one record per
// line, fields split at tabs, no quoting, an optional heading line that each
// reader decides about.
//
// Reading streams: a line ends at CR LF, LF or CR, a line end at the very
// end of the file starts no further record, and a UTF-8 byte order mark at
// the start is dropped (editors on Windows add one). Lines are handed out in
// UTF-8, every line of a file read in the one encoding decided for the whole
// file when it is opened: UTF-8, or Windows-1252 for a file without that
// mark whose bytes that are not UTF-8 outnumber its UTF-8 sequences (a
// spreadsheet's tab-delimited export on Windows), so its accented letters
// reach the page instead of "?". In a file read as UTF-8 a malformed byte
// reads as U+FFFD. Writing streams through atomic_output, so a failed write
// never leaves a half-written data file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_output.h"
#include "base/file_io.h"

namespace orvane::data_files {

inline constexpr std::string_view line_end = "\r\n";

// Reads a data file line by line without holding more than one buffer of it.
class line_source {
public:
    line_source() = default;
    ~line_source();
    line_source(const line_source&) = delete;
    line_source& operator=(const line_source&) = delete;

    // Opens a file from its start (closing what was open); the status tells
    // why it could not be opened.
    base::io_status open(const std::filesystem::path& file);
    // Reads from a text held in memory.
    void open_text(std::string text);
    void close();

    // True when no line is left (also when nothing is open). May read ahead.
    bool at_end();
    // The next line without its line end; false when none is left.
    bool read_line(std::string& line);
    // ok unless reading failed part-way: a failed read ends the lines early,
    // and a caller that writes from them must not report success.
    base::io_status status() const { return {error_ == 0, error_}; }
    // The encoding the file is read in, "UTF-8" or "Windows-1252".
    std::string_view encoding() const;
    // The numbers (from 1) of the lines read so far that held bytes which
    // are no text in that encoding; each such byte reads as U+FFFD.
    const std::vector<std::int64_t>& bad_lines() const { return bad_lines_; }
    // In a file read as Windows-1252, the numbers of the lines read so far
    // that are well-formed UTF-8 with a character beyond ASCII: most likely
    // UTF-8 text among the file's own, shown garbled ("JosÃ©").
    const std::vector<std::int64_t>& utf8_lines() const { return utf8_lines_; }

private:
    bool fill();
    bool read_raw_line(std::string& line);

    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool exhausted_ = true;
    bool marked_utf8_ = false;   // began with the UTF-8 byte order mark
    bool windows_1252_ = false;  // decided for the whole file at opening
    int error_ = 0;
    std::int64_t line_number_ = 0;
    std::vector<std::int64_t> bad_lines_;
    std::vector<std::int64_t> utf8_lines_;
};

// The notice for a file some of whose lines are no text in the encoding it
// was read in: "Line 3 of names.txt is not valid UTF-8 text.", the lines as
// ranges; then, on a line of its own, the lines of a file read as
// Windows-1252 that look like UTF-8 text: "Lines 1, 4 of names.txt look like
// UTF-8 text; the file was read as Windows-1252."; empty when every line
// read was plain text of the file's encoding.
std::string bad_text_notice(const std::filesystem::path& file, const line_source& source);

// Reads a whole file into its lines; nullopt-like failure through status.
struct file_lines {
    base::io_status status;
    std::vector<std::string> lines;
};
file_lines read_lines(const std::filesystem::path& file);

// The fields of a record: split at every tab, empty fields kept; the empty
// line is one empty field.
std::vector<std::string_view> split_fields(std::string_view record);

// The text of a record up to its first tab (the whole record without one).
std::string_view first_field(std::string_view record);

// Writes a data file through a temporary file: CR LF between two lines and
// none after the last, a heading line always followed by CR LF.
class data_writer {
public:
    explicit data_writer(const std::filesystem::path& target);

    // A line: CR LF first unless it is the first line after the start, a
    // heading or a bare line end.
    void line(std::string_view text);
    // A heading line and its line end.
    void heading(std::string_view text);
    // A bare CR LF; the next line gets none of its own.
    void end_line();
    // Bytes as they are (a copied file); the separator rule is untouched.
    void raw(std::string_view bytes);

    std::int64_t lines() const { return lines_; }
    bool ok() const { return out_.ok(); }
    base::io_status commit() { return out_.commit(); }
    void abandon() { out_.abandon(); }

private:
    base::atomic_output out_;
    bool separate_ = false;
    std::int64_t lines_ = 0;
};

// Copies a file's bytes unchanged to the writer; the status of the read.
base::io_status copy_bytes(const std::filesystem::path& file, data_writer& out);

// The messages for a data file that cannot be read or written: the file's
// name, then the operating system's error code.
std::string read_error(const std::filesystem::path& file, const base::io_status& status);
std::string write_error(const std::filesystem::path& file, const base::io_status& status);

}  // namespace orvane::data_files
