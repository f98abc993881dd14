#include "pdf/writer/written_objects.h"

#include <tuple>

#include "base/limits.h"

namespace orvane::pdf {

written_objects::written_objects(const std::vector<entry>& listed) {
    for (const entry& e : listed) {
        if (e.is_packed()) {
            add(e.number, 0, 0);
            pack_last(e.stream(), e.place());
        } else {
            add(e.number, e.generation, e.offset);
        }
    }
}

void written_objects::expect(std::size_t count) { table_.expect(count); }

std::uint32_t* written_objects::make_slot(std::int64_t number, std::int64_t offset) {
    if (number <= 0) return nullptr;
    return table_.make(number, offset);
}

void written_objects::store_offset(std::int64_t n, std::uint32_t& slot, const entry& e) {
    const std::int64_t base = table_.head(n);
    // A file only grows, so no offset lies before its block's first.
    if (e.generation == 0 && e.offset >= base && e.offset - base < most_near) {
        if (slot == kept_apart) table_.drop_apart(n);
        slot = static_cast<std::uint32_t>(e.offset - base + 1);
        return;
    }
    slot = kept_apart;
    table_.keep_apart(n, e);
}

void written_objects::add(std::int64_t number, std::int64_t generation, std::int64_t offset) {
    ++added_;
    last_ = entry(number, generation, offset);
    last_held_ = false;
    const std::int64_t n = last_.number;
    std::uint32_t* slot = make_slot(n, offset);
    if (slot == nullptr) {
        outside_.push_back(n);
        return;
    }
    if (*slot != 0) {
        if (twice_ == 0 || n < twice_) twice_ = n;
        return;
    }
    last_held_ = true;
    highest_ = std::max(highest_, n);
    // Nearly every object: of generation 0, at an offset the entry holds
    // whole and its block's slot reaches, kept without reading the entry's
    // bits back.
    if (generation == 0 && offset >= 0 && offset < (std::int64_t{1} << 45)) {
        const std::int64_t base = table_.head(n);
        if (offset >= base && offset - base < most_near) {
            *slot = static_cast<std::uint32_t>(offset - base + 1);
            return;
        }
    }
    // The entry as it holds the offset, which the bits may have cut.
    store_offset(n, *slot, last_);
}

void written_objects::pack_last(std::int64_t stream, std::int64_t place) {
    last_ = entry::packed(last_.number, stream, place);
    if (!last_held_) return;
    store_packed(last_.number, stream, place);
}

void written_objects::pack(std::int64_t number, std::int64_t stream, std::int64_t place) {
    if (number == last_.number) {
        pack_last(stream, place);
        return;
    }
    // A number no table lists, or one written twice, is refused at the
    // closing whatever its entry says.
    if (slot_of(number) == 0) return;
    store_packed(number, stream, place);
}

void written_objects::move(std::int64_t number, std::int64_t offset) {
    if (number == last_.number) last_ = entry(number, 0, offset);
    if (slot_of(number) == 0) return;
    store_offset(number, *table_.find(number), entry(number, 0, offset));
}

void written_objects::store_packed(std::int64_t n, std::int64_t stream, std::int64_t place) {
    std::uint32_t& slot = *table_.find(n);
    if (batches_.empty() || batches_.back() != stream) batches_.push_back(stream);
    const std::size_t batch = batches_.size() - 1;
    // A stream the entry's bits hold whole (those of its offset above the
    // place's), told without making the entry: every packed object's.
    constexpr std::int64_t stream_reach = std::int64_t{1} << (45 - entry::place_bits);
    if (stream >= -stream_reach && stream < stream_reach && place >= 0 && place < (1 << place_bits) &&
        batch < most_batches) {
        if (slot == kept_apart) table_.drop_apart(n);
        slot =
            packed_tag | static_cast<std::uint32_t>(batch << place_bits) | static_cast<std::uint32_t>(place);
        return;
    }
    slot = kept_apart;
    table_.keep_apart(n, entry::packed(n, stream, place));
}

std::optional<written_objects::entry> written_objects::at(std::int64_t number) const {
    const std::uint32_t slot = slot_of(number);
    if (slot == 0) return std::nullopt;
    return entry_of(number, slot, table_.head(number));
}

std::optional<std::string> written_objects::fault() const {
    const auto twice = [](std::int64_t n) { return "Object " + std::to_string(n) + " was written twice."; };
    if (outside_.empty()) {
        if (twice_ != 0) return twice(twice_);
        return std::nullopt;
    }
    // What a sort of every entry would meet first: a number not positive,
    // then the lowest written twice, then the highest.
    std::vector<std::int64_t> sorted = outside_;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.front() <= 0) return twice(sorted.front());
    if (twice_ != 0) return twice(twice_);
    const auto repeated = std::adjacent_find(sorted.begin(), sorted.end());
    if (repeated != sorted.end()) return twice(*repeated);
    return "Object number " + std::to_string(sorted.back()) + " is too large for the output file.";
}

std::vector<written_objects::entry> written_objects::in_write_order() const {
    std::vector<entry> listed;
    for (std::int64_t n = 1; n <= highest_; ++n)
        if (const auto e = at(n)) listed.push_back(*e);
    std::stable_sort(listed.begin(), listed.end(), [](const entry& a, const entry& b) {
        return std::make_tuple(a.is_packed(), a.is_packed() ? a.stream() : a.offset,
                               a.is_packed() ? a.place() : 0) <
               std::make_tuple(b.is_packed(), b.is_packed() ? b.stream() : b.offset,
                               b.is_packed() ? b.place() : 0);
    });
    return listed;
}

std::size_t written_objects::bytes_held() const {
    return table_.bytes_held() + batches_.capacity() * sizeof(std::int64_t) +
           outside_.capacity() * sizeof(std::int64_t);
}

}  // namespace orvane::pdf
