#pragma once
// The copy-writer: the one output skeleton every tool that copies a source
// PDF writes its result on. In order: the header ("%PDF-1.4", or the input's
// higher version, pdf_version.h); the tool's own objects (mark font, page
// tree, sheet pages), written by the tool's phase; the source objects that
// the catalog, the trailer's /Info and the tool's objects reach, pulled
// through the output document's graft map (the catalog rewritten to point
// at the new page tree, each page either turned into a form object,
// rewritten as a page of the new flat tree, or copied); then a classic
// cross-reference table, the trailer, "startxref" and "%%EOF". What is
// written is what is reached: nothing else decides what a copy leaves out.
// What differs between tools is a copy_writer_options value. The same
// server writes the files the library layer makes of the pages of several
// sources (sources_server): there each object is served as its source holds
// it, or as the layer's copy_edits replace or drop it.
//
// The copy and the tool speak of objects in the source's terms: a source
// object by its number there (a page's form object by the page's), an
// object the tool adds by a name from first_made_name up, apart from every
// number a source can hold (`new_object_names`, the phase's `reserve`), so
// a reference of the source's to an object it lacks reads null and never
// leads to one of the tool's. The output document
// numbers every name through its graft map the first time it meets it,
// from one counter (pdf_output::name_objects), and writes every reference
// the same way: no number of the source's reaches the file.
//
// The file is streamed to a temporary file beside the target and renamed
// over it only when everything was written; any failure leaves no file.
// Or it is held in memory (held_in_memory), byte for byte the same.
// Besides the object being written, memory holds only the number,
// generation and offset of every object written.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/atomic_output.h"
#include "base/digest.h"
#include "base/ports.h"
#include "geometry/rect_table.h"
#include "pdf/carried_object.h"
#include "pdf/lexer.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/form_object.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

// What becomes of a source page object in the output.
enum class page_handling {
    form_object,       // newc_xobj under the page's number (imposition and most page tools)
    page_parent_only,  // new_object, parent-only form (blank pages)
    copy,              // copied under the kept tree, with what only this reader inherits (entries_held_own)
};

// Whether the environment asks for form objects to be built one after the
// other (ORVANE_SEQUENTIAL_FORMS=1).
bool sequential_forms_requested();

struct copy_writer_options {
    // Pages turned into form objects that draw their annotations keep no
    // widget, so the catalog then drops /AcroForm besides these removals.
    catalog_options catalog;
    page_handling pages = page_handling::form_object;
    form_options forms;
    // Pages become form objects on a pool of threads, one per core, and are
    // written in index order as the sequential path writes them: the bytes
    // are the same either way. Off, they are built one after the other on
    // the calling thread (for comparison and for debugging). The default
    // is on unless the environment sets ORVANE_SEQUENTIAL_FORMS to 1.
    bool parallel_forms = !sequential_forms_requested();
    // The pages the output keeps, by page index. Empty: every page.
    std::function<bool(std::size_t page_index)> keep_page;
    // The captions of the steps: the copying, the tool's phase (e.g.
    // "Writing Tile objects.") and the table. An empty one leaves the
    // caption before it standing.
    std::string objects_caption = "Writing objects";
    std::string tool_caption = "Writing Pages object";
    std::string table_caption = "Writing Cross Reference Table";
    // A caption shown, without a repaint, just before the tool's phase
    // (gang: "Generating Gang Up details."); empty for none.
    std::string layout_caption;
    // The main menu's "ignore bookmarks" box, read when the file is written.
    bool ignore_bookmarks = false;
    // The bookmark and link carry-over (copy_carry::copy_object): every
    // object copied in no other way is handed to it, one at a time as the
    // output reaches it, as a value read when the hook first asks for it,
    // to edit where it stands; an edited value is written by the one
    // serializer, an object left alone as its source's bytes. The rewritten
    // catalog goes through it too, for the destinations it holds in place
    // (an open action, named destinations). Empty: objects are copied as
    // they stand.
    std::function<void(std::int64_t number, carried_object& object)> copy_object;
    // The same for an object whose value is longer than the carry reads
    // whole (carried_object::past_carried_bound; copy_carry::
    // copy_long_object), which copy_object never sees: parsed, such a value
    // would cost many times its text, so the hook reads it a piece at a
    // time. Empty: such an object is copied as it stands, its references
    // mapped.
    std::function<void(std::int64_t number, carried_object& object)> copy_long_object;
    // Objects added beside the source's (the carry-over's copies of
    // appearances shared by pages placed in different turns, and of
    // annotations): number_added_objects is called before the copy, so that
    // the objects copied can name them, and they take new numbers (the
    // tool's `numbers`, which its phase goes on after); added_objects then
    // gives them, after the phase: each a source object as a value, edited
    // where it stands, under the number given, written as every copied
    // object is where the output reaches it. Empty: none.
    std::function<void()> number_added_objects;
    std::function<std::vector<std::pair<std::int64_t, carried_object>>()> added_objects;
    // With page_handling::copy: a source page handed as a value to edit or
    // replace (tools that rewrite chosen pages in place); a page left alone
    // is copied as it stands. Empty: every page is copied.
    std::function<void(std::size_t page_index, std::int64_t number, carried_object& page)> rewrite_page;
    // Where the tool's phase drew each page, as it adds its pages (null:
    // not recorded). Every source object is written after the phase, as
    // the output reaches it, so a destination the copy hook carries can
    // follow its page to the sheet that shows it.
    std::shared_ptr<page_places> places;
    // The edge the sheets turn over for their backs, asked once the phase
    // has drawn them: the output's /Duplex names it (sheet_duplex). Empty:
    // no sheet is backed.
    std::function<turn_edge()> back_turn;
    // The article beads that stand on the new page `page` (its object
    // number), drawn as `drawn`, as its /B lists them; null where none
    // does. Empty: the pages list none.
    std::function<pdf_object(std::int64_t page, const new_page& drawn)> page_beads;
    // Called once every byte of the output is written, before it takes the
    // place of an earlier file of its name: a text stops the output, which
    // is thrown away with the earlier file left as it was (a file that
    // belongs with this one could not be written). Empty: nothing to do.
    std::function<std::optional<std::string>()> before_commit;
    // Where set, the output is held in this string (a file the program
    // reads back at once) instead of written to pdf_out, which names it in
    // messages: the same bytes, and nothing on disk. A failure leaves it
    // empty.
    std::string* held_in_memory = nullptr;
    // The names the tool handed out before the copy (`new_object_names`),
    // for the new pages its carried links name: the names of the phase's
    // new objects follow them. Null: they follow the page tree's.
    const object_numbers* names = nullptr;
};

// The names of the new objects of a file written from `state` with
// `options`: from the one after the page tree the catalog points at, or
// the first a tool hands out when the file keeps the source's tree. The
// output numbers each where it first meets it.
object_numbers new_object_names(const reader_state& state, const copy_writer_options& options);
// Names for a file's new objects from the first a tool hands out
// (first_tool_name): for a tool whose own objects stand before its page
// tree.
object_numbers names_after_source(const reader_state& state);

// What the tool's phase is handed.
// Per page index, the box of the page's form: the few boxes of a long
// file's pages each held once, a page holding its box's index.
class page_box_list : public geometry::rect_table {
public:
    explicit page_box_list(std::size_t pages) : rect_table(pages, geometry::rect()) {}
};

struct tool_phase_context {
    pdf_output& out;
    reader_state& state;
    // Per page index: the geometry of the page's form object (form_object
    // handling); `page_written` tells which pages reached the output.
    const page_box_list& forms;
    const std::vector<bool>& page_written;
    // The geometry of the last page converted (the window's pg_* fields).
    const geometry::rect& last_form;
    base::user_port& user;
    // The new page tree the catalog points at; the output's new numbers
    // follow it.
    reference page_tree;
};

// Writes the tool's own objects; a message stops the file.
using tool_phase = std::function<std::optional<std::string>(tool_phase_context&)>;

struct copy_result {
    bool written = false;
    std::string error;      // shown to the user already; empty when written
    std::int64_t size = 0;  // bytes in the file written
};

// Writes pdf_out from the reader state. `inherited` answers the inherited
// resources of the pages drawn as forms (the reader's page-tree walk); a
// page that stays a page holds what it inherits as entries_held_own says.
// A failure shows its message, removes the partial output and leaves an
// existing file as it was.
copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const page_attribute_lookup& inherited,
                       const tool_phase& phase, base::user_port& user, bool& filter_warning);

// The same with the pages' inherited attributes from the reader's own
// page-tree walk: the call every tool makes.
copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const tool_phase& phase, base::user_port& user,
                       bool& filter_warning);

// What a caller of the copy's server puts in place of its sources' objects,
// for a file made of the pages of several sources (the library layer's
// outputs): values it made or edited, whose references are the output's
// numbers already (pdf_output::name), entries it set, and the objects
// references to which read null.
class copy_edits {
public:
    virtual ~copy_edits() = default;
    // The object written for `key` in place of its source's own; nullopt:
    // the source's object as it stands. Its views stay valid until the
    // next call.
    virtual std::optional<served_object> replaced(graft_key key) = 0;
    // Whether references to `key` read null (a page not placed, a source's
    // page-tree node or catalog).
    virtual bool dropped(graft_key key) const = 0;
    // Whether `key` is written whatever its source holds (a value made or
    // taken over).
    virtual bool holds(graft_key key) const = 0;
};

// The copy's server for a file made of the pages of `sources` (which
// outlive it), each object as its source holds it but for what `edits`
// replaces or drops: a page or tree node carried as it stands takes its
// turn as a whole number, as every copy writes it.
std::unique_ptr<graft_server> sources_server(std::vector<reader_state*> sources, copy_edits& edits);

// Takes the catalog's /OpenAction out when the action's destination (an
// array in place or by reference, or a go-to action in place or by
// reference whose /D is such an array, a destination dictionary or a name
// the catalog's /Dests dictionary or name tree resolves) names an object
// for which `lost_page` is true, or a go-to action of its own whose
// destination the copy leaves none; whether it did. `written` gives the
// value the output writes for a source object (the action object, which
// the copy points at the page that shows its page); nullopt, or no
// function: the object as it stands.
bool drop_stale_open_action(
    pdf_object& catalog, reader_state& state, const std::function<bool(std::int64_t number)>& lost_page,
    base::user_port& user, const std::function<std::optional<pdf_object>(std::int64_t number)>& written = {});

// The catalog's reference in a trailer (a classic trailer's dictionary or a
// cross-reference stream's object text), read from its parsed value, so a
// comment or a key of a like name beside /Root is passed over; nullopt when
// /Root is absent or no reference.
std::optional<reference> trailer_root(std::string_view trailer);
// The catalog's reference of a read file, from its trailer; nullopt where
// the trailer names none.
std::optional<reference> catalog_reference(const reader_state& state);
// The entries of the source's trailer that the output keeps beside /Size
// and /Root, as a dictionary for the closing to write after them: its
// document information (a reference only when `written` says that
// object was) and its /ID, comments dropped and strings
// kept byte for byte; no entries when it has neither. A broken /ID (no
// array of two well-formed strings) is not copied: a new one is written
// instead, made from `source_digest`, the digest of the source's bytes,
// asked only then (a large file's digest may still be in the making).
pdf_object kept_trailer_entries(std::string_view trailer,
                                const std::function<bool(std::int64_t number)>& written,
                                const std::function<base::digest_value()>& source_digest);

// The source's /ID as its trailer writes it, where it is well formed
// (well_formed_id); empty where it is not, or absent.
std::string source_id_text(const reader_state& state);

// Whether an /ID value can be copied as it stands: an array of two strings,
// a hexadecimal one holding hexadecimal digits and blanks only.
bool well_formed_id(const pdf_object& id);

}  // namespace orvane::pdf
