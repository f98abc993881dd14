/*
 * Joins strings into message text, cutting only between whole entries. cut_list_text makes that
 * cut for both number_ranges_text and numbered_texts::lines, and reports how many entries it
 * dropped. numbered_texts collects texts with their numbers through add, and formats the numbers
 * only when lines is called.
 */
#include "base/list_text.h"

#include <algorithm>

namespace orvane::base {

cut_list cut_list_text(const std::vector<std::string>& parts, std::string_view separator,
                       std::size_t max_parts, std::size_t max_chars) {
    cut_list cut;
    std::size_t shown = 0;
    for (const std::string& part : parts) {
        const std::size_t grown = cut.text.size() + (shown > 0 ? separator.size() : 0) + part.size();
        // Testing `shown > 0` first lets the first part through even when it alone exceeds a
        // bound. Stopping here, not skipping, keeps the shown parts a prefix, which
        // number_ranges_text needs to find what was left out.
        if (shown > 0 && (shown >= max_parts || grown > max_chars)) break;
        if (shown > 0) cut.text += separator;
        cut.text += part;
        ++shown;
    }
    cut.left_out = parts.size() - shown;
    return cut;
}

std::string with_left_out_line(const cut_list& cut, std::string_view one, std::string_view many,
                               std::string_view before) {
    if (cut.left_out == 0) return cut.text;
    return cut.text + "\r" + std::string(before) + std::to_string(cut.left_out) +
           std::string(cut.left_out == 1 ? one : many);
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string number_ranges_text(std::vector<std::int64_t> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::string> ranges;
    std::vector<std::size_t> counts;  // the numbers each range stands for
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        // Two numbers in a row read better as they are.
        if (j == i + 1) j = i;
        // 7, 8, 10, 11, 12 gives "7", "8" and "10–12": for the pair, j went back to i, so 8 starts
        // the next pass.
        std::string range = std::to_string(numbers[i]);
        if (j > i) range += std::string(range_dash) + std::to_string(numbers[j]);
        ranges.push_back(std::move(range));
        counts.push_back(j - i + 1);
        i = j + 1;
    }
    // Room is kept for the count, so the cut text stays within the bound.
    constexpr std::string_view more = " and ";
    constexpr std::size_t count_room = more.size() + 20 + 5;
    // The full bound is tried first, so a list that just fits is not cut to make room for a count.
    cut_list cut = cut_list_text(ranges, ", ", ranges.size(), limits::max_listed_chars);
    if (cut.left_out == 0) return cut.text;
    cut = cut_list_text(ranges, ", ", ranges.size(), limits::max_listed_chars - count_room);
    std::size_t left = 0;
    // `left_out` counts ranges, so their sizes are added up: dropping "10–12" and "20" leaves out
    // 4 numbers.
    for (std::size_t k = ranges.size() - cut.left_out; k < ranges.size(); ++k) left += counts[k];
    return cut.text + std::string(more) + std::to_string(left) + " more";
}

void numbered_texts::add(const std::string& text, std::int64_t number) {
    auto [at, fresh] = index_.try_emplace(text, texts_.size());
    if (fresh) texts_.push_back({text, {}});
    // A text met twice on one page names that page once.
    std::vector<std::int64_t>& numbers = texts_[at->second].numbers;
    // Only the last number is compared, so 3, 5, 3 keeps both threes; number_ranges_text drops the
    // repeat later.
    if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
    if (numbers_.empty() || numbers_.back() != number) numbers_.push_back(number);
}

cut_list numbered_texts::lines(std::string_view one, std::string_view many, std::size_t max_chars) const {
    std::vector<std::string> lines;
    lines.reserve(texts_.size());
    for (const entry& e : texts_)
        lines.push_back(e.text + " (" + std::string(e.numbers.size() == 1 ? one : many) + " " +
                        number_ranges_text(e.numbers) + ")");
    return cut_list_text(lines, "\r", limits::max_listed_lines, max_chars);
}

}  // namespace orvane::base
