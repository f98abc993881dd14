#pragma once
// The table of the objects an output wrote, for the cross-reference table
// its closing writes: where each stands (its offset in the file, or its
// object stream and its place there) and its generation.
//
// A long file writes millions of objects, numbered from 1 with few gaps,
// nearly all of generation 0 and written nearly in the order of their
// numbers. So the table is kept by number (base::number_table), in blocks
// of numbers, each number four bytes: an offset as its distance from the
// first offset written in its block (a file only grows, so no later one
// lies before it), or, for an object packed into an object stream, the
// batch and the place the packing gave it (the batches' stream numbers
// listed once each). An object that fits none of these (another
// generation, an offset beyond its block's reach, a place past a batch's
// size) keeps its whole entry in the table's map apart, and a number no
// table can list (0, less, or past limits::max_output_object_number),
// which the closing refuses, is noted apart as well.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/number_table.h"

namespace orvane::pdf {

// One written object as the closing reads it: its number, its generation as
// the table writes it (0 to 65535) and its offset, in twelve bytes. A number
// past what the table can list at all is held as the first beyond the bits,
// which the closing refuses as it would refuse the number itself. An object
// packed into an object stream has no generation of its own (packed_mark in
// its place) and its offset holds the stream's number and its place in it.
struct __attribute__((packed)) written_entry {
    written_entry() = default;
    written_entry(std::int64_t n, std::int64_t g, std::int64_t at)
        : number(std::clamp<std::int64_t>(n, -most_number, most_number)),
          generation(std::clamp<std::int64_t>(g, 0, 65535)),
          offset(at) {}
    static constexpr std::int64_t most_number = (std::int64_t{1} << 32) - 1;
    static constexpr std::int64_t packed_mark = -1;
    static constexpr int place_bits = 16;
    static written_entry packed(std::int64_t n, std::int64_t stream, std::int64_t place) {
        written_entry e;
        e.number = std::clamp<std::int64_t>(n, -most_number, most_number);
        e.generation = packed_mark;
        e.offset = (stream << place_bits) | place;
        return e;
    }
    bool is_packed() const { return generation == packed_mark; }
    std::int64_t stream() const { return offset >> place_bits; }
    std::int64_t place() const { return offset & ((std::int64_t{1} << place_bits) - 1); }
    std::int64_t number : 33 = 0;
    std::int64_t generation : 17 = 0;
    std::int64_t offset : 46 = 0;
};
static_assert(sizeof(written_entry) == 12);

class written_objects {
public:
    using entry = written_entry;

    written_objects() = default;
    // The entries of `listed`, in any order (a copy that lists them itself).
    explicit written_objects(const std::vector<entry>& listed);

    // Object `number` of `generation` written at `offset`.
    void add(std::int64_t number, std::int64_t generation, std::int64_t offset);
    // The object added last goes into object stream `stream`, at `place`
    // there, in place of its offset.
    void pack_last(std::int64_t stream, std::int64_t place);
    // The same for object `number`, added before: an output that gathers a
    // page's objects before it packs them places each once the stream
    // that takes them is known.
    void pack(std::int64_t number, std::int64_t stream, std::int64_t place);
    // Object `number`, added before, stands at `offset` (later in the
    // file) after all: one held for an object stream and written on its own.
    void move(std::int64_t number, std::int64_t offset);
    // The object added last, as it was added (packed or not).
    const entry& last() const { return last_; }
    // Room in the directory of blocks for numbers up to `count`.
    void expect(std::size_t count);

    // Whether an object was written under `number`.
    bool holds(std::int64_t number) const { return slot_of(number) != 0; }
    // The entry of `number`, where one was written under it (the first, if
    // it was written twice).
    std::optional<entry> at(std::int64_t number) const;
    // Calls `each(number, packed, field2, field3)` for every number written,
    // in the order of the numbers, as a cross-reference stream lists it: a
    // packed object's stream and place there, another's offset and
    // generation (the same as each_entry tells, read from the slots).
    template <class Each>
    void each_row(Each&& each) const {
        for (std::int64_t base = 0; base <= highest_; base += static_cast<std::int64_t>(block_size)) {
            const std::uint32_t* cells = table_.find(base);
            if (cells == nullptr) continue;
            const std::int64_t head = table_.head(base);
            const std::int64_t end = std::min(base + static_cast<std::int64_t>(block_size), highest_ + 1);
            for (std::int64_t n = std::max<std::int64_t>(base, 1); n < end; ++n) {
                const std::uint32_t slot = cells[n - base];
                if (slot == 0) continue;
                const entry e = entry_of(n, slot, head);
                if (e.is_packed())
                    each(n, true, static_cast<std::uint64_t>(e.stream()),
                         static_cast<std::uint64_t>(e.place()));
                else
                    each(n, false, static_cast<std::uint64_t>(e.offset),
                         static_cast<std::uint64_t>(e.generation));
            }
        }
    }
    // How many objects were added, those refused included.
    std::size_t size() const { return added_; }
    bool empty() const { return added_ == 0; }
    // The highest number the table lists (0: none).
    std::int64_t highest() const { return highest_; }
    // Why no table can be written of these objects: a number written twice
    // or not positive ("Object N was written twice.", the lowest such), or
    // one past limits::max_output_object_number; nullopt when none.
    std::optional<std::string> fault() const;

    // Every entry, in the order the objects were written (the packed ones
    // after the others, by their batch and place): for a test that reads
    // what an output wrote.
    std::vector<entry> in_write_order() const;
    // The bytes the table holds: what a long file's objects cost.
    std::size_t bytes_held() const;

    // Numbers to a block of the table.
    static constexpr int block_bits = 12;
    static constexpr std::size_t block_size = std::size_t{1} << block_bits;

private:
    // A slot: 0 for no object; from 1 to most_near, an object at its
    // block's base and one less than that past it; with packed_tag, the
    // batch above the place; kept_apart, an entry of `apart_`.
    static constexpr std::uint32_t most_near = 0x7fffffffu;
    static constexpr std::uint32_t packed_tag = 0x80000000u;
    static constexpr int place_bits = 8;
    static constexpr std::uint32_t kept_apart = 0xffffffffu;
    static constexpr std::size_t most_batches = (std::size_t{1} << (31 - place_bits)) - 1;

    std::uint32_t slot_of(std::int64_t number) const { return number <= 0 ? 0 : table_.at(number); }
    // The slot of `number` (its block made with `offset` as its head), or
    // nullptr for a number no table lists.
    std::uint32_t* make_slot(std::int64_t number, std::int64_t offset);
    // The entry `slot` of `number` keeps, its block's head `head`.
    entry entry_of(std::int64_t number, std::uint32_t slot, std::int64_t head) const {
        if (slot == kept_apart) return *table_.apart(number);
        if ((slot & packed_tag) != 0) {
            const std::uint32_t code = slot & ~packed_tag;
            return entry::packed(number, batches_[code >> place_bits], code & ((1u << place_bits) - 1));
        }
        return entry(number, 0, head + slot - 1);
    }
    // Keeps the packed entry of held number `n` in its slot.
    void store_packed(std::int64_t n, std::int64_t stream, std::int64_t place);
    // Keeps `e`, the entry of held number `n`, in its slot as an offset
    // from its block's head, or apart where it fits none.
    void store_offset(std::int64_t n, std::uint32_t& slot, const entry& e);

    // By number, each slot, its block's head the first offset written in it.
    base::number_table<std::uint32_t, entry, block_bits> table_{base::limits::max_output_object_number + 1};
    // The stream numbers of the batches, in the order they were packed.
    std::vector<std::int64_t> batches_;
    // Numbers no table lists, as their entries hold them.
    std::vector<std::int64_t> outside_;
    // The lowest number written twice that the table lists (0: none).
    std::int64_t twice_ = 0;
    std::int64_t highest_ = 0;
    std::size_t added_ = 0;
    entry last_;
    // Whether the object added last holds its own slot (not one written
    // twice, nor a number outside).
    bool last_held_ = false;
};

}  // namespace orvane::pdf
