// The page-tree walk and the page keys it reads: inherited boxes and
// rotation, and the page's box as the tools use it.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/object_number_set.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/page_closure.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_tree_node.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/xref_sections.h"

namespace orvane::pdf {

namespace {

constexpr int progress_interval = 50;

std::int64_t header_number(std::string_view text) {
    const auto header = read_object_header(text, 0);
    return header ? header->number : 0;
}

// Object `number` through the cache, its lookup's message said as get_object says it.
const pdf_object& node_at(reader_state& state, std::int64_t number, base::user_port& user) {
    static const pdf_object none;
    if (get_object(state, number, user).empty()) return none;
    return cached_object(state, number);
}

// Object `number` handed out as `value` by every later lookup, its row
// in use however the index had it (freed, new, or no dictionary). A name
// of the reader's own leaves the file's highest number as it stands.
void hand_out(reader_state& state, std::int64_t number, const pdf_object& value) {
    if (const auto row = state.index.find(number)) {
        xref_entry& entry = state.entries[*row];
        if (entry.type == 'f' || entry.type == 'F') entry = {number, -1, 0, 'n'};
    } else if (is_read_name(number)) {
        state.index.add(number, state.entries.size());
        state.entries.push_back({number, -1, 0, 'n'});
    } else {
        detail::record_row(state, number, 'n', -1, 0, false);
    }
    drop_cached_value(state, number);
    state.repaired_at[number] = state.repaired_objects.size();
    state.repaired_objects.push_back(std::to_string(number) + " 0 obj\r" + value.write() + "\rendobj");
}

// The page at `position` of node `node_number`'s /Kids handed out as an
// object of its own, `page()` its value: a name of the reader's own
// (first_read_name), the same however often its node is walked.
template <class Page>
reference own_listing(reader_state& state, std::int64_t node_number, std::size_t position, Page&& page) {
    const auto key = std::make_pair(node_number, static_cast<std::int64_t>(position));
    const auto known = state.direct_kids.find(key);
    if (known != state.direct_kids.end()) return {known->second, 0};
    const std::int64_t number = first_read_name + state.read_names++;
    state.direct_kids.emplace(key, number);
    hand_out(state, number, page(number));
    return {number, 0};
}

// Object `number` handed out as the file holds it with `edit` made to its
// value: its header (and so its generation) and what follows the value
// kept.
template <class Edit>
void hand_out_edited(reader_state& state, std::int64_t number, Edit&& edit) {
    object_text_parts parts = parse_object_text(find_object(state, number));
    edit(parts.value);
    drop_cached_value(state, number);
    state.repaired_at[number] = state.repaired_objects.size();
    state.repaired_objects.push_back(parts.write());
}

// What a later listing's widgets change in the form, handed out once its
// annotations are all read, so a field of many widgets is written anew once
// a listing: the widgets made for each field's /Kids, in order, and the
// first listing's widgets made anew for a field that was its own widget.
struct listing_widgets {
    std::map<std::int64_t, std::vector<std::int64_t>> joined;
    std::unordered_map<std::int64_t, std::int64_t> first_widgets;
};

// A widget (`widget`, the value of object `source`) of the page first
// listed, as the later listing `listing` shows it: a widget of its own in
// the same field, by the rule the library's copies of a page placed again
// take. A kid of its field (is_kid_widget) joins the field's /Kids. A field
// that is its own widget keeps its number as a field of two kid widgets,
// the one the first listing shows made anew beside the one made for this
// listing, so the form's /Fields, a parent's /Kids and the calculation
// order still name the field. The number made for this listing; 0 where
// the field's shape takes none (its /Kids no array, a widget with kids),
// which leaves the widget shared.
std::int64_t own_widget(reader_state& state, std::int64_t listing, const reference& source,
                        const pdf_object& widget, listing_widgets& made_for) {
    const pdf_object* parent_entry = widget.get("Parent");
    const auto parent_ref = reference_of(parent_entry);
    const pdf_object* parent = parent_ref ? &cached_object(state, parent_ref->number) : parent_entry;
    if (is_kid_widget(widget, parent)) {
        const pdf_object* kids = parent_ref ? resolved_entry(state, *parent, "Kids") : nullptr;
        if (!kids || !kids->is_array()) return 0;
        const std::int64_t made = first_read_name + state.read_names++;
        made_for.joined[parent_ref->number].push_back(made);
        pdf_object copy = widget;
        copy.set("P", pdf_object::reference_to(listing));
        hand_out(state, made, copy);
        state.lists_read_names.insert(made);
        return made;
    }
    if (widget.has("Kids")) return 0;
    const std::int64_t stays = first_read_name + state.read_names++;
    const std::int64_t made = first_read_name + state.read_names++;
    made_for.first_widgets.emplace(source.number, stays);
    pdf_object field = field_part_of(widget);
    if (parent_entry) field.set("Parent", *parent_entry);
    pdf_object kids = pdf_object::array(made_blanks::between, 2);
    kids.push_back(pdf_object::reference_to(stays));
    kids.push_back(pdf_object::reference_to(made));
    field.set("Kids", std::move(kids));
    pdf_object on_first = widget;
    make_widget_of(on_first, pdf_object::reference_to(source.number, source.generation));
    pdf_object on_listing = on_first;
    on_listing.set("P", pdf_object::reference_to(listing));
    hand_out_edited(state, source.number, [&](pdf_object& value) { value = std::move(field); });
    state.lists_read_names.insert(source.number);
    hand_out(state, stays, on_first);
    hand_out(state, made, on_listing);
    state.lists_read_names.insert(made);
    return made;
}

// The form as a later listing's widgets leave it (own_widget): each field
// lists the widgets made for it after its own kids, and the first listing
// (object `first`) shows the widgets its fields were made anew as.
void join_fields(reader_state& state, std::int64_t first, const listing_widgets& made_for) {
    for (const auto& [number, made] : made_for.joined) {
        const pdf_object* kids = resolved_entry(state, cached_object(state, number), "Kids");
        if (!kids || !kids->is_array()) continue;
        pdf_object list = *kids;
        for (const std::int64_t widget : made) list.push_back(pdf_object::reference_to(widget));
        hand_out_edited(state, number, [&](pdf_object& field) { field.set("Kids", std::move(list)); });
        state.lists_read_names.insert(number);
    }
    if (made_for.first_widgets.empty()) return;
    const auto shown = page_annotation_array(state, cached_object(state, first));
    if (!shown) return;
    pdf_object relisted = pdf_object::array(made_blanks::between, shown->items().size());
    for (const pdf_object& item : shown->items()) {
        const auto ref = reference_of(item);
        const auto stays = ref ? made_for.first_widgets.find(ref->number) : made_for.first_widgets.end();
        relisted.push_back(stays == made_for.first_widgets.end() ? item
                                                                 : pdf_object::reference_to(stays->second));
    }
    hand_out_edited(state, first, [&](pdf_object& value) { value.set("Annots", std::move(relisted)); });
    state.lists_read_names.insert(first);
}

// The annotations of `page`, a page listed again and handed out as object
// `listing` (its first listing object `first`), made its own: each an
// object of the reader's own, its /P the listing, a note's /Popup, the
// popup's /Parent and a reply's /IRT within it, so no two pages share a
// note (deleting it on one would delete it on both). A widget becomes a
// widget of its own in the same field (own_widget).
void own_annotations(reader_state& state, std::int64_t first, std::int64_t listing, pdf_object& page) {
    const auto listed = page_annotation_array(state, page);
    if (!listed) return;
    const pdf_object& list = *listed;
    annotation_showings own;
    std::vector<std::pair<std::int64_t, pdf_object>> copies;
    listing_widgets made_for;
    bool widgets_made = false;
    pdf_object annots = pdf_object::array(made_blanks::between, list.items().size());
    // Those written in place in /Annots: the listing's copy of the page
    // holds copies of them already, which point at the first listing yet.
    std::vector<std::size_t> in_place;
    for (const pdf_object& item : list.items()) {
        const auto ref = reference_of(item);
        if (!ref && item.is_dictionary()) in_place.push_back(annots.items().size());
        const pdf_object* value = ref ? &cached_object(state, ref->number) : nullptr;
        if (!value || !value->is_dictionary()) {
            annots.push_back(item);
            continue;
        }
        if (is_widget(*value)) {
            // Copied: the widget's own object may be handed out anew.
            const pdf_object widget = *value;
            const std::int64_t made = own_widget(state, listing, *ref, widget, made_for);
            if (made != 0) own.add(listing, ref->number, made);
            widgets_made = widgets_made || made != 0;
            annots.push_back(made != 0 ? pdf_object::reference_to(made) : item);
            continue;
        }
        const std::int64_t number = first_read_name + state.read_names++;
        own.add(listing, ref->number, number);
        copies.emplace_back(number, *value);
        annots.push_back(pdf_object::reference_to(number));
    }
    if (copies.empty() && !widgets_made && in_place.empty()) return;
    for (auto& [number, value] : copies) {
        own.point_within(listing, value);
        if (value.has("P")) value.set("P", pdf_object::reference_to(listing));
        hand_out(state, number, value);
        state.lists_read_names.insert(number);
    }
    for (const std::size_t k : in_place) {
        pdf_object& value = *annots.edit_item(k);
        own.point_within(listing, value);
        if (value.has("P")) value.set("P", pdf_object::reference_to(listing));
    }
    page.set("Annots", std::move(annots));
    state.lists_read_names.insert(listing);
    join_fields(state, first, made_for);
}

// A kid written directly in /Kids, as an object of its own, its /Parent the
// node it stands in. The node is handed out with references in their place,
// so every tool reads and writes such kids as ordinary pages.
reference direct_kid(reader_state& state, std::int64_t node_number, std::size_t position,
                     const pdf_object& kid) {
    return own_listing(state, node_number, position, [&](std::int64_t) {
        pdf_object page = kid;
        if (!page.has("Parent") && node_number > 0) page.set("Parent", pdf_object::reference_to(node_number));
        return page;
    });
}

// A page that a node names where its /Kids array should stand, its
// dictionary spoilt: a blank page of the default box, as other readers
// show it.
pdf_object blank_page_value(std::int64_t parent) {
    pdf_object page = pdf_object::dictionary(made_blanks::between, 4);
    page.add("Type", pdf_object::name("Page"));
    if (parent > 0) page.add("Parent", pdf_object::reference_to(parent));
    page.add("MediaBox", box_value(default_page_box));
    page.add("Resources", pdf_object::parse_owned("<< >>"));
    return page;
}

// A page the tree lists that is a dictionary of another kind (the
// catalog): blank, taking every attribute from the node that lists it, as
// a listed page takes them and as qpdf and poppler show it.
pdf_object inheriting_blank_page_value(std::int64_t parent) {
    pdf_object page = pdf_object::dictionary(made_blanks::between, 2);
    page.add("Type", pdf_object::name("Page"));
    if (parent > 0) page.add("Parent", pdf_object::reference_to(parent));
    return page;
}

void blank_page(reader_state& state, std::int64_t number, std::int64_t parent) {
    hand_out(state, number, blank_page_value(parent));
}

// A page the tree lists that reads as null (absent from the file, freed by
// an update, a null object): blank, taking its box and turn from the node
// that lists it, as every page that node lists does, so a tree of one size
// stays of one size.
void lost_page(reader_state& state, std::int64_t number, std::int64_t parent) {
    hand_out(state, number, inheriting_blank_page_value(parent));
}

// A page listed again, at `position` of node `node_number`'s /Kids: a page
// of its own, a copy of the page's object, so that no tree writes one
// object twice.
reference listed_again(reader_state& state, std::int64_t node_number, std::size_t position,
                       std::int64_t page_number) {
    return own_listing(state, node_number, position, [&](std::int64_t listing) {
        pdf_object page = cached_object(state, page_number);
        if (node_number > 0) page.set("Parent", pdf_object::reference_to(node_number));
        own_annotations(state, page_number, listing, page);
        state.listed_pages.emplace(listing, page_number);
        return page;
    });
}

// A page or node whose /Parent names another object than the node that
// lists it, or nothing ("/Parent 99 0 R" of a number the file lacks),
// handed out naming that node: qpdf and poppler take what a page inherits
// from the nodes that list it, so every walk up its /Parent does too.
void adopt(reader_state& state, std::int64_t number, std::int64_t node_number) {
    hand_out_edited(state, number,
                    [&](pdf_object& value) { value.set("Parent", pdf_object::reference_to(node_number)); });
    state.node_attributes.clear();
}

// Node `node_number` handed out with the kids at the given places of its
// /Kids replaced.
void relist_kids(reader_state& state, std::int64_t node_number,
                 const std::vector<std::pair<std::size_t, reference>>& replaced, base::user_port& user) {
    object_text_parts parts = parse_object_text(find_object(state, node_number));
    const pdf_object* value = parts.value.get("Kids");
    if (!value) return;
    const pdf_object& array = value->is_reference() ? node_at(state, value->ref_number(), user) : *value;
    pdf_object kids = pdf_object::array(made_blanks::between, array.items().size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < array.items().size(); ++k) {
        if (next < replaced.size() && replaced[next].first == k) {
            kids.push_back(pdf_object::reference_to(replaced[next].second.number));
            ++next;
        } else {
            kids.push_back(array.items()[k]);
        }
    }
    parts.value.set("Kids", std::move(kids));
    drop_cached_value(state, node_number);
    state.node_attributes.clear();
    state.lists_read_names.insert(node_number);
    state.repaired_at[node_number] = state.repaired_objects.size();
    state.repaired_objects.push_back(parts.write());
}

// The kids of a node (object `node_number`, 0 for a bare dictionary), its
// /Kids array given directly or as a reference to an array object; with
// `places`, where each stands in the array, and with `passed`, the places
// of the items that are no kid (a null, a number).
std::vector<reference> kids_of(reader_state& state, std::int64_t node_number, const pdf_object& node,
                               base::user_port& user, bool& has_kids,
                               std::vector<std::size_t>* places = nullptr,
                               std::vector<std::size_t>* passed = nullptr) {
    std::vector<reference> kids;
    has_kids = is_page_tree_node(node);
    if (!has_kids) return kids;
    const pdf_object* value = node.get("Kids");
    // A /Kids given in its node is read from its bytes for this walk alone:
    // the node's value in the cache stays unread below its top, not a value
    // per kid of every node for the rest of the run.
    const pdf_object read = value->is_reference() || value->source().empty() || !value->is_array()
                                ? pdf_object{}
                                : pdf_object::parse(value->source());
    const pdf_object& array = value->is_reference() ? node_at(state, value->ref_number(), user)
                              : read.is_array()     ? read
                                                    : *value;
    if (!array.is_array()) {
        // A /Kids that names a page where its array should stand (its "["
        // lost, as a NUL byte reads as white space) lists that one page,
        // which qpdf and poppler show blank. A node named so is no page.
        if (value->is_reference() && value->ref_number() != node_number && array.is_dictionary() &&
            !is_page_tree_node(array)) {
            const reference kid{value->ref_number(), value->ref_generation()};
            // Made blank once, however often its node is walked, and the
            // node handed out with its array, so a tree copied as it stands
            // is sound.
            if (state.direct_kids.emplace(std::make_pair(node_number, std::int64_t{-1}), kid.number).second) {
                blank_page(state, kid.number, node_number);
                if (node_number > 0) {
                    object_text_parts parts = parse_object_text(find_object(state, node_number));
                    pdf_object listed = pdf_object::array(made_blanks::between, 1);
                    listed.push_back(pdf_object::reference_to(kid.number, kid.generation));
                    parts.value.set("Kids", std::move(listed));
                    state.repaired_at[node_number] = state.repaired_objects.size();
                    state.repaired_objects.push_back(parts.write());
                }
            }
            kids.push_back(kid);
            if (places) places->push_back(0);
        }
        return kids;
    }
    kids.reserve(array.items().size());
    bool direct = false;
    for (std::size_t k = 0; k < array.items().size(); ++k) {
        const pdf_object& item = array.items()[k];
        if (item.is_reference()) {
            kids.push_back({item.ref_number(), item.ref_generation()});
        } else if (item.is_dictionary()) {
            kids.push_back(direct_kid(state, node_number, k, item));
            direct = true;
        } else {
            if (passed) passed->push_back(k);
            continue;
        }
        if (places) places->push_back(k);
    }
    // A node that lacks its /Type is handed out with it, and one with direct
    // kids with references to them, so a tree copied as it stands is sound.
    const bool untyped = !is_page_tree_node(node, node_sign::type);
    if ((direct && !value->is_reference()) || untyped) {
        if (node_number > 0 && !state.repaired_at.count(node_number)) {
            object_text_parts parts = parse_object_text(find_object(state, node_number));
            if (direct && !value->is_reference()) {
                pdf_object references = pdf_object::array(made_blanks::between);
                for (const reference& kid : kids)
                    references.push_back(pdf_object::reference_to(kid.number, kid.generation));
                parts.value.set("Kids", std::move(references));
                // Each kid's place is now its place in the array handed
                // out, which every later reader of the node reads.
                if (places)
                    for (std::size_t k = 0; k < places->size(); ++k) (*places)[k] = k;
                if (passed) passed->clear();
            }
            if (untyped) parts.value.set("Type", pdf_object::name("Pages"));
            if (direct && !value->is_reference()) state.lists_read_names.insert(node_number);
            state.repaired_at[node_number] = state.repaired_objects.size();
            state.repaired_objects.push_back(parts.write());
        }
    }
    return kids;
}

}  // namespace

std::int64_t reference_number(std::string_view text) {
    const auto ref = as_reference(text);
    return ref ? ref->number : 0;
}

node_kids get_kids(reader_state& state, std::string_view node, base::user_port& user) {
    bool has_kids = false;
    node_kids found;
    found.kids = kids_of(state, header_number(node), parse_object_text(node).value, user, has_kids);
    if (found.kids.empty()) return found;
    const pdf_object* type = node_at(state, found.kids.front().number, user).get("Type");
    found.first_is_page = type && type->is_name("Page");
    return found;
}

std::string get_page_dimension(reader_state& state, std::int64_t n, std::string_view key,
                               base::user_port& user) {
    return page_view(state, n, user).inherited_text(key);
}

std::string get_dimension(reader_state& state, std::int64_t n, base::user_port& user) {
    return page_box(state, n, user).text();
}

namespace {

constexpr std::size_t unrecorded = static_cast<std::size_t>(-1);

// One walk of a page tree, depth first in kid order, which is document
// order. Every intermediate node (one with /Kids) is expanded once: a node
// among its own ancestors is a cycle, and a node listed a second time
// elsewhere would repeat its whole subtree, which a small file can nest
// into millions of pages. Both are passed over, as is a node deeper than
// the walk goes. A page listed twice is two pages. What the walk found of
// the tree is kept (state.page_tree), so that no one walks it again.
class page_tree_walk {
public:
    page_tree_walk(reader_state& walked, base::user_port& told) : state(walked), user(told) {}

    // The walk from `root`, the tree's pages left in `found` and the pages
    // it lists that the file lacks in `missing`.
    void run(std::string_view root) {
        start(root);
        while (!path.empty() && static_cast<std::int64_t>(found.size()) < base::limits::max_document_pages)
            step();
        close_open_nodes();
        for (const auto& [node, replaced] : relisted)
            if (node > 0 && !replaced.empty()) relist_kids(state, node, replaced, user);
    }

    std::vector<std::int64_t> found;
    std::vector<std::pair<std::int64_t, std::int64_t>> missing;  // page, its node
    // The pages whose text reads as no value, each made a blank page.
    std::unordered_set<std::int64_t> damaged;

private:
    struct frame {
        std::int64_t node = 0;
        std::vector<reference> kids;
        std::vector<std::size_t> places;
        std::size_t next = 0;
        std::size_t record = unrecorded;  // the node's place in state.page_tree
        std::size_t first = 0;            // its first page's place in `found`
    };
    // An entry of the tree that is no page (it reads as null, or is a
    // dictionary of another kind: a font, an annotation, the catalog),
    // listed among the pages until a node above it tells by its /Count
    // whether its writer counted it: MuPDF and poppler show as many pages
    // as the root's /Count says, qpdf every entry. Where a node's /Count
    // is its pages without such entries, they are no pages (as poppler
    // passes over those that read as null); where it counts them, or no
    // node's /Count tells, each is a blank page, as qpdf and MuPDF show it.
    struct doubtful_entry {
        std::size_t at;      // its place in `found`
        std::size_t record;  // its node's place in state.page_tree
        std::int64_t node;   // its node
        std::size_t place;   // its place in the node's /Kids
    };

    // The root is the object its header names, read through the cache as
    // every other node is; a bare dictionary has no number to be kept by.
    void start(std::string_view root) {
        state.page_tree.clear();
        bool has_kids = false;
        root_number = header_number(root);
        catalog_number = header_number(state.root_object);
        if (root_number <= 0) parsed_root = parse_object_text(root).value;
        const pdf_object& root_value = root_number > 0 ? cached_object(state, root_number) : parsed_root;
        path.push_back({root_number, {}, {}, 0, unrecorded, 0});
        std::vector<std::size_t> passed;
        path.back().kids =
            kids_of(state, root_number, root_value, user, has_kids, &path.back().places, &passed);
        expanded.insert(root_number);
        if (has_kids && root_number > 0) {
            state.page_tree.push_back({root_number, 0, 0, std::move(passed)});
            path.back().record = 0;
        }
        // A catalog whose /Pages is itself a page is a document of that page,
        // as poppler and qpdf read it.
        if (!has_kids && root_number > 0) {
            const pdf_object* type = root_value.get("Type");
            if ((type && type->is_name("Page")) || (!type && root_value.has("Contents")))
                found.push_back(root_number);
        }
    }

    void pass_over(const frame& at, std::size_t place) {
        if (at.record != unrecorded) state.page_tree[at.record].passed_kids.push_back(place);
    }

    // The doubtful entries under node `at` (its frame), judged by its
    // /Count once its kids are walked: dropped where it leaves them out,
    // kept where it counts them, left to the nodes above where it tells
    // neither.
    void judge(const frame& at) {
        // In the order of their places in `found`.
        const auto first =
            std::lower_bound(doubtful.begin(), doubtful.end(), at.first,
                             [](const doubtful_entry& d, std::size_t from) { return d.at < from; });
        if (first == doubtful.end()) return;
        const pdf_object& value = at.node > 0 ? cached_object(state, at.node) : parsed_root;
        const pdf_object* count = resolved_entry(state, value, "Count");
        const std::optional<std::int64_t> counted = count ? count->as_int() : std::nullopt;
        if (!counted || *counted < 0) return;
        const std::size_t under = found.size() - at.first;
        const std::size_t pending = static_cast<std::size_t>(doubtful.end() - first);
        if (static_cast<std::size_t>(*counted) == under) {
            doubtful.erase(first, doubtful.end());
            return;
        }
        if (static_cast<std::size_t>(*counted) != under - pending) return;
        // Only the pages under this node and the nodes walked below it
        // move: the cost is the node's, however many nodes judge.
        std::vector<bool> dropped(under, false);
        std::unordered_set<std::int64_t> dropped_numbers;
        std::vector<std::size_t> touched;
        for (auto d = first; d != doubtful.end(); ++d) {
            dropped[d->at - at.first] = true;
            dropped_numbers.insert(found[d->at]);
            if (d->record != unrecorded) {
                state.page_tree[d->record].passed_kids.push_back(d->place);
                touched.push_back(d->record);
            }
            if (const auto made = relisted.find(d->node); made != relisted.end())
                std::erase_if(made->second, [&](const auto& r) { return r.first == d->place; });
        }
        for (const std::size_t r : touched) {
            std::vector<std::size_t>& passed_kids = state.page_tree[r].passed_kids;
            std::sort(passed_kids.begin(), passed_kids.end());
            passed_kids.erase(std::unique(passed_kids.begin(), passed_kids.end()), passed_kids.end());
        }
        std::erase_if(missing, [&](const auto& m) { return dropped_numbers.count(m.first) != 0; });
        doubtful.erase(first, doubtful.end());
        // The places of the pages after them, and of the nodes walked
        // below this one, close up.
        std::vector<std::size_t> before(under + 1, 0);
        std::size_t kept = at.first;
        for (std::size_t i = 0; i < under; ++i) {
            before[i + 1] = before[i] + (dropped[i] ? 1 : 0);
            if (!dropped[i]) found[kept++] = found[at.first + i];
        }
        found.resize(kept);
        for (std::size_t r = at.record == unrecorded ? 0 : at.record + 1; r < state.page_tree.size(); ++r) {
            reader_state::page_tree_node& below = state.page_tree[r];
            if (below.first_page < at.first) continue;
            below.first_page -= before[below.first_page - at.first];
            below.end_page -= before[below.end_page - at.first];
        }
    }

    // The node on top of the path closed once its kids are walked, or its
    // next kid taken.
    void step() {
        frame& top = path.back();
        if (top.next >= top.kids.size()) {
            judge(top);
            if (top.record != unrecorded) {
                reader_state::page_tree_node& done = state.page_tree[top.record];
                done.end_page = found.size();
                std::sort(done.passed_kids.begin(), done.passed_kids.end());
            }
            path.pop_back();
            return;
        }
        const std::size_t place = top.places[top.next];
        const std::int64_t node = top.node;
        const std::size_t listing_record = top.record;
        const reference kid = top.kids[top.next++];
        if (expanded.count(kid.number) || kid.number <= 0) {
            pass_over(top, place);
            return;
        }
        if (!take_kid(kid, node, place, listing_record)) return;
        std::vector<std::size_t> places;
        std::vector<std::size_t> passed;
        bool has_kids = false;
        std::vector<reference> grandkids =
            kids_of(state, kid.number, cached_object(state, kid.number), user, has_kids, &places, &passed);
        if (has_kids && grandkids.empty()) {
            // A node whose /Kids is no array lists nothing, and is no page.
            const pdf_object* listed_kids = resolved_entry(state, cached_object(state, kid.number), "Kids");
            if (!listed_kids || !listed_kids->is_array()) {
                pass_over(path.back(), place);
                return;
            }
        }
        const pdf_object* kid_type = has_kids ? nullptr : cached_object(state, kid.number).get("Type");
        if (!has_kids &&
            (kid.number == catalog_number || (kid_type && kid_type->is_name() && !kid_type->is_name("Page") &&
                                              !kid_type->is_name("Pages")))) {
            // The catalog, a font or an annotation listed as a page is a
            // blank page of its node's boxes and turn, as qpdf and poppler
            // show it: one of its own, so the catalog stays the catalog, a
            // font a font, and no page is written as one.
            const reference blank = own_listing(
                state, node, place, [node](std::int64_t) { return inheriting_blank_page_value(node); });
            relisted[node].emplace_back(place, blank);
            doubt(node, place, listing_record);
            found.push_back(blank.number);
        } else if (!has_kids) {
            take_page(kid, node, place);
        } else if (static_cast<int>(path.size()) < base::limits::max_tree_depth) {
            if (node > 0 && parent_of(cached_object(state, kid.number)) != node)
                adopt(state, kid.number, node);
            expanded.insert(kid.number);
            state.page_tree.push_back({kid.number, found.size(), found.size(), std::move(passed)});
            path.push_back({kid.number, std::move(grandkids), std::move(places), 0,
                            state.page_tree.size() - 1, found.size()});
        } else {
            pass_over(path.back(), place);
        }
    }

    void doubt(std::int64_t node, std::size_t place, std::size_t listing_record) {
        doubtful.push_back({found.size(), listing_record, node, place});
    }

    // A kid the file lacks or holds as no dictionary, made a blank page
    // where it is one; false where the walk leaves it at that.
    bool take_kid(const reference& kid, std::int64_t node, std::size_t place, std::size_t listing_record) {
        if (find_object(state, kid.number).empty()) {
            const auto row = state.index.find(kid.number);
            const bool freed = row && (state.entries[*row].type == 'f' || state.entries[*row].type == 'F');
            // A page lost with a source another program cut short during the
            // run goes with the run. One the file lacks (a file that ends
            // early) is a page it still lists, which qpdf, poppler and MuPDF
            // show blank where they show the file at all: made once the walk
            // has found a page that can be read.
            if (!freed) {
                if (!state.source_cut && listed.insert(kid.number)) {
                    doubt(node, place, listing_record);
                    found.push_back(kid.number);
                    missing.emplace_back(kid.number, node);
                }
                return false;
            }
            lost_page(state, kid.number, node);
            doubt(node, place, listing_record);
        } else if (!cached_object(state, kid.number).is_dictionary()) {
            if (reads_as_damaged(state, kid.number)) damaged.insert(kid.number);
            lost_page(state, kid.number, node);
            doubt(node, place, listing_record);
        }
        return true;
    }

    // A page the walk comes to: found, or, listed again, found as a copy of
    // its own.
    void take_page(const reference& kid, std::int64_t node, std::size_t place) {
        const bool first_listing = listed.insert(kid.number);
        if (first_listing && node > 0 && parent_of(cached_object(state, kid.number)) != node)
            adopt(state, kid.number, node);
        // Read again when its box is measured below.
        let_go_of_page(state, kid.number);
        if (first_listing) {
            found.push_back(kid.number);
        } else {
            const reference copy = listed_again(state, node, place, kid.number);
            relisted[node].emplace_back(place, copy);
            found.push_back(copy.number);
        }
    }

    // A walk stopped by the page bound leaves the nodes on its way open.
    void close_open_nodes() {
        for (const frame& open : path) {
            if (open.record == unrecorded) continue;
            reader_state::page_tree_node& left = state.page_tree[open.record];
            left.end_page = found.size();
            std::sort(left.passed_kids.begin(), left.passed_kids.end());
        }
    }

    reader_state& state;
    base::user_port& user;
    std::int64_t root_number = 0;
    std::int64_t catalog_number = 0;
    pdf_object parsed_root;
    std::vector<doubtful_entry> doubtful;
    std::vector<frame> path;
    std::unordered_set<std::int64_t> expanded;
    // The pages listed so far, a bit a number: a long file lists a million.
    object_number_set listed;
    std::map<std::int64_t, std::vector<std::pair<std::size_t, reference>>> relisted;
};

// Whether the pages found draw what the file lacks, told in the state's
// lacking_ fields. A file whose table was rebuilt was cut short where an object its
// pages draw is cut short, or a page it lists is lost: written out, its
// pages would be blank or half drawn. An object that is simply absent
// reads null, as every reader reads a reference to nothing, unless the
// file's end is lost with its trailer: then it went with the end, as
// the readers that open such a file at all (MuPDF alone) do not tell.
// So is any file where an object stream that does not unpack whole
// holds what its pages draw: read, they would be blank or drawn
// without their fonts. And any file whose pages draw an object, or are
// one, whose text reads as no value ("\xbc</Type /Font", its "<<"
// damaged): qpdf, poppler and MuPDF lose it, and the page with it.
bool lacks_what_pages_draw(reader_state& state, const std::vector<std::int64_t>& found,
                           const std::vector<std::pair<std::int64_t, std::int64_t>>& missing,
                           const std::unordered_set<std::int64_t>& damaged) {
    std::unordered_set<std::int64_t> lost(missing.size());
    for (const auto& [page, node] : missing) lost.insert(page);
    std::unordered_set<std::int64_t> reached;
    reach_lack lack;
    // Past the first cut only to list the pages a spoilt stream takes from.
    const bool every_page = !state.spoilt_streams.empty();
    for (std::size_t i = 0; i < found.size() && (lack.cut == 0 || every_page) && lack.damaged == 0; ++i) {
        if (damaged.count(found[i])) {
            lack.damaged = found[i];
            lack.damaged_page = i + 1;
            lack.damaged_kind = "page";
        } else if (!lost.count(found[i])) {
            lacking_in_reach(state, found[i], i + 1, reached, lack);
        } else if (const std::int64_t stream = spoilt_stream_of(state, found[i])) {
            if (lack.lost == 0) {
                lack.lost = found[i];
                lack.lost_page = i + 1;
                lack.lost_kind = "page";
                lack.lost_stream = stream;
            }
            lack.losing_pages.push_back(i + 1);
        } else if (lack.cut == 0 && how_held(state, found[i]) == object_held::cut_short) {
            lack.cut = found[i];
            lack.cut_page = i + 1;
            lack.cut_kind = "page";
            // A node of the tree cut short stands where its pages would:
            // named by them, as far as its count still says.
            if (const auto count = cut_node_count(state, found[i])) {
                lack.cut_kind = "node";
                if (*count > 0) state.lacking_last_page = i + static_cast<std::size_t>(*count);
            }
        }
    }
    // A file whose table was read whole lacks only what a spoilt
    // stream took: any other object it does not hold reads null.
    const bool rebuilt = state.xref_rebuilt;
    if (!rebuilt) lack.cut = lack.absent = 0;
    if (lack.lost != 0 && (lack.cut == 0 || lack.lost_page <= lack.cut_page)) {
        state.lacking_object = lack.lost;
        state.lacking_page = lack.lost_page;
        state.lacking_kind = lack.lost_kind;
        state.lacking_in_stream = lack.lost_stream;
        state.lacking_pages = std::move(lack.losing_pages);
    } else if (lack.cut != 0) {
        state.lacking_object = lack.cut;
        state.lacking_page = lack.cut_page;
        state.lacking_kind = lack.cut_kind;
        state.lacking_stream = lack.cut_stream;
        state.lacking_stream_kind = lack.cut_stream_kind;
    } else if (lack.damaged != 0) {
        state.lacking_object = lack.damaged;
        state.lacking_page = lack.damaged_page;
        state.lacking_kind = lack.damaged_kind;
        state.lacking_damaged = true;
    } else if (rebuilt && !missing.empty()) {
        state.lacking_object = missing.front().first;
        const auto at = std::find(found.begin(), found.end(), state.lacking_object);
        if (at != found.end()) {
            state.lacking_page = static_cast<std::size_t>(at - found.begin()) + 1;
            state.lacking_kind = "page";
            state.lacking_missing = true;
        }
    } else if (rebuilt && state.trailer_lost) {
        state.lacking_object = lack.absent;
        state.lacking_page = lack.absent_page;
        state.lacking_kind = lack.absent_kind;
        state.lacking_missing = lack.absent != 0;
    }
    return state.lacking_object != 0;
}

// A file none of whose pages can be read (cut short before them) is no
// document, as no other reader shows one.
void settle_missing_pages(reader_state& state, std::vector<std::int64_t>& found,
                          const std::vector<std::pair<std::int64_t, std::int64_t>>& missing) {
    if (missing.size() == found.size()) {
        found.clear();
        for (reader_state::page_tree_node& n : state.page_tree) n.first_page = n.end_page = 0;
    } else {
        for (const auto& [page, node] : missing) lost_page(state, page, node);
    }
}

// Each page found measured: its boxes, size and turn, and whether the
// pages differ in them.
void measure_pages(reader_state& state, const std::vector<std::int64_t>& found, base::user_port& user) {
    state.diff_size = false;
    state.diff_rot = false;
    state.pages.clear();
    state.page_dim.clear();
    state.page_unit.clear();
    state.page_finish.clear();
    state.page_rot.clear();
    // Made once at their length: grown page by page, a million pages'
    // lists would each be copied over and over, the old beside the new.
    state.pages.reserve(found.size());
    state.page_dim.reserve(found.size());
    const reader_options& o = state.options;
    // Sizes agree when their texts in the comparing unit agree to the hundredth.
    auto size_text = [&o](double length) {
        if (o.size_unit == geometry::unit::mm) return geometry::fixed_number(length / 72 * 25.4, 2);
        return geometry::fixed_number(geometry::pref_units(length, o.size_unit), 2);
    };
    int first_turn = 0;
    if (o.captions) {
        if (o.size_walk_caption) {
            user.set_caption("Reading Page sizes");
            user.repaint();
        }
        user.set_progress_maximum(static_cast<int>(std::max<std::size_t>(found.size(), 1) - 1));
        user.set_progress_value(0);
        user.set_progress_visible(true);
    }
    state.max_width = state.max_height = o.size_max_start;
    state.min_width = state.min_height = o.size_min_start;
    std::string ref_width, ref_height;
    std::string wt, ht;
    double last_width = 0, last_height = 0;
    page_boxes first_boxes;
    if (!o.check_pages && !found.empty()) first_boxes = read_page_boxes(state, found.front(), user);
    const geometry::rect first_box = page_box(state, first_boxes);
    bool measuring = true;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (o.captions && i % progress_interval == 0) {
            user.set_progress_value(static_cast<int>(i));
            user.repaint();
        }
        const page_boxes boxes = o.check_pages ? read_page_boxes(state, found[i], user) : first_boxes;
        const geometry::rect box = o.check_pages ? page_box(state, boxes) : first_box;
        state.pages.push_back({found[i], 0});
        if (o.check_pages && measuring) {
            const double w = box.width(), h = box.height();
            // Sizes compare to the hundredth, so 595.28 and 595.276 agree in
            // millimetres; a page of the last page's size has its texts.
            if (i == 0 || w != last_width || h != last_height) {
                wt = size_text(w);
                ht = size_text(h);
                last_width = w;
                last_height = h;
            }
            if (i == 0) {
                ref_width = wt;
                ref_height = ht;
            } else if (wt != ref_width || ht != ref_height) {
                state.diff_size = true;
            }
            if (o.sizes != size_range::none) {
                state.max_width = std::max(state.max_width, w);
                state.max_height = std::max(state.max_height, h);
            }
            if (o.sizes == size_range::minimum_and_maximum) {
                state.min_width = std::min(state.min_width, w);
                state.min_height = std::min(state.min_height, h);
            }
            measuring = !state.diff_size || o.diff_size_every_page || o.sizes != size_range::none;
        }
        state.page_dim.push_back(box);
        // Listed from the first page in units of its own on: a file whose
        // pages are all in points (nearly every file) lists none, which
        // page_unit_of reads as 1, and a million pages hold no 8 MB of ones.
        if (boxes.unit != 1 || !state.page_unit.empty()) {
            state.page_unit.resize(i, 1);
            state.page_unit.push_back(boxes.unit);
        }
        if ((o.check_pages || i == 0) && (boxes.trim || boxes.bleed || boxes.art))
            state.page_finish.emplace(i, finish_boxes{boxes.trim, boxes.bleed, boxes.art});
        if (o.page_rotations) {
            // The orientations differ where the pages stand in different
            // turns as a viewer shows them, however each turn is written
            // (90, 90.0, -270) or whether the page inherits it.
            const page_view view(state, found[i], user);
            const int turn = view.turn();
            if (i == 0) {
                first_turn = turn;
            } else if (turn != first_turn) {
                state.diff_rot = true;
            }
            state.page_rot.push_back(view.own_turn());
        }
        let_go_of_page(state, found[i]);
    }
}

}  // namespace

void get_pages(reader_state& state, std::string_view root, base::user_port& user) {
    page_tree_walk walk(state, user);
    walk.run(root);
    if (lacks_what_pages_draw(state, walk.found, walk.missing, walk.damaged)) {
        state.pages.clear();
        state.page_tree.clear();
        return;
    }
    settle_missing_pages(state, walk.found, walk.missing);
    measure_pages(state, walk.found, user);
}

std::vector<std::int64_t> page_tree_nodes(const reader_state& state) {
    std::vector<std::int64_t> nodes;
    nodes.reserve(state.page_tree.size());
    for (const reader_state::page_tree_node& node : state.page_tree) nodes.push_back(node.number);
    return nodes;
}

}  // namespace orvane::pdf
