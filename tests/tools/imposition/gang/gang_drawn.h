#pragma once
// Where a gang-up sheet's content stream puts each page, read back as a
// viewer would draw it, apart from the code that wrote it: the tests then
// compare places without trusting the layout's own bookkeeping; the
// stroked lines (the cut marks) are read the same way.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/pdf_tools.h"
#include "tools/imposition/gang/gang_layout.h"

namespace orvane::test {

struct drawn_box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// A stroked line of a content stream on the sheet: from its "m" to its "l".
struct drawn_line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct drawn_sheet {
    std::map<std::int64_t, drawn_box> boxes;  // page index -> its box on the sheet
    std::vector<drawn_line> lines;
    std::vector<std::int64_t> forms;  // the form numbers the file holds, in its order
};

// Runs the content stream's q, Q and cm and, for every "/Pn Do", takes the
// box of form n (a page of the given size from 0 0) through the current
// matrix, and for every "m" and "l" the line's ends. A page drawn twice
// fails.
inline drawn_sheet drawn_content(const std::string& content, const std::vector<gang_page>& pages) {
    struct matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        std::pair<double, double> at(double x, double y) const {
            return {a * x + c * y + e, b * x + d * y + f};
        }
    };
    std::map<std::int64_t, std::int64_t> page_of_form;
    for (std::size_t k = 0; k < pages.size(); ++k) page_of_form[pages[k].form] = static_cast<std::int64_t>(k);
    std::vector<matrix> stack{matrix{}};
    std::vector<double> operands;
    std::string name;
    drawn_sheet out;
    std::pair<double, double> from{0, 0};
    std::string text = content;
    for (char& ch : text)
        if (ch == '\r' || ch == '\n') ch = ' ';
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const auto last_two = [&] {
            return operands.size() >= 2 ? stack.back().at(operands[operands.size() - 2], operands.back())
                                        : std::pair{0.0, 0.0};
        };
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
        } else if (token == "m") {
            from = last_two();
        } else if (token == "l") {
            const auto to = last_two();
            out.lines.push_back({from.first, from.second, to.first, to.second});
            from = to;
        } else if (token == "Do") {
            const std::int64_t form = std::stoll(name.substr(2));
            const std::int64_t index = page_of_form.at(form);
            const gang_page& p = pages[static_cast<std::size_t>(index)];
            const matrix& m = stack.back();
            drawn_box b{1e300, 1e300, -1e300, -1e300};
            for (const auto& [x, y] :
                 {std::pair{0.0, 0.0}, {p.box.width(), 0.0}, {0.0, p.box.height()}, {p.box.width(), p.box.height()}}) {
                const auto [sx, sy] = m.at(x, y);
                b.left = std::min(b.left, sx), b.right = std::max(b.right, sx);
                b.bottom = std::min(b.bottom, sy), b.top = std::max(b.top, sy);
            }
            EXPECT_EQ(out.boxes.count(index), 0u) << "page " << index << " drawn twice";
            out.boxes[index] = b;
        }
        if (!token.empty() && token[0] == '/') {
            name = token;
        } else if (token == "q" || token == "Q" || token == "cm" || token == "Do" || token == "m" ||
                   token == "l") {
            operands.clear();
        } else {
            operands.push_back(geometry::read_number(token));
        }
    }
    return out;
}

inline std::map<std::int64_t, drawn_box> drawn_boxes(const std::string& content,
                                                     const std::vector<gang_page>& pages) {
    return drawn_content(content, pages).boxes;
}

// What a written gang sheet draws, read from the file: each form's /BBox
// and the sheet's content stream (the file's last stream). The boxes are
// keyed by form number.
inline drawn_sheet drawn_in_file(const std::filesystem::path& file) {
    const std::string bytes = test::read_bytes(file);
    std::vector<gang_page> forms;
    for (std::size_t at = bytes.find("/Subtype /Form"); at != std::string::npos;
         at = bytes.find("/Subtype /Form", at + 1)) {
        const std::size_t obj = bytes.rfind(" 0 obj", at);
        std::size_t start = obj;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(bytes[start - 1]))) --start;
        const std::size_t box = bytes.find("/BBox [", at);
        std::istringstream in(bytes.substr(box + 7, 80));
        double l = 0, b = 0, r = 0, t = 0;
        in >> l >> b >> r >> t;
        forms.push_back({std::stoll(bytes.substr(start, obj - start)), {0, 0, r - l, t - b}});
    }
    const std::size_t stream = bytes.rfind("stream\r\n", bytes.rfind("endstream"));
    const std::size_t end = bytes.rfind("endstream");
    drawn_sheet by_page = drawn_content(bytes.substr(stream + 8, end - stream - 8), forms);
    drawn_sheet by_form;
    by_form.lines = std::move(by_page.lines);
    for (const gang_page& f : forms) by_form.forms.push_back(f.form);
    for (const auto& [index, b] : by_page.boxes)
        by_form.boxes[forms[static_cast<std::size_t>(index)].form] = b;
    return by_form;
}

}  // namespace orvane::test
