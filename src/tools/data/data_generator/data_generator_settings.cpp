#include "tools/data/data_generator/data_generator_settings.h"

#include <cmath>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/length.h"
#include "geometry/number_text.h"

namespace orvane::tools {

tool_description data_generator_tool_description() {
    tool_description d;
    d.key = "data_generator";
    d.title = "Data Generator";
    d.help_key = "help_data_generator";
    d.intake = file_intake::none;
    d.has_file_field = false;
    d.has_progress = false;
    d.scriptable = false;
    return d;
}

std::int64_t whole_value(const geometry::held_count& count) {
    const double v = count.number();
    const auto bound = static_cast<double>(base::limits::max_sequential_number);
    if (!(v < bound)) return base::limits::max_sequential_number;
    if (!(v > -bound)) return -base::limits::max_sequential_number;
    return static_cast<std::int64_t>(v);
}

std::optional<std::string> count_refusal(std::initializer_list<data_count> counts) {
    for (const data_count& c : counts) {
        auto r = geometry::read_whole_number(c.caption, c.text, c.allows);
        if (!r.refusal.empty()) return std::move(r.refusal);
    }
    return std::nullopt;
}

std::string below_one_refusal(data_count count) {
    if (base::trim_blanks(count.text).empty()) return std::string(count.caption) + " is empty.";
    return geometry::field_and_typed(count.caption, count.text) + " must be at least 1.";
}

void data_generator_form::open() {
    set_start_num("1");
    set_skip("0");
    values.num_count = "1";
    set_random_numbers(false);
    set_random_alpha(false);
}

void data_generator_form::set_start_num(std::string text) {
    values.start_num = std::move(text);
    // The digit count follows the text as typed, blanks included, so that
    // "0007" keeps its leading zeros.
    values.no_digits = base::trim_blanks(values.start_num.text()).empty()
                           ? std::string()
                           : std::to_string(values.start_num.text().size());
}

void data_generator_form::random_ticked(bool numbers, bool ticked) {
    (numbers ? values.random_numbers : values.random_alpha) = ticked;
    if (ticked) {
        set_start_num("");
        values.no_digits = geometry::held_count();
        set_skip("0");
        states.skip_enabled = false;
        if (numbers) {
            set_random_alpha(false);
        } else {
            set_random_numbers(false);
        }
        states.unique_shown = true;
        states.unique_digits_shown = true;
    }
    if (!values.random_numbers && !values.random_alpha) {
        states.skip_enabled = true;
        // Hiding keeps the ticks: they show again with the next random box.
        states.unique_shown = false;
        states.unique_digits_shown = false;
    }
}

void data_generator_form::set_random_numbers(bool ticked) { random_ticked(true, ticked); }

void data_generator_form::set_random_alpha(bool ticked) { random_ticked(false, ticked); }

void data_generator_form::set_add_column(bool ticked) {
    values.add_column = ticked;
    if (ticked) {
        set_add_rows(false);
        values.num_count = geometry::held_count();
        states.num_count_enabled = false;
    } else {
        values.num_count = "1";
        states.num_count_enabled = true;
    }
}

void data_generator_form::set_add_rows(bool ticked) {
    values.add_rows = ticked;
    if (ticked) set_add_column(false);
}

void data_generator_form::every_rule() {
    if (values.every.number() > 0) {
        set_random_numbers(false);
        states.random_numbers_enabled = false;
        set_random_alpha(false);
        states.random_alpha_enabled = false;
        values.unique = false;
        states.unique_enabled = false;
        values.cards_page = "1";
        states.cards_page_enabled = false;
        states.pages_set_enabled = false;
    } else {
        states.random_numbers_enabled = true;
        states.random_alpha_enabled = true;
        states.unique_enabled = true;
        states.cards_page_enabled = true;
        states.pages_set_enabled = true;
    }
}

void data_generator_form::set_every(std::string text) {
    values.every = std::move(text);
    every_rule();
}

void data_generator_form::set_skip(std::string text) {
    values.skip = std::move(text);
    const bool skipping = values.skip.number() > 0;
    states.every_shown = skipping;
    set_every(skipping ? "1" : "0");
    every_rule();
}

}  // namespace orvane::tools
