/*
 * Turns stored setting texts into booleans and back, and writes a clock's date as text.
 * select_members passes each piece of its list to true_false, so single flags and group members
 * are read by one rule. Malformed text reads as false and raises no error.
 */
#include "base/setting_flags.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "base/ports.h"
#include "base/text_compare.h"

namespace orvane::base {

std::string one_zero(bool value) { return value ? "1" : "0"; }

bool true_false(std::string_view value) {
    value = base::trim_blanks(value);
    if (value.empty()) return false;
    // The whole text must be the number, so "1abc" is not taken for 1.
    for (const char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-')) return false;
    const std::size_t signs = (value.front() == '+' || value.front() == '-') ? 1 : 0;
    // A sign may stand only in front: "+1" passes, "1-" and "+-1" do not.
    if (value.substr(signs).find_first_of("+-") != std::string_view::npos) return false;
    if (value.find('.') != value.rfind('.')) return false;
    // std::from_chars takes a leading minus but no plus.
    if (value.front() == '+') value.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc{} && end == value.data() + value.size() && number == 1;
}

void select_members(std::string_view value, int members, const std::function<void(int member)>& select) {
    std::size_t from = 0;
    for (int m = 0; m < members; ++m) {
        const std::size_t comma = value.find(',', from);
        const std::string_view piece =
            value.substr(from, comma == std::string_view::npos ? value.npos : comma - from);
        if (true_false(piece)) select(m);
        if (comma == std::string_view::npos) break;
        // An empty piece still uses up its index, so "0,,1" selects member 2; a list that ends
        // early leaves the remaining members unselected.
        from = comma + 1;
    }
}

std::string current_date_string(const clock_port& clock) {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock.now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const auto pad = [](int v, int width) {
        std::string s = std::to_string(v < 0 ? -v : v);
        if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
        return s;
    };
    // tm_mon counts from 0 and tm_year from 1900: March 2024 is held as 2 and 124.
    return pad(local.tm_mday, 2) + "-" + pad(local.tm_mon + 1, 2) + "-" + pad(local.tm_year + 1900, 4);
}

}  // namespace orvane::base
