#pragma once
// The single-copy form as its window keeps it: the settings the writers read,
// plus what the form shows beside them (which fields are locked, three
// captions), and the option rules that keep them consistent. The window and
// a replayed script step change the form only through these operations, so
// a change runs the same rules whoever makes it.
//
// Each operation acts only when the value actually changes, as a control
// raises nothing when set to the value it already holds; a rule that changes
// another option runs that option's rule at once, nested inside its own.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/settings_table.h"
#include "geometry/units.h"
#include "tools/imposition/sheet_set_form.h"
#include "tools/imposition/single_copy/single_copy_settings.h"

namespace orvane {

// What the form shows that the writers never read.
struct single_copy_view {
    bool margins_enabled = true;  // xg, yg, left_margin, top_margin
    bool inner_enabled = true;
    bool direction_enabled = true;  // "Text Direction" and both hor_ver buttons
    bool cut_stack_enabled = true;
    bool page_wise_enabled = true;
    std::string auto_rotate_caption = "Auto Rotate";
    std::string scale_caption = "mm";     // unit label beside the scale fields
    std::string pages_caption = "pages";  // beside the hidden page count

    bool operator==(const single_copy_view&) const = default;
};

// The named sheet sets (defaults.txt groups of type "sheet"), parallel lists
// of names and their lines joined by CR.
struct sheet_sets {
    const std::vector<std::string>* names = nullptr;
    const std::vector<std::string>* values = nullptr;
};

class single_copy_form : public sheet_set_form<single_copy_form, single_copy_settings, single_copy_view> {
public:
    single_copy_form(single_copy_settings& s, single_copy_view& v, geometry::unit u, sheet_sets sets = {},
                     custom_color custom = {});

    // The window's opening: the starting values, the first named sheet set
    // (or "Custom"), no job or background colour, the unit caption.
    void open();

    // The sheet-set popup: 0 "Custom", then the named sets; a row that is no
    // row of the popup is ignored.
    void select_set(int row);

    void set_centre_page(bool on);
    void set_equal_margins(bool on);
    void set_duplex(bool on);
    void set_cut_marks(bool on);
    void set_layout(std::string v);
    void set_repeat(bool on);
    void set_percent(bool on);
    void set_cut_color(int row);
    void set_no_pg(std::string v);
    void set_fit_page(bool on);
    void set_page_number(bool on);
    void set_back_color(std::string_view name);

    // A replayed settings line, item by item in the line's order.
    void apply_line(std::string_view line, const std::function<std::string(std::string_view)>& decode = {});

    // Every setting with its script key, kind and place in the step.
    static const scripts::settings_table<single_copy_settings, single_copy_form>& table();
};

}  // namespace orvane
