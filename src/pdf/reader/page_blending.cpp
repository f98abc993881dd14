#include "pdf/reader/page_blending.h"

#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

namespace {

// A space of four components: /DeviceCMYK, or an ICC profile whose /N
// says four (else whose alternate is /DeviceCMYK). Each value is copied
// before the next is followed: following a reference may move what the
// cache holds.
bool four_components(reader_state& state, const pdf_object& space) {
    if (space.is_name("DeviceCMYK")) return true;
    if (!space.is_array() || space.items().size() < 2 || !space.items()[0].is_name("ICCBased")) return false;
    const pdf_object profile = resolved(state, space.items()[1]);
    if (!profile.is_dictionary()) return false;
    if (const pdf_object* n = resolved_entry(state, profile, "N"); n && n->as_int()) return *n->as_int() == 4;
    const pdf_object* alternate = resolved_entry(state, profile, "Alternate");
    return alternate && alternate->is_name("DeviceCMYK");
}

}  // namespace

page_blending group_blending(reader_state& state, const pdf_object* group) {
    if (!group) return {};
    const pdf_object g = resolved(state, *group);
    if (!g.is_dictionary()) return {};
    page_blending b;
    const pdf_object* kind = resolved_entry(state, g, "S");
    if (!kind || !kind->is_name("Transparency")) {
        b.space = blending_space::other;
        return b;
    }
    const pdf_object* isolated = resolved_entry(state, g, "I");
    b.isolated = isolated && isolated->boolean();
    const pdf_object* named = resolved_entry(state, g, "CS");
    if (!named) {
        b.space = blending_space::unnamed;
        return b;
    }
    const pdf_object space = *named;
    b.space = four_components(state, space) ? blending_space::four_inks : blending_space::other;
    return b;
}

std::uint8_t packed(const page_blending& b) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(b.space) << 1 | (b.isolated ? 1 : 0));
}

page_blending unpacked_blending(std::uint8_t byte) {
    return {static_cast<blending_space>(byte >> 1), (byte & 1) != 0};
}

}  // namespace orvane::pdf
