#pragma once
// The numbers of new objects reserved in a run, one after the other: a
// tool's sheets, each page followed by its content stream. They are held
// as a run of a step (where they start, the step and how many there are),
// and each is worked out when asked for: a table of them would grow by 32
// bytes a sheet, before any sheet is written.

#include <cstddef>
#include <cstdint>

#include "base/step_runs.h"
#include "pdf/lexer.h"

namespace orvane::pdf {

// Numbers `first`, `first + step`, ... (`size()` of them), each a
// reference of generation 0.
class reference_run {
public:
    constexpr reference_run() = default;
    constexpr reference_run(std::int64_t first, std::int64_t step, std::size_t count)
        : numbers_{first, step, count} {}
    constexpr reference operator[](std::size_t k) const { return {numbers_[k], 0}; }
    constexpr std::int64_t first() const { return numbers_.first; }
    constexpr std::int64_t step() const { return numbers_.step; }
    constexpr std::size_t size() const { return numbers_.size(); }
    constexpr bool empty() const { return numbers_.empty(); }
    // The object numbers alone.
    constexpr const base::step_run& numbers() const { return numbers_; }

private:
    base::step_run numbers_;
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
