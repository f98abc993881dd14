#pragma once
// The published symbol tables of the barcodes the system prints: Code 39
// (ISO/IEC 16388), Code 128 (ISO/IEC 15417), Interleaved 2 of 5 (ISO/IEC
// 16390) and EAN-13 with UPC-A (ISO/IEC 15420). One constant set, shared by
// every tool that draws a symbol, so no two tools can print a character
// differently.
//
// Patterns are module texts: one character per module, "1" dark, "0" light,
// a wide element two modules and a narrow one one module. The Interleaved 2
// of 5 digits are element texts ("n" narrow, "W" wide), because their bars
// and spaces are woven from two digits; the EAN-13 parity rows are letters
// ("o" number set A, "e" number set B).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvane::barcodes {

namespace detail {
template <std::size_t N>
constexpr std::array<std::int64_t, N> counting() {
    std::array<std::int64_t, N> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = static_cast<std::int64_t>(i);
    return a;
}
}  // namespace detail

// Code 39: the characters in the order of their check values 0 to 42, then
// the start and stop character "*" at 43.
inline constexpr std::array<char, 44> c39_string = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E',
    'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T',
    'U', 'V', 'W', 'X', 'Y', 'Z', '-', '.', ' ', '$', '/', '+', '%', '*',
};

// The nine elements of each character, bar first, 12 modules; the narrow
// space between characters belongs to no pattern.
inline constexpr std::array<std::string_view, 44> c39_code = {
    "101001101101", "110100101011", "101100101011", "110110010101",  // 0 1 2 3
    "101001101011", "110100110101", "101100110101", "101001011011",  // 4 5 6 7
    "110100101101", "101100101101", "110101001011", "101101001011",  // 8 9 A B
    "110110100101", "101011001011", "110101100101", "101101100101",  // C D E F
    "101010011011", "110101001101", "101101001101", "101011001101",  // G H I J
    "110101010011", "101101010011", "110110101001", "101011010011",  // K L M N
    "110101101001", "101101101001", "101010110011", "110101011001",  // O P Q R
    "101101011001", "101011011001", "110010101011", "100110101011",  // S T U V
    "110011010101", "100101101011", "110010110101", "100110110101",  // W X Y Z
    "100101011011", "110010101101", "100110101101", "100100100101",  // - . sp $
    "100100101001", "100101001001", "101001001001", "100101101101",  // / + % *
};

// Element i holds i; element 44 belongs to no character.
inline constexpr std::array<std::int64_t, 45> c39_value = detail::counting<45>();

// Code 128 symbol values 0 to 105, each its six elements bar first, 11
// modules; 103, 104 and 105 start code sets A, B and C. The stop pattern
// has 13 modules and is not a symbol value.
inline constexpr std::array<std::string_view, 106> c128_code = {
    "11011001100", "11001101100", "11001100110", "10010011000", "10010001100",  //   0
    "10001001100", "10011001000", "10011000100", "10001100100", "11001001000",  //   5
    "11001000100", "11000100100", "10110011100", "10011011100", "10011001110",  //  10
    "10111001100", "10011101100", "10011100110", "11001110010", "11001011100",  //  15
    "11001001110", "11011100100", "11001110100", "11101101110", "11101001100",  //  20
    "11100101100", "11100100110", "11101100100", "11100110100", "11100110010",  //  25
    "11011011000", "11011000110", "11000110110", "10100011000", "10001011000",  //  30
    "10001000110", "10110001000", "10001101000", "10001100010", "11010001000",  //  35
    "11000101000", "11000100010", "10110111000", "10110001110", "10001101110",  //  40
    "10111011000", "10111000110", "10001110110", "11101110110", "11010001110",  //  45
    "11000101110", "11011101000", "11011100010", "11011101110", "11101011000",  //  50
    "11101000110", "11100010110", "11101101000", "11101100010", "11100011010",  //  55
    "11101111010", "11001000010", "11110001010", "10100110000", "10100001100",  //  60
    "10010110000", "10010000110", "10000101100", "10000100110", "10110010000",  //  65
    "10110000100", "10011010000", "10011000010", "10000110100", "10000110010",  //  70
    "11000010010", "11001010000", "11110111010", "11000010100", "10001111010",  //  75
    "10100111100", "10010111100", "10010011110", "10111100100", "10011110100",  //  80
    "10011110010", "11110100100", "11110010100", "11110010010", "11011011110",  //  85
    "11011110110", "11110110110", "10101111000", "10100011110", "10001011110",  //  90
    "10111101000", "10111100010", "11110101000", "11110100010", "10111011110",  //  95
    "10111101110", "11101011110", "11110101110", "11010000100", "11010010000",  // 100
    "11010011100",                                                              // 105
};

inline constexpr std::array<std::int64_t, 106> c128_value = detail::counting<106>();

// The character of each value in code set B: the code point is the value
// plus 32, so codes 127 to 137 stand for the function, code-change and start
// characters 95 to 105.
inline constexpr std::array<char32_t, 106> c128_string = [] {
    std::array<char32_t, 106> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<char32_t>(c128_value[i] + 32);
    return a;
}();

// Interleaved 2 of 5: the five elements of each digit 0 to 9.
inline constexpr std::array<std::string_view, 10> ci25_string = {
    "nnWWn", "WnnnW", "nWnnW", "WWnnn", "nnWnW", "WnWnn", "nWWnn", "nnnWW", "WnnWn", "nWnWn",
};

// EAN-13: by the leading digit, the number set of each of the six left-hand
// digits after it. The leading digit has no bars of its own.
inline constexpr std::array<std::string_view, 10> e13_parity = {
    "oooooo", "ooeoee", "ooeeoe", "ooeeeo", "oeooee", "oeeooe", "oeeeoo", "oeoeoe", "oeoeeo", "oeeoeo",
};

// Number set A (odd parity), left half.
inline constexpr std::array<std::string_view, 10> e13o_string = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

// Number set B (even parity), left half: set C read backwards.
inline constexpr std::array<std::string_view, 10> e13e_string = {
    "0100111", "0110011", "0011011", "0100001", "0011101",
    "0111001", "0000101", "0010001", "0001001", "0010111",
};

// Number set C, right half: set A with dark and light exchanged.
inline constexpr std::array<std::string_view, 10> e13r_string = {
    "1110010", "1100110", "1101100", "1000010", "1011100",
    "1001110", "1010000", "1000100", "1001000", "1110100",
};

// Fixed parts that the encoders write around the characters.
inline constexpr std::string_view c39_gap = "0";
inline constexpr std::string_view c128_start_b = "11010010000";  // value 104
inline constexpr std::string_view c128_stop = "1100011101011";
inline constexpr std::string_view i25_start = "1010";
inline constexpr std::string_view i25_stop = "1101";
inline constexpr std::string_view ean_guard = "101";
inline constexpr std::string_view ean_centre = "01010";

}  // namespace orvane::barcodes
