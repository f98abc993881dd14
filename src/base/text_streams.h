#pragma once
// The line streams through which scripts and tool settings files are read and
// written. A reader holds its whole text in memory, so a script can run from
// a text that never touched the disk; a writer collects its lines and puts
// them on disk in one atomic write when it is closed, so an interrupted
// recording never leaves a half-written script behind.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"

namespace orvane::base {

// Splits a text into lines at CR LF, CR or LF. A line end at the very end of
// the text starts no further line.
std::vector<std::string> split_lines(std::string_view text);

class line_reader {
public:
    // Opens the reader on a text held in memory.
    void open_text(std::string_view text);
    // Opens the reader on a file; false (and closed) when it cannot be read.
    bool open_file(const std::filesystem::path& file);
    void close();
    bool is_open() const { return open_; }
    bool at_end() const { return !open_ || next_ >= lines_.size(); }
    // The next line without its line end; nullopt at the end or when closed.
    std::optional<std::string> read_line();

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool open_ = false;
};

class line_writer {
public:
    // Starts a new text for the file, or continues its present content when
    // appending (a missing file counts as empty).
    void open(const std::filesystem::path& file, bool append);
    bool is_open() const { return open_; }
    const std::filesystem::path& file() const { return file_; }
    // Writes the text followed by CR LF.
    void write_line(std::string_view text);
    // The text written so far, line ends included.
    const std::string& text() const { return text_; }
    // Writes the collected text to the file atomically and closes the writer.
    // Closing a writer that is not open does nothing and succeeds.
    io_status close();

private:
    std::filesystem::path file_;
    std::string text_;
    bool open_ = false;
};

}  // namespace orvane::base
