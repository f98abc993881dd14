#pragma once
// The graft map of an output: for each source object it names (a
// `graft_key`), the output number it was given, the queue of those named
// and not yet written, and the objects named ahead of their turn.
//
// A number is kept per source in a table by object number (a source's
// numbers run from 1 with few gaps, and a long form grafts hundreds of
// thousands of them), in groups of 64 on a line of their own
// (`base::lined_numbers`): a long file's copy names its objects in runs,
// or every so many numbers, which a line keeps at a byte a name.
// A source past the tables' first sources, or a number past their reach,
// is kept in a hash map of far keys.
//
// The queue holds the keys in the order they were numbered; those of
// objects the output wrote leave it at either end as they are written,
// and the rest once it doubles, as a long file grafts hundreds of
// thousands of objects.
//
// An object named ahead (a value a caller builds with the output's numbers
// before it is written) is kept by its output number: its key, its source
// above its number in one word, and whether nothing written has reached it
// yet (one reached and not written waits for its turn, which a cursor
// passes in the order of the numbers).

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "base/lined_numbers.h"
#include "base/number_table.h"
#include "pdf/writer/written_objects.h"

namespace orvane::pdf {

// An object of a source, as the graft map names it: the caller's number
// for the source (one per numbering the caller reads references in) and
// the object's number there.
struct graft_key {
    std::uint32_t source = 0;
    std::int64_t number = 0;
    bool operator==(const graft_key&) const = default;
};

class graft_map {
public:
    // An output number as the map keeps it: the output's numbers stay
    // below limits::max_output_object_number, and a long file's map holds
    // one for every object of every source.
    using number_type = std::int32_t;

    // `written`: the objects the output wrote, which leave the queue.
    explicit graft_map(const written_objects& written) : written_(written) {}

    // The output number of `key` (0: none yet). Inline for a key its
    // source's table reaches, as nearly every reference of a copy is.
    number_type number_of(graft_key key) const {
        if (key.source < tables_.size() && key.number >= 0) {
            const auto group = tables_[key.source].find(key.number >> group_bits);
            // A block not made is the far map's to say: a table grown past the
            // tables' reach holds none there.
            if (group != nullptr)
                return group->number(static_cast<std::size_t>(key.number) & (group_size - 1));
        }
        return far_number(key);
    }
    // Keeps `number` as the output number of `key` (0: none).
    void set(graft_key key, number_type number);
    // The bytes the map of grafted and named keys holds (its tables, their
    // blocks and the numbers spelt out), counted, not measured.
    std::size_t bytes_held() const;

    // A key in the queue, with the output number it was given (a key's
    // number never changes once given): what is written is told by the
    // number, without looking the key up again.
    struct queued_key {
        std::int64_t number = 0;
        std::uint32_t source = 0;
        number_type output = 0;
        graft_key key() const { return {source, number}; }
    };
    // Queues `key`, numbered `output`, to be written.
    void queue(const graft_key& key, number_type output);
    // Queues `keys` first, in their order, before the rest.
    void queue_first(std::span<const graft_key> keys);
    // The key first in the queue, taken out of it; nullopt for none.
    std::optional<queued_key> take_queued();
    // The objects written at either end of the queue leave it: asked for
    // every object written, so each end is one look at the table.
    void let_go_of_written_ends() {
        while (!queue_.empty() && written_.holds(queue_.back().output)) queue_.pop_back();
        while (!queue_.empty() && written_.holds(queue_.front().output)) queue_.pop_front();
    }
    // Calls `each` with every key queued, in order.
    template <class Each>
    void each_queued(Each&& each) const {
        for (const queued_key& queued : queue_) each(queued);
    }
    // How many keys wait in the queue, written or not.
    std::size_t queued() const { return queue_.size(); }

    // Keeps `key`, numbered `number`, as named ahead and reached by nothing.
    void name_ahead(graft_key key, std::int64_t number);
    // Whether any object was named ahead.
    bool names_ahead() const { return ahead_end_ != 0; }
    // The key named ahead under `number`; nullopt for a number given
    // otherwise.
    std::optional<graft_key> named_key(std::int64_t number) const;
    // Object `number` is reached (or written): true where it was named
    // ahead and nothing reached it before.
    bool reach(std::int64_t number);
    // Whether the cursor passed `number`.
    bool passed(std::int64_t number) const { return static_cast<std::uint64_t>(number) < ahead_cursor_; }
    // The next number from the cursor on that was named ahead, reached and
    // not written (the cursor moved up to it, not past); nullopt for none.
    std::optional<std::int64_t> next_ahead();
    // The cursor moves past the number next_ahead gave.
    void pass_ahead() { ++ahead_cursor_; }

private:
    // A key number of a table is kept in blocks of numbers, each made when
    // a number in it is first named, each block groups of 64 numbers.
    static constexpr int group_bits = 6;
    static constexpr std::size_t group_size = std::size_t{1} << group_bits;
    static constexpr int block_bits = 12;
    using group = base::lined_numbers<number_type, group_size>;
    // Sources and numbers this far are kept in tables; beyond, a source's
    // numbers are too sparse for one.
    static constexpr std::uint32_t table_sources = 1024;
    static constexpr std::int64_t table_numbers = std::int64_t{1} << 24;
    static bool in_tables(graft_key key) {
        return key.source < table_sources && key.number >= 0 && key.number < table_numbers;
    }
    // A table by group of a key's number.
    using table = base::number_table<group, group, block_bits - group_bits>;
    // The number of a key past its source's table: 0 within the tables'
    // reach, else from the map of far keys.
    number_type far_number(graft_key key) const;
    void trim_queue();

    struct key_hash {
        std::size_t operator()(const graft_key& k) const noexcept {
            return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.number) * 1000003u + k.source);
        }
    };
    const written_objects& written_;
    std::vector<table> tables_;
    std::unordered_map<graft_key, number_type, key_hash> far_;

    std::deque<queued_key> queue_;
    // The queue lets go of the keys of objects written once it doubles.
    static constexpr std::size_t queue_trim_floor = 4096;
    std::size_t queue_trim_at_ = queue_trim_floor;

    // A key named ahead, by its output number: its number, its source
    // above it, and above them the mark of one reached by nothing yet; a
    // key that fits none of these is kept whole apart (its slot all ones
    // below the mark).
    static constexpr int ahead_number_bits = 44;
    static constexpr int ahead_source_bits = 19;
    static constexpr std::uint64_t unreached_mark = std::uint64_t{1} << 63;
    static constexpr std::uint64_t ahead_apart = unreached_mark - 1;
    base::number_table<std::uint64_t, graft_key> ahead_;
    // The numbers below it were given a place by name_ahead: what the
    // cursor walks to, grown as a list of them would be.
    std::uint64_t ahead_end_ = 0;
    // The numbers below it named ahead were written, or never reached.
    std::uint64_t ahead_cursor_ = 0;
};

}  // namespace orvane::pdf
