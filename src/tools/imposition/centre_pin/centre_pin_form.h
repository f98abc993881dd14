#pragma once
// The centre-pin form as its window keeps it: the settings plus what the
// form shows beside them (the book kind, enabled and shown controls), and the
// option rules that keep them consistent. The window and a replayed step
// change the form only through these operations, so a change runs the same
// rules whoever makes it.
//
// Each operation acts only when the value actually changes, as a control
// raises nothing when set to the value it already holds; a rule that changes
// another option runs that option's rule at once, nested inside its own.

#include <functional>
#include <string>
#include <string_view>

#include "frame/settings_table.h"
#include "geometry/units.h"
#include "tools/imposition/centre_pin/centre_pin_settings.h"

namespace orvane {

inline constexpr std::string_view saddle_stitch_caption = "SADDLE STITCH";
inline constexpr std::string_view section_sewed_caption = "SECTION SEWED";

struct centre_pin_view {
    std::string book_kind{saddle_stitch_caption};         // Label13
    std::string odd_sec_caption = "section before last";  // Label23
    bool min_pages_enabled = false;
    bool odd_sec_no_enabled = false;
    bool custom_sec_enabled = true;
    bool marker_group_shown = false;  // sec_mark, its unit, sm_width, Label17, colour
    bool last_rotate_enabled = false;
    bool centre_bleed_enabled = false;
    bool creep_scale_enabled = false;
    bool notes_shown = false;  // the note fields and their labels

    bool operator==(const centre_pin_view&) const = default;
};

class centre_pin_form {
public:
    // The value of a colour popup's "Custom" row: the window asks in the CMYK
    // dialog; during replay and without a window it is empty.
    using custom_color = std::function<std::string()>;

    centre_pin_form(centre_pin_settings& s, centre_pin_view& v, geometry::unit u, custom_color custom = {});

    // The window's opening: Hor, Last Page Rotate off and locked, bleed and
    // creep emptied (their rules lock Centre and Scale), Auto blanks off.
    void open();

    void set_sec_pages(std::string v);
    void set_custom_sec(std::string v);
    void set_min_pages(std::string v);
    void set_odd_sec_no(std::string v);
    // Selects or clears one member of the Hor/Ver pair; selecting one clears
    // the other. Members beyond the second do not exist and are ignored.
    void set_hor_member(int member, bool selected);
    void set_last_rotate(bool on);
    void set_auto_blanks(bool on);
    void set_bleed(std::string v);
    void set_thick(std::string v);
    void set_extra(std::string v);
    void set_desc(std::string v);
    // Colour popups: a row outside 0 to 11 is ignored.
    void set_cut_color(int row);
    void set_ecut_color(int row);
    void set_scut_color(int row);

    // A replayed settings line, item by item in the line's order.
    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<centre_pin_settings, centre_pin_form>& table();

private:
    void sec_pages_changed();
    void custom_sec_changed();
    void min_pages_changed();
    void hor_changed();
    void show_marker_group(bool shown);
    std::string color_text(int row) const;

    centre_pin_settings& s_;
    centre_pin_view& v_;
    geometry::unit u_;
    custom_color custom_;
};

}  // namespace orvane
