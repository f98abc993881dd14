#pragma once
// The resize tool's settings: the margin or size fields, the size mode
// boxes, the anchor, the bleed and crop boxes, the fill colour and the page
// choice as one plain value; the interlocks that keep them consistent (each
// handler runs the handlers of the controls it sets, as a user's change
// would); the crop margins file; and the settings line of the script step.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ports.h"
#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/units.h"

namespace orvane {

// Members of the page choice, in their order in the settings line.
enum class resize_sides { odd = 0, even = 1, all = 2, selected = 3 };

// How the new size is found. The mode follows from the boxes alone: with
// Set Size unticked the fields are margins whatever Maximum or Minimum,
// hidden then, still hold.
enum class resize_mode { margins = 0, typed = 1, largest = 2, smallest = 3 };

struct resize_settings {
    bool as_bleed = false;   // "Extend as Bleed"
    bool set_size = false;   // "Set Size"
    bool max = false;        // "Maximum"
    bool min = false;        // "Minimum"
    bool crop_size = false;  // "Crop Size": hidden and disabled in the window
    // Margins in the preferred unit, or "max" or "min"; leftm and rightm
    // are the size under Set Size.
    geometry::held_length topm, leftm, rightm, bottomm;
    int fill_color_picker = 0;
    std::string fill_col = "0 0 0 1";
    int anchor = 4;  // 0 top left .. 8 bottom right, row by row
    resize_sides sides = resize_sides::all;
    std::string pg_no;

    // What the window shows; the settings line carries none of it.
    bool size_layout = false;   // Width/Height captions, anchors, Maximum and Minimum shown
    bool sizes_enabled = true;  // leftm and rightm; false under Maximum or Minimum
    bool fill_shown = true;
    bool pg_no_shown = true;

    resize_mode mode() const {
        if (!set_size) return resize_mode::margins;
        if (max) return resize_mode::largest;
        if (min) return resize_mode::smallest;
        return resize_mode::typed;
    }

    bool operator==(const resize_settings&) const = default;
};

// The crop margins file: its first line, or nullopt when it is missing or
// cannot be read.
std::optional<std::string> read_crop_line(const std::filesystem::path& file);

// What the interlocks ask of their surroundings.
struct resize_ports {
    // The CMYK text of a popup row; without it a row gives its named colour
    // and "Custom" the empty text, as during a replay.
    std::function<std::string(int row)> color_value;
    // The crop margins file's first line (see read_crop_line).
    std::function<std::optional<std::string>()> crop_line;
    base::user_port* user = nullptr;
};

class resize_form {
public:
    resize_form(resize_settings& s, geometry::unit u, resize_ports p = {});

    // The window's opening: All Pages, no bleed (White fill), margins layout.
    void open();

    void set_as_bleed(bool ticked);
    void set_set_size(bool ticked);
    void set_max(bool ticked);
    void set_min(bool ticked);
    void set_crop(bool ticked);
    // A margin field's text, converted when it ends in a unit; "max" and
    // "min" stay as they are.
    void set_topm(std::string text) { s_.topm = field_text(std::move(text)); }
    void set_leftm(std::string text) { s_.leftm = field_text(std::move(text)); }
    void set_rightm(std::string text) { s_.rightm = field_text(std::move(text)); }
    void set_bottomm(std::string text) { s_.bottomm = field_text(std::move(text)); }
    // Return in a margin field: its text into the other three.
    enum class margin { top, left, right, bottom };
    void copy_margin(margin from);
    void set_fill_row(int row);
    void set_fill_col(std::string text) { s_.fill_col = std::move(text); }
    void set_anchor(int member);
    void set_sides(resize_sides member);
    void set_pg_no(std::string text);

    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<resize_settings, resize_form>& table();

private:
    geometry::held_length field_text(std::string text) const;

    resize_settings& s_;
    geometry::unit unit_;
    resize_ports ports_;
};

// The crop line's four items (left, top, right, bottom by position), each
// value the text after its first "~" up to a second "~"; missing ones empty.
struct crop_margins {
    std::string left, top, right, bottom;
};
crop_margins parse_crop_line(std::string_view line);

std::string resize_settings_line(const resize_settings& s);
void write_resize_step(base::line_writer& script, const resize_settings& s);

}  // namespace orvane
