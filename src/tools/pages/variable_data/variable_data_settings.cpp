#include "tools/pages/variable_data/variable_data_settings.h"

#include <cmath>
#include <tuple>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "tools/pages/variable_data/variable_data_color.h"

namespace orvane {

namespace {

// A popup index as the line gives it: the leading number cut toward zero.
int index_of(std::string_view value) {
    const double v = geometry::read_number(value);
    if (!(v > -1e9 && v < 1e9)) return 0;
    return static_cast<int>(std::trunc(v));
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

namespace {

// A text item's line break, "|", cannot stand in the step: the Text column
// writes it as "_".
constexpr base::cell_swap text_swap{'|', '_'};

base::cell_swap swap_of(std::size_t column) { return column == vcol_text ? text_swap : base::cell_swap{}; }

bool items_need_escape(const std::vector<variable_item>& items) {
    for (const variable_item& item : items) {
        for (std::size_t j = 0; j < variable_data_columns; ++j) {
            if (base::cells_need_escape({item[j]}, swap_of(j))) return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// The heading a row's cell shows for the row's family.
std::string_view heading_of(const variable_item& row, std::size_t column) {
    const variable_family f = family_of(row[vcol_type]);
    switch (column) {
        case vcol_x: return "X (mm)";
        case vcol_y: return "Y (mm)";
        case vcol_angle: return "Angle";
        case vcol_width: return f == variable_family::text ? "Kern" : "Width";
        case vcol_height: return f == variable_family::text ? "Leading" : "Height";
        default: return f == variable_family::image ? "Radius" : "Size";
    }
}

std::string cell_name(std::size_t k, const variable_item& row, std::size_t column) {
    return "Row " + std::to_string(k + 1) + " " + std::string(heading_of(row, column));
}

// The cell's text as the exact millimetres a unit's name in it names, and
// its refusal by row and heading.
std::optional<std::string> length_cell_refusal(std::string& cell, const std::string& name,
                                               geometry::length_allowance a) {
    cell = geometry::held_length::typed_line(std::move(cell), geometry::unit::mm);
    auto r = geometry::read_length(name, cell, geometry::unit::mm, a);
    if (!r.refusal.empty()) return std::move(r.refusal);
    return std::nullopt;
}

// A kern's trailing "L", "C" or "R" is the line's alignment, not part of
// its length.
std::optional<std::string> kern_refusal(std::string& cell, const std::string& name) {
    const std::size_t letter = kern_letter_at(cell);
    std::string length = cell.substr(0, letter);
    if (length_cell_refusal(length, name, geometry::any_length))
        return geometry::read_length(name, cell, geometry::unit::mm, geometry::any_length).refusal;
    cell = length + cell.substr(letter);
    return std::nullopt;
}

// What a row's Size allows: a line of text, and the digits of an EAN 13 or
// a UPC A symbol, print at the size, so 0 would print nothing; the other
// symbols draw no readable line at size 0.
geometry::length_allowance drawn_text_size(std::string_view type) {
    const bool digits = base::same_text(type, "EAN 13") || base::same_text(type, "UPC A");
    return family_of(type) == variable_family::text || digits ? geometry::above_zero : geometry::zero_or_more;
}

// A size in points, or a size and its growth per character joined by "+".
std::optional<std::string> size_refusal(const std::string& cell, const std::string& name,
                                        geometry::length_allowance allows) {
    const std::size_t plus = cell.find('+');
    const auto size = geometry::read_plain_number(name, cell.substr(0, plus), allows);
    const bool grows = plus != std::string::npos;
    const bool growth_reads =
        !grows ||
        geometry::read_plain_number(name, cell.substr(plus + 1), geometry::any_length).refusal.empty();
    if (size.refusal.empty() && growth_reads) return std::nullopt;
    if (!grows) return size.refusal;
    // A size that reads but is out of its range is told of the whole cell.
    if (size.fault == geometry::length_fault::not_above_zero)
        return geometry::field_and_typed(name, cell) + " is not more than 0.";
    if (size.fault == geometry::length_fault::below_zero)
        return geometry::field_and_typed(name, cell) + " is less than 0.";
    return geometry::read_plain_number(name, cell, geometry::any_length).refusal;
}

}  // namespace

std::size_t kern_letter_at(std::string_view cell) {
    if (cell.empty()) return 0;
    switch (cell.back()) {
        case 'L':
        case 'l':
        case 'C':
        case 'c':
        case 'R':
        case 'r': return cell.size() - 1;
        default: return cell.size();
    }
}

std::optional<std::string> variable_cell_refusal(std::vector<variable_item>& items) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        variable_item& row = items[k];
        for (const std::size_t column : {vcol_x, vcol_y}) {
            if (auto r = length_cell_refusal(row[column], cell_name(k, row, column), geometry::any_length))
                return r;
        }
        // The turn in degrees, either way; an empty one none.
        if (auto r = geometry::read_plain_number(cell_name(k, row, vcol_angle), row[vcol_angle],
                                                 geometry::any_length);
            !r.refusal.empty())
            return std::move(r.refusal);
        const variable_family family = family_of(row[vcol_type]);
        if (family == variable_family::text) {
            if (auto r = kern_refusal(row[vcol_width], cell_name(k, row, vcol_width))) return r;
            if (auto r = length_cell_refusal(row[vcol_height], cell_name(k, row, vcol_height),
                                             geometry::any_length))
                return r;
        } else {
            for (const std::size_t column : {vcol_width, vcol_height}) {
                if (auto r =
                        length_cell_refusal(row[column], cell_name(k, row, column), geometry::zero_or_more))
                    return r;
            }
        }
        const std::string size_name = cell_name(k, row, vcol_size);
        if (family == variable_family::image) {
            if (auto r = length_cell_refusal(row[vcol_size], size_name, geometry::zero_or_more)) return r;
        } else if (auto r = size_refusal(row[vcol_size], size_name, drawn_text_size(row[vcol_type]))) {
            return r;
        }
        // The colour cell's stroke width in points (an empty one the
        // default) and, in its comma form, its opacities in percent, from
        // 0 to 100 as the step's own opacities are.
        item_colors c;
        load_color(c, row[vcol_color], {});
        const bool keyed = is_keyed_cell(row[vcol_color]);
        const std::string row_name = "Row " + std::to_string(k + 1) + " ";
        for (const auto& [caption, text, allows] :
             {std::tuple{"Stroke Width", &c.swidth, geometry::zero_or_more},
              std::tuple{"Fill Opacity", &c.fopa, geometry::percentage},
              std::tuple{"Stroke Opacity", &c.sopa, geometry::percentage}}) {
            if (keyed && text != &c.swidth) continue;
            if (auto r = geometry::read_plain_number(row_name + caption, *text, allows); !r.refusal.empty())
                return std::move(r.refusal);
        }
    }
    return std::nullopt;
}

double cell_points(std::string_view cell) {
    return geometry::to_points(geometry::length_in(cell, geometry::unit::mm).value_or(0), geometry::unit::mm);
}

std::string pack_items(const std::vector<variable_item>& items) {
    const bool escaped = items_need_escape(items);
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += '#';
        for (std::size_t j = 0; j < variable_data_columns; ++j) {
            if (j) out += '^';
            out += base::packed_cell(items[i][j], escaped, swap_of(j));
        }
    }
    if (escaped) {
        out += '^';
        out += base::escaped_cells_mark;
    }
    return out;
}

std::vector<variable_item> unpack_items(std::string_view value) {
    std::vector<variable_item> items;
    if (value.empty()) return items;
    const auto rows = base::split_text(value, '#');
    std::vector<std::string_view> last = base::split_text(rows.back(), '^');
    // The mark stands as a twelfth cell of the last row, which readers
    // that know no escapes drop.
    const bool escaped =
        last.size() == variable_data_columns + 1 && base::take_escaped_mark(last, variable_data_columns);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        variable_item item;
        const auto cells = i + 1 == rows.size() ? last : base::split_text(rows[i], '^');
        for (std::size_t k = 0; k < cells.size() && k < variable_data_columns; ++k)
            item[k] = base::unpacked_cell(cells[k], escaped, swap_of(k));
        items.push_back(std::move(item));
    }
    return items;
}

const scripts::settings_table<variable_data_settings, scripts::no_form>& variable_data_settings_table() {
    using t = scripts::setting_rows<variable_data_settings, scripts::no_form>;
    using S = variable_data_settings;
    using scripts::setting_kind;
    auto row = [](std::string_view key, int S::*m) {
        return t::index(key, m, [m](scripts::no_form&, S& s, const std::string& v) { s.*m = index_of(v); });
    };
    static const scripts::settings_table<variable_data_settings, scripts::no_form> rows{{
        // The items' rows joined by "#", their cells by "^".
        t::custom(
            "variable_box", setting_kind::list, &S::items, [](const S& s) { return pack_items(s.items); },
            [](scripts::no_form&, S& s, const std::string& v) { s.items = unpack_items(v); }),
        t::number("num_start", &S::num_start).counted("Start", geometry::any_length),
        t::number("digits", &S::digits).counted("Min. Digits", geometry::zero_or_more),
        t::text("prefix_text", &S::prefix_text),
        t::text("suffix_text", &S::suffix_text),
        row("font_name", &S::font_name),
        row("text_color_picker", &S::text_color_picker),
        t::colour("text_col", &S::text_col),
        t::number("fill_opacity", &S::fill_opacity).numbered("Text Opacity", geometry::percentage),
        row("stroke_color_picker", &S::stroke_color_picker),
        t::colour("stroke_col", &S::stroke_col),
        // An empty width sets none.
        t::number("stroke_width", &S::stroke_width).numbered("Width", geometry::zero_or_more),
        // Members set in order; the last ticked one is the choice, as radio
        // buttons set one after the other leave it.
        t::radio("odd_even", &S::odd_even, 4),
        // The pages "Selected" prints on; with a Qty the page repeated is
        // the one the list begins with, read the same way.
        t::text("pg_no", &S::pg_no).page_list("Selected").read_while([](const S& s) {
            return s.odd_even == variable_data_pages::selected;
        }),
        // Written after pg_no so that a replay repeats the run.
        t::tick("of_pages", &S::of_pages),
        t::number("stroke_opacity", &S::stroke_opacity).numbered("Stroke Opacity", geometry::percentage),
        t::tick("first_page", &S::first_page),
        t::number("pg_qty", &S::pg_qty).counted("Qty", geometry::zero_or_more),
        // Not in the step: the loaded data file, which the step does not
        // name: a replayed run whose cells name a data field refuses,
        // asking for one.
        t::kept_out("data", &S::data),
    }};
    return rows;
}

std::string variable_data_line(const variable_data_settings& s) {
    return variable_data_settings_table().line(s);
}

void apply_variable_data_line(variable_data_settings& s, std::string_view text,
                              const std::function<std::string(std::string_view)>& transform) {
    variable_data_settings_table().apply(s, text, transform);
}

void write_variable_data_step(base::line_writer& script, const variable_data_settings& s) {
    script.write_line("variable_data");
    script.write_line(variable_data_line(s));
}

}  // namespace orvane
