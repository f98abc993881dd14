/*
 * Turns typed page texts and a page count into page numbers, without touching a file. One path
 * gives a single output order: own_writer_order builds a list of page texts for the chosen
 * operation, and emit turns them into numbers or a refusal. The other path gives the named parts
 * of a split, where add_run cuts each part to the file instead of refusing it. Nothing is kept
 * between calls, so they may come in any sequence.
 */
#include "tools/pages/document_pages/document_pages_own_order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "tools/pages/document_pages/document_pages_order.h"

namespace orvane {

namespace {

constexpr const char* too_few_pages = "Insufficient number of pages.";

// Drops the fraction toward zero, so 2.9 counts as 2. The clamp must come before the cast, because
// casting a double beyond the integer's range is undefined.
std::int64_t whole(std::string_view text) {
    const double v = std::trunc(geometry::read_number(text));
    const double bound = static_cast<double>(base::limits::max_document_pages) + 1;
    return static_cast<std::int64_t>(std::clamp(v, -bound, bound));
}

// Empty pieces are kept: "1,,3" gives three pieces and an empty text gives one. The result
// therefore holds at least one piece, which replace_or_insert relies on when it takes front().
std::vector<std::string> split(std::string_view text, char at) {
    std::vector<std::string> out;
    for (;;) {
        const auto p = text.find(at);
        out.emplace_back(text.substr(0, p));
        if (p == std::string_view::npos) return out;
        text.remove_prefix(p + 1);
    }
}

std::string without_blanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// A range may run in either direction; it is bounded by the page count's
// limit so a typed "1-999999999" cannot exhaust memory.
void add_range(std::vector<std::string>& out, std::int64_t a, std::int64_t b) {
    // "5-3" steps down and gives 5, 4, 3.
    const std::int64_t step = b >= a ? 1 : -1;
    for (std::int64_t k = a;; k += step) {
        out.push_back(std::to_string(k));
        // The test follows the push, so equal ends give one page. The limit counts what earlier
        // ranges already put in the list, not this range alone.
        if (k == b || static_cast<std::int64_t>(out.size()) >= base::limits::max_page_list_entries) break;
    }
}

std::vector<std::string> list_items(std::string_view cleaned) {
    std::vector<std::string> out;
    // Without this exit split would return one empty item, and an empty list would be treated as a
    // page text.
    if (cleaned.empty()) return out;
    for (const auto& item : split(cleaned, ',')) {
        const auto dash = item.find('-');
        if (dash == std::string::npos) {
            out.push_back(item);
        } else {
            // The range ends at a second dash: "3-5-9" reads as 3 to 5.
            const std::string_view rest = std::string_view(item).substr(dash + 1);
            add_range(out, whole(std::string_view(item).substr(0, dash)),
                      whole(rest.substr(0, rest.find('-'))));
        }
    }
    return out;
}

// Every item must name a page of the file: the first that does not stops
// the file, as written in the list.
own_page_order emit(const std::vector<std::string>& items, std::int64_t n) {
    own_page_order out;
    for (const auto& item : items) {
        const std::int64_t p = whole(item);
        if (p < 1 || p > n) {
            // Pages gathered before the bad item are dropped, so a refusal never travels with half
            // an order.
            out.pages.clear();
            out.refusal = "Page " + item + " is out of range.";
            return out;
        }
        out.pages.push_back(p);
    }
    if (out.pages.empty()) out.refusal = too_few_pages;
    return out;
}

// Takes B's pages out of 1 to n, finds A in what is left and puts B there. With 5 pages, "2:4"
// leaves 1,2,3,5; Replace drops the 2 and gives 1,4,3,5, while Insert goes behind it and gives
// 1,2,4,3,5.
own_page_order replace_or_insert(bool replace, const std::string& cleaned, std::int64_t n) {
    const auto colon = cleaned.find(':');
    const std::string a = cleaned.substr(0, colon);
    std::string b;
    // Only the text between the first and the second colon is B.
    if (colon != std::string::npos) b = split(std::string_view(cleaned).substr(colon + 1), ':').front();
    std::vector<std::string> moved;  // B's pages, as texts
    const auto b_dash = b.find('-');
    if (b_dash != std::string::npos) {
        const std::int64_t from = whole(std::string_view(b).substr(0, b_dash));
        const std::int64_t to = whole(std::string_view(b).substr(b_dash + 1));
        // The cap of n + 1 entries bounds a huge range yet still lets it be refused: with 5 pages,
        // "1-999" stops at 6, which emit then reports.
        for (std::int64_t k = from; k <= to && static_cast<std::int64_t>(moved.size()) < n + 1; ++k)
            moved.push_back(std::to_string(k));
    } else {
        moved = split(b, ',');
    }
    std::vector<std::string> work;
    for (std::int64_t k = 1; k <= n; ++k) {
        const std::string t = std::to_string(k);
        if (std::find(moved.begin(), moved.end(), t) == moved.end()) work.push_back(t);
    }
    const std::string anchor = a.substr(0, a.find('-'));
    auto at = std::find(work.begin(), work.end(), anchor);
    // The anchor is the first page of A, looked up after B's pages have left, so an A that B also
    // holds is refused here.
    if (at == work.end()) return {{}, "Page " + anchor + " is out of range."};
    std::size_t p = static_cast<std::size_t>(at - work.begin());
    if (replace) {
        std::vector<std::string> gone;
        if (const auto dash = a.find('-'); dash != std::string::npos) {
            for (std::int64_t k = whole(std::string_view(a).substr(0, dash));
                 k <= whole(std::string_view(a).substr(dash + 1)) && k <= n; ++k)
                gone.push_back(std::to_string(k));
        } else {
            gone.push_back(a);
        }
        for (const auto& g : gone) {
            const auto it = std::find(work.begin(), work.end(), g);
            // A page of A may already have left with B: "2-4:3" finds no 3 to erase, and 5 pages
            // become 1,3,5.
            if (it == work.end()) continue;
            // Erasing an entry ahead of p shifts the rest down, so p has to follow to keep marking
            // the same gap. Erasing the anchor itself leaves p where it stood.
            if (static_cast<std::size_t>(it - work.begin()) < p) --p;
            work.erase(it);
        }
    } else {
        ++p;
    }
    p = std::min(p, work.size());
    work.insert(work.begin() + static_cast<std::ptrdiff_t>(p), moved.begin(), moved.end());
    // What remains of 1 to n is in range by construction, so only B's pages can be refused at this
    // point.
    return emit(work, n);
}

}  // namespace

// write_own_selection takes an empty suffix as "no such operation" and stops before reading the
// file, so an operation needs a case both here and in own_writer_order.
std::string own_writer_suffix(int ex_index) {
    switch (ex_index) {
        case 0: return "_selected.pdf";
        case 1: return "_even_pages.pdf";
        case 2: return "_odd_pages.pdf";
        case 3: return "_reversed.pdf";
        case 4: return "_interleaved.pdf";
        case 5: return "_deleted.pdf";
        case 7: return "_calendar.pdf";
        case 8: return "_replace.pdf";
        case 9: return "_insert.pdf";
        default: return {};
    }
}

// The list text matters to select, delete, replace and insert, back only to select and delete, and
// the section count and last_page only to interleave.
own_page_order own_writer_order(int ex_index, std::string_view ex_pages, bool back,
                                std::string_view inter_pages, bool last_page, std::int64_t n) {
    const std::string cleaned = without_blanks(ex_pages);
    std::vector<std::string> items;
    switch (ex_index) {
        case 0: {
            items = list_items(cleaned);
            // Back pages are added before emit runs, so they are held to the page count like typed
            // ones.
            if (back) items = with_back_pages(items);
            return emit(items, n);
        }
        case 1:
        case 2:
            // A one-page file has no even page; the empty list is then refused by emit.
            for (std::int64_t p = ex_index == 1 ? 2 : 1; p <= n; p += 2) items.push_back(std::to_string(p));
            return emit(items, n);
        case 3:
            for (std::int64_t p = n; p >= 1; --p) items.push_back(std::to_string(p));
            return emit(items, n);
        case 4: {
            if (last_page) {
                // The loop below runs zero times for a single page, which would otherwise be
                // refused as an empty order.
                if (n == 1) items.push_back("1");
                // The last page follows each of the others: 4 pages give 1,4,2,4,3,4.
                for (std::int64_t j = 1; j < n; ++j) {
                    items.push_back(std::to_string(j));
                    items.push_back(std::to_string(n));
                }
                return emit(items, n);
            }
            const std::int64_t s = whole(inter_pages);
            // The test for s below 1 comes first, so the remainder is never taken by zero.
            if (s < 1 || n % s != 0) return {{}, too_few_pages};
            const std::int64_t l = n / s;
            // Takes one page from each section in turn: 6 pages in 2 sections have l = 3 and give
            // 1,4,2,5,3,6.
            for (std::int64_t k = 0; k < l; ++k)
                for (std::int64_t j = 1; j <= s; ++j) items.push_back(std::to_string(k + (j - 1) * l + 1));
            return emit(items, n);
        }
        case 5: {
            std::vector<std::string> listed = list_items(cleaned);
            if (back) listed = with_back_pages(listed);
            std::vector<std::string> remaining;
            for (std::int64_t k = 1; k <= n; ++k) remaining.push_back(std::to_string(k));
            for (const auto& item : listed) {
                const std::int64_t p = whole(item);
                // The range has to be checked here, because emit sees only the remaining pages and
                // would never meet a bad item.
                if (p < 1 || p > n) return {{}, "Page " + item + " is out of range."};
                const auto it = std::find(remaining.begin(), remaining.end(), item);
                // A page listed twice is already gone the second time, which is no error. Deleting
                // every page leaves an empty list, and emit refuses it.
                if (it != remaining.end()) remaining.erase(it);
            }
            return emit(remaining, n);
        }
        case 7:
            if (n % 2 != 0) return {{}, too_few_pages};
            // Pairs the pages from both ends inward: 4 pages give 1,4,2,3.
            for (std::int64_t i = 1; i <= n / 2; ++i) {
                items.push_back(std::to_string(i));
                items.push_back(std::to_string(n - i + 1));
            }
            return emit(items, n);
        case 8:
        case 9: {
            auto out = replace_or_insert(ex_index == 8, cleaned, n);
            return out;
        }
        default: return {{}, too_few_pages};
    }
}

namespace {

// Unlike whole, this keeps the fraction; callers subtract or add first and cut afterwards.
double split_number(std::string_view text) {
    const double bound = static_cast<double>(base::limits::max_document_pages) + 1;
    return std::clamp(geometry::read_number(text), -bound, bound);
}
std::int64_t cut(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

std::string page_name(std::string_view base, std::int64_t first_index) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(first_index + 1));
    return std::string(base) + "page_" + digits + ".pdf";
}

// A part from first to last index (from 0), cut at the last page; a part
// that starts outside the file or holds no page is left out.
void add_run(std::vector<split_file>& out, std::string name, std::int64_t first, std::int64_t last,
             std::int64_t step, std::int64_t n) {
    // Only a bad start drops the part at once. An end past the file is cut to the last page, and
    // an end before the start leaves no pages, so nothing is added.
    if (first < 0 || first >= n) return;
    split_file f{std::move(name), {}};
    for (std::int64_t i = first; i <= std::min(last, n - 1); i += step) f.pages.push_back(i + 1);
    if (!f.pages.empty()) out.push_back(std::move(f));
}

}  // namespace

std::vector<split_file> split_writer_parts(std::string_view text, std::int64_t n, std::string_view base,
                                           split_writer_form form) {
    std::vector<split_file> out;
    const std::string b(base);
    const bool newer = form == split_writer_form::newer;
    const bool sections = newer && !text.empty() && (text[0] == 'S' || text[0] == 's');
    // "O,E" contains a comma, so it must be recognised before the list branch below, which would
    // split it into items.
    const bool odd_even = !newer && base::same_text(text, "O,E");
    if (sections || odd_even) {
        const std::int64_t count = odd_even ? 2 : cut(split_number(text.substr(1)));
        // Stops at n, as a section starting beyond the last page would be empty; a count below 1
        // makes no parts.
        for (std::int64_t i = 0; i < count && i < n; ++i) {
            std::string name = count == 2 ? b + (i == 0 ? "_odd_pages.pdf" : "_even_pages.pdf")
                                          : b + "_" + std::to_string(i + 1) + ".pdf";
            // The count serves as the step: "S3" on 7 pages gives 1,4,7, then 2,5, then 3,6.
            add_run(out, std::move(name), i, n - 1, count, n);
        }
        return out;
    }
    if (text.find(',') != std::string_view::npos || text.find('-') != std::string_view::npos) {
        // Holds the previous item's last page counted from 1, which is also the next page's index
        // from 0. In the newer form "3,7,10" gives pages 1-3, 4-7 and 8-10.
        std::int64_t previous_end = 0;
        for (const auto item : base::split_text(text, ',')) {
            const auto dash = item.find('-');
            std::int64_t first = 0, last = 0;
            if (dash != std::string_view::npos) {
                std::string_view end = item.substr(dash + 1);
                end = end.substr(0, end.find('-'));
                first = cut(split_number(item.substr(0, dash)) - 1);
                last = cut(split_number(end) - 1);
                previous_end = cut(split_number(end));
            } else if (newer) {
                first = previous_end;
                last = cut(split_number(item) - 1);
                previous_end = cut(split_number(item));
            } else {
                // An item without "-" names no pages in the older form.
                continue;
            }
            add_run(out, page_name(b, first), first, last, 1, n);
        }
        return out;
    }
    const double size = split_number(text);
    // A count below 1 never moves on: it would make parts without end.
    if (cut(size) < 1) return out;
    // The last part may be shorter: a size of 3 on 7 pages gives 1-3, 4-6 and 7, named by their
    // first pages 0001, 0004 and 0007.
    for (std::int64_t k = 0; k < n;) {
        add_run(out, page_name(b, k), k, cut(static_cast<double>(k) + size - 1), 1, n);
        k = cut(static_cast<double>(k) + size);
    }
    return out;
}

std::filesystem::path split_writer_folder(const std::filesystem::path& pdf_in) {
    const std::string name = pdf_in.filename().string();
    return pdf_in.parent_path() / ("Pages from " + name.substr(0, name.find('.')));
}

}  // namespace orvane
