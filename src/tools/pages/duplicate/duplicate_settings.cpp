#include "tools/pages/duplicate/duplicate_settings.h"

#include <cmath>

#include "base/limits.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"

namespace orvane {

void set_page_list(duplicate_settings& s, std::string_view text) {
    s.pg_no = text;
    s.delete_others = false;
}

bool delete_others_enabled(const duplicate_settings& s) { return !s.pg_no.empty(); }

const scripts::settings_table<duplicate_settings, scripts::no_form>& duplicate_settings_table() {
    using t = scripts::setting_rows<duplicate_settings, scripts::no_form>;
    using S = duplicate_settings;
    static const scripts::settings_table<duplicate_settings, scripts::no_form> rows{{
        // Captioned by the heading above it; empty duplicates every page.
        // Every page listed is copied: one the file lacks ("70,5" of 8
        // pages) is a typing slip, refused as a list of it alone is,
        // never a copy that leaves it out.
        t::text("pg_no", &S::pg_no, [](S& s, const std::string& v) { set_page_list(s, v); })
            .page_list("Duplicate pages", {.empty = true, .past_end_left_out = false}),
        t::tick("delete_others", &S::delete_others),
        // The count is captioned by the label after its field; the heading
        // above the two fields is the page list's. No copy, or fewer, writes
        // no page of a selection.
        t::number("times", &S::times).counted("times", geometry::above_zero),
        t::tick("page_wise", &S::page_wise),
    }};
    return rows;
}

std::string duplicate_settings_line(const duplicate_settings& s) {
    return duplicate_settings_table().line(s);
}

void apply_duplicate_line(duplicate_settings& s, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode) {
    duplicate_settings_table().apply(s, line, decode);
}

void write_duplicate_step(base::line_writer& script, const duplicate_settings& s) {
    script.write_line("duplicate");
    script.write_line(duplicate_settings_line(s));
}

std::int64_t duplicate_copies(const geometry::held_count& times) {
    const double v = times.number();
    if (!(v >= 1)) return 0;
    // Anything above the limit is refused by duplicate_check; the value only
    // has to stay above it.
    return static_cast<std::int64_t>(std::min(std::floor(v), 1e15));
}

std::vector<bool> duplicate_selection(std::string_view pg_no, std::int64_t count) {
    std::vector<bool> selected(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), pg_no.empty());
    if (pg_no.empty()) return selected;
    const std::string fenced = geometry::fenced_page_list(pg_no, count, geometry::others_word::as_typed);
    std::size_t from = 1;
    while (from < fenced.size()) {
        const std::size_t comma = fenced.find(',', from);
        const std::string_view piece = std::string_view(fenced).substr(
            from, (comma == std::string::npos ? fenced.size() : comma) - from);
        const double v = std::trunc(geometry::read_number(piece));
        if (v >= 1 && v <= static_cast<double>(count)) selected[static_cast<std::size_t>(v) - 1] = true;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return selected;
}

duplicate_sequence::duplicate_sequence(const std::vector<bool>& selected, std::int64_t copies, bool page_wise,
                                       bool delete_others)
    : pages_(selected.size()), copies_(copies), page_wise_(page_wise), delete_others_(delete_others) {
    if (copies < 0 || copies > base::limits::max_user_count) return;
    for (const bool chosen : selected) selected_ += chosen ? 1 : 0;
    if (selected_ != pages_) {
        chosen_.reserve(selected_);
        for (std::size_t p = 0; p < pages_; ++p)
            if (selected[p]) chosen_.push_back(static_cast<std::uint32_t>(p));
    }
    const auto c = static_cast<std::size_t>(copies);
    if (page_wise)
        size_ = delete_others ? c * selected_ : pages_ - selected_ + c * selected_;
    else
        size_ = c == 0 ? 0 : (delete_others ? selected_ : pages_) + (c - 1) * selected_;
}

std::size_t duplicate_sequence::operator[](std::size_t k) const {
    const auto c = static_cast<std::size_t>(copies_);
    if (!page_wise_) {
        // The first run lists every page (or the selected ones alone), each
        // run after it the selected ones.
        const std::size_t first = delete_others_ ? selected_ : pages_;
        if (k < first) return delete_others_ ? chosen(k) : k;
        return chosen((k - first) % selected_);
    }
    if (delete_others_) return chosen(k / c);
    // Selected page j's copies start at its page's index plus the copies
    // added before it: the selected pages at or before k are counted, and
    // k is one of the last one's copies or a page after them.
    const auto start = [&](std::size_t j) { return chosen(j) + j * c - j; };
    std::size_t lo = 0, hi = selected_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (start(mid) <= k)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0 && k < start(lo - 1) + c) return chosen(lo - 1);
    return k + lo - lo * c;
}

duplicate_sequence duplicate_order(const std::vector<bool>& selected, std::int64_t copies, bool page_wise,
                                   bool delete_others) {
    return duplicate_sequence(selected, copies, page_wise, delete_others);
}

std::vector<bool> duplicate_kept(const std::vector<bool>& selected, bool delete_others) {
    if (!delete_others) return std::vector<bool>(selected.size(), true);
    return selected;
}

std::optional<std::string> duplicate_check(std::int64_t copies, std::size_t pages_written,
                                           std::string_view typed) {
    if (copies > base::limits::max_user_count) {
        // The count held is bounded for the arithmetic; the user is told of
        // the one typed, by the caption its other refusals use.
        const std::string told =
            typed.empty() ? "times " + std::to_string(copies) : geometry::field_and_typed("times", typed);
        return told + " is larger than " + std::to_string(base::limits::max_user_count) + ".";
    }
    if (pages_written == 0) return std::string("These settings leave no page to write.");
    return std::nullopt;
}

}  // namespace orvane
