#include "pdf/library/library_output.h"

#include <algorithm>
#include <deque>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "pdf/carried_object.h"
#include "pdf/lexer.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/pdf_output.h"

namespace orvane::pdf {

namespace {

// The /ID's made half: two 64-bit FNV-1a hashes of everything written, so
// the same inputs give the same bytes run after run.
class content_hash {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            a_ = (a_ ^ b) * 0x100000001b3ull;
            b_ = (b_ ^ (b + 0x5bu)) * 0x100000001b3ull;
        }
    }
    std::string hex() const {
        static const char digits[] = "0123456789abcdef";
        std::string out = "<";
        for (const std::uint64_t h : {a_, b_})
            for (int shift = 60; shift >= 0; shift -= 4) out += digits[(h >> shift) & 15];
        return out + ">";
    }

private:
    std::uint64_t a_ = 0xcbf29ce484222325ull, b_ = 0x84222325cbf29ce4ull;
};

// The second /ID string of a run with a fixed /ID.
constexpr std::string_view fixed_id_text = "<31415926535897932384626433832795>";

}  // namespace

void library_output::shift_references(pdf_object& value, const reader_state& source, std::int64_t by) {
    switch (value.kind()) {
        case object_kind::reference:
            // A working number names an object whatever its generation: a
            // reference to one its source's table does not hold is null.
            if (!names_current_object(source, value.ref_number(), value.ref_generation()))
                value = pdf_object();
            else if (by != 0 || value.ref_generation() != 0)
                value = pdf_object::reference_to(value.ref_number() + by);
            return;
        case object_kind::array:
        case object_kind::dictionary: {
            // A text without an "R" holds no reference: it stays as its bytes.
            const std::string_view text = value.source();
            if (!text.empty() && text.find('R') == std::string_view::npos) return;
            const bool array = value.is_array();
            const std::size_t count = array ? value.items().size() : value.entries().size();
            for (std::size_t k = 0; k < count; ++k) {
                const pdf_object& item = array ? value.items()[k] : value.entries()[k].value;
                const object_kind kind = item.kind();
                if (kind != object_kind::reference && kind != object_kind::array &&
                    kind != object_kind::dictionary)
                    continue;
                if (pdf_object* edited = array ? value.edit_item(k) : value.edit_entry(k))
                    shift_references(*edited, source, by);
            }
            return;
        }
        default: return;
    }
}

// Serves the output's graft map: source s's objects under key (s, n), the
// made ones under (working, v less the first made number, so the map's
// table for them starts at 0). A source object held as a value is served
// from that value, whose references are working numbers. What is held for
// an object goes once it is written.
class library_output::server : public graft_server {
public:
    explicit server(library_output& lib) : lib_(lib) {}
    std::uint32_t working_space() const { return static_cast<std::uint32_t>(lib_.sources_.size()); }

    served_object serve(graft_key key) override {
        // The object served before is written by now.
        if (served_) lib_.release(*served_);
        current_.reset();
        const bool made = key.source == working_space();
        const std::int64_t v = made ? key.number + lib_.first_made_ : lib_.working(key.source, key.number);
        served_ = v;
        if (lib_.held(v)) {
            const auto it = lib_.values_.find(v);
            served_object s = it->second.settled
                                  ? served_object::of_bytes(*it->second.settled, working_space())
                                  : served_object::of_value(it->second.value, working_space());
            if (it->second.stream) s.stream = *it->second.stream;
            return s;
        }
        if (made) return served_object::nothing();
        if (lib_.has_mark(v, patched_mark)) {
            if (!lib_.patched(v, own_)) return served_object::nothing();
            return served_object::of_value(own_, key.source);
        }
        reader_state& state = *lib_.sources_[key.source];
        const std::string_view text = find_object(state, key.number);
        if (text.empty()) return served_object::nothing();
        // A page or tree node carried as it stands takes its turn as a whole
        // number.
        current_.emplace(text);
        make_turn_whole(state, *current_);
        return served_object::of(*current_, key.source, &state.mb);
    }

    std::optional<graft_key> target(std::uint32_t source, std::int64_t number,
                                    std::int64_t generation) override {
        // A reference in a source's own text names its object by the
        // generation that source's table holds; a working number (a value
        // the layer holds) names its object whatever generation it shows.
        if (source != working_space() && !names_current_object(*lib_.sources_[source], number, generation))
            return std::nullopt;
        return key_of(source == working_space() ? number : lib_.working(source, number));
    }

    // The key of working number `v`, whatever generation names it; nullopt
    // for one the output drops or that holds nothing.
    std::optional<graft_key> key_of(std::int64_t v) {
        if (lib_.has_mark(v, dropped_mark)) return std::nullopt;
        const auto origin = lib_.origin_of(v);
        if (!lib_.held(v)) {
            if (!origin || find_object(*lib_.sources_[origin->first], origin->second).empty())
                return std::nullopt;
        }
        if (origin) return graft_key{static_cast<std::uint32_t>(origin->first), origin->second};
        return graft_key{working_space(), v - lib_.first_made_};
    }

    // Once a source is found cut it stays cut: the sources are not asked
    // again for every object grafted after.
    bool halted() const override {
        if (!cut_)
            cut_ = std::any_of(lib_.sources_.begin(), lib_.sources_.end(),
                               [](const reader_state* source) { return source->source_cut; });
        return cut_;
    }

private:
    library_output& lib_;
    std::optional<std::int64_t> served_;
    // What the object being served is written from.
    pdf_object own_;
    std::optional<carried_object> current_;
    mutable bool cut_ = false;
};

library_output::library_output(std::vector<reader_state*> sources) : sources_(std::move(sources)) {
    std::int64_t next = 0;
    for (reader_state* state : sources_) {
        base_.push_back(next);
        next += state->last_obj + 1;
    }
    first_made_ = next_made_ = next + 1;
}

std::optional<std::pair<std::size_t, std::int64_t>> library_output::origin_of(std::int64_t v) const {
    for (std::size_t s = sources_.size(); s-- > 0;) {
        if (v > base_[s]) {
            const std::int64_t n = v - base_[s];
            if (n <= sources_[s]->last_obj) return std::pair{s, n};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

pdf_object library_output::carried(std::size_t s, const pdf_object& value) const {
    pdf_object copy = value;
    shift_references(copy, *sources_[s], base_[s]);
    return copy;
}

void library_output::mark(std::int64_t v, std::uint8_t m) {
    if (v < 0) return;
    const auto at = static_cast<std::size_t>(v);
    if (at >= marks_.size())
        marks_.resize(std::max<std::size_t>(at + 1, marks_.size() + marks_.size() / 2), 0);
    marks_[at] |= m;
}

library_output::held_object& library_output::held_slot(std::int64_t v) {
    mark(v, held_mark);
    return values_[v];
}

void library_output::hold(std::int64_t v, pdf_object value) {
    held_slot(v) = {std::move(value), std::nullopt, std::nullopt};
}

std::int64_t library_output::make(pdf_object value) {
    const std::int64_t v = next_made_++;
    hold(v, std::move(value));
    return v;
}

std::int64_t library_output::make_stream(pdf_object dictionary, std::string bytes) {
    const std::int64_t v = next_made_++;
    if (!dictionary.is_dictionary()) dictionary = pdf_object::dictionary(made_blanks::between);
    dictionary.set("Length", pdf_object::integer(static_cast<std::int64_t>(bytes.size())));
    held_slot(v) = {std::move(dictionary), std::move(bytes), std::nullopt};
    return v;
}

void library_output::settle(std::int64_t v) {
    if (!held(v)) return;
    const auto it = values_.find(v);
    if (it->second.stream || it->second.settled) return;
    it->second.settled = it->second.value.write();
    it->second.value = pdf_object();
}

const pdf_object* library_output::patched(std::int64_t v, pdf_object& own) {
    const auto origin = origin_of(v);
    const auto it = patches_.find(v);
    if (!origin || it == patches_.end()) return nullptr;
    pdf_object value;
    const pdf_object& source = object_once(*sources_[origin->first], origin->second, value);
    own = &source == &value ? std::move(value) : source;
    own.set(it->second.key, it->second.value);
    return &own;
}

bool library_output::patch(std::int64_t v, std::string key, const pdf_object& value) {
    // A value that may refer to objects names them by working numbers, which
    // a source's object written with its own numbers cannot hold: the object
    // is taken over as a value.
    const bool may_refer = value.is_reference() || value.is_array() || value.is_dictionary();
    if (held(v) || has_mark(v, patched_mark) || may_refer) {
        // A second edit takes the object over as a value.
        pdf_object* edited = editable(v);
        if (!edited) return false;
        edited->set(key, value);
        return true;
    }
    const auto origin = origin_of(v);
    if (!origin) return false;
    const std::string_view text = find_object(*sources_[origin->first], origin->second);
    if (text.empty()) return false;
    if (text.find("stream") != std::string_view::npos && find_stream_data(text)) return false;
    patches_[v] = {std::move(key), value};
    mark(v, patched_mark);
    return true;
}

const pdf_object* library_output::look(std::int64_t v, pdf_object& own) {
    if (held(v)) {
        const auto it = values_.find(v);
        if (!it->second.settled) return &it->second.value;
        own = pdf_object::parse_owned(*it->second.settled);
        return &own;
    }
    if (has_mark(v, patched_mark)) return patched(v, own);
    const auto origin = origin_of(v);
    if (!origin) return nullptr;
    const pdf_object& value = object_once(*sources_[origin->first], origin->second, own);
    return value.is_null() ? nullptr : &value;
}

bool library_output::refers_to(std::int64_t v, std::string_view key, std::int64_t target) {
    pdf_object own;
    const pdf_object* value = look(v, own);
    const pdf_object* entry = value ? value->get(key) : nullptr;
    const auto ref = reference_of(entry);
    if (!ref) return false;
    if (held(v)) return ref->number == target;
    const auto origin = origin_of(v);
    return origin && working(origin->first, ref->number) == target;
}

pdf_object* library_output::editable(std::int64_t v) {
    if (held(v)) {
        const auto it = values_.find(v);
        if (it->second.stream) return nullptr;
        if (it->second.settled) {
            it->second.value = pdf_object::parse_owned(std::move(*it->second.settled));
            it->second.settled.reset();
        }
        return &it->second.value;
    }
    const auto origin = origin_of(v);
    if (!origin) return nullptr;
    reader_state& state = *sources_[origin->first];
    const std::string_view text = find_object(state, origin->second);
    if (text.empty()) return nullptr;
    if (text.find("stream") != std::string_view::npos && find_stream_data(text)) return nullptr;
    // Copied on the edit from the value its source holds, its references
    // taken into the working numbers.
    pdf_object own;
    const pdf_object& value = object_once(state, origin->second, text, own);
    if (value.is_null()) return nullptr;
    held_object& held = held_slot(v);
    held.value = &value == &own ? std::move(own) : value;
    shift_references(held.value, state, base_[origin->first]);
    if (has_mark(v, patched_mark)) {
        const auto it = patches_.find(v);
        held.value.set(it->second.key, std::move(it->second.value));
        patches_.erase(it);
        unmark(v, patched_mark);
    }
    return &held.value;
}

std::optional<std::string> library_output::write(const std::filesystem::path& target,
                                                 const std::string& header, std::int64_t catalog,
                                                 std::optional<std::int64_t> info,
                                                 const std::string& id_first, bool fixed_id) {
    const std::string name = target.filename().string();
    base::atomic_output file(target);
    if (!file.ok()) return base::io_error_message("Unable to write " + name + ".", file.status());
    pdf_output out(file);
    content_hash hash;
    const std::string head = header + "\r%\xE2\xE3\xCF\xD3\r";
    file.write(head);
    hash.add(head);
    out.observe([&hash](std::string_view bytes) { hash.add(bytes); });

    // At most every object of every source and every one made.
    out.expect_objects(static_cast<std::size_t>(next_made_));
    // Numbers by the order in which objects are reached.
    server from(*this);
    const reference root = out.graft(*from.key_of(catalog));
    std::optional<reference> info_number;
    if (info)
        if (const auto key = from.key_of(*info)) info_number = out.graft(*key);
    out.write_grafts(from);
    pdf_object trailer = pdf_object::dictionary(made_blanks::between, 2);
    if (info_number)
        trailer.add("Info", pdf_object::reference_to(info_number->number, info_number->generation));
    const std::string made = fixed_id ? std::string(fixed_id_text) : hash.hex();
    pdf_object id = pdf_object::array(made_blanks::none, 2);
    id.push_back(pdf_object::string_text(id_first.empty() ? made : id_first));
    id.push_back(pdf_object::string_text(made));
    trailer.add("ID", std::move(id));
    if (auto message = out.close(root, xref_layout::complete, trailer)) {
        file.abandon();
        return "Unable to write " + name + ": " + *message;
    }
    // A mapped source changed during the run has given zeros or new bytes
    // for what was read of it; nothing built from it is kept.
    for (const reader_state* source : sources_)
        if (source->mb.changed()) {
            file.abandon();
            return base::input_changed_message(name);
        }
    const base::io_status status = file.commit();
    if (!status.ok) return base::io_error_message("Unable to write " + name + ".", status);
    return std::nullopt;
}

}  // namespace orvane::pdf
