#pragma once
// A content stream read as its operators, apart from the code under test:
// each operator with the numbers written before it and the last name.
// Strings, hex strings, brackets, braces and comments are stepped over, and
// an inline image's data runs to its "EI".

#include <functional>
#include <string>
#include <vector>

namespace orvane::test {

// `found` is called for each operator in order; the numbers are those since
// the operator before it.
void for_each_content_operator(
    const std::string& content,
    const std::function<void(const std::string& op, const std::vector<double>& numbers,
                             const std::string& name)>& found);

}  // namespace orvane::test
