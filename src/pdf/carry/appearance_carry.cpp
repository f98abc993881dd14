// The appearances that turn with the pages placed in turns, and the copies
// turned for the pages in other turns.

#include "pdf/carry/appearance_carry.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "pdf/fields/field_appearance.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_view.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

void appearance_carry::take_link_options() {
    appearance_pages_.clear();
    first_pages_.reset();
    if (!links_.per_page.empty()) find_turned_appearances();
}

bool appearance_carry::turn(std::int64_t n, carried_object& object) {
    const auto it = appearance_pages_.find(n);
    if (it == appearance_pages_.end()) return false;
    const bool lent = lend_page_resources(n, object);
    if (!turn_appearance(object.value(), object.text(),
                         links_.per_page[static_cast<std::size_t>(it->second)].matrix))
        return lent;
    object.mark_edited();
    return true;
}

bool appearance_carry::lend_page_resources(std::int64_t n, carried_object& object) {
    if (!lacks_resources(object)) return false;
    if (!first_pages_) {
        first_pages_.emplace();
        each_appearance([this](std::int64_t stream, std::int64_t page, bool) {
            first_pages_->try_emplace(stream, page);
        });
    }
    const auto found = first_pages_->find(n);
    return found != first_pages_->end() && lend_resources_of(found->second, object);
}

bool appearance_carry::lacks_resources(carried_object& object) {
    const pdf_object& value = object.value();
    return value.is_dictionary() && value.has_name("Subtype", "Form") && !value.has("Resources");
}

bool appearance_carry::lend_resources_of(std::int64_t page, carried_object& object) const {
    const auto k = static_cast<std::size_t>(page);
    if (page < 0 || k >= source_.state.pages.size()) return false;
    const page_view view(source_.state, source_.state.pages[k].number, source_.user);
    const pdf_object* resources = view.inherited("Resources");
    if (!resources) return false;
    object.value().set("Resources", resources->is_reference() ? *resources : joinable_value(*resources));
    object.mark_edited();
    return true;
}

namespace {

// Whether two placements turn or mirror a page the same way, whatever they
// scale it by: a viewer fits an appearance's box into its /Rect anyway.
bool same_turn(const placement& m, const placement& n) {
    const auto sign = [](double v) { return (v > 1e-9) - (v < -1e-9); };
    return sign(m.a) == sign(n.a) && sign(m.b) == sign(n.b) && sign(m.c) == sign(n.c) &&
           sign(m.d) == sign(n.d);
}

}  // namespace

placement appearance_carry::turn_of(std::int64_t page) const {
    const auto k = static_cast<std::size_t>(page);
    if (page < 0 || k >= links_.per_page.size() || links_.per_page[k].how != link_rectangle::kind::place)
        return {};
    const placement& m = links_.per_page[k].matrix;
    return {m.a, m.b, m.c, m.d, 0, 0};
}

void appearance_carry::each_appearance(
    const std::function<void(std::int64_t stream, std::int64_t page, bool now)>& each) {
    // Every page that lists an annotation shows its appearances: one that
    // several pages share takes a copy for each placement.
    // An annotation written in place in /Annots shows its appearances as
    // one by reference does.
    std::vector<std::pair<annotation_listing::annotation_item, std::int64_t>> listings;
    listing_.annotation_pages();
    for (std::size_t k = 0; k < source_.state.pages.size() && k < links_.per_page.size(); ++k)
        for (const annotation_listing::annotation_item& item : listing_.annotation_items(k))
            listings.emplace_back(item, static_cast<std::int64_t>(k));
    for (const auto& entry : listings) {
        // Plain names, not a structured binding: the lambda below captures them.
        const annotation_listing::annotation_item& annotation = entry.first;
        const auto page = entry.second;
        const pdf_object value = annotation.is_reference() ? source_.value_once(annotation.number)
                                                           : listing_.item_value(annotation);
        const pdf_object* ap = value.get("AP");
        if (!ap || !ap->is_dictionary()) continue;
        const pdf_object* state = value.get("AS");
        const std::string_view as = state && state->is_name() ? state->name_text() : std::string_view{};
        const auto note = [&](const pdf_object& stream, bool now) {
            const auto ref = reference_of(stream);
            if (!ref) return;
            each(ref->number, page, now);
        };
        // Each appearance is a stream, or a dictionary of streams by state
        // (a check box's /Off and /Yes).
        for (const dictionary_entry& streams : ap->entries()) {
            const std::string& kind = streams.key;
            if (kind != "N" && kind != "R" && kind != "D") continue;
            if (!streams.value.is_dictionary()) {
                note(streams.value, kind == "N");
                continue;
            }
            for (const dictionary_entry& stream : streams.value.entries())
                note(stream.value, kind == "N" && state && state->is_name() && as == stream.key);
        }
    }
}

void appearance_carry::find_turned_appearances() {
    appearance_copies_.clear();
    copy_for_page_.clear();
    // Where no page turns, every appearance stays as it is.
    bool turns = false;
    for (std::size_t k = 0; k < links_.per_page.size() && !turns; ++k) {
        const link_rectangle& step = links_.per_page[k];
        turns = step.how == link_rectangle::kind::place && !keeps_orientation(step.matrix);
    }
    if (!turns) return;
    // Each appearance with the pages whose annotations show it, and whether
    // one shows it now.
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> pages_of;
    std::unordered_set<std::int64_t> shown;
    each_appearance([&](std::int64_t stream, std::int64_t page, bool now) {
        pages_of[stream].push_back(page);
        if (now) shown.insert(stream);
    });
    // Walked by number, so the copies take the same numbers on every run.
    std::vector<std::int64_t> streams;
    streams.reserve(pages_of.size());
    for (const auto& entry : pages_of) streams.push_back(entry.first);
    std::sort(streams.begin(), streams.end());
    for (const std::int64_t stream : streams) {
        std::vector<std::int64_t>& pages = pages_of[stream];
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        const placement own = turn_of(pages.front());
        if (!keeps_orientation(own)) appearance_pages_.emplace(stream, pages.front());
        const std::size_t first_copy = appearance_copies_.size();
        for (const std::int64_t page : pages) {
            const placement turn = turn_of(page);
            if (same_turn(turn, own)) continue;
            std::size_t c = first_copy;
            while (c < appearance_copies_.size() && !same_turn(turn_of(appearance_copies_[c].page), turn))
                ++c;
            if (c == appearance_copies_.size())
                appearance_copies_.push_back({stream, page, 0, shown.count(stream) != 0});
            copy_for_page_.emplace(std::make_pair(stream, page), c);
        }
    }
}

void appearance_carry::number_appearance_copies() {
    if (!copy_numbers_) return;
    // The appearances shown now come first: a state a viewer shows only
    // when the field changes matters less than what the page prints.
    for (const bool now : {true, false}) {
        for (appearance_copy& copy : appearance_copies_)
            if (copy.shown == now && copy.number == 0) copy.number = copy_numbers_->reserve().number;
    }
}

std::vector<std::pair<std::int64_t, carried_object>> appearance_carry::appearance_copies() {
    std::vector<std::pair<std::int64_t, carried_object>> out;
    for (const appearance_copy& copy : appearance_copies_) {
        if (copy.number == 0) continue;
        // Copied: a later lookup may replace the buffer it is read from.
        carried_object object = carried_object::copied(std::string(source_.object_text(copy.stream)));
        const std::string_view text = object.text();
        const auto header = read_object_header(text, skip_white_space(text, 0));
        if (!header || !find_stream_data(text)) continue;
        if (lacks_resources(object)) lend_resources_of(copy.page, object);
        const placement turn = turn_of(copy.page);
        if (!keeps_orientation(turn))
            object.edit([&](pdf_object& value) { return turn_appearance(value, text, turn); });
        out.emplace_back(copy.number, std::move(object));
    }
    return out;
}

bool appearance_carry::with_appearance_copies(pdf_object& annotation, std::int64_t page) const {
    if (copy_for_page_.empty()) return false;
    const pdf_object* ap = annotation.get("AP");
    if (!ap || !ap->is_dictionary()) return false;
    // The copy turned as `page` is of the stream a value names, if any.
    const auto copied = [&](const pdf_object& stream) -> std::optional<pdf_object> {
        const auto ref = reference_of(stream);
        if (!ref) return std::nullopt;
        const auto it = copy_for_page_.find({ref->number, page});
        if (it == copy_for_page_.end() || appearance_copies_[it->second].number == 0) return std::nullopt;
        return pdf_object::reference_to(appearance_copies_[it->second].number);
    };
    pdf_object edited = *ap;
    bool changed = false;
    for (const dictionary_entry& streams : ap->entries()) {
        const std::string& kind = streams.key;
        if ((kind != "N" && kind != "R" && kind != "D") || ap->get(kind) != &streams.value) continue;
        if (!streams.value.is_dictionary()) {
            if (auto copy = copied(streams.value)) {
                *edited.edit(kind) = std::move(*copy);
                changed = true;
            }
            continue;
        }
        for (const dictionary_entry& stream : streams.value.entries()) {
            if (streams.value.get(stream.key) != &stream.value) continue;
            if (auto copy = copied(stream.value)) {
                *edited.edit(kind)->edit(stream.key) = std::move(*copy);
                changed = true;
            }
        }
    }
    if (changed) *annotation.edit("AP") = std::move(edited);
    return changed;
}

}  // namespace orvane::pdf
