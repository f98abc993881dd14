#include "pdf/writer/copy_writer.h"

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
#include "pdf/writer/font_writer.h"
#include "pdf/writer/form_pool.h"
#include "pdf/lexer.h"
#include "pdf/reader/name_tree.h"
#include "pdf/object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/reader/outline_tree.h"
#include "pdf/reader/page_tree_loops.h"
#include "pdf/reader/page_view.h"
#include "pdf/writer/pdf_version.h"
#include "pdf/writer/stream_length.h"

namespace orvane::pdf {

namespace {

// The progress bar moves every this many index entries.
constexpr std::size_t progress_interval = 50;
// How many pages' gathered forms wait for the output from the check
// before the phase; the others are gathered again as it reaches them.
constexpr std::size_t gathered_jobs_kept = 256;

std::optional<std::int64_t> leading_number(std::string_view text) {
    const std::size_t start = skip_white_space(text, 0);
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return as_integer(text.substr(start, end - start));
}

// The document information's reference in a trailer; nullopt when it has
// none, or one written in the trailer itself.
std::optional<reference> trailer_info(std::string_view trailer) {
    const pdf_object dictionary = parse_object_text(trailer).value;
    const pdf_object* info = dictionary.get("Info");
    if (!info || !info->is_reference()) return std::nullopt;
    return reference{info->ref_number(), info->ref_generation()};
}

// `value`, or the object it refers to (null when the object cannot be
// read, which get_object reports).
const pdf_object& direct(reader_state& state, const pdf_object* value, base::user_port& user) {
    static const pdf_object none;
    if (!value) return none;
    if (!value->is_reference()) return *value;
    if (get_object(state, value->ref_number(), user).empty()) return none;
    return cached_object(state, value->ref_number());
}

}  // namespace

bool drop_stale_open_action(pdf_object& catalog, reader_state& state,
                            const std::function<bool(std::int64_t number)>& lost_page, base::user_port& user,
                            const std::function<std::optional<pdf_object>(std::int64_t number)>& written) {
    const pdf_object* action = catalog.get("OpenAction");
    if (!action) return false;
    // An action or destination of its own is judged as the output writes it.
    std::optional<pdf_object> as_written;
    if (action->is_reference() && written) as_written = written(action->ref_number());
    const pdf_object* dest = as_written ? &*as_written : &direct(state, action, user);
    if (dest->is_dictionary()) {
        const pdf_object* kind = dest->get("S");
        if (!kind || !kind->is_name("GoTo")) return false;
        const pdf_object* to = dest->get("D");
        // A go-to whose destination the copy dropped leads nowhere.
        if (as_written && (!to || to->is_null())) {
            catalog.erase("OpenAction");
            return true;
        }
        dest = &direct(state, to, user);
    } else if (dest->is_null() && (as_written || !action->is_reference())) {
        // A destination the carry found no page for leads nowhere.
        catalog.erase("OpenAction");
        return true;
    }
    if (dest->is_name() || dest->is_string())
        dest = &direct(state, named_destination(state, catalog, *dest, user), user);
    // A destination dictionary holds the array under /D.
    if (dest->is_dictionary()) dest = &direct(state, dest->get("D"), user);
    if (!dest->is_array() || dest->items().empty()) return false;
    const pdf_object& page = dest->items().front();
    if (!page.is_reference() || !lost_page(page.ref_number())) return false;
    catalog.erase("OpenAction");
    return true;
}

bool sequential_forms_requested() {
    const char* value = std::getenv("ORVANE_SEQUENTIAL_FORMS");
    return value != nullptr && std::string_view(value) == "1";
}

std::optional<reference> trailer_root(std::string_view trailer) {
    const pdf_object dictionary = parse_object_text(trailer).value;
    const pdf_object* root = dictionary.get("Root");
    if (!root || !root->is_reference()) return std::nullopt;
    return reference{root->ref_number(), root->ref_generation()};
}

std::optional<reference> catalog_reference(const reader_state& state) {
    return trailer_root(state.trailer_object);
}

pdf_object kept_trailer_entries(std::string_view trailer, const std::function<bool(std::int64_t)>& written,
                                const std::function<std::uint64_t()>& source_digest) {
    pdf_object kept = pdf_object::dictionary(made_blanks::between, 2);
    const pdf_object dictionary = parse_object_text(trailer).value;
    // Values read from the trailer's text are written without its comments:
    // the closing writes more after them.
    const auto clean = [](const pdf_object& value) {
        return value.source().empty() ? value : pdf_object::parse_owned(without_comments(value.source()));
    };
    if (const pdf_object* info = dictionary.get("Info")) {
        if (info->is_reference()) {
            // A reference to an object the output does not hold would lead nowhere.
            if (written(info->ref_number()))
                kept.add("Info", pdf_object::reference_to(info->ref_number(), info->ref_generation()));
        } else if (info->is_dictionary()) {
            // A dictionary written in the trailer itself, as some writers do.
            // A dictionary that listed a key twice is written with the last.
            kept.add("Info", clean(*info));
        }
    }
    if (const pdf_object* id = dictionary.get("ID")) {
        if (well_formed_id(*id)) {
            kept.add("ID", clean(*id));
        } else {
            // Copied as it stands, a broken /ID would make the output
            // unreadable: the output gets one of its own, made from the
            // source's bytes, the same on every run and another for
            // another file of the same trailer.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(source_digest()));
            const std::string token = std::string("<") + hex + ">";
            pdf_object made = pdf_object::array(made_blanks::between, 2);
            made.push_back(pdf_object::string_text(token));
            made.push_back(pdf_object::string_text(token));
            kept.add("ID", std::move(made));
        }
    }
    return kept;
}

bool well_formed_id(const pdf_object& id) {
    if (!id.is_array() || id.items().size() != 2) return false;
    for (const pdf_object& half : id.items()) {
        if (!half.is_string()) return false;
        const std::string_view text = half.source();
        if (text.empty()) return false;
        if (text.front() == '(') continue;
        if (text.size() < 2 || text.front() != '<' || text.back() != '>') return false;
        for (const char c : text.substr(1, text.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) &&
                !is_pdf_white_space(static_cast<unsigned char>(c)))
                return false;
    }
    return true;
}

object_numbers names_after_source(const reader_state&) { return object_numbers(first_tool_name); }

object_numbers new_object_names(const reader_state& state, const copy_writer_options& options) {
    // A file that keeps the source's page tree has none of its own to number.
    if (options.catalog.keep_pages) return names_after_source(state);
    return object_numbers(new_page_tree(state, options.catalog).number + 1);
}

std::vector<std::int64_t> page_tree_nodes(const reader_state& state) {
    std::vector<std::int64_t> nodes;
    nodes.reserve(state.page_tree.size());
    for (const reader_state::page_tree_node& node : state.page_tree) nodes.push_back(node.number);
    return nodes;
}

namespace {

// By object number: the first page index of each page, other for any other
// object, and for a node of the page tree its place in the reader's record
// of the tree (state.page_tree) as first_tree_node less that place.
constexpr std::int32_t other_object = -1, first_tree_node = -2;
std::vector<std::int32_t> pages_by_number(const reader_state& state,
                                          const std::unordered_map<std::int64_t, std::size_t>& page_index) {
    std::int64_t highest = 0;
    for (const auto& [number, page] : page_index) highest = std::max(highest, number);
    for (const reader_state::page_tree_node& node : state.page_tree) highest = std::max(highest, node.number);
    // Numbers a damaged file gives far beyond its objects stay out of the
    // table, which the numbers of the source bound.
    highest = std::min(highest, std::max<std::int64_t>(state.last_obj, 0));
    std::vector<std::int32_t> table(static_cast<std::size_t>(highest) + 1, other_object);
    for (std::size_t k = 0; k < state.page_tree.size(); ++k)
        if (const std::int64_t n = state.page_tree[k].number; n <= highest)
            table[static_cast<std::size_t>(n)] = first_tree_node - static_cast<std::int32_t>(k);
    for (const auto& [number, page] : page_index)
        if (number > 0 && number <= highest)
            table[static_cast<std::size_t>(number)] = static_cast<std::int32_t>(page);
    return table;
}

// The pages the reader named apart from the source's numbers (a page
// written in /Kids, a page listed again), by name: past the table, which
// the source's numbers bound.
std::unordered_map<std::int64_t, std::int32_t> read_named_pages(
    const std::unordered_map<std::int64_t, std::size_t>& page_index) {
    std::unordered_map<std::int64_t, std::int32_t> named;
    for (const auto& [number, page] : page_index)
        if (is_read_name(number)) named.emplace(number, static_cast<std::int32_t>(page));
    return named;
}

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
                const std::unordered_map<std::int64_t, std::size_t>& page_index,
                std::optional<std::int64_t> catalog, std::int64_t page_tree)
        : state_(state),
          options_(options),
          root_options_(root_options),
          inherited_(inherited),
          user_(user),
          page_of_(pages_by_number(state, page_index)),
          read_named_pages_(read_named_pages(page_index)),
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
    // The message of a form that could not be built: the file stops.
    std::optional<std::string> error;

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
    void build_ahead(const pdf_output& out, bool parallel) {
        std::vector<std::size_t> pages;
        bool early_stream = false;
        out.each_pending_graft([&](const graft_key& key) {
            if (key.source != 0) return;
            if (is_form_page(key.number)) {
                pages.push_back(*page_of(key.number));
            } else if (!early_stream && !page_of(key.number) && !(catalog_ && key.number == *catalog_) &&
                       state_.index.contains(key.number) && is_stream_object(state_, key.number)) {
                early_stream = true;
            }
        });
        // What a form reaches is written after every form grafted now, so
        // an appearance a later page draws is met after that page was read,
        // unless the tool named it itself: the repairs are then noted ahead.
        if (early_stream && options_.forms.draw_annotations)
            for (const std::size_t p : pages) note(printable_annotations(state_, state_.pages[p].number));
        if (!parallel || pages.size() < 2) return;
        pool_ = std::make_unique<form_pool>(pages.size());
        ahead_ = std::move(pages);
        top_up();
    }

    // One body for both profiles: what the caller's edits put in place of
    // an object comes first (a file of several sources), then the copy's
    // own rules, which a file of several sources meets with no table of
    // pages, no catalog and no hook of its own.
    served_object serve(graft_key key) override {
        if (++served_ % progress_interval == 0) {
            user_.set_progress_value(static_cast<int>(std::min<std::size_t>(served_, INT32_MAX)));
            user_.repaint();
        }
        current_.reset();
        if (edits_)
            if (auto replaced = edits_->replaced(key)) return *replaced;
        if (key.source >= sources_.size()) {
            // One of the copy's own: an object a hook added, or a name the
            // tool handed out and did not write, or a face no drawn field
            // asked for ahead.
            if (const auto it = added.find(pdf_output::key_name(key)); it != added.end())
                return served(it->second);
            return served_object::nothing();
        }
        reader_state& state = *sources_[key.source];
        const std::int64_t n = key.number;
        if (key.source == 0) {
            if (catalog_ && n == *catalog_) return serve_catalog(n);
            if (const auto page = page_of(n)) return serve_page(n, *page);
        }
        if (!state.index.contains(n)) return served_object::nothing();
        const std::string_view text = get_object(state, n, user_);
        // An object the reader could not deliver stays a free entry.
        if (text.empty()) return served_object::nothing();
        current_.emplace(text);
        carried_object& object = *current_;
        make_length_direct(state, n, object);
        if (key.source != 0) return served(state, key.source, n, object);
        const reader_state::page_tree_node* node = tree_node_of(n);
        if (const auto appearance = drawn.find(n); appearance != drawn.end()) {
            if (appearance->second.needed() && object.value().is_dictionary()) {
                repair_appearance(object.value(), appearance->second);
                object.mark_edited();
            }
            return served(state, 0, n, object);
        }
        if (options_.copy_object) options_.copy_object(n, object);
        // An outline's items point at one another as the one walk read them.
        if (!outline_) outline_.emplace(read_outline_tree(state));
        outline_->write(n, object);
        if (n == form_object_ && !lists_fields(state, object.value()) &&
            mend_form_fields(state, object.value()))
            object.mark_edited();
        if (node) {
            // A kept page tree node passes its turn on to its pages, leaves
            // out the kids the reader's walk passed over, and counts the
            // pages written under it, whatever its /Count said.
            make_turn_whole(state, n, object);
            if (drop_kids(state, object.value(), node->passed_kids)) object.mark_edited();
            const std::int64_t count = pages_under(*node);
            const pdf_object* written = object.value().get("Count");
            if (!written || written->as_int() != count) {
                object.value().set("Count", pdf_object::integer(count));
                object.mark_edited();
            }
        }
        return served(state, 0, n, object);
    }

    // One body for both profiles: a reference in a source's text names the
    // object its table holds under that number and generation (a tool's by
    // its number alone); what the caller's edits or the copy's rules drop
    // reads null.
    std::optional<graft_key> target(std::uint32_t source, std::int64_t number,
                                    std::int64_t generation) override {
        if (source >= sources_.size()) return std::nullopt;
        // A name the copy gives its own (a new object of the tool's, one the
        // hooks add, a face the drawn fields are set in), which a hook's edit
        // or the rewritten catalog holds. A file of several sources names
        // what it makes by the output's numbers.
        if (!edits_ && number >= first_made_name) return pdf_output::name_key(number);
        if (number <= 0) return std::nullopt;
        // A number the source does not hold names nothing: it reads null.
        reader_state& state = *sources_[source];
        const auto row = state.index.find(number);
        if (!row) return std::nullopt;
        if (generation == by_number ? state.entries[*row].type == 'f'
                                    : !names_current_row(state.entries[*row], generation))
            return std::nullopt;
        const graft_key key{source, number};
        if (edits_ && edits_->dropped(key)) return std::nullopt;
        if (source == 0) {
            if (const auto page = page_of(number)) {
                if (options_.keep_page && !options_.keep_page(*page)) return std::nullopt;
                if (options_.pages == page_handling::form_object && !is_form_page(number))
                    return std::nullopt;
            } else if (is_tree_node(number) && !options_.catalog.keep_pages) {
                // A node of the old page tree, where the output has a tree of
                // its own, is no object of it.
                return std::nullopt;
            }
        }
        // What the reader cannot give reads null, but for what the caller
        // writes in its place.
        if (edits_ && !edits_->holds(key) && find_object(state, number).empty()) return std::nullopt;
        return key;
    }

    bool halted() const override {
        if (error) return true;
        // Once a source is found cut it stays cut: the sources are not asked
        // again for every object grafted after.
        if (edits_ && !cut_)
            cut_ = std::any_of(sources_.begin(), sources_.end(),
                               [](const reader_state* source) { return source->source_cut; });
        return cut_;
    }

private:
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

    void note(const std::vector<form_annotation>& annotations) {
        if (annotations.empty()) return;
        note_drawn_appearances(annotations, drawn);
        const std::vector<bool> before = field_faces_used;
        note_field_faces(annotations, field_faces_used);
        for (std::size_t f = 0; f < field_faces_used.size(); ++f)
            if (field_faces_used[f] && (f >= before.size() || !before[f]) && face_needed) face_needed(f);
    }

    // Fills the pool's window with the pages next in line.
    void top_up() {
        while (pool_->room() && ahead_next_ < ahead_.size()) pool_->add(gathered_job(ahead_[ahead_next_++]));
    }

    // The pages written under a tree node: those the reader's walk found
    // under it that the copy keeps.
    std::int64_t pages_under(const reader_state::page_tree_node& node) {
        if (!options_.keep_page) return static_cast<std::int64_t>(node.end_page - node.first_page);
        if (kept_before_.empty()) {
            kept_before_.assign(state_.pages.size() + 1, 0);
            for (std::size_t i = 0; i < state_.pages.size(); ++i)
                kept_before_[i + 1] = kept_before_[i] + (options_.keep_page(i) ? 1 : 0);
        }
        return kept_before_[node.end_page] - kept_before_[node.first_page];
    }

    served_object serve_catalog(std::int64_t n) {
        bool changed = false;
        auto parts = rewritten_catalog(state_, n, root_options_, options_.ignore_bookmarks, user_, changed);
        if (!parts) return served_object::nothing();
        const std::string_view text = find_object(state_, n);
        form_object_ = mend_catalog_form(state_, parts->value, changed);
        current_.emplace(text, std::move(*parts), changed);
        carried_object& object = *current_;
        if (options_.copy_object) options_.copy_object(n, object);
        if (options_.catalog.drop_stale_open_action &&
            drop_stale_open_action(
                object.value(), state_, [this](std::int64_t p) { return lost_page(p); }, user_,
                [this](std::int64_t a) { return written_value(a); }))
            object.mark_edited();
        return served(object);
    }

    // Source object `n`'s value as the copy hook leaves it; nullopt when the
    // object cannot be read, is a page or node, or there is no hook.
    std::optional<pdf_object> written_value(std::int64_t n) {
        if (!options_.copy_object || page_of(n) || is_tree_node(n) || !state_.index.contains(n))
            return std::nullopt;
        const std::string_view text = get_object(state_, n, user_);
        if (text.empty()) return std::nullopt;
        carried_object object = carried_object::copied(std::string(text));
        options_.copy_object(n, object);
        // The value views the copied text, which goes with the object.
        return pdf_object::parse_owned(object.value().write());
    }

    // Whether a page the catalog's open action names is gone from the output.
    bool lost_page(std::int64_t number) const {
        const auto page = page_of(number);
        if (!page) return false;
        return options_.pages == page_handling::form_object ||
               (options_.keep_page && !options_.keep_page(*page));
    }

    served_object serve_page(std::int64_t n, std::size_t p) {
        if (options_.pages == page_handling::form_object) {
            form_result form = next_form(n, p);
            if (!form.ok) {
                error = form.error;
                return served_object::nothing();
            }
            form_ = std::move(form);
            served_object s = served_object::of_value(form_.dictionary, 0);
            s.stream = form_.data;
            return s;
        }
        if (options_.pages == page_handling::copy) {
            const std::string_view text = get_object(state_, n, user_);
            if (text.empty()) return served_object::nothing();
            // The tree stays, and carries what every reader inherits; the
            // page holds the rest itself.
            const page_view view(state_, n, user_);
            std::vector<held_entry> held;
            if (options_.rewrite_page) {
                // Kept: the hook's lookups may replace the buffer the page's
                // text stands in.
                current_ = carried_object::copied(std::string(text));
                options_.rewrite_page(p, n, *current_);
                // Asked of the page as the hook left it: a box it left out
                // that the tree gives stays in force, and the turn it leaves
                // (its own, or the source's it edited from) is made whole.
                held = entries_held_own(view, current_->value(), page_tree_fate::kept);
            } else {
                held = entries_held_own(view, view.dictionary(), page_tree_fate::kept);
                if (!held.empty())
                    current_ = carried_object::copied(std::string(text));
                else
                    current_.emplace(text);
            }
            carried_object& page = *current_;
            if (!held.empty()) {
                for (held_entry& entry : held) page.value().set(entry.key, std::move(entry.value));
                page.mark_edited();
            }
            return served(n, page);
        }
        // The page stays a page under the new tree, with what it inherited
        // made its own; its boxes stay as they are.
        page_rewrite_input input;
        input.parent = page_tree_;
        auto parts = rewritten_page_object(state_, n, input, page_object_form::parent_only, user_);
        if (!parts) return served_object::nothing();
        current_.emplace(find_object(state_, n), std::move(*parts), true);
        return served(*current_);
    }

    // Page p's job, taken from what was gathered, with the annotations its
    // form draws.
    form_job gathered_job(std::size_t p) {
        auto waiting = gathered.find(p);
        if (waiting == gathered.end()) {
            base::silent_user_port quiet;
            bool quiet_warning = true;
            // Let go of after the check before the phase (a long file's
            // pages are not all held gathered), or taken already (a form
            // no reference could name twice): gathered again, its
            // messages said the first time. Its annotations follow below.
            form_options without_annotations = options_.forms;
            without_annotations.draw_annotations = false;
            waiting = gathered
                          .emplace(p, gather_form(state_,
                                                  page_form_input(state_, state_.pages[p].number, p,
                                                                  inherited_, options_.forms, quiet),
                                                  without_annotations, quiet, quiet_warning))
                          .first;
        }
        form_job job = std::move(waiting->second);
        gathered.erase(waiting);
        if (options_.forms.draw_annotations) gather_annotations(state_, job);
        note(job.annotations);
        // The job holds what its form needs; the page is read again only
        // where a later step comes to it.
        let_go_of_page(state_, state_.pages[p].number);
        return job;
    }

    // The next form: the pool's, when it built this page's, else built here.
    form_result next_form(std::int64_t n, std::size_t p) {
        if (pool_ && taken_ < pool_->added() && pool_->number(taken_) == n) {
            form_result form = pool_->take(taken_++);
            top_up();
            return form;
        }
        form_scratch scratch;
        return build_form(gathered_job(p), scratch);
    }

    reader_state& state_;
    const copy_writer_options& options_;
    const catalog_options& root_options_;
    const page_attribute_lookup& inherited_;
    base::user_port& user_;
    // By object number, the page index of a page, -1 for any other object:
    // every reference of a copy asks.
    std::vector<std::int32_t> page_of_;
    std::unordered_map<std::int64_t, std::int32_t> read_named_pages_;
    std::optional<std::int64_t> catalog_;
    std::int64_t page_tree_;
    std::unique_ptr<form_pool> pool_;
    // The pages the pool builds, in the writer's order, and the next to add.
    std::vector<std::size_t> ahead_;
    std::size_t ahead_next_ = 0;
    std::size_t taken_ = 0;
    std::size_t served_ = 0;
    // What the last object served is written from.
    std::optional<carried_object> current_;
    // By page index, how many pages before it the copy keeps (pages_under).
    std::vector<std::int64_t> kept_before_;
    std::int64_t form_object_ = 0;  // the form's own object, when it has one
    // The outline's pointers as its one walk reads them, once asked for.
    std::optional<outline_links> outline_;
    form_result form_;
    // The sources (a tool's copy has one, state_), and what the caller puts
    // in place of their objects (null for a tool's copy).
    base::silent_user_port quiet_;
    std::vector<reader_state*> sources_;
    copy_edits* edits_ = nullptr;
    mutable bool cut_ = false;
};

// A step's caption, repainted at once; none for an empty one.
void show_caption(const std::string& caption, base::user_port& user) {
    if (caption.empty()) return;
    user.set_caption(caption);
    user.repaint();
}

}  // namespace

std::unique_ptr<graft_server> sources_server(std::vector<reader_state*> sources, copy_edits& edits) {
    return std::make_unique<copy_server>(std::move(sources), edits);
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const page_attribute_lookup& inherited,
                       const tool_phase& phase, base::user_port& user, bool& filter_warning) {
    copy_result result;
    auto fail = [&](std::string message) {
        user.message(message);
        result.error = std::move(message);
        return result;
    };

    std::optional<base::atomic_output> output;
    if (options.held_in_memory)
        output.emplace(*options.held_in_memory);
    else
        output.emplace(pdf_out);
    base::atomic_output& file = *output;
    if (!file.ok()) {
        return fail(base::io_error_message("Unable to create " + pdf_out.filename().string(), file.status()));
    }
    pdf_output out(file);
    // Every object is named in the source's terms, by the copy and the
    // tool alike, and numbered where the output first meets it. The table
    // has room for the source's objects and a sheet and its content for
    // each page, as most tools write: a long file's table then never grows
    // to twice its size.
    out.name_objects(state.entries.size() + 2 * state.pages.size() + 64);
    file.expect_size(static_cast<std::int64_t>(state.mb.view().size()));
    output_version version;
    version.add_input(state.mb.view(), catalog_object(state));
    out.write_header(version);

    std::optional<reference> root = trailer_root(state.trailer_object);
    std::optional<std::int64_t> catalog = leading_number(state.root_object);
    if (!catalog && root) catalog = root->number;
    if (!root && catalog) root = reference{*catalog, 0};

    std::unordered_map<std::int64_t, std::size_t> page_index;
    page_index.reserve(state.pages.size());
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        page_index.emplace(state.pages[i].number, i);
    }

    std::vector<geometry::rect> forms(state.pages.size());
    std::vector<bool> page_written(state.pages.size(), false);
    geometry::rect last_form;
    const std::int64_t page_tree = new_page_tree(state, options.catalog).number;

    // Pages drawn with their fields' values are written with no widget: a
    // form kept in the catalog would list fields that no page shows (and
    // ask viewers to draw them), so it is left out.
    const bool draws = options.pages == page_handling::form_object && options.forms.draw_annotations;
    catalog_options root_options = options.catalog;
    if (draws) root_options.removed_keys.push_back("AcroForm");
    copy_server server(state, options, root_options, inherited, user, page_index, catalog, page_tree);
    out.judge_names_by(server);

    show_caption(options.objects_caption, user);
    user.set_progress_value(0);
    user.set_progress_maximum(
        state.entries.empty() ? 0
                              : static_cast<int>(std::min<std::size_t>(state.entries.size() - 1, INT32_MAX)));

    // Every page the output draws is read before the tool lays it out: its
    // box, and what stops its form (a filter the list lacks) with the
    // message, in the order of the source's objects. The forms themselves
    // are built as the output reaches them.
    if (options.pages == page_handling::form_object) {
        server.form_pages.resize(state.pages.size(), false);
        // The annotations are read when the form is built.
        form_options check_options = options.forms;
        check_options.draw_annotations = false;
        std::size_t kept_jobs = 0;
        for (std::size_t i = 0; i < state.entries.size(); ++i) {
            if (!live_row(state, i)) continue;
            const std::int64_t n = state.entries[i].number;
            if (catalog && n == *catalog) continue;
            const auto page = page_index.find(n);
            if (page == page_index.end()) continue;
            const std::size_t p = page->second;
            if (options.keep_page && !options.keep_page(p)) continue;
            form_job job = gather_form(state, page_form_input(state, n, p, inherited, options.forms, user),
                                       check_options, user, filter_warning);
            if (job.failed) return fail(job.failed->error);
            forms[p] = *job.page.box;
            last_form = forms[p];
            page_written[p] = true;
            // The first pages wait gathered for their turn; the rest are
            // gathered again when the output reaches them, so a long file
            // holds a page's contents and resources only while it is written.
            // A file whose pages the cache keeps parsed keeps them all
            // gathered too: gathering again would cost more than they hold.
            if (kept_jobs < gathered_jobs_kept || state.parsed_objects.size() <= state.options.parsed_values_kept) {
                server.gathered.emplace(p, std::move(job));
                ++kept_jobs;
            }
            server.form_pages[p] = true;
            let_go_of_page(state, n);
        }
    } else {
        for (std::size_t p = 0; p < state.pages.size(); ++p) {
            if (options.keep_page && !options.keep_page(p)) continue;
            page_written[p] = true;
        }
    }
    // A page tree may list one page object twice; both places show its form.
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        const auto first = page_index.find(state.pages[i].number);
        if (first == page_index.end() || first->second == i) continue;
        forms[i] = forms[first->second];
        page_written[i] = page_written[first->second];
    }

    if (options.number_added_objects) options.number_added_objects();

    // The catalog and the document's information come first; the rest
    // follows as they and the tool's pages reach it.
    std::optional<reference> info_name;
    if (catalog) out.graft({0, *catalog});
    if (const auto info = trailer_info(state.trailer_object)) {
        if (server.target(0, info->number, info->generation)) {
            out.graft({0, info->number});
            info_name = *info;
        }
    }

    if (file.ok() && phase) {
        if (!options.layout_caption.empty()) user.set_caption(options.layout_caption);
        show_caption(options.tool_caption, user);
        out.number_after(options.names ? *options.names : new_object_names(state, options));
        tool_phase_context context{out, state, forms, page_written, last_form, user, {page_tree, 0}};
        out.record_places(options.places.get());
        auto message = phase(context);
        out.record_places(nullptr);
        if (message) return fail(std::move(*message));
    }

    if (file.ok() && options.added_objects) {
        for (auto& [number, object] : options.added_objects())
            server.added.emplace(number, std::move(object));
    }
    if (file.ok()) {
        // The faces the drawn fields are set in, under the numbers the reader
        // set aside for them, written where a drawn field names one.
        server.face_needed = [&](std::size_t f) {
            if (state.field_fonts <= 0) return;
            object_numbers set_aside(field_font_number(state, f));
            write_font(out, load_mark_font(field_faces[f]), reserve_font_objects(set_aside));
        };
        server.build_ahead(out, options.parallel_forms);
        out.write_grafts(server);
    }
    if (server.error) return fail(std::move(*server.error));

    if (file.ok()) {
        show_caption(options.table_caption, user);
        // The document's information and identifier stay with it.
        const pdf_object kept = kept_trailer_entries(
            state.trailer_object,
            [&](std::int64_t n) { return info_name && n == info_name->number && out.written(n); },
            [&] { return state.mb.digest(); });
        if (auto message = out.close(root.value_or(reference{}), xref_layout::complete, kept))
            return fail(std::move(*message));
    }
    // A mapped input cut short during the run has given zeros for what was
    // lost; nothing built from it is kept.
    if (state.mb.changed()) {
        file.abandon();
        return fail(base::input_changed_message(pdf_out.filename().string()));
    }
    if (file.ok() && options.before_commit) {
        if (auto message = options.before_commit()) {
            file.abandon();
            return fail(std::move(*message));
        }
    }
    const std::int64_t size = file.position();
    const base::io_status committed = file.commit();
    if (!committed.ok) {
        return fail(
            base::output_error_message("Unable to write " + pdf_out.filename().string(), pdf_out, committed));
    }
    result.written = true;
    result.size = size;
    return result;
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const tool_phase& phase, base::user_port& user,
                       bool& filter_warning) {
    return write_copy(pdf_out, state, options, reader_attributes(state, user), phase, user, filter_warning);
}

}  // namespace orvane::pdf
