#pragma once
// The outline as the copy path carries it: the items read by the one walk
// (import_bm), the object that holds each item's destination with the page
// it opens, and that destination pointed at the new page (carry_bm). For
// an output of several sources (the library's document pages and combine):
// every source's outline in one (carry_outline, in
// outline_carry_sources.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdf/carried_object.h"
#include "pdf/carry/carry_source.h"
#include "pdf/carry/page_mapping.h"
#include "pdf/object.h"

namespace orvane::pdf {

class destination_carry;
class sources_destination_carry;
struct carry_context;

class outline_carry {
public:
    // The outline's names lead by the names `destinations` has read.
    outline_carry(const carry_source& source, const page_mapping& mapping, destination_carry& destinations)
        : source_(source), mapping_(mapping), destinations_(destinations) {}

    // Collects the outline as read_outline_tree walks it: every outline
    // item in breadth-first order into bmo, and every destination carrier with its source page into bmd/bmp.
    void import_bm();

    // Whether object n holds an outline item's destination (carry_bm
    // points its page at the new page).
    bool is_carrier(std::int64_t n) const { return carrier_index_.count(n) != 0; }
    // Whether object n is an outline item whose destination names no page
    // (drop_nowhere).
    bool is_nowhere(std::int64_t n) const { return nowhere_.count(n) != 0; }
    // The carry of an outline item's destination on the object read once:
    // a carrier gets its destination's source page replaced by the new
    // page's reference; false: unchanged.
    bool carry_bm(std::int64_t n, carried_object& object) const;
    // An item whose destination names no page keeps no destination.
    bool drop_nowhere(std::int64_t n, carried_object& object) const;

    // The lists, for inspection. bmo: the outline items' numbers; bmd/bmp
    // in step: the object that holds each destination and the number of
    // the page it opens.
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

    const carry_source& source_;
    const page_mapping& mapping_;
    destination_carry& destinations_;
    std::unordered_map<std::int64_t, std::size_t> carrier_index_;  // first entry in bmd
    // Outline items whose destination names no page (take_nowhere).
    std::unordered_set<std::int64_t> nowhere_;
};

// The outline of every source of an output, its items leading where
// `destinations` rebuilds their destinations; `notes` learns of each source
// whose outline is nested deeper than the output keeps.
std::optional<std::int64_t> carry_outline(carry_context& context, sources_destination_carry& destinations,
                                          std::vector<std::string>& notes);

}  // namespace orvane::pdf
