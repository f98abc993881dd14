/*
 * Scans a content stream once from left to right, gathering numbers and the latest name until an
 * operator turns up, then hands all three to the callback.
 */
#include "support/content_operators.h"

#include <cctype>
#include <cstdlib>

namespace orvane::test {

// The name keeps its slash and is not cleared between operators: after /F1 24 Tf, a later Tj is
// still given /F1. Numbers inside brackets count as operands too.
void for_each_content_operator(
    const std::string& s, const std::function<void(const std::string& op, const std::vector<double>& numbers,
                                                   const std::string& name)>& found) {
    const auto is_delim = [](char ch) {
        return std::isspace(static_cast<unsigned char>(ch)) || ch == '(' || ch == ')' || ch == '<' ||
               ch == '>' || ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == '/' || ch == '%';
    };
    std::vector<double> operands;
    std::string name;
    std::size_t i = 0;
    while (i < s.size()) {
        const char ch = s[i];
        if (std::isspace(static_cast<unsigned char>(ch))) {
            ++i;
        } else if (ch == '%') {
            while (i < s.size() && s[i] != '\r' && s[i] != '\n') ++i;
        } else if (ch == '(') {
            // Starts on the opening parenthesis itself, so depth is 1 after the first step. A
            // backslash skips the character after it, which keeps an escaped parenthesis out of
            // the count.
            for (int depth = 0; i < s.size(); ++i) {
                if (s[i] == '\\')
                    ++i;
                else if (s[i] == '(')
                    ++depth;
                else if (s[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
        } else if (ch == '<' && i + 1 < s.size() && s[i + 1] != '<') {
            i = s.find('>', i);
            i = i == std::string::npos ? s.size() : i + 1;
        } else if (ch == '<' || ch == '>') {
            i += 2;
        } else if (ch == '[' || ch == ']' || ch == '{' || ch == '}') {
            ++i;
        } else if (ch == '/') {
            std::size_t j = i + 1;
            while (j < s.size() && !is_delim(s[j])) ++j;
            name = s.substr(i, j - i);
            i = j;
        } else {
            std::size_t j = i;
            while (j < s.size() && !is_delim(s[j])) ++j;
            // A stray closing parenthesis is the one delimiter that gets this far; taking it as a
            // token of one character keeps the scan moving.
            if (j == i) j = i + 1;
            const std::string token = s.substr(i, j - i);
            i = j;
            const char first = token[0];
            if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' ||
                first == '.') {
                operands.push_back(std::strtod(token.c_str(), nullptr));
                continue;
            }
            found(token, operands, name);
            if (token == "BI") {
                // The search starts after BI is reported, so the image's dictionary and data are
                // never read as operators. Without an EI the rest of the content is passed over.
                const std::size_t end = s.find("EI", i);
                i = end == std::string::npos ? s.size() : end + 2;
            }
            // The callback gets a reference to this vector, so it must copy any numbers it wants
            // to keep.
            operands.clear();
        }
    }
}

}  // namespace orvane::test
