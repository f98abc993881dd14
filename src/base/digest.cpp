/*
 * Computes 128-bit XXH3 digests, either of a whole buffer in one call or of pieces gathered in a
 * 16 KB buffer. Gathered bytes reach the hash state when a piece does not fit beside them or a
 * value is asked for. They must go in ahead of any newer piece, since order decides the digest.
 */
#include "base/digest.h"

#include <new>
#include <xxhash.h>
#if defined(__x86_64__)
#define XXH_DISPATCH_DISABLE_REPLACE
#include <xxh_x86dispatch.h>
#endif

namespace orvane::base {

namespace {

// xxHash's hashing by the widest vectors the processor has (AVX2 where
// there is one, a third of the instructions of its SSE2 build), which
// gives the same digest as any other.
void hash_update(XXH3_state_t* state, const char* bytes, std::size_t size) {
#if defined(__x86_64__)
    XXH3_128bits_update_dispatch(state, bytes, size);
#else
    XXH3_128bits_update(state, bytes, size);
#endif
}

XXH128_hash_t hash_whole(const char* bytes, std::size_t size) {
#if defined(__x86_64__)
    return XXH3_128bits_dispatch(bytes, size);
#else
    return XXH3_128bits(bytes, size);
#endif
}

}  // namespace

std::string digest_value::hex() const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    // High half first, top four bits first, zeros kept: a low half of 0x1f ends the text in
    // fourteen zeros and "1f".
    for (const std::uint64_t half : {high, low})
        for (int shift = 60; shift >= 0; shift -= 4) out += digits[(half >> shift) & 15];
    return out;
}

void digest_maker::state_free::operator()(XXH3_state_s* state) const { XXH3_freeState(state); }

digest_maker::digest_maker() : state_(XXH3_createState()), held_(new char[held_room]) {
    if (!state_) throw std::bad_alloc();
    XXH3_128bits_reset(state_.get());
}

void digest_maker::tell_held() const {
    if (held_size_ == 0) return;
    hash_update(state_.get(), held_.get(), held_size_);
    held_size_ = 0;
}

void digest_maker::add_past_held(std::string_view bytes) {
    tell_held();
    // With 16,000 bytes held, a piece of 500 passes 16,384: the 16,000 are hashed and the 500
    // held. A piece of 16,384 or more skips the copy.
    if (bytes.size() < held_room) {
        std::memcpy(held_.get(), bytes.data(), bytes.size());
        held_size_ = bytes.size();
        return;
    }
    hash_update(state_.get(), bytes.data(), bytes.size());
}

digest_value digest_maker::value() const {
    tell_held();
    const XXH128_hash_t h = XXH3_128bits_digest(state_.get());
    return {h.high64, h.low64};
}

digest_value bytes_digest(std::string_view bytes) {
    const XXH128_hash_t h = hash_whole(bytes.data(), bytes.size());
    return {h.high64, h.low64};
}

}  // namespace orvane::base
