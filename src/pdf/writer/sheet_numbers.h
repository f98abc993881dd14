#pragma once
// The numbers of new objects reserved in a run, one after the other: a
// tool's sheets, each page followed by its content stream. They are held
// as where they start and how many there are, and each is worked out when
// asked for: a long file's tool makes a million sheets, whose numbers
// would otherwise fill a table 32 bytes a sheet before any is written.

#include <cstddef>
#include <cstdint>

#include "pdf/lexer.h"

namespace orvane::pdf {

// Numbers `first`, `first + step`, ... (`size()` of them), each a
// reference of generation 0.
class reference_run {
public:
    constexpr reference_run() = default;
    constexpr reference_run(std::int64_t first, std::int64_t step, std::size_t count)
        : first_(first), step_(step), count_(count) {}
    constexpr reference operator[](std::size_t k) const {
        return {first_ + step_ * static_cast<std::int64_t>(k), 0};
    }
    constexpr std::int64_t first() const { return first_; }
    constexpr std::int64_t step() const { return step_; }
    constexpr std::size_t size() const { return count_; }
    constexpr bool empty() const { return count_ == 0; }

private:
    std::int64_t first_ = 0;
    std::int64_t step_ = 1;
    std::size_t count_ = 0;
};

// Numbers for sheets written in turn from `first`: sheet k's page is
// pages[k], `first + 2k`, and its content stream contents[k], the number
// after it.
struct sheet_numbers {
    reference_run pages, contents;

    static constexpr sheet_numbers from(std::int64_t first, std::size_t count) {
        return {{first, 2, count}, {first + 1, 2, count}};
    }
};

}  // namespace orvane::pdf
