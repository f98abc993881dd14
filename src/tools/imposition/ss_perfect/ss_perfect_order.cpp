/*
 * Works out, from a section breakup such as 1x8, where each book page sits among the halves of the
 * spreads. effective_breakup settles the text, spread_sequence expands it into the page on each
 * half, page_order inverts that list, and check_order decides whether the result fits the file.
 * The functions share no state, so the caller has to run check_order before using the positions as
 * indexes. For 1x8 the sequence is 8,1,2,7,6,3,4,5 and the order 2,3,6,7,8,5,4,1.
 */
#include "tools/imposition/ss_perfect/ss_perfect_order.h"

#include <cmath>

#include "base/limits.h"
#include "base/list_text.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

// The pieces are views into text and last only as long as its buffer. There is always at least one
// piece, and adjacent separators give an empty one: "8,,4" yields "8", "" and "4".
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? text.npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

// The pieces of an item around its count separator; a capital X counts too.
std::vector<std::string_view> count_pieces(std::string_view item) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = item.find_first_of("xX", from);
        parts.push_back(item.substr(from, at == std::string_view::npos ? item.npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

// Appends one saddle-stitched run of `size` pages starting at c0: pairs from
// the outside in, the odd pairs high page first.
void append_pairs(std::vector<std::int64_t>& seq, double c0, double size, double span) {
    // An odd size leaves its middle page out: size 7 from page 1 gives 7,1,2,6,5,3, and page_order
    // then holds 0 for page 4.
    for (std::int64_t l = 1; static_cast<double>(l) <= size / 2; ++l) {
        // Counts back from span, not size, so an outer section leaves room for its insert: 8+4
        // from page 1 pairs 12 with 1, then 2 with 11.
        const auto hi = static_cast<std::int64_t>(c0 + span - static_cast<double>(l));
        const auto lo = static_cast<std::int64_t>(c0 + static_cast<double>(l) - 1);
        if (l % 2 == 1) {
            seq.push_back(hi);
            seq.push_back(lo);
        } else {
            seq.push_back(lo);
            seq.push_back(hi);
        }
    }
}

}  // namespace

std::string effective_breakup(bool saddle_stitch, std::string_view field, std::int64_t spreads) {
    // Each spread has two halves, so 4 spreads give "1x8"; when saddle-stitched, text in the field
    // is ignored.
    if (saddle_stitch || field.empty()) return "1x" + std::to_string(2 * spreads);
    return std::string(field);
}

std::vector<std::int64_t> spread_sequence(std::string_view breakup, breakup_reading reading) {
    // The kinds of all sections, in order.
    std::vector<std::string_view> kinds;
    // A count beyond what any file can hold stops the expansion, so a typed
    // "99999999999x8" cannot exhaust memory.
    const double most = static_cast<double>(base::limits::max_user_count);
    for (std::string_view item : split(breakup, ',')) {
        if (item.empty()) continue;
        const auto pieces = count_pieces(item);
        if (pieces.size() == 1) {
            if (reading == breakup_reading::sizes_only) kinds.push_back(item);
            continue;
        }
        // Pieces after the second are ignored, so "2x8x3" reads as "2x8", and a count below 1 adds
        // no section.
        const double count = std::min(geometry::read_number(pieces[0]), most);
        for (double k = 1; k <= count; ++k) kinds.push_back(pieces[1]);
    }

    std::vector<std::int64_t> seq;
    double next = 1;
    for (std::string_view kind : kinds) {
        if (kind.empty()) continue;
        const double c0 = next;
        if (reading == breakup_reading::sections && kind.find('+') != std::string_view::npos) {
            const auto parts = split(kind, '+');
            const double outer = std::min(geometry::read_number(parts[0]), most);
            const double inner = parts.size() > 1 ? std::min(geometry::read_number(parts[1]), most) : 0;
            append_pairs(seq, c0, outer, outer + inner);
            // Half of the outer pages come before the insert: for 8+4 from page 1 it starts at
            // page 5 and adds 8,5,6,7, and the next section starts at page 13.
            append_pairs(seq, c0 + std::floor(outer / 2), inner, inner);
            next = c0 + outer + inner;
        } else {
            double size = std::min(geometry::read_number(kind), most);
            if (reading == breakup_reading::sizes_only) size = std::trunc(size);
            append_pairs(seq, c0, size, size);
            next = c0 + size;
        }
        // The limits on single counts and sizes do not bound their product, so the sequence's
        // growth is checked after each section as well.
        if (seq.size() > static_cast<std::size_t>(4 * most)) break;
    }
    return seq;
}

std::vector<std::int64_t> page_order(std::string_view breakup, breakup_reading reading) {
    const std::vector<std::int64_t> seq = spread_sequence(breakup, reading);
    const auto n = static_cast<std::int64_t>(seq.size());
    // A page missing from the sequence keeps 0; a page number above the sequence's length gets no
    // slot.
    std::vector<std::int64_t> order(seq.size(), 0);
    // The first position of each page wins, as a search from the start would.
    for (std::int64_t j = n - 1; j >= 0; --j) {
        const std::int64_t page = seq[static_cast<std::size_t>(j)];
        if (page >= 1 && page <= n) order[static_cast<std::size_t>(page - 1)] = j + 1;
    }
    return order;
}

std::string order_text(const std::vector<std::int64_t>& order) {
    std::string text;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(order[i]);
    }
    return text;
}

std::optional<std::string> check_order(const std::vector<std::int64_t>& order, std::int64_t spreads) {
    const std::int64_t halves = 2 * spreads;
    bool fits = static_cast<std::int64_t>(order.size()) == halves && halves > 0;
    std::vector<bool> seen(static_cast<std::size_t>(std::max<std::int64_t>(halves, 0)) + 1, false);
    for (std::size_t i = 0; fits && i < order.size(); ++i) {
        const std::int64_t q = order[i];
        // With as many entries as halves, none out of range and none repeated, every half is used
        // exactly once. A 0 from page_order fails here, before the writer computes the spread
        // index (q + 1) / 2 - 1 from it.
        if (q < 1 || q > halves || seen[static_cast<std::size_t>(q)])
            fits = false;
        else
            seen[static_cast<std::size_t>(q)] = true;
    }
    if (fits) return std::nullopt;
    return "The section breakup gives " +
           base::counted(static_cast<std::int64_t>(order.size()), "page", "pages") +
           " in reading order, but the file has " + base::counted(halves, "page half", "page halves") + " (" +
           base::counted(spreads, "spread", "spreads") + ").";
}

}  // namespace orvane
