/*
 * Turns a page count and the section settings into sheet sides, reading counts as doubles from
 * typed text and cutting them to whole numbers before they index or loop. The blank count comes
 * before the plan, which takes it as given and divides the lengthened page list into sections. The
 * pairing then checks for itself that each position is placed exactly once, and its error text
 * travels back in the plan. The summary works out the middle place of the odd section separately,
 * so a change to that rule has to be made in both places.
 */
#include "tools/imposition/centre_pin/centre_pin_plan.h"

#include <cmath>

#include "base/limits.h"
#include "base/list_text.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

using geometry::read_number;
using geometry::short_number;

constexpr auto max_count = static_cast<double>(base::limits::max_user_count);

// The text of an item between its first "x" and the next one (to the end
// when there is none); empty when it has no "x".
std::string_view size_part(std::string_view item) {
    // The result is a view into `item`, so the text behind it has to outlive it. "1x8x4" gives
    // "8".
    const auto x = item.find('x');
    if (x == std::string_view::npos) return {};
    const std::string_view rest = item.substr(x + 1);
    return rest.substr(0, rest.find('x'));
}

std::string too_many_text() {
    return "Pages and sections should not exceed " + std::to_string(base::limits::max_user_count) + ".";
}

// The two parts of a section with an insert, "8+4": the outer part and the
// insert (a third part is not read).
std::pair<double, double> insert_parts(std::string_view size) {
    // The text must contain a "+": without one, npos + 1 wraps to 0 and "16" would be read as both
    // parts. Callers test for the "+" first.
    const auto plus = size.find('+');
    const std::string_view rest = size.substr(plus + 1);
    return {read_number(size.substr(0, plus)), read_number(rest.substr(0, rest.find('+')))};
}

// Cuts toward zero, so 4.5 gives 4. A value beyond the 64-bit range has no defined result here, so
// counts have to be within the limit first.
std::int64_t whole(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

// Sides a section yields.
std::int64_t section_sides(std::string_view size) {
    if (size.find('+') != std::string_view::npos) {
        const auto [a, b] = insert_parts(size);
        // Each part is halved on its own, as each is a separate nest: "8+4" gives 4 + 2 = 6 sides.
        // This has to agree with the sides pair_pages emits, or later section markers point at the
        // wrong side.
        return std::max<std::int64_t>(0, whole(std::floor(a / 2))) +
               std::max<std::int64_t>(0, whole(std::floor(b / 2)));
    }
    return std::max<std::int64_t>(0, whole(std::floor(read_number(size) / 2)));
}

std::string mismatch_text(double held, std::size_t pages) {
    return "The sections hold " + short_number(held) + (held == 1 ? " page" : " pages") +
           ", but the book has " + base::counted(static_cast<std::int64_t>(pages), "page", "pages") + ".";
}

}  // namespace

std::optional<std::string> centre_pin_check(const centre_pin_settings& s) {
    const double sp = s.sec_pages.number();
    // Only the whole part is tested, so 4.5 passes as 4 while 18 is refused. Empty or 0 means
    // saddle stitch and skips the test.
    if (sp > 0 && std::fmod(std::trunc(sp), 4) != 0) return std::string(multiples_of_four_text);
    const double mp = s.min_pages.number();
    if (mp > 0 && std::fmod(std::trunc(mp), 4) != 0) return std::string(min_multiples_of_four_text);
    if (!s.custom_sec.empty()) {
        double sections = 0;
        for (const std::string_view item : base::split_text(s.custom_sec, ',')) {
            const double size = read_number(size_part(item));
            if (std::fmod(std::trunc(size), 4) != 0) return std::string(multiples_of_four_text);
        }
        for (const std::string_view item : base::split_text(s.custom_sec, ',')) {
            const double n = std::trunc(read_number(item.substr(0, item.find('x'))));
            // A negative count adds nothing, just as the plan's loop runs zero times for it, so it
            // cannot offset a large count elsewhere in the list.
            if (n > 0) sections += n;
            if (std::fabs(section_page_count(size_part(item))) > max_count) return too_many_text();
        }
        if (sections > max_count) return too_many_text();
    }
    if (sp > max_count || mp > max_count) return too_many_text();
    return std::nullopt;
}

std::int64_t centre_pin_blank_count(const centre_pin_settings& s, std::int64_t pages) {
    const double sp = s.sec_pages.number();
    const auto whole_sp = whole(sp);
    // A value between 0 and 1 has a whole part of 0, which would otherwise be a division by zero.
    const std::int64_t r = sp > 0 ? (whole_sp == 0 ? 0 : pages % whole_sp) : pages % 4;
    std::int64_t m = 4;
    const double mp = s.min_pages.number();
    // The minimum is rounded up to a multiple of 4, so 6 becomes 8; below 4 it stays at 4.
    if (mp >= 4) m = whole(std::ceil(mp / 4)) * 4;
    if (r == 0) return 0;
    // A book shorter than one section is filled up to that section whatever the minimum: 10 pages
    // at 16 need 6.
    if (sp > static_cast<double>(pages)) return whole(sp - static_cast<double>(pages));
    // Past the minimum, the odd section grows only to the next multiple of 4: 70 pages at 16 leave
    // r = 6, and with m = 4 that needs 2. Up to the minimum it is filled to m, so r = 3 with m = 8
    // needs 5.
    if (r > m) return (r + 3) / 4 * 4 - r;
    return m - r;
}

std::string centre_pin_blank_question(std::int64_t blank_no) {
    return "Add " + base::counted(blank_no, "blank page", "blank pages") + " at end and proceed ?";
}

std::string centre_pin_blank_refusal(std::int64_t blank_no) {
    return "Please add " + base::counted(blank_no, "blank page", "blank pages") + ".";
}

std::string centre_pin_summary(const centre_pin_settings& s, std::int64_t pages, std::int64_t blank_no) {
    const double sp = s.sec_pages.number();
    if (sp <= 0) return {};
    const auto whole_sp = whole(sp);
    const std::int64_t total = pages + blank_no;
    const std::string& per = s.sec_pages.text();
    if (whole_sp == 0 || total % whole_sp == 0)
        return short_number(static_cast<double>(total) / sp) + "x" + per;
    const std::int64_t r = pages % whole_sp;
    const double full = std::floor(static_cast<double>(pages) / sp);
    // A blank odd-section number puts the odd section in the middle: the
    // summary names the place the plan gives it.
    std::string odd_text = s.odd_sec_no.text();
    double odd = s.odd_sec_no.number();
    if (s.odd_sec_no.empty()) {
        // For 70 pages and 2 blanks at 16, ceil(72 / 16) = 5 sections put 2 after the odd one, and
        // the summary reads "2x16,1x8,2x16".
        odd = std::floor(std::ceil(static_cast<double>(total) / sp) / 2);
        odd_text = short_number(odd);
    }
    const std::string odd_pages = std::to_string(r + blank_no);
    if (full >= 2)
        return short_number(full - odd) + "x" + per + ",1x" + odd_pages + "," + odd_text + "x" + per;
    // With fewer than two full sections only the order is left to choose: 20 pages at 16 with the
    // number 1 read "1x4,1x16", with 0 "1x16,1x4".
    if (odd == 1) return "1x" + odd_pages + ",1x" + per;
    return "1x" + per + ",1x" + odd_pages;
}

double section_page_count(std::string_view size) {
    if (size.find('+') != std::string_view::npos) {
        const auto [a, b] = insert_parts(size);
        return a + b;
    }
    return read_number(size);
}

std::vector<centre_pin_side> pair_pages(const std::vector<std::string>& sec_list,
                                        const std::vector<std::int64_t>& pages, std::string& error) {
    std::vector<centre_pin_side> sides;
    const auto count = static_cast<std::int64_t>(pages.size());
    double held = 0;
    // A section of a negative count holds nothing and moves nothing.
    auto section_count = [](std::string_view size) {
        return std::max(0.0, std::trunc(section_page_count(size)));
    };
    for (const auto& size : sec_list) held += section_count(size);
    // Positions counted from 1, as the nests are paired.
    bool outside = false;
    // The 0 returned for a bad position looks like a blank page, so `outside` is what tells the
    // two apart.
    auto page_at = [&](std::int64_t position) -> std::int64_t {
        if (position < 1 || position > count) {
            outside = true;
            return 0;
        }
        return pages[static_cast<std::size_t>(position - 1)];
    };
    // Odd steps put the high page first and even steps the low one, as front and back of a sheet
    // alternate. A section of 8 gives (8,1), (2,7), (6,3), (4,5).
    auto add = [&](std::int64_t step, std::int64_t low, std::int64_t high) {
        if (step % 2 == 1)
            sides.emplace_back(page_at(high), page_at(low));
        else
            sides.emplace_back(page_at(low), page_at(high));
    };
    std::vector<bool> placed(pages.size(), false);
    std::int64_t placed_count = 0;
    auto mark = [&](std::int64_t position) {
        if (position < 1 || position > count) return;
        // With vector<bool> this is a proxy for the bit, not a copy, so it has to be tested before
        // the bit is set below. A position met twice counts as an error.
        auto slot = placed[static_cast<std::size_t>(position - 1)];
        if (!slot)
            ++placed_count;
        else
            outside = true;
        placed[static_cast<std::size_t>(position - 1)] = true;
    };

    std::int64_t o = 0;
    for (const auto& size : sec_list) {
        if (outside) break;
        if (size.find('+') == std::string::npos) {
            const std::int64_t n = whole(read_number(size));
            for (std::int64_t j = 1; 2 * j <= n; ++j) {
                add(j, o + j, o + n - j + 1);
                mark(o + j);
                mark(o + n - j + 1);
            }
        } else {
            const auto [a, b] = insert_parts(size);
            // Lists positions by part, since the insert's pages lie in the middle of the outer
            // part. For "8+4" at o = 0 the list is 1 to 4, 9 to 12, then 5 to 8; the outer nest
            // gives (12,1), (2,11), (10,3), (4,9) and the insert (8,5), (6,7).
            std::vector<std::int64_t> order;
            for (std::int64_t j = 1; j <= a / 2; ++j) order.push_back(o + j);
            for (std::int64_t j = 1; j <= a / 2; ++j)
                order.push_back(whole(static_cast<double>(o + j) + a / 2 + b));
            for (std::int64_t j = 1; j <= b; ++j)
                order.push_back(whole(static_cast<double>(o) + a / 2 + static_cast<double>(j)));
            auto nest = [&](std::int64_t lo, std::int64_t hi, std::int64_t steps) {
                for (std::int64_t j = 1; j <= steps; ++j, ++lo, --hi) {
                    // Odd parts can leave the list shorter than the nests expect: "5+3" lists 7
                    // positions, but its second nest starts from index 7. That ends in the error
                    // instead of a read past the end.
                    if (lo < 0 || hi < 0 || lo >= static_cast<std::int64_t>(order.size()) ||
                        hi >= static_cast<std::int64_t>(order.size())) {
                        outside = true;
                        return;
                    }
                    const std::int64_t low = order[static_cast<std::size_t>(lo)];
                    const std::int64_t high = order[static_cast<std::size_t>(hi)];
                    add(j, low, high);
                    mark(low);
                    mark(high);
                }
            };
            nest(0, whole(a) - 1, whole(a) / 2);
            nest(whole(a), whole(a + b) - 1, whole(b) / 2);
        }
        o += static_cast<std::int64_t>(section_count(size));
    }
    if (outside || placed_count != count) {
        // When the sections hold the right total yet leave a page unplaced, the sides are counted
        // instead: a section of 7 over 7 pages makes 3 sides, so the text says 6 pages.
        error = mismatch_text(
            outside || held != static_cast<double>(count) ? held : 2.0 * static_cast<double>(sides.size()),
            pages.size());
        sides.clear();
    }
    return sides;
}

centre_pin_plan plan_centre_pin(const centre_pin_settings& s, std::vector<std::int64_t> pages,
                                std::int64_t blank_no) {
    centre_pin_plan plan;
    // Blank pages and the note.
    if (!s.auto_blanks) {
        pages.insert(pages.end(), static_cast<std::size_t>(std::max<std::int64_t>(0, blank_no)), 0);
    } else {
        // The first blank follows the first page and the others go before the last one, which
        // keeps the book's outer pages in place: 5 pages and 3 blanks become 1, 0, 2, 3, 4, 0, 0,
        // 5.
        if (blank_no >= 1) pages.insert(pages.begin() + std::min<std::ptrdiff_t>(1, std::ssize(pages)), 0);
        if (blank_no >= 2) {
            // In a saddle-stitched book, three blanks leave the third page from the end empty, and
            // that page comes first on the third side.
            plan.notes = blank_no == 3 && !s.note_text.empty();
            // Taken after the insertion above, which invalidates earlier iterators.
            const auto before_last = pages.empty() ? pages.end() : pages.end() - 1;
            pages.insert(before_last, static_cast<std::size_t>(blank_no - 1), 0);
        }
    }
    const auto count = static_cast<std::int64_t>(pages.size());
    const double sp = s.sec_pages.number();
    const std::int64_t whole_sp = whole(sp);
    const std::int64_t rem = sp > 0 ? (whole_sp == 0 ? 0 : count % whole_sp) : count % 4;

    // Sections, each recording the side it begins on.
    std::int64_t pos = 0;
    auto add_section = [&](std::string size, bool marker) {
        // Recorded before `pos` moves on: two sections of 16 get markers 0 and 8.
        if (marker) plan.sec_marker.push_back(pos);
        pos += section_sides(size);
        plan.sec_list.push_back(std::move(size));
    };
    if (!s.custom_sec.empty()) {
        for (const std::string_view item : base::split_text(s.custom_sec, ',')) {
            const double n = std::trunc(read_number(item.substr(0, item.find('x'))));
            // Tested before the loop, so an oversized count is refused without building its
            // sections. This return leaves the plan's pages and sides empty.
            if (n + static_cast<double>(plan.sec_list.size()) > max_count) {
                plan.error = too_many_text();
                return plan;
            }
            const std::string size(size_part(item));
            for (double k = 0; k < n; ++k) add_section(size, true);
        }
    } else if (sp <= 0) {
        add_section(std::to_string(count), false);
    } else {
        // Sections hold the whole part of the pages per section (4.5 holds
        // 4), so that is what they are counted by.
        const double per_section = whole_sp >= 1 ? static_cast<double>(whole_sp) : sp;
        const auto nos = whole(std::ceil(static_cast<double>(count) / per_section));
        if (rem == 0) {
            for (std::int64_t k = 0; k < nos; ++k) add_section(s.sec_pages.text(), true);
        } else {
            const double osno =
                s.odd_sec_no.empty() ? std::floor(static_cast<double>(nos) / 2) : s.odd_sec_no.number();
            // At least the odd section itself must remain. With 72 pages at 16 there are 5
            // sections, so 0 to 4 is accepted; 7 would mean 7 * 16 + 8 = 120 pages, which the
            // error reports against 72.
            if (osno < 0 || osno > static_cast<double>(nos - 1)) {
                const double before = std::max(0.0, static_cast<double>(nos) - osno - 1);
                const double after = std::max(0.0, osno);
                plan.error =
                    mismatch_text((before + after) * std::trunc(sp) + static_cast<double>(rem), pages.size());
                return plan;
            }
            const auto after = static_cast<std::int64_t>(osno);
            for (std::int64_t k = 0; k < nos - after - 1; ++k) add_section(s.sec_pages.text(), true);
            add_section(std::to_string(rem), true);
            for (std::int64_t k = 0; k < after; ++k) add_section(s.sec_pages.text(), true);
        }
    }
    plan.nosec = static_cast<std::int64_t>(plan.sec_list.size());
    // Pairing reads `pages`, so it has to run before the list is moved into the plan.
    plan.sides = pair_pages(plan.sec_list, pages, plan.error);
    plan.pages = std::move(pages);
    return plan;
}

}  // namespace orvane
