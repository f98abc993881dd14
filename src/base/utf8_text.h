#pragma once
// UTF-8 texts read as Unicode code points. Typed values, settings items and
// data-file fields arrive as UTF-8; what a font or a symbology can show is
// decided per code point, so every reader of such text steps through it here.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::base {

// One step of a scan through a UTF-8 text.
struct utf8_step {
    char32_t code = 0;       // the code point, when valid
    std::size_t length = 1;  // bytes taken: the whole sequence, or 1 when malformed
    bool valid = false;
};

// Reads the code point that starts at byte `at` (which must lie inside the
// text). A malformed sequence (a stray continuation byte, a lead byte that
// no sequence starts with, an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut off) is an invalid step of one byte, so the scan
// resumes at the byte after the bad lead.
utf8_step read_utf8(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a code point; a surrogate or a value past
// U+10FFFF appends U+FFFD, the replacement character.
void append_utf8(std::string& out, char32_t code);

// True when every sequence of the text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// True when every byte is below 0x80: the same text in UTF-8, Latin-1 and
// Windows-1252. Most values of a form are, and skip their conversions.
inline bool is_ascii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The Unicode character of a Windows-1252 byte; 0 for the five codes the
// code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t windows_1252_character(unsigned char byte);

// Windows-1252 bytes in UTF-8; an unassigned code becomes U+FFFD.
std::string utf8_from_windows_1252(std::string_view bytes);

}  // namespace orvane::base
