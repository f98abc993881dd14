/*
 * Maps source keys to output numbers, queues keys for writing, and tracks output numbers named
 * ahead of their objects. Numbers sit in per-source tables of groups, or in far_ for keys outside
 * the tables, and 0 means no number. A number named ahead starts marked unreached; reach clears
 * the mark, and next_ahead then offers it until written_ holds it.
 */
#include "pdf/writer/graft_map.h"

#include <algorithm>

namespace orvane::pdf {

graft_map::number_type graft_map::far_number(graft_key key) const {
    if (in_tables(key)) return 0;
    const auto it = far_.find(key);
    return it == far_.end() ? 0 : it->second;
}

// Setting 0 removes a number, and never makes a table or group just to hold nothing.
void graft_map::set(graft_key key, number_type number) {
    if (!in_tables(key)) {
        if (number == 0)
            far_.erase(key);
        else
            far_[key] = number;
        return;
    }
    if (key.source >= tables_.size()) {
        if (number == 0) return;
        tables_.resize(key.source + 1);
    }
    table& numbers = tables_[key.source];
    // The high bits choose the group and the low bits the place in it: were group_bits 6, number
    // 200 would be place 8 of group 3.
    const std::int64_t at = key.number >> group_bits;
    group* held = numbers.find(at);
    if (held == nullptr) {
        if (number == 0) return;
        held = numbers.make(at);
    }
    held->set(static_cast<std::size_t>(key.number) & (group_size - 1), number);
}

std::size_t graft_map::bytes_held() const {
    std::size_t bytes = tables_.capacity() * sizeof(table);
    for (const table& numbers : tables_) {
        bytes += numbers.bytes_held();
        numbers.each_block([&bytes](const group* groups) {
            for (std::size_t g = 0; g < table::block_size; ++g) bytes += groups[g].bytes_apart();
        });
    }
    // The far entries are an estimate, with two pointers each for the container's own overhead.
    return bytes + far_.size() * (sizeof(graft_key) + sizeof(number_type) + 2 * sizeof(void*));
}

void graft_map::queue(const graft_key& key, number_type output) {
    queue_.push_back({key.number, key.source, output});
    if (queue_.size() >= queue_trim_at_) trim_queue();
}

void graft_map::queue_first(std::span<const graft_key> keys) {
    // Pushed to the front in reverse, so keys a, b, c come out as a, b, c, ahead of everything
    // already queued.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        queue_.push_front({k->number, k->source, number_of(*k)});
}

std::optional<graft_map::queued_key> graft_map::take_queued() {
    if (queue_.empty()) return std::nullopt;
    const queued_key queued = queue_.front();
    queue_.pop_front();
    return queued;
}

void graft_map::trim_queue() {
    // What the tool writes itself is named here too and written at once:
    // its key is of no more use to the queue, and a long file's pages
    // would otherwise wait in it to the end. The rest keep their order.
    // Those at either end leave as they are written; this takes the rest
    // once the queue has doubled.
    std::erase_if(queue_, [this](const queued_key& queued) { return written_.holds(queued.output); });
    // Doubling keeps the scans rare: if 1,000 entries survive, the next trim waits for 2,000, or
    // for the floor if that is higher.
    queue_trim_at_ = std::max(queue_trim_floor, 2 * queue_.size());
}

void graft_map::name_ahead(graft_key key, std::int64_t number) {
    const auto at = static_cast<std::uint64_t>(number);
    // Grows by at least half, so this is a limit with room to spare and not the highest number
    // named: at 100, naming number 100 moves it to 150.
    if (at >= ahead_end_) ahead_end_ = std::max(at + 1, ahead_end_ + ahead_end_ / 2);
    std::uint64_t* slot = ahead_.make(number);
    if (slot == nullptr) return;
    const auto in = static_cast<std::uint64_t>(key.number);
    // A key that fits is packed into the slot itself, the source above the number's bits; others
    // go to a separate store, with ahead_apart in the slot to say so.
    if (key.number >= 0 && in < (std::uint64_t{1} << ahead_number_bits) &&
        std::uint64_t{key.source} < (std::uint64_t{1} << ahead_source_bits) - 1) {
        *slot = unreached_mark | (std::uint64_t{key.source} << ahead_number_bits) | in;
        return;
    }
    *slot = unreached_mark | ahead_apart;
    ahead_.keep_apart(number, key);
}

std::optional<graft_key> graft_map::named_key(std::int64_t number) const {
    if (number <= 0) return std::nullopt;
    // The mark is masked off, so the key is found whether or not the number has been reached.
    const std::uint64_t key = ahead_.at(number) & ~unreached_mark;
    if (key == 0) return std::nullopt;
    if (key == ahead_apart) return *ahead_.apart(number);
    return graft_key{static_cast<std::uint32_t>(key >> ahead_number_bits),
                     static_cast<std::int64_t>(key & ((std::uint64_t{1} << ahead_number_bits) - 1))};
}

// True only for the call that clears the mark; reaching the same number again, or one never named,
// gives false.
bool graft_map::reach(std::int64_t number) {
    if (number <= 0 || static_cast<std::uint64_t>(number) >= ahead_end_) return false;
    std::uint64_t* slot = ahead_.find(number);
    if (slot == nullptr || (*slot & unreached_mark) == 0) return false;
    *slot &= ~unreached_mark;
    return true;
}

std::optional<std::int64_t> graft_map::next_ahead() {
    while (ahead_cursor_ < ahead_end_) {
        const auto number = static_cast<std::int64_t>(ahead_cursor_);
        const std::uint64_t slot = ahead_.at(number);
        // The cursor stays on the number returned, so the next call gives it again until it is
        // written. Numbers still unreached are passed over, and this method does not go back to
        // them.
        if ((slot & ~unreached_mark) != 0 && (slot & unreached_mark) == 0 && !written_.holds(number))
            return number;
        ++ahead_cursor_;
    }
    return std::nullopt;
}

}  // namespace orvane::pdf
