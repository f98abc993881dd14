#pragma once
// A table by number for what a long file keeps of each of its objects: a
// number from 0 up to a small value of a few bytes (its slot), as the
// numbers of a file run from 1 with few gaps. The slots are flat, in
// blocks of 2^BlockBits numbers, each block made when a number in it is
// first set: a table grows a block at a time, never held twice while it
// moves, and a few far numbers take a block each, not a table up to them.
// Each block also holds one number of its own for its slots (its head: an
// offset they count from, say), set when the block is made. A slot may
// hold what stands for several numbers (a group of them, or their bits),
// the table then kept by the group's number.
//
// What no slot holds is kept whole in a map apart, by number: a number
// past the table's reach, or a value its slot has no room for (the slot
// then saying so, as its user marks it). A slot of Slot{} holds nothing;
// so does a number whose block was never made.
//
// Its users: the objects an output wrote (written_objects), the graft
// map's numbers and the keys it names ahead (graft_map), a source's page
// places (source_page_places) and a library's pages placed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane::base {

template <class Slot, class Whole = Slot, int BlockBits = 12>
class number_table {
public:
    static constexpr int block_bits = BlockBits;
    static constexpr std::size_t block_size = std::size_t{1} << block_bits;

    // Numbers from 0 below `reach` have slots; the others only a place apart.
    explicit number_table(std::int64_t reach = std::numeric_limits<std::int64_t>::max()) : reach_(reach) {}

    std::int64_t reach() const { return reach_; }
    bool in_reach(std::int64_t number) const { return number >= 0 && number < reach_; }

    // The slot of `number`; nullptr where its block was never made, or
    // the number has none.
    const Slot* find(std::int64_t number) const {
        if (!in_reach(number)) return nullptr;
        const auto b = static_cast<std::uint64_t>(number) >> block_bits;
        if (b >= blocks_.size() || !blocks_[b].cells) return nullptr;
        return &blocks_[b].cells[static_cast<std::size_t>(number) & (block_size - 1)];
    }
    Slot* find(std::int64_t number) { return const_cast<Slot*>(std::as_const(*this).find(number)); }
    // What the slot of `number` holds (Slot{}: nothing).
    Slot at(std::int64_t number) const {
        const Slot* slot = find(number);
        return slot ? *slot : Slot{};
    }
    // The slot of `number`, its block made where it is new (its head then
    // `head`); nullptr for a number past the reach.
    Slot* make(std::int64_t number, std::int64_t head = 0) {
        if (!in_reach(number)) return nullptr;
        const auto b = static_cast<std::size_t>(static_cast<std::uint64_t>(number) >> block_bits);
        if (b >= blocks_.size()) {
            // Grown by half at a time, within the room asked for ahead.
            std::size_t grown = std::max(b + 1, blocks_.size() + blocks_.size() / 2);
            if (b < blocks_.capacity()) grown = std::min(grown, blocks_.capacity());
            blocks_.resize(grown);
        }
        block& held = blocks_[b];
        if (!held.cells) {
            held.cells = std::make_unique<Slot[]>(block_size);
            held.head = head;
        }
        return &held.cells[static_cast<std::size_t>(number) & (block_size - 1)];
    }
    // The head of the block of `number`, whose slot was made.
    std::int64_t head(std::int64_t number) const {
        return blocks_[static_cast<std::size_t>(static_cast<std::uint64_t>(number) >> block_bits)].head;
    }
    // Room in the directory of blocks for numbers below `count`.
    void expect(std::size_t count) { blocks_.reserve(count / block_size + 1); }

    // What `number` keeps apart; nullptr for nothing.
    const Whole* apart(std::int64_t number) const {
        const auto it = apart_.find(number);
        return it == apart_.end() ? nullptr : &it->second;
    }
    // Keeps `whole` apart for `number`, in place of what it kept.
    void keep_apart(std::int64_t number, const Whole& whole) { apart_[number] = whole; }
    // Keeps `whole` apart for `number` unless it keeps one already; true
    // where it was kept.
    bool keep_apart_first(std::int64_t number, const Whole& whole) {
        return apart_.emplace(number, whole).second;
    }
    void drop_apart(std::int64_t number) { apart_.erase(number); }
    std::size_t apart_count() const { return apart_.size(); }

    // How many blocks were made.
    std::size_t blocks_made() const {
        return static_cast<std::size_t>(
            std::count_if(blocks_.begin(), blocks_.end(), [](const block& b) { return b.cells != nullptr; }));
    }
    // The bytes the table holds, counted, not measured: the directory, the
    // blocks made and a node of the map apart for each number kept there
    // (its value, its number, a link and the hash) with the map's buckets.
    std::size_t bytes_held() const {
        std::size_t bytes = blocks_.capacity() * sizeof(block);
        for (const block& b : blocks_)
            if (b.cells) bytes += block_size * sizeof(Slot);
        return bytes + apart_.size() * (sizeof(Whole) + 3 * sizeof(std::int64_t)) +
               apart_.bucket_count() * sizeof(void*);
    }
    // Calls `each` with the cells of every block made (block_size of them),
    // in the order of their numbers.
    template <class Each>
    void each_block(Each&& each) const {
        for (const block& b : blocks_)
            if (b.cells) each(b.cells.get());
    }

private:
    struct block {
        std::int64_t head = 0;
        std::unique_ptr<Slot[]> cells;
    };
    std::int64_t reach_;
    std::vector<block> blocks_;
    std::unordered_map<std::int64_t, Whole> apart_;
};

}  // namespace orvane::base
