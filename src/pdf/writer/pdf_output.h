#pragma once
// The output document of a file being written. A new object is a value
// handed to `add` (a dictionary, an array), `add_stream` (a dictionary and
// the stream's bytes, /Length set here), `add_page` (a page by the one page
// writer) or `add_page_tree` (a flat tree from its kids), which write its
// header and "endobj" around it, under the number `add` gives back or the
// one reserved for it. New numbers are handed out one after the other from
// the first that the file leaves free (`number_from`); an object that must
// be named before it is written (a page tree its pages point at, a page
// before its content) takes its number by `reserve` and is written under
// it later. `write_header` begins the file with its header line; `close`
// ends it: the cross-reference table of every object written, the trailer
// (with an /ID of the output's own making where one is asked, `made_id`),
// "startxref" and "%%EOF".
//
// The copy of an input that held its objects in object streams packs its
// own (`pack_objects`): every object that is no stream goes, as it is
// finished, into an object stream of the output's own, a batch of them at
// a time, written when the batch is full, so memory stays that of one
// batch; streams are written as they come. `close` then writes the table
// as a compressed cross-reference stream whose dictionary holds the
// trailer's entries. A source's own object streams are never reached, so
// never written: what is packed is what the output writes.
//
// Objects taken from a source go through the document's graft map
// (graft_map.h), the one road every copy takes, written as a graft server
// serves them (graft_server.h).
//
// The written forms:
//   object:    "N 0 obj" CR value CR "endobj" CR
//   stream:    "N 0 obj" CR "<<... /Length L>>" CR "stream" CR LF bytes
//              [CR] "endstream" CR "endobj" CR ("stream" is followed by CR
//              LF: readers accept CR LF or LF there, never CR alone)
//   page tree: "N 0 obj" CR "<</Type /Pages /Count C /Kids [" CR
//              "K1 0 R K2 0 R ..." "]>>" CR "endobj" CR
//   packed:    "N 0 obj" CR "<</Type /ObjStm /N n /First F /Filter
//              /FlateDecode /Length L>>" CR "stream" CR LF data CR
//              "endstream" CR "endobj" CR, the data inflating to "n1 o1
//              n2 o2 ..." LF and each object's value followed by LF
//   table:     "N 0 obj" CR "<</Type /XRef /Size S /Root R ... /W [1 w2
//              w3] /Index [0 S] /Filter /FlateDecode /DecodeParms
//              <</Columns C /Predictor 12>> /Length L>>" CR "stream" CR LF
//              rows CR "endstream" CR "endobj" CR "startxref" CR offset CR
//              "%%EOF", the rows PNG-up predicted

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/atomic_output.h"
#include "base/digest.h"
#include "base/limits.h"
#include "pdf/carried_object.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/page/catalog_table.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/graft_map.h"
#include "pdf/writer/graft_server.h"
#include "pdf/writer/packing_deflater.h"
#include "pdf/writer/pdf_version.h"
#include "pdf/writer/sheet_numbers.h"
#include "pdf/writer/written_objects.h"
#include "pdf/writer/xref_table.h"

namespace orvane::pdf {

// What ends the line of a stream's bytes before "endstream": the bytes'
// own last line end (a content that ends every operator with CR), or a CR
// added that /Length does not count.
enum class stream_line_end { in_bytes, added };

// Numbers for new objects, one after the other from `first`. In a copy that
// names its objects (pdf_output::name_objects) these are names apart from
// the source's numbers (first_made_name): a tool whose carried links and
// annotations must name its new pages before the source is copied takes
// their names here, and the output numbers each where it first meets it.
class object_numbers {
public:
    explicit object_numbers(std::int64_t first = 1) : next_(first) {}
    reference reserve() { return {next_++, 0}; }
    // Numbers for `count` sheets written in turn, each page followed by its
    // content stream.
    using sheet_numbers = pdf::sheet_numbers;
    sheet_numbers reserve_sheets(std::size_t count);
    // The number the next new object takes.
    std::int64_t next_number() const { return next_; }

private:
    std::int64_t next_;
};

class pdf_output {
public:
    explicit pdf_output(base::atomic_output& file) : file_(file) {}

    // New objects are numbered (named, in a copy that names its objects)
    // from `first` up, in the order they are reserved or added.
    void number_from(std::int64_t first) { handed_out() = object_numbers(first); }
    // New objects are numbered (named) after those `numbers` handed out.
    void number_after(const object_numbers& numbers) { handed_out() = numbers; }
    // The number (name) the next new object takes.
    std::int64_t next_number() const { return naming_ ? names_.next_number() : numbers_.next_number(); }
    // From now on every object written, and every reference it holds, is
    // a name in source 0's terms, numbered through the graft map; `reserve`
    // hands out names, from where `number_from` or `number_after` says.
    // `expected`: about how many objects will be written, so that the
    // tables grow once. A name from first_made_name up is one of the
    // copy's own objects, keyed in a space of its own (made_space); below
    // it, a source object's number.
    void name_objects(std::size_t expected = 0);
    // The space of the graft map a copy's own objects are keyed in, after
    // its source's.
    static constexpr std::uint32_t made_space = 1;
    // The key name `name` is numbered under, and the name of a key.
    static graft_key name_key(std::int64_t name) {
        if (name >= first_made_name) return {made_space, name - first_made_name};
        return {0, name};
    }
    static std::int64_t key_name(graft_key key) {
        return key.source == made_space ? first_made_name + key.number : key.number;
    }
    // References to a source's objects in what the tool writes lead where
    // `server` says (its `target`, asked by number alone): a tool that
    // carries a source's value carries a reference to an object the source
    // does not hold as null. Unset, every name is numbered.
    void judge_names_by(graft_server& server) { names_server_ = &server; }
    // The output's reference for `name` (numbered now if it is new); a
    // reference as it stands where the output does not name its objects.
    reference numbered(reference name);
    // Whether the object `name` stands for was written.
    bool written(std::int64_t name) const;
    // Room in the table for `count` objects, for a writer that knows how
    // many it may write at most: a long file's table then grows in place.
    void expect_objects(std::size_t count) { written_.expect(count); }
    // A number for an object written later by `add`, `add_stream`,
    // `add_page` or `add_page_tree` under it.
    reference reserve() { return handed_out().reserve(); }
    using sheet_numbers = object_numbers::sheet_numbers;
    sheet_numbers reserve_sheets(std::size_t count) { return handed_out().reserve_sheets(count); }

    reference add(const pdf_object& value);
    void add(reference at, const pdf_object& value);
    // A stream of `bytes`: `dictionary` (null for one of /Length alone)
    // with /Length set to their size, in place of its own /Length or added
    // at its end.
    reference add_stream(pdf_object dictionary, std::string_view bytes,
                         stream_line_end end = stream_line_end::added);
    void add_stream(reference at, pdf_object dictionary, std::string_view bytes,
                    stream_line_end end = stream_line_end::added);
    // An object whose body is PDF text made by the build (an embedded
    // font's program: its dictionary, stream and data), written as it
    // stands: "N 0 obj" CR `body` CR "endobj" CR.
    void add_text(reference at, std::string_view body);
    // A new object the output writes only where an object it writes refers
    // to it (a mark font no sheet may show, a stream a page may not list),
    // when it writes the grafts: what is written is what is reached. Where
    // the output does not name its objects it is written now.
    void add_when_reached(reference at, pdf_object value);
    void add_stream_when_reached(reference at, pdf_object dictionary, std::string bytes);
    void add_text_when_reached(reference at, std::string body);
    // A page by the one page writer (its `number` is `at`'s); one written in
    // units of its own (page_unit) lists first the stream that measures its
    // content in them. In a copy that names its objects, a page whose
    // resources name fonts and whose content stream is yet to come is held
    // until `add_stream` gives that stream, and names only the fonts it
    // sets; anything else written first writes it as it stands.
    void add_page(reference at, new_page page);
    reference add_page(new_page page);
    // A page tree listing `kids` in order: pages (a flat tree), or nodes of
    // their own holding `count` pages in all.
    void add_page_tree(reference at, std::span<const reference> kids,
                       std::optional<std::int64_t> count = std::nullopt);
    // The same with kid k given by `kid_at`, for a tree of a million kids
    // that need not be listed first.
    void add_page_tree(reference at, std::size_t kid_count,
                       const std::function<reference(std::size_t k)>& kid_at,
                       std::optional<std::int64_t> count = std::nullopt);
    // The same with kids numbered in a run (a tool's sheets).
    void add_page_tree(reference at, const reference_run& kids,
                       std::optional<std::int64_t> count = std::nullopt);
    // The catalog of a file made from nothing: "<</Type /Catalog /Pages P>>".
    void add_catalog(reference at, reference pages);

    // The output's reference for source object `key`: numbered here the
    // first time it is named, and then written by `write_grafts` (unless
    // the output writes it itself first).
    // Inline where it was named already, as most references of a copy name
    // an object named before.
    reference graft(graft_key key) {
        graft_number number = graft_.number_of(key);
        if (number == 0)
            number = name_graft(key);
        else if (graft_.names_ahead())
            reach(number);
        return {number, 0};
    }
    // The output's number for source object `key`, given now (the first
    // time it is named) for a value a caller builds ahead, with its
    // references in the output's terms: the object is written only once an
    // object written refers to it, or `graft` names it (what is written is
    // what is reached).
    reference name(graft_key key);
    // Writes named object `key` now, from `served` (a value whose every
    // reference is named), ahead of what is grafted: a value the caller
    // builds in turn, such as a long file's pages, then need not be held
    // until the end.
    void write_now(graft_key key, const served_object& served, graft_server& server);
    // The key `name` numbered `number` under; nullopt for a number given
    // otherwise.
    std::optional<graft_key> named_key(std::int64_t number) const { return graft_.named_key(number); }
    // The reference `key` has in the output, if it was named.
    std::optional<reference> grafted(graft_key key) const;
    // The bytes the map of grafted and named keys holds (its tables, their
    // blocks and the numbers spelt out), counted, not measured.
    std::size_t graft_map_bytes() const { return graft_.bytes_held(); }
    // Source object `key` stands for `at` (an object the output writes
    // itself, such as the new page tree for a source's old tree nodes):
    // references to it are written as `at`, and it is not grafted. Bound
    // before the key is first named.
    void bind(graft_key key, reference at);
    // Writes every grafted object not yet written, in the order they were
    // numbered, the objects their references reach included.
    void write_grafts(graft_server& server);
    // Calls `each` with the objects grafted and not yet written, in the
    // order they were numbered: a long form's hundreds of thousands are
    // walked where they stand, not listed again.
    template <class Each>
    void each_pending_graft(Each&& each) const {
        graft_.each_queued([&](const graft_map::queued_key& queued) {
            if (queued.output != 0 && !written_number(queued.output)) each(queued.key());
        });
    }
    // How many objects wait in the queue of grafts, written or not.
    std::size_t queued_grafts() const { return graft_.queued(); }
    // The room held for the text of the object being written: a long value
    // written from its own text takes none of it.
    std::size_t text_room() const { return text_.capacity(); }

    // The header line, first in the file: "%PDF-1.7" CR, the highest
    // version `version` gathered from the inputs. Told to the digest, as
    // every byte of an object is.
    void write_header(const output_version& version);
    // Keeps a digest of every byte written from now on (the CR after an
    // object's "endobj" aside), for an /ID of the output's own making:
    // asked before the header, so the same inputs give the same /ID run
    // after run and other bytes another.
    void digest_written() { digesting_ = true; }
    // The /ID of a source the output copies from (`id`, its text as the
    // source writes it; empty for a source without a well-formed one),
    // told to the digest: every byte copied from that source as it stands
    // is then told by its length alone, since the source's /ID names those
    // bytes. Of a source that names none, a piece shorter than the writer
    // copies file to file is told whole, a longer one by its length: its
    // pages would otherwise be read through for the digest alone.
    void digest_source(const base::file_bytes* file, std::string_view id);
    // Each mapped source the writing moves on from lets go of the pages it
    // read of it (see write_served): asked by an output of several
    // sources, every one of which outlives it.
    void let_go_of_sources_passed() { letting_go_ = true; }
    // From now on (asked before the header, which then names at least
    // 1.5), every object that is no stream and has generation 0 is packed
    // into object streams, and `close` writes a cross-reference stream:
    // for the copy of an input that held its objects in object streams.
    // Each object stream takes its number from the output's own counter,
    // so an output that packs numbers every object itself (through the
    // graft map, or by names).
    void pack_objects() { packing_ = true; }
    // A batch that would inflate to more than `multiple` times its
    // compressed size is written as objects of their own (a test's bound).
    void most_packed_inflation(std::uint64_t multiple) { inflation_multiple_ = multiple; }
    bool packs_objects() const { return packing_; }
    // The /ID of the output's own making, for the trailer's entries: its
    // second half the digest of what was written ("<...>", 32 hex digits),
    // or, `fixed`, one fixed text, so runs compare byte for byte; its first
    // half `first` as written (a source's own "<...>"), or the second
    // again when `first` is empty.
    pdf_object made_id(std::string_view first, bool fixed) const;

    // Registers an object whose bytes the caller then writes with write_raw
    // (for an object assembled in pieces, such as a large stream). Numbers
    // must be above 0 and each written once; a breach fails the file when
    // the table is built.
    void register_object(std::int64_t number, std::int64_t generation = 0);
    void write_raw(std::string_view bytes) { file_.write(bytes); }
    std::int64_t position() const { return file_.position(); }
    bool ok() const { return file_.ok(); }

    // Writes the cross-reference table of the objects written, the trailer
    // with /Size, /Root `root` and the entries of `kept` after them (a
    // dictionary, such as kept_trailer_entries gives; null: none),
    // "startxref" and "%%EOF". A message when two objects share a number or
    // the numbers run past limits::max_output_object_number. An output that
    // packs its objects writes its last object stream, then the table as a
    // cross-reference stream whose dictionary holds those entries (`layout`
    // is a classic table's).
    std::optional<std::string> close(reference root, xref_layout layout = xref_layout::complete,
                                     const pdf_object& kept = pdf_object());

    // One a written object, as the closing reads it (written_objects.h).
    using entry = written_entry;
    // The objects written, by number: `size()` of them so far, and each
    // one's entry.
    const written_objects& entries() const { return written_; }
    // Where each page added from now on draws its source pages, and the
    // order of the flat page tree that lists them (null: not recorded).
    void record_places(page_places* places) { places_ = places; }
    // The shapes of the pages added so far.
    const sheet_shapes& page_shapes() const { return page_shapes_; }
    // How the source page each form drawn by a page added from now on
    // blends, which decides the group the page writer gives a sheet (empty:
    // none known, no sheet takes one).
    void judge_blending_by(blending_of blending) { blending_ = std::move(blending); }
    // The article beads each page added from now on lists under /B, by the
    // page's number (empty: none).
    void list_beads(std::function<pdf_object(std::int64_t page, const new_page& drawn)> beads) {
        page_beads_ = std::move(beads);
    }

private:
    object_numbers& handed_out() { return naming_ ? names_ : numbers_; }
    // add_page_tree's writing, after it noted the order for the places.
    void write_page_tree(reference at, std::size_t kid_count,
                         const std::function<reference(std::size_t k)>& kid_at,
                         std::optional<std::int64_t> count);
    // The output number of `name` in a copy that names its objects.
    std::int64_t number_of(std::int64_t name) { return graft(name_key(name)).number; }
    // The reference a tool's reference to `name` is written as; nullopt for
    // null (a source object the copy does not take).
    std::optional<reference> tool_reference(std::int64_t name);
    // Registers the output's own `number` at the current offset.
    void register_number(std::int64_t number, std::int64_t generation);
    bool written_number(std::int64_t number) const { return written_.holds(number); }
    // Appends the value's text to text_, its references names mapped when
    // the output names its objects.
    void append_value(const pdf_object& value);
    // Appends `head` (bytes made by the build or a tool) to text_, its
    // references names mapped when the output names its objects.
    void append_made_bytes(std::string_view head);
    // "N 0 obj" CR, the number registered.
    void open_object(std::int64_t number);
    // Writes `bytes` of an object, told to the digest.
    void put(std::string_view bytes);
    // Writes a whole object that ends in "endobj" and the CR after it, in
    // one write: `object` takes the CR, which the digest is not told. Its
    // value stands from `value_from` to `value_to` of it, as the writer put
    // it there. In an output that packs its objects, the value goes into
    // the object streams instead, the digest told the same bytes.
    void put_closed(std::string& object, std::size_t value_from, std::size_t value_to);
    // The packing: `value`, of the object registered last, taken into the
    // page's objects gathered (group_); false, leaving it to be written,
    // where it cannot be packed.
    bool pack(std::string_view value);
    // The objects of an object stream being filled, or of a page gathered
    // for one: the stream's number (0 while empty), each object's number
    // and where its value begins in `values`, and the values, each
    // followed by LF.
    struct object_batch {
        std::int64_t stream = 0;
        std::vector<std::pair<std::int64_t, std::size_t>> objects;
        std::string values;
    };
    // The objects gathered go into the batch, which is written first where
    // they would not fit in it: a page's objects stand in one stream.
    void end_group();
    void end_group(object_batch& group, object_batch& batch);
    // Writes the batch as one object stream, and empties it.
    void write_packed(object_batch& batch);
    // Writes each object of the batch on its own (its data past `first`).
    void write_unpacked(const object_batch& batch, std::size_t first);
    // Moves the object `number` from the page's objects gathered into the
    // batch of page dictionaries, where it is among them.
    void set_apart(std::int64_t number);
    // Writes the resource dictionary the page `served` names, where it is
    // an object of its own not yet written, beside the page.
    void write_page_resources(const served_object& served, graft_server& server);
    void put_copy(std::string_view bytes, const base::file_bytes* file);
    // Writes `value`, served as `served`, from its text as it stands, after
    // the header in text_, where that is what the writing would give; false,
    // writing nothing, where it is not.
    bool written_whole(const pdf_object& value, const served_object& served);
    // The one writer of a served object, under `number`.
    void write_served(std::int64_t number, const served_object& served, graft_server& server);

    using graft_number = graft_map::number_type;
    // The output's next number for the map: past the limit every one is
    // the first beyond it, which the closing refuses.
    graft_number next_graft_number() {
        return static_cast<graft_number>(
            std::min<std::int64_t>(numbers_.reserve().number, base::limits::max_output_object_number + 1));
    }
    // Numbers `key`, named for the first time, and queues it to be
    // written; its number.
    graft_number name_graft(graft_key key);
    // Queues named object `number` the first time a written object or a
    // graft reaches it.
    void reach(std::int64_t number);

    // Tells the digest what is written.
    void tell(std::string_view bytes) {
        if (digesting_) digest_.add(bytes);
    }
    // Tells the digest the length of `size` bytes copied as they stand.
    void tell_copied(std::size_t size);
    // Whether a source named by its /ID gives the bytes `file` holds.
    bool named_source(const base::file_bytes* file) const {
        return std::find(named_sources_.begin(), named_sources_.end(), file) != named_sources_.end();
    }
    base::digest_maker digest_;
    bool digesting_ = false;
    // The sources told to the digest by their /ID (digest_source): a few.
    std::vector<const base::file_bytes*> named_sources_;
    page_places* places_ = nullptr;
    sheet_shapes page_shapes_;
    blending_of blending_;
    std::function<pdf_object(std::int64_t page, const new_page& drawn)> page_beads_;
    // The stream that measures a page's content in each unit written.
    std::unordered_map<double, std::int64_t> unit_streams_;
    base::atomic_output& file_;
    // By output number, the objects written and where.
    written_objects written_;
    // Every source object named, by the output number it was given.
    graft_map graft_{written_};
    object_numbers numbers_;
    // The names handed out in a copy that names its objects.
    bool naming_ = false;
    object_numbers names_;
    graft_server* names_server_ = nullptr;
    // The text of the object being written, kept for its room.
    std::string text_;
    // The source file the object written last was served from, where
    // sources passed are let go of (let_go_of_sources_passed).
    bool letting_go_ = false;
    const base::file_bytes* last_file_ = nullptr;
    // The output packs its objects, and the batch of the object stream
    // being filled.
    bool packing_ = false;
    object_batch packed_;
    // The objects of the page being written until the next page begins:
    // they go into one batch together.
    object_batch group_;
    // Page dictionaries a tool writes ahead and their resource
    // dictionaries, in streams of their own apart from what a page draws:
    // poppler reads every page's resources on its way to the one it draws.
    // While `walking_`, what is packed goes there.
    object_batch walked_;
    object_batch walked_group_;
    bool walking_ = false;
    // How far a batch may inflate past its compressed size and still be
    // written as an object stream.
    std::uint64_t inflation_multiple_ = base::limits::object_stream_inflation_multiple;
    // Compresses this output's object streams and its cross-reference stream.
    packing_deflater deflater_;
    // While a packed output writes its grafts, what an object names first
    // is written right after it, before the rest of the queue: a page's
    // objects follow their page, as a reader takes them. The keys named
    // while the object is written (reached_now_), and the objects a tool
    // wrote itself whose first named key begins a page's objects
    // (group_starts_, by output number).
    bool in_grafts_ = false;
    bool gathering_ = false;
    std::vector<graft_key> reached_now_;
    std::vector<bool> group_starts_;
    bool mark_next_queued_ = false;
    // Objects written beside their page whose place in the queue began the
    // page's objects: the next object queued after one begins them.
    std::vector<bool> starts_carried_;
    void mark_group_start(std::size_t at);
    // Whether the objects gathered now began at a tool's object.
    bool tool_group_ = false;
    // While a page's resource dictionary is written beside it.
    bool resources_beside_page_ = false;
    // Queues `key` (numbered `number`) to be written.
    void queue_graft(const graft_key& key, std::int64_t number);
    // The new objects written where they are reached, by name.
    struct waiting_object {
        enum class form { value, stream, text } how = form::value;
        pdf_object value;
        std::string bytes;
    };
    std::unordered_map<std::int64_t, waiting_object> waiting_;
    // Writes the waiting object `name` if there is one.
    bool write_waiting(std::int64_t name);
    // The page add_page holds until its content stream comes: no more than
    // one, as every tool writes a page's content right beside it.
    struct held_page {
        reference at;
        pdf_object dictionary;
        std::int64_t content = 0;
    };
    std::optional<held_page> held_page_;
    // Writes the held page, with the fonts `content` (its stream) sets, or
    // as it stands where `content` is null.
    void write_held_page(const std::string_view* content = nullptr);
};

// The stream object `add_stream` writes, up to "endobj" (no CR after it),
// for one built away from the output: a form made on another thread.
std::string stream_object_text(reference at, pdf_object dictionary, std::string_view bytes,
                               stream_line_end end = stream_line_end::added);

// The page tree object `add_page_tree` writes, and its head: the object's
// header and its dictionary up to its first kid (where the dictionary
// begins in `text` given back).
std::size_t append_page_tree_head(std::string& text, reference at, std::int64_t count);
std::string page_tree_object(reference at, std::span<const reference> kids,
                             std::optional<std::int64_t> count = std::nullopt);

// The same as a cross-reference stream, numbered after the highest object
// written, its dictionary holding /Size, /Root `root` and `kept`: the
// closing of an output whose objects are packed in object streams, its rows
// compressed by `deflater`.
std::optional<std::string> write_stream_closing(base::atomic_output& file, const written_objects& objects,
                                                reference root, const pdf_object& kept,
                                                packing_deflater& deflater);

}  // namespace orvane::pdf
