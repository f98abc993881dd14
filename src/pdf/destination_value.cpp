/*
 * Locates the destination value in a holder object, reads the page reference that opens a
 * destination array, and rebuilds text around a replaced part. One lookup, place_of, picks the
 * place for both the editable and the read-only accessor, so the two cannot disagree. Several
 * results are views or pointers into the caller's data, which must outlive them.
 */
#include "pdf/destination_value.h"

#include <vector>

#include "pdf/object.h"
#include "pdf/object_text.h"

namespace orvane::pdf {

std::optional<destination_page> page_of_destination(std::string_view array) {
    const std::vector<std::string_view> items = array_items(array);
    if (items.empty()) return std::nullopt;
    const auto ref = as_reference(items.front());
    // Generation must be 0 because destination_page::text() writes the reference back with a fixed
    // " 0 R". Object 0 heads the free list in PDF, so it cannot be a page.
    if (!ref || ref->generation != 0 || ref->number <= 0) return std::nullopt;
    return destination_page{items.front(), ref->number};
}

bool is_fit_name(std::string_view value) {
    for (std::string_view fit : {"/XYZ", "/Fit", "/FitH", "/FitV", "/FitR", "/FitB", "/FitBH", "/FitBV"})
        if (value == fit) return true;
    return false;
}

namespace {

// Where a holder keeps its destination: itself (no key), under a key of
// its own, or under its inline action's /D.
struct destination_place {
    bool found = false;
    std::string_view key;
    bool in_action = false;
};

destination_place place_of(const pdf_object& holder) {
    if (holder.is_array()) return {true, {}, false};
    if (!holder.is_dictionary()) return {};
    // An action of another kind (a go-to into another file) names no page here.
    if (const pdf_object* kind = holder.get("S"); kind && kind->source() != "/GoTo") return {};
    // /Dest wins over /D, and an entry with empty text is passed over so the next place gets its
    // turn.
    for (std::string_view key : {"Dest", "D"}) {
        if (!holder.text_of(key).empty()) return {true, key, false};
    }
    const pdf_object* action = holder.get("A");
    if (action && action->is_dictionary()) {
        // Unlike the holder's own /S, which may be absent, the action's must be present and be
        // /GoTo.
        if (action->text_of("S") != "/GoTo" || !action->has("D")) return {};
        return {true, "D", true};
    }
    return {};
}

}  // namespace

pdf_object* destination_of(pdf_object& holder) {
    const destination_place place = place_of(holder);
    if (!place.found) return nullptr;
    if (place.key.empty()) return &holder;
    // The chained calls need no null check: in_action is set only after /A and its /D were found.
    return place.in_action ? holder.edit("A")->edit("D") : holder.edit(place.key);
}

const pdf_object* destination_value(const pdf_object& holder) {
    const destination_place place = place_of(holder);
    if (!place.found) return nullptr;
    if (place.key.empty()) return &holder;
    return place.in_action ? holder.get("A")->get("D") : holder.get(place.key);
}

std::string_view destination_in(std::string_view object_text, const pdf_object& value) {
    const std::string_view text = object_value(object_text);
    if (!text.empty() && text.front() == '[') return text;
    const pdf_object* destination = destination_value(value);
    return destination ? destination->source() : std::string_view{};
}

std::string destination_name_key(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    for (char c : name)
        if (c != '\r' && c != '\n' && c != '[' && c != ']') kept.push_back(c);
    // Spacing comes last, so blanks around a dropped bracket merge: "A [ B" gives "A B". A line
    // end leaves no blank: "A\nB" gives "AB".
    return single_space(kept);
}

std::string splice(std::string_view text, std::string_view part, std::string_view replacement) {
    // The offset comes from the pointers, so an equal string stored elsewhere won't do. In "[3 0 R
    // /Fit]", the part "3 0 R" is at 1; replacing it with "12 0 R" gives "[12 0 R /Fit]".
    const std::size_t at = static_cast<std::size_t>(part.data() - text.data());
    std::string out;
    out.reserve(text.size() + replacement.size());
    out.append(text.substr(0, at));
    out.append(replacement);
    out.append(text.substr(at + part.size()));
    return out;
}

}  // namespace orvane::pdf
