#pragma once
// References as a destination or a page tree writes them ("12 0 R"), for
// tests that compare lists of them with the texts they expect.

#include <string>
#include <vector>

#include "pdf/lexer.h"
#include "pdf/writer/sheet_numbers.h"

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

inline std::vector<std::string> texts_of(const pdf::reference_run& references) {
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < references.size(); ++k) texts.push_back(text_of(references[k]));
    return texts;
}

}  // namespace orvane::test
