#pragma once
// The reader state: everything the reader knows about one input file. Every
// tool window owns exactly one; nothing of it is shared between windows. A
// tool loads the file into `mb`, calls blank, reads the file, and on success
// hands the filled state to its writer.
//
// Per-tool variants of the reader are values of reader_options, never copies
// of the reader.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/distinct_values.h"
#include "base/file_io.h"
#include "base/limits.h"
#include "geometry/rect.h"
#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/reader/object_index.h"
#include "pdf/reader/object_number_set.h"

namespace orvane::pdf {

// The names a copy gives the objects it makes (its page tree, its sheets and
// their content, the faces drawn fields are set in) start here, past every
// number a source's table can hold (limits::max_source_object_number): a
// reference of the source's to an object it does not hold reads null, and
// one in its bytes past that number names nothing, so neither leads to one
// of the copy's own. The output numbers every name where it first meets
// it, so the names' size reaches no file.
inline constexpr std::int64_t first_made_name = std::int64_t{1} << 40;

// The names the reader gives what it hands out where the file holds no
// object of its own (a page written directly in /Kids, a page listed a
// second time) start here: past every number a source's table can hold,
// below the copy's own names. A source's reference to a number its table
// lacks so reads null, and never reaches what the reader made; only the
// texts the reader writes itself (the nodes that list such pages) name
// them.
inline constexpr std::int64_t first_read_name = base::limits::max_source_object_number + 1;
inline constexpr bool is_read_name(std::int64_t number) {
    return number >= first_read_name && number < first_made_name;
}

class unprintable_characters;
class pdf_object;
struct form_defaults;
struct source_names;
struct source_font;

// How far `analyze` goes: the page walk alone, or on through every page's
// resources and contents.
enum class analysis_depth { page_walk, per_page };

// Which page sizes the walk keeps beside the page list.
enum class size_range { none, maximum, minimum_and_maximum };

struct reader_options {
    analysis_depth depth = analysis_depth::per_page;
    // The action button names each step ("Analyzing PDF", "Reading Page
    // details", ...) and the progress bar moves.
    bool captions = true;
    // The wording of two of those captions, which some windows spell their
    // own way ("Analysing PDF", "Reading Page Resources").
    std::string analyze_caption = "Analyzing PDF";
    // The caption before the page-tree walk ("Loading PDF" in the viewer).
    std::string details_caption = "Reading Page details";
    std::string resources_caption = "Reading Page Resource details";
    // The page-tree walk names its step "Reading Page sizes"; off, the
    // caption of the step before it stays while the bar moves.
    bool size_walk_caption = true;
    // Every page's box is read; off, the first page's box stands for all
    // pages and diff_size stays false.
    bool check_pages = true;
    // diff_size: stop measuring at the first page that differs from page 1,
    // or measure every page (needed when a size range is kept).
    bool diff_size_every_page = false;
    size_range sizes = size_range::none;
    double size_max_start = 0;             // start of the running maximum, points
    double size_min_start = 9999999999.0;  // start of the running minimum, points
    // A page turned by a quarter turn reports its box with x and y exchanged.
    bool rotation_swap = true;
    // got_objects carries over between closure calls until the writer
    // empties it (stateful), or is emptied by every call.
    bool closure_stateful = true;
    // blank also forgets the document fields (trailer, catalog, page tree,
    // per-page lists), not only the index and the page list.
    bool blank_resets_document = false;

    // A missing object whose reference "N 0 R" stands in the catalog text is
    // passed over without a message (an /Outlines or /Metadata that the file
    // lacks); false reports every missing object.
    bool filter_missing_by_catalog = true;
    // A classic trailer naming /Encrypt refuses the file. Cross-reference
    // streams with /Encrypt are always refused.
    bool refuse_encrypted_classic = true;

    // What the user is told for a file that does not begin with "%PDF", and
    // for one whose catalog cannot be fetched.
    std::string header_message = "Not a valid PDF.";
    std::string root_message = "Not a valid PDF.";
    // header_message names the file ("a.txt: Not a valid PDF."), as a run
    // of several files names each file it refuses; an inspection window,
    // which shows one file it was handed, says it alone.
    bool header_names_file = true;
    // A file whose "%PDF" header stands a little way in (after a mail
    // header or a printer's job line) is read from the header on, its
    // offsets counted from there, as other readers take such a file; a file
    // with no header line at all is read all the same, and refused with
    // header_message only when no catalog can be found in it.
    bool header_search = true;
    // A document whose page tree yields no page (or has no /Pages) is read
    // as a document of 0 pages instead of being refused: inspection tools
    // describe such a file, writers have nothing to place.
    bool accept_no_pages = false;
    // Each page's own turn into page_rot, and diff_rot.
    bool page_rotations = false;
    // The unit in which page sizes are compared, to two decimals.
    geometry::unit size_unit = geometry::unit::mm;
    // A mapped file's pages are let go of once lookups have touched about
    // this many bytes of it (0: never): a run through a file several times
    // the memory it needs of it then holds only what it reads now, and what
    // it reads again comes back from the file. A file no longer than this
    // is held whole: letting go of it would only read it again.
    std::size_t let_go_every = std::size_t{16} << 20;
    // Past this many parsed values a walk over the pages lets go of each
    // page it is done with (let_go_of_page): a file of tens of thousands of
    // pages keeps them all, since they cost some tens of MB and each later
    // step would parse them again; a longer one would hold far more than the
    // file itself.
    std::size_t parsed_values_kept = 65536;
};

// What an object's first lookup learns of it (reader_state::object_facts).
namespace object_fact {
// A name of a destination's view ("XYZ", "Fit...") stands in its value.
inline constexpr std::uint8_t names_a_view = 1;
// It is a stream: a dictionary followed by "stream".
inline constexpr std::uint8_t stream = 2;
// It is a stream whose /Length is written as a plain integer, no reference.
inline constexpr std::uint8_t direct_length = 4;
// Its value is a dictionary: "<<" first after its header.
inline constexpr std::uint8_t dictionary = 8;
// The name "Parent" stands in its value (of a stream, its dictionary).
inline constexpr std::uint8_t names_parent = 16;
}  // namespace object_fact

// Each page's content streams, by number, in page order: every page's
// numbers in one list and, from the first page that has other than one
// stream on, where each page's end, so that a file of a million pages of
// one stream each holds eight bytes a page, where a list of its own for
// each page took about sixty.
class page_content_lists {
public:
    // How many pages are listed.
    std::size_t size() const { return pages_; }
    bool empty() const { return pages_ == 0; }
    // Page `page`'s content streams.
    std::span<const std::int64_t> operator[](std::size_t page) const {
        const std::size_t begin = page == 0 ? 0 : end_of(page - 1);
        return std::span<const std::int64_t>(numbers_).subspan(begin, end_of(page) - begin);
    }
    std::span<const std::int64_t> back() const { return (*this)[size() - 1]; }
    // Every page's content streams, page after page.
    const std::vector<std::int64_t>& all() const { return numbers_; }
    // How many pages' ends are listed: none while every page has one.
    std::size_t listed_ends() const { return ends_.size(); }
    // Lists the next page's.
    void push_back(std::span<const std::int64_t> numbers) {
        numbers_.insert(numbers_.end(), numbers.begin(), numbers.end());
        ++pages_;
        if (ends_.empty() && numbers.size() != 1) {
            // Every page before this one had one.
            ends_.reserve(numbers_.capacity());
            for (std::size_t k = 1; k < pages_; ++k) ends_.push_back(k);
        }
        if (!ends_.empty() || numbers.size() != 1) ends_.push_back(numbers_.size());
    }
    // Room for `pages` pages of about one stream each.
    void reserve(std::size_t pages) { numbers_.reserve(pages); }
    void clear() {
        std::vector<std::int64_t>().swap(numbers_);
        std::vector<std::size_t>().swap(ends_);
        pages_ = 0;
    }

private:
    std::size_t end_of(std::size_t page) const { return ends_.empty() ? page + 1 : ends_[page]; }
    std::vector<std::int64_t> numbers_;
    std::vector<std::size_t> ends_;
    std::size_t pages_ = 0;
};

// A page's trim, bleed and art boxes, those it has.
struct finish_boxes {
    std::optional<geometry::rect> trim, bleed, art;
};

// The finish boxes of the pages that have any, by page index: from the
// first such page on, a page holds the index of its boxes among the few
// distinct ones of the file (the first, a set of no box, for none), so a
// long file whose every page has a trim box holds a byte a page, not a
// hashed node.
class finish_box_table {
public:
    bool empty() const { return at_.empty(); }
    // How far pages are listed: past it, no page has any.
    std::size_t size() const { return at_.size(); }
    // Page k's boxes; nullptr for a page that has none.
    const finish_boxes* find(std::size_t k) const {
        return k < at_.size() && at_.index_at(k) != 0 ? &at_[k] : nullptr;
    }
    // Page k has `boxes`.
    void emplace(std::size_t k, const finish_boxes& boxes) {
        if (k >= at_.size()) at_.resize(k + 1, finish_boxes{});
        at_.set(k, boxes);
    }
    void clear() { at_.clear(); }
    // How many distinct sets of boxes are held.
    std::size_t distinct() const { return at_.empty() ? 0 : at_.distinct() - 1; }
    // The bytes a page's entry takes.
    std::size_t index_bytes() const { return at_.index_bytes(); }

private:
    struct boxes_bits {
        static auto bits(const std::optional<geometry::rect>& box) {
            return base::bits_of(box.has_value(), geometry::rect_bits(box.value_or(geometry::rect())));
        }
        auto operator()(const finish_boxes& x) const {
            return base::bits_of(bits(x.trim), bits(x.bleed), bits(x.art));
        }
    };
    base::indexed_values<finish_boxes, boxes_bits> at_;
};

// One row of the cross-reference index.
struct xref_entry {
    // The object number; 0 for a cross-reference-stream row whose number a
    // newer row already holds (kept so that the rows stay in file order).
    std::int64_t number = 0;
    // 'n': byte offset of the object (-1 for one the reader made, found in
    // repaired_objects); 'c': number of the object stream that holds it;
    // 'f': next free object number (0 for classic object 0).
    std::int64_t loc = 0;
    std::int64_t generation = 0;  // classic entries; 0 for stream rows
    char type = 'n';              // 'n' in use, 'f' free, 'c' compressed
};

struct reader_state {
    // Lookups hand out views into `mb` and `cob_obj`: a copy would point into
    // the original, so the state moves but never copies.
    reader_state() = default;
    reader_state(const reader_state&) = delete;
    reader_state& operator=(const reader_state&) = delete;
    reader_state(reader_state&&) = default;
    reader_state& operator=(reader_state&&) = default;

    reader_options options;

    // The whole input file, mapped read-only or held (see file_bytes).
    base::file_bytes mb;
    // About how much of a mapped file the lookups have touched since its
    // pages were last let go of (see reader_options::let_go_every).
    std::size_t touched_since_let_go = 0;
    // The page of the file (in 4 KB pages) the last lookup ended on.
    std::size_t last_touched_page = SIZE_MAX;
    std::int64_t cpos = 0;        // working offset of the reader's scans
    std::int64_t xref_start = 0;  // offset named by the last "startxref"

    // The index, newest section first. A number's entry is the first row that
    // holds it (the newest section); `index` maps it there.
    std::vector<xref_entry> entries;
    object_index index;
    // Cache parallel to `entries`: where each object's header was found
    // and how far on its "endobj" ends (0 until the first lookup), four
    // bytes a row for a long file's million; a text of 4 GB or more holds
    // the most and its end beside, in object_long_ends by row.
    std::vector<std::int64_t> object_start;
    std::vector<std::uint32_t> object_length;
    std::unordered_map<std::size_t, std::int64_t> object_long_ends;
    // Parallel too, from the same first lookup: what it learnt of the
    // object (`object_fact` bits), read only where `object_length` is set.
    std::vector<std::uint8_t> object_facts;
    // Every delimited "endobj" of the file, listed once a few objects have
    // run past the search window (each of those searched on to its own).
    std::vector<std::int64_t> endobj_offsets;
    bool endobj_indexed = false;
    int endobj_long_searches = 0;
    // Where each object's last header stands in the file, listed on the
    // first object found neither at nor near its recorded offset (a table
    // whose offsets are off by more than a few bytes).
    std::unordered_map<std::int64_t, std::int64_t> header_offsets;
    bool headers_indexed = false;
    // The highest object number any entry of the file's table covers. What
    // the reader makes (first_read_name) and what a copy's tool makes
    // (first_made_name) are named apart from these.
    std::int64_t last_obj = 0;
    // In a file with a form, the first of the names the analysis sets
    // aside for the fonts that fields without a usable font of their own
    // are drawn in (field_appearance.h), among the names a copy gives what
    // it makes (first_made_name); 0 when none are set aside.
    std::int64_t field_fonts = 0;
    // Where the field values a writer draws note the characters their font
    // lacks, which the run names once at its end; nullptr for none.
    unprintable_characters* unprintable = nullptr;
    // What the catalog's /AcroForm gives every field (field_appearance.h),
    // read on the first use and kept for the run: the form lists every field
    // of the file, so reading it again for each page or widget would make a
    // long form's run quadratic. Forgotten with the index.
    std::shared_ptr<const form_defaults> form;
    // The source's named destinations, read on the first ask and kept for
    // the run (source_named_destinations): every asker of a copy takes this
    // one reading. Forgotten with the index and the parsed values it views.
    std::shared_ptr<const source_names> source_names_read;
    // How often the source's named destinations were read from its catalog
    // (read_named_destinations), which a run does once.
    std::size_t named_destination_readings = 0;

    // Object streams named by "c" rows, in order of first appearance, and
    // the objects unpacked from them ("N 0 obj" CR body CR "endobj").
    std::vector<std::int64_t> cobjects;
    std::vector<std::int64_t> cob_nos;
    std::vector<std::string> cob_obj;
    // (object stream, object number) -> position in cob_nos/cob_obj.
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> cob_index;
    // Parallel to `entries`: for a "c" row, one more than its object's
    // position in cob_obj, learnt by the row's first lookup (0 until then,
    // and for a row whose object is not unpacked), so that a page walk
    // through a file of object streams does not search cob_index again
    // for every lookup. Rows are only ever added, so a learnt slot holds.
    std::vector<std::uint32_t> cob_slot;
    // What the object streams have inflated to, together; a stream that
    // would take the file past base::limits::object_stream_inflation sets
    // inflation_refused, and the file is refused.
    std::uint64_t inflated_bytes = 0;
    bool inflation_refused = false;
    // Object streams that do not unpack whole and checked (data cut by the
    // file's end, damaged, or inflating to bytes their check refuses): none
    // of their objects is unpacked, so none reads as garbled text. By the
    // stream's number: whether the file's end cut it; and each object its
    // pairs list, as far as they could be read, by the stream that lists it.
    std::map<std::int64_t, bool> spoilt_streams;
    std::unordered_map<std::int64_t, std::int64_t> spoilt_objects;

    // Objects the reader hands out in place of what the file holds: a
    // stream whose /Length is wrong with the length of its data, a
    // dictionary that lists a key twice with its last value once, a page
    // written directly in /Kids under a name of the reader's own
    // (first_read_name). Every lookup and
    // so every copy takes these texts; held in a deque, so a view into one
    // stays valid as more are added.
    std::deque<std::string> repaired_objects;
    std::unordered_map<std::int64_t, std::size_t> repaired_at;  // number -> repaired_objects
    // The name (from first_read_name) given to each page written directly
    // in a /Kids array, and to each listing of a page after its first, by
    // the node's number and the kid's place in it; how many were given;
    // the nodes handed out with references to them.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> direct_kids;
    std::int64_t read_names = 0;
    std::unordered_set<std::int64_t> lists_read_names;
    // Each listing of a page after its first, by its own number: the
    // number of the page it shows.
    std::unordered_map<std::int64_t, std::int64_t> listed_pages;
    // The index was rebuilt from a scan of the object headers, as the
    // cross-reference data could not be followed.
    bool xref_rebuilt = false;
    // The rebuilt index found no trailer dictionary of the file, nor a
    // cross-reference stream's, and took the catalog by its type: the
    // file's end is lost, as an upload cut short loses it.
    bool trailer_lost = false;
    // The index was rebuilt and yet lacks an object the pages need, as an
    // upload cut short does: an object they draw that the file's end cut
    // short, a page the tree lists, or, where the trailer is lost with the
    // end, anything they reach; 0 when it lacks none. Such a file is
    // refused. For a cut object, the page (from 1) that draws it and what
    // it is ("image", "font program" ...), named by the refusal; 0 and
    // empty where the file lacks the object altogether. A node of the tree
    // ("node") holds pages lacking_page to lacking_last_page (0 where its
    // count is cut away); a stream's length ("length") is that of the
    // stream lacking_stream, a lacking_stream_kind.
    std::int64_t lacking_object = 0;
    std::size_t lacking_page = 0;
    std::string lacking_kind;
    std::size_t lacking_last_page = 0;
    std::int64_t lacking_stream = 0;
    std::string lacking_stream_kind;
    // Where the lacking object is lost with a spoilt object stream: that
    // stream, and every page (from 1) that loses what it draws with it.
    // Where the file's end is lost with its trailer and the object with
    // it, lacking_missing.
    std::int64_t lacking_in_stream = 0;
    std::vector<std::size_t> lacking_pages;
    bool lacking_missing = false;
    // The lacking object stands whole, but its text reads as no value.
    bool lacking_damaged = false;
    // Where the file's last "endobj" stands, found once for the check of a
    // rebuilt file's reach: an object after it was cut by the file's end.
    // -1 until looked for.
    std::int64_t last_endobj = -1;
    // The name of the file read (base::file_bytes::name), for a refusal
    // that names it; empty for bytes made in memory.
    std::string file_name;
    // A lookup met an object past the end of the mapped file, which another
    // program cut short during the run (base::file_bytes::lost_at).
    bool source_cut = false;
    // The objects a lookup could not find and said so: each is named once
    // for the file, however many pages and steps look it up.
    std::unordered_set<std::int64_t> missing_told;
    // The newest trailer's /Encrypt is a dictionary, given there or as a
    // reference to an object the file holds.
    bool encrypted = false;

    // The newest trailer: a classic trailer dictionary "<<...>>", or the
    // newest cross-reference stream's object text.
    std::string trailer_object;
    std::string root_object;   // the catalog's object text
    std::string pages_object;  // the page-tree root's object text
    std::int64_t page_count = 0;

    std::vector<reference> pages;  // each page's object, in page order
    // The page tree as the reader's one walk down /Kids found it, which
    // every later reader of the tree asks: each node it expanded, in
    // document order, with the pages found under it (pages[first_page,
    // end_page)) and the places in its /Kids of the kids it passed over (a
    // node met again, below itself or elsewhere, or deeper than the walk
    // goes), which a copy that keeps the tree leaves out.
    struct page_tree_node {
        std::int64_t number = 0;
        std::size_t first_page = 0, end_page = 0;
        std::vector<std::size_t> passed_kids;
    };
    std::vector<page_tree_node> page_tree;
    // The page's box as the tools use it (page_box of page_boxes.h), put in
    // order, turned for a quarter turn when the options swap: the few boxes
    // of a long file's pages each held once.
    geometry::rect_table page_dim;
    // Beside it, each page's /UserUnit (page_boxes::unit): page_dim is in
    // points, the page's own space in units of this many points.
    std::vector<double> page_unit;
    // The trim, bleed and art boxes (in the page's units) of the pages that
    // have any, by page index, read with the page's box: with check_pages
    // off, the first page's alone.
    using finish_boxes = pdf::finish_boxes;
    finish_box_table page_finish;
    bool diff_size = false;
    // With page_rotations: the turn of the page object's own /Rotate, 0 to
    // 359 as a viewer shows it (0 when it has none; an inherited rotation is
    // not its own), and whether some page stands in another turn than the
    // first page (its own or inherited /Rotate, read as a value).
    std::vector<int> page_rot;
    bool diff_rot = false;
    // The size range kept when the options ask for it (turned sizes, points).
    double max_width = 0, max_height = 0, min_width = 0, min_height = 0;

    // The last object handed out by get_object: a view into `mb` or into
    // `cob_obj`, valid until the next blank or file.
    std::string_view current_object;

    std::vector<std::int64_t> page_objects;  // reached by the last closure
    std::vector<std::int64_t> got_objects;   // examined since the writer emptied it
    // Objects parsed into values (object_cache.h), by number: a page-tree
    // node, a widget's /Parent, a shared font, /MK and /DR are parsed once
    // per file however many pages and widgets name them. Views into mb or cob_obj, forgotten with the
    // index.
    // Held in the table's own nodes, which stay where they are as it grows.
    std::unordered_map<std::int64_t, pdf_object> parsed_objects;
    // The values an edit of the reader's own took out of parsed_objects
    // (drop_cached_value), kept in their nodes until the cache is cleared:
    // a walk that holds one across the edit reads it as it was, never
    // freed memory.
    std::vector<std::unordered_map<std::int64_t, pdf_object>::node_type> replaced_values;
    // The cache has held more values than the options keep
    // (parsed_values_kept): from then on every page a walk is done with is
    // let go of, the first ones too, so a file of a million pages keeps no
    // page's value between its steps.
    bool letting_go_of_pages = false;
    // What each page-tree node passes on to its pages (page_view.h): its
    // own attributes or its nearest ancestor's, by number, so that a page
    // climbs one step however deep its tree or long its nodes.
    std::unordered_map<std::int64_t, std::array<const pdf_object*, 7>> node_attributes;
    // The form fonts' names and metrics (font_view.h), by object number.
    std::unordered_map<std::int64_t, std::shared_ptr<const source_font>> source_fonts;
    // Membership mirror of got_objects, rebuilt whenever a writer has
    // emptied or changed the list, so a closure call costs what it reaches.
    object_number_set got_set;

    // Per page, built by the analysis.
    page_content_lists cxstream;  // each page's content streams, by number (all(): every page's)

    // The copy-writer's output tables live beside the reader state.
    std::vector<std::int64_t> obj_end, obj_loc, obj_no, obj_start;
};

// Resets the state for the next file: the index and its caches, the working
// offset, the page list and the copy-writer's tables. The document fields
// keep their values until the next read replaces them.
void blank(reader_state& state);

// Forgets the cross-reference index and every cache built on it (offsets,
// unpacked object streams, the current object, the endobj list), so no
// lookup reaches objects of an index that is being replaced.
void clear_index(reader_state& state);

// Whether row k of the index is the one that stands for its object: in
// use, numbered, and not an older section's row for a number a newer
// section holds. The writers that walk every object walk these.
inline bool live_row(const reader_state& state, std::size_t k) {
    const xref_entry& entry = state.entries[k];
    return entry.type != 'f' && entry.number > 0 && state.index.holds_at(entry.number, k);
}

// Where row k's object, looked up, ends in the file (object_length).
inline std::int64_t object_end_at(const reader_state& state, std::size_t k) {
    const std::uint32_t length = state.object_length[k];
    if (length == UINT32_MAX) return state.object_long_ends.at(k);
    return state.object_start[k] + length;
}
// Notes that row k's object runs from `start` to `end`.
inline void note_object_end(reader_state& state, std::size_t k, std::int64_t start, std::int64_t end) {
    state.object_start[k] = start;
    const std::int64_t length = end - start;
    if (length > 0 && length < std::int64_t{UINT32_MAX}) {
        state.object_length[k] = static_cast<std::uint32_t>(length);
        return;
    }
    state.object_length[k] = UINT32_MAX;
    state.object_long_ends[k] = end;
}

// The one rule of what a reference names: "N G R" names the object the
// source's table holds in use under N with generation G; a reference to a
// free number, to a generation the table does not hold, or to a number it
// does not list reads as null, as the PDF reference and qpdf read it.
// The same, asked of the row the index holds for the number.
inline bool names_current_row(const xref_entry& entry, std::int64_t generation) {
    return entry.type != 'f' && entry.generation == generation;
}
inline bool names_current_object(const reader_state& state, std::int64_t number, std::int64_t generation) {
    const auto at = state.index.find(number);
    return at && names_current_row(state.entries[*at], generation);
}

// Whether the file held objects in object streams: a copy of it packs
// its own (pdf_output::pack_objects), as modern files are written.
inline bool holds_object_streams(const reader_state& state) { return !state.cobjects.empty(); }

// Page k's /UserUnit as page_unit holds it; 1 for a page it does not list.
inline double page_unit_of(const reader_state& state, std::size_t k) {
    return k < state.page_unit.size() ? state.page_unit[k] : 1;
}

// Frees the objects parsed into values, and what the page-tree nodes pass
// on (which points into them), for a writer that has read all it needs of
// them before it writes: a later lookup parses again.
void forget_parsed_objects(reader_state& state);

}  // namespace orvane::pdf
