#pragma once
// The two source objects a copied file cannot keep as they are, because the
// output has a page tree of its own: the catalog, which must point at the
// new tree, and a page object that stays a page, which must name the new
// tree as its parent. Both return the complete object text, header to
// "endobj"; the copy-writer registers and writes it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "pdf/carried_object.h"
#include "pdf/object.h"
#include "pdf/page/catalog_table.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// What a tool fixes for its rewritten catalog: the kind of output it makes,
// by which the catalog table says what of the source's catalog stays.
struct catalog_options {
    output_kind kind = output_kind::pages_imposed;
    // An /OpenAction whose destination names a source page that the output
    // keeps as no page (a page turned into a form object, or left out) is
    // removed: viewers refuse to open at an object that is no page. Any
    // other open action stays.
    bool drop_stale_open_action = true;
    // The pages are drawn with their fields' values and no widget: the
    // field carry leaves the form out, as it would list fields no page
    // shows.
    bool form_drawn = false;
    // The article threads lead where they did: every source page stays
    // the page object it was (pages put between them, none moved into a
    // form), or the copy's carry points each bead at its page's new page.
    bool threads_kept = false;
    // The source pages (their object numbers) the output shows, where it
    // leaves some out: the layers only those left out name are listed no
    // more, and a thread kept by the carry goes (a bead would stand on no
    // page). Empty: every page is shown. The copy-writer sets it: the
    // pages it writes, and on sheets the pages they place.
    std::vector<std::int64_t> pages_shown{};
    // The /Duplex of sheets (sheet_duplex), which the copy-writer sets
    // once they are drawn for a tool that says how they back each other;
    // empty: they name none. nullopt: the source's stands.
    std::optional<std::string_view> duplex{};
    // The new page tree, when the tool took its number (object_numbers)
    // before the copy; otherwise it takes the first name a tool hands out
    // (new_page_tree).
    std::optional<reference> page_tree{};

    // The output keeps the source's own page tree: /Pages stays as it is.
    bool keeps_pages() const { return catalog_key_fate("Pages", kind) == catalog_fate::kept; }
    // The entry this tool rebuilds from its own settings (/PageLabels,
    // /Outlines), set after the table's removals, replacing the key's old
    // value (a dictionary or a reference) or added after the dictionary's
    // "<<". Only a key the table has rebuilt for the tool's kind of output
    // is taken; whether it was. A null value: the output holds none.
    bool rebuild_entry(std::string key, pdf_object value);
    const std::vector<std::pair<std::string, pdf_object>>& rebuilt_entries() const { return rebuilt_; }

private:
    std::vector<std::pair<std::string, pdf_object>> rebuilt_{};
};

// An inherited page attribute as the reader's page-tree walk gives it: the
// page's own value, else the nearest ancestor's; a reference resolved to the
// named object's value; null when none has it. "Resources" gives the
// resource dictionary.
using page_attribute_lookup = std::function<pdf_object(std::int64_t page, std::string_view key)>;

// The reader's page-tree walk (get_page_dimension) as that lookup. The state
// and the port must outlive the lookup.
page_attribute_lookup reader_attributes(reader_state& state, base::user_port& user);

// The names a copy sets aside before its tool's own: three (dictionary,
// descriptor, font file) for each of the five faces a form's values may be
// set in (field_faces, field_appearance.h).
inline constexpr int field_font_numbers = 15;
// The first name a copy's tool hands out for its own objects: the faces
// take the first of the names a copy gives what it makes.
inline constexpr std::int64_t first_tool_name = first_made_name + field_font_numbers;

// The new page tree of a file written from `state`: the one the tool
// reserved, else the first name a tool hands out (first_tool_name).
reference new_page_tree(const reader_state& state, const catalog_options& options);

// The source's catalog, object n (its cached value, copied for the edit),
// with /Pages pointed at the new page tree and the option's keys removed,
// as its object text's parts: the value edited, the rest views into the
// source's text; whether anything changed in `changed`. nullopt when the
// source cannot give it.
std::optional<object_text_parts> rewritten_catalog(reader_state& state, std::int64_t n,
                                                   const catalog_options& options, bool ignore_bookmarks,
                                                   base::user_port& user, bool& changed);
// The same as the object's text: header, other entries and line ends
// unchanged, comments dropped; empty when the source cannot give it.
std::string new_root(reader_state& state, std::int64_t n, const catalog_options& options,
                     bool ignore_bookmarks, base::user_port& user);

// What becomes of the page tree a copied page stands in.
enum class page_tree_fate {
    kept,      // the source's own tree, its nodes copied with it
    new_flat,  // a new tree of one node, which carries nothing for its pages
};

// An entry a copied page holds as its own, as it is written.
struct held_entry {
    std::string_view key;
    pdf_object value;
};

// The one rule for what a copied page inherits: the entries of `view` that
// `page` (its dictionary as the copy holds it: the view's own, or as a
// tool's hook left it) must hold itself, so that every reader shows the
// page as this reader does. Under a kept tree that is what other readers
// take from the page alone (page_view::boxes_beside, where a node gives
// them and the source page holds none itself: a box a tool left out that
// only the tree gives stays in force) and the page's own turn; under a new flat tree every
// page_view::inheritable key. A value goes as the tree held it, a
// reference staying one (the output reaches its object through the page);
// a turn is opened and written as the whole quarter turn every reader
// takes it for ("90.0", "450" and "-270" alike: 90), the turn
// page_view::turn gives and a form of the page is turned by. An entry that
// reads null (page_view::held) is none, so the tree's value takes its
// place. And a page says it is one: /Type /Page. A box of its own that no
// reader can read as four numbers is none too: it is held as the box the
// page shows, its tree's or the one every reader falls back to, the box
// the tools measure the page by. Only what the page does not already hold
// so is listed, /Type first, then in the order of page_view::inheritable.
std::vector<held_entry> entries_held_own(const page_view& view, const pdf_object& page, page_tree_fate tree);
// Those entries set on `page`; whether any was.
bool hold_own_entries(pdf_object& page, const page_view& view, page_tree_fate tree);

enum class page_object_form {
    full,         // /Parent, /MediaBox from the reader's box, other boxes removed, one line
    parent_only,  // /Parent only; boxes, spacing and line ends kept
};

// What new_object needs of the page besides its text.
struct page_rewrite_input {
    std::int64_t parent = 0;  // the new page tree's number
    geometry::rect box;       // the reader's box for the page (x and y exchanged when turned)
    // Whether the reader exchanged x and y of a quarter-turned page's box
    // (its rotation_swap option); the full form then exchanges them back.
    bool box_exchanged = true;
    int turn = 0;  // the page's turn (page_view::turn), its own /Rotate or inherited
};

// A page object rewritten for the new flat page tree: what `view` (the
// page as read) inherited from its old ancestors becomes its own, as
// entries_held_own gives it, since the new tree carries nothing; the full
// form takes the resources and the turn of it, and the reader's box.
void rewrite_page(pdf_object& page, const page_view& view, const page_rewrite_input& input,
                  page_object_form form);
// The rewritten page object n, from the cached value of the source's page
// copied for the edit, as its object text's parts: the value edited, the
// rest views into the source's text. The full form's value is written on
// one line. nullopt when the source cannot give the object.
std::optional<object_text_parts> rewritten_page_object(reader_state& state, std::int64_t n,
                                                       const page_rewrite_input& input, page_object_form form,
                                                       base::user_port& user);
// The same as the complete object text; empty when the source cannot give
// the object.
std::string new_object(reader_state& state, std::int64_t n, const page_rewrite_input& input,
                       page_object_form form, base::user_port& user);

// A page tree node kept in the copy whose own /Rotate is a real number
// ("90.0", or a reference to one) takes the whole quarter turn every reader
// takes it for, as some readers take no turn from a real number, and passes
// it on to its pages: node `n` copied as it stands, marked edited when it
// changed; read from its value (the reader's, while no step has changed
// it), never from its text. Whether it changed.
bool make_turn_whole(reader_state& state, std::int64_t n, carried_object& object);

}  // namespace orvane::pdf
