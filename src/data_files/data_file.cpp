#include "data_files/data_file.h"

#include <cerrno>
#include <cstring>

#include "base/list_text.h"
#include "base/utf8_text.h"

namespace orvane::data_files {

namespace {

constexpr std::size_t chunk_size = std::size_t{1} << 16;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// How a file's bytes read as UTF-8: its well-formed sequences beyond ASCII
// and its malformed bytes, counted over the whole file in chunks.
class utf8_tally {
public:
    void add(std::string_view chunk) {
        if (!carry_.empty()) {
            std::string joined = std::move(carry_);
            carry_.clear();
            joined.append(chunk);
            scan(joined, false);
        } else {
            scan(chunk, false);
        }
    }
    void finish() {
        const std::string rest = std::move(carry_);
        carry_.clear();
        scan(rest, true);
    }
    // A Windows-1252 export holds almost no byte pairs that happen to form
    // UTF-8, while a UTF-8 file with a stray byte holds far more sequences
    // than bad bytes: whichever the file holds more of decides.
    bool windows_1252() const { return malformed_ > sequences_; }

private:
    void scan(std::string_view text, bool last) {
        for (std::size_t i = 0; i < text.size();) {
            if (static_cast<unsigned char>(text[i]) < 0x80) {
                ++i;
                continue;
            }
            const base::utf8_step step = base::read_utf8(text, i);
            // A sequence cut off by the chunk's end waits for the next chunk.
            if (!step.valid && !last && text.size() - i < 4) {
                carry_.assign(text.substr(i));
                return;
            }
            ++(step.valid ? sequences_ : malformed_);
            i += step.length;
        }
    }

    std::int64_t sequences_ = 0;
    std::int64_t malformed_ = 0;
    std::string carry_;
};

// A line of a file read as UTF-8 with each malformed byte as U+FFFD, so
// that what cannot be read shows as such and reaches no page as raw bytes.
std::string well_formed(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const base::utf8_step step = base::read_utf8(line, i);
        if (step.valid) {
            out.append(line.substr(i, step.length));
        } else {
            base::append_utf8(out, U'\uFFFD');
        }
        i += step.length;
    }
    return out;
}

}  // namespace

line_source::~line_source() { close(); }

void line_source::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    buffer_.clear();
    pos_ = 0;
    exhausted_ = true;
    marked_utf8_ = false;
    windows_1252_ = false;
    error_ = 0;
    line_number_ = 0;
    bad_lines_.clear();
    utf8_lines_.clear();
}

base::io_status line_source::open(const std::filesystem::path& file) {
    close();
    errno = 0;
    file_ = std::fopen(file.c_str(), "rb");
    if (file_ == nullptr) return {false, errno != 0 ? errno : ENOENT};
    // The encoding is decided once for the whole file before its first line
    // is handed out, so no line reads in another encoding than the rest.
    utf8_tally tally;
    exhausted_ = false;
    while (fill()) tally.add(buffer_);
    tally.finish();
    windows_1252_ = tally.windows_1252();
    if (error_ == 0) {
        std::rewind(file_);
        exhausted_ = false;
        fill();
    }
    // A folder opens but cannot be read: report it as the open's failure.
    if (error_ != 0) {
        const int e = error_;
        close();
        return {false, e};
    }
    if (std::string_view(buffer_).starts_with(byte_order_mark)) {
        pos_ = byte_order_mark.size();
        marked_utf8_ = true;
    }
    return {};
}

void line_source::open_text(std::string text) {
    close();
    buffer_ = std::move(text);
    if (std::string_view(buffer_).starts_with(byte_order_mark)) {
        pos_ = byte_order_mark.size();
        marked_utf8_ = true;
    }
    utf8_tally tally;
    tally.add(buffer_);
    tally.finish();
    windows_1252_ = tally.windows_1252();
}

bool line_source::fill() {
    if (exhausted_ || file_ == nullptr) return false;
    buffer_.resize(chunk_size);
    errno = 0;
    const std::size_t n = std::fread(buffer_.data(), 1, chunk_size, file_);
    buffer_.resize(n);
    pos_ = 0;
    if (n == 0) {
        if (std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
        exhausted_ = true;
        return false;
    }
    return true;
}

bool line_source::at_end() {
    if (pos_ < buffer_.size()) return false;
    return !fill();
}

bool line_source::read_line(std::string& line) {
    if (!read_raw_line(line)) return false;
    ++line_number_;
    bool bad = false;
    if (windows_1252_ && !marked_utf8_) {
        // The five bytes Windows-1252 leaves unassigned are no text either.
        bool wide = false;
        for (const char c : line) {
            bad = bad || base::windows_1252_character(static_cast<unsigned char>(c)) == 0;
            wide = wide || static_cast<unsigned char>(c) >= 0x80;
        }
        // A line pasted in from a UTF-8 file reads as "JosÃ©" here: it is
        // named, since its bytes are valid Windows-1252 all the same.
        if (wide && base::is_utf8(line)) utf8_lines_.push_back(line_number_);
        line = base::utf8_from_windows_1252(line);
    } else if (!base::is_utf8(line)) {
        bad = true;
        line = well_formed(line);
    }
    if (bad) bad_lines_.push_back(line_number_);
    return true;
}

std::string_view line_source::encoding() const {
    return windows_1252_ && !marked_utf8_ ? "Windows-1252" : "UTF-8";
}

std::string bad_text_notice(const std::filesystem::path& file, const line_source& source) {
    const std::string name = file.filename().string();
    std::string notice;
    if (const auto& lines = source.bad_lines(); !lines.empty()) {
        notice = (lines.size() == 1 ? "Line " : "Lines ") + base::number_ranges_text(lines) + " of " + name +
                 (lines.size() == 1 ? " is" : " are") + " not valid " + std::string(source.encoding()) +
                 " text.";
    }
    if (const auto& lines = source.utf8_lines(); !lines.empty()) {
        if (!notice.empty()) notice += '\r';
        notice += (lines.size() == 1 ? "Line " : "Lines ") + base::number_ranges_text(lines) + " of " + name +
                  (lines.size() == 1 ? " looks" : " look") + " like UTF-8 text; the file was read as " +
                  std::string(source.encoding()) + ".";
    }
    return notice;
}

bool line_source::read_raw_line(std::string& line) {
    line.clear();
    if (at_end()) return false;
    for (;;) {
        if (pos_ >= buffer_.size() && !fill()) return true;  // the last line needs no line end
        const std::size_t end = buffer_.find_first_of("\r\n", pos_);
        if (end == std::string::npos) {
            line.append(buffer_, pos_, std::string::npos);
            pos_ = buffer_.size();
            continue;
        }
        line.append(buffer_, pos_, end - pos_);
        pos_ = end + 1;
        if (buffer_[end] == '\r') {
            // The LF of a CR LF may sit at the start of the next chunk.
            if (pos_ >= buffer_.size()) fill();
            if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
        }
        return true;
    }
}

file_lines read_lines(const std::filesystem::path& file) {
    file_lines result;
    line_source in;
    result.status = in.open(file);
    if (!result.status.ok) return result;
    std::string line;
    while (in.read_line(line)) result.lines.push_back(line);
    result.status = in.status();
    if (!result.status.ok) result.lines.clear();
    return result;
}

std::vector<std::string_view> split_fields(std::string_view record) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = record.find('\t');
        fields.push_back(record.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        record.remove_prefix(tab + 1);
    }
}

std::string_view first_field(std::string_view record) { return record.substr(0, record.find('\t')); }

data_writer::data_writer(const std::filesystem::path& target) : out_(target) {}

void data_writer::line(std::string_view text) {
    if (separate_) out_.write(line_end);
    out_.write(text);
    separate_ = true;
    ++lines_;
}

void data_writer::heading(std::string_view text) {
    if (separate_) out_.write(line_end);
    out_.write(text);
    out_.write(line_end);
    separate_ = false;
    ++lines_;
}

void data_writer::end_line() {
    out_.write(line_end);
    separate_ = false;
}

void data_writer::raw(std::string_view bytes) { out_.write(bytes); }

base::io_status copy_bytes(const std::filesystem::path& file, data_writer& out) {
    errno = 0;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return {false, errno != 0 ? errno : ENOENT};
    std::string chunk(chunk_size, '\0');
    base::io_status status;
    for (;;) {
        errno = 0;
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
        if (n > 0) out.raw(std::string_view(chunk.data(), n));
        if (n < chunk.size()) {
            if (std::ferror(in)) status = {false, errno != 0 ? errno : EIO};
            break;
        }
    }
    std::fclose(in);
    return status;
}

std::string read_error(const std::filesystem::path& file, const base::io_status& status) {
    return base::io_error_message("Unable to read " + file.filename().string() + ".", status);
}

std::string write_error(const std::filesystem::path& file, const base::io_status& status) {
    return base::io_error_message("Unable to write " + file.filename().string() + ".", status);
}

}  // namespace orvane::data_files
