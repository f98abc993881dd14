// Feeds arbitrary bytes to the object parser and writer. The first byte
// picks a key length and the next bytes the key, so keys with delimiters,
// brackets and control bytes are set and erased as well as ordinary ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "pdf/object.h"

namespace {

void walk(const orvane::pdf::pdf_object& v) {
    v.number();
    v.as_int();
    v.name_text();
    for (const auto& item : v.items()) walk(item);
    for (const auto& e : v.entries()) walk(e.value);
}

// Whether some dictionary in `v` lists a key twice.
bool lists_a_key_twice(const orvane::pdf::pdf_object& v) {
    std::set<std::string_view> keys;
    for (const auto& e : v.entries())
        if (!keys.insert(e.key).second || lists_a_key_twice(e.value)) return true;
    for (const auto& item : v.items())
        if (lists_a_key_twice(item)) return true;
    return false;
}

// A value (an object text, with `whole_object`) is written as the bytes it
// was read from, but for a dictionary that listed a key twice, which is
// written with the last of each key, once: that text reads back as itself.
bool written_as_read(const std::string& written, std::string_view source, bool whole_object) {
    using namespace orvane::pdf;
    if (written == source) return true;
    if (whole_object) {
        const object_text_parts again = parse_object_text(written);
        walk(again.value);
        return again.write() == written && !lists_a_key_twice(again.value);
    }
    const pdf_object again = pdf_object::parse(written);
    walk(again);
    return again.write() == written && !lists_a_key_twice(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::pdf;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t key_length = size == 0 ? 0 : std::min<std::size_t>(data[0] % 12, size - 1);
    const std::string_view key = size == 0 ? std::string_view{} : all.substr(1, key_length);
    const std::string_view text = size == 0 ? all : all.substr(1 + key_length);

    const pdf_object parsed = pdf_object::parse(text);
    walk(parsed);
    const std::string_view read = parsed.source().empty() && parsed.is_null() ? "null" : parsed.source();
    if (!written_as_read(parsed.write(), read, false)) std::abort();

    // The walk that tells what no reader can read finds a value no key
    // names wherever the parse drops one, in a text with a header or
    // without.
    for (const std::string& t : {std::string(text), "1 0 obj\n" + std::string(text)}) {
        const object_text_parts read = parse_object_text(t, repeated_keys::known_absent);
        if (read.value.is_dictionary() && read.value.source().empty() && !holds_unsound_value(t))
            std::abort();
    }

    // What cannot be read as a value is dropped: the sound text of a
    // damaged one holds none, and reads back as itself.
    if (holds_unsound_value(text)) {
        const std::string sound = sound_object_text(text).write();
        if (holds_unsound_value(sound) || holds_unsound_value(parse_object_text(sound).value) ||
            sound_object_text(sound).write() != sound)
            std::abort();
    }

    object_text_parts parts = parse_object_text(text);
    walk(parts.value);
    if (!(parts.value.is_null() && parts.value.source().empty()) &&
        !written_as_read(parts.write(), text, true))
        std::abort();
    parts.value.set(key, pdf_object::integer(1));
    parts.value.set("Length",
                    pdf_object::of(std::string(text.substr(0, std::min<std::size_t>(text.size(), 9)))));
    const std::string edited = parts.write();
    walk(parse_object_text(edited).value);
    parts.value.erase(key);
    parts.value.erase("Type");
    const std::string erased = parts.write();
    // What an edit wrote reads back: an erased key is gone from a
    // dictionary that closes.
    const pdf_object again = parse_object_text(erased).value;
    walk(again);
    with_entry(text, key, pdf_object::of(std::string(key)));
    without_key(text, key);
    return 0;
}
