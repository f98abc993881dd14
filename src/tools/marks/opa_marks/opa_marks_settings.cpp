/*
 * Keeps the marks tool's settings consistent while they change, checks them before a run or a
 * save, and carries them to and from one line of text. The setters recompute the barcode table
 * from the sheet width, the margins and the mark size, so a value edited by hand in that table
 * lasts only until one of them does so. opa_settings_table ties each key to its field and, where a
 * change has side effects, to the same setter, so a line read from a script or a defaults file
 * passes through these rules too. Saving defaults refuses what the checks refuse.
 */
#include "tools/marks/opa_marks/opa_marks_settings.h"

#include <cmath>
#include <cstdio>

#include "base/file_io.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"

namespace orvane {

// The rows must stand in the order of bar_row_index, by which the cells are addressed. Each row is
// a label, then the values of barcode 1 and barcode 2; the labels also name the cells in refusals.
std::vector<bar_row> laid_out_bar_box() {
    return {{"X mm", "317", "310"}, {"Y mm", "20", "13.5"},     {"Width", "15", "15"},
            {"Height", "4", "4"},   {"Align", "Left", "Right"}, {"Rotate", "90", "0"}};
}

// Cuts the noise of binary arithmetic from a computed length: 0.1 + 0.2 comes out as 0.3. The
// rounded text is read back and written by short_number, so an exponent that %g may produce is not
// passed on directly. Infinity and NaN give "0".
std::string seven_digits(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return geometry::short_number(std::strtod(buffer, nullptr));
}

bool is_scodix(const opa_settings& s) { return s.opa_color == 1; }

// A bare number counts as millimetres: 25.4 gives 72 points.
double opa_points(const geometry::held_length& field) { return field.points(geometry::unit::mm); }

namespace {

// A length as a cell of the barcode table shows it: as typed, or, typed
// with a unit's name, the millimetres it names.
std::string cell_text(const geometry::held_length& h) {
    if (geometry::unit_of_ending(base::trim_blanks(h.text())))
        return seven_digits(h.number(geometry::unit::mm));
    return h.line_text();
}

}  // namespace

// Overwrites every value of both barcodes, including cells typed by hand, and leaves the labels.
// It reads the sheet width, both margins and the mark size, so these must be set first.
void set_barcode(opa_settings& s) {
    constexpr geometry::unit mm = geometry::unit::mm;
    const double w = s.sheet_width.number(mm);
    const double side = s.side_margin.number(mm);
    const double top = s.top_margin.number(mm);
    const double d = s.opa_dia.number(mm);
    if (s.bar_box.size() < 6) {
        // A table loaded short of rows gets the rows the computation fills.
        auto full = laid_out_bar_box();
        // The rows that were loaded, labels included, replace the laid-out ones at the same index;
        // fewer than six always fit.
        for (std::size_t r = 0; r < s.bar_box.size(); ++r) full[r] = s.bar_box[r];
        s.bar_box = std::move(full);
    }
    auto& b = s.bar_box;
    // With width 320, side 3, top 13.5 and diameter 4, the lower right dot spans 313 to 317 across
    // and 13.5 to 17.5 up. Barcode 1 starts at X 317, Y 20, which is 2.5 mm above the dot, and its
    // quarter turn lays its 4 mm height over the dot's own span.
    b[bar_x][1] = seven_digits(w - side);
    b[bar_y][1] = seven_digits(d + top + 2.5);
    b[bar_width][1] = "15";
    b[bar_height][1] = cell_text(s.opa_dia);
    b[bar_align][1] = "Left";
    b[bar_rotate][1] = "90";
    // Barcode 2 lies level to the left of the same dot: its right end is at 320 - 3 - 4 - 2.5 =
    // 310.5, and its foot is level with the dot's.
    b[bar_x][2] = seven_digits(w - side - d - 2.5);
    b[bar_y][2] = cell_text(s.top_margin);
    b[bar_width][2] = "15";
    b[bar_height][2] = cell_text(s.opa_dia);
    b[bar_align][2] = "Right";
    b[bar_rotate][2] = "0";
}

void set_defaults(opa_settings& s) {
    s.opa_color = 0;
    s.opa_value = "0 0 0 1";
    if (s.opa) {
        s.opa_dia = "4";
        s.top_margin = "13.5";
        s.side_margin = "3";
        s.white = "2";
        s.sheet_width = "320";
        s.sheet_height = "475";
        // Called once all lengths are in place, since it derives the cells from them.
        set_barcode(s);
    } else {
        // CNC marks read opa_dia as the arm length and white as the bottom margin. The sheet size
        // and the barcode table keep their values, but barcodes are switched off.
        s.opa_dia = "5";
        s.top_margin = "12.5";
        s.side_margin = "5";
        s.white = "12.5";
        s.bar_code = false;
    }
}

void select_kind(opa_settings& s, bool opa) {
    // The kind has to be stored first, because set_defaults chooses its values by it. Lengths and
    // colour typed for the other kind are lost.
    s.opa = opa;
    set_defaults(s);
}

void set_opa_color(opa_settings& s, int row) {
    s.opa_color = row == 1 ? 1 : 0;
    // Picking a row replaces any colour typed before: black for row 0, full magenta for row 1.
    s.opa_value = s.opa_color == 0 ? "0 0 0 1" : "0 1 0 0";
}

void set_margin_text(opa_settings& s, geometry::held_length& field, std::string text) {
    // Unchanged text returns early, so hand-made changes to the barcode cells survive. The text is
    // compared, not the value: "4" to "4.0" counts as a change. The field must belong to s, or the
    // recomputation would not see it.
    if (field.text() == text) return;
    field = geometry::held_length(std::move(text));
    if (s.bar_code) set_barcode(s);
}

void set_sheet_width(opa_settings& s, std::string text) {
    if (s.sheet_width.text() == text) return;
    s.sheet_width = geometry::held_length(std::move(text));
    // Recomputed even while barcodes are off, unlike after a change of margin.
    set_barcode(s);
}

void set_bar_code(opa_settings& s, bool ticked) {
    s.bar_code = ticked;
    // Ticking recomputes the cells even if the box was ticked already; unticking leaves them as
    // they are.
    if (ticked) set_barcode(s);
}

std::optional<std::string> opa_length_refusal(const opa_settings& s) {
    using geometry::length_allowance;
    // A margin or halo of 0 puts the mark at the edge; a mark of no size is
    // no mark.
    constexpr length_allowance edge{false, true, false, false};
    const struct {
        std::string_view name;
        const geometry::held_length* field;
        length_allowance allows;
        bool read;
    } fields[] = {
        {s.opa ? "OPA Diameter" : "CNC Mark Length", &s.opa_dia, geometry::above_zero, true},
        {"Top Margin", &s.top_margin, edge, true},
        {"Side Margin", &s.side_margin, edge, true},
        {s.opa ? "White Space" : "Bottom Margin", &s.white, edge, true},
        // The sheet is read only to place the barcodes.
        {"Width", &s.sheet_width, geometry::above_zero, s.bar_code},
        {"Height", &s.sheet_height, geometry::above_zero, s.bar_code},
    };
    // The first refusal in the order of the list is returned, so a user hears of one field at a
    // time.
    for (const auto& f : fields) {
        if (!f.read) continue;
        const auto r = geometry::read_length(f.name, f.field->line_text(), geometry::unit::mm, f.allows);
        if (!r.refusal.empty()) return r.refusal;
    }
    // The barcodes' cells, named by their column and row: "Barcode 1 X mm
    // "70,5" is not a number.". A row a short table lacks reads as 0.
    if (!s.opa || !s.bar_code) return std::nullopt;
    // The Align row is not listed because it holds a word, and batch_barcode takes an unknown word
    // as no shift.
    const struct {
        bar_row_index row;
        length_allowance allows;
        bool length;
    } cells[] = {
        {bar_x, geometry::any_length, true},       {bar_y, geometry::any_length, true},
        {bar_width, geometry::zero_or_more, true}, {bar_height, geometry::zero_or_more, true},
        {bar_rotate, geometry::any_length, false},
    };
    // Labels come from the laid-out table, since those in s.bar_box are loaded text and may read
    // differently.
    static const std::vector<bar_row> names = laid_out_bar_box();
    for (std::size_t column = 1; column <= 2; ++column) {
        for (const auto& c : cells) {
            if (static_cast<std::size_t>(c.row) >= s.bar_box.size()) continue;
            const std::string& text = s.bar_box[c.row][column];
            const std::string name = std::string(bar_box_headings[column]) + " " + names[c.row][0];
            // The turn is an angle, so it is read as a plain number and not as a length in
            // millimetres.
            const auto r = c.length ? geometry::read_length(name, text, geometry::unit::mm, c.allows)
                                    : geometry::read_plain_number(name, text, c.allows);
            if (!r.refusal.empty()) return r.refusal;
        }
    }
    return std::nullopt;
}

const scripts::settings_table<opa_settings, scripts::no_form>& opa_settings_table() {
    using t = scripts::setting_rows<opa_settings, scripts::no_form>;
    using S = opa_settings;
    using scripts::setting_kind;
    // The lengths are in millimetres and taken as written: a text ending in
    // a unit's name is read as the length it names.
    auto margin = [](std::string_view key, geometry::held_length S::*m) {
        // The member pointer is captured by value because the setter is kept in the static table
        // after this lambda is gone. Going through set_margin_text makes a loaded margin recompute
        // the barcodes when they are on.
        return t::length(key, m, [m](S& s, const std::string& v) { set_margin_text(s, s.*m, v); });
    };
    // Taken in this order, opa_cnc resets everything first and the later values land on top of its
    // defaults. bar_box stands after the items whose setters recompute it, so that its stored
    // cells are the ones that remain.
    static const scripts::settings_table<opa_settings, scripts::no_form> rows{{
        t::tick("opa_cnc", &S::opa, [](S& s, bool opa) { select_kind(s, opa); }),
        margin("opa_dia", &S::opa_dia),
        margin("top_margin", &S::top_margin),
        margin("side_margin", &S::side_margin),
        t::plain_length("white", &S::white),
        t::index(
            "opa_color", &S::opa_color,
            [](scripts::no_form&, S& s, const std::string& v) {
                // The fraction is dropped, so "1.9" selects row 1, while "2" falls to row 0.
                const double row = std::trunc(geometry::read_number(v));
                // A row the popup lacks selects its first row.
                const int chosen = row == 1 ? 1 : 0;
                // An unchanged row is skipped, since set_opa_color would put the row's own colour
                // over opa_value.
                if (chosen != s.opa_color) set_opa_color(s, chosen);
            },
            2),
        t::colour("opa_value", &S::opa_value),
        t::tick("bar_code", &S::bar_code, [](S& s, bool on) { set_bar_code(s, on); }),
        t::length("sheet_width", &S::sheet_width, [](S& s, const std::string& v) { set_sheet_width(s, v); }),
        t::plain_length("sheet_height", &S::sheet_height),
        t::text("batch_string", &S::batch_string),
        // An empty start numbers the batch from 0.
        t::number("batch_no", &S::batch_no).counted("Batch Start", geometry::any_length),
        // The table's cells row by row, joined by "^"; an empty cell is "*".
        t::custom(
            "bar_box", setting_kind::list, &S::bar_box,
            [](const S& s) {
                std::vector<std::string_view> cells;
                for (const bar_row& row : s.bar_box) cells.insert(cells.end(), row.begin(), row.end());
                // One flag covers the whole list: a single cell that needs escaping has all of
                // them packed that way, and a closing mark tells the reader so.
                const bool escaped = base::cells_need_escape(cells);
                std::string value;
                for (std::size_t k = 0; k < cells.size(); ++k) {
                    if (k) value += '^';
                    value += base::packed_cell(cells[k], escaped);
                }
                if (escaped) value += "^" + std::string(base::escaped_cells_mark);
                return value;
            },
            [](scripts::no_form&, S& s, const std::string& value) {
                // Cleared before the test for empty text, so an empty value leaves no rows instead
                // of the previous table. set_barcode fills a short table up again.
                s.bar_box.clear();
                if (value.empty()) return;
                auto cells = base::split_text(value, '^');
                // The mark has to be taken off before the cells are dealt into rows, or it would
                // become a cell of its own.
                const bool escaped = base::take_escaped_mark(cells, std::tuple_size_v<bar_row>);
                for (std::size_t k = 0; k < cells.size(); ++k) {
                    // Every third cell opens a row: cell 4 lands in row 1, column 1. Seven cells
                    // make three rows, the last with two empty cells.
                    if (k % 3 == 0) s.bar_box.emplace_back();
                    s.bar_box.back()[k % 3] = base::unpacked_cell(cells[k], escaped);
                }
            }),
        // Carried after the items above: the pages the recorded run marked.
        t::carried("ex_pages", &S::ex_pages).page_list("Select Pages", {.empty = true}),
    }};
    return rows;
}

std::string opa_settings_line(const opa_settings& s) { return opa_settings_table().line(s); }

void apply_opa_line(opa_settings& s, std::string_view line,
                    const std::function<std::string(std::string_view)>& decode) {
    opa_settings_table().apply(s, line, decode);
}

void write_opa_step(base::line_writer& out, const opa_settings& s) {
    // The step is two lines, and the first has to stay the key given in the tool's description.
    out.write_line("opa_marks");
    out.write_line(opa_settings_line(s));
}

std::optional<std::string> write_opa_defaults(const std::filesystem::path& file, const opa_settings& s) {
    // Defaults are opened by every later run: what a run would refuse is
    // refused here, naming the field, not saved to be refused each time.
    if (auto m = opa_length_refusal(s)) return m;
    if (auto m = scripts::number_refusal_of(opa_settings_table(), s)) return m;
    // Reached only when both checks pass, so a refused save leaves an earlier defaults file as it
    // was.
    const base::io_status written = base::write_file_atomic(file, opa_settings_line(s) + "\r\n");
    if (written.ok) return std::nullopt;
    return base::io_error_message("Unable to save " + file.filename().string(), written);
}

std::optional<std::string> read_opa_defaults(const std::filesystem::path& file, opa_settings& s) {
    std::error_code ec;
    // The error_code overload reports trouble without throwing. A missing file is created empty
    // and s keeps the values it came with, which is no error.
    if (!std::filesystem::exists(file, ec)) {
        const base::io_status created = base::write_file_atomic(file, "");
        if (!created.ok)
            return base::io_error_message("Unable to create " + file.filename().string(), created);
        return std::nullopt;
    }
    base::line_reader in;
    if (!in.open_file(file)) return "Unable to open " + file.filename().string();
    const auto line = in.read_line();
    // Only the first line counts; without one, s is left unchanged.
    if (line) apply_opa_line(s, *line, {});
    return std::nullopt;
}

}  // namespace orvane
