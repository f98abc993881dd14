#pragma once
// Page boxes stated as the reader's box text ("0 0 612 792") and read back
// as text, so that tests can write boxes as a reader of the file would.

#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/rect.h"
#include "geometry/rect_table.h"

namespace orvane::test {

inline geometry::rect box_of(const std::string& text) {
    double v[4] = {0, 0, 0, 0};
    const char* at = text.c_str();
    for (double& x : v) {
        char* end = nullptr;
        x = std::strtod(at, &end);
        at = end;
    }
    return {v[0], v[1], v[2], v[3]};
}

inline std::vector<geometry::rect> boxes_of(const std::vector<std::string>& texts) {
    std::vector<geometry::rect> out;
    for (const std::string& t : texts) out.push_back(box_of(t));
    return out;
}

inline std::vector<std::string> box_texts(const geometry::rect_table& boxes) {
    std::vector<std::string> out;
    for (const geometry::rect& b : boxes) out.push_back(b.text());
    return out;
}

}  // namespace orvane::test
