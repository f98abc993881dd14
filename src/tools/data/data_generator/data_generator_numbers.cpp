#include "tools/data/data_generator/data_generator_numbers.h"

#include <unordered_set>

#include "base/limits.h"
#include "base/list_text.h"
#include "data_files/data_file.h"
#include "tools/data/data_generator/data_generator_values.h"

namespace orvane::tools {

namespace {

bool random_mode(const data_generator_settings& s) { return s.random_numbers || s.random_alpha; }

std::string too_few_values(std::uint64_t distinct) {
    return "Unique values: only " +
           base::counted(static_cast<std::int64_t>(distinct), "different value", "different values") +
           " can be made.";
}

// Each character of the record in a field of its own. A character is a
// whole UTF-8 sequence, so a prefix outside ASCII is not cut into bytes.
std::string digit_columns(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead >= 0xF0) {
            len = 4;
        } else if (lead >= 0xE0) {
            len = 3;
        } else if (lead >= 0xC0) {
            len = 2;
        }
        len = std::min(len, text.size() - at);
        if (at > 0) out.push_back('\t');
        out.append(text.substr(at, len));
        at += len;
    }
    return out;
}

}  // namespace

std::optional<std::string> check_generate_data(const data_generator_settings& s) {
    if (auto refused = count_refusal({{"Start Number", s.start_num},
                                      {"Digits", s.no_digits},
                                      // Numbers are left out, never taken back.
                                      {"Skip", s.skip, geometry::zero_or_more},
                                      {"Every", s.every},
                                      {"Count", s.num_count}}))
        return refused;
    const std::int64_t digits = whole_value(s.no_digits);
    if (digits < 1) return "Number of digits not specified.";
    if (digits > base::limits::max_value_digits) {
        return "Digits can be at most " + std::to_string(base::limits::max_value_digits) + ".";
    }
    if (!s.add_column && whole_value(s.num_count) > base::limits::max_data_records) {
        return "Count can be at most " + std::to_string(base::limits::max_data_records) + ".";
    }
    if (!random_mode(s)) return std::nullopt;
    const value_generator values(s);
    switch (values.mode()) {
        case value_mode::random_number:
            if (digits > base::limits::max_random_number_digits) {
                return "Random numbers can have at most " +
                       std::to_string(base::limits::max_random_number_digits) + " digits.";
            }
            if (values.distinct_values() == 0)
                return "The start number is larger than the largest number of the digits.";
            break;
        case value_mode::unique_digit:
            if (digits > base::limits::max_unique_digit_digits) {
                return "Unique digits allow at most " +
                       std::to_string(base::limits::max_unique_digit_digits) + " digits.";
            }
            break;
        case value_mode::alphanumeric:
            if (s.unique_digits && digits > base::limits::max_unique_alphanumeric_digits) {
                return "Unique digits allow at most " +
                       std::to_string(base::limits::max_unique_alphanumeric_digits) + " digits and letters.";
            }
            break;
    }
    if (s.unique && !s.add_column) {
        const std::int64_t count = whole_value(s.num_count);
        if (count > 0 && static_cast<std::uint64_t>(count) > values.distinct_values()) {
            return too_few_values(values.distinct_values());
        }
    }
    return std::nullopt;
}

std::string generate_data(const data_generator_settings& s, const std::filesystem::path& output,
                          base::user_port& /*user*/, base::random_source& random) {
    if (auto refused = check_generate_data(s)) return *refused;
    const int digits = static_cast<int>(whole_value(s.no_digits));

    // Add Column reads the chosen file while its new version is written
    // beside it; the new version replaces it only when complete.
    data_files::line_source existing;
    if (s.add_column) {
        const base::io_status opened = existing.open(output);
        if (!opened.ok) return data_files::read_error(output, opened);
    }
    data_files::data_writer out(output);
    if (s.add_rows) {
        const base::io_status copied = data_files::copy_bytes(output, out);
        if (!copied.ok) return data_files::read_error(output, copied);
        out.end_line();
    }
    std::string line;
    if (!s.field_name.empty()) {
        if (s.add_column) {
            existing.read_line(line);
            out.heading(line + "\t" + s.field_name);
        } else {
            out.heading(s.field_name);
        }
    }

    auto record = [&](const std::string& value) {
        std::string text = s.num_prefix + value + s.num_suffix;
        if (s.add_column) {
            existing.read_line(line);
            out.line(line + "\t" + text);
        } else if (s.digit_column) {
            out.line(digit_columns(text));
        } else {
            out.line(text);
        }
    };
    // With Add Column the existing lines set the count: at least one record,
    // and one for every line after the heading.
    const std::int64_t count =
        s.add_column ? std::numeric_limits<std::int64_t>::max() : whole_value(s.num_count);
    auto more = [&](std::int64_t k) { return s.add_column ? (k == 1 || !existing.at_end()) : k <= count; };

    if (!random_mode(s)) {
        std::int64_t current = whole_value(s.start_num) - 1;
        std::int64_t every_counter = 0;
        const std::int64_t every = whole_value(s.every);
        const std::int64_t skip = whole_value(s.skip);
        for (std::int64_t k = 1; more(k); ++k) {
            current += 1;
            every_counter += 1;
            if (every_counter > every) {
                current += skip;
                every_counter = 1;
            }
            // Each step adds at most 1 + 10^18 to a number within 10^18, so
            // the check comes before anything can overflow.
            if (current > base::limits::max_sequential_number ||
                current < -base::limits::max_sequential_number) {
                out.abandon();
                return "The numbers grow too large: no data file was written.";
            }
            record(format_number(current, digits));
        }
    } else {
        const value_generator values(s);
        const std::uint64_t distinct = values.distinct_values();
        std::unordered_set<std::string> drawn;
        for (std::int64_t k = 1; more(k); ++k) {
            std::string value = values.next(random);
            if (s.unique) {
                // Add Column learns its count only from the file.
                if (drawn.size() >= distinct) {
                    out.abandon();
                    return too_few_values(distinct);
                }
                while (!drawn.insert(value).second) value = values.next(random);
            }
            record(value);
        }
    }

    if (s.add_column && !existing.status().ok) {
        out.abandon();
        return data_files::read_error(output, existing.status());
    }
    existing.close();
    const base::io_status written = out.commit();
    if (!written.ok) return data_files::write_error(output, written);
    return "Data file " + output.filename().string() + " created.";
}

}  // namespace orvane::tools
