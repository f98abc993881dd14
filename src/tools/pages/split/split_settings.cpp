#include "tools/pages/split/split_settings.h"

#include <cmath>

#include "base/limits.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "data_files/data_file.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

template <typename Set>
void apply_group(std::string_view value, int members, Set set) {
    for (int member = 0; member < members; ++member) {
        const auto comma = value.find(',');
        set(member, base::true_false(value.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
}

}  // namespace

void split_form::open() {
    set_val_type(split_values::parts);
    set_sides(split_sides::all);
}

void split_form::add_part() {
    std::string cell;
    switch (s_.val_type) {
        case split_values::parts: cell = "1"; break;
        case split_values::lengths: break;
        case split_values::percentage: {
            double rest = 100;
            for (const auto& row : s_.parts) rest = std::trunc(rest - geometry::read_number(row));
            cell = geometry::fixed_number(rest, 0);
            break;
        }
    }
    s_.parts.push_back(cell);
    s_.crow = static_cast<std::int64_t>(s_.parts.size()) - 1;
    s_.olap = "0";
    s_.olap_shown = s_.parts.size() == 2;
    parts_changed();
}

void split_form::delete_part() {
    if (s_.parts.empty()) return;
    // A row the list no longer has removes nothing.
    if (s_.crow < 0 || s_.crow >= static_cast<std::int64_t>(s_.parts.size())) return;
    s_.parts.erase(s_.parts.begin() + s_.crow);
    if (!s_.parts.empty()) s_.crow = static_cast<std::int64_t>(s_.parts.size()) - 1;
    s_.olap_shown = s_.parts.size() == 2;
    parts_changed();
}

void split_form::clear_parts() { set_val_type(s_.val_type); }

void split_form::set_part(std::size_t row, std::string text) {
    if (row < s_.parts.size()) s_.parts[row] = std::move(text);
}

void split_form::set_split_into(std::string text) {
    s_.split_into = text;
    if (s_.val_type != split_values::parts) return;
    s_.parts.clear();
    // A count past the bound would claim a row per unit of it.
    const double count =
        std::min(geometry::read_number(text), static_cast<double>(base::limits::max_user_count));
    for (double i = 1; i <= count; ++i) s_.parts.push_back("1");
}

void split_form::set_val_type(split_values type) {
    s_.val_type = type;
    s_.parts.clear();
    switch (type) {
        case split_values::parts:
            s_.parts = {"1", "1"};
            s_.split_into_editable = true;
            break;
        case split_values::percentage:
            s_.parts = {"50", "50"};
            s_.split_into_editable = false;
            break;
        case split_values::lengths:
            s_.split_into.clear();
            s_.split_into_editable = false;
            break;
    }
}

void split_form::set_horizontal(bool horizontal) {
    s_.horizontal = horizontal;
    // Every change of orientation brings the order back to its default.
    s_.direction = horizontal ? std::array<bool, 2>{true, false} : std::array<bool, 2>{false, true};
}

void split_form::click_direction(int member) {
    if (member != 0 && member != 1) return;
    const auto m = static_cast<std::size_t>(member);
    s_.direction[m] = !s_.direction[m];
    s_.direction[1 - m] = !s_.direction[m];
}

void split_form::set_sides(split_sides member) {
    s_.ignore_other_pages = false;
    s_.ignore_other_enabled = true;
    s_.sides = member;
    switch (member) {
        case split_sides::odd:
            s_.pg_no = "Odd";
            s_.pg_no_enabled = false;
            break;
        case split_sides::even:
            s_.pg_no = "Even";
            s_.pg_no_enabled = false;
            break;
        case split_sides::all:
            s_.pg_no.clear();
            s_.pg_no_enabled = false;
            s_.ignore_other_pages = false;
            s_.ignore_other_enabled = false;
            break;
        case split_sides::selected:
            s_.pg_no.clear();
            s_.pg_no_enabled = true;
            break;
    }
}

void split_form::set_olap(std::string text) {
    if (geometry::unit_of_ending(text)) text = geometry::convert_units(text, unit_);
    s_.olap = std::move(text);
}

void split_form::set_desc(std::string text) {
    s_.desc = std::move(text);
    if (s_.desc.empty()) return;
    // A slug needs a band to stand in.
    if (geometry::read_number(s_.margin) == 0) s_.margin = geometry::convert_units("5mm", unit_);
}

void split_form::set_margin(std::string text) {
    s_.margin = std::move(text);
    if (s_.margin.empty()) s_.desc.clear();
}

void split_form::set_font_size(std::string text) {
    s_.font_size = std::move(text);
    if (s_.font_size.empty()) s_.desc.clear();
}

void split_form::apply_line(std::string_view line,
                            const std::function<std::string(std::string_view)>& decode) {
    const auto parsed = base::settings_line::parse(line);
    for (const auto& item : parsed.items()) {
        const std::string value = decode ? decode(item.value) : item.value;
        const auto key = [&](std::string_view k) { return base::same_text(item.key, k); };
        if (key("hor_ver")) {
            apply_group(value, 2, [this](int m, bool on) {
                if (on) set_horizontal(m == 0);
            });
        } else if (key("direction")) {
            apply_group(value, 2, [this](int m, bool on) { set_direction(m, on); });
        } else if (key("cover")) {
            set_cover(base::true_false(value));
        } else if (key("val_type_button")) {
            apply_group(value, 3, [this](int m, bool on) {
                if (on) set_val_type(static_cast<split_values>(m));
            });
        } else if (key("parts")) {
            s_.parts.clear();
            std::string_view rest = value;
            // An empty list is recorded as an empty value.
            while (!value.empty()) {
                const auto comma = rest.find(',');
                s_.parts.emplace_back(rest.substr(0, comma));
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
                if (s_.parts.size() >= static_cast<std::size_t>(base::limits::max_user_count)) break;
            }
            s_.split_into = std::to_string(s_.parts.size());
        } else if (key("olap")) {
            set_olap(value);
        } else if (key("font_size")) {
            set_font_size(value);
        } else if (key("margin")) {
            set_margin(value);
        } else if (key("desc")) {
            set_desc(value);
        } else if (key("ignore_blanks")) {
            set_ignore_blanks(base::true_false(value));
        } else if (key("sides")) {
            apply_group(value, 4, [this](int m, bool on) {
                if (on) set_sides(static_cast<split_sides>(m));
            });
        } else if (key("pg_no")) {
            set_pg_no(value);
        } else if (key("ignore_other_pages")) {
            set_ignore_other_pages(base::true_false(value));
        }
    }
}

std::size_t blank_parts(const split_settings& s) {
    std::size_t blanks = 0;
    for (const auto& row : s.parts)
        if (geometry::read_number(row) == 0) ++blanks;
    return blanks;
}

void convert_part_units(split_settings& s, geometry::unit u) {
    if (s.val_type != split_values::lengths) return;
    for (auto& row : s.parts)
        if (geometry::unit_of_ending(row)) row = geometry::convert_units(row, u);
}

std::string load_split_data(split_settings& s, const std::filesystem::path& file, geometry::unit u,
                            base::user_port& user) {
    s.var_page.clear();
    s.var_data.clear();
    const auto read = data_files::read_lines(file);
    if (!read.status.ok) {
        user.message(data_files::read_error(file, read.status));
    } else {
        for (const auto& line : read.lines) {
            const auto fields = data_files::split_fields(line);
            s.var_page.emplace_back(fields.empty() ? std::string_view{} : fields[0]);
            s.var_data.emplace_back(fields.size() > 1 ? fields[1] : std::string_view{});
        }
        if (!s.var_page.empty()) split_form(s, u).set_desc(s.desc + "[var]");
    }
    return "Data File - " + std::to_string(s.var_page.size());
}

std::string split_settings_line(const split_settings& s) {
    base::settings_line l;
    l.add("hor_ver", base::radio_value(s.horizontal ? 0 : 1, 2));
    l.add("direction", base::one_zero(s.direction[0]) + "," + base::one_zero(s.direction[1]));
    l.add("cover", base::one_zero(s.cover));
    l.add("val_type_button", base::radio_value(static_cast<int>(s.val_type), 3));
    std::string parts;
    for (std::size_t k = 0; k < s.parts.size(); ++k) parts += (k ? "," : "") + s.parts[k];
    l.add("parts", parts);
    l.add("olap", s.olap);
    l.add("font_size", s.font_size);
    l.add("margin", s.margin);
    l.add("desc", s.desc);
    l.add("ignore_blanks", base::one_zero(s.ignore_blanks));
    l.add("sides", base::radio_value(static_cast<int>(s.sides), 4));
    l.add("pg_no", s.pg_no);
    l.add("ignore_other_pages", base::one_zero(s.ignore_other_pages));
    return l.text();
}

void write_split_step(base::line_writer& script, const split_settings& s) {
    script.write_line("split");
    script.write_line(split_settings_line(s));
}

}  // namespace orvane
