#include "tools/pages/combine/combine_plan.h"

#include <cmath>

#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

// A typed page number; one too large for a page count reads as an
// impossible page, and a text that is no whole number as none.
long long page_number(std::optional<double> number) {
    if (!number || std::trunc(*number) != *number) return -1;
    const double v = *number;
    if (!(std::fabs(v) < 1e12)) return v < 0 ? -1 : 1'000'000'000'000LL;
    return static_cast<long long>(v);
}

void add_pages(combine_plan& plan, int input, long long from, long long to) {
    for (long long p = from; p <= to; ++p) plan.push_back({input, static_cast<int>(p)});
}

// Input 0's pages 1 to k, input 1 whole, then input 0's pages m to n.
combine_plan spliced(long long k, long long m, int first, int second) {
    combine_plan plan;
    add_pages(plan, 0, 1, k);
    add_pages(plan, 1, 1, second);
    add_pages(plan, 0, m, first);
    return plan;
}

}  // namespace

combine_plan join_plan(const std::vector<int>& counts) {
    combine_plan plan;
    for (std::size_t i = 0; i < counts.size(); ++i) add_pages(plan, static_cast<int>(i), 1, counts[i]);
    return plan;
}

combine_plan odd_even_plan(int first, int last) {
    combine_plan plan;
    for (int k = 1; k <= first; ++k) {
        plan.push_back({0, k});
        if (k <= last) plan.push_back({1, k});
    }
    add_pages(plan, 1, first + 1, last);
    return plan;
}

combine_plan page_from_last_plan(int first, int last) {
    combine_plan plan;
    for (int k = 1; k <= first; ++k) {
        plan.push_back({0, k});
        if (last >= 1) plan.push_back({1, 1});
    }
    return plan;
}

std::optional<combine_plan> insert_plan(const geometry::held_count& after, int first, int second) {
    // An empty field is page 0: the second file goes in front.
    const long long k = base::trim_blanks(after.text()).empty() ? 0 : page_number(after.value());
    if (k < 0 || k > first) return std::nullopt;
    return spliced(k, k + 1, first, second);
}

std::optional<combine_plan> replace_plan(std::string_view pages, int first, int second) {
    const auto dash = pages.find('-');
    long long a = page_number(geometry::whole_number(pages.substr(0, dash))), b = a;
    if (dash != std::string_view::npos) {
        std::string_view end = pages.substr(dash + 1);
        end = end.substr(0, end.find('-'));
        // "2-" has no end: it would read as 0 and bring pages back twice.
        if (end.find_first_not_of(" ") == std::string_view::npos) return std::nullopt;
        b = page_number(geometry::whole_number(end));
    }
    if (a < 1 || b < a || b > first) return std::nullopt;
    return spliced(a - 1, b + 1, first, second);
}

std::optional<combine_plan> replace_count_plan(std::string_view page, int first, int second) {
    const long long r = page_number(geometry::whole_number(page));
    if (r < 1 || r + second - 1 > first) return std::nullopt;
    return spliced(r - 1, r + second, first, second);
}

std::optional<combine_plan> interleave_all_plan(const std::vector<int>& counts) {
    if (counts.empty()) return std::nullopt;
    for (int c : counts)
        if (c != counts.front()) return std::nullopt;
    combine_plan plan;
    for (int k = 1; k <= counts.front(); ++k)
        for (std::size_t l = 0; l < counts.size(); ++l) plan.push_back({static_cast<int>(l), k});
    return plan;
}

}  // namespace orvane
