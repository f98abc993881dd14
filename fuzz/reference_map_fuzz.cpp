// The one reader of references in copied bytes against the lexer: on any
// text, both find the same references, with the same numbers and
// generations, at the same places; the reading that also tells a copied
// value's soundness, where it calls the text sound, finds those and stops
// where the hop scan stops; and the text the mapper writes, read by the
// lexer again, names the objects it was told to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../tests/support/lexed_references.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reference_map.h"

namespace {

using found = std::tuple<std::int64_t, std::int64_t, std::size_t, std::size_t>;

std::vector<found> by_the_lexer(std::string_view text) { return orvane::test::lexed_references(text); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::pdf;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<found> by_bytes;
    scan_reference_bytes(text, [&](const reference_at& at) {
        by_bytes.emplace_back(at.number, at.generation, at.number_at, at.r + 1);
    });
    const std::vector<found> lexed = by_the_lexer(text);
    if (by_bytes != lexed) std::abort();
    for (const scan_end stop : {scan_end::text, scan_end::at_stream}) {
        std::vector<found> hopped, read;
        const std::size_t hop_end = scan_reference_bytes(
            text,
            [&](const reference_at& at) {
                hopped.emplace_back(at.number, at.generation, at.number_at, at.r + 1);
            },
            stop);
        const copied_reading copy = scan_copied_bytes(
            text,
            [&](const reference_at& at) {
                read.emplace_back(at.number, at.generation, at.number_at, at.r + 1);
            },
            stop);
        if (copy.sound && (copy.end != hop_end || read != hopped)) std::abort();
    }
    // Mapped to numbers of their own, in order, the references read back as
    // those numbers and nothing else changes around them.
    std::int64_t next = 1;
    std::string mapped;
    append_mapped_references(mapped, text, [&](std::int64_t, std::int64_t) { return reference{next++, 0}; });
    const std::vector<found> again = by_the_lexer(mapped);
    if (again.size() != lexed.size()) std::abort();
    for (std::size_t k = 0; k < again.size(); ++k)
        if (std::get<0>(again[k]) != static_cast<std::int64_t>(k + 1) || std::get<1>(again[k]) != 0)
            std::abort();
    return 0;
}
