#pragma once
// `Size` numbers (0: none given) kept as a line and a byte each: number k
// is `first` + `step` * k plus a small rest of its own either side of the
// line, kept as rest + rest_zero (0 standing for none). Numbers given in a
// run, or every so many (a tile's sheets each between two pages' objects),
// stay on one line at a byte a number. The first two numbers given lay the
// line, its step a guess that the rest's room either side makes up for (a
// number given between the two); a number that leaves the line, or comes
// before the first given, spells the whole group out in numbers of their
// own, which it stays.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvane::base {

template <typename Number, std::size_t Size>
class lined_numbers {
public:
    static constexpr std::size_t size = Size;
    static constexpr int rest_zero = 128;

    Number number(std::size_t k) const {
        if (spelt_) return spelt_[k];
        if (rests_[k] == 0) return 0;
        return static_cast<Number>(first_ + std::int64_t{step_} * static_cast<std::int64_t>(k) +
                                   (rests_[k] - rest_zero));
    }

    void set(std::size_t k, Number n) {
        if (spelt_) {
            spelt_[k] = n;
            return;
        }
        if (n == 0) {
            rests_[k] = 0;
            return;
        }
        if (!lined_) {
            // The first number given (or the only one left) holds the line
            // alone; the second lays it from there.
            std::size_t at = Size;
            for (std::size_t j = 0; j < Size; ++j)
                if (rests_[j] != 0 && j != k) {
                    at = j;
                    break;
                }
            if (at == Size) {
                first_ = std::int64_t{n} - static_cast<std::int64_t>(k) * step_;
                rests_[k] = rest_zero;
                return;
            }
            const Number had = number(at);
            if (k > at && n > had) {
                step_ =
                    static_cast<std::int32_t>((std::int64_t{n} - had) / static_cast<std::int64_t>(k - at));
                first_ = std::int64_t{had} - static_cast<std::int64_t>(at) * step_;
                rests_[at] = rest_zero;
                lined_ = true;
            } else {
                spell_out();
                spelt_[k] = n;
                return;
            }
        }
        const std::int64_t rest =
            std::int64_t{n} - first_ - std::int64_t{step_} * static_cast<std::int64_t>(k);
        if (rest > -rest_zero && rest < rest_zero) {
            rests_[k] = static_cast<std::uint8_t>(rest + rest_zero);
            return;
        }
        spell_out();
        spelt_[k] = n;
    }

    // Whether the group left its line for numbers of their own.
    bool spelt_out() const { return spelt_ != nullptr; }
    // The bytes held past the group itself.
    std::size_t bytes_apart() const { return spelt_ ? Size * sizeof(Number) : 0; }

private:
    void spell_out() {
        auto numbers = std::make_unique<Number[]>(Size);
        for (std::size_t k = 0; k < Size; ++k) numbers[k] = number(k);
        spelt_ = std::move(numbers);
    }

    std::int64_t first_ = 0;
    std::int32_t step_ = 0;
    bool lined_ = false;  // two numbers or more were given
    std::array<std::uint8_t, Size> rests_{};
    std::unique_ptr<Number[]> spelt_;
};

}  // namespace orvane::base
