/*
 * Cuts a text into lines that a reader hands out in turn, and gathers written lines in memory
 * until close passes them to a single file write. Opening either one again replaces the text it
 * held.
 */
#include "base/text_streams.h"

namespace orvane::base {

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

void line_reader::open_text(std::string_view text) {
    lines_ = split_lines(text);
    next_ = 0;
    open_ = true;
}

bool line_reader::open_file(const std::filesystem::path& file) {
    const auto text = read_file(file);
    if (!text) {
        // A failed open also drops the lines of any text opened before.
        close();
        return false;
    }
    open_text(*text);
    return true;
}

void line_reader::close() {
    lines_.clear();
    next_ = 0;
    open_ = false;
}

std::optional<std::string> line_reader::read_line() {
    if (at_end()) return std::nullopt;
    return lines_[next_++];
}

void line_writer::open(const std::filesystem::path& file, bool append) {
    file_ = file;
    text_.clear();
    if (append) {
        if (auto old = read_file(file)) text_ = std::move(*old);
    }
    open_ = true;
}

void line_writer::write_line(std::string_view text) {
    if (!open_) return;
    text_.append(text);
    text_.append("\r\n");
}

io_status line_writer::close() {
    if (!open_) return {};
    // The writer closes and lets its text go even when the write fails, so the returned status is
    // the only sign of it and a second close does not try again.
    open_ = false;
    const io_status status = write_file_atomic(file_, text_);
    text_.clear();
    return status;
}

}  // namespace orvane::base
