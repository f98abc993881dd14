// A compressor for text that repeats itself line after line, as the values
// of a packed output do: one look-up a byte, the longest match at the one
// place a table remembers, and codes made for each block. zlib's matchers
// walk chains and try every byte of a match for a longer one; on such text
// they find little more, at three to five times the work.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pdf/reader/filters.h"

namespace orvane::pdf {
namespace {

constexpr std::array<std::uint16_t, 29> length_base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> length_extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> distance_base = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> distance_extra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code-length code's lengths are sent in.
constexpr std::array<std::uint8_t, 19> length_code_order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr int literal_codes = 286;        // literals, the end of a block, lengths
constexpr int fixed_literal_codes = 288;  // the fixed code gives two codes more their lengths
constexpr int distance_codes = 30;
constexpr int length_codes = 19;
constexpr int end_of_block = 256;
constexpr std::size_t window = 32768;
constexpr std::size_t longest_match = 258;
constexpr std::size_t shortest_match = 4;  // what the table is keyed on
// Each block gets codes of its own; tokens of one block are held at once.
// A block that would not get shorter is stored, and a stored block holds
// at most 65,535 bytes.
constexpr std::size_t block_input = 65535;
constexpr int table_bits = 13;

struct code_tables {
    std::array<std::uint8_t, longest_match + 1> length_code{};
    // Distances to 256 by themselves, longer ones by their 128s.
    std::array<std::uint8_t, 512> distance_code{};
    std::array<std::uint8_t, 256> reversed_byte{};

    code_tables() {
        for (std::size_t l = 3; l <= longest_match; ++l) {
            std::size_t k = length_base.size() - 1;
            while (length_base[k] > l) --k;
            length_code[l] = static_cast<std::uint8_t>(k);
        }
        const auto code_of = [](std::size_t d) {
            std::size_t k = distance_base.size() - 1;
            while (distance_base[k] > d) --k;
            return static_cast<std::uint8_t>(k);
        };
        for (std::size_t d = 1; d <= 256; ++d) distance_code[d - 1] = code_of(d);
        for (std::size_t k = 2; k < 256; ++k) distance_code[256 + k] = code_of((k << 7) + 1);
        for (unsigned v = 0; v < 256; ++v) {
            unsigned r = 0;
            for (unsigned b = 0; b < 8; ++b)
                if ((v >> b) & 1u) r |= 1u << (7 - b);
            reversed_byte[v] = static_cast<std::uint8_t>(r);
        }
    }
    int distance_of(std::uint32_t d) const {
        return d <= 256 ? distance_code[d - 1] : distance_code[256 + ((d - 1) >> 7)];
    }
    // Huffman codes go out from their first bit; the stream packs bits
    // from the lowest.
    std::uint32_t reversed(std::uint32_t v, int bits) const {
        const std::uint32_t r16 =
            (std::uint32_t{reversed_byte[v & 0xffu]} << 8) | reversed_byte[(v >> 8) & 0xffu];
        return r16 >> (16 - bits);
    }
};

const code_tables& tables() {
    static const code_tables t;
    return t;
}

// Code lengths of at most `limit` bits for the counts given: a Huffman tree
// from the counts in order, its leaves deeper than the limit brought up as
// zlib brings them. Every code has at least two symbols, so that no reader
// meets a set with a gap (one of a single code is allowed, not by all).
void make_lengths(std::uint32_t* counts, int n, int limit, std::uint8_t* lengths) {
    // Filled before read: left uninitialised, as this runs three times a block.
    std::array<std::uint64_t, literal_codes> leaves;
    int m = 0;
    for (int s = 0; s < n; ++s) {
        lengths[s] = 0;
        if (counts[s] != 0)
            leaves[static_cast<std::size_t>(m++)] = (std::uint64_t{counts[s]} << 16) | unsigned(s);
    }
    for (int s = 0; s < n && m < 2; ++s)
        if (counts[s] == 0) {
            counts[s] = 1;
            leaves[static_cast<std::size_t>(m++)] = (std::uint64_t{1} << 16) | unsigned(s);
        }
    std::sort(leaves.begin(), leaves.begin() + m);
    // Leaves in order of weight, then the inner nodes as they are made (in
    // order of weight too): the two lightest of either queue join.
    std::array<std::uint64_t, 2 * literal_codes> weight;
    std::array<int, 2 * literal_codes> parent;
    for (int k = 0; k < m; ++k)
        weight[static_cast<std::size_t>(k)] = leaves[static_cast<std::size_t>(k)] >> 16;
    int next_leaf = 0, next_node = m, nodes_end = m;
    const auto take = [&] {
        if (next_leaf < m && (next_node >= nodes_end || weight[static_cast<std::size_t>(next_leaf)] <=
                                                            weight[static_cast<std::size_t>(next_node)]))
            return next_leaf++;
        return next_node++;
    };
    while (nodes_end < 2 * m - 1) {
        const int a = take(), b = take();
        weight[static_cast<std::size_t>(nodes_end)] =
            weight[static_cast<std::size_t>(a)] + weight[static_cast<std::size_t>(b)];
        parent[static_cast<std::size_t>(a)] = parent[static_cast<std::size_t>(b)] = nodes_end;
        ++nodes_end;
    }
    std::array<int, 2 * literal_codes> depth;
    depth[static_cast<std::size_t>(2 * m - 2)] = 0;
    std::array<int, 64> at_depth{};
    for (int k = 2 * m - 3; k >= 0; --k)
        depth[static_cast<std::size_t>(k)] =
            depth[static_cast<std::size_t>(parent[static_cast<std::size_t>(k)])] + 1;
    for (int k = 0; k < m; ++k)
        ++at_depth[static_cast<std::size_t>(std::min(depth[static_cast<std::size_t>(k)], 63))];
    bool over = false;
    for (int b = limit + 1; b < 64; ++b) {
        over = over || at_depth[static_cast<std::size_t>(b)] != 0;
        at_depth[static_cast<std::size_t>(limit)] += at_depth[static_cast<std::size_t>(b)];
        at_depth[static_cast<std::size_t>(b)] = 0;
    }
    if (over) {
        // Each step moves a leaf down from the deepest level that has room
        // and pairs it with one from the limit, taking 2^-limit off the sum.
        const auto room_used = [&] {
            std::uint64_t sum = 0;
            for (int b = 1; b <= limit; ++b)
                sum += std::uint64_t(at_depth[static_cast<std::size_t>(b)]) << (limit - b);
            return sum;
        };
        while (room_used() > (std::uint64_t{1} << limit)) {
            int b = limit - 1;
            while (at_depth[static_cast<std::size_t>(b)] == 0) --b;
            --at_depth[static_cast<std::size_t>(b)];
            at_depth[static_cast<std::size_t>(b + 1)] += 2;
            --at_depth[static_cast<std::size_t>(limit)];
        }
    }
    // The heaviest leaves take the shortest lengths.
    int k = m - 1;
    for (int b = 1; b <= limit; ++b)
        for (int c = 0; c < at_depth[static_cast<std::size_t>(b)]; ++c)
            lengths[leaves[static_cast<std::size_t>(k--)] & 0xffffu] = static_cast<std::uint8_t>(b);
}

// The canonical codes of the lengths, bit-reversed for sending.
void make_codes(const std::uint8_t* lengths, int n, std::uint16_t* codes) {
    std::array<std::uint16_t, 16> count{}, next{};
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    count[0] = 0;
    std::uint16_t code = 0;
    for (std::size_t b = 1; b < 16; ++b) {
        code = static_cast<std::uint16_t>((code + count[b - 1]) << 1);
        next[b] = code;
    }
    const code_tables& t = tables();
    for (int s = 0; s < n; ++s)
        if (lengths[s] != 0)
            codes[s] = static_cast<std::uint16_t>(t.reversed(next[lengths[s]]++, lengths[s]));
}

struct bit_sink {
    std::uint8_t* at;
    std::uint64_t bits = 0;
    int count = 0;

    void put(std::uint32_t value, int n) {
        bits |= std::uint64_t{value} << count;
        count += n;
        if (count >= 32) {
            const auto word = static_cast<std::uint32_t>(bits);
            for (int k = 0; k < 4; ++k) *at++ = static_cast<std::uint8_t>(word >> (8 * k));
            bits >>= 32;
            count -= 32;
        }
    }
    // To the next byte, as a stored block's length must stand.
    void align() {
        while (count > 0) {
            *at++ = static_cast<std::uint8_t>(bits);
            bits >>= 8;
            count = std::max(count - 8, 0);
        }
        bits = 0;
    }
};

// A literal (distance 0) or a match of `value` bytes back `distance`.
struct token {
    std::uint16_t value;
    std::uint16_t distance;
};

std::uint32_t table_key(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - table_bits);
}

std::uint32_t fixed_length(int symbol) { return symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8; }

// One thread's table of where each key was last seen and its block's
// tokens, kept between streams. A place is held as `base + offset`, the
// base new for each stream, so an entry from an earlier stream (below the
// base) is never taken and the table is cleared only when bases run out.
struct greedy_state {
    std::vector<std::uint32_t> last_seen = std::vector<std::uint32_t>(std::size_t{1} << table_bits);
    std::uint32_t next_base = 1;
    std::vector<token> tokens = std::vector<token>(block_input);
    std::vector<std::uint8_t> out;
};

greedy_state& thread_state() {
    thread_local greedy_state state;
    return state;
}

struct block_codes {
    std::array<std::uint32_t, literal_codes> literal_count{};
    std::array<std::uint32_t, distance_codes> distance_count{};
    std::uint64_t extra_bits = 0;
};

// Writes one block of the tokens, in the cheapest of codes made for it,
// zlib's fixed codes, or as stored bytes.
// The codes a block is sent in, and what follows its kind in its header
// (nothing for the fixed codes).
struct block_code {
    std::array<std::uint8_t, fixed_literal_codes> lit_len{};
    std::array<std::uint16_t, fixed_literal_codes> lit_code{};
    std::array<std::uint8_t, distance_codes> dist_len{};
    std::array<std::uint16_t, distance_codes> dist_code{};
    struct bits {
        std::uint16_t value;
        std::uint8_t count;
    };
    std::array<bits, 3 + length_codes + literal_codes + distance_codes> header{};
    int header_items = 0;
    std::uint64_t header_bits = 0;

    void add_header(std::uint32_t value, int count) {
        header[static_cast<std::size_t>(header_items++)] =
            bits{static_cast<std::uint16_t>(value), static_cast<std::uint8_t>(count)};
        header_bits += static_cast<std::uint64_t>(count);
    }
};

const block_code& fixed_code() {
    static const block_code code = [] {
        block_code c;
        // Canonical over all 288 lengths, as the fixed code is defined.
        for (int s = 0; s < fixed_literal_codes; ++s)
            c.lit_len[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(fixed_length(s));
        c.dist_len.fill(5);
        make_codes(c.lit_len.data(), fixed_literal_codes, c.lit_code.data());
        make_codes(c.dist_len.data(), distance_codes, c.dist_code.data());
        return c;
    }();
    return code;
}

// Codes of the block's own counts, their lengths sent run-length coded in
// a code of their own.
// The symbols an output's blocks have used so far.
struct symbols_seen {
    std::array<std::uint8_t, literal_codes> literal{};
    std::array<std::uint8_t, distance_codes> distance{};
};

// Codes of the block's own counts, their lengths sent run-length coded in
// a code of their own. Symbols seen before in the output (`seen`, which
// takes this block's too) get codes as if used once more, so that the next
// blocks, which mostly use what the earlier ones used, can be sent in them.
void make_block_code(const block_codes& counts, block_code& code, symbols_seen* seen) {
    std::array<std::uint32_t, literal_codes> lit_count = counts.literal_count;
    std::array<std::uint32_t, distance_codes> dist_count = counts.distance_count;
    if (seen != nullptr) {
        for (std::size_t s = 0; s < literal_codes; ++s) {
            seen->literal[s] |= static_cast<std::uint8_t>(lit_count[s] != 0);
            lit_count[s] += seen->literal[s];
        }
        for (std::size_t s = 0; s < distance_codes; ++s) {
            seen->distance[s] |= static_cast<std::uint8_t>(dist_count[s] != 0);
            dist_count[s] += seen->distance[s];
        }
    }
    make_lengths(lit_count.data(), literal_codes, 15, code.lit_len.data());
    make_lengths(dist_count.data(), distance_codes, 15, code.dist_len.data());
    int n_lit = literal_codes;
    while (n_lit > 257 && code.lit_len[static_cast<std::size_t>(n_lit - 1)] == 0) --n_lit;
    int n_dist = distance_codes;
    while (n_dist > 1 && code.dist_len[static_cast<std::size_t>(n_dist - 1)] == 0) --n_dist;

    // The lengths of both codes as one list.
    std::array<std::uint8_t, literal_codes + distance_codes> all;
    int n_all = 0;
    for (int s = 0; s < n_lit; ++s)
        all[static_cast<std::size_t>(n_all++)] = code.lit_len[static_cast<std::size_t>(s)];
    for (int s = 0; s < n_dist; ++s)
        all[static_cast<std::size_t>(n_all++)] = code.dist_len[static_cast<std::size_t>(s)];
    struct run {
        std::uint8_t symbol, extra;
    };
    std::array<run, literal_codes + distance_codes> runs;
    int n_runs = 0;
    std::array<std::uint32_t, length_codes> length_count{};
    const auto add_run = [&](std::uint8_t symbol, int extra) {
        runs[static_cast<std::size_t>(n_runs++)] = run{symbol, static_cast<std::uint8_t>(extra)};
        ++length_count[symbol];
    };
    for (int k = 0; k < n_all;) {
        const std::uint8_t v = all[static_cast<std::size_t>(k)];
        int same = 1;
        while (k + same < n_all && all[static_cast<std::size_t>(k + same)] == v) ++same;
        k += same;
        if (v == 0) {
            while (same >= 11) {
                const int c = std::min(same, 138);
                add_run(18, c - 11);
                same -= c;
            }
            if (same >= 3) {
                add_run(17, same - 3);
                same = 0;
            }
        } else {
            add_run(v, 0);
            --same;
            while (same >= 3) {
                const int c = std::min(same, 6);
                add_run(16, c - 3);
                same -= c;
            }
        }
        for (; same > 0; --same) add_run(v, 0);
    }
    std::array<std::uint8_t, length_codes> len_len{};
    std::array<std::uint16_t, length_codes> len_code{};
    make_lengths(length_count.data(), length_codes, 7, len_len.data());
    int n_len = length_codes;
    while (n_len > 4 && len_len[length_code_order[static_cast<std::size_t>(n_len - 1)]] == 0) --n_len;
    make_codes(code.lit_len.data(), n_lit, code.lit_code.data());
    make_codes(code.dist_len.data(), n_dist, code.dist_code.data());
    make_codes(len_len.data(), length_codes, len_code.data());

    code.header_items = 0;
    code.header_bits = 0;
    code.add_header(static_cast<std::uint32_t>(n_lit - 257), 5);
    code.add_header(static_cast<std::uint32_t>(n_dist - 1), 5);
    code.add_header(static_cast<std::uint32_t>(n_len - 4), 4);
    for (int k = 0; k < n_len; ++k)
        code.add_header(len_len[length_code_order[static_cast<std::size_t>(k)]], 3);
    for (int k = 0; k < n_runs; ++k) {
        const run& r = runs[static_cast<std::size_t>(k)];
        code.add_header(len_code[r.symbol], len_len[r.symbol]);
        if (r.symbol == 16)
            code.add_header(r.extra, 2);
        else if (r.symbol == 17)
            code.add_header(r.extra, 3);
        else if (r.symbol == 18)
            code.add_header(r.extra, 7);
    }
}

// What the block's symbols cost in `code`, its header and the extra bits
// included; nullopt where a symbol has no code in it.
std::optional<std::uint64_t> cost_in(const block_code& code, const block_codes& counts) {
    std::uint64_t bits = 3 + code.header_bits + counts.extra_bits;
    for (std::size_t s = 0; s < literal_codes; ++s) {
        if (counts.literal_count[s] == 0) continue;
        if (code.lit_len[s] == 0) return std::nullopt;
        bits += std::uint64_t{counts.literal_count[s]} * code.lit_len[s];
    }
    for (std::size_t s = 0; s < distance_codes; ++s) {
        if (counts.distance_count[s] == 0) continue;
        if (code.dist_len[s] == 0) return std::nullopt;
        bits += std::uint64_t{counts.distance_count[s]} * code.dist_len[s];
    }
    return bits;
}

}  // namespace

// The codes one block was sent in, kept for the next blocks while they
// serve them about as well as they served it.
struct greedy_codes {
    block_code code;
    symbols_seen seen;
    bool ready = false;
    // The cost and size of the block the codes were made for, and how many
    // blocks have been sent in them since.
    std::uint64_t made_bits = 0, made_bytes = 0;
    int used = 0;
};

namespace {

// Codes kept serve at most this many blocks before new ones are made.
constexpr int most_uses_of_kept_codes = 16;

// Writes one block of the tokens, in the cheapest of codes made for it (or
// kept from an earlier block), zlib's fixed codes, or as stored bytes.
void write_block(bit_sink& sink, const token* tokens, std::size_t n_tokens, block_codes& counts,
                 const unsigned char* bytes, std::size_t n_bytes, bool last, greedy_codes* kept) {
    const code_tables& t = tables();
    counts.literal_count[end_of_block] = 1;
    const block_code* own = nullptr;
    std::uint64_t own_bits = 0;
    if (kept != nullptr && kept->ready && kept->used < most_uses_of_kept_codes) {
        // Kept codes serve while the block costs in them at most a sixteenth
        // more a byte than the block they were made for.
        const auto bits = cost_in(kept->code, counts);
        if (bits && *bits * kept->made_bytes * 16 <= kept->made_bits * std::uint64_t{n_bytes} * 17) {
            own = &kept->code;
            own_bits = *bits;
            ++kept->used;
        }
    }
    std::optional<block_code> made;
    if (own == nullptr) {
        block_code& into = kept != nullptr ? kept->code : made.emplace();
        make_block_code(counts, into, kept != nullptr ? &kept->seen : nullptr);
        own = &into;
        own_bits = *cost_in(into, counts);
        if (kept != nullptr) {
            kept->ready = true;
            kept->made_bits = own_bits;
            kept->made_bytes = std::max<std::uint64_t>(n_bytes, 1);
            kept->used = 0;
        }
    }
    // The fixed code's cost, from the counts of the symbols whose length
    // differs from a literal's eight bits.
    std::uint64_t tokens_sent = 0, nine_bit = 0, seven_bit = 0;
    for (std::size_t s = 0; s < 144; ++s) tokens_sent += counts.literal_count[s];
    for (std::size_t s = 144; s < 256; ++s) nine_bit += counts.literal_count[s];
    for (std::size_t s = 256; s < 280; ++s) seven_bit += counts.literal_count[s];
    std::uint64_t matches = 0;
    for (std::size_t s = 280; s < literal_codes; ++s) tokens_sent += counts.literal_count[s];
    for (std::size_t s = 0; s < distance_codes; ++s) matches += counts.distance_count[s];
    const std::uint64_t fixed_bits =
        3 + counts.extra_bits + 8 * tokens_sent + 9 * nine_bit + 7 * seven_bit + 5 * matches;
    // A stored block's lengths stand from the next whole byte.
    const auto padding = static_cast<std::uint64_t>((8 - (sink.count + 3) % 8) % 8);
    const std::uint64_t stored_bits = 3 + padding + 32 + 8 * std::uint64_t(n_bytes);

    if (stored_bits < own_bits && stored_bits < fixed_bits) {
        sink.put(last ? 1u : 0u, 3);
        sink.align();
        const auto len = static_cast<std::uint32_t>(n_bytes);
        sink.put(len & 0xffffu, 16);
        sink.put(~len & 0xffffu, 16);
        std::memcpy(sink.at, bytes, n_bytes);
        sink.at += n_bytes;
        return;
    }
    const bool fixed = fixed_bits <= own_bits;
    const block_code& code = fixed ? fixed_code() : *own;
    sink.put(last ? (fixed ? 3u : 5u) : (fixed ? 2u : 4u), 3);
    for (int k = 0; k < code.header_items; ++k)
        sink.put(code.header[static_cast<std::size_t>(k)].value,
                 code.header[static_cast<std::size_t>(k)].count);
    for (std::size_t k = 0; k < n_tokens; ++k) {
        const token tk = tokens[k];
        if (tk.distance == 0) {
            sink.put(code.lit_code[tk.value], code.lit_len[tk.value]);
            continue;
        }
        const auto lc = static_cast<std::size_t>(t.length_code[tk.value]);
        sink.put(code.lit_code[257 + lc], code.lit_len[257 + lc]);
        if (length_extra[lc] != 0) sink.put(tk.value - length_base[lc], length_extra[lc]);
        const auto dc = static_cast<std::size_t>(t.distance_of(tk.distance));
        sink.put(code.dist_code[dc], code.dist_len[dc]);
        if (distance_extra[dc] != 0) sink.put(tk.distance - distance_base[dc], distance_extra[dc]);
    }
    sink.put(code.lit_code[end_of_block], code.lit_len[end_of_block]);
}

// Adler-32, as zlib's adler32 gives it, sixteen bytes a step where the
// machine has SSE2 (zlib's own takes a byte a step: a tenth of the work of
// compressing these streams).
std::uint32_t adler_of(const unsigned char* p, std::size_t n) {
    constexpr std::uint32_t modulus = 65521;
    std::uint64_t s1 = 1, s2 = 0;
#if defined(__SSE2__)
    // Runs short enough that no lane can overflow before the sums are
    // reduced: 5,552 bytes, as zlib reduces.
    constexpr std::size_t run_blocks = 5552 / 16;
    const __m128i zero = _mm_setzero_si128();
    // Within a block of sixteen, byte k counts 16 - k times into the second sum.
    const __m128i first_weights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i last_weights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    while (n >= 16) {
        const std::size_t blocks = std::min(n / 16, run_blocks);
        __m128i sums = zero, weighted = zero, sums_before = zero;
        for (std::size_t b = 0; b < blocks; ++b, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            sums_before = _mm_add_epi32(sums_before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), first_weights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), last_weights));
        }
        alignas(16) std::uint32_t lanes[3][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), weighted);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), sums_before);
        const std::uint64_t run_sum = std::uint64_t{lanes[0][0]} + lanes[0][2];
        const std::uint64_t run_weighted =
            std::uint64_t{lanes[1][0]} + lanes[1][1] + lanes[1][2] + lanes[1][3];
        const std::uint64_t before = std::uint64_t{lanes[2][0]} + lanes[2][2];
        s2 = (s2 + 16 * blocks * s1 + 16 * before + run_weighted) % modulus;
        s1 = (s1 + run_sum) % modulus;
        n -= blocks * 16;
    }
#endif
    while (n > 0) {
        const std::size_t run = std::min<std::size_t>(n, 5552);
        for (std::size_t k = 0; k < run; ++k) {
            s1 += p[k];
            s2 += s1;
        }
        s1 %= modulus;
        s2 %= modulus;
        p += run;
        n -= run;
    }
    return static_cast<std::uint32_t>((s2 << 16) | s1);
}

}  // namespace

namespace {

std::string compress(std::string_view data, greedy_codes* kept) {
    // Places are counted in 32 bits; larger inputs go to zlib.
    if (data.size() >= (std::size_t{1} << 31)) return deflate(data, flate_effort::fastest);
    const code_tables& t = tables();
    greedy_state& state = thread_state();
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t n = data.size();
    if (std::uint64_t{state.next_base} + n + 1 >= std::uint64_t{UINT32_MAX}) {
        std::fill(state.last_seen.begin(), state.last_seen.end(), 0u);
        state.next_base = 1;
    }
    const std::uint32_t base = state.next_base;
    state.next_base += static_cast<std::uint32_t>(n) + 1;

    // Every block takes at most its bytes stored and a few bytes more.
    const std::size_t blocks = n / block_input + 1;
    state.out.resize(2 + n + 8 * blocks + 16);
    std::uint8_t* const out = state.out.data();
    out[0] = 0x78;  // deflate with a window of 32 KB
    out[1] = 0x01;  // the fastest kind, no preset dictionary
    bit_sink sink{out + 2};
    std::uint32_t* const last_seen = state.last_seen.data();
    token* const tokens = state.tokens.data();

    std::size_t i = 0;
    do {
        const std::size_t block_start = i;
        const std::size_t block_end = std::min(n, i + block_input);
        block_codes counts;
        std::size_t n_tokens = 0;
        const auto literal = [&](unsigned char c) {
            tokens[n_tokens++] = token{c, 0};
            ++counts.literal_count[c];
        };
        while (i + 8 <= block_end) {
            const std::uint32_t key = table_key(p + i);
            const std::uint32_t seen = last_seen[key];
            last_seen[key] = base + static_cast<std::uint32_t>(i);
            if (seen >= base && i - (seen - base) <= window) {
                const std::size_t from = seen - base;
                std::uint32_t a, b;
                std::memcpy(&a, p + i, 4);
                std::memcpy(&b, p + from, 4);
                if (a == b) {
                    std::size_t len = shortest_match;
                    const std::size_t most = std::min(longest_match, block_end - i);
                    while (len + 8 <= most) {
                        std::uint64_t x, y;
                        std::memcpy(&x, p + i + len, 8);
                        std::memcpy(&y, p + from + len, 8);
                        if (x != y) {
                            len += static_cast<std::size_t>(__builtin_ctzll(x ^ y) >> 3);
                            goto matched;
                        }
                        len += 8;
                    }
                    while (len < most && p[i + len] == p[from + len]) ++len;
                matched:
                    const auto distance = static_cast<std::uint32_t>(i - from);
                    tokens[n_tokens++] =
                        token{static_cast<std::uint16_t>(len), static_cast<std::uint16_t>(distance)};
                    const int lc = t.length_code[len];
                    ++counts.literal_count[static_cast<std::size_t>(257 + lc)];
                    const int dc = t.distance_of(distance);
                    ++counts.distance_count[static_cast<std::size_t>(dc)];
                    counts.extra_bits += length_extra[static_cast<std::size_t>(lc)] +
                                         distance_extra[static_cast<std::size_t>(dc)];
                    i += len;
                    // The match's last byte starts the next line's match.
                    if (i + 3 < n) last_seen[table_key(p + i - 1)] = base + static_cast<std::uint32_t>(i - 1);
                    continue;
                }
            }
            literal(p[i++]);
        }
        while (i < block_end) literal(p[i++]);
        write_block(sink, tokens, n_tokens, counts, p + block_start, block_end - block_start, i == n, kept);
    } while (i < n);
    sink.align();
    const std::uint32_t check = adler_of(p, n);
    for (int k = 3; k >= 0; --k) *sink.at++ = static_cast<std::uint8_t>(check >> (8 * k));
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(sink.at - out));
}

}  // namespace

std::string greedy_deflate(std::string_view data) { return compress(data, nullptr); }

greedy_compressor::greedy_compressor() : codes_(std::make_unique<greedy_codes>()) {}
greedy_compressor::~greedy_compressor() = default;
greedy_compressor::greedy_compressor(greedy_compressor&&) noexcept = default;
greedy_compressor& greedy_compressor::operator=(greedy_compressor&&) noexcept = default;

std::string greedy_compressor::deflate(std::string_view data) { return compress(data, codes_.get()); }

}  // namespace orvane::pdf
