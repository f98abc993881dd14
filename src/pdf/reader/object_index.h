#pragma once
// Where each object number's row stands in the reader's cross-reference
// rows. A written file numbers its objects from 1 with few gaps, so the
// positions are kept in a table by number, four bytes a number: a hash of
// half a million numbers took several times that, and every object of every
// page is looked up several times. A number far beyond the others (a
// damaged section's, a negative one) is kept in a small hash beside it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvane::pdf {

class object_index {
public:
    // The position of `number`'s row; nullopt when the index has none.
    std::optional<std::size_t> find(std::int64_t number) const {
        if (number >= 0 && static_cast<std::uint64_t>(number) < table_.size()) {
            const std::uint32_t slot = table_[static_cast<std::size_t>(number)];
            if (slot != 0) return slot - 1;
        }
        // A number put beside the table before the table grew past it.
        if (far_.empty()) return std::nullopt;
        const auto found = far_.find(number);
        if (found == far_.end()) return std::nullopt;
        return found->second;
    }
    bool contains(std::int64_t number) const { return find(number).has_value(); }
    // Whether `number`'s row is the one at `position`, and not an older
    // section's row for a number a newer one holds.
    bool holds_at(std::int64_t number, std::size_t position) const {
        const auto at = find(number);
        return at && *at == position;
    }
    // How many numbers the index holds.
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Records `number` at `position` unless it is held already; whether it
    // was recorded.
    bool add(std::int64_t number, std::size_t position) {
        if (contains(number)) return false;
        ++count_;
        if (number >= 0 && position < std::numeric_limits<std::uint32_t>::max() && in_table(number)) {
            const auto at = static_cast<std::size_t>(number);
            if (at >= table_.size()) table_.resize(std::max(at + 1, table_.size() + table_.size() / 2), 0);
            table_[at] = static_cast<std::uint32_t>(position + 1);
        } else {
            far_.emplace(number, position);
        }
        return true;
    }
    // Room for `count` more numbers, none above `highest`: a reader that
    // knows them (a section's rows, a scan's headers in any order) has its
    // table made at once.
    void reserve(std::size_t count, std::int64_t highest) {
        expected_ = std::max(expected_, count_ + count);
        if (highest >= 0 && in_table(highest) && static_cast<std::size_t>(highest) >= table_.size())
            table_.resize(static_cast<std::size_t>(highest) + 1, 0);
    }
    void clear() {
        std::vector<std::uint32_t>().swap(table_);
        std::unordered_map<std::int64_t, std::size_t>().swap(far_);
        count_ = expected_ = 0;
    }

private:
    // A number goes in the table while the table stays at most a few times
    // as long as the numbers it holds (and some room for a small file).
    static constexpr std::size_t spread = 4;
    static constexpr std::size_t room = 4096;
    bool in_table(std::int64_t number) const {
        return static_cast<std::uint64_t>(number) < (std::max(count_, expected_) + 1) * spread + room ||
               static_cast<std::uint64_t>(number) < table_.size();
    }

    std::vector<std::uint32_t> table_;  // position + 1 by number; 0 for none
    std::unordered_map<std::int64_t, std::size_t> far_;
    std::size_t count_ = 0;
    std::size_t expected_ = 0;  // what reserve was told to expect
};

}  // namespace orvane::pdf
