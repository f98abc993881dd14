#pragma once
// Names and destinations as the copy path carries them: the named
// destinations read once (get_dests), the objects that list them, the names
// whose page a mapping drops, the opening action by name, and every
// destination array written in place in a copied object pointed at the new
// page that shows its page (repoint_destinations). For an output of
// several sources (the library's document pages and combine): the names
// merged, the opening action and every link's and bookmark's destination
// rebuilt for the output (sources_destination_carry, in
// destination_carry_sources.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ports.h"
#include "pdf/carried_object.h"
#include "pdf/carry/carry_source.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/carry/page_mapping.h"
#include "pdf/object.h"
#include "pdf/reader/destinations.h"
#include "pdf/reader/name_tree.h"
#include "pdf/writer/outline_writer.h"

namespace orvane::pdf {

class library_output;
struct carried_catalog;
struct carry_context;

// `text` (an object, header to "endobj") with the page reference of every
// destination array it holds pointed at the new page that shows that page:
// the object's own value when it is a destination, or a destination written
// in place anywhere inside it (the entries of a /Dests dictionary, the
// /Names arrays of a name tree, the /D of a go-to action, an outline item's
// /Dest, a name tree or /OpenAction kept inside the catalog). Everything
// else stays byte for byte; the /D of an action other than a go-to and the
// data of a stream are not touched. nullopt: nothing changed.
std::optional<std::string> repoint_destinations(std::string_view text, const page_mapping& mapping);
// The same on an object the copy hands its hook, edited where it stands;
// false when nothing changed.
bool repoint_destinations(carried_object& object, const page_mapping& mapping);
// The same on an object whose value is longer than the carry reads whole
// (carried_object::past_carried_bound): read a piece at a time, each piece
// edited as the whole value would be, and the object made anew of what it
// wrote, so that it costs about its text whatever it holds. With `dropped`,
// the names it lists that the output drops are left out
// (drop_destination_names; `is_dests`: the object is the /Dests
// dictionary). False when nothing changed.
bool repoint_long_destinations(carried_object& object, const page_mapping& mapping,
                               const dropped_destination_names* dropped = nullptr, bool is_dests = false);
// A dictionary or array `text` longer than the carry reads whole, standing
// `depth` levels down in its object, walked as repoint_long_destinations
// walks one: with `mapping`, its destinations pointed at their new pages;
// with `dropped`, the names it lists that the output drops left out
// (`is_dests`: it is the /Dests dictionary). The value made anew of what it
// wrote, read no further than asked; nullopt when nothing changed.
std::optional<pdf_object> long_value_carried(std::string_view text, const page_mapping* mapping,
                                             const dropped_destination_names* dropped, bool is_dests,
                                             int depth);
// Whether a value is a dictionary or an array longer than the carry reads
// whole (see limits::max_carried_value_bytes).
bool past_carried_bound(const pdf_object& value);
// The step all of these take on a value: every destination array inside
// `value`, `depth` levels down in its object, pointed at the new page that
// shows its page (one whose page the output drops becomes null). True when
// it changed any.
bool repoint_pages(pdf_object& value, const page_mapping& mapping, int depth);
// Whether a value holds values of its own (an array or a dictionary).
bool is_container(const pdf_object& value);

// The named destinations of one source as its copy carries them, through
// the one reading (read_named_destinations) and the one destination rule
// (named_destinations.h).
class destination_carry {
public:
    destination_carry(const carry_source& source, const page_mapping& mapping)
        : source_(source), mapping_(mapping) {}

    // Named destinations: the /Names tree's /Dests (a root holding /Names is
    // read as a leaf) and the older catalog /Dests dictionary. Sets the
    // caption "Reading Destinations"; with `progress_bar` the bar counts
    // the leaves. Only names that map to a destination object are kept.
    void get_dests(bool progress_bar);
    // The names get_dests read, which the outline's names lead by; none
    // before it has read them.
    const named_destination_list& names_read() const;

    // The names an object lists that the output drops: a tree leaf's pairs
    // and entries of /Dests, each by destination_name_key.
    using dropped_names = dropped_destination_names;

    // The objects that list named destinations: the name tree's leaves and
    // arrays of pairs, the /Dests dictionary, the catalog or /Names
    // dictionary that holds one in place.
    std::unordered_set<std::int64_t> name_holders();
    // Whether object n lists names that the output drops (see take_mapping).
    bool lists_dropped_names(std::int64_t n) const { return dropped_names_.count(n) != 0; }

    // The mapping has been set: for one that drops the pages no new page
    // shows, the named destinations' pages are read now, so that a link
    // naming one that is dropped is dropped with it while the copy itself
    // reads no object.
    void take_mapping();
    // Object n without the names it lists whose page the output drops (a
    // name tree leaf's pairs, the entries of /Dests); false when it lists
    // none.
    bool drop_names_of(std::int64_t n, carried_object& object) const;
    // The destination array a name (a string or a name) leads to, as the
    // source writes it; nullptr when it names none.
    std::optional<std::string_view> named_array(const pdf_object& name);
    // Whether a destination name (a string or a name) leads to a page the
    // output drops: its entry is written as null, so a link by that name
    // would lead nowhere.
    bool lost_named_destination(const pdf_object& name) const;
    // Whether a destination value names no page of the source.
    bool no_page_of_source(const pdf_object* value);
    // Whether object n is a page of the source.
    bool source_page(std::int64_t n);

    // The copy of object n, an array or a dictionary that is no annotation:
    // a destination array of its own, or an array of a name tree's names
    // and their destinations; go-to actions, named destinations'
    // dictionaries, /Dests dictionaries and name-tree leaves get every
    // destination they hold pointed at its new page, and the catalog's
    // opening action by name the destination the name leads to. False:
    // unchanged.
    bool carry_in_place(std::int64_t n, carried_object& object);
    // The same for an object longer than the carry reads whole, its names
    // the output drops left out (repoint_long_destinations).
    void carry_long(std::int64_t n, carried_object& object);

    // The lists, for inspection: each name (as destination_name_key reads
    // it) with the number of its destination's object, in step.
    std::vector<std::string> dest_names;
    std::vector<std::int64_t> dest_objects;

private:
    // Each named destination's page ("N 0 R"), by destination_name_key;
    // filled by take_mapping for a mapping that drops unshown pages.
    void read_named_pages();
    // Object n, when it is the catalog or the go-to action of its own that
    // the catalog opens with, with a named opening action (the name itself,
    // or the /D of a go-to action) replaced by the destination the name
    // leads to, so that the copy places it as it places every destination
    // (on the page that shows its page) or leaves it out; false when it
    // is none or names nothing.
    bool open_action_by_name(std::int64_t n, pdf_object& catalog);

    const carry_source& source_;
    const page_mapping& mapping_;
    // The named destinations get_dests read, which the outline's names
    // lead by.
    std::shared_ptr<const source_names> dests_read_;
    named_destination_leads named_;  // read_named_pages
    bool named_read_ = false;
    std::unordered_set<std::int64_t> name_holders_;  // read_named_pages
    std::unordered_map<std::int64_t, dropped_names> dropped_names_;
    // What the reading of destinations that name no page needs, read once
    // the first such destination is met.
    no_page_reading no_page_;
};

// The names and destinations of several sources as the library's document
// pages and combine carry them, once every page is placed: the named
// destinations merged, the kept catalog's opening action, and where each
// link and bookmark of a source leads in the output (the output page that
// shows its page: carry_context::shown_at).
class sources_destination_carry {
public:
    // Each source's names are the one reading its plan gives, as the copy
    // path's are.
    explicit sources_destination_carry(carry_context& c);

    // Named destinations whose page is in the output, each form where it
    // stood. Of a name two sources give, the first source's keeps it and
    // the later one's is kept under a name of its own; the links, bookmarks
    // and open action that named it lead where it leads.
    void destinations(carried_catalog& catalog);
    // The kept catalog's open action: a go-to leads to its destination's
    // page in the output, and goes with that page; any other action stays.
    void open_action(carried_catalog& catalog);
    // Where a link or bookmark of source `s` leads in the output, by the one
    // holder rule (destination_held) and the one destination rule.
    outline_lead lead_of(std::size_t s, const pdf_object& item);
    // Points `item` (a link annotation or an outline item of the output) at
    // `dest`, in the form it had: a /Dest, or a go-to action of its own.
    static void set_dest(pdf_object& item, pdf_object dest, bool as_action);

private:
    // A destination array of source `s`, or nullptr, by the one
    // destination rule (explicit_destination).
    const pdf_object* explicit_dest(std::size_t s, const pdf_object* dest);

    // The output page that shows a source destination's page: its first
    // copy; `gone` when the page is not in the output, `nowhere` when the
    // destination names no page of the source.
    struct output_page {
        outline_lead::kind is = outline_lead::kind::nowhere;
        std::int64_t object = 0;
    };
    output_page target_page(std::size_t s, const pdf_object* array);

    // The destination rebuilt for the output: its page replaced by the output
    // page, the view kept.
    std::optional<pdf_object> new_dest(std::size_t s, const pdf_object* dest);

    // Destination array `array` of source `s` rebuilt for the output;
    // nullopt where its page is not in the output.
    std::optional<pdf_object> dest_at(std::size_t s, const pdf_object* array);

    std::optional<pdf_object> made_dest(const pdf_object* array, const output_page& page);

    carry_context& c_;
    library_output& out_;
    std::vector<std::shared_ptr<const source_names>> read_;
    std::vector<const named_destination_list*> names_;
    // The sources' damage is reported where their pages are read.
    base::silent_user_port quiet_;
};

}  // namespace orvane::pdf
