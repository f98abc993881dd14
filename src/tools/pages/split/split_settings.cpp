#include "tools/pages/split/split_settings.h"

#include <cmath>

#include "base/limits.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "data_files/data_file.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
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
            for (const auto& row : s_.parts)
                rest = std::trunc(rest - geometry::whole_number(row).value_or(0));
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
    // Rows are added while their number is within the count, so a fraction
    // ("2.9") gives the rows of its whole part. A text the field does not
    // take ("2abc", "0", "-5") leaves the rows the user had, and the run
    // refuses it by name (split_into_refusal): emptying the list would read
    // it as a count of none. A count past the bound would claim a row per
    // unit of it.
    if (split_into_refusal(s_)) return;
    s_.parts.clear();
    const double count = std::min(geometry::held_number::read(text).value_or(0),
                                  static_cast<double>(base::limits::max_user_count));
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
    s_.olap = geometry::held_length::typed(std::move(text), unit_);
}

void split_form::set_desc(std::string text) {
    s_.desc = std::move(text);
    if (s_.desc.empty()) return;
    // A slug needs a band to stand in.
    if (s_.margin.number(unit_) == 0)
        s_.margin = geometry::held_length::converted(5, geometry::unit::mm, unit_);
}

void split_form::set_margin(std::string text) {
    s_.margin = geometry::held_length::typed(std::move(text), unit_);
    if (s_.margin.empty()) s_.desc.clear();
}

void split_form::set_font_size(std::string text) {
    s_.font_size = std::move(text);
    if (s_.font_size.empty()) s_.desc.clear();
}

void split_form::apply_line(std::string_view line,
                            const std::function<std::string(std::string_view)>& decode) {
    table().apply(*this, s_, line, unit_, decode);
}

const scripts::settings_table<split_settings, split_form>& split_form::table() {
    using t = scripts::setting_rows<split_settings, split_form>;
    using S = split_settings;
    using F = split_form;
    using scripts::setting_kind;
    static const scripts::settings_table<split_settings, split_form> rows{{
        // Member 0 "Horizontal", 1 "Vertical".
        t::custom(
            "hor_ver", setting_kind::radio, &S::horizontal,
            [](const S& s) { return base::radio_value(s.horizontal ? 0 : 1, 2); },
            [](F& f, S&, const std::string& v) {
                base::select_members(v, 2, [&f](int m) { f.set_horizontal(m == 0); });
            },
            2),
        t::custom(
            "direction", setting_kind::radio, &S::direction,
            [](const S& s) { return base::one_zero(s.direction[0]) + "," + base::one_zero(s.direction[1]); },
            [](F& f, S&, const std::string& v) {
                apply_group(v, 2, [&f](int m, bool on) { f.set_direction(m, on); });
            },
            2),
        t::tick("cover", &S::cover, &F::set_cover),
        t::radio("val_type_button", &S::val_type, 3,
                 [](F& f, int m) { f.set_val_type(static_cast<split_values>(m)); }),
        // The parts' cells joined by ","; an empty list is recorded as an
        // empty value.
        t::custom(
            "parts", setting_kind::list, &S::parts,
            [](const S& s) {
                std::string parts;
                for (std::size_t k = 0; k < s.parts.size(); ++k) parts += (k ? "," : "") + s.parts[k];
                return parts;
            },
            [](F&, S& s, const std::string& value) {
                s.parts.clear();
                std::string_view rest = value;
                while (!value.empty()) {
                    const auto comma = rest.find(',');
                    s.parts.emplace_back(rest.substr(0, comma));
                    if (comma == std::string_view::npos) break;
                    rest.remove_prefix(comma + 1);
                    if (s.parts.size() >= static_cast<std::size_t>(base::limits::max_user_count)) break;
                }
                s.split_into = std::to_string(s.parts.size());
            }),
        t::length("olap", &S::olap, &F::set_olap).captioned("Overlap", geometry::zero_or_more),
        // An empty size drops the description.
        t::number("font_size", &S::font_size, &F::set_font_size)
            .numbered("Font Size", geometry::size_or_empty),
        t::length("margin", &S::margin, &F::set_margin).captioned("Bottom Margin", geometry::zero_or_more),
        t::text("desc", &S::desc, &F::set_desc),
        t::tick("ignore_blanks", &S::ignore_blanks, &F::set_ignore_blanks),
        t::radio("sides", &S::sides, 4, [](F& f, int m) { f.set_sides(static_cast<split_sides>(m)); }),
        // Read beside "Selected", and beside Odd and Even, which write their
        // word there.
        t::text("pg_no", &S::pg_no, &F::set_pg_no).page_list("Selected").read_while([](const S& s) {
            return s.sides != split_sides::all;
        }),
        t::tick("ignore_other_pages", &S::ignore_other_pages, &F::set_ignore_other_pages),
        // Not in the step: what the window shows, the part count the list
        // gives, the part row last clicked, and the slug data file's
        // records, which stay empty: the window hides its Data File button,
        // so no file is ever loaded.
        t::kept_out("split_into", &S::split_into),
        t::kept_out("split_into_editable", &S::split_into_editable),
        t::kept_out("olap_shown", &S::olap_shown),
        t::kept_out("pg_no_enabled", &S::pg_no_enabled),
        t::kept_out("ignore_other_enabled", &S::ignore_other_enabled),
        t::kept_out("crow", &S::crow),
        t::kept_out("var_page", &S::var_page),
        t::kept_out("var_data", &S::var_data),
    }};
    return rows;
}

std::size_t blank_parts(const split_settings& s) {
    std::size_t blanks = 0;
    for (const auto& row : s.parts)
        if (geometry::whole_number(row).value_or(0) == 0) ++blanks;
    return blanks;
}

std::optional<std::string> split_into_refusal(const split_settings& s) {
    // Only the Parts type reads the count; the others keep its text unread.
    if (s.val_type != split_values::parts) return std::nullopt;
    // A count of no part or fewer than none splits by nothing.
    auto r = geometry::read_plain_number(split_into_caption, s.split_into, geometry::above_zero);
    if (!r.refusal.empty()) return std::move(r.refusal);
    // The rows are the count's whole part: a count under 1 ("0.8") would
    // empty the list, a typing slip the run names rather than splitting by nothing.
    if (geometry::held_number::read(s.split_into).value_or(0) < 1)
        return geometry::field_and_typed(split_into_caption, s.split_into) + " must be at least 1.";
    return std::nullopt;
}

std::optional<std::string> split_parts_refusal(const split_settings& s, geometry::unit u) {
    // A blank or 0 cell is the part that takes what the others leave.
    for (std::size_t k = 0; k < s.parts.size(); ++k) {
        const std::string name = "Part " + std::to_string(k + 1);
        auto r = s.val_type == split_values::lengths
                     ? geometry::read_length(name, s.parts[k], u, geometry::zero_or_more)
                     : geometry::read_plain_number(name, s.parts[k], geometry::zero_or_more);
        if (!r.refusal.empty()) return std::move(r.refusal);
    }
    return std::nullopt;
}

void convert_part_units(split_settings& s, geometry::unit u) {
    if (s.val_type != split_values::lengths) return;
    for (auto& row : s.parts) row = geometry::held_length::typed_line(std::move(row), u);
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

std::string split_settings_line(const split_settings& s) { return split_form::table().line(s); }

void write_split_step(base::line_writer& script, const split_settings& s) {
    script.write_line("split");
    script.write_line(split_settings_line(s));
}

}  // namespace orvane
