/*
 * Keeps the strip list as plain text cells and carries it between the window, a run and its
 * two-line record. Cells stay as typed until a run brings X and Y into millimetres and then looks
 * for the first cell to refuse; the check expects that order. Saving makes the same check on a
 * converted copy, while the record takes the cells unconverted. Reading cuts the record's second
 * line back into rows of seven, so the column order in cell() is also the order of the file.
 */
#include "tools/marks/color_strip/color_strip_settings.h"

#include "base/file_io.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/length.h"
#include "geometry/units.h"

namespace orvane {

std::string& strip_item::cell(int column) {
    // The column table lives in the const overload alone; the cast only takes back the const added
    // on this line, since this overload runs on a non-const item.
    return const_cast<std::string&>(static_cast<const strip_item&>(*this).cell(column));
}

const std::string& strip_item::cell(int column) const {
    switch (column) {
        case 0: return x;
        case 1: return y;
        case 2: return align;
        case 3: return angle;
        case 4: return size;
        case 5: return text;
        // Column 6 and any number outside 0 to 5 end up at Type, so a range check has to come
        // before the call.
        default: return type;
    }
}

strip_item new_strip_item(std::string_view align, std::string_view type) {
    strip_item row;
    row.align = std::string(align);
    row.angle = "0";
    row.size = "12";
    row.type = std::string(type);
    return row;
}

bool delete_strip_item(std::vector<strip_item>& rows, std::int64_t crow) {
    if (crow < 0 || crow >= static_cast<std::int64_t>(rows.size())) return false;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(crow));
    return true;
}

bool align_applies(std::string_view type) { return base::same_text(type, "TEXT"); }

void set_strip_type(strip_item& row, std::string_view type) {
    row.type = std::string(type);
    if (!align_applies(type)) row.align = "Centre";
}

void convert_strip_units(std::vector<strip_item>& rows) {
    // The exact length a unit's name gives, not its two decimals.
    auto convert = [](std::string& cell) {
        cell = geometry::held_length::typed_line(std::move(cell), geometry::unit::mm);
    };
    for (strip_item& row : rows) {
        convert(row.x);
        convert(row.y);
    }
}

std::optional<std::string> strip_position_refusal(const std::vector<strip_item>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (const int column : {0, 1}) {
            const std::string name =
                "Row " + std::to_string(k + 1) + " " + std::string(strip_headings[column]);
            auto r =
                geometry::read_length(name, rows[k].cell(column), geometry::unit::mm, geometry::any_length);
            if (!r.refusal.empty()) return std::move(r.refusal);
        }
        // The angle turns the mark anticlockwise (an empty one not at all);
        // a TEXT row's size is whole points above 0, at which a text prints.
        const std::string row_name = "Row " + std::to_string(k + 1) + " ";
        if (auto r = geometry::read_plain_number(row_name + std::string(strip_headings[3]), rows[k].angle,
                                                 geometry::zero_or_more);
            !r.refusal.empty())
            return std::move(r.refusal);
        // Other types keep whatever Size they hold: a CMYK row with Size "0" passes, a TEXT row
        // with it is refused.
        if (!base::same_text(rows[k].type, "TEXT")) continue;
        if (auto r = geometry::read_whole_number(row_name + std::string(strip_headings[4]), rows[k].size,
                                                 geometry::above_zero);
            !r.refusal.empty())
            return std::move(r.refusal);
    }
    return std::nullopt;
}

std::string color_strip_settings_line(const color_strip_settings& settings) {
    std::vector<std::string_view> cells;
    for (const strip_item& row : settings.rows) {
        // The views point into settings.rows, which must stay unchanged until the line is built.
        // Column c of row r is entry 7r + c, so the second row's Type is entry 13.
        for (int c = 0; c < strip_columns; ++c) cells.push_back(row.cell(c));
    }
    const bool escaped = base::cells_need_escape(cells);
    std::string value;
    for (const std::string_view cell : cells) {
        // An empty cell is packed as "*", so value is empty only before the first cell and no
        // separator is left out.
        if (!value.empty()) value += '|';
        value += base::packed_cell(cell, escaped);
    }
    // One mark at the end speaks for the whole record, which is why one flag covers all cells: two
    // escaped rows make 14 cells and 15 fields.
    if (escaped) value += "|" + std::string(base::escaped_cells_mark);
    return "strip_box~" + value;
}

void apply_color_strip_line(color_strip_settings& settings, std::string_view line,
                            const std::function<std::string(std::string_view)>& decode) {
    std::string_view value;
    // A line without "~" leaves the value empty and so clears the list; "strip_box~a|b~c" gives
    // "a|b".
    if (const auto first = line.find('~'); first != std::string_view::npos) {
        value = line.substr(first + 1);
        value = value.substr(0, value.find('~'));
    }
    const std::string text = decode ? decode(value) : std::string(value);
    settings.rows.clear();
    if (text.empty()) return;
    auto fields = base::split_text(text, '|');
    const bool escaped = base::take_escaped_mark(fields, strip_columns);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // With nine fields, k = 0 and k = 7 each start a row; the second row gets X and Y, and its
        // other five cells stay empty.
        if (k % strip_columns == 0) settings.rows.emplace_back();
        settings.rows.back().cell(static_cast<int>(k % strip_columns)) =
            base::unpacked_cell(fields[k], escaped);
    }
}

void write_color_strip_step(base::line_writer& out, const color_strip_settings& settings) {
    out.write_line("color_strip");
    out.write_line(color_strip_settings_line(settings));
}

std::optional<std::string> save_color_strip_file(const std::filesystem::path& file,
                                                 const color_strip_settings& settings) {
    // A settings file is loaded to be run: what the run would refuse is
    // refused here, by row and heading, not kept to be refused at each run.
    std::vector<strip_item> held = settings.rows;
    convert_strip_units(held);
    if (auto refused = strip_position_refusal(held)) return refused;
    // The record is built from the settings, not from the converted copy: a typed "1in" is written
    // as "1in" and becomes 25.40 in the run.
    const std::string text = "color_strip\r\n" + color_strip_settings_line(settings) + "\r\n";
    const base::io_status written = base::write_file_atomic(file, text);
    if (written.ok) return std::nullopt;
    return base::io_error_message("Unable to write " + file.filename().string(), written);
}

std::optional<std::string> load_color_strip_file(const std::filesystem::path& file,
                                                 color_strip_settings& settings,
                                                 const std::function<std::string(std::string_view)>& decode) {
    base::line_reader in;
    if (!in.open_file(file)) return "Unable to open " + file.filename().string();
    const auto first = in.read_line();
    if (!first || !base::same_text(*first, "color_strip")) return std::string("Invalid file.");
    const auto line = in.read_line();
    // Reached only after the first line matched, so a refused file leaves the rows alone. A
    // missing second line counts as an empty one and clears them.
    apply_color_strip_line(settings, line.value_or(""), decode);
    return std::nullopt;
}

}  // namespace orvane
