#include "tools/pages/document_pages/document_pages_order.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/held_number.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"

namespace orvane {

namespace {

constexpr const char* too_few_pages = "Insufficient number of pages.";

// A whole number read from the start of a text, cut toward zero and held
// within what a page count can be, so no later sum overflows.
std::int64_t whole_number(std::string_view text) {
    const double v = std::trunc(geometry::read_number(text));
    const double bound = static_cast<double>(base::limits::max_document_pages) + 1;
    return static_cast<std::int64_t>(std::clamp(v, -bound, bound));
}

// The refusal of a count of sections the file's pages do not divide into
// (more sections than pages among them): the field and the text as typed
// (a count past what a file can hold is never shown as the number held),
// and the file's count of pages, which the count must divide.
std::string no_equal_parts(std::string_view caption, std::string_view typed, std::int64_t n,
                           std::string_view what) {
    return geometry::field_and_typed(caption, typed) + ": the " + base::counted(n, "page", "pages") +
           " of this file cannot be parted into that many " + std::string(what) + " of equal length.";
}

// A count held within what a page count can be, the same way.
std::int64_t sections_of(const geometry::held_count& count) {
    const double bound = static_cast<double>(base::limits::max_document_pages) + 1;
    return static_cast<std::int64_t>(std::clamp(count.number(), -bound, bound));
}

// The page list text expanded (with the backs when asked), each entry read
// as a page number; entries outside the file are left out, as the library
// would add no page for them.
std::vector<std::int64_t> listed_pages(std::string_view list, bool back, std::int64_t n) {
    std::vector<std::int64_t> pages;
    const std::string expanded = geometry::get_page_list(list, n);
    if (expanded.empty()) return pages;
    const auto add = [&](std::string_view entry) {
        const std::int64_t p = whole_number(entry);
        if (p >= 1 && p <= n) pages.push_back(p);
    };
    if (back) {
        std::vector<std::string> entries;
        for (auto entry : base::split_text(expanded, ',')) entries.emplace_back(entry);
        for (const auto& entry : with_back_pages(entries)) add(entry);
        return pages;
    }
    // Read entry by entry from the expanded text: a range expands to an
    // entry a page, and a list of them would grow with the page count.
    std::string_view rest = expanded;
    for (;;) {
        const std::size_t comma = rest.find(',');
        add(rest.substr(0, comma));
        if (comma == std::string_view::npos) return pages;
        rest.remove_prefix(comma + 1);
    }
}

void add_range(std::vector<std::int64_t>& pages, std::int64_t first, std::int64_t last, std::int64_t n) {
    for (std::int64_t p = std::max<std::int64_t>(first, 1); p <= std::min(last, n); ++p) pages.push_back(p);
}

// Why a list of ranges gives no file, quoting the text: an empty item
// first, then the first part that is no range, runs backwards or begins
// past the file's last page.
std::string no_part_refusal(std::string_view text, const std::vector<std::string>& labels, std::int64_t n) {
    const std::string named = geometry::field_and_typed(split_text_caption, text) + ": ";
    for (const std::string& label : labels)
        if (base::trim_blanks(label).empty()) return named + "an item between two commas is empty.";
    for (const std::string& label : labels) {
        const std::string_view l = label;
        const auto dash = l.find('-');
        if (dash == std::string_view::npos) return named + "\"" + label + "\" is not a range of pages.";
        const std::int64_t first = whole_number(l.substr(0, dash));
        const std::int64_t last = whole_number(l.substr(dash + 1));
        if (last < first) return named + "the range " + label + " runs backwards.";
        if (first > n)
            return named + "this file has no page " + std::to_string(first) + " (it has " +
                   base::counted(n, "page", "pages") + ").";
    }
    return too_few_pages;
}

}  // namespace

std::vector<std::string> with_back_pages(const std::vector<std::string>& items) {
    std::vector<std::string> out;
    std::unordered_set<std::string> held;
    auto add = [&](std::string t) {
        if (held.insert(t).second) out.push_back(std::move(t));
    };
    for (const auto& item : items) {
        const std::int64_t n = whole_number(item);
        if (n % 2 != 0) {
            add(item);
            add(std::to_string(n + 1));
        } else {
            add(std::to_string(n - 1));
            add(item);
        }
    }
    return out;
}

char operation_letter(page_operation op) {
    switch (op) {
        case page_operation::select: return 's';
        case page_operation::even: return 'e';
        case page_operation::odd: return 'o';
        case page_operation::reverse: return 'r';
        case page_operation::interleave: return 'i';
        case page_operation::remove: return 'd';
        case page_operation::calendar: return 'c';
        default: return '\0';
    }
}

std::optional<std::string> page_list_refusal(std::string_view list, std::optional<std::int64_t> n) {
    std::string m = geometry::page_list_refusal(page_list_caption, list, document_page_list_takes, n);
    if (m.empty()) return std::nullopt;
    return m;
}

page_plan selection_pages(const document_pages_settings& s, std::int64_t n) {
    page_plan plan;
    auto& pages = plan.pages;
    if (s.operation() == page_operation::select || s.operation() == page_operation::remove) {
        plan.refusal = page_list_refusal(s.ex_pages, n);
        if (plan.refusal) return plan;
    }
    switch (s.operation()) {
        case page_operation::select: pages = listed_pages(s.ex_pages, s.back, n); break;
        case page_operation::even:
            for (std::int64_t p = 2; p <= n; p += 2) pages.push_back(p);
            break;
        case page_operation::odd:
            for (std::int64_t p = 1; p <= n; p += 2) pages.push_back(p);
            break;
        case page_operation::reverse:
            for (std::int64_t p = n; p >= 1; --p) pages.push_back(p);
            break;
        case page_operation::interleave:
            if (s.last_page) {
                for (std::int64_t j = 1; j < n; ++j) {
                    pages.push_back(j);
                    pages.push_back(n);
                }
            } else {
                // The test and the division use the same whole number of
                // sections, so a fraction cannot leave pages out.
                const std::int64_t m = sections_of(s.inter_pages);
                // A count below 1 is refused by name before any file is read.
                if (m < 1) {
                    plan.refusal = too_few_pages;
                    return plan;
                }
                if (n % m != 0) {
                    plan.refusal = no_equal_parts("Sections", s.inter_pages.text(), n, "sections");
                    return plan;
                }
                const std::int64_t q = n / m;
                for (std::int64_t k = 1; k <= q; ++k)
                    for (std::int64_t l = 0; l < m; ++l) pages.push_back(k + l * q);
            }
            break;
        case page_operation::remove: {
            pages = listed_pages(s.ex_pages, s.back, n);
            // A page listed twice is deleted once: deleting it again would
            // take the page that moved into its place.
            std::sort(pages.begin(), pages.end(), std::greater<>());
            pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
            if (static_cast<std::int64_t>(pages.size()) >= n) {
                pages.clear();
                plan.refusal = geometry::field_and_typed(page_list_caption, s.ex_pages) +
                               " deletes every page of this file.";
                return plan;
            }
            break;
        }
        case page_operation::calendar:
            if (n % 2 != 0) {
                plan.refusal = too_few_pages;
                return plan;
            }
            for (std::int64_t k = 1; k <= n / 2; ++k) {
                pages.push_back(k);
                pages.push_back(n - k + 1);
            }
            break;
        default: break;
    }
    if (pages.empty()) plan.refusal = too_few_pages;
    return plan;
}

std::optional<std::string> split_text_refusal(std::string_view text) {
    const bool sections = !text.empty() && (text[0] == 's' || text[0] == 'S');
    // A list of ranges names its pages in its parts' labels.
    if (!sections && text.find(',') != std::string_view::npos) return std::nullopt;
    // The letter alone has no sections, as the run reads it: the page count
    // is refused as no multiple of them.
    const std::string_view number = sections ? text.substr(1) : text;
    if (sections && base::trim_blanks(number).empty()) return std::nullopt;
    const auto count = geometry::held_number::read(number);
    if (!count && !base::trim_blanks(number).empty())
        return geometry::field_and_typed(split_text_caption, text) +
               (sections ? " is not S and a number of sections."
                         : " is not a number of pages, a list of ranges with \",\" or S and a number of "
                           "sections.");
    // No section, or fewer, would deal the pages out to no file.
    if (sections && *count < 1)
        return geometry::field_and_typed(split_text_caption, text) + " has no section.";
    if (sections) return std::nullopt;
    // A count of pages a file: none, or fewer, would make no file or ranges
    // that run backwards without end.
    auto r = geometry::read_plain_number(split_text_caption, text, geometry::above_zero);
    if (!r.refusal.empty()) return std::move(r.refusal);
    if (*count < 1) return geometry::field_and_typed(split_text_caption, text) + " must be at least 1.";
    return std::nullopt;
}

split_plan split_parts(std::string_view text, std::int64_t n) {
    split_plan plan;
    if (auto refused = split_text_refusal(text)) {
        plan.refusal = std::move(refused);
        return plan;
    }
    if (!text.empty() && (text[0] == 's' || text[0] == 'S')) {
        const std::int64_t sections = whole_number(text.substr(1));
        if (sections < 1) {
            plan.refusal = geometry::field_and_typed(split_text_caption, text) + " has no section.";
            return plan;
        }
        if (n % sections != 0) {
            plan.refusal = no_equal_parts(split_text_caption, text, n, "files");
            return plan;
        }
        for (std::int64_t k = 1; k <= sections; ++k) {
            split_part part{std::to_string(k), {}};
            for (std::int64_t p = k; p <= n; p += sections) part.pages.push_back(p);
            plan.parts.push_back(std::move(part));
        }
        return plan;
    }
    std::vector<std::string> labels;
    if (text.find(',') != std::string_view::npos) {
        for (auto piece : base::split_text(text, ',')) labels.emplace_back(piece);
    } else {
        // split_text_refusal has refused a count below 1.
        const std::int64_t count = std::max<std::int64_t>(whole_number(text), 1);
        for (std::int64_t first = 1; first <= n; first += count)
            labels.push_back(std::to_string(first) + "-" + std::to_string(std::min(first + count - 1, n)));
    }
    for (auto& label : labels) {
        const std::string_view l = label;
        const auto dash = l.find('-');
        const std::int64_t first = whole_number(l.substr(0, dash));
        const std::int64_t last = dash == std::string_view::npos ? 0 : whole_number(l.substr(dash + 1));
        split_part part{label, {}};
        add_range(part.pages, first, last, n);
        // A part without a page of the file gets no file.
        if (part.pages.empty()) continue;
        // The label becomes part of a file name beside the input.
        if (!base::is_safe_file_name(label)) {
            plan.parts.clear();
            plan.refusal = "\"" + label + "\" cannot be part of a file name.";
            return plan;
        }
        plan.parts.push_back(std::move(part));
    }
    if (plan.parts.empty())
        plan.refusal = labels.size() > 1 ? no_part_refusal(text, labels, n) : too_few_pages;
    return plan;
}

std::string document_pages_refusal_of(std::string_view refusal, std::string_view file) {
    constexpr std::string_view this_file = "this file";
    if (const auto at = refusal.find(this_file); at != std::string_view::npos)
        return std::string(refusal.substr(0, at)) + std::string(file) +
               std::string(refusal.substr(at + this_file.size()));
    if (refusal == too_few_pages) return "Insufficient number of pages in " + std::string(file) + ".";
    return std::string(file) + ": " + std::string(refusal);
}

separation_sides separate_pair(bool back, bool first_colour, std::optional<bool> second_colour) {
    if (!second_colour) return {!first_colour, false};
    if (back) {
        const bool black = !first_colour && !*second_colour;
        return {black, black};
    }
    return {!first_colour, !*second_colour};
}

}  // namespace orvane
