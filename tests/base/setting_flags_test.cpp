/*
 * Checks how on/off settings and the current date are turned into text. A flag written as "1" or
 * "0" must read back as the same flag. The date function takes its time from a clock port, so a
 * stopped clock passed in fixes the expected text.
 */
#include <ctime>
#include <gtest/gtest.h>

#include "base/ports.h"
#include "base/setting_flags.h"

namespace orvane::base {

namespace {

// A clock stopped at noon of a local date, so the date text does not depend
// on the machine's time zone.
class fixed_clock final : public base::clock_port {
public:
    fixed_clock(int year, int month, int day) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so 2024, 3, 5 is stored as 124, 2, 5.
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = 12;
        // A negative value has mktime work out whether daylight saving holds on that date.
        t.tm_isdst = -1;
        at_ = std::chrono::system_clock::from_time_t(std::mktime(&t));
    }
    std::chrono::system_clock::time_point now() const override { return at_; }

private:
    std::chrono::system_clock::time_point at_;
};

}  // namespace

TEST(one_zero, writes_what_true_false_reads_back) {
    EXPECT_EQ(one_zero(true), "1");
    EXPECT_EQ(one_zero(false), "0");
    EXPECT_TRUE(true_false(one_zero(true)));
    EXPECT_FALSE(true_false(one_zero(false)));
}

TEST(true_false, is_true_only_for_the_number_one) {
    struct row {
        const char* value;
        bool expected;
    };
    // The whole text must be a number equal to 1: "01" and "1.0" pass, "1abc" fails on its tail.
    const row rows[] = {
        {"1", true},   {" 1 ", true},  {"01", true},     {"1.0", true},   {"+1", true},
        {"0", false},  {"", false},    {"yes", false},   {"1abc", false}, {"2", false},
        {"-1", false}, {"1.5", false}, {"1.0.0", false}, {"1-", false},   {"true", false},
    };
    for (const auto& r : rows) EXPECT_EQ(true_false(r.value), r.expected) << '"' << r.value << '"';
}

TEST(current_date_string, writes_day_month_year_with_zeros) {
    struct row {
        int year, month, day;
        const char* expected;
    };
    const row rows[] = {
        {2024, 3, 5, "05-03-2024"},
        {2025, 12, 31, "31-12-2025"},
        {2026, 1, 1, "01-01-2026"},
        {2024, 2, 29, "29-02-2024"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(current_date_string(fixed_clock(r.year, r.month, r.day)), r.expected);
}

}  // namespace orvane::base
