#pragma once
// References as a destination or a page tree writes them ("12 0 R"), for
// tests that compare lists of them with the texts they expect.

#include <string>
#include <vector>

#include "pdf/lexer.h"

namespace orvane::test {

inline std::string text_of(const pdf::reference& r) {
    return std::to_string(r.number) + " " + std::to_string(r.generation) + " R";
}

inline std::vector<std::string> texts_of(const std::vector<pdf::reference>& references) {
    std::vector<std::string> texts;
    texts.reserve(references.size());
    for (const pdf::reference& r : references) texts.push_back(text_of(r));
    return texts;
}

}  // namespace orvane::test
