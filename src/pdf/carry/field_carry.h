#pragma once
// How a copied widget joins its form, or a viewer's form and qpdf would
// not reach it: beside its siblings in its parent's /Kids (or the form's
// /Fields), as a field of its own with a name of its own, or as another
// widget of a field that several placements share; and, for an output that
// drops pages, the form without the fields whose widgets stand only there.
// For an output of several sources (the library's document pages and
// combine): the form of every source whose widgets stand on its pages
// (carry_form, in field_carry_sources.cpp).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdf/carried_object.h"
#include "pdf/carry/annotation_listing.h"
#include "pdf/carry/carry_source.h"
#include "pdf/carry/link_rectangle.h"
#include "pdf/carry/page_mapping.h"
#include "pdf/object.h"

namespace orvane::pdf {

class object_numbers;
struct carry_context;

class field_carry {
public:
    field_carry(const carry_source& source, const page_mapping& mapping, annotation_listing& listing)
        : source_(source), mapping_(mapping), listing_(listing) {}

    // The mapping has been set: for one that drops pages, the form's
    // fields whose widgets stand only on pages no new page shows leave
    // /Fields and their parents' /Kids, so the form lists the widgets the
    // pages carry.
    void take_mapping();

    // How a copied widget joins its form. A widget of a field goes beside
    // its siblings in its parent's /Kids (or the form's /Fields). A widget
    // that is a field of its own: on a copy of its page (`page_copy`) the
    // copy is a field of its own beside it, which needs a name of its own;
    // on another page that lists it, the copy is another widget of that
    // one field, made from `numbers` (none: a field of its own).
    enum class field_join { none, widget, own_field, same_field };
    field_join join_form(std::int64_t source, const pdf_object& annotation, std::int64_t copy, bool page_copy,
                         object_numbers* numbers);
    // A name for a copy of the field `source` that stands beside it: its
    // own name followed by "+1", "+2", ..., the first that no field beside
    // it and no copy named before holds (as combine keeps clashing names
    // apart); empty when the field has no name.
    std::string own_field_name(std::int64_t source);
    // The widget `n` of a field of its own that copies on other pages
    // share: its field's keys move to the field made for them all.
    bool into_shared_field(std::int64_t n, carried_object& object) const;
    // A copy of widget `source` (same_field) as another widget of the
    // field made for it.
    void into_shared_field_of(std::int64_t source, carried_object& object) const;
    // The fields made for the widgets of shared_fields_, as objects.
    void add_shared_fields(std::vector<std::pair<std::int64_t, carried_object>>& out);

    // Whether copies join an array object n holds, or fields leave it.
    bool appends_to(std::int64_t n) const { return appended_.count(n) != 0; }
    // Object n with the numbers appended to the arrays it holds.
    void append_numbers(std::int64_t n, carried_object& object) const;

    // A widget that a step scales and that takes its /DA from its field or
    // the form gets that /DA on itself, so that its font size can scale
    // with its box.
    void take_own_da(pdf_object& annotation, const link_rectangle& step);

private:
    // `number` nullopt: the array is only marked, so that the fields taken
    // out of the form leave it when its holder is copied.
    void append_to_array(std::int64_t holder, std::string key, std::string within,
                         std::optional<std::int64_t> number);
    // The pruning take_mapping does.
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

    const carry_source& source_;
    const page_mapping& mapping_;
    annotation_listing& listing_;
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
};

// The output's form: the fields of the sources whose widgets stand on the
// output's pages, each keeping only those widgets, with the sources' default
// resources and appearance. /NeedAppearances stays when every source that
// has fields asks for it; when only some do, their fields' appearances are
// drawn by the appearance writer instead and the flag is left off, so a
// viewer keeps the others' own appearances. A page placed again gets
// widgets of its own in the same fields. Fields of a later source whose
// names an earlier one holds are renamed ("name+1"), so filling one does not
// fill the other. A font name of a later source's /DR that an earlier one
// gives another font is renamed the same way ("Helv+1") in its resources
// and in the /DA of its form and fields, so each prints in its own font.
std::optional<std::int64_t> carry_form(carry_context& context);

// Per source: whether its catalog holds a form with fields (context.form).
void read_source_forms(carry_context& context);

// The /Fields array of a form; nullptr when it has none.
const pdf_object* form_field_list(reader_state& state, const pdf_object& acro_form);

}  // namespace orvane::pdf
