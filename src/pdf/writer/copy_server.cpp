// The copy's one body of rules and its two profiles: a tool's copy of one
// source (its page table, catalog and hooks) and a file made of several
// sources (what the caller's edits replace or drop, each other object as
// its source holds it).
#include "pdf/writer/copy_server.h"

#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

std::vector<std::int32_t> pages_by_number(const reader_state& state) {
    std::int64_t highest = 0;
    for (const reference& page : state.pages) highest = std::max(highest, page.number);
    for (const reader_state::page_tree_node& node : state.page_tree) highest = std::max(highest, node.number);
    // Numbers a damaged file gives far beyond its objects stay out of the
    // table, which the numbers of the source bound.
    highest = std::min(highest, std::max<std::int64_t>(state.last_obj, 0));
    std::vector<std::int32_t> table(static_cast<std::size_t>(highest) + 1, other_object);
    for (std::size_t k = 0; k < state.page_tree.size(); ++k)
        if (const std::int64_t n = state.page_tree[k].number; n <= highest)
            table[static_cast<std::size_t>(n)] = first_tree_node - static_cast<std::int32_t>(k);
    // A page listed twice is known by its first place.
    for (std::size_t i = 0; i < state.pages.size(); ++i)
        if (const std::int64_t n = state.pages[i].number; n > 0 && n <= highest)
            if (std::int32_t& slot = table[static_cast<std::size_t>(n)]; slot < 0)
                slot = static_cast<std::int32_t>(i);
    return table;
}

std::unordered_map<std::int64_t, std::int32_t> read_named_pages(const reader_state& state) {
    std::unordered_map<std::int64_t, std::int32_t> named;
    for (std::size_t i = 0; i < state.pages.size(); ++i)
        if (const std::int64_t n = state.pages[i].number; is_read_name(n))
            named.emplace(n, static_cast<std::int32_t>(i));
    return named;
}

served_object copy_server::serve(graft_key key) {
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
        if (const auto page = page_of(n)) {
            served_object page_served = serve_page(n, *page);
            // What is served holds its own reading of the page: a long
            // file's pages are not all kept parsed while the copy goes on.
            if (options_.pages != page_handling::form_object) let_go_of_page(state, n);
            return page_served;
        }
    }
    if (!state.index.contains(n)) return served_object::nothing();
    if (key.source == 0) notes_before(state, n);
    const std::string_view text = get_object(state, n, user_);
    // An object the reader could not deliver stays a free entry.
    if (text.empty()) return served_object::nothing();
    current_.emplace(text);
    carried_object& object = *current_;
    make_length_direct(state, n, object);
    if (key.source != 0) return served(state, key.source, n, object);
    const reader_state::page_tree_node* node = tree_node_of(n);
    if (repair_drawn_appearance(n, object)) return served(state, 0, n, object);
    // The form's list mended from the source's before a hook adds the
    // copies it makes, which the source does not hold: as the catalog's.
    mend_acro_form(state, n, object);
    // A value longer than the carry reads as a value (a long /Dests
    // dictionary or name-tree leaf) goes to the hook that reads it a piece
    // at a time: parsed whole, it would cost many times its text.
    if (options_.copy_object) {
        if (!object.past_carried_bound())
            options_.copy_object(n, object);
        else if (options_.copy_long_object)
            options_.copy_long_object(n, object);
    }
    keep_outline_links(state, n, object);
    if (node) repair_tree_node(state, n, *node, object);
    return served(state, 0, n, object);
}

std::optional<graft_key> copy_server::target(std::uint32_t source, std::int64_t number,
                                             std::int64_t generation) {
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
            if (options_.pages == page_handling::form_object) {
                if (!is_form_page(number)) return std::nullopt;
                if (*page < form_shared_with_.size() && form_shared_with_[*page] >= 0)
                    return graft_key{0,
                                     state_.pages[static_cast<std::size_t>(form_shared_with_[*page])].number};
            }
        } else if (is_tree_node(number) && !options_.catalog.keeps_pages()) {
            // A node of the old page tree, where the output has a tree of
            // its own, is no object of it.
            return std::nullopt;
        }
    }
    // What the reader cannot give reads null, but for what the caller
    // writes in its place.
    if (edits_ && !edits_->holds(key) && !source_holds(state, number)) return std::nullopt;
    return key;
}

bool copy_server::halted() const {
    if (error) return true;
    // Once a source is found cut it stays cut: the sources are not asked
    // again for every object grafted after.
    if (edits_ && !cut_)
        cut_ = std::any_of(sources_.begin(), sources_.end(),
                           [](const reader_state* source) { return source->source_cut; });
    return cut_;
}

std::int64_t copy_server::pages_under(const reader_state::page_tree_node& node) {
    if (!options_.keep_page) return static_cast<std::int64_t>(node.end_page - node.first_page);
    if (kept_before_.empty()) {
        kept_before_.assign(state_.pages.size() + 1, 0);
        for (std::size_t i = 0; i < state_.pages.size(); ++i)
            kept_before_[i + 1] = kept_before_[i] + (options_.keep_page(i) ? 1 : 0);
    }
    return kept_before_[node.end_page] - kept_before_[node.first_page];
}

served_object copy_server::serve_catalog(std::int64_t n) {
    bool changed = false;
    auto parts = rewritten_catalog(state_, n, root_options_, options_.ignore_bookmarks, user_, changed);
    if (!parts) return served_object::nothing();
    const std::string_view text = source_object_text(state_, n);
    form_object_ = mend_catalog_form(state_, parts->value, changed);
    current_.emplace(text, std::move(*parts), changed);
    carried_object& object = *current_;
    if (options_.copy_object) options_.copy_object(n, object);
    if (options_.catalog.drop_stale_open_action &&
        drop_stale_open_action(
            object.value(), state_, [this](std::int64_t p) { return lost_page(p); }, user_,
            [this](std::int64_t a) { return written_value(a); }))
        object.mark_edited();
    // Labels the tool made for its pages are one list: a long one is parted
    // into small leaves, so a reader reads a few to label a page, and each
    // packs among the rest. The source's own labels, kept as they stand,
    // stay its own.
    if (make_node && object.edited() && object.value().is_dictionary() &&
        split_number_list(object.value(), "PageLabels", make_node,
                          [&] { return labels_as_source(text, object.value()); }))
        object.mark_edited();
    return served(object);
}

bool copy_server::labels_as_source(std::string_view source_text, const pdf_object& catalog) const {
    const pdf_object* labels = catalog.get("PageLabels");
    if (!labels) return true;
    const pdf_object source = parse_object_text(source_text).value;
    const pdf_object* own = source.is_dictionary() ? source.get("PageLabels") : nullptr;
    if (!own) return false;
    std::string written, kept;
    labels->write_to(written);
    own->write_to(kept);
    return written == kept;
}

std::optional<pdf_object> copy_server::written_value(std::int64_t n) {
    if (!options_.copy_object || page_of(n) || is_tree_node(n) || !state_.index.contains(n))
        return std::nullopt;
    const std::string_view text = get_object(state_, n, user_);
    if (text.empty()) return std::nullopt;
    carried_object object = carried_object::copied(std::string(text));
    options_.copy_object(n, object);
    // The value views the copied text, which goes with the object.
    return pdf_object::parse_owned(object.value().write());
}

bool copy_server::lost_page(std::int64_t number) const {
    const auto page = page_of(number);
    if (!page) return false;
    return options_.pages == page_handling::form_object || (options_.keep_page && !options_.keep_page(*page));
}

served_object copy_server::serve_page(std::int64_t n, std::size_t p) {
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
    if (!page_key_carried("DPart", root_options_.kind)) parts->value.erase("DPart");
    current_.emplace(source_object_text(state_, n), std::move(*parts), true);
    // A page listed again names the annotations the reader gave it.
    return served(n, *current_);
}

std::unique_ptr<graft_server> sources_server(std::vector<reader_state*> sources, copy_edits& edits) {
    return std::make_unique<copy_server>(std::move(sources), edits);
}

}  // namespace orvane::pdf
