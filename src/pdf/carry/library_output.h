#pragma once
// The output document of the PDF library layer (document pages and
// combine), which its operations build from several read inputs and each
// structure's carry of several sources writes into. It is the copy's output
// document, opened when the layer starts to write: every object the layer
// names has the number the file gives it, and there is no numbering of the
// layer's own. A source object nobody edits stays in its source and is
// written from its text through the copy's server; one the layer edits (a
// page under the new tree, a widget pointed at its page) is taken over as
// a value whose references are the output's numbers, mapped once as it is
// taken. Objects the layer makes (the page tree, a page placed again, an
// outline item) are values of the same kind. Only what the catalog and the
// trailer reach is written: an object named and never reached leaves its
// number free, and an object of an input that no placed page needs never
// goes out.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/atomic_output.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"
#include "pdf/writer/pdf_version.h"

namespace orvane::pdf {

class library_output final : public copy_edits {
public:
    // `sources` are read states that outlive the output; the file is made
    // beside `target` and begins with the header line of `version`.
    library_output(std::vector<reader_state*> sources, const std::filesystem::path& target,
                   const output_version& version);
    ~library_output() override;
    library_output(const library_output&) = delete;
    library_output& operator=(const library_output&) = delete;

    // The bytes the patches set on source objects hold of their own (their
    // keys and values' texts), beside a few words each to find them.
    std::size_t patch_text_bytes() const { return patch_texts_.size(); }

    // The message when the file could not be made; nothing else may be
    // asked of the output then.
    const std::optional<std::string>& failed() const { return failed_; }

    std::size_t source_count() const { return sources_.size(); }
    reader_state& source(std::size_t s) { return *sources_[s]; }

    // The output's number of object `number` of source `s`, given the first
    // time it is named. It is written only where what is written reaches it.
    std::int64_t numbered(std::size_t s, std::int64_t number);
    // Whether `v` is the output's number of object `number` of source `s`
    // (named already), asked without naming it.
    bool stands_for(std::int64_t v, std::size_t s, std::int64_t number) const {
        const auto origin = origin_of(v);
        return origin && origin->first == s && origin->second == number;
    }
    pdf_object ref(std::int64_t v) const { return pdf_object::reference_to(v); }
    pdf_object source_ref(std::size_t s, std::int64_t number) { return ref(numbered(s, number)); }

    // A value of source `s` with its references turned into the output's
    // numbers, each where the copy's server leads it (its `target`): a
    // reference to a generation the source's table does not hold, to an
    // object the output drops or to one its source cannot give becomes
    // null.
    pdf_object carried(std::size_t s, const pdf_object& value);

    // A new object (a value whose references are the output's numbers), and
    // a new stream (its dictionary gets /Length).
    std::int64_t make(pdf_object value);
    std::int64_t make_stream(pdf_object dictionary, std::string bytes);

    // The value written for `v`, to be edited: a made one, or a source
    // object taken over as a value (a stream never is: nullptr).
    pdf_object* editable(std::int64_t v);
    // Holds `value` for `v` in place of the source's object.
    void hold(std::int64_t v, pdf_object value);
    // Writes held `v` now, for a value nothing edits or reads again that
    // would otherwise wait for the end (a page the carry has given its
    // annotations): a long file has tens of thousands of pages.
    void finish(std::int64_t v);
    // Whether `v` is held as a value (made or edited).
    bool held(std::int64_t v) const { return has_mark(v, held_mark); }
    // Sets `key` of source object `v` to `value` as it is written, the
    // object left in its source until then (a held one is edited): a long
    // form's renamed fields each change one entry, and a copy of every one
    // held would cost several times the file. False for what cannot be
    // edited (a stream, a number that holds nothing).
    bool patch(std::int64_t v, std::string key, const pdf_object& value);

    // Whether the value of `v`, as it will be written, refers to `target`
    // under `key`: a held value by its own entry, a source object by its
    // source's entry as its value reads (names decoded, the last of a key
    // listed twice). Edits that would change nothing are left out, so an
    // object no one changes stays a view of its source.
    bool refers_to(std::int64_t v, std::string_view key, std::int64_t target);
    // Whether `value`, read from source `s`, is a reference that is written
    // as `target`: the reference the copy's server leads to it (one to a
    // generation the source does not hold leads nowhere).
    bool leads_to(std::size_t s, const pdf_object& value, std::int64_t target) const;
    // The value of `v` to be read: a held one (its references the output's
    // numbers), or else the source object (its references the source's
    // numbers), as its source caches it or parsed into `own` for this one
    // look. nullptr for a number that holds nothing.
    const pdf_object* look(std::int64_t v, pdf_object& own);

    // References to object `number` of source `s` read null (a page of a
    // source the output does not hold, a source's page-tree node or
    // catalog). Said before any value that may name it is carried.
    void drop(std::size_t s, std::int64_t number);

    // Writes the rest of the file: everything the catalog and the trailer's
    // /Info reach, then the output document's closing, whose /ID is of its
    // own making (pdf_output::made_id): `id_first` is the first /ID string
    // as written ("<...>"), empty to take the made one; `fixed_id` writes
    // the one fixed second half. A message when the file cannot be written.
    std::optional<std::string> write(std::int64_t catalog, std::optional<std::int64_t> info,
                                     const std::string& id_first, bool fixed_id);

    // What the copy's server asks.
    std::optional<served_object> replaced(graft_key key) override;
    bool dropped(graft_key key) const override;
    bool holds(graft_key key) const override;

private:
    struct held_object {
        pdf_object value;
        std::optional<std::string> stream;  // a made stream's bytes
    };
    // The source and its object number of `v`, where the layer named it
    // for a source's object; nullopt for a made one.
    std::optional<std::pair<std::size_t, std::int64_t>> origin_of(std::int64_t v) const;
    // `value`'s references, of source `s`, turned into the output's numbers
    // through the server's `target`, the one mapper of every copy.
    void take_references(pdf_object& value, std::size_t s);
    // The key a made object is named under: the layer's own space, after
    // the sources'.
    graft_key made_key() { return {static_cast<std::uint32_t>(sources_.size()), made_++}; }
    std::int64_t name(graft_key key);

    // Frees what was held for `v` once it is written: nothing reads it
    // again, and a long file's pages and renamed fields go one by one.
    void release(std::int64_t v) {
        values_.erase(v);
        patches_.erase(v);
    }

    std::vector<reader_state*> sources_;
    std::string name_;  // the file's name, for messages
    std::unique_ptr<base::atomic_output> file_;
    std::unique_ptr<pdf_output> out_;
    std::unique_ptr<graft_server> server_;
    std::optional<std::string> failed_;
    // Made objects are keyed from 1: a key of number 0 names nothing.
    std::int64_t made_ = 1;
    // Per source, by object number, whether references to it read null.
    std::vector<std::vector<bool>> dropped_;
    // The same for the names the reader gave apart (first_read_name).
    std::set<std::pair<std::size_t, std::int64_t>> dropped_read_names_;
    // One entry set on a source object as it is written (`patch`): its key
    // and its value's text, at `at` in patch_texts_ one after the other. A
    // long form combined with copies of itself renames every field of each
    // copy, and a value and a key of their own for each would take four
    // times the bytes of the rest of its entry.
    struct entry_patch {
        std::size_t at = 0;
        std::uint32_t key_size = 0;
        std::uint32_t value_size = 0;
        bool string = false;  // a string token, as pdf_object::string_text makes it
    };
    std::string_view patch_key(const entry_patch& p) const {
        return std::string_view(patch_texts_).substr(p.at, p.key_size);
    }
    // The value as `patch` was given it.
    pdf_object patch_value(const entry_patch& p) const;
    // What is known of each output number: every reference written asks,
    // and most numbers are none of these.
    static constexpr std::uint8_t held_mark = 1, patched_mark = 2, written_mark = 4;
    bool has_mark(std::int64_t v, std::uint8_t m) const {
        return v >= 0 && static_cast<std::size_t>(v) < marks_.size() &&
               (marks_[static_cast<std::size_t>(v)] & m) != 0;
    }
    void mark(std::int64_t v, std::uint8_t m);
    void unmark(std::int64_t v, std::uint8_t m) {
        if (v >= 0 && static_cast<std::size_t>(v) < marks_.size()) marks_[static_cast<std::size_t>(v)] &= ~m;
    }
    // Source object `v` with its patch set, parsed into `own`; references
    // stay the source's numbers.
    const pdf_object* patched(std::int64_t v, pdf_object& own);
    held_object& held_slot(std::int64_t v);
    // What is held for `v` (held): null for one held so without an entry.
    const held_object& held_value(std::int64_t v) const;
    // What was served last, released at the next serve.
    std::optional<std::int64_t> served_;
    pdf_object own_;

    std::unordered_map<std::int64_t, held_object> values_;
    std::unordered_map<std::int64_t, entry_patch> patches_;
    std::string patch_texts_;
    std::vector<std::uint8_t> marks_;
};

}  // namespace orvane::pdf
