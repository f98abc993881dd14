// The repairs a kept object of the source may need as the copy serves it:
// a drawn appearance given what `Do` needs, the outline's links, the form's
// field list, a page tree node's entries, turn, kids and count.
#include "pdf/writer/copy_server.h"

namespace orvane::pdf {

bool copy_server::repair_drawn_appearance(std::int64_t n, carried_object& object) {
    const auto appearance = drawn.find(n);
    if (appearance == drawn.end()) return false;
    if (appearance->second.needed() && object.value().is_dictionary()) {
        repair_appearance(object.value(), appearance->second);
        object.mark_edited();
    }
    return true;
}

void copy_server::keep_outline_links(reader_state& state, std::int64_t n, carried_object& object) {
    if (!outline_) outline_.emplace(read_outline_tree(state));
    // An item the carry has taken stands as it left it; one served as the
    // source has it opens nothing where its destination names no page of
    // the source, as on every other step (readers warn of the destination
    // written as it stands).
    const bool carried = object.edited();
    outline_->write(n, object);
    if (!carried && outline_->holds_item(n)) drop_nowhere_destination(state, object);
}

bool copy_server::drop_nowhere_destination(reader_state& state, carried_object& object) {
    return object.edit([&](pdf_object& item) {
        if (!item.is_dictionary()) return false;
        const held_destination held = destination_held(state, item);
        if (!held.holds) return false;
        if (!no_page_.names_no_page(state, held.value)) return false;
        // The destination the holder rule found: its /Dest, else its go-to.
        item.erase(item.has("Dest") ? "Dest" : "A");
        return true;
    });
}

void copy_server::mend_acro_form(reader_state& state, std::int64_t n, carried_object& object) {
    if (n != form_object_) return;
    // A form whose bytes list its fields so is left unread: a long form's
    // list, parsed, holds a value for every field.
    if (!object.read_yet() && lists_fields_by_bytes(state, object_value(object.text()))) return;
    if (mend_form_fields(state, object.value())) object.mark_edited();
}

void copy_server::repair_tree_node(reader_state& state, std::int64_t n,
                                   const reader_state::page_tree_node& node, carried_object& object) {
    // A kept page tree node passes its turn on to its pages, leaves
    // out the kids the reader's walk passed over, and counts the
    // pages written under it, whatever its /Count said. An entry it
    // writes of no value of its own type ("/Resources [1 2]", a reference
    // to a number) is none to every reader, which takes the node's above:
    // it goes, or the copy would carry what it names.
    const page_view view(state, n, user_);
    for (const std::string_view key : page_view::inheritable) {
        const pdf_object* written = object.value().get(key);
        if (!written || view.reads_null(*written) || view.held(object.value(), key)) continue;
        object.value().erase(key);
        object.mark_edited();
    }
    make_turn_whole(state, n, object);
    if (drop_kids(state, object.value(), node.passed_kids)) object.mark_edited();
    const std::int64_t count = pages_under(node);
    const pdf_object* written = object.value().get("Count");
    if (!written || written->as_int() != count) {
        object.value().set("Count", pdf_object::integer(count));
        object.mark_edited();
    }
}

}  // namespace orvane::pdf
