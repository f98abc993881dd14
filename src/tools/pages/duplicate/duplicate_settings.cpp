#include "tools/pages/duplicate/duplicate_settings.h"

#include <cmath>

#include "base/limits.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"

namespace orvane {

void set_page_list(duplicate_settings& s, std::string_view text) {
    s.pg_no = text;
    s.delete_others = false;
}

bool delete_others_enabled(const duplicate_settings& s) { return !s.pg_no.empty(); }

std::string duplicate_settings_line(const duplicate_settings& s) {
    base::settings_line l;
    l.add("pg_no", s.pg_no);
    l.add_flag("delete_others", s.delete_others);
    l.add("times", s.times);
    l.add_flag("page_wise", s.page_wise);
    return l.text();
}

void apply_duplicate_line(duplicate_settings& s, std::string_view line,
                          const std::function<std::string(std::string_view)>& decode) {
    auto items = base::settings_line::parse(line);
    if (decode) items.transform_values(decode);
    for (const auto& item : items.items()) {
        if (base::same_text(item.key, "pg_no"))
            set_page_list(s, item.value);
        else if (base::same_text(item.key, "delete_others"))
            s.delete_others = base::true_false(item.value);
        else if (base::same_text(item.key, "times"))
            s.times = item.value;
        else if (base::same_text(item.key, "page_wise"))
            s.page_wise = base::true_false(item.value);
    }
}

void write_duplicate_step(base::line_writer& script, const duplicate_settings& s) {
    script.write_line("duplicate");
    script.write_line(duplicate_settings_line(s));
}

std::int64_t duplicate_copies(std::string_view times) {
    const double v = geometry::read_number(times);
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

std::vector<std::size_t> duplicate_order(const std::vector<bool>& selected, std::int64_t copies,
                                         bool page_wise, bool delete_others) {
    std::vector<std::size_t> order;
    if (copies < 0 || copies > base::limits::max_user_count) return order;
    const auto c = static_cast<std::size_t>(copies);
    if (page_wise) {
        for (std::size_t p = 0; p < selected.size(); ++p) {
            if (selected[p])
                order.insert(order.end(), c, p);
            else if (!delete_others)
                order.push_back(p);
        }
        return order;
    }
    for (std::size_t run = 0; run < c; ++run) {
        for (std::size_t p = 0; p < selected.size(); ++p) {
            if (selected[p] || (run == 0 && !delete_others)) order.push_back(p);
        }
    }
    return order;
}

std::vector<bool> duplicate_kept(const std::vector<bool>& selected, bool delete_others) {
    if (!delete_others) return std::vector<bool>(selected.size(), true);
    return selected;
}

std::optional<std::string> duplicate_check(std::int64_t copies, std::size_t pages_written) {
    if (copies > base::limits::max_user_count) {
        return "The count " + std::to_string(copies) + " is larger than " +
               std::to_string(base::limits::max_user_count) + ".";
    }
    if (pages_written == 0) return std::string("These settings leave no page to write.");
    return std::nullopt;
}

}  // namespace orvane
