#pragma once
// The one digest of bytes the system makes: XXH3 of 128 bits, from the
// xxHash library. An output's /ID is made from it, and an input's bytes are
// set against it to tell whether another program changed the file.

#include <cstddef>
#include <cstdint>
#include <cstring>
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
// pieces, make it. Small pieces are held and told to xxHash together: an
// output tells it every object's few dozen bytes, and each call of its own
// costs more than the hashing of them.
class digest_maker {
public:
    digest_maker();

    // Inline for the piece that fits what is held.
    void add(std::string_view bytes) {
        if (bytes.size() <= held_room - held_size_) {
            if (!bytes.empty()) std::memcpy(held_.get() + held_size_, bytes.data(), bytes.size());
            held_size_ += bytes.size();
            return;
        }
        add_past_held(bytes);
    }
    // The digest of every byte told so far; more may be told after.
    digest_value value() const;

private:
    static constexpr std::size_t held_room = 16 * 1024;
    void add_past_held(std::string_view bytes);
    // Tells xxHash the bytes held, which leave the hold: the digest is the
    // same whichever way its bytes were cut.
    void tell_held() const;
    struct state_free {
        void operator()(XXH3_state_s* state) const;
    };
    std::unique_ptr<XXH3_state_s, state_free> state_;
    std::unique_ptr<char[]> held_;
    mutable std::size_t held_size_ = 0;
};

// The digest of `bytes`, the one digest_maker gives for them.
digest_value bytes_digest(std::string_view bytes);

}  // namespace orvane::base
