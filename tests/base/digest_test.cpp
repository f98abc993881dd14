// The digest of bytes: XXH3 of 128 bits, held to the values xxHash's own
// xxh128sum prints for the same bytes, whether told whole or in pieces.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/digest.h"

namespace orvane::base {
namespace {

// 5,000 bytes of every value, byte k being (131 k + 7) mod 256.
std::string spread_bytes() {
    std::string bytes;
    for (int k = 0; k < 5000; ++k) bytes += static_cast<char>((k * 131 + 7) % 256);
    return bytes;
}

TEST(digest, gives_xxh3_128_as_xxh128sum_prints_it) {
    struct row {
        std::string bytes;
        std::string_view printed;  // `printf ... | xxh128sum` (xxhash 0.8.1)
    };
    const row rows[] = {
        {"", "99aa06d3014798d86001c324468d497f"},
        {"abc", "06b05ab6733a618578af5f94892f3950"},
        {"The quick brown fox jumps over the lazy dog", "ddd650205ca3e7fa24a1cc2e3a8a7651"},
        {spread_bytes(), "61bedb627e4a5fdfe4007929540f095c"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes.size());
        EXPECT_EQ(bytes_digest(r.bytes).hex(), r.printed);
        digest_maker whole;
        whole.add(r.bytes);
        EXPECT_EQ(whole.value().hex(), r.printed);
    }
    // The empty digest's halves, as xxHash returns them.
    EXPECT_EQ(bytes_digest(""), (digest_value{0x99aa06d3014798d8ull, 0x6001c324468d497full}));
}

// Told in pieces of any size, the bytes give the digest of the whole; a
// byte changed anywhere, or one more, gives another.
TEST(digest, follows_every_byte_and_not_the_pieces) {
    const std::string bytes = spread_bytes();
    std::set<std::string> seen;
    for (const std::size_t size : {0, 1, 7, 8, 31, 32, 33, 64, 100, 240, 241, 4096, 5000}) {
        SCOPED_TRACE(size);
        const std::string_view part = std::string_view(bytes).substr(0, size);
        const digest_value whole = bytes_digest(part);
        for (const std::size_t piece : {1, 3, 8, 31, 32, 33, 1000}) {
            digest_maker told;
            for (std::size_t at = 0; at < part.size(); at += piece) told.add(part.substr(at, piece));
            EXPECT_EQ(told.value(), whole) << piece;
        }
        EXPECT_TRUE(seen.insert(whole.hex()).second);
        for (std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
            if (size == 0) break;
            std::string changed(part);
            changed[at] = static_cast<char>(changed[at] ^ 1);
            EXPECT_NE(bytes_digest(changed), whole) << at;
        }
    }
    EXPECT_NE(bytes_digest(std::string(16, '\0')), bytes_digest(std::string(8, '\0')));
}

// A long output tells the digest tens of thousands of small pieces, held
// and told to xxHash together, and now and then one far larger: the digest
// stays that of the bytes whatever the mix of pieces, a value asked on the
// way included, and past what the maker holds at once.
TEST(digest, gives_the_whole_for_pieces_held_and_long_ones) {
    std::string bytes;
    for (int k = 0; k < 100000; ++k) bytes += static_cast<char>(((k * 131 + 7) ^ (k >> 8)) % 256);
    const std::string_view all(bytes);
    struct row {
        const char* name;
        std::vector<std::size_t> pieces;  // repeated until the bytes end
    };
    const row rows[] = {
        {"small", {7, 40, 3}},
        {"up to the hold and one past", {16383, 1, 16385}},
        {"one the size of the hold", {16384}},
        {"small then long", {5, 70000}},
        {"long then small", {40000, 9}},
        {"empty pieces between", {0, 100, 0, 20000}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        digest_maker told;
        std::size_t at = 0;
        for (std::size_t k = 0; at < all.size(); ++k) {
            const std::size_t piece = std::min(r.pieces[k % r.pieces.size()], all.size() - at);
            told.add(all.substr(at, piece));
            at += piece;
            // Asked on the way, the value is that of what was told so far.
            if (k == 3) EXPECT_EQ(told.value(), bytes_digest(all.substr(0, at)));
        }
        EXPECT_EQ(told.value(), bytes_digest(all));
        // Asked twice, the same; one byte more, another.
        EXPECT_EQ(told.value(), bytes_digest(all));
        told.add("x");
        EXPECT_EQ(told.value(), bytes_digest(bytes + "x"));
    }
}

}  // namespace
}  // namespace orvane::base
