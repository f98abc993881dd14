/*
 * Turns UTF-8 text into PDF string tokens and tokens back into UTF-8. Reading takes two steps:
 * string_token_bytes strips the token's syntax down to raw bytes, then decode_text_string picks an
 * encoding from the first of those bytes and builds the UTF-8. string_bytes stops after the first
 * step, for callers that want the bytes themselves. The functions share only constant tables, and
 * each returns a string of its own.
 */
#include "pdf/reader/text_string.h"

#include <algorithm>

#include "base/utf8_text.h"

namespace orvane::pdf {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// Does not check its input: surrogates and values above U+10FFFF must be dealt with by the caller.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Four digits, highest first, which is the big-endian order the FEFF mark announces. Bits above
// the sixteenth are lost, so larger code points must be split into surrogates first.
void append_unit(std::string& out, unsigned unit) {
    for (int shift = 12; shift >= 0; shift -= 4) out += hex_digits[(unit >> shift) & 0xF];
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// PDFDocEncoding where it differs from Latin-1; 0 marks an undefined code.
char32_t pdfdoc_code(unsigned char b) {
    static constexpr char32_t low[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
    // Indexed from 0x80: 0xA0 takes entry 32, U+20AC. The undefined codes 0x9F and 0xAD come out
    // as U+FFFD, not as 0.
    static constexpr char32_t high[33] = {
        0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
        0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
        0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0xFFFD, 0x20AC};
    if (b >= 0x18 && b <= 0x1F) return low[b - 0x18];
    if (b >= 0x80 && b <= 0xA0) return high[b - 0x80];
    if (b == 0xAD) return 0xFFFD;
    return b;
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
    std::string out;
    // An odd byte at the end is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        char32_t unit = big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const auto c0 = static_cast<unsigned char>(bytes[i + 2]);
            const auto c1 = static_cast<unsigned char>(bytes[i + 3]);
            const char32_t low = big_endian ? (c0 << 8 | c1) : (c1 << 8 | c0);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner. Only its own two bytes are consumed, so the unit after
        // it is still decoded.
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
        append_utf8(out, unit);
    }
    return out;
}

}  // namespace

std::string pdf_text_string(std::string_view utf8) {
    bool plain = true;
    for (const char c : utf8) {
        // Holds whether char is signed or not: a byte from 0x80 up is either negative or above
        // 0x7E. Line ends also force the hexadecimal form, as a raw CR in a literal would read
        // back as LF.
        if (c < 0x20 || c > 0x7E) {
            plain = false;
            break;
        }
    }
    std::string out;
    if (plain) {
        out.reserve(utf8.size() + 2);
        out += '(';
        for (const char c : utf8) {
            // Balanced parentheses are escaped too, so nesting need not be counted. Empty text
            // gives "()".
            if (c == '\\' || c == '(' || c == ')') out += '\\';
            out += c;
        }
        out += ')';
        return out;
    }
    out = "<FEFF";
    for (std::size_t at = 0; at < utf8.size();) {
        const base::utf8_step step = base::read_utf8(utf8, at);
        at += step.length;
        const char32_t c = step.valid ? step.code : 0xFFFD;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, written as D83D and DE00.
            const char32_t v = c - 0x10000;
            append_unit(out, 0xD800 + (v >> 10));
            append_unit(out, 0xDC00 + (v & 0x3FF));
        } else {
            append_unit(out, c);
        }
    }
    out += '>';
    return out;
}

std::string string_token_bytes(std::string_view token) {
    std::string out;
    // "<<" opens a dictionary, so such a token falls through and is returned unchanged.
    if (token.size() >= 2 && token.front() == '<' && token[1] != '<') {
        // -1 means no high digit is waiting; 0 would be a real digit.
        int pending = -1;
        for (std::size_t i = 1; i < token.size() && token[i] != '>'; ++i) {
            const int v = hex_value(token[i]);
            // Any character that is no hex digit is skipped, not white space alone.
            if (v < 0) continue;  // white space between digits
            if (pending < 0) {
                pending = v;
            } else {
                out += static_cast<char>(pending << 4 | v);
                pending = -1;
            }
        }
        // An odd last digit stands for its high half.
        if (pending >= 0) out += static_cast<char>(pending << 4);
        return out;
    }
    if (token.empty() || token.front() != '(') return std::string(token);
    int depth = 1;
    for (std::size_t i = 1; i < token.size(); ++i) {
        const char c = token[i];
        if (c == '\\') {
            // A lone backslash at the end of the token is dropped.
            if (++i >= token.size()) break;
            const char e = token[i];
            switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case '\r':
                    // A backslash before a line end continues the string on
                    // the next line without a character.
                    if (i + 1 < token.size() && token[i + 1] == '\n') ++i;
                    break;
                case '\n': break;
                default:
                    if (e >= '0' && e <= '7') {
                        int v = e - '0';
                        // At most two more digits, so "\0053" is byte 5 followed by the character
                        // 3.
                        for (int k = 0;
                             k < 2 && i + 1 < token.size() && token[i + 1] >= '0' && token[i + 1] <= '7';
                             ++k) {
                            v = v * 8 + (token[++i] - '0');
                        }
                        // Three digits can reach 511; the high bit is dropped, so "\777" gives
                        // 0xFF.
                        out += static_cast<char>(v & 0xFF);
                    } else {
                        out += e;  // \( \) \\ and an unknown escape stand for the character
                    }
            }
            continue;
        }
        if (c == '(') ++depth;
        // Only the parenthesis matching the first one ends the string: "(a(b)c)" gives a(b)c.
        // Without it, everything up to the token's end is kept.
        if (c == ')' && --depth == 0) break;
        if (c == '\r') {
            // Every end of line inside a literal reads as one LF.
            if (i + 1 < token.size() && token[i + 1] == '\n') ++i;
            out += '\n';
            continue;
        }
        out += c;
    }
    return out;
}

std::string decode_text_string(std::string_view token) {
    std::string bytes = string_token_bytes(token);
    // PDFDocEncoding is ASCII below 0x80, but for eight accents at 0x18.
    if (base::is_ascii(bytes) &&
        std::none_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x18 && c <= 0x1F; }))
        return bytes;
    // From here on some byte is non-ASCII or an accent code. The marks must be tested before the
    // fallback, since their bytes are also valid PDFDocEncoding characters.
    const std::string_view b = bytes;
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFE && static_cast<unsigned char>(b[1]) == 0xFF)
        return utf16_to_utf8(b.substr(2), true);
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE)
        return utf16_to_utf8(b.substr(2), false);
    // The text after the mark is passed on without checking that it is valid UTF-8.
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return std::string(b.substr(3));
    std::string out;
    out.reserve(b.size());
    for (const char c : b) append_utf8(out, pdfdoc_code(static_cast<unsigned char>(c)));
    return out;
}

std::string string_bytes(const pdf_object* value) {
    // A caller cannot tell these cases from an empty string.
    if (!value || !value->is_string()) return std::string();
    // A value without source text is written out first, so both kinds go through the same token
    // parser.
    return string_token_bytes(value->source().empty() ? value->write() : std::string(value->source()));
}

}  // namespace orvane::pdf
