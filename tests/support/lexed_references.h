#pragma once
// An oracle for the one reader of references in bytes (reference_map.h):
// the references of a text read the slow way, token by token, as the
// lexer's grammar reads them. The tests and the fuzz target compare the
// hop scan with it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "pdf/lexer.h"

namespace orvane::test {

// The references of `text` read token by token, as the lexer reads it:
// two whole numbers and "R", comments and white space between tokens,
// strings passed over whole. Each as (number, generation, where its number
// starts, one past its "R").
inline std::vector<std::tuple<std::int64_t, std::int64_t, std::size_t, std::size_t>> lexed_references(
    std::string_view text) {
    using namespace orvane::pdf;
    std::vector<std::tuple<std::int64_t, std::int64_t, std::size_t, std::size_t>> found;
    std::int64_t a = -1, b = -1;
    std::size_t a_at = 0;
    std::size_t b_at = 0;
    for (std::size_t j = skip_white_space(text, 0); j < text.size(); j = skip_white_space(text, j)) {
        const char c = text[j];
        std::size_t k = j + 1;
        if (c == '(' || (c == '<' && k < text.size() && text[k] != '<')) {
            k = value_end(text, j);
            a = b = -1;
        } else if (c == '<') {
            ++k;
            a = b = -1;
        } else if (is_pdf_delimiter(static_cast<unsigned char>(c)) && c != '/') {
            a = b = -1;
        } else {
            k = token_end(text, k);
            const std::string_view token = text.substr(j, k - j);
            if (token == "R" && a >= 0 && b >= 0) {
                found.emplace_back(a, b, a_at, k);
                a = b = -1;
            } else if (const auto number = digit_run_value(token)) {
                a = b;
                a_at = b_at;
                b = *number;
                b_at = j;
            } else {
                a = b = -1;
            }
        }
        j = k;
    }
    return found;
}

}  // namespace orvane::test
