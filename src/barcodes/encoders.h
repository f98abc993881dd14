#pragma once
// Encoders from a value to the module text of its symbol: one character per
// module, "1" dark and "0" light, beginning and ending with a dark module and
// without a quiet zone (whoever places the symbol leaves the free space).
//
// A value is UTF-8 text taken as Unicode code points. An encoder checks the
// value first and completes it where its symbology asks for that (the EAN-13
// and UPC-A check digit, the "0" in front of a UPC-A number and of an
// Interleaved 2 of 5 value of odd length). A value that cannot be encoded
// exactly is refused, with the reason, and gets no modules: a symbol with a
// character missing or changed would scan as another value. Nothing here
// shows a message; each caller words its own (number_message gives the
// variable-data texts).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::barcodes {

enum class symbology { code_39, code_128, interleaved_2_of_5, ean_13, upc_a };

enum class refusal {
    none,
    length,       // EAN-13 takes 12 or 13 characters, UPC-A 11 or 12
    check_digit,  // the last digit of a complete EAN-13 or UPC-A number is wrong
    no_pattern,   // a character the symbology cannot encode (or malformed UTF-8)
};

struct barcode_result {
    refusal refused = refusal::none;
    // The value the symbol carries: the given one, completed (a 13-digit
    // number for EAN-13 and UPC-A, an even digit count for Interleaved 2 of 5).
    std::string value;
    std::string modules;  // empty when refused
    // The Code 128 check value, or the EAN-13/UPC-A check digit (also when
    // the given one was refused as wrong); -1 for the others.
    int check = -1;
    // For no_pattern: the character and its position among the code points
    // of the given value, counted from 0. A malformed UTF-8 byte is reported
    // as U+FFFD.
    std::size_t bad_position = 0;
    char32_t bad_character = 0;

    bool ok() const { return refused == refusal::none; }
};

// Code 39 without check character, start and stop "*", a narrow space between
// characters; the 43 data characters, letters in either case ("*" only
// starts and stops). A value of n characters has 13(n + 2) - 1 modules.
barcode_result encode_code_39(std::string_view value);

// Code 128 in code set B throughout: each code point 32 to 134 is the symbol
// value code - 32 (127 to 134 being the function and code-change characters
// 95 to 102); the start values 103 to 105 and everything outside are refused.
// 11n + 35 modules.
barcode_result encode_code_128(std::string_view value);

// Interleaved 2 of 5 without check digit; a value of odd length gets a "0" in
// front. 7n + 8 modules for the n digits encoded.
barcode_result encode_interleaved_2_of_5(std::string_view value);

// EAN-13: 12 digits get their check digit, 13 digits must carry the right
// one. Always 95 modules.
barcode_result encode_ean_13(std::string_view value);

// UPC-A: 11 digits get their check digit, 12 must carry the right one; the
// number is encoded as the EAN-13 number with a "0" in front.
barcode_result encode_upc_a(std::string_view value);

barcode_result encode(symbology kind, std::string_view value);

// The EAN-13 weighted sum of the first twelve digits (weights 1, 3, 1, 3, ...
// from the left) and the check digit it gives. The text must hold at least
// twelve ASCII digits.
int ean_weighted_sum(std::string_view digits);
int ean_check_digit(std::string_view digits);

// The item type names of the variable-data table ("Code 39", "Code 128",
// "Code i25", "EAN 13", "UPC A"); a name is matched ignoring letter case.
std::string_view symbology_name(symbology kind);
std::optional<symbology> symbology_named(std::string_view name);

// The variable-data message for a refused value, `value` being the value as
// the caller gave it: "<value> is an invalid EAN 13 Number" (or "UPC-A") for
// a wrong length or a character other than a digit, "Invalid check digit",
// and for a character without a pattern a text naming it. Empty when the
// result is not a refusal.
std::string number_message(symbology kind, std::string_view value, const barcode_result& result);

}  // namespace orvane::barcodes
