#pragma once
// Yes/no settings as the one-character texts the settings files store, and
// today's date as the text of the "[date]" field of description texts.

#include <functional>
#include <string>
#include <string_view>

namespace orvane::base {

class clock_port;

// "1" for true, "0" for false.
std::string one_zero(bool value);

// True when the stored value is the number 1 ("1", also " 1", "01", "1.0");
// false for "0", the empty text, "yes", "1abc" and anything else.
bool true_false(std::string_view value);

// A radio group's stored value ("0,1,0"): calls `select` with the index of
// each of the first `members` comma-separated elements that reads as 1, in
// order, so each selection runs the group's rule as a click would.
void select_members(std::string_view value, int members, const std::function<void(int member)>& select);

// The clock's current date in local time as day-month-year, each padded with
// zeros: "05-03-2024". Always this order, whatever the system's settings.
std::string current_date_string(const clock_port& clock);

}  // namespace orvane::base
