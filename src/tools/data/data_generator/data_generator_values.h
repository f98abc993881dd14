#pragma once
// The values of a number data file: sequential numbers after the digit
// mask, and the value generator's random numbers, numbers of distinct
// digits, and codes of digits and capitals.

#include <cstdint>
#include <optional>
#include <string>

#include "base/ports.h"
#include "tools/data/data_generator/data_generator_settings.h"

namespace orvane::tools {

// A whole number written with at least `digits` digits, padded on the left
// with "0"; a longer number keeps all its digits, a negative one its sign
// before the padding.
std::string format_number(std::int64_t number, int digits);

enum class value_mode { random_number, unique_digit, alphanumeric };

class value_generator {
public:
    // The generator of a run: the mode and digit count N from the settings;
    // in the random-number mode the range from the start number to N nines.
    explicit value_generator(const data_generator_settings& s);

    value_mode mode() const { return mode_; }
    int digits() const { return digits_; }
    std::int64_t low() const { return low_; }
    std::int64_t high() const { return high_; }

    // How many different values the generator can give, up to a cap far
    // above any record count.
    std::uint64_t distinct_values() const;

    // One value.
    std::string next(base::random_source& random) const;

private:
    value_mode mode_;
    int digits_ = 0;
    bool unique_chars_ = false;
    std::int64_t low_ = 0;
    std::int64_t high_ = 0;
};

}  // namespace orvane::tools
