#pragma once
// The bookmark, destination and link carry-over. A tool that rebuilds the
// page tree turns every source page into a form object and gives it a new
// page object; bookmarks and links of the source would then lead to form
// objects. The carry-over reads the named destinations and the outline of
// the source before the output is written, and while the writer copies the
// source objects it hands back each object that holds a destination with the
// source page reference replaced by the new page's reference. Link
// rectangles move or scale with the page content.
//
// One carry-over serves every tool; what differs is the page mapping (one
// new page per source page, or join's sheets) and the link options. Objects
// are read only through the reader's get_object, so the reader's
// missing-object messages are the only messages; captions and progress go
// through the user port.
//
// Keys are read with the strict lexer (a key inside a title string or a
// nested dictionary is not the item's key), and every walk stops at an
// object it has already seen, so a cyclic outline or name tree ends.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "base/repeated_values.h"
#include "geometry/page_list.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/carried_object.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/object.h"
#include "pdf/page/annotation_placement.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

class object_numbers;

struct link_rectangle;

// Which new page object shows a source page. Pages are held by their
// object numbers; a reference names a page when it also carries the
// generation the source's table holds for it (an update that reused a
// number gives its page generation 1, and a reference of another
// generation reads as null): the one rule every copy reads references by.
class page_mapping {
public:
    page_mapping() = default;
    // Source page k (pages[k]) is shown by new_pages[k].
    static page_mapping one_to_one(const std::vector<reference>& pages,
                                   const std::vector<reference>& new_pages);
    // The same with each page shown by its step (link_options::per_page):
    // destinations to it are placed as its content is.
    static page_mapping one_to_one(const std::vector<reference>& pages,
                                   const std::vector<reference>& new_pages,
                                   const std::vector<link_rectangle>& steps);
    // The number of the new page that shows a source page (by its number);
    // nullopt when no new page shows it.
    std::optional<std::int64_t> find(std::int64_t source_page) const;
    bool empty() const { return kept_.empty(); }
    // For an output that keeps no source page as a page of its own: a
    // destination naming a source page that no new page shows would lead
    // to an object that is no page, so it is dropped (written as null, which
    // a name tree, a /Dests dictionary and a link read as no destination).
    void drop_unshown() { drop_unshown_ = true; }
    bool drops_unshown() const { return drop_unshown_; }
    // The source whose table `current` reads; it must outlive the mapping.
    void take_generations(const reader_state& state);
    // Whether a reference of `number` and `generation` names the object the
    // source holds under that number (names_current_object).
    bool current(std::int64_t number, std::int64_t generation) const;

    // New page `new_page` shows source page `source_page` drawn by `m`
    // (the form's own turn and shift followed by the tool's), within
    // `visible` of the new page (everything when nullopt). A page shown
    // more than once is found at the first new page that shows it (find);
    // a destination opens the first that shows its point (point).
    void place(std::int64_t source_page, std::int64_t new_page, const placement& m,
               std::optional<geometry::rect> visible = std::nullopt);
    // A destination array pointed at the new page that shows its page,
    // its coordinates placed as the page is: the first new page that shows
    // its spot, else the one that shows the nearest spot, the spot moved
    // there; false when no new page shows the page, or when the page is
    // its own new page and the array names it by reference (the array is
    // then unchanged).
    bool point(pdf_object& array) const;
    // The source page a destination array names (its span the first
    // item's bytes): a page reference, or the page number from 0 that some
    // writers put where the reference belongs, read as the page it numbers
    // in the source `take_generations` gave (poppler and MuPDF read it so);
    // nullopt for neither.
    std::optional<destination_page> page_of(const pdf_object& array) const;
    std::optional<destination_page> page_of(std::string_view array) const;
    // For an output that drops what it does not show: whether the
    // destination array (its text) names a page no new page shows.
    bool lost(std::string_view array) const;
    // The same for the array's value.
    bool lost(const pdf_object& array) const;

private:
    struct shown_at {
        std::int64_t new_page = 0;
        placement matrix;
        std::optional<geometry::rect> visible;
    };
    // How a page is drawn where it is shown: a layout's sheets repeat a
    // few of these, kept once each (a long file places a million pages).
    struct look {
        placement matrix;
        geometry::rect visible;
        bool has_visible = false;
    };
    struct same_look {
        bool operator()(const look& x, const look& y) const;
    };
    // One showing, in the order they were noted; `look` unplaced for a page
    // shown with no placement (one_to_one without steps).
    static constexpr std::uint32_t unplaced = UINT32_MAX;
    struct kept {
        std::int64_t page = 0, new_page = 0;
        std::uint32_t look = unplaced;
    };
    // The showings of source page `page`, as indices into kept_, in the
    // order they were noted.
    std::span<const std::uint32_t> showings_of(std::int64_t page) const;
    // Whether any showing of `showings` places its page.
    bool placed(std::span<const std::uint32_t> showings) const;
    // The first of `showings` that shows the array's spot; when none does,
    // the one that shows the nearest spot (the first of those as near).
    std::optional<shown_at> showing(const pdf_object& array, std::span<const std::uint32_t> showings) const;
    std::vector<kept> kept_;
    base::repeated_values<look, same_look> looks_;
    // kept_'s indices by source page, then in the order noted: sorted when
    // first asked after a place (the carry asks for it when it takes the
    // mapping, before any thread reads it).
    mutable std::vector<std::uint32_t> by_page_;
    void index() const;
    const reader_state* table_ = nullptr;
    bool drop_unshown_ = false;
};

// What the rectangle of a link does: nothing, a shift by dx, dy or a scale
// by sx, sy (the links of the older whole-file steps), or a placement: the
// matrix by which a page tool draws the page's content on its new page
// (the form object's own turn and shift followed by the tool's). A
// placement moves every annotation its page lists, not only links.
struct link_rectangle {
    enum class kind { none, shift, scale, place };
    kind how = kind::none;
    double dx = 0, dy = 0;  // points, for shift
    double sx = 1, sy = 1;  // factors, for scale
    placement matrix{};     // for place
};

// A page placed by `m` as a link rectangle; kind none when the matrix
// changes nothing or cannot place an annotation (see is_usable).
link_rectangle placed_link(const placement& m);

// The link rectangle of each page by index (link_options::per_page): a long
// file's pages repeat a few of them, kept once each. A page past those set
// has none.
class page_steps {
public:
    page_steps() = default;
    page_steps(std::initializer_list<link_rectangle> steps);
    // `pages` pages, those not set before with no step.
    void resize(std::size_t pages);
    void set(std::size_t page, const link_rectangle& step);
    void push_back(const link_rectangle& step) { index_.push_back(steps_.index_of(step)); }
    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    // Valid until the next `set` or `resize`.
    const link_rectangle& operator[](std::size_t page) const { return steps_[index_[page]]; }

private:
    struct same_step {
        bool operator()(const link_rectangle& x, const link_rectangle& y) const;
    };
    std::vector<std::uint32_t> index_;
    base::repeated_values<link_rectangle, same_step> steps_;
};

// Which links the rectangle step moves, by the page whose /Annots lists them.
enum class link_pages { all, odd, even, selected };

struct link_options {
    link_rectangle rectangle;
    link_pages pages = link_pages::all;
    // For `selected`: the fenced page list (",1,3,4,"), pages numbered from 1.
    std::string selected;
    // When not empty, each annotation (links and every other kind) takes
    // the placement of the page whose /Annots lists it (by page index), so
    // that pages placed differently move their own annotations; `rectangle`
    // and `pages` are then not used. An annotation no page lists, or listed
    // by a page past the end, stays.
    page_steps per_page;
};

// The resize tool's margin and Set Size fields, for the shift of its links.
struct resize_link_fields {
    std::string leftm, rightm, bottomm;  // typed texts, preferred unit
    std::int64_t setsize = 0;            // 0 margins, 1 size, 2 maximum, 3 minimum
    std::int64_t anchor_index = 4;       // 0 top left .. 8 bottom right
    double pg_width = 0, pg_height = 0;  // first page's box, points
    double max_wd = 0, max_ht = 0, min_wd = 0, min_ht = 0;
    geometry::unit unit = geometry::unit::mm;
};

// The resize tool's link rectangle: the Left and Bottom margins, or with Set
// Size the growth of the first page placed by the anchor. No step (kind
// none) while Left and Bottom are both empty.
link_rectangle resize_link_shift(const resize_link_fields& fields);

// The scale tool's link rectangle. A factor that is not a positive finite
// number leaves rectangles as they stand rather than collapsing them.
link_rectangle scale_link_factors(double csfh, double csfv);

// The rectangle step on a link's /Rect value, to be written by `box_value`;
// nullopt when the value holds fewer than four items or the step does
// nothing.
std::optional<geometry::rect> transform_rect(const pdf_object& rect, const link_rectangle& how);

// A page object with all five boxes set to [0 0 2×pg_width pg_height], keys
// that exist rewritten in place, absent ones added after the first "<<".
std::string replace_size(std::string_view page_text, double pg_width, double pg_height);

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

// The carry-over of one source file. It lives beside the tool's reader state
// while the tool writes that file. A tool's writer, per file:
//   carry_over carry(state, user);
//   if (!ignore_bookmarks) { carry.get_dests(progress_bar); carry.import_bm(); }
//   carry.set_mapping(page_mapping::one_to_one(state.pages, new_pages));  // join: place() per page
//   carry.set_link_options(...);  // resize: resize_link_shift, scale: scale_link_factors
//   carry_plan(state).hook(carry, options);  // the copy's hooks, as the run's plan wires them
//   write_copy(...);
// The links are rewritten whether bookmarks are ignored or not.
class carry_over {
public:
    carry_over(reader_state& state, base::user_port& user) : state_(state), user_(user) {
        mapping_.take_generations(state);
    }

    // Named destinations: the /Names tree's /Dests (a root holding /Names is
    // read as a leaf) and the older catalog /Dests dictionary. Sets the
    // caption "Reading Destinations"; with `progress_bar` the bar counts
    // the leaves. Only names that map to a destination object are kept.
    void get_dests(bool progress_bar);
    // Collects the outline as read_outline_tree walks it: every outline
    // item in breadth-first order into bmo, and every destination carrier with its source page into bmd/bmp.
    void import_bm();

    // The new pages; set before the copy pass. A mapping that drops the
    // pages no new page shows reads the named destinations' pages now, so
    // that a link naming one that is dropped is dropped with it while the
    // copy itself reads no object.
    void set_mapping(page_mapping mapping);
    // Reads the pages' /Annots now when the options choose pages, so that
    // the copy itself reads no object.
    void set_link_options(link_options options);

    // The names an object lists that the output drops: a tree leaf's pairs
    // and entries of /Dests, each by destination_name_key.
    using dropped_names = dropped_destination_names;

    // The objects that list named destinations: the name tree's leaves and
    // arrays of pairs, the /Dests dictionary, the catalog or /Names
    // dictionary that holds one in place.
    std::unordered_set<std::int64_t> name_holders();

    // Whether object n lists names that the output drops (see set_mapping).
    bool lists_dropped_names(std::int64_t n) const { return dropped_names_.count(n) != 0; }

    // Whether object n holds an outline item's destination (copy_object
    // points its page at the new page).
    bool is_carrier(std::int64_t n) const { return carrier_index_.count(n) != 0; }
    // The copy of an object that is no carrier, edited where it stands: a
    // link annotation gets its rectangle step and its destination (/Dest,
    // or /D of an inline go-to action) pointed at the new page; every other
    // object gets repoint_destinations, so a destination written in place
    // (a /Dests dictionary, a name-tree leaf, a go-to action) follows its
    // page as one held in an object of its own. Left unedited when nothing
    // changes.
    void new_object(std::int64_t n, carried_object& object);
    // The writer's one call for every source object it copies in no other
    // way: a carrier gets its destination's source page replaced by the
    // new page's reference, any other object new_object's steps.
    void copy_object(std::int64_t n, carried_object& object);
    // The same for an object whose value is longer than the carry reads
    // whole: a list of names (a /Dests dictionary, a name-tree leaf) or
    // any other holder of destinations in place, read and written a piece
    // at a time (repoint_long_destinations), its names the output drops
    // left out. An outline item, an annotation or an appearance that long
    // is copied as it stands.
    void copy_long_object(std::int64_t n, carried_object& object);

    // An appearance that annotations of pages placed in different turns
    // share cannot turn with each of them: it turns with its first page,
    // and the annotations of a page in another turn are pointed at a copy
    // turned as their page is. The copies take their numbers from those
    // number_copies_from gives, those of appearances shown now first
    // (without them, the first turn serves the rest).
    // Called before the copy pass.
    void number_appearance_copies();
    // The copies that took a number, each with the number and its source
    // object, turned as its page is, that the output writes under it.
    std::vector<std::pair<std::int64_t, carried_object>> appearance_copies();

    // An annotation object that several pages list, or a page placed more
    // than once, needs one annotation per placement: the object itself
    // serves the placement it is copied for (its first page's step) and
    // every placement by the same step on another new page; each other
    // placement gets a copy placed by its own step, with its /P at its new
    // page. Copies take their numbers from `numbers` as they are made, in
    // the order asked for (and appearance copies the numbers after them),
    // so the objects the output
    // adds after the copy (copy_writer_options::numbers, the same numbers)
    // follow them. Called before the new pages' annotations are asked for;
    // `numbers` must outlive the copy.
    void number_copies_from(object_numbers& numbers) { copy_numbers_ = &numbers; }
    // The /Annots value of new page `new_page` that shows source
    // page `page` by its own step: nullopt when the page's own value serves
    // (every annotation is the object itself); else the array of its items
    // with copies in place of the annotations that need them ("[12 0 R 40 0
    // R]").
    std::optional<pdf_object> page_annotations(std::size_t page, reference new_page);
    // The items (references, or an annotation written in place) of source
    // page `page`'s /Annots, placed by `step` on new page `new_page`,
    // appended to `items` (a new page that shows several placements lists
    // them all).
    void placed_annotations(std::size_t page, const link_rectangle& step, reference new_page,
                            std::vector<pdf_object>& items);
    // The annotation copies, each with its number and its source object,
    // placed by its own step, that the output writes under it.
    std::vector<std::pair<std::int64_t, carried_object>> annotation_copies();

    // The lists, for inspection. dest_names/dest_objects in step: each name
    // (as destination_name_key reads it) with the number of its
    // destination's object. bmo: the outline items'
    // numbers; bmd/bmp in step: the object that holds each destination and
    // the number of the page it opens.
    std::vector<std::string> dest_names;
    std::vector<std::int64_t> dest_objects;
    std::vector<std::int64_t> bmo, bmd, bmp;
    // In step with bmo, for an import into a bookmark grid: the number of
    // the source page each item opens (0 when none was found), its /Title
    // value as written, and the position in bmo of the item whose /First
    // chain brought it in (-1 for a top-level item).
    std::vector<std::int64_t> bmo_pages;
    std::vector<std::string> bmo_titles;
    std::vector<std::int64_t> bmo_parents;

private:
    // Outline item `n` appended to bmo, with its page and title, and its
    // destination's carrier to bmd/bmp.
    void take_item(std::int64_t n);
    // Where destination value `dest`, which stands in object `carrier`,
    // leads by the one destination rule (explicit_destination): the object
    // to edit (the one whose own destination the array is; 0 for an array
    // that stands in place inside another value, which follows its page as
    // that value is copied) and the page's number. `bare_page`: a
    // reference that leads to no destination is taken as a page reference
    // written without its array.
    std::optional<std::pair<std::int64_t, std::int64_t>> resolve(std::int64_t carrier, const pdf_object& dest,
                                                                 bool bare_page);
    // Outline item `n` (`value`) noted when the destination it holds names
    // no page of the source (names_no_page): readers show its title and
    // open nothing, and the copy keeps it without a destination
    // (drop_nowhere), as the library does.
    void take_nowhere(std::int64_t n, const pdf_object& value);
    bool drop_nowhere(std::int64_t n, carried_object& object) const;
    // Whether object n is a page of the source.
    bool source_page(std::int64_t n);
    // Whether a destination value names no page of the source.
    bool no_page_of_source(const pdf_object* value);
    // Whether a link's destination (its /Dest, or its go-to's /D) names no
    // page of the source; a destination held in an object of its own is
    // followed where the copy follows it.
    bool link_names_no_page(const pdf_object& link);
    // Each named destination's page ("N 0 R"), by destination_name_key;
    // filled by set_mapping for a mapping that drops unshown pages.
    void read_named_pages();
    // The destination array a name (a string or a name) leads to, as the
    // source writes it; nullptr when it names none.
    const std::string* named_array(const pdf_object& name);
    // Object n, when it is the catalog or the go-to action of its own that
    // the catalog opens with, with a named opening action (the name itself,
    // or the /D of a go-to action) replaced by the destination the name
    // leads to, so that the copy places it as it places every destination
    // (on the page that shows its page) or leaves it out; false when it
    // is none or names nothing.
    bool open_action_by_name(std::int64_t n, pdf_object& catalog);
    // Whether a destination name (a string or a name) leads to a page the
    // output drops: its entry is written as null, so a link by that name
    // would lead nowhere.
    bool lost_named_destination(const pdf_object& name) const;
    // Object n without the names it lists whose page the output drops (a
    // name tree leaf's pairs, the entries of /Dests); false when it lists
    // none.
    bool drop_names_of(std::int64_t n, carried_object& object) const;
    // The carry of an outline item's destination (carry_bm) and of any
    // other object (carry_object) on the object read once; false: unchanged.
    bool carry_bm(std::int64_t n, carried_object& object) const;
    bool carry_object(std::int64_t n, carried_object& object);
    // Annotation object number -> index of the first page whose /Annots
    // lists it, as pairs in the order of the numbers: a long form's hundreds
    // of thousands of widgets take a pair each, not a node of a hash table.
    class annotation_page_table {
    public:
        using pair = std::pair<std::int64_t, std::int64_t>;
        using const_iterator = std::vector<pair>::const_iterator;
        // From (annotation, page) pairs in the order the pages list them:
        // the first pair of each annotation stands.
        void assign(std::vector<pair> found);
        const_iterator begin() const { return pairs_.begin(); }
        const_iterator end() const { return pairs_.end(); }
        const_iterator find(std::int64_t annotation) const;
        std::size_t count(std::int64_t annotation) const { return find(annotation) == end() ? 0 : 1; }
        std::int64_t at(std::int64_t annotation) const { return find(annotation)->second; }

    private:
        std::vector<pair> pairs_;
    };
    const annotation_page_table& annotation_pages();
    bool link_selected(std::int64_t n);
    // The rectangle step for link annotation n; nullptr when it stays.
    const link_rectangle* link_step(std::int64_t n);
    std::string_view object_text(std::int64_t n);
    // Object n's value from the reader's per-file cache, a missing object
    // reported as object_text reports it; valid for the whole write.
    const pdf_object& cached_value(std::int64_t n);
    // The same for an object the copy reads once (an annotation): the
    // cached value, or one parsed anew and not kept.
    pdf_object value_once(std::int64_t n);
    // Whether a destination array names a page the output drops
    // (page_mapping::drop_unshown).
    bool lost_destination(const pdf_object& array) const;
    // Whether a link's /Dest or a go-to action's /D (an array, a name, a
    // reference to an array of its own or a bare page reference), or the
    // go-to action of link n (`link` its dictionary), leads to a page the
    // output drops.
    bool lost_link_destination(const pdf_object& dest);
    bool lost_link_action(std::int64_t n, const pdf_object& link);
    // A link whose every destination the output drops would be a framed
    // area that does nothing: no new page lists it.
    bool leads_nowhere(std::int64_t n, const pdf_object& link);
    // The appearance streams of annotations on pages whose placement turns
    // or mirrors them, each with the first page that shows it; and the
    // copies that pages in other turns need.
    void find_turned_appearances();
    // The linear part of page k's placement (the identity for a page that
    // is not placed).
    placement turn_of(std::int64_t page) const;
    // Points the annotation's appearances at the copies turned as `page`
    // is; false when it uses none.
    bool with_appearance_copies(pdf_object& annotation, std::int64_t page) const;
    // Points the annotation's /P at the new page; false when it names no
    // page that a new page shows.
    bool repoint_owner(pdf_object& annotation) const;
    // An annotation as one placement shows it: placed by `step` (nullptr:
    // where it stands), its appearances those of `page`'s turn (-1: none),
    // its /P at `owner` (its number; 0: the new page that shows the page it
    // names), its go-to actions following their pages. False: unchanged.
    bool place_annotation_of(carried_object& object, const link_rectangle* step, std::int64_t page,
                             std::int64_t owner, bool listed);
    // A link's destination array pointed at its new page: on a copy
    // (`owner` not 0) showing `page`, one to that page leads to the
    // copy, placed by `step`; any other by the mapping. False: unchanged.
    bool point_link(pdf_object& array, std::int64_t page, std::int64_t owner,
                    const link_rectangle* step) const;
    // On a copy (`owner` not 0) showing `page`: a link's name or the
    // reference of an array of its own (/Dest, or /D of its go-to action)
    // that leads to that page, as the array to the copy placed by `step`;
    // nullopt otherwise.
    std::optional<pdf_object> own_page_by_name(const pdf_object& name, std::int64_t page, std::int64_t owner,
                                               const link_rectangle* step);
    // A widget that a step scales and that takes its /DA from its field or
    // the form gets that /DA on itself, so that its font size can scale
    // with its box.
    void take_own_da(pdf_object& annotation, const link_rectangle& step);
    // One item of a page's /Annots: a reference, or (in_place >= 0) the
    // annotation written in the array, kept in annotation_in_place_. A
    // long form lists many: each is held in a few bytes.
    struct annotation_item {
        std::int64_t number = 0;
        std::int64_t generation = 0;
        std::int64_t in_place = -1;
        bool is_reference() const { return in_place < 0; }
    };
    // The items of page k's /Annots as the page lists them.
    std::span<const annotation_item> annotation_items(std::size_t page);
    // An item as the page's array writes it ("12 0 R").
    pdf_object item_value(const annotation_item& item) const;
    // How a copied widget joins its form, or a viewer's form and qpdf
    // would not reach it. A widget of a field goes beside its siblings in
    // its parent's /Kids (or the form's /Fields). A widget that is a field
    // of its own: on a copy of its page (`page_copy`) the copy is a field
    // of its own beside it, which needs a name of its own; on another page
    // that lists it, the copy is another widget of that one field.
    enum class field_join { none, widget, own_field, same_field };
    field_join join_form(std::int64_t source, const pdf_object& annotation, std::int64_t copy,
                         bool page_copy);
    // A name for a copy of the field `source` that stands beside it: its
    // own name followed by "+1", "+2", ..., the first that no field beside
    // it and no copy named before holds (as combine keeps clashing names
    // apart); empty when the field has no name.
    std::string own_field_name(std::int64_t source);
    // The widget `n` of a field of its own that copies on other pages
    // share: its field's keys move to the field made for them all.
    bool into_shared_field(std::int64_t n, carried_object& object) const;
    // The fields made for the widgets of shared_fields_, as objects.
    void add_shared_fields(std::vector<std::pair<std::int64_t, carried_object>>& out);
    // `number` nullopt: the array is only marked, so that the fields taken
    // out of the form leave it when its holder is copied.
    void append_to_array(std::int64_t holder, std::string key, std::string within,
                         std::optional<std::int64_t> number);
    // For a mapping that drops pages: the form's fields whose widgets stand
    // only on pages no new page shows leave /Fields and their parents'
    // /Kids, so the form lists the widgets the pages carry.
    void prune_form();
    // Where copies of a widget join: the array that holds its siblings.
    struct array_place {
        std::int64_t holder = 0;
        std::string key, within;
    };
    // The place in the form's /Fields (by `parent` 0) or in parent's /Kids,
    // found once per array: a form lists every field of the file, so
    // reading it again for each copied widget would make a long form's run
    // quadratic. nullopt: the widget's siblings are in no array.
    const std::optional<array_place>& form_array(std::int64_t parent);
    // Object n with the numbers appended to the arrays it holds.
    void append_numbers(std::int64_t n, carried_object& object) const;

    reader_state& state_;
    base::user_port& user_;
    page_mapping mapping_;
    link_options links_;
    geometry::page_selection selected_links_;  // links_.selected, read once
    // The named destinations get_dests read, which the outline's names
    // lead by.
    std::shared_ptr<const source_names> dests_read_;
    named_destination_leads named_;  // read_named_pages
    bool named_read_ = false;
    std::unordered_set<std::int64_t> name_holders_;  // read_named_pages
    std::unordered_map<std::int64_t, dropped_names> dropped_names_;
    // Links whose go-to action, an object of its own, leads to a page or a
    // name the output drops (set_mapping).
    std::unordered_set<std::int64_t> lost_action_links_;
    // Links that lead nowhere once their pages are gone (set_mapping).
    std::unordered_set<std::int64_t> dead_links_;
    std::unordered_map<std::int64_t, std::size_t> carrier_index_;  // first entry in bmd
    // Outline items whose destination names no page (take_nowhere), and
    // what that reading needs, read once the first such item is met.
    std::unordered_set<std::int64_t> nowhere_;
    no_page_reading no_page_;
    std::optional<annotation_page_table> annotation_pages_;
    // The items of every page's /Annots, page after page, filled with
    // annotation_pages_; page k's start at annotation_starts_[k].
    std::vector<annotation_item> annotation_items_;
    std::vector<std::size_t> annotation_starts_;
    std::vector<pdf_object> annotation_in_place_;
    struct annotation_copy {
        std::int64_t source = 0;  // the annotation copied
        std::int64_t number = 0;
        link_rectangle step;
        std::int64_t page = 0;   // the source page whose placement it shows
        std::int64_t owner = 0;  // its new page
        // A copied field of its own: its new name (its /T); empty to keep it.
        std::string field_name;
        // Another widget of the field made for its source (shared_fields_).
        bool shares_field = false;
    };
    std::vector<annotation_copy> annotation_copies_;
    // By the parent (0: the form's /Fields), the names of the fields it
    // lists and those given to copies beside them, read when a copy there
    // first needs a name.
    std::unordered_map<std::int64_t, std::unordered_set<std::string>> field_names_;
    // A field that is its own widget, listed by several pages placed: the
    // field made to hold it and its copies as widgets, and the copies.
    struct shared_field {
        std::int64_t number = 0;
        std::int64_t parent = 0;  // the widget's own parent, 0 for none
        std::vector<std::int64_t> copies;
    };
    std::map<std::int64_t, shared_field> shared_fields_;  // by the widget, in order
    // By source page index, the first new page that shows it (0: none; -1
    // not shown yet): a page shown again is a copy of it.
    std::vector<std::int64_t> first_owners_;
    // Whether the annotation object itself is placed already, by the step
    // of its first page: by its number, and past the file's numbers in the
    // set.
    bool own_use_taken(std::int64_t annotation) const;
    void take_own_use(std::int64_t annotation);
    std::vector<bool> own_uses_;
    std::unordered_set<std::int64_t> far_own_uses_;
    object_numbers* copy_numbers_ = nullptr;
    // The form's /DA, read when a widget first needs it.
    std::optional<std::string> form_da_;
    // By the object that holds the array: the array's key (empty: the object
    // is the array), the key of the dictionary in place it stands in (empty:
    // the object's own), and the copies to append.
    struct array_addition {
        std::string key, within;
        std::vector<std::int64_t> numbers;
    };
    std::unordered_map<std::int64_t, std::vector<array_addition>> appended_;
    std::unordered_map<std::int64_t, std::optional<array_place>> form_arrays_;
    // The fields prune_form takes out of the arrays that list them.
    std::unordered_set<std::int64_t> removed_fields_;
    std::unordered_map<std::int64_t, std::int64_t> appearance_pages_;
    struct appearance_copy {
        std::int64_t stream = 0;  // the appearance copied
        std::int64_t page = 0;    // the first page in the copy's turn
        std::int64_t number = 0;  // 0 until number_appearance_copies
        bool shown = false;       // a normal appearance in its annotation's state
    };
    std::vector<appearance_copy> appearance_copies_;
    // (appearance, page) -> the copy that page's annotations show.
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> copy_for_page_;
};

// Numbers the carry-over's appearance copies before the copy and writes
// those copies and the annotation copies (copy_writer_options
// number_added_objects, added_objects).
struct copy_writer_options;
void add_appearance_copies(carry_over& carry, copy_writer_options& options);

// An /Annots array of `items` (as placed_annotations lists them) on one
// line: "[12 0 R 40 0 R]".
pdf_object annotation_array(std::vector<pdf_object> items);

}  // namespace orvane::pdf
