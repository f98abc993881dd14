#include "tools/pages/join/join_groups.h"

#include <cmath>

#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

std::string trimmed(std::string_view t) {
    const auto first = t.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = t.find_last_not_of(' ');
    return std::string(t.substr(first, last - first + 1));
}

std::string count_refusal_text(std::string_view typed) {
    return geometry::field_and_typed("Pages to join", typed) + " must be a number from 1 to " +
           std::to_string(base::limits::max_user_count) + ".";
}

bool count_fits(double count) {
    return count >= 1 && count <= static_cast<double>(base::limits::max_user_count);
}

// A list of pages to join read as every file takes it: parts between ";",
// items between ",", each a page number of some file, beside its text.
struct join_item {
    std::int64_t page = 0;
    std::string typed;
};
struct join_list {
    std::vector<std::vector<join_item>> groups;
    std::string refusal;
};

join_list read_join_list(const std::string& typed) {
    join_list r;
    std::string_view rest = typed;
    while (true) {
        const auto semi = rest.find(';');
        std::vector<join_item> numbers;
        std::string_view items = rest.substr(0, semi);
        bool first_item = true;
        while (true) {
            const auto comma = items.find(',');
            const std::string item = trimmed(items.substr(0, comma));
            // A group may end in a comma; an item between two names no
            // page, and taking the pages before it alone would join
            // fewer than the user listed.
            if (item.empty() && !first_item && comma != std::string_view::npos) {
                r.refusal = geometry::field_and_typed("Pages to join", typed) +
                            ": an item between two commas is empty.";
                return r;
            }
            first_item = false;
            if (item.empty()) break;
            auto w = geometry::read_whole_number("Pages to join", item, geometry::zero_or_more);
            if (!w.refusal.empty()) {
                r.refusal = std::move(w.refusal);
                return r;
            }
            const double number = w.value.value_or(0);
            if (number < 1) {
                r.refusal =
                    geometry::field_and_typed("Pages to join", typed) + ": there is no page " + item + ".";
                return r;
            }
            // Past the bound of a count no file has the page either.
            numbers.push_back({number > static_cast<double>(base::limits::max_user_count)
                                   ? base::limits::max_user_count + 1
                                   : static_cast<std::int64_t>(number),
                               item});
            if (comma == std::string_view::npos) break;
            items.remove_prefix(comma + 1);
        }
        if (numbers.empty()) {
            r.refusal = geometry::field_and_typed("Pages to join", typed) + " has an empty group.";
            return r;
        }
        r.groups.push_back(std::move(numbers));
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return r;
}

}  // namespace

std::vector<join_place> join_grouping::group(std::size_t g) const {
    std::vector<join_place> places;
    for (std::size_t k = 0; k < group_size(g); ++k) places.push_back(place(g, k));
    return places;
}

void join_grouping::add_place(join_place place) {
    places_.push_back(place ? static_cast<std::uint32_t>(*place + 1) : 0);
}

void join_grouping::end_group() {
    const std::size_t held = ends_.empty() ? groups_ * width_ : ends_.back();
    const std::size_t width = places_.size() - held;
    if (groups_ == 0) width_ = width;
    if (ends_.empty() && width != width_) {
        // Every group before this one was as long as the first.
        ends_.reserve(groups_ + 1);
        for (std::size_t g = 1; g <= groups_; ++g) ends_.push_back(static_cast<std::uint32_t>(g * width_));
    }
    if (!ends_.empty()) ends_.push_back(static_cast<std::uint32_t>(places_.size()));
    ++groups_;
}

void join_grouping::add(std::initializer_list<join_place> places) {
    add(std::span<const join_place>(places.begin(), places.size()));
}

void join_grouping::add(std::span<const join_place> places) {
    for (const join_place& place : places) add_place(place);
    end_group();
}

void join_grouping::clear() {
    places_.clear();
    std::vector<std::uint32_t>().swap(ends_);
    width_ = groups_ = 0;
}

std::optional<std::string> join_count_refusal(const join_settings& s) {
    if (s.facing || s.constant_start || s.constant_end) return std::nullopt;
    const std::string typed = trimmed(s.jpages.text());
    if (typed.empty()) return std::nullopt;
    if (typed.find(',') != std::string::npos) {
        join_list list = read_join_list(typed);
        if (list.refusal.empty()) return std::nullopt;
        return std::move(list.refusal);
    }
    if (count_fits(s.jpages.number())) return std::nullopt;
    return count_refusal_text(typed);
}

join_grouping join_groups(const join_settings& s, std::size_t page_count, base::user_port& user,
                          const join_check& check, std::string_view file) {
    // In a run over several files a question says which it is about.
    const std::string of_file = file.empty() ? std::string() : " of " + std::string(file);
    join_grouping r;
    const auto n = static_cast<std::int64_t>(page_count);
    // Page k, from 1.
    auto page = [](std::int64_t k) { return join_place{static_cast<std::size_t>(k - 1)}; };
    // The pages in order end with the file's last two.
    const auto last_of = [](join_grouping& g, std::int64_t count, const auto& at) {
        g.last = count >= 1 ? at(count) : join_place{};
        g.second_last = count >= 2 ? at(count - 1) : g.last;
    };
    r.jpages = s.jpages.text();
    // The groups made, checked before they are taken.
    const auto checked = [&](join_grouping& g) {
        if (check) g.message = check(g);
        g.ok = g.message.empty();
        if (!g.ok) g.clear();
    };

    if (s.facing) {
        // Every page is placed once; a page left without a partner stands
        // alone on its joined page.
        if (!s.cover) {
            for (std::int64_t c = 1; c <= n; c += 2) {
                if (c + 1 <= n)
                    r.add({page(c), page(c + 1)});
                else
                    r.add({page(c)});
            }
        } else if (n >= 1) {
            r.add({page(1)});
            std::int64_t c = 2;
            for (; c + 1 <= n - 1; c += 2) r.add({page(c), page(c + 1)});
            for (; c <= n; ++c) r.add({page(c)});
        }
    }
    if (s.constant_start || s.constant_end) {
        for (std::int64_t p = 1; p <= n - 1; ++p) {
            if (s.constant_start)
                r.add({page(n), page(p)});
            else
                r.add({page(p), page(n)});
        }
    }
    if (s.facing || s.constant_start || s.constant_end) {
        last_of(r, n, page);
        checked(r);
        return r;
    }

    r.jpages = trimmed(s.jpages.text());
    // The count the field holds, or every page once "Join all" was answered.
    geometry::held_count_or_list jpages = s.jpages;
    if (r.jpages.empty()) {
        if (!user.question("Join all " + base::counted(n, "page", "pages") + of_file + " ?")) {
            // Declining leaves nothing to join: the field is what was wrong.
            r.message = "Pages to join is empty: nothing was joined.";
            return r;
        }
        r.jpages = std::to_string(n);
        jpages = r.jpages;
    }

    if (r.jpages.find(',') != std::string::npos) {
        // List mode: what the list says of no file was refused before the
        // run; here only a page this file lacks.
        join_list list = read_join_list(r.jpages);
        if (!list.refusal.empty()) {
            r.message = std::move(list.refusal);
            return r;
        }
        std::vector<join_place> entries;
        for (const std::vector<join_item>& items : list.groups) {
            entries.clear();
            for (const join_item& item : items) {
                if (item.page > n) {
                    // Named as every page list names a page the file lacks.
                    r.message = geometry::field_and_typed("Pages to join", r.jpages) + ": " +
                                (file.empty() ? std::string("this file") : std::string(file)) +
                                " has no page " + item.typed + " (it has " +
                                base::counted(n, "page", "pages") + ").";
                    return r;
                }
                entries.push_back(page(item.page));
            }
            r.add(entries);
        }
        last_of(r, n, page);
        checked(r);
        return r;
    }

    // Count mode.
    const double count_value = jpages.number();
    if (!count_fits(count_value)) {
        r.message = count_refusal_text(r.jpages);
        return r;
    }
    const auto count = static_cast<std::int64_t>(count_value);
    std::int64_t m = n;
    if (s.template_oe || s.template_oe_f)
        m = n - 2;
    else if (s.template_bg || s.template_f)
        m = n - 1;
    if (m < 0) m = 0;
    const std::int64_t rest = m % count;
    // The blank places the last joined page needs; asked for once the
    // groups are made and checked.
    const std::int64_t k = rest >= 1 ? count - rest : 0;
    // Place j (from 1) of the pages in order: the pages up to the
    // templates, the blank places, then the templates.
    const std::int64_t before_blanks = m;
    const auto at = [&](std::int64_t j) {
        if (j <= before_blanks) return page(j);
        if (j <= before_blanks + k) return join_place{};
        return page(j - k);
    };
    m += k;
    const std::int64_t nsheets = m / count;
    // The alternating orders put two pages on each joined page; with any
    // other count they would leave pages out, so they follow the count.
    const bool pairs = count == 2 && (s.left_right || s.right_left);
    std::int64_t j = 1;
    std::vector<join_place> entries;
    for (std::int64_t sheet = 1; sheet <= nsheets; ++sheet) {
        entries.clear();
        if (pairs) {
            const bool odd = sheet % 2 == 1;
            const bool first_first = s.left_right ? odd : !odd;
            if (first_first)
                entries = {at(j), at(j + 1)};
            else
                entries = {at(j + 1), at(j)};
            j += 2;
        } else {
            for (std::int64_t e = 0; e < count; ++e) entries.push_back(at(j++));
        }
        r.add(entries);
    }
    last_of(r, n + k, at);
    checked(r);
    if (r.ok && k >= 1 &&
        !user.question("Add " + base::counted(k, "blank page", "blank pages") + " at end" + of_file +
                       " and proceed ?")) {
        r.message = "Please add " + base::counted(k, "blank page", "blank pages") + ".";
        r.ok = false;
        r.clear();
    }
    return r;
}

}  // namespace orvane
