#include "barcodes/encoders.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "barcodes/symbol_tables.h"
#include "base/text_compare.h"
#include "base/utf8_text.h"

namespace orvane::barcodes {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

// The value as code points; a malformed byte becomes U+FFFD, which no
// symbology has a pattern for, so it is refused like any other stranger.
std::u32string code_points(std::string_view value) {
    std::u32string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const base::utf8_step step = base::read_utf8(value, i);
        out += step.valid ? step.code : replacement_character;
        i += step.length;
    }
    return out;
}

barcode_result refuse(barcode_result r, refusal why) {
    r.refused = why;
    r.modules.clear();
    return r;
}

barcode_result refuse_character(barcode_result r, std::size_t position, char32_t c) {
    r.bad_position = position;
    r.bad_character = c;
    return refuse(std::move(r), refusal::no_pattern);
}

constexpr std::size_t c39_start_stop = 43;

// Position in the Code 39 table of each ASCII code that a value may hold,
// small letters folded to capitals; -1 elsewhere. "*" is left out: inside
// the data it reads as the end of the symbol, and a scanner then reads
// nothing or a shorter value.
constexpr std::array<int, 128> c39_lookup = [] {
    std::array<int, 128> a{};
    a.fill(-1);
    for (std::size_t i = 0; i < c39_start_stop; ++i) {
        const auto c = static_cast<unsigned char>(c39_string[i]);
        a[c] = static_cast<int>(i);
        if (c >= 'A' && c <= 'Z') a[c - 'A' + 'a'] = static_cast<int>(i);
    }
    return a;
}();

// Code 128 values that a data character may take: the start characters
// would make a scanner begin a new symbol in the middle of this one.
constexpr std::int64_t c128_last_data_value = 102;

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

int digit(char c) { return c - '0'; }

// The 95 modules of a 13-digit number.
std::string ean_modules(std::string_view number) {
    std::string m;
    m.reserve(95);
    m += ean_guard;
    const std::string_view parity = e13_parity[static_cast<std::size_t>(digit(number[0]))];
    for (std::size_t i = 0; i < 6; ++i) {
        const auto d = static_cast<std::size_t>(digit(number[i + 1]));
        m += parity[i] == 'o' ? e13o_string[d] : e13e_string[d];
    }
    m += ean_centre;
    for (std::size_t i = 7; i < 13; ++i) m += e13r_string[static_cast<std::size_t>(digit(number[i]))];
    m += ean_guard;
    return m;
}

barcode_result encode_ean(std::string_view given, bool upc) {
    barcode_result r;
    r.value = std::string(given);
    const std::u32string codes = code_points(given);
    const std::size_t short_length = upc ? 11 : 12;
    if (codes.size() != short_length && codes.size() != short_length + 1)
        return refuse(std::move(r), refusal::length);
    // A letter read as 0 would print a valid-looking symbol of another number.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!is_digit(codes[i])) return refuse_character(std::move(r), i, codes[i]);

    std::string number = upc ? "0" + std::string(given) : std::string(given);
    r.check = ean_check_digit(number);
    const char check = static_cast<char>('0' + r.check);
    if (number.size() == 12) {
        number += check;
    } else if (number[12] != check) {
        return refuse(std::move(r), refusal::check_digit);
    }
    r.modules = ean_modules(number);
    r.value = std::move(number);
    return r;
}

// A character as a message shows it: itself when printable, else its code.
std::string shown_character(std::string_view value, std::size_t position, char32_t c) {
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != replacement_character) {
        std::size_t at = 0;
        for (std::size_t n = 0; at < value.size(); ++n) {
            const base::utf8_step step = base::read_utf8(value, at);
            if (n == position) return "\"" + std::string(value.substr(at, step.length)) + "\"";
            at += step.length;
        }
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

}  // namespace

barcode_result encode_code_39(std::string_view value) {
    barcode_result r;
    r.value = std::string(value);
    const std::u32string codes = code_points(value);
    r.modules.reserve(13 * (codes.size() + 2));
    r.modules += c39_code[c39_start_stop];
    r.modules += c39_gap;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const int index = c < c39_lookup.size() ? c39_lookup[c] : -1;
        if (index < 0) return refuse_character(std::move(r), i, c);
        r.modules += c39_code[static_cast<std::size_t>(index)];
        r.modules += c39_gap;
    }
    r.modules += c39_code[c39_start_stop];
    return r;
}

barcode_result encode_code_128(std::string_view value) {
    barcode_result r;
    r.value = std::string(value);
    const std::u32string codes = code_points(value);
    r.modules.reserve(11 * codes.size() + 35);
    r.modules += c128_start_b;
    // The check sum is kept modulo 103 as it grows, so no value is too long.
    std::uint64_t sum = 104 % 103;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        if (c < 32 || c - 32 > static_cast<char32_t>(c128_last_data_value))
            return refuse_character(std::move(r), i, c);
        const auto v = static_cast<std::size_t>(c128_value[c - 32]);
        sum = (sum + ((i + 1) % 103) * v) % 103;
        r.modules += c128_code[v];
    }
    r.check = static_cast<int>(sum);
    r.modules += c128_code[static_cast<std::size_t>(sum)];
    r.modules += c128_stop;
    return r;
}

barcode_result encode_interleaved_2_of_5(std::string_view value) {
    barcode_result r;
    r.value = std::string(value);
    const std::u32string codes = code_points(value);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!is_digit(codes[i])) return refuse_character(std::move(r), i, codes[i]);
    // The digits are woven in pairs, bars and spaces.
    if (r.value.size() % 2 != 0) r.value.insert(r.value.begin(), '0');

    r.modules.reserve(7 * r.value.size() + 8);
    r.modules += i25_start;
    for (std::size_t i = 0; i < r.value.size(); i += 2) {
        const std::string_view bars = ci25_string[static_cast<std::size_t>(digit(r.value[i]))];
        const std::string_view spaces = ci25_string[static_cast<std::size_t>(digit(r.value[i + 1]))];
        for (std::size_t k = 0; k < 5; ++k) {
            r.modules += bars[k] == 'W' ? "11" : "1";
            r.modules += spaces[k] == 'W' ? "00" : "0";
        }
    }
    r.modules += i25_stop;
    return r;
}

barcode_result encode_ean_13(std::string_view value) { return encode_ean(value, false); }

barcode_result encode_upc_a(std::string_view value) { return encode_ean(value, true); }

barcode_result encode(symbology kind, std::string_view value) {
    switch (kind) {
        case symbology::code_39: return encode_code_39(value);
        case symbology::code_128: return encode_code_128(value);
        case symbology::interleaved_2_of_5: return encode_interleaved_2_of_5(value);
        case symbology::ean_13: return encode_ean_13(value);
        case symbology::upc_a: return encode_upc_a(value);
    }
    return {};
}

int ean_weighted_sum(std::string_view digits) {
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i) sum += digit(digits[i]) * (i % 2 == 0 ? 1 : 3);
    return sum;
}

int ean_check_digit(std::string_view digits) { return (10 - ean_weighted_sum(digits) % 10) % 10; }

namespace {
constexpr std::array<std::pair<symbology, std::string_view>, 5> names = {{
    {symbology::code_39, "Code 39"},
    {symbology::code_128, "Code 128"},
    {symbology::interleaved_2_of_5, "Code i25"},
    {symbology::ean_13, "EAN 13"},
    {symbology::upc_a, "UPC A"},
}};
}  // namespace

std::string_view symbology_name(symbology kind) {
    for (const auto& [k, name] : names)
        if (k == kind) return name;
    return {};
}

std::optional<symbology> symbology_named(std::string_view name) {
    for (const auto& [k, n] : names)
        if (base::same_text(n, name)) return k;
    return std::nullopt;
}

std::string number_message(symbology kind, std::string_view value, const barcode_result& result) {
    const bool number = kind == symbology::ean_13 || kind == symbology::upc_a;
    switch (result.refused) {
        case refusal::none: return {};
        case refusal::check_digit: return "Invalid check digit";
        case refusal::length: break;
        case refusal::no_pattern:
            if (number) break;
            return std::string(value) + " cannot be encoded as " + std::string(symbology_name(kind)) +
                   ": the character " + shown_character(value, result.bad_position, result.bad_character) +
                   " has no pattern";
    }
    return std::string(value) +
           (kind == symbology::upc_a ? " is an invalid UPC-A Number" : " is an invalid EAN 13 Number");
}

}  // namespace orvane::barcodes
