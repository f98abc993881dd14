#pragma once
// The document pages tool's settings: the operation chosen out of nine and
// the few fields it takes, read from and written to the step "page" of a
// script. Choosing an operation resets the fields the way the window's
// interlock does, so a settings line read back leaves the same state as the
// window that recorded it.

#include <functional>
#include <string>
#include <string_view>

#include "frame/settings_table.h"

namespace orvane {

// The members of the operation group, by index.
enum class page_operation {
    select = 0,
    even = 1,
    odd = 2,
    reverse = 3,
    interleave = 4,
    remove = 5,  // "Delete Pages"
    split = 6,
    calendar = 7,
    separate = 8,
};
inline constexpr int page_operation_count = 9;

struct document_pages_settings {
    int even_odd = 0;                        // the chosen operation, 0 to 8
    std::string ex_pages;                    // page list, or the split text
    bool back = false;                       // "Include Back"
    bool last_page = false;                  // "Last Page"
    geometry::held_count inter_pages = "2";  // sections of an interleave
    bool check_pages = false;                // hidden; travels with the step only

    page_operation operation() const { return static_cast<page_operation>(even_odd); }
    bool operator==(const document_pages_settings&) const = default;
};

// The window's interlock for a member that becomes chosen (index 0 to 8):
// the page field is emptied, "Last Page" unticked, and per operation
// "Include Back" unticked (select, delete) or ticked (separate), and the
// sections reset to "2" (interleave). Other indices change nothing.
void choose_operation(document_pages_settings& s, int index);
// Ticking "Include Back" unticks "Last Page".
void set_back(document_pages_settings& s, bool ticked);

// The step's settings line:
// even_odd~1,0,0,0,0,0,0,0,0|ex_pages~...|back~0|last_page~0|inter_pages~2|check_pages~0
std::string document_pages_step_line(const document_pages_settings& s);
const scripts::settings_table<document_pages_settings, scripts::no_form>& document_pages_settings_table();
// Applies a settings line item by item, in its order, as a replay sets the
// window's controls: a member set to chosen runs the interlock when it was
// not chosen before; texts and boxes take their values after `decode`
// (script variables); the even_odd list is read as it stands.
void apply_document_pages_line(document_pages_settings& s, std::string_view line,
                               const std::function<std::string(std::string_view)>& decode);

}  // namespace orvane
