#pragma once
// The split tool's settings: the parts list and its value type, the cutting
// direction and order, the page choice, the cover option and the slug text,
// as one plain value; the editing rules of their controls (each handler
// runs the handlers of the controls it sets, as a user's change would); the
// slug data file; and the settings line of the script step.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/held_number.h"
#include "geometry/units.h"

namespace orvane {

enum class split_sides { odd = 0, even = 1, all = 2, selected = 3 };
enum class split_values { parts = 0, percentage = 1, lengths = 2 };

struct split_settings {
    bool horizontal = true;                      // hor_ver: "Horizontal" or "Vertical"
    std::array<bool, 2> direction{true, false};  // "L-R"/"R-L", or "B-T"/"T-B"
    bool cover = false;                          // "First page is a Cover Page"
    split_values val_type = split_values::parts;
    std::vector<std::string> parts;    // one cell per part, as typed
    geometry::held_length olap = "0";  // overlap, preferred unit
    geometry::held_number font_size = "10";
    geometry::held_length margin = "0";  // slug margin, preferred unit
    std::string desc;                    // slug text
    bool ignore_blanks = false;
    split_sides sides = split_sides::all;
    std::string pg_no;
    bool ignore_other_pages = false;  // "Delete other pages"

    // What the window shows; the settings line carries none of it.
    std::string split_into = "2";
    bool split_into_editable = true;
    bool olap_shown = true;
    bool pg_no_enabled = false;
    bool ignore_other_enabled = false;
    std::int64_t crow = 0;

    // The slug data file's records: page texts and values for "[var]".
    std::vector<std::string> var_page, var_data;

    bool operator==(const split_settings&) const = default;
};

class split_form {
public:
    split_form(split_settings& s, geometry::unit u) : s_(s), unit_(u) {}

    // The window's opening: Parts with "1", "1", All Pages.
    void open();

    void add_part();
    void delete_part();
    void clear_parts();
    void click_part(std::int64_t row) { s_.crow = row; }
    void set_part(std::size_t row, std::string text);
    // The selection moved: the count field shows the number of rows.
    void parts_changed() { s_.split_into = std::to_string(s_.parts.size()); }
    void set_split_into(std::string text);
    void set_val_type(split_values type);
    void set_horizontal(bool horizontal);
    void click_direction(int member);
    void set_direction(int member, bool ticked) {
        s_.direction[static_cast<std::size_t>(member & 1)] = ticked;
    }
    void set_sides(split_sides member);
    void set_pg_no(std::string text) { s_.pg_no = std::move(text); }
    void set_ignore_other_pages(bool ticked) { s_.ignore_other_pages = ticked; }
    void set_ignore_blanks(bool ticked) { s_.ignore_blanks = ticked; }
    void set_cover(bool ticked) { s_.cover = ticked; }
    void set_olap(std::string text);
    void set_desc(std::string text);
    void set_margin(std::string text);
    void set_font_size(std::string text);

    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<split_settings, split_form>& table();

private:
    split_settings& s_;
    geometry::unit unit_;
};

// The number of blank parts (cells that read as 0).
std::size_t blank_parts(const split_settings& s);

// The caption of the count field beside the parts list.
inline constexpr std::string_view split_into_caption = "Split into";
// Under the Parts type, the refusal of a count that is no number or not
// above 0, or under 1 (which gives no row): "Split into "2,5" is not a
// number.", "Split into "0" is not more than 0.", "Split into "0.8" must be
// at least 1.", "Split into is empty.". Such a text leaves the rows as they
// were. The window asks it before its run: the step carries the parts, not
// the count.
std::optional<std::string> split_into_refusal(const split_settings& s);

// The refusal of the first part cell that is neither blank nor one number
// (a length in the preferred unit under "Value"): "Part 2 "5abc" is not a
// number."; nothing when every cell reads.
std::optional<std::string> split_parts_refusal(const split_settings& s, geometry::unit u);
// Under lengths, cells typed with a unit are turned into the preferred
// unit, as a run does before its first file.
void convert_part_units(split_settings& s, geometry::unit u);

// Loads the slug data file: field 1 of each line into var_page, field 2
// into var_data; "[var]" is appended to the slug text when a record was
// read. A file that cannot be read shows its message and leaves no records.
// Returns the data button's caption, "Data File - " and the record count.
std::string load_split_data(split_settings& s, const std::filesystem::path& file, geometry::unit u,
                            base::user_port& user);

std::string split_settings_line(const split_settings& s);
void write_split_step(base::line_writer& script, const split_settings& s);

}  // namespace orvane
