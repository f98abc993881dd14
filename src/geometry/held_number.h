#pragma once
// A field's number that is no length, as the settings hold it: the text the
// field shows and the step line writes, and the number it reads as, read
// once when the text comes in (typed and left, replayed, loaded from a
// preset or a format). The kind is part of the type: a count
// (`held_count`) reads only as a whole number, any other number (a size in
// points, an angle, a percentage: `held_number`) as one plain number, and a
// count that may stand beside a list its tool reads itself
// (`held_count_or_list`) as a count where it is one. Every layout, engine
// and writer takes the number through `value`, `number` or `count`; a text
// that does not read as its kind holds no number, so nothing is ever read
// by the digits its text begins with. What a field allows (0, a negative
// number, an empty field and what that means) is its table row's to say,
// and every run refuses a text the row does not allow before it reads.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/length.h"
#include "geometry/number_text.h"

namespace orvane::geometry {

namespace detail {
// The held numbers made while a census is taken on this thread, so a test
// can find every one a settings value holds from its type alone.
std::vector<const void*>*& number_census();
}  // namespace detail

template <number_kind Kind>
class held_value {
public:
    static constexpr number_kind kind = Kind;

    held_value() { counted_in(); }
    held_value(std::string text) : text_(std::move(text)), value_(read(text_)) { counted_in(); }
    held_value(const char* text) : held_value(std::string(text)) {}
    held_value(const held_value& o) : text_(o.text_), value_(o.value_) { counted_in(); }
    held_value(held_value&& o) noexcept : text_(std::move(o.text_)), value_(o.value_) { counted_in(); }
    held_value& operator=(const held_value&) = default;
    held_value& operator=(held_value&&) noexcept = default;
    ~held_value() = default;

    // What the field shows and the step line writes.
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    // The number the text reads as by its kind; nothing for an empty text
    // or one that does not read whole ("2,5", "12abc", "1e999", "2.5" for a
    // count, a list).
    const std::optional<double>& value() const { return value_; }
    // The same, 0 where there is none (an empty field where its row gives
    // empty a meaning; every run refuses the rest first).
    double number() const { return value_.value_or(0); }
    // The count, 0 where there is none.
    std::int64_t count() const requires(Kind != number_kind::any) {
        return value_ ? static_cast<std::int64_t>(*value_) : 0;
    }

    bool operator==(const held_value& o) const { return text_ == o.text_; }

    // How a text reads for this kind.
    static std::optional<double> read(std::string_view text) {
        const auto v = whole_number(text);
        if (!v || !std::isfinite(*v)) return std::nullopt;
        if constexpr (Kind != number_kind::any) {
            if (std::trunc(*v) != *v) return std::nullopt;
        }
        return v;
    }

private:
    void counted_in() const {
        if (auto* census = detail::number_census()) census->push_back(this);
    }
    std::string text_;
    std::optional<double> value_;
};

using held_count = held_value<number_kind::whole>;
using held_number = held_value<number_kind::any>;
using held_count_or_list = held_value<number_kind::whole_or_list>;

// While one stands, every held number made on this thread is listed: a
// settings value made under it names each of its held numbers' addresses.
class number_census {
public:
    number_census() : before_(detail::number_census()) { detail::number_census() = &seen_; }
    ~number_census() { detail::number_census() = before_; }
    number_census(const number_census&) = delete;
    number_census& operator=(const number_census&) = delete;
    // The held numbers made so far that lie inside the `size` bytes at
    // `object`.
    std::vector<const void*> within(const void* object, std::size_t size) const {
        std::vector<const void*> out;
        const auto begin = reinterpret_cast<std::uintptr_t>(object);
        for (const void* p : seen_) {
            const auto at = reinterpret_cast<std::uintptr_t>(p);
            if (at >= begin && at < begin + size) out.push_back(p);
        }
        return out;
    }

private:
    std::vector<const void*>* before_;
    std::vector<const void*> seen_;
};

}  // namespace orvane::geometry
