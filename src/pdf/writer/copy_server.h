#pragma once
// Inside the copy-writer only (copy_writer.cpp and the copy_*.cpp, forms_ahead.cpp):
// the one server of the output's graft map, for both profiles.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "base/file_io.h"
#include "base/limits.h"
#include "pdf/fields/field_appearance.h"
#include "pdf/fields/field_view.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/destinations.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_tree_loops.h"
#include "pdf/reader/page_view.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_pool.h"
#include "pdf/writer/outline_writer.h"
#include "pdf/writer/pdf_version.h"
#include "pdf/writer/search_tree_writer.h"
#include "pdf/writer/stream_length.h"

namespace orvane::pdf {

// The progress bar moves every this many index entries.
inline constexpr std::size_t progress_interval = 50;

// By object number: the first page index of each page, other for any other
// object, and for a node of the page tree its place in the reader's record
// of the tree (state.page_tree) as first_tree_node less that place.
inline constexpr std::int32_t other_object = -1, first_tree_node = -2;

// Built from the reader's page list, the first place of a page listed
// twice: no map of the pages by number is made for it, which a long file
// would hold beside the table.
std::vector<std::int32_t> pages_by_number(const reader_state& state);

// The pages the reader named apart from the source's numbers (a page
// written in /Kids, a page listed again), by name: past the table, which
// the source's numbers bound.
std::unordered_map<std::int64_t, std::int32_t> read_named_pages(const reader_state& state);

// The object number a text starts with (the catalog's, as the reader gives it).
std::optional<std::int64_t> leading_number(std::string_view text);

// The document information's reference in a trailer; nullopt when it has
// none, or one written in the trailer itself.
std::optional<reference> trailer_info(std::string_view trailer);

// Serves the output's graft map with the source's objects, each as the
// tool's options and hooks make it: the catalog rewritten, a page turned
// into its form object, rewritten under the new page tree or copied, and
// every other object through the copy hook. What no reference reaches is
// never asked for, so no old page tree, object stream, cross-reference
// stream or outline left out reaches the file.
class copy_server final : public graft_server {
public:
    copy_server(reader_state& state, const copy_writer_options& options, const catalog_options& root_options,
                const page_attribute_lookup& inherited, base::user_port& user,
                std::optional<std::int64_t> catalog, std::int64_t page_tree)
        : state_(state),
          options_(options),
          root_options_(root_options),
          inherited_(inherited),
          user_(user),
          page_of_(pages_by_number(state)),
          read_named_pages_(read_named_pages(state)),
          catalog_(catalog),
          page_tree_(page_tree),
          sources_{&state} {}

    // The server of a file made of the pages of several sources, each
    // object as its source holds it but for what `edits` replaces or drops:
    // the edits place or drop every page and tree node, so the copy keeps no
    // table of them, and copies each object as it stands.
    copy_server(std::vector<reader_state*> sources, copy_edits& edits)
        : state_(sources.empty() ? no_source() : *sources.front()),
          options_(plain_copy()),
          root_options_(plain_copy().catalog),
          inherited_(no_inherited()),
          user_(quiet_),
          page_tree_(0),
          sources_(std::move(sources)),
          edits_(&edits) {}

    // The forms of the pages the output draws, gathered before the phase
    // (their contents, without the annotations they draw) until they are
    // built, and which pages they are.
    // By page index: only the pages still waiting are held.
    std::unordered_map<std::size_t, form_job> gathered;
    // The annotations of pages read ahead for their notes (a packed
    // output), by page index, kept for their forms up to a bound of memory.
    // The reading keeps that far ahead of the writer, so each page's are
    // read once; only where an appearance may be met before the page that
    // draws it are the rest read through for their notes (and those past
    // the bound read again when their forms are built).
    std::unordered_map<std::size_t, std::vector<form_annotation>> annotations_ahead;
    std::size_t annotations_ahead_bytes = 0;
    std::vector<bool> form_pages;
    // Appearances the forms draw, with what `Do` needs and they lack; the
    // embedded faces the drawn fields are set in.
    std::unordered_map<std::int64_t, appearance_repair> drawn;
    std::vector<bool> field_faces_used;
    // Called the first time a drawn field is set in face `f` (an index into
    // field_faces), before the form that names it is written.
    std::function<void(std::size_t f)> face_needed;
    // Objects the hooks add beside the source's, by their names.
    std::unordered_map<std::int64_t, carried_object> added;
    // Makes a node of a tree the catalog's labels are parted into, an
    // object of the output's own. Empty: the catalog is written as the
    // tool left it.
    tree_node_maker make_node;
    // The message of a form that could not be built: the file stops.
    std::optional<std::string> error;

    // Page `p` draws the form page `first` makes, the same one (same_form):
    // every reference to its form names that page's. `pages` sizes the table.
    void share_form(std::size_t p, std::size_t first, std::size_t pages) {
        if (form_shared_with_.empty()) form_shared_with_.assign(pages, -1);
        form_shared_with_[p] = static_cast<std::int32_t>(first);
    }

    // The page index of object `n`, if it is a page.
    std::optional<std::size_t> page_of(std::int64_t n) const {
        if (is_read_name(n)) {
            const auto named = read_named_pages_.find(n);
            if (named == read_named_pages_.end()) return std::nullopt;
            return static_cast<std::size_t>(named->second);
        }
        if (n <= 0 || static_cast<std::uint64_t>(n) >= page_of_.size() ||
            page_of_[static_cast<std::size_t>(n)] < 0)
            return std::nullopt;
        return static_cast<std::size_t>(page_of_[static_cast<std::size_t>(n)]);
    }
    bool is_page(graft_key key) const override { return key.source == 0 && page_of(key.number).has_value(); }
    bool is_tree_node(std::int64_t n) const { return tree_node_of(n) != nullptr; }
    // The reader's record of tree node `n`, if it is one.
    const reader_state::page_tree_node* tree_node_of(std::int64_t n) const {
        if (n <= 0 || static_cast<std::uint64_t>(n) >= page_of_.size()) return nullptr;
        const std::int32_t at = page_of_[static_cast<std::size_t>(n)];
        if (at > first_tree_node) return nullptr;
        return &state_.page_tree[static_cast<std::size_t>(first_tree_node - at)];
    }
    bool is_form_page(std::int64_t n) const {
        if (options_.pages != page_handling::form_object) return false;
        const auto page = page_of(n);
        return page && *page < form_pages.size() && form_pages[*page];
    }
    // The forms grafted so far are built on a pool of threads, in the
    // order they will be written, a window of pages ahead of the writer:
    // a page's annotations are read as it enters the window and let go
    // once its form is written.
    void build_ahead(const pdf_output& out, bool parallel);

    // One body for both profiles: what the caller's edits put in place of
    // an object comes first (a file of several sources), then the copy's
    // own rules, which a file of several sources meets with no table of
    // pages, no catalog and no hook of its own.
    served_object serve(graft_key key) override;

    // One body for both profiles: a reference in a source's text names the
    // object its table holds under that number and generation (a tool's by
    // its number alone); what the caller's edits or the copy's rules drop
    // reads null.
    std::optional<graft_key> target(std::uint32_t source, std::int64_t number,
                                    std::int64_t generation) override;

    bool halted() const override;

private:
    // The repairs a kept object of the source may need, in the order serve
    // asks for them (copy_repairs.cpp).
    // An appearance a form draws, given what `Do` needs and it lacks; false
    // for any other object (served as it is repaired).
    bool repair_drawn_appearance(std::int64_t n, carried_object& object);
    // An outline's items point at one another as the one walk read them.
    void keep_outline_links(reader_state& state, std::int64_t n, carried_object& object);
    bool drop_nowhere_destination(reader_state& state, carried_object& object);
    // The form's own object lists its fields.
    void mend_acro_form(reader_state& state, std::int64_t n, carried_object& object);
    // A kept page tree node passes its turn on to its pages, leaves out the
    // kids the reader's walk passed over, and counts the pages written under
    // it, whatever its /Count said.
    void repair_tree_node(reader_state& state, std::int64_t n, const reader_state::page_tree_node& node,
                          carried_object& object);

    static reader_state& no_source() {
        static reader_state none;
        return none;
    }
    static const copy_writer_options& plain_copy() {
        static const copy_writer_options plain = [] {
            copy_writer_options o;
            o.pages = page_handling::copy;
            o.parallel_forms = false;
            return o;
        }();
        return plain;
    }
    static const page_attribute_lookup& no_inherited() {
        static const page_attribute_lookup none;
        return none;
    }

    served_object served(const carried_object& object) { return served_object::of(object, 0, &state_.mb); }
    // The same for object `n` of source `s`, whose bytes are read for a
    // stream's keyword only where the reader found it a stream.
    served_object served(reader_state& state, std::uint32_t s, std::int64_t n, const carried_object& object) {
        served_object out = served_object::of(object, s, &state.mb);
        const auto row = state.index.find(n);
        out.no_stream = row && (state.entries[*row].type == 'c' || !is_stream_object(state, n));
        out.read_names = state.lists_read_names.count(n) != 0;
        return out;
    }
    served_object served(std::int64_t n, const carried_object& object) {
        return served(state_, 0, n, object);
    }

    void note(const std::vector<form_annotation>& annotations);

    // Fills the pool's window with the pages next in line.
    void top_up();

    // The pages written under a tree node: those the reader's walk found
    // under it that the copy keeps.
    std::int64_t pages_under(const reader_state::page_tree_node& node);

    served_object serve_catalog(std::int64_t n);
    // Whether the catalog's /PageLabels is the one the source's catalog
    // (`source_text`) holds, or it holds none.
    bool labels_as_source(std::string_view source_text, const pdf_object& catalog) const;

    // Source object `n`'s value as the copy hook leaves it; nullopt when the
    // object cannot be read, is a page or node, or there is no hook.
    std::optional<pdf_object> written_value(std::int64_t n);

    // Whether a page the catalog's open action names is gone from the output.
    bool lost_page(std::int64_t number) const;

    served_object serve_page(std::int64_t n, std::size_t p);

    // Page p's job, taken from what was gathered, with the annotations its
    // form draws.
    form_job gathered_job(std::size_t p);

    // The next form: the pool's, when it built this page's, else built here.
    form_result next_form(std::int64_t n, std::size_t p);

    reader_state& state_;
    const copy_writer_options& options_;
    const catalog_options& root_options_;
    const page_attribute_lookup& inherited_;
    base::user_port& user_;
    // By object number, the page index of a page, -1 for any other object:
    // every reference of a copy asks.
    std::vector<std::int32_t> page_of_;
    std::unordered_map<std::int64_t, std::int32_t> read_named_pages_;
    // By page index: the page whose form it draws (share_form), -1 for its
    // own; empty while no two pages share one.
    std::vector<std::int32_t> form_shared_with_;
    std::optional<std::int64_t> catalog_;
    std::int64_t page_tree_;
    std::unique_ptr<form_pool> pool_;
    // The pages the pool builds and whose annotations are read ahead, in
    // the writer's order, and the next to add.
    std::vector<std::size_t> ahead_;
    std::size_t ahead_next_ = 0;
    std::size_t taken_ = 0;
    // The reading of the annotations ahead (forms_ahead.cpp): whether it
    // goes on, the next of ahead_ it reads, and by page index those read.
    bool reading_ahead_ = false;
    std::size_t read_next_ = 0;
    std::vector<bool> read_ahead_;
    // By page index, its first place in ahead_ from 1; 0 for a page not there.
    std::vector<std::uint32_t> ahead_place_;
    void read_annotations_ahead(std::size_t p, bool kept_past_bound);
    // Reads on while what is kept is under the bound.
    void read_on();
    // Reads every page before place `end` of ahead_, keeping what the bound allows.
    void read_through(std::size_t end);
    // Object `n` of the source, served now, may be an appearance a page
    // not yet read draws (a stream no note names yet): the rest are read
    // for their notes before it is written.
    void notes_before(reader_state& state, std::int64_t n);
    std::size_t served_ = 0;
    // What the last object served is written from.
    std::optional<carried_object> current_;
    // By page index, how many pages before it the copy keeps (pages_under).
    std::vector<std::int64_t> kept_before_;
    std::int64_t form_object_ = 0;  // the form's own object, when it has one
    // The outline's pointers as its one walk reads them, once asked for.
    std::optional<outline_links> outline_;
    // What the rule of a destination that names no page reads of the
    // source, once an item asks.
    no_page_reading no_page_;
    form_result form_;
    // The sources (a tool's copy has one, state_), and what the caller puts
    // in place of their objects (null for a tool's copy).
    base::silent_user_port quiet_;
    std::vector<reader_state*> sources_;
    copy_edits* edits_ = nullptr;
    mutable bool cut_ = false;
};

}  // namespace orvane::pdf
