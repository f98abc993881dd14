#include "tools/pages/variable_data/variable_data_settings.h"

#include <cmath>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

namespace {

// A popup index as the line gives it: the leading number cut toward zero.
int index_of(std::string_view value) {
    const double v = geometry::read_number(value);
    if (!(v > -1e9 && v < 1e9)) return 0;
    return static_cast<int>(std::trunc(v));
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string replaced(std::string_view text, char from, char to) {
    std::string out(text);
    for (char& c : out) {
        if (c == from) c = to;
    }
    return out;
}

}  // namespace

bool variable_data_settings::operator==(const variable_data_settings& o) const {
    return items == o.items && num_start == o.num_start && digits == o.digits &&
           prefix_text == o.prefix_text && suffix_text == o.suffix_text && font_name == o.font_name &&
           text_color_picker == o.text_color_picker && text_col == o.text_col &&
           fill_opacity == o.fill_opacity && stroke_color_picker == o.stroke_color_picker &&
           stroke_col == o.stroke_col && stroke_width == o.stroke_width && odd_even == o.odd_even &&
           pg_no == o.pg_no && of_pages == o.of_pages && stroke_opacity == o.stroke_opacity &&
           first_page == o.first_page && pg_qty == o.pg_qty;
}

variable_family family_of(std::string_view type) {
    if (base::same_text(type, "Text")) return variable_family::text;
    if (base::same_text(type, "Jpeg")) return variable_family::image;
    return variable_family::barcode;
}

int font_number_of(std::string_view cell) {
    const double v = geometry::read_number(cell);
    const int n = v >= 1 && v < 9 ? static_cast<int>(std::trunc(v)) : 1;
    return n;
}

std::string pack_items(const std::vector<variable_item>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += '#';
        for (std::size_t j = 0; j < variable_data_columns; ++j) {
            if (j) out += '^';
            const std::string& cell = items[i][j];
            if (cell.empty())
                out += '*';
            else if (j == vcol_text)
                out += replaced(cell, '|', '_');
            else
                out += cell;
        }
    }
    return out;
}

std::vector<variable_item> unpack_items(std::string_view value) {
    std::vector<variable_item> items;
    if (value.empty()) return items;
    for (std::string_view row : split(value, '#')) {
        variable_item item;
        const auto cells = split(row, '^');
        for (std::size_t k = 0; k < cells.size() && k < variable_data_columns; ++k) {
            if (cells[k] == "*") continue;
            item[k] = k == vcol_text ? replaced(cells[k], '_', '|') : std::string(cells[k]);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string variable_data_line(const variable_data_settings& s) {
    base::settings_line line;
    line.add("variable_box", pack_items(s.items))
        .add("num_start", s.num_start)
        .add("digits", s.digits)
        .add("prefix_text", s.prefix_text)
        .add("suffix_text", s.suffix_text)
        .add_index("font_name", s.font_name)
        .add_index("text_color_picker", s.text_color_picker)
        .add("text_col", s.text_col)
        .add("fill_opacity", s.fill_opacity)
        .add_index("stroke_color_picker", s.stroke_color_picker)
        .add("stroke_col", s.stroke_col)
        .add("stroke_width", s.stroke_width)
        .add_radio("odd_even", static_cast<int>(s.odd_even), 4)
        .add("pg_no", s.pg_no)
        .add_flag("of_pages", s.of_pages)
        .add("stroke_opacity", s.stroke_opacity)
        .add_flag("first_page", s.first_page)
        .add("pg_qty", s.pg_qty);
    return line.text();
}

void apply_variable_data_line(variable_data_settings& s, std::string_view text,
                              const std::function<std::string(std::string_view)>& transform) {
    base::settings_line line = base::settings_line::parse(text);
    if (transform) line.transform_values(transform);
    for (const base::setting_item& item : line.items()) {
        const std::string_view key = item.key;
        const std::string& v = item.value;
        auto is = [&](std::string_view k) { return base::same_text(key, k); };
        if (is("variable_box"))
            s.items = unpack_items(v);
        else if (is("num_start"))
            s.num_start = v;
        else if (is("of_pages"))
            s.of_pages = base::true_false(v);
        else if (is("digits"))
            s.digits = v;
        else if (is("prefix_text"))
            s.prefix_text = v;
        else if (is("suffix_text"))
            s.suffix_text = v;
        else if (is("font_name"))
            s.font_name = index_of(v);
        else if (is("text_color_picker"))
            s.text_color_picker = index_of(v);
        else if (is("text_col"))
            s.text_col = v;
        else if (is("fill_opacity"))
            s.fill_opacity = v;
        else if (is("stroke_color_picker"))
            s.stroke_color_picker = index_of(v);
        else if (is("stroke_col"))
            s.stroke_col = v;
        else if (is("stroke_opacity"))
            s.stroke_opacity = v;
        else if (is("stroke_width"))
            s.stroke_width = v;
        else if (is("first_page"))
            s.first_page = base::true_false(v);
        else if (is("odd_even")) {
            // Members set in order; the last ticked one is the choice, as
            // radio buttons set one after the other leave it.
            const auto parts = split(v, ',');
            for (std::size_t j = 0; j < parts.size() && j < 4; ++j) {
                if (base::true_false(parts[j])) s.odd_even = static_cast<variable_data_pages>(j);
            }
        } else if (is("pg_no"))
            s.pg_no = v;
        else if (is("pg_qty"))
            s.pg_qty = v;
    }
}

void write_variable_data_step(base::line_writer& script, const variable_data_settings& s) {
    script.write_line("variable_data");
    script.write_line(variable_data_line(s));
}

}  // namespace orvane
