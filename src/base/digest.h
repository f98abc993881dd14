#pragma once
// The one digest of bytes the system makes: XXH3 of 128 bits, from the
// xxHash library. An output's /ID is made from it, and an input's bytes are
// set against it to tell whether another program changed the file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct XXH3_state_s;

namespace orvane::base {

struct digest_value {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const digest_value&, const digest_value&) = default;
    // The 32 hex digits xxHash's own tools print for it (xxh128sum).
    std::string hex() const;
};

// A digest told its bytes in pieces of any size: the bytes alone, not the
// pieces, make it.
class digest_maker {
public:
    digest_maker();

    void add(std::string_view bytes);
    // The digest of every byte told so far; more may be told after.
    digest_value value() const;

private:
    struct state_free {
        void operator()(XXH3_state_s* state) const;
    };
    std::unique_ptr<XXH3_state_s, state_free> state_;
};

// The digest of `bytes`, the one digest_maker gives for them.
digest_value bytes_digest(std::string_view bytes);

}  // namespace orvane::base
