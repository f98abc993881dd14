#include "pdf/carry/library_output.h"

#include <algorithm>

#include "base/file_io.h"
#include "pdf/carried_object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

library_output::library_output(std::vector<reader_state*> sources, const std::filesystem::path& target,
                               const output_version& version)
    : sources_(std::move(sources)), name_(target.filename().string()) {
    file_ = std::make_unique<base::atomic_output>(target);
    if (!file_->ok()) {
        failed_ = base::io_error_message("Unable to write " + name_ + ".", file_->status());
        return;
    }
    out_ = std::make_unique<pdf_output>(*file_);
    server_ = sources_server(sources_, *this);
    dropped_.resize(sources_.size());
    // A job of modern files is written as they are: one whose objects any
    // input held in object streams packs its own.
    if (std::any_of(sources_.begin(), sources_.end(),
                    [](const reader_state* s) { return holds_object_streams(*s); }))
        out_->pack_objects();
    // The made half of the /ID is a digest of every byte written anew, the
    // header's too, after each source's /ID, which names what is copied.
    out_->digest_written();
    for (const reader_state* source : sources_) out_->digest_source(&source->mb, source_id_text(*source));
    // A combine of many large inputs keeps only the one being written.
    out_->let_go_of_sources_passed();
    out_->write_header(version);
}

library_output::~library_output() = default;

std::int64_t library_output::name(graft_key key) { return out_->name(key).number; }

std::int64_t library_output::numbered(std::size_t s, std::int64_t number) {
    return name({static_cast<std::uint32_t>(s), number});
}

std::optional<std::pair<std::size_t, std::int64_t>> library_output::origin_of(std::int64_t v) const {
    const auto key = out_->named_key(v);
    if (!key || key->source >= sources_.size()) return std::nullopt;
    return std::pair{static_cast<std::size_t>(key->source), key->number};
}

void library_output::drop(std::size_t s, std::int64_t number) {
    if (s >= dropped_.size() || number < 0) return;
    // A name the reader gave apart from the file's numbers is no bit.
    if (is_read_name(number)) {
        dropped_read_names_.emplace(s, number);
        return;
    }
    std::vector<bool>& marks = dropped_[s];
    const auto at = static_cast<std::size_t>(number);
    if (at >= marks.size()) marks.resize(std::max<std::size_t>(at + 1, sources_[s]->last_obj + 1), false);
    marks[at] = true;
}

bool library_output::dropped(graft_key key) const {
    if (key.source >= dropped_.size() || key.number < 0) return false;
    if (is_read_name(key.number)) return dropped_read_names_.count({key.source, key.number}) != 0;
    const std::vector<bool>& marks = dropped_[key.source];
    const auto at = static_cast<std::size_t>(key.number);
    return at < marks.size() && marks[at];
}

bool library_output::holds(graft_key key) const {
    const auto at = out_->grafted(key);
    return at && held(at->number);
}

void library_output::take_references(pdf_object& value, std::size_t s) {
    switch (value.kind()) {
        case object_kind::reference: {
            // Where it leads, the copy's server says, as it says for every
            // reference it writes: what it reads null stays null.
            const auto key =
                server_->target(static_cast<std::uint32_t>(s), value.ref_number(), value.ref_generation());
            value = key ? pdf_object::reference_to(name(*key)) : pdf_object();
            return;
        }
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
                    take_references(*edited, s);
            }
            return;
        }
        default: return;
    }
}

pdf_object library_output::carried(std::size_t s, const pdf_object& value) {
    pdf_object copy = value;
    take_references(copy, s);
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
    // A page held as null until it is made takes no entry: a long file's
    // pages are all held so from the start.
    if (value.is_null()) {
        mark(v, held_mark);
        values_.erase(v);
        return;
    }
    held_slot(v) = {std::move(value), std::nullopt};
}

const library_output::held_object& library_output::held_value(std::int64_t v) const {
    static const held_object none;
    const auto it = values_.find(v);
    return it == values_.end() ? none : it->second;
}

std::int64_t library_output::make(pdf_object value) {
    const std::int64_t v = name(made_key());
    hold(v, std::move(value));
    return v;
}

std::int64_t library_output::make_stream(pdf_object dictionary, std::string bytes) {
    const std::int64_t v = name(made_key());
    if (!dictionary.is_dictionary()) dictionary = pdf_object::dictionary(made_blanks::between);
    dictionary.set("Length", pdf_object::integer(static_cast<std::int64_t>(bytes.size())));
    held_slot(v) = {std::move(dictionary), std::move(bytes)};
    return v;
}

void library_output::finish(std::int64_t v) {
    const auto key = out_->named_key(v);
    if (!held(v) || !key) return;
    const held_object& held = held_value(v);
    served_object served = served_object::of_value(held.value, served_object::output_terms);
    if (held.stream) served.stream = *held.stream;
    out_->write_now(*key, served, *server_);
    release(v);
    unmark(v, held_mark);
    // Written: nothing reads or edits it again, as its source's object.
    mark(v, written_mark);
}

const pdf_object* library_output::patched(std::int64_t v, pdf_object& own) {
    const auto origin = origin_of(v);
    const auto it = patches_.find(v);
    if (!origin || it == patches_.end()) return nullptr;
    pdf_object value;
    const pdf_object& source = object_once(*sources_[origin->first], origin->second, value);
    own = &source == &value ? std::move(value) : source;
    own.set(patch_key(it->second), patch_value(it->second));
    return &own;
}

pdf_object library_output::patch_value(const entry_patch& p) const {
    std::string text = patch_texts_.substr(p.at + p.key_size, p.value_size);
    return p.string ? pdf_object::string_text(std::move(text)) : pdf_object::of(std::move(text));
}

bool library_output::patch(std::int64_t v, std::string key, const pdf_object& value) {
    if (has_mark(v, written_mark)) return false;
    // A value that may refer to objects names them by the output's numbers,
    // which a source's object written with its own numbers cannot hold: the
    // object is taken over as a value.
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
    reader_state& state = *sources_[origin->first];
    // A stream, as the reader measured the object, is taken as a whole.
    if (!source_holds(state, origin->second) || is_stream_object(state, origin->second)) return false;
    // Neither a reference nor a container: a string is made again from
    // its token, anything else read from its text.
    const std::string text = value.write();
    entry_patch& p = patches_[v];
    p.at = patch_texts_.size();
    p.key_size = static_cast<std::uint32_t>(key.size());
    p.value_size = static_cast<std::uint32_t>(text.size());
    p.string = value.is_string();
    patch_texts_ += key;
    patch_texts_ += text;
    mark(v, patched_mark);
    return true;
}

const pdf_object* library_output::look(std::int64_t v, pdf_object& own) {
    if (has_mark(v, written_mark)) return nullptr;
    if (held(v)) return &held_value(v).value;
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
    if (!entry) return false;
    if (held(v)) return entry->is_reference() && entry->ref_number() == target;
    const auto origin = origin_of(v);
    return origin && leads_to(origin->first, *entry, target);
}

bool library_output::leads_to(std::size_t s, const pdf_object& value, std::int64_t target) const {
    if (!value.is_reference()) return false;
    // Where the copy's server leads it, as the object is written: a
    // generation the source does not hold names nothing.
    const auto key =
        server_->target(static_cast<std::uint32_t>(s), value.ref_number(), value.ref_generation());
    if (!key) return false;
    const auto at = out_->grafted(*key);
    return at && at->number == target;
}

pdf_object* library_output::editable(std::int64_t v) {
    if (has_mark(v, written_mark)) return nullptr;
    if (held(v)) {
        held_object& held = values_[v];
        return held.stream ? nullptr : &held.value;
    }
    const auto origin = origin_of(v);
    if (!origin) return nullptr;
    reader_state& state = *sources_[origin->first];
    const std::string_view text = source_object_text(state, origin->second);
    if (text.empty() || is_stream_object(state, origin->second)) return nullptr;
    // Copied on the edit from the value its source holds, its references
    // taken into the output's numbers.
    pdf_object own;
    const pdf_object& value = object_once(state, origin->second, text, own);
    if (value.is_null()) return nullptr;
    pdf_object taken = &value == &own ? std::move(own) : value;
    take_references(taken, origin->first);
    held_object& held = held_slot(v);
    held.value = std::move(taken);
    if (has_mark(v, patched_mark)) {
        const auto it = patches_.find(v);
        held.value.set(patch_key(it->second), patch_value(it->second));
        patches_.erase(it);
        unmark(v, patched_mark);
    }
    return &held.value;
}

std::optional<served_object> library_output::replaced(graft_key key) {
    // The object served before is written by now.
    if (served_) {
        release(*served_);
        served_.reset();
    }
    const auto at = out_->grafted(key);
    if (!at) return std::nullopt;
    const std::int64_t v = at->number;
    if (held(v)) {
        served_ = v;
        const held_object& held = held_value(v);
        served_object s = served_object::of_value(held.value, served_object::output_terms);
        if (held.stream) s.stream = *held.stream;
        return s;
    }
    if (key.source >= sources_.size()) return served_object::nothing();
    if (has_mark(v, patched_mark)) {
        served_ = v;
        if (!patched(v, own_)) return served_object::nothing();
        served_object s = served_object::of_value(own_, key.source);
        // A source's object the reader wrote anew may name what it made.
        s.read_names = sources_[key.source]->lists_read_names.count(key.number) != 0;
        return s;
    }
    return std::nullopt;
}

std::optional<std::string> library_output::write(std::int64_t catalog, std::optional<std::int64_t> info,
                                                 const std::string& id_first, bool fixed_id) {
    if (failed_) return failed_;
    const auto key_of = [&](std::int64_t v) -> std::optional<graft_key> {
        const auto named = out_->named_key(v);
        if (!named) return std::nullopt;
        const graft_key key = *named;
        if (held(v)) return key;
        if (key.source >= sources_.size() || dropped(key) || !source_holds(*sources_[key.source], key.number))
            return std::nullopt;
        return key;
    };
    const auto root_key = key_of(catalog);
    if (!root_key) {
        file_->abandon();
        return "Unable to write " + name_ + ".";
    }
    // At most every object of every source, and what the layer made: room
    // taken once the carry has let go of what it held.
    std::size_t objects = static_cast<std::size_t>(made_);
    for (const reader_state* state : sources_) objects += static_cast<std::size_t>(state->last_obj) + 1;
    out_->expect_objects(objects);
    const reference root = out_->graft(*root_key);
    std::optional<reference> info_number;
    if (info)
        if (const auto key = key_of(*info)) info_number = out_->graft(*key);
    out_->write_grafts(*server_);
    // The trailer's entries beside /Size and /Root, as every copy keeps them.
    pdf_object kept = pdf_object::dictionary(made_blanks::between, 2);
    if (info_number) kept.add("Info", pdf_object::reference_to(info_number->number, info_number->generation));
    kept.add("ID", out_->made_id(id_first, fixed_id));
    if (auto message = out_->close(root, xref_layout::complete, kept)) {
        file_->abandon();
        return "Unable to write " + name_ + ": " + *message;
    }
    // A mapped source changed during the run has given zeros or new bytes
    // for what was read of it; nothing built from it is kept.
    for (const reader_state* source : sources_)
        if (const base::input_change change = source->mb.change(); change != base::input_change::none) {
            file_->abandon();
            return base::input_changed_message(source->mb.name(), name_, change);
        }
    const base::io_status status = file_->commit();
    if (!status.ok) return base::io_error_message("Unable to write " + name_ + ".", status);
    return std::nullopt;
}

}  // namespace orvane::pdf
