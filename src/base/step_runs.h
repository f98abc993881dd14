#pragma once
// A long list of numbers that mostly step on by a few fixed amounts (the
// kids of a page tree, numbered a sheet and its content at a time): held
// as runs, each its first number, its step and where it starts in the
// list, a run's second number setting its step. A list that never steps
// alike holds a run a number. `step_run` is one such run on its own: a
// tool's sheets, numbered in turn, held as nothing more.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane::base {

// `count` numbers from `first` on by `step`, each worked out when asked for.
struct step_run {
    std::int64_t first = 0;
    std::int64_t step = 1;
    std::size_t count = 0;

    constexpr std::int64_t operator[](std::size_t k) const {
        return first + step * static_cast<std::int64_t>(k);
    }
    constexpr std::size_t size() const { return count; }
    constexpr bool empty() const { return count == 0; }
};

class step_runs {
public:
    void push_back(std::int64_t value) {
        if (!runs_.empty()) {
            run& last = runs_.back();
            const auto on = static_cast<std::int64_t>(count_ - last.first);
            std::int64_t step = 0;
            // A step that does not fit in a number starts a run of its own.
            if (!__builtin_sub_overflow(value, last.value, &step)) {
                if (on == 1) {
                    last.step = step;
                    ++count_;
                    return;
                }
                if (step % on == 0 && step / on == last.step) {
                    ++count_;
                    return;
                }
            }
        }
        runs_.push_back({value, 0, count_});
        ++count_;
    }
    // `count` numbers from `first` on by `step`, after those held.
    void push_run(std::int64_t first, std::int64_t step, std::size_t count) {
        if (count == 0) return;
        runs_.push_back({first, step, count_});
        count_ += count;
    }
    void push_run(const step_run& r) { push_run(r.first, r.step, r.count); }
    // Run k of those the list is held in, the numbers from where it starts
    // to where the next does.
    step_run run_at(std::size_t k) const {
        const run& r = runs_[k];
        const std::size_t end = k + 1 < runs_.size() ? runs_[k + 1].first : count_;
        return {r.value, r.step, end - r.first};
    }
    std::int64_t operator[](std::size_t k) const {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), k,
                                            [](std::size_t at, const run& r) { return at < r.first; });
        const run& r = *(after - 1);
        return r.value + static_cast<std::int64_t>(k - r.first) * r.step;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // How many runs hold the list.
    std::size_t runs() const { return runs_.size(); }
    std::vector<std::int64_t> to_vector() const {
        std::vector<std::int64_t> values;
        values.reserve(count_);
        for (std::size_t k = 0; k < count_; ++k) values.push_back((*this)[k]);
        return values;
    }
    void clear() {
        runs_.clear();
        count_ = 0;
    }
    void shrink_to_fit() { runs_.shrink_to_fit(); }

private:
    // From entry `first` on: value, value + step, ...
    struct run {
        std::int64_t value = 0, step = 0;
        std::size_t first = 0;
    };
    std::vector<run> runs_;
    std::size_t count_ = 0;
};

}  // namespace orvane::base
