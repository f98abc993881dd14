#pragma once
// The reader's page operations: the page-tree walk, page boxes with
// inheritance and rotation, a page's resources and content streams, the
// objects a set of pages needs, and `analyze`, which runs them all for a
// file. All of them follow references by object number (any generation),
// guard every chain they follow against cycles, and report missing objects
// only through get_object's messages.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Reads the file in state.mb: header, cross-reference data, catalog, page
// tree and, unless the options stop after the walk, every page's resources
// and contents. False after a refusal whose message the user has seen
// ("Not a valid PDF." for a file without header, catalog, page tree or
// pages; the cross-reference and encryption messages of xref_reader.h).
bool analyze(reader_state& state, base::user_port& user);

// Fills pages, page_dim and diff_size (and the size range the options ask
// for) from the page-tree root's object text. A node is a page when it has
// no /Kids. A node that lies among its own ancestors is skipped; a kid
// listed twice yields two pages.
void get_pages(reader_state& state, std::string_view root, base::user_port& user);

// A page-tree node's kids in order, and whether the first of them is a page.
struct node_kids {
    std::vector<reference> kids;
    bool first_is_page = false;
};
node_kids get_kids(reader_state& state, std::string_view node, base::user_port& user);

// The inherited attribute `key` (page_view::attributes) of page n, on one
// line (the referenced object's value when it is a reference); "" when
// neither the page nor an ancestor has it.
std::string get_page_dimension(reader_state& state, std::int64_t n, std::string_view key,
                               base::user_port& user);

// The page's box (CropBox ∩ BleedBox ∩ MediaBox) as "x0 y0 x1 y1"; for a
// quarter turn "y0 x0 y1 x1" when the options swap for rotation.
std::string get_dimension(reader_state& state, std::int64_t n, base::user_port& user);

// "/Resources" and the page's (or nearest ancestor's) resource dictionary;
// "" when no node has one.
std::string get_resource(reader_state& state, std::string_view page_text, base::user_port& user);

// The page's content streams in drawing order, by number, with array
// objects opened; none when there are none.
std::vector<std::int64_t> get_contents(reader_state& state, std::string_view page_text,
                                       base::user_port& user);
// The same put in `streams` (emptied first), for a walk over every page
// that keeps one list for them all.
void get_contents(reader_state& state, std::string_view page_text, base::user_port& user,
                  std::vector<std::int64_t>& streams);

// Every object reachable from `start` (never a /Type /Pages node other than
// the start, never through stream data) into page_objects, start first;
// adds to got_objects (emptied first when the closure is not stateful).
void get_page_objects(reader_state& state, std::int64_t start, base::user_port& user);

// The object number of a reference text ("12 0 R" gives 12); 0 otherwise.
std::int64_t reference_number(std::string_view text);

// The nodes of a source's page tree as the reader's walk down /Kids found
// them (state.page_tree), each once: every copy finds the old tree this one
// way.
std::vector<std::int64_t> page_tree_nodes(const reader_state& state);

}  // namespace orvane::pdf
