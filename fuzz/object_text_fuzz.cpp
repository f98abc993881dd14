// Feeds arbitrary bytes to every object-text helper and strict reader
// (the parser and writer of object values have object_fuzz). The first byte picks a
// key length and the next bytes the key, so keys with delimiters, brackets
// and control bytes are tried as well as the buffer itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pdf/lexer.h"
#include "pdf/object_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::pdf;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t key_length = size == 0 ? 0 : std::min<std::size_t>(data[0] % 12, size - 1);
    const std::string_view key = size == 0 ? std::string_view{} : all.substr(1, key_length);
    const std::string_view text = size == 0 ? all : all.substr(1 + key_length);
    const auto n = static_cast<std::int64_t>(text.size());

    for (std::int64_t start : {std::int64_t{-1}, std::int64_t{0}, n / 2, n - 1, n, n + 5}) {
        string_search(text, key, start);
        string_search_nodelimit(text, key, start);
        string_search_rev(text, key, start);
    }
    string_search_rev(text, "startxref", 0);
    single_space(text);
    get_stream(text);
    get_object_content(text);
    replicate(key, static_cast<std::int64_t>(key_length) - 3);
    linefeed(text);
    split_line(text);

    // Comments go, line ends stay, and a second pass finds nothing more.
    const std::string clean = without_comments(text);
    const auto line_ends = [](std::string_view s) {
        return std::count(s.begin(), s.end(), '\n') + std::count(s.begin(), s.end(), '\r');
    };
    if (clean.size() > text.size() || line_ends(clean) != line_ends(text) ||
        without_comments(clean) != clean) {
        std::abort();
    }
    // The form for a joined line also drops each "(" that opens no string:
    // nothing of it is left to drop on a second pass. Read as a value's
    // text (no stream data), one_line_value gives that text with its blanks
    // folded, and the joined line holds no comment wherever it is read.
    const std::string joined = without_comments(text, unclosed_string::drop);
    if (joined.size() > text.size() || line_ends(joined) != line_ends(text) ||
        without_comments(joined, unclosed_string::drop) != joined) {
        std::abort();
    }
    const std::string value = without_comments(text, unclosed_string::drop, holds::value);
    const std::string line = one_line_value(text);
    if (value.size() > text.size() || line_ends(value) != line_ends(text) ||
        without_comments(value, unclosed_string::drop, holds::value) != value ||
        line != single_space(value) || without_comments(line, unclosed_string::drop) != line) {
        std::abort();
    }

    // The strict reading of the same bytes.
    for (std::size_t pos : {std::size_t{0}, text.size() / 3, text.size()}) {
        skip_white_space(text, pos);
        value_end(text, pos);
        read_object_header(text, pos);
        keyword_at(text, pos, "stream");
    }
    dictionary_of(text);
    dict_value(text, key);
    dict_entries(text);
    if (const auto v = dict_value(text, "Kids")) {
        array_items(*v);
        as_integer_array(*v);
        as_reference(*v);
        as_integer(*v);
    }
    object_value(text);
    find_stream_data(text);
    find_stream_extent(text);
    find_stream_extent(text, static_cast<std::int64_t>(key_length) * 7 - 20);
    return 0;
}
