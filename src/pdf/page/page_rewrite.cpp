#include "pdf/page/page_rewrite.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/optional_content.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_tree_node.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/source_objects.h"

namespace orvane::pdf {

page_attribute_lookup reader_attributes(reader_state& state, base::user_port& user) {
    // A rewrite asks for each inheritable key of a page in turn: the view of
    // the page asked for last is kept, so its one walk up the tree answers
    // them all. What it points to lives in the reader's cache.
    struct last_view {
        std::int64_t page = 0;
        std::optional<page_view> view;
    };
    auto last = std::make_shared<last_view>();
    return [&state, &user, last](std::int64_t page, std::string_view key) -> pdf_object {
        if (!last->view || last->page != page) {
            last->view.emplace(state, page, user);
            last->page = page;
        }
        const page_view& view = *last->view;
        const pdf_object* value = view.inherited(key);
        if (!value) return {};
        return joinable_value(view.open(*value));
    };
}

bool catalog_options::rebuild_entry(std::string key, pdf_object value) {
    const catalog_fate fate = catalog_key_fate(key, kind);
    if (fate != catalog_fate::rebuilt && fate != catalog_fate::outline_rule) return false;
    for (auto& [held, old] : rebuilt_)
        if (held == key) {
            old = std::move(value);
            return true;
        }
    rebuilt_.emplace_back(std::move(key), std::move(value));
    return true;
}

reference new_page_tree(const reader_state&, const catalog_options& options) {
    if (options.page_tree) return *options.page_tree;
    return {first_tool_name, 0};
}

namespace {

// The catalog's entry `key` as it reads: the value, or the object a
// reference names; nullptr where it has none.
const pdf_object* entry_read(reader_state& state, const pdf_object& catalog, std::string_view key) {
    const pdf_object* value = catalog.get(key);
    if (value && value->is_reference()) return &source_object(state, value->ref_number());
    return value;
}

// Whether the catalog changed.
bool edit_root(reader_state& state, pdf_object& catalog, reference page_tree, const catalog_options& options,
               bool ignore_bookmarks) {
    bool changed = false;
    if (!options.keeps_pages()) {
        catalog.set("Pages", pdf_object::reference_to(page_tree.number, page_tree.generation));
        changed = true;
    }
    const auto remove = [&](std::string_view key) {
        if (!catalog.has(key)) return;
        catalog.erase(key);
        changed = true;
    };
    // An entry made again from the source's: set as it is made, or left
    // out where nothing of it is left.
    const auto remake = [&](std::string_view key, std::optional<pdf_object> value) {
        if (!value) return remove(key);
        catalog.set(key, joinable_value(*value));
        changed = true;
    };
    for (const catalog_key_row& row : catalog_table())
        if (!catalog_key_carried(row.key, options.kind, ignore_bookmarks)) remove(row.key);
    if (options.form_drawn) remove("AcroForm");
    // A bead whose page the output leaves out would stand on no page.
    if (catalog_key_fate("Threads", options.kind) == catalog_fate::rebuilt &&
        (!options.threads_kept || !options.pages_shown.empty()))
        remove("Threads");
    if (!catalog_key_carried("StructTreeRoot", options.kind, ignore_bookmarks))
        if (const pdf_object* marks = entry_read(state, catalog, "MarkInfo"); marks && marks->has("Marked"))
            remake("MarkInfo", marks_without_tree(*marks));
    // On sheets no page is one of the source's: a print range names none,
    // and the sheets back each other as their turn says.
    if (options.kind == output_kind::pages_imposed) {
        const pdf_object* preferences = entry_read(state, catalog, "ViewerPreferences");
        const pdf_object* duplex = preferences ? preferences->get("Duplex") : nullptr;
        const bool duplex_holds =
            !options.duplex ||
            (options.duplex->empty() ? !duplex : duplex && duplex->is_name(*options.duplex));
        if ((preferences && preferences->has("PrintPageRange")) || !duplex_holds)
            remake("ViewerPreferences", preferences_for_sheets(preferences, options.duplex));
    }
    if (!options.pages_shown.empty() &&
        catalog_key_fate("OCProperties", options.kind) == catalog_fate::rebuilt)
        if (const pdf_object* properties = entry_read(state, catalog, "OCProperties"))
            remake("OCProperties",
                   layers_listed(state, *properties, layers_named(state, options.pages_shown)));
    for (const auto& [key, value] : options.rebuilt_entries()) {
        if (value.is_null())
            catalog.erase(key);
        else
            catalog.set(key, value);
    }
    if (opens_missing_outline(catalog, entry_read(state, catalog, "PageMode"))) remove("PageMode");
    return changed || !options.rebuilt_entries().empty();
}

}  // namespace

std::optional<object_text_parts> rewritten_catalog(reader_state& state, std::int64_t n,
                                                   const catalog_options& options, bool ignore_bookmarks,
                                                   base::user_port& user, bool& changed) {
    const std::string_view text = get_object(state, n, user);
    if (text.empty()) return std::nullopt;
    object_text_parts parts = cached_parts(state, n, text);
    changed = edit_root(state, parts.value, new_page_tree(state, options), options, ignore_bookmarks);
    return parts;
}

std::string new_root(reader_state& state, std::int64_t n, const catalog_options& options,
                     bool ignore_bookmarks, base::user_port& user) {
    bool changed = false;
    const auto parts = rewritten_catalog(state, n, options, ignore_bookmarks, user, changed);
    return parts ? parts->write() : std::string();
}

namespace {

// The whole turn a page tree node's own /Rotate is written as, where
// readers read it apart (turn_read_apart: "90.0", "45", or a reference to
// one); nullopt for any other value, or none.
std::optional<pdf_object> turn_made_whole(reader_state& state, const pdf_object& value) {
    const pdf_object* rotate = value.get("Rotate");
    if (!rotate) return std::nullopt;
    if (!value.has_name("Type", "Page") && !is_page_tree_node(value, node_sign::type)) return std::nullopt;
    const pdf_object& turn = rotate->is_reference() ? source_object(state, rotate->ref_number()) : *rotate;
    if (!turn_read_apart(turn)) return std::nullopt;
    return whole_turn(turn);
}

bool is_box_beside(std::string_view key) {
    for (const std::string_view box : page_view::boxes_beside)
        if (key == box) return true;
    return false;
}

}  // namespace

bool make_turn_whole(reader_state& state, std::int64_t n, carried_object& object) {
    // Asked of the value: its key may be written escaped ("/R#6ftate"), and
    // a string before it may hold any bytes. One no step has changed is
    // asked through the reader's value, which the page walk read: it is
    // parsed again only when its turn changes.
    const pdf_object& value = object.edited() ? object.value() : source_object(state, n);
    auto turn = turn_made_whole(state, value);
    if (!turn) return false;
    object.value().set("Rotate", std::move(*turn));
    object.mark_edited();
    return true;
}

namespace {

// A box of `key` that no reader can read as four numbers ("[0 0 1e20 842]":
// "1e20" is no PDF number) is none, and the page shows its tree's (poppler
// takes the node's box in its place): it is held as the box the page
// shows, its nearest node's, else the one every reader falls back to (the
// default page box for a media box, the media box for a crop box, the crop
// box for the others). Written as it stands, the copy would keep what
// other readers read of it, which is another box.
std::optional<pdf_object> box_read_as_fallen_back(const page_view& view, std::string_view key,
                                                  const pdf_object* value) {
    if (!value || key == "Resources" || key == "Rotate" || view.reads_null(*value)) return std::nullopt;
    const auto open = [&view](const pdf_object& v) -> const pdf_object& { return view.open(v); };
    if (read_rect(*value, open, true)) return std::nullopt;
    const page_boxes boxes = view.boxes();
    const geometry::rect media = boxes.media.value_or(default_page_box);
    if (key == "MediaBox") return box_value(media);
    const geometry::rect crop = boxes.crop.value_or(media);
    if (key == "CropBox") return box_value(crop);
    const auto& beside = key == "BleedBox" ? boxes.bleed : key == "TrimBox" ? boxes.trim : boxes.art;
    return box_value(beside.value_or(crop));
}

}  // namespace

std::vector<held_entry> entries_held_own(const page_view& view, const pdf_object& page, page_tree_fate tree) {
    std::vector<held_entry> held;
    // What the tree lists as a page is one to every reader that walks it;
    // one that does not say so is told to those that check.
    if (!page.has_name("Type", "Page")) held.push_back({"Type", pdf_object::name("Page")});
    for (const std::string_view key : page_view::inheritable) {
        const pdf_object* written = page.get(key);
        if (auto fallen_back = box_read_as_fallen_back(view, key, written)) {
            held.push_back({key, std::move(*fallen_back)});
            continue;
        }
        // An entry that reads null is none: the page takes its tree's. So
        // is one of another type ("/Resources [1 2]", a reference to a
        // number or to a reference): written as it stands, the copy would
        // carry what it names, which no reader reads and qpdf warns of, so
        // the page holds what its tree gives, or what a reader takes where
        // the tree gives none. A box the test above passed reads as four
        // numbers already: it is not read again for its type.
        const pdf_object* own = !key.ends_with("Box")                   ? view.held(page, key)
                                : written && !view.reads_null(*written) ? written
                                                                        : nullptr;
        const bool of_no_type = !own && written && !view.reads_null(*written);
        if (of_no_type && key == "Resources") {
            const pdf_object* inherited = view.inherited(key);
            held.push_back({key, !inherited                  ? pdf_object::parse_owned("<< >>")
                                 : inherited->is_reference() ? *inherited
                                                             : joinable_value(*inherited)});
            continue;
        }
        // Every reader takes the resources, media box and crop box from a
        // node of a kept tree.
        if (tree == page_tree_fate::kept && key != "Rotate" && !is_box_beside(key)) continue;
        if (key == "Rotate") {
            // A kept tree's nodes pass their own turns on, made whole as
            // they are copied: the page answers for its own alone.
            const pdf_object* turn = own;
            if (!turn && (tree == page_tree_fate::new_flat || of_no_type)) turn = view.inherited(key);
            if (!turn && of_no_type) {
                held.push_back({key, pdf_object::integer(0)});
                continue;
            }
            if (!turn) continue;
            // What is no number turns no reader: it is left as it is.
            const std::optional<double> degrees = view.open(*turn).number();
            if (!degrees) continue;
            pdf_object whole = pdf_object::integer(page_turn(degrees));
            if (own && own->is_number() && !turn_read_apart(*own) && own->as_int() == whole.as_int())
                continue;
            held.push_back({key, std::move(whole)});
            continue;
        }
        if (own) continue;
        // Under a kept tree the page takes what its nodes give: a box of its
        // own that a tool took out stays out.
        if (tree == page_tree_fate::kept && view.held(key)) continue;
        const pdf_object* inherited = view.inherited(key);
        if (!inherited) continue;
        // A reference has no comment or string that could take the entries
        // written after it.
        held.push_back({key, inherited->is_reference() ? *inherited : joinable_value(*inherited)});
    }
    return held;
}

bool hold_own_entries(pdf_object& page, const page_view& view, page_tree_fate tree) {
    std::vector<held_entry> held = entries_held_own(view, page, tree);
    for (held_entry& entry : held) page.set(entry.key, std::move(entry.value));
    return !held.empty();
}

void rewrite_page(pdf_object& page, const page_view& view, const page_rewrite_input& input,
                  page_object_form form) {
    page.set("Parent", pdf_object::reference_to(input.parent));
    // The new parent is a flat tree with no inherited entries: what the page
    // took from its old ancestors must now stand in its own dictionary.
    for (held_entry& entry : entries_held_own(view, page, page_tree_fate::new_flat)) {
        // The full form writes the reader's box and drops the others.
        if (form == page_object_form::full && entry.key != "Resources" && entry.key != "Rotate") continue;
        page.set(entry.key, std::move(entry.value));
    }
    if (form == page_object_form::parent_only) return;

    geometry::rect box = input.box;
    // Undo the reader's exchange for every quarter turn it made one for
    // (-270 and 450 included), so the box is in the page's own coordinates.
    if (input.box_exchanged && (input.turn == 90 || input.turn == 270)) box = box.swapped();
    // The reader's box is in points; the page keeps its /UserUnit, so its
    // box is written in its units.
    const pdf_object* unit = page.get("UserUnit");
    page.set("MediaBox", box_value(in_units(box, user_unit(unit ? unit->number() : std::nullopt))));
    for (const char* key : {"CropBox", "ArtBox", "BleedBox", "TrimBox"}) page.erase(key);
}

std::optional<object_text_parts> rewritten_page_object(reader_state& state, std::int64_t n,
                                                       const page_rewrite_input& input, page_object_form form,
                                                       base::user_port& user) {
    const std::string_view text = get_object(state, n, user);
    if (text.empty()) return std::nullopt;
    object_text_parts parts = cached_parts(state, n, text);
    // A unit given by reference is written as its number, which the box
    // is measured by.
    if (const pdf_object* unit = parts.value.get("UserUnit"); unit && unit->is_reference())
        parts.value.set("UserUnit", source_object(state, unit->ref_number()));
    const page_view view(state, n, user);
    rewrite_page(parts.value, view, input, form);
    // The full form stands on one line. A damaged string can leave a "%"
    // outside it: the join must still take no comment onto the line.
    if (form == page_object_form::full)
        parts.value = pdf_object::parse_owned(one_line_value(parts.value.write()));
    return parts;
}

std::string new_object(reader_state& state, std::int64_t n, const page_rewrite_input& input,
                       page_object_form form, base::user_port& user) {
    const auto parts = rewritten_page_object(state, n, input, form, user);
    if (!parts) return {};
    if (form == page_object_form::full) return one_line_value(parts->write());
    return parts->write();
}

}  // namespace orvane::pdf
