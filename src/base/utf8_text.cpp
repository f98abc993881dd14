/*
 * Decodes and encodes single UTF-8 characters, and builds on them a validity test and a conversion
 * from Windows-1252. The test walks a text by the length each decoded character reports and stops
 * at the first bad one; the conversion looks up each byte's code and appends it encoded.
 */
#include "base/utf8_text.h"

namespace orvane::base {

// The caller keeps at below text.size(), since the lead byte is read unchecked.
utf8_step read_utf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    int extra = 0;
    char32_t c = 0;
    // 0xC0 and 0xC1 could only begin two-byte forms of codes below 0x80, so they fall through to
    // the refusal, as do stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return {};
    }
    int taken = 0;
    while (taken < extra && at + 1 + static_cast<std::size_t>(taken) < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1 + static_cast<std::size_t>(taken)]);
        if ((next & 0xC0) != 0x80) break;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = c << 6 | (next & 0x3F);
        ++taken;
    }
    // E0 80 80 would be a second spelling of code 0; forms longer than the code needs are refused.
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    // The lead 0xF4 can still pass the top of Unicode: F4 90 80 80 works out to 0x110000.
    if (taken < extra || overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {};
    return {c, 1 + static_cast<std::size_t>(extra), true};
}

void append_utf8(std::string& out, char32_t code) {
    // Surrogates and codes past the range have no UTF-8 form, so U+FFFD is written for them.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool is_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const utf8_step step = read_utf8(text, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

namespace {

// Unicode of Windows-1252 codes 128 to 159; 0 where the code page has none.
constexpr char32_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t windows_1252_character(unsigned char byte) {
    // Outside 0x80 to 0x9F the code page agrees with Unicode, so the byte is its own code.
    return byte >= 0x80 && byte < 0xA0 ? cp1252_high[byte - 0x80] : byte;
}

std::string utf8_from_windows_1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const char32_t code = windows_1252_character(static_cast<unsigned char>(c));
        // Byte 0x81, for one, has 0 in the table and comes out as U+FFFD.
        append_utf8(out, code == 0 ? 0xFFFD : code);
    }
    return out;
}

}  // namespace orvane::base
