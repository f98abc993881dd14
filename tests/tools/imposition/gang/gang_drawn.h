#pragma once
// Where a gang-up sheet's content stream puts each page, read back as a
// viewer would draw it, apart from the code that wrote it: the tests then
// compare places without trusting the layout's own bookkeeping.

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "tools/imposition/gang/gang_layout.h"

namespace orvane::test {

struct drawn_box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Runs the content stream's q, Q and cm and, for every "/Pn Do", takes the
// box of form n (a page of the given size from 0 0) through the current
// matrix. Page index -> its box on the sheet; a page drawn twice fails.
inline std::map<std::int64_t, drawn_box> drawn_boxes(const std::string& content,
                                                     const std::vector<gang_page>& pages) {
    struct matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };
    std::map<std::int64_t, std::int64_t> page_of_form;
    for (std::size_t k = 0; k < pages.size(); ++k) page_of_form[pages[k].form] = static_cast<std::int64_t>(k);
    std::vector<matrix> stack{matrix{}};
    std::vector<double> operands;
    std::string name;
    std::map<std::int64_t, drawn_box> out;
    std::string text = content;
    for (char& ch : text)
        if (ch == '\r' || ch == '\n') ch = ' ';
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "q") {
            stack.push_back(stack.back());
        } else if (token == "Q") {
            if (stack.size() > 1) stack.pop_back();
        } else if (token == "cm" && operands.size() >= 6) {
            const double* v = &operands[operands.size() - 6];
            const matrix m = stack.back();
            matrix n;
            n.a = v[0] * m.a + v[1] * m.c;
            n.b = v[0] * m.b + v[1] * m.d;
            n.c = v[2] * m.a + v[3] * m.c;
            n.d = v[2] * m.b + v[3] * m.d;
            n.e = v[4] * m.a + v[5] * m.c + m.e;
            n.f = v[4] * m.b + v[5] * m.d + m.f;
            stack.back() = n;
        } else if (token == "Do") {
            const std::int64_t form = std::stoll(name.substr(2));
            const std::int64_t index = page_of_form.at(form);
            const gang_page& p = pages[static_cast<std::size_t>(index)];
            const matrix& m = stack.back();
            drawn_box b{1e300, 1e300, -1e300, -1e300};
            for (const auto& [x, y] :
                 {std::pair{0.0, 0.0}, {p.width, 0.0}, {0.0, p.height}, {p.width, p.height}}) {
                const double sx = m.a * x + m.c * y + m.e, sy = m.b * x + m.d * y + m.f;
                b.left = std::min(b.left, sx), b.right = std::max(b.right, sx);
                b.bottom = std::min(b.bottom, sy), b.top = std::max(b.top, sy);
            }
            EXPECT_EQ(out.count(index), 0u) << "page " << index << " drawn twice";
            out[index] = b;
        }
        if (!token.empty() && token[0] == '/') {
            name = token;
        } else if (token == "q" || token == "Q" || token == "cm" || token == "Do") {
            operands.clear();
        } else {
            operands.push_back(geometry::read_number(token));
        }
    }
    return out;
}

}  // namespace orvane::test
