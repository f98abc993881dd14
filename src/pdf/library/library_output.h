#pragma once
// Inside the PDF library layer only: the output document that the page
// tools' operations build from several read inputs. Every object it may
// write has a working number of its own, a key of this layer and never a
// number of the file: input s's object n is n plus the sum of the earlier
// inputs' highest numbers and one, and objects the layer makes (the page
// tree, a page placed again, an outline item) are keyed above them all. A
// source object nobody edits stays in its source; one the layer edits (a
// page under the new tree, a widget pointed at its page) is copied from its
// cached value and held as a value whose references are working numbers.
// Only what the catalog and the trailer reach is written: the output
// document's graft map numbers it from 1 in the order it is reached and
// maps every reference, so an object of an input that no placed page needs
// never goes out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/object.h"
#include "pdf/reader_state.h"

namespace orvane::pdf {

class library_output {
public:
    // `sources` are read states that outlive the output.
    explicit library_output(std::vector<reader_state*> sources);

    std::size_t source_count() const { return sources_.size(); }
    reader_state& source(std::size_t s) { return *sources_[s]; }

    // The working number of object `number` of source `s`.
    std::int64_t working(std::size_t s, std::int64_t number) const { return base_[s] + number; }
    pdf_object ref(std::int64_t working_number) const { return pdf_object::reference_to(working_number); }
    pdf_object source_ref(std::size_t s, std::int64_t number) const { return ref(working(s, number)); }

    // A value of source `s` with its references turned into working numbers.
    pdf_object carried(std::size_t s, const pdf_object& value) const;

    // A new object (a value whose references are working numbers), and a
    // new stream (its dictionary gets /Length).
    std::int64_t make(pdf_object value);
    std::int64_t make_stream(pdf_object dictionary, std::string bytes);

    // The value written for working number `v`, to be edited: a made one,
    // or a source object taken over as a value (a stream never is: nullptr).
    pdf_object* editable(std::int64_t v);
    // Holds `value` for working number `v` in place of the source's object.
    void hold(std::int64_t v, pdf_object value);
    // Keeps held `v` as its written text, for a value nothing edits again
    // that is written long after (a page the carry has given its
    // annotations): a value parsed costs several times its text, and a
    // long file has tens of thousands of pages.
    void settle(std::int64_t v);
    // Whether `v` is held as a value (made or edited).
    bool held(std::int64_t v) const { return has_mark(v, held_mark); }
    // Sets `key` of source object `v` to `value` as it is written, the
    // object left in its source until then (a held one is edited): a long
    // form's renamed fields each change one entry, and a copy of every one
    // held would cost several times the file. False for what cannot be
    // edited (a stream, a number that holds nothing).
    bool patch(std::int64_t v, std::string key, const pdf_object& value);

    // Whether the value of `v`, as it will be written, refers to working
    // number `target` under `key`: a held value by its own entry, a source
    // object by its source's entry. Edits that would change nothing are
    // left out, so an object no one changes stays a view of its source.
    bool refers_to(std::int64_t v, std::string_view key, std::int64_t target);
    // The value of `v` to be read: a held one (its references working
    // numbers), or else the source object (its references the source's
    // numbers), as its source caches it or parsed into `own` for this one
    // look. nullptr for a number that holds nothing.
    const pdf_object* look(std::int64_t v, pdf_object& own);

    // References to `v` are written as null (a page of a source the output
    // does not hold, a source's page-tree node or catalog).
    void drop(std::int64_t v) { mark(v, dropped_mark); }

    // Writes the file: `header` first, then everything the catalog and
    // the trailer's /Info reach. `id_first` is the first /ID string as
    // written ("<...>"), empty to take the made one; `fixed_id` writes the
    // one fixed second half. A message when the file cannot be written.
    std::optional<std::string> write(const std::filesystem::path& target, const std::string& header,
                                     std::int64_t catalog, std::optional<std::int64_t> info,
                                     const std::string& id_first, bool fixed_id);

private:
    class server;
    // Adds `by` to the number of every reference `value` (a value of
    // `source`) holds, each a working number at generation 0; a reference
    // to a generation the source's table does not hold becomes null.
    static void shift_references(pdf_object& value, const reader_state& source, std::int64_t by);

    struct held_object {
        pdf_object value;
        std::optional<std::string> stream;   // a made stream's bytes
        std::optional<std::string> settled;  // the value as written, in place of `value` (settle)
    };
    // The source and its object number of working number `v`; nullopt for
    // a made number.
    std::optional<std::pair<std::size_t, std::int64_t>> origin_of(std::int64_t v) const;

    // Frees what was held for `v` once it is written: nothing reads it
    // again, and a long file's pages and renamed fields go one by one.
    void release(std::int64_t v) {
        values_.erase(v);
        patches_.erase(v);
    }

    std::vector<reader_state*> sources_;
    std::vector<std::int64_t> base_;
    std::int64_t first_made_ = 0, next_made_ = 0;
    // One entry set on a source object as it is written (`patch`).
    struct entry_patch {
        std::string key;
        pdf_object value;  // a value that refers to no object
    };
    // What is known of each working number, by number: every reference
    // written asks, and most numbers are none of these.
    static constexpr std::uint8_t held_mark = 1, dropped_mark = 2, patched_mark = 4;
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

    std::unordered_map<std::int64_t, held_object> values_;
    std::unordered_map<std::int64_t, entry_patch> patches_;
    std::vector<std::uint8_t> marks_;
};

}  // namespace orvane::pdf
