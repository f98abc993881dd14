/*
 * Interprets just enough of a page's content to tell where each rectangle lands. drawn_rects
 * builds a content_run for one call. It finds the page's resources, then runs the content operator
 * by operator over a stack of matrices. A form drawn by Do is run recursively at that point, and
 * all levels append to one shared list, which keeps content order.
 */
#include "support/drawn_rects.h"

#include "support/content_operators.h"
#include "support/output_pages.h"

namespace orvane::test {

using kind = json_value::kind;

// Order matters: scaling by 2 then moving by 10 gives e = 10, while moving first gives e = 20.
page_matrix matrix_then(const page_matrix& m, const page_matrix& n) {
    return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

std::array<double, 2> matrix_at(const page_matrix& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

namespace {

class content_run {
public:
    explicit content_run(const json_value& doc) : doc_(doc) {}

    std::vector<drawn_rect> page(const std::string& page_ref) {
        const json_value& page = qpdf_object(doc_, page_ref);
        run(qpdf_page_content(doc_, page_ref), inherited(page, "/Resources"), {1, 0, 0, 1, 0, 0}, 0);
        return found_;
    }

private:
    const json_value& resolved(const json_value& v) const {
        // A string such as "12 0 R" is taken as a reference; one that looks up as null is read as
        // a stream's dictionary instead.
        if (v.type == kind::string && v.text.size() > 2 && v.text.compare(v.text.size() - 2, 2, " R") == 0) {
            const json_value& o = qpdf_object(doc_, v.text);
            return o.is_null() ? qpdf_stream_dictionary(doc_, v.text) : o;
        }
        return v;
    }
    const json_value& inherited(const json_value& page, const std::string& key) const {
        const json_value* node = &page;
        // The nearest node holding the key wins; the cap ends a /Parent chain that loops.
        for (int depth = 0; depth < 64 && node->type == kind::object; ++depth) {
            if (node->has(key)) return resolved((*node)[key]);
            node = &resolved((*node)["/Parent"]);
        }
        // Static, so the returned reference outlives the call.
        static const json_value none;
        return none;
    }

    void run(const std::string& s, const json_value& resources, const page_matrix& start, int depth) {
        // Each run has its own stack, never emptied by Q, so unbalanced operators in a form leave
        // its caller's matrix alone.
        std::vector<page_matrix> stack{start};
        for_each_content_operator(s, [&](const std::string& token, const std::vector<double>& operands,
                                         const std::string& name) {
            // Counts from the end: with five operands, arg(0, 4) is operands[1]. Needs at least n
            // operands.
            const auto arg = [&](std::size_t k, std::size_t n) { return operands[operands.size() - n + k]; };
            if (token == "q") {
                stack.push_back(stack.back());
            } else if (token == "Q") {
                if (stack.size() > 1) stack.pop_back();
            } else if (token == "cm" && operands.size() >= 6) {
                stack.back() = matrix_then({arg(0, 6), arg(1, 6), arg(2, 6), arg(3, 6), arg(4, 6), arg(5, 6)},
                                           stack.back());
            } else if (token == "re" && operands.size() >= 4) {
                found_.push_back({{arg(0, 4), arg(1, 4), arg(2, 4), arg(3, 4)}, stack.back()});
            } else if (token == "Do" && depth < 8) {
                // The depth limit stops a form that draws itself.
                const json_value& ref = resolved(resources["/XObject"])[name];
                const json_value& dict = qpdf_stream_dictionary(doc_, ref.text);
                if (dict["/Subtype"].text == "/Form") {
                    page_matrix own{1, 0, 0, 1, 0, 0};
                    const json_value& given = resolved(dict["/Matrix"]);
                    if (given.items.size() == 6)
                        for (std::size_t k = 0; k < 6; ++k) own[k] = given.items[k].number;
                    const json_value& inner =
                        dict.has("/Resources") ? resolved(dict["/Resources"]) : resources;
                    run(qpdf_stream_bytes(doc_, ref.text), inner, matrix_then(own, stack.back()), depth + 1);
                }
            }
        });
    }

    const json_value& doc_;
    // Not cleared between calls to page, so results would accumulate on a reused object.
    std::vector<drawn_rect> found_;
};

}  // namespace

std::vector<drawn_rect> drawn_rects(const json_value& doc, const std::string& page_ref) {
    return content_run(doc).page(page_ref);
}

}  // namespace orvane::test
