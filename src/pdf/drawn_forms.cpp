/*
 * Walks a content stream token by token in one pass and records a form for each `Do` whose last
 * operand is a name. Operands pile up in a vector until an operator reads them, and the vector is
 * emptied after it. The matrix and clip change with cm and with path endings; q copies them to a
 * stack and Q brings them back, so a `Do` takes what is in force at that point. Rectangles gather
 * in one box, which becomes a clip only when W was seen before the operator that ends the path.
 */
#include "pdf/drawn_forms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "pdf/lexer.h"

namespace orvane::pdf {

namespace {

// Only what q saves and Q restores; the path being built is no part of it, so its box and the W
// mark are kept apart.
struct graphics_state {
    placement ctm;
    std::optional<geometry::rect> clip;
};

// How deep q nests before the rest is taken at the deepest level: a
// stream that opens more has no real nesting to keep.
constexpr std::size_t max_saved_states = 256;

// from_chars takes no leading plus, hence its removal; the check of the first character keeps out
// "inf" and "nan". The whole token must be used up: "+.5" is a number, "1a" is none.
std::optional<double> number_of(std::string_view token) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty() ||
        !(token.front() == '-' || token.front() == '.' || (token.front() >= '0' && token.front() <= '9')))
        return std::nullopt;
    double v = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::vector<drawn_form> drawn_forms(std::string_view content) {
    std::vector<drawn_form> out;
    std::vector<graphics_state> saved;
    graphics_state gs;
    std::vector<std::string_view> operands;
    std::optional<geometry::rect> path_box;
    bool clipping = false;
    // The last `count` operands as numbers; nullopt when one is none.
    const auto numbers = [&](std::size_t count) -> std::optional<std::vector<double>> {
        // Surplus operands in front are ignored; with too few, the subtraction below would wrap
        // around.
        if (operands.size() < count) return std::nullopt;
        std::vector<double> v;
        for (std::size_t k = operands.size() - count; k < operands.size(); ++k) {
            const auto n = number_of(operands[k]);
            if (!n) return std::nullopt;
            v.push_back(*n);
        }
        return v;
    };
    std::size_t pos = 0;
    while (pos < content.size()) {
        pos = skip_white_space(content, pos);
        if (pos >= content.size()) break;
        const char c = content[pos];
        if (c == '%') {
            while (pos < content.size() && content[pos] != '\r' && content[pos] != '\n') ++pos;
            continue;
        }
        if (c == '(') {
            const std::size_t end = literal_string_end(content, pos);
            operands.push_back(content.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (c == '<' && pos + 1 < content.size() && content[pos + 1] != '<') {
            const std::size_t end = content.find('>', pos);
            pos = end == std::string_view::npos ? content.size() : end + 1;
            // A placeholder that is neither a number nor a name, so an operator that finds it
            // among its operands does nothing.
            operands.push_back("<>");
            continue;
        }
        if (is_pdf_delimiter(static_cast<unsigned char>(c)) && c != '/') {
            // "[", "]", "<<", ">>", "{", "}": parts of an operand.
            pos += (c == '<' || c == '>') && pos + 1 < content.size() && content[pos + 1] == c ? 2 : 1;
            operands.push_back("");
            continue;
        }
        const std::size_t start = pos;
        if (c == '/') ++pos;
        pos = regular_run_end(content, pos);
        // Nothing was taken, so one byte is stepped over; otherwise the loop would stay here for
        // good.
        if (pos == start) {
            ++pos;
            continue;
        }
        const std::string_view token = content.substr(start, pos - start);
        if (c == '/' || number_of(token)) {
            operands.push_back(token);
            continue;
        }
        if (token == "q") {
            if (saved.size() < max_saved_states) saved.push_back(gs);
        } else if (token == "Q") {
            if (!saved.empty()) {
                gs = saved.back();
                saved.pop_back();
            }
        } else if (token == "cm") {
            if (const auto v = numbers(6))
                gs.ctm = then(placement{(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]}, gs.ctm);
        } else if (token == "re") {
            if (const auto v = numbers(4)) {
                // Width and height become a far corner: "10 20 30 40 re" gives 10, 20, 40, 60.
                const geometry::rect r((*v)[0], (*v)[1], (*v)[0] + (*v)[2], (*v)[1] + (*v)[3]);
                const placement& m = gs.ctm;
                // Placed at once with the matrix of this moment, since a later cm must not move a
                // rectangle already in the path.
                const geometry::rect placed =
                    r.transform(std::array<double, 6>{m.a, m.b, m.c, m.d, m.e, m.f});
                path_box = path_box ? geometry::rect(std::min(path_box->left(), placed.left()),
                                                     std::min(path_box->bottom(), placed.bottom()),
                                                     std::max(path_box->right(), placed.right()),
                                                     std::max(path_box->top(), placed.top()))
                                    : placed;
            }
        } else if (token == "W" || token == "W*") {
            // Only a mark: the clip changes when the path ends, so a `Do` before that still gets
            // the old one.
            clipping = true;
        } else if (token == "Do") {
            if (!operands.empty() && operands.back().size() > 1 && operands.back().front() == '/')
                out.push_back({std::string(operands.back().substr(1)), gs.ctm, gs.clip});
        } else if (token == "BI") {
            // An inline image's data may hold anything: it runs to "EI".
            std::size_t at = content.find("EI", pos);
            while (
                at != std::string_view::npos &&
                !(is_pdf_white_space(static_cast<unsigned char>(content[at - 1])) &&
                  (at + 2 >= content.size() || !is_pdf_regular(static_cast<unsigned char>(content[at + 2])))))
                at = content.find("EI", at + 2);
            pos = at == std::string_view::npos ? content.size() : at + 2;
        } else if (token == "n" || token == "f" || token == "F" || token == "f*" || token == "S" ||
                   token == "s" || token == "B" || token == "B*" || token == "b" || token == "b*") {
            // A path ends: the clip it was marked for takes effect.
            if (clipping && path_box) gs.clip = gs.clip ? gs.clip->intersect(*path_box) : *path_box;
            clipping = false;
            path_box.reset();
        }
        // Operators not handled above use up their operands too, so none leak into the next one.
        operands.clear();
    }
    return out;
}

}  // namespace orvane::pdf
