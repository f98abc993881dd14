#pragma once
// Where a gang-up sheet's content stream puts each page, read back as a
// viewer would draw it, apart from the code that wrote it: the tests then
// compare places without trusting the layout's own bookkeeping; the
// stroked lines (the cut marks) are read the same way.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/number_text.h"
#include "support/output_pages.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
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
    std::map<std::int64_t, drawn_box> boxes;  // page index (form, in a file) -> its box on the sheet
    std::vector<drawn_line> lines;
    // In a file: the forms the sheet names, by the number qpdf reads them
    // under, in the order of its resources, and what each draws.
    std::vector<std::int64_t> forms;
    std::map<std::int64_t, std::string> form_contents;
};

// A form a content stream draws by its resource name: the key its box is
// filed under, and its extent in the space it is drawn in (its /BBox
// through its /Matrix): its lower-left corner and size.
struct drawn_form {
    std::int64_t key = 0;
    double width = 0, height = 0;
    double left = 0, bottom = 0;
};

// Runs the content stream's q, Q and cm and, for every "/Name Do", takes
// the box of the form of that name through the current matrix, and for
// every "m" and "l" the line's ends. A form drawn twice, or one the names
// do not hold, fails.
inline drawn_sheet drawn_named(const std::string& content, const std::map<std::string, drawn_form>& forms) {
    struct matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        std::pair<double, double> at(double x, double y) const {
            return {a * x + c * y + e, b * x + d * y + f};
        }
    };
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
            const auto named = forms.find(name);
            if (named == forms.end()) {
                ADD_FAILURE() << name << " drawn but not named";
                operands.clear();
                continue;
            }
            const drawn_form& p = named->second;
            const std::int64_t index = p.key;
            const matrix& m = stack.back();
            drawn_box b{1e300, 1e300, -1e300, -1e300};
            const double x0 = p.left, y0 = p.bottom, x1 = p.left + p.width, y1 = p.bottom + p.height;
            for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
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

// The same for the forms of `pages`, each named "/P" and its form number,
// the boxes keyed by page index.
inline drawn_sheet drawn_content(const std::string& content, const std::vector<gang_page>& pages) {
    std::map<std::string, drawn_form> forms;
    for (std::size_t k = 0; k < pages.size(); ++k)
        forms["/P" + std::to_string(pages[k].form)] = {static_cast<std::int64_t>(k), pages[k].box.width(),
                                                       pages[k].box.height(), 0, 0};
    return drawn_named(content, forms);
}

inline std::map<std::int64_t, drawn_box> drawn_boxes(const std::string& content,
                                                     const std::vector<gang_page>& pages) {
    return drawn_content(content, pages).boxes;
}

// What a written gang sheet (a file of one page) draws, read from the file
// as qpdf decodes it: the forms its /Resources /XObject names, each by its
// /BBox, and its content stream. The boxes are keyed by the number qpdf
// reads each form under.
inline drawn_sheet drawn_in_file(const std::filesystem::path& file) {
    const auto doc = qpdf_json_pages(file);
    if (!doc) {
        ADD_FAILURE() << "qpdf could not read " << file;
        return {};
    }
    const std::vector<std::string> sheets = qpdf_pages(*doc);
    EXPECT_EQ(sheets.size(), 1u) << file;
    if (sheets.empty()) return {};
    const std::vector<named_xobject> named = qpdf_page_xobjects(*doc, sheets[0]);
    // The streams' data comes in a second reading of only the sheet, its
    // content and its forms.
    std::vector<std::string> wanted = {sheets[0]};
    const json_value& contents = qpdf_resolved(*doc, qpdf_object(*doc, sheets[0])["/Contents"]);
    if (contents.type == json_value::kind::array) {
        for (const json_value& part : contents.items) wanted.push_back(part.text);
    } else {
        wanted.push_back(qpdf_object(*doc, sheets[0])["/Contents"].text);
    }
    for (const named_xobject& x : named) wanted.push_back(x.ref);
    const auto data = qpdf_json_with_streams(file, wanted);
    if (!data) {
        ADD_FAILURE() << "qpdf could not decode " << file;
        return {};
    }
    std::map<std::string, drawn_form> forms;
    drawn_sheet out;
    for (const named_xobject& x : named) {
        const json_value& dict = qpdf_stream_dictionary(*doc, x.ref);
        if (dict["/Subtype"].text != "/Form") continue;
        const json_value& bbox = qpdf_resolved(*doc, dict["/BBox"]);
        if (bbox.items.size() != 4) {
            ADD_FAILURE() << x.name << " has no /BBox";
            continue;
        }
        const std::int64_t key = std::stoll(x.ref);
        // The box's corners through the form's matrix, as a viewer draws it.
        std::array<double, 6> m{1, 0, 0, 1, 0, 0};
        const json_value& given = qpdf_resolved(*doc, dict["/Matrix"]);
        if (given.items.size() == 6)
            for (std::size_t k = 0; k < 6; ++k) m[k] = given.items[k].number;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const std::size_t cx : {0u, 2u})
            for (const std::size_t cy : {1u, 3u}) {
                const double bx = bbox.items[cx].number, by = bbox.items[cy].number;
                const double px = m[0] * bx + m[2] * by + m[4], py = m[1] * bx + m[3] * by + m[5];
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
            }
        forms[x.name] = {key, x1 - x0, y1 - y0, x0, y0};
        out.forms.push_back(key);
        out.form_contents[key] = qpdf_stream_bytes(*data, x.ref);
    }
    drawn_sheet drawn = drawn_named(qpdf_page_content(*data, sheets[0]), forms);
    out.boxes = std::move(drawn.boxes);
    out.lines = std::move(drawn.lines);
    return out;
}

}  // namespace orvane::test
