#pragma once
// The data generator's settings: the texts and ticks of its window, with
// the window's starting values, and the option rules that keep the number
// options consistent. The tool takes no part in scripts, so the settings
// have no settings line; the window is their only home.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "frame/tool_run.h"
#include "geometry/held_number.h"
#include "geometry/length.h"

namespace orvane::tools {

// The data generator's place in the tool frame: of the frame only the HELP
// button and the notice label; it reads no PDF file and records no step.
tool_description data_generator_tool_description();

struct data_generator_settings {
    // Number generation.
    // The counts, each read whole when the text comes in; every run refuses
    // one that is no whole number by name first (count_refusal). The start
    // number's text keeps its leading zeros for the digit count.
    geometry::held_count start_num = "1";
    geometry::held_count no_digits;
    geometry::held_count skip = "0";
    geometry::held_count every = "1";
    std::string num_prefix;
    std::string num_suffix;
    geometry::held_count num_count;
    std::string field_name;
    bool random_numbers = false;
    bool random_alpha = false;
    bool unique = false;
    bool unique_digits = false;
    bool add_column = false;
    bool add_rows = false;
    bool digit_column = false;
    // File utilities.
    geometry::held_count per_file = "1";
    bool include_start = false;
    geometry::held_count cards_page = "1";
    geometry::held_count pages_set = "1";
    bool page_wise = false;
    bool blanks = false;
    // Set codes.
    geometry::held_count pages_per_set;
    geometry::held_count sets_per_file;
};

// Every count of the settings with the caption its window gives it and its
// refusal names: the declaration the census of held numbers checks the
// settings type against, as a tool's table declares its rows.
struct data_count_field {
    std::string_view caption;
    geometry::held_count data_generator_settings::*member;
};
inline constexpr data_count_field data_generator_counts[] = {
    {"Start Number", &data_generator_settings::start_num},
    {"Digits", &data_generator_settings::no_digits},
    {"Skip", &data_generator_settings::skip},
    {"Every", &data_generator_settings::every},
    {"Count", &data_generator_settings::num_count},
    {"Cards / File", &data_generator_settings::per_file},
    {"Cards / Page", &data_generator_settings::cards_page},
    {"Pages / Set", &data_generator_settings::pages_set},
    {"Pages / Set", &data_generator_settings::pages_per_set},
    {"Sets / File", &data_generator_settings::sets_per_file},
};

// What the option rules show, hide, enable and disable. Every control not
// named here is always shown and enabled.
struct data_generator_states {
    bool skip_enabled = true;
    bool every_shown = true;  // the Every field and its label
    bool num_count_enabled = true;
    bool random_numbers_enabled = true;
    bool random_alpha_enabled = true;
    bool unique_shown = true;
    bool unique_enabled = true;
    bool unique_digits_shown = true;
    bool cards_page_enabled = true;
    bool pages_set_enabled = true;

    bool operator==(const data_generator_states&) const = default;
};

// A count as the tool reads it: its whole number (0 for an empty field or
// a text that is none, which the run has refused), held within +-10^18 so
// that no arithmetic on it overflows.
std::int64_t whole_value(const geometry::held_count& count);

// A count field as its refusal names it: its caption and its text. Each
// run then bounds the whole number with its own message ("Cards / Page
// "0" must be at least 1.").
struct data_count {
    data_count(std::string_view c, const geometry::held_count& count,
               geometry::length_allowance a = geometry::any_length)
        : caption(c), text(count.text()), allows(a) {}
    std::string_view caption;
    std::string_view text;
    // What the field takes beside a whole number above 0.
    geometry::length_allowance allows;
};
// "Cards / Page "2,5" is not a whole number." for the first count that is
// no whole number (or one its field does not allow); nothing when all read
// whole, so no run reads a count as the number it begins with.
std::optional<std::string> count_refusal(std::initializer_list<data_count> counts);
// A count read whole that is below 1, named with its text as every refusal
// names it: "Cards / File "0" must be at least 1.", "Cards / Page is empty.".
std::string below_one_refusal(data_count count);

// The number options with their rules. Every assignment runs the rule of
// the control it changes, also when the value is unchanged, and a rule's
// own assignments run their rules at once, in order.
class data_generator_form {
public:
    data_generator_settings values;
    data_generator_states states;

    // The assignments of the window's opening: start number "1", skip "0",
    // count "1", both random boxes unticked.
    void open();

    void set_start_num(std::string text);
    void set_skip(std::string text);
    void set_every(std::string text);
    void set_random_numbers(bool ticked);
    void set_random_alpha(bool ticked);
    void set_add_column(bool ticked);
    void set_add_rows(bool ticked);

private:
    void random_ticked(bool numbers, bool ticked);
    void every_rule();
};

}  // namespace orvane::tools
