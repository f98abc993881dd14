#pragma once
// Whether what a file marks as optional content (a layer) prints: read from
// the catalog's /OCProperties, the states of its default configuration
// (/D: /BaseState, /ON, /OFF), each group's print usage (/Usage /Print
// /PrintState /OFF, as CAD exports mark their view-only layers) and, for a
// membership dictionary (/Type /OCMD), its visibility expression (/VE) or
// its policy (/P) over its groups. A tool that draws an annotation into
// a page's form reads it here: the annotation's /OC is left behind with
// the annotation, so a layer that does not print must be decided on before.

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

class printed_layers {
public:
    // Reads the file's default configuration once.
    explicit printed_layers(reader_state& state);

    // Whether content marked with `oc` (an /OC value: a group or a
    // membership dictionary, given in place or by reference) prints. Without
    // /OCProperties a file has no layers and everything prints, and so does
    // content whose /OC names neither a group nor a membership dictionary.
    bool prints(const pdf_object& oc);

private:
    bool group_prints(const pdf_object& group, std::int64_t number);
    // A visibility expression's value; nullopt for one that is not well
    // formed or too large (the membership's policy then decides). `terms`
    // counts the terms read so far.
    std::optional<bool> expression(const pdf_object& given, int depth, int& terms);

    reader_state& state_;
    bool layered_ = false;
    bool base_on_ = true;
    std::unordered_set<std::int64_t> on_, off_;  // the groups /ON and /OFF list, by number
};

// The optional content groups the pages `pages` (their object numbers)
// name, by number: in their resources, their forms', their annotations'
// and their appearances', however deep, a membership dictionary's groups
// among them. What another page holds is not walked from a page (a link
// or an annotation's /P leads to one).
std::unordered_set<std::int64_t> layers_named(reader_state& state, const std::vector<std::int64_t>& pages);

// `properties` (the catalog's /OCProperties as it reads) listing only the
// groups of `named`: its /OCGs, and in its default configuration and each
// of /Configs the /ON, /OFF and /Locked lists, /Order (a nested list left
// out once it orders no group), /RBGroups (a group of buttons left out
// once it holds none) and the usage applications of /AS. nullopt where no
// group is left, or it is no dictionary.
std::optional<pdf_object> layers_listed(reader_state& state, const pdf_object& properties,
                                        const std::unordered_set<std::int64_t>& named);

}  // namespace orvane::pdf
