#pragma once
// What a page-tree node is: the one rule the walk down /Kids, the climb up
// /Parent, the cache, the closure of a page's objects and the rewrite of a
// turn all ask.

#include "pdf/object.h"

namespace orvane::pdf {

// How a node is told from what it says of itself.
enum class node_sign {
    // By its /Kids, typed or not: for an object known to stand in the tree
    // (a kid the walk meets, the catalog's /Pages, an ancestor reached by
    // /Parent), as qpdf, poppler and MuPDF read a node that lacks its
    // /Type.
    kids,
    // By its /Type /Pages: for an object met among any others (what a page
    // reaches, an object whose turn is rewritten), where /Kids stands in a
    // field with kids too. The walk hands out every node it expands with its
    // /Type, so a node it read is told so either way.
    type,
};

inline bool is_page_tree_node(const pdf_object& value, node_sign sign = node_sign::kids) {
    return sign == node_sign::kids ? value.has("Kids") : value.has_name("Type", "Pages");
}

}  // namespace orvane::pdf
