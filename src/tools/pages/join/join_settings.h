#pragma once
// The join tool's settings: every option of its form as one plain value,
// the interlocks between the grouping boxes (each handler runs the handlers
// of the boxes it changes, as a user's change would), and the settings line
// of its script step.

#include <functional>
#include <string>
#include <string_view>

#include "base/text_streams.h"
#include "frame/settings_table.h"

namespace orvane {

// The layout of the pages of a group on their joined page.
enum class join_layout { horizontal = 0, vertical = 1, merge = 2 };

struct join_settings {
    geometry::held_count_or_list jpages;  // a count, or groups of page numbers
    bool left_right = false;              // two pages a sheet, in alternating order
    bool right_left = false;
    bool facing = false;          // "Facing Pages"
    bool cover = false;           // "Cover included"
    bool constant_start = false;  // "Join last page before each page"
    bool constant_end = false;    // "Join last page after each page"
    bool template_oe = false;     // "Merge last two pages as background (Odd / Even)"
    bool template_oe_f = false;   // ... "as foreground"
    bool template_bg = false;     // "Merge last page as background" (key "template")
    bool template_f = false;      // ... "as foreground"
    std::string mpages;           // the joined pages the last page is merged with
    join_layout hor_ver = join_layout::horizontal;
    geometry::held_length gutter = "0";  // preferred unit
    geometry::held_length bleed = "0";   // preferred unit
    bool cut_marks = false;

    // What the window shows; the settings line carries none of it.
    bool jpages_enabled = true;
    // Every control but the file field is enabled when the window opens.
    bool cover_enabled = true;
    bool mpages_shown = false;

    bool operator==(const join_settings&) const = default;
};

class join_form {
public:
    // `u`: the unit a length typed without a unit's name is read in.
    explicit join_form(join_settings& s, geometry::unit u = geometry::unit::mm) : s_(s), unit_(u) {}

    void set_jpages(std::string text) { s_.jpages = std::move(text); }
    void set_left_right(bool ticked);
    void set_right_left(bool ticked);
    void set_facing(bool ticked);
    void set_cover(bool ticked) { s_.cover = ticked; }
    void set_constant_start(bool ticked);
    void set_constant_end(bool ticked);
    void set_template_oe(bool ticked);
    void set_template_oe_f(bool ticked);
    void set_template(bool ticked);
    void set_template_f(bool ticked);
    void set_mpages(std::string text) { s_.mpages = std::move(text); }
    void set_hor_ver(join_layout layout) { s_.hor_ver = layout; }
    void set_gutter(std::string text) { s_.gutter = geometry::held_length::typed(std::move(text), unit_); }
    void set_bleed(std::string text) { s_.bleed = geometry::held_length::typed(std::move(text), unit_); }
    void set_cut_marks(bool ticked) { s_.cut_marks = ticked; }

    // Applies a settings line item by item, each through its control's
    // handler, after `decode` (script variables) has passed over the value.
    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<join_settings, join_form>& table();

private:
    void template_unticked();
    void constant_ticked(bool start);
    void template_oe_ticked(bool foreground);

    join_settings& s_;
    geometry::unit unit_;
};

// The captions of the two page-order boxes for a layout.
std::pair<std::string, std::string> join_order_captions(join_layout layout);

std::string join_settings_line(const join_settings& s);
void write_join_step(base::line_writer& script, const join_settings& s);

}  // namespace orvane
