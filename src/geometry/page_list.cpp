/*
 * Expands typed page lists into item texts, turns fenced texts into page sets and words the
 * refusal of a bad list. expand strips blanks, matches the whole-list words, and otherwise splits
 * at commas, feeding an item_sink that joins the items and enforces the entry bound. A fenced text
 * can then go to page_selection, which keeps it as sorted runs for lookups. page_list_refusal
 * reads the typed text on its own, without expanding it, and is the stricter of the two: expand
 * passes odd items through or lets them add nothing.
 */
#include "geometry/page_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/held_number.h"
#include "geometry/length.h"
#include "geometry/number_text.h"

namespace orvane::geometry {

namespace {

// A range end as a whole number, kept inside what 64-bit arithmetic can step
// through without overflow.
std::int64_t range_end(std::string_view part) {
    // read_number takes the leading number and gives 0 where there is none, so "3.7" ends at 3 and
    // an empty end at 0. Digits too many for a double read as the largest one and are clamped
    // here, before the cast.
    const double v = std::trunc(read_number(part));
    constexpr double bound = 1e15;
    return static_cast<std::int64_t>(std::clamp(v, -bound, bound));
}

// Pages 1 and 2 are "1,2" as a list and ",1,2," fenced. With the fences, a search for ",2," cannot
// match inside ",12,".
enum class form { list, fenced };

// Appends items to the text in the chosen form until the bound is reached.
class item_sink {
public:
    explicit item_sink(form f) : form_(f) {}
    bool full() const { return items_ >= base::limits::max_page_list_entries; }
    void add(std::string_view item) {
        if (full()) {
            truncated_ = true;
            return;
        }
        if (form_ == form::fenced) {
            // Only the first item writes an opening comma; after that each item's closing comma
            // also opens the next.
            if (items_ == 0) text_ += ',';
            text_.append(item);
            text_ += ',';
        } else {
            if (items_ > 0) text_ += ',';
            text_.append(item);
        }
        ++items_;
    }
    void add(std::int64_t n) { add(std::string_view(std::to_string(n))); }
    void add_run(std::int64_t first, std::int64_t last, std::int64_t step) {
        for (std::int64_t n = first; n <= last; n += step) {
            // Tested before each number, so a run that ends exactly at the bound does not count as
            // truncated.
            if (full()) {
                truncated_ = true;
                return;
            }
            add(n);
        }
    }
    page_list_result finish(bool fenced_empty_mark) && {
        // A lone comma marks a list that was given but chose nothing, such as "5-3". A blank list
        // never gets here: expand returns an empty text for it.
        if (items_ == 0 && fenced_empty_mark) text_ = ",";
        return {std::move(text_), truncated_};
    }

private:
    form form_;
    std::string text_;
    std::int64_t items_ = 0;
    bool truncated_ = false;
};

page_list_result expand(std::string_view list, std::int64_t count, form f, others_word others) {
    const std::string text = page_list_without_blanks(list);
    if (text.empty()) return {};

    item_sink sink(f);
    // The words are matched before the split at commas, because "Right,Left" and "Bottom,Top" hold
    // a comma themselves and would fall into two items.
    if (base::same_text(text, "Odd")) {
        sink.add_run(1, count, 2);
    } else if (base::same_text(text, "Even")) {
        sink.add_run(2, count, 2);
    } else if (base::same_text(text, "All") || base::same_text(text, "Right,Left") ||
               base::same_text(text, "Bottom,Top") ||
               (others == others_word::all_pages && base::same_text(text, "Others"))) {
        sink.add_run(1, count, 1);
    } else {
        std::string_view rest = text;
        while (true) {
            const auto comma = rest.find(',');
            const auto piece = rest.substr(0, comma);
            const auto dash = piece.find('-');
            if (dash == std::string_view::npos) {
                // An item without a dash is copied as typed, not checked against the count or even
                // for being a number. In a fenced text page_selection later skips what names no
                // page.
                sink.add(piece);
            } else {
                const auto after = piece.substr(dash + 1);
                const std::int64_t start = range_end(piece.substr(0, dash));
                // A second dash ends the range: "1-3-5" is 1 to 3. With ten pages the fenced form
                // cuts "8-999" to 8 to 10, and "12-20" gets the end 11, before its start, so it
                // adds nothing. The list form keeps the typed end.
                std::int64_t end = range_end(after.substr(0, after.find('-')));
                // Windows test only the pages 1 to the count in the fenced form.
                if (f == form::fenced) end = std::min(end, std::max<std::int64_t>(count, start - 1));
                sink.add_run(start, end, 1);
            }
            if (comma == std::string_view::npos || sink.full()) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return std::move(sink).finish(f == form::fenced);
}

}  // namespace

page_list_result expand_page_list(std::string_view list, std::int64_t count) {
    return expand(list, count, form::list, others_word::all_pages);
}

std::string get_page_list(std::string_view list, std::int64_t count) {
    return expand_page_list(list, count).text;
}

// Where `others` does not mean all pages, "Others" is copied as an ordinary item, and ",Others,"
// selects no page in page_selection. The truncated flag is dropped here.
std::string fenced_page_list(std::string_view list, std::int64_t count, others_word others) {
    return expand(list, count, form::fenced, others).text;
}

// Leaves runs_ sorted, without overlaps and with touching runs joined, which the binary search in
// selects depends on.
page_selection::page_selection(std::string_view fenced) {
    // An item stands between two commas, and names page n where it is
    // written as n is ("05" and "5.0" name none).
    // Pages listed in order, as an expanded list gives them, join their run
    // as they come; others are put in order once all are read.
    bool in_order = true;
    // Text before the first comma or after the last is not read, so "1,2,3" without fences names
    // only page 2.
    std::size_t open = fenced.find(',');
    while (open != std::string_view::npos) {
        const std::size_t close = fenced.find(',', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view item = fenced.substr(open + 1, close - open - 1);
        open = close;
        std::int64_t page = 0;
        const auto read = std::from_chars(item.data(), item.data() + item.size(), page);
        if (read.ec != std::errc() || read.ptr != item.data() + item.size() || std::to_string(page) != item)
            continue;
        if (!runs_.empty() && in_order) {
            auto& last = runs_.back();
            // A page already in the last run is a duplicate and changes nothing.
            if (page >= last.first && page <= last.second) continue;
            if (last.second < INT64_MAX && page == last.second + 1) {
                last.second = page;
                continue;
            }
            // ",1,2,5,3," gives the runs 1-2 and 5-5; then 3 is neither in the last run nor next
            // to it, and lies below 5, so the order is broken. From there on each page is stored
            // as a run of its own.
            in_order = page > last.second;
        }
        runs_.emplace_back(page, page);
    }
    if (in_order) return;
    // Sorting by first page lets one pass join the runs: 1-2, 3-3, 5-5 becomes 1-3, 5-5. The
    // larger end is kept because a run may lie wholly inside the one before it.
    std::sort(runs_.begin(), runs_.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> joined;
    for (const auto& run : runs_) {
        if (!joined.empty() && (run.first <= joined.back().second ||
                                (joined.back().second < INT64_MAX && run.first == joined.back().second + 1)))
            joined.back().second = std::max(joined.back().second, run.second);
        else
            joined.push_back(run);
    }
    runs_ = std::move(joined);
}

bool page_selection::selects(std::int64_t page) const {
    // The first run that ends at the page or after it.
    const auto it = std::lower_bound(runs_.begin(), runs_.end(), page,
                                     [](const auto& run, std::int64_t p) { return run.second < p; });
    // With runs 1-3 and 5-5, page 4 finds 5-5, which starts after it, so it is not selected.
    return it != runs_.end() && it->first <= page;
}

// Element 0 stands for page 1. Runs are cut to 1 through count, so page 0 or a page past the end
// sets nothing, and a negative count gives an empty vector.
std::vector<bool> page_selection::pages(std::int64_t count) const {
    std::vector<bool> chosen(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), false);
    for (const auto& [first, last] : runs_)
        for (std::int64_t page = std::max<std::int64_t>(first, 1); page <= std::min(last, count); ++page)
            chosen[static_cast<std::size_t>(page - 1)] = true;
    return chosen;
}

std::string page_list_without_blanks(std::string_view list) {
    std::string text;
    text.reserve(list.size());
    // Only the space character is dropped, also between digits: "1 2" becomes "12".
    for (const char c : list)
        if (c != ' ') text += c;
    return text;
}

// These are the words expand treats as whole lists. The two must stay in step, or a word would be
// accepted here and then expanded as plain items.
bool is_page_list_word(std::string_view text, others_word others) {
    for (const char* word : {"Odd", "Even", "All", "Right,Left", "Bottom,Top"})
        if (base::same_text(text, word)) return true;
    return others == others_word::all_pages && base::same_text(text, "Others");
}

// An empty result means the list is accepted. Items are checked from left to right and the first
// bad one is reported; pages past the end are judged only after all items are read.
std::string page_list_refusal(std::string_view field, std::string_view typed, const page_list_allowance& a,
                              std::optional<std::int64_t> page_count, std::string_view file) {
    const std::string text = page_list_without_blanks(typed);
    if (text.empty()) return a.empty ? std::string() : std::string(field) + " is empty.";
    const std::string named = field_and_typed(field, typed) + ":";
    if (is_page_list_word(text, others_word::all_pages) &&
        (a.others == others_word::all_pages || !base::same_text(text, "Others"))) {
        if (a.words) return {};
        return named + field_and_typed("", text) + " is not a page number.";
    }
    const std::string_view either =
        a.ranges ? " is not a page number or a range of pages." : " is not a page number.";
    bool names_a_page = false, first_item = true;
    std::optional<std::string_view> past_end;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        if (!first_item && !a.several)
            return named + (a.ranges ? " one page or one range is asked for." : " one page is asked for.");
        first_item = false;
        if (piece.empty()) return named + " an item between two commas is empty.";
        // A page or a range "first-last"; a second "-" makes the last no
        // number, a "-" in front makes the first none.
        const auto dash = a.ranges ? piece.find('-') : std::string_view::npos;
        // A single page is handled as a range from itself to itself, so the checks below serve
        // both. Where ranges are not allowed the dash is not split off and the whole piece must
        // read as one number.
        const std::string_view first_text = piece.substr(0, dash);
        const std::string_view last_text = dash == std::string_view::npos ? piece : piece.substr(dash + 1);
        const auto first = held_count::read(first_text), last = held_count::read(last_text);
        if (!first || !last) return named + field_and_typed("", piece) + std::string(either);
        const double least = a.zero ? 0 : 1;
        if (*first < least || *last < least)
            return named + " there is no page " + std::string(*first < least ? first_text : last_text) + ".";
        // expand would add nothing for such a range without a word, so it is refused here.
        if (*last < *first) return named + " the range " + std::string(piece) + " runs backwards.";
        // A range from a page of the file runs to its end or to its last
        // page ("5-999" is 5 to the end).
        const bool past = page_count && *first > static_cast<double>(*page_count);
        const bool last_past = page_count && *last > static_cast<double>(*page_count);
        if (past || (!a.past_end_left_out && last_past)) {
            // Keeps the first page past the end for the message. With ten pages and
            // past_end_left_out unset, "5-999" reports 999 and "12-20" reports 12.
            if (!past_end) past_end = past ? first_text : last_text;
        } else {
            names_a_page = true;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // With past_end_left_out and ten pages, "3,12" passes because page 3 exists, while "12" alone
    // is refused. past_end is set only when page_count has a value, so the message can read it.
    if (past_end && (!names_a_page || !a.past_end_left_out))
        return named + " " + (file.empty() ? std::string("this file") : std::string(file)) + " has no page " +
               std::string(*past_end) + " (it has " + base::counted(*page_count, "page", "pages") + ").";
    return {};
}

}  // namespace orvane::geometry
