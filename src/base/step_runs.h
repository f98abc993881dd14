#pragma once
// A long list of numbers that mostly step on by a few fixed amounts (the
// kids of a page tree, numbered a sheet and its content at a time): held
// as runs, each its first number, its step and where it starts in the
// list, a run's second number setting its step. A list that never steps
// alike holds a run a number. `step_run` is one such run on its own: a
// tool's sheets, numbered in turn, held as nothing more.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <tuple>
#include <utility>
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

// Entries of several numbers that step on together, each by a step of its
// own (the places of a page: a sheet, a form and a look, where the tiles
// of one page step a sheet and a look on and the copies of pages a sheet
// and a form): held as runs, each its first entry, where it starts in the
// list and a step a number, at most as wide as `Step`. A run's second
// entry sets its steps; a step past `Step` starts a run of its own. The
// entries' places in the list are counted in 32 bits, so that a run of
// two 64-bit numbers and a 32-bit one with three 16-bit steps takes 32
// bytes. In pieces: a long list grows by a piece, never by a copy of the
// whole beside the whole.
template <typename Step, typename... Values>
class joint_step_runs {
public:
    using entry = std::tuple<Values...>;
    static constexpr std::size_t numbers = sizeof...(Values);

    // False, with nothing held, once the list holds as many entries as 32
    // bits count.
    bool push_back(const entry& e) {
        if (count_ == std::numeric_limits<std::uint32_t>::max()) return false;
        const auto at = static_cast<std::uint32_t>(count_++);
        if (!runs_.empty() && joins(runs_.back(), e, at)) return true;
        runs_.push_back({std::tuple_cat(e, std::tuple<std::uint32_t>(at)), {}});
        return true;
    }
    entry operator[](std::size_t k) const {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), k,
                                            [](std::size_t at, const run& r) { return at < start_of(r); });
        const run& r = *(after - 1);
        const auto on = static_cast<std::int64_t>(k - start_of(r));
        return read(r, on, std::make_index_sequence<numbers>());
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // How many runs hold the list.
    std::size_t runs() const { return runs_.size(); }
    // The bytes one run takes.
    static constexpr std::size_t run_bytes() { return sizeof(run); }

private:
    struct run {
        // The run's first entry, then where it starts in the list.
        std::tuple<Values..., std::uint32_t> first;
        std::array<Step, numbers> steps;
    };
    static std::size_t start_of(const run& r) { return std::get<numbers>(r.first); }

    template <std::size_t... I>
    static entry read(const run& r, std::int64_t on, std::index_sequence<I...>) {
        return entry{static_cast<Values>(static_cast<std::int64_t>(std::get<I>(r.first)) +
                                         on * static_cast<std::int64_t>(r.steps[I]))...};
    }

    // Entry `e`, at `at`, taken into run `r` where it keeps the run's steps
    // (or, as its second entry, sets them within `Step`).
    bool joins(run& r, const entry& e, std::uint32_t at) const {
        const auto on = static_cast<std::int64_t>(at - start_of(r));
        std::array<std::int64_t, numbers> steps{};
        if (!differences(r, e, steps, std::make_index_sequence<numbers>())) return false;
        if (on == 1) {
            for (const std::int64_t step : steps)
                if (step < std::numeric_limits<Step>::min() || step > std::numeric_limits<Step>::max())
                    return false;
            for (std::size_t i = 0; i < numbers; ++i) r.steps[i] = static_cast<Step>(steps[i]);
            return true;
        }
        for (std::size_t i = 0; i < numbers; ++i)
            if (steps[i] % on != 0 || steps[i] / on != r.steps[i]) return false;
        return true;
    }
    // How far each number of `e` stands from the run's first; false where
    // that does not fit in 64 bits.
    template <std::size_t... I>
    static bool differences(const run& r, const entry& e, std::array<std::int64_t, numbers>& into,
                            std::index_sequence<I...>) {
        return (!__builtin_sub_overflow(static_cast<std::int64_t>(std::get<I>(e)),
                                        static_cast<std::int64_t>(std::get<I>(r.first)), &into[I]) &&
                ...);
    }

    std::deque<run> runs_;
    std::size_t count_ = 0;
};

// A long list of 32-bit numbers of which some stretches step on by a fixed
// amount and the rest keep no step (the places a join takes its pages
// from: every page in turn, or a list typed by hand): the stretches in
// step held as runs of 20 bytes, the numbers out of step flat at 4 bytes
// each, so that no shape takes more than 4 bytes a number. A stretch is
// held as a run once it is `run_length` long, where a run takes less than
// its numbers would flat. The list holds fewer numbers than 32 bits count.
class flat_step_runs {
public:
    static constexpr std::size_t run_length = 6;

    void push_back(std::uint32_t value) {
        if (!runs_.empty() && flat_.size() == runs_.back().flat_before) {
            run& last = runs_.back();
            if (static_cast<std::int64_t>(value) ==
                last.value + static_cast<std::int64_t>(last.count) * last.step) {
                ++last.count;
                ++count_;
                return;
            }
        }
        if (tail_ == 0) {
            tail_ = 1;
        } else {
            const std::int64_t step = static_cast<std::int64_t>(value) - flat_.back();
            if (tail_ > 1 && step == tail_step_) {
                ++tail_;
            } else if (step >= std::numeric_limits<std::int32_t>::min() &&
                       step <= std::numeric_limits<std::int32_t>::max()) {
                tail_ = 2;
                tail_step_ = step;
            } else {
                tail_ = 1;
            }
        }
        flat_.push_back(value);
        ++count_;
        if (tail_ < run_length) return;
        const std::size_t from = flat_.size() - run_length;
        runs_.push_back({static_cast<std::uint32_t>(count_ - run_length), static_cast<std::uint32_t>(from),
                         static_cast<std::uint32_t>(run_length), flat_[from],
                         static_cast<std::int32_t>(tail_step_)});
        flat_.resize(from);
        tail_ = 0;
    }
    std::uint32_t operator[](std::size_t k) const {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), k,
                                            [](std::size_t at, const run& r) { return at < r.start; });
        if (after == runs_.begin()) return flat_[k];
        const run& r = *(after - 1);
        const std::size_t on = k - r.start;
        if (on < r.count) return static_cast<std::uint32_t>(r.value + static_cast<std::int64_t>(on) * r.step);
        return flat_[r.flat_before + on - r.count];
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // How many runs, and how many numbers held flat.
    std::size_t runs() const { return runs_.size(); }
    std::size_t flat() const { return flat_.size(); }
    // The bytes one run takes.
    static constexpr std::size_t run_bytes() { return sizeof(run); }
    void clear() {
        std::vector<run>().swap(runs_);
        std::vector<std::uint32_t>().swap(flat_);
        count_ = tail_ = 0;
        tail_step_ = 0;
    }

private:
    // From entry `start` on, `count` numbers: value, value + step, ...;
    // `flat_before` numbers of the list before it are held flat.
    struct run {
        std::uint32_t start = 0, flat_before = 0, count = 0, value = 0;
        std::int32_t step = 0;
    };
    std::vector<run> runs_;
    std::vector<std::uint32_t> flat_;
    std::size_t count_ = 0;
    // How many of the last numbers held flat step on by `tail_step_` (the
    // last alone: 1; none held flat since the last run: 0).
    std::size_t tail_ = 0;
    std::int64_t tail_step_ = 0;
};

}  // namespace orvane::base
