#pragma once
// The split tool's layout: for each page whether it is dropped, kept whole
// or split; for a split page the length and start of every part along the
// cutting axis and the order in which the parts are written. Pure: the
// settings and the page boxes in, the part pages and the warnings out.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/distinct_values.h"
#include "geometry/rect.h"
#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "tools/pages/split/split_settings.h"

namespace orvane {

struct page_part {
    double length = 0;  // along the cutting axis, points
    double shift = 0;   // start from the box's left (horizontal) or lower (vertical) edge
};

// The pages that give part pages, in page order, each with its parts in
// writing order (left-out blanks removed). A page's parts are one of a few
// distinct lists, held once: the pages of one size share theirs, so a long
// file's layout holds a few bytes, not a list a page. The page sizes are
// the file's own (page_dim).
struct split_layout {
    bool ok = false;
    std::string message;                // why the file is not split
    std::vector<std::string> warnings;  // shown, the file is still written
    std::size_t part_pages = 0;

    // How many pages give part pages.
    std::size_t size() const { return pages_; }
    // The k-th such page's index in the file, from 0.
    std::size_t index(std::size_t k) const { return index_.empty() ? k : index_[k]; }
    // Whether it is not chosen: one part page of the whole page.
    bool whole(std::size_t k) const { return lists_[list_at(k)].whole; }
    std::span<const page_part> parts(std::size_t k) const;
    // How many distinct part lists are held, and how many pages are listed
    // by their index and by their list (none while every page so far is
    // the one of its place, or takes the first list).
    std::size_t distinct_lists() const { return lists_.size(); }
    std::size_t indices_held() const { return index_.size(); }
    std::size_t lists_held() const { return list_of_.size(); }

    // Page `index` gives `parts` (not empty).
    void add(std::size_t index, bool whole, std::span<const page_part> parts);

private:
    struct part_list {
        std::uint32_t from = 0, to = 0;  // in parts_
        bool whole = false;
    };
    std::vector<page_part> parts_;
    std::vector<part_list> lists_;
    std::size_t pages_ = 0;
    base::widening_index index_;    // empty: page k is the k-th
    base::widening_index list_of_;  // empty: every page takes list 0
    std::uint32_t list_at(std::size_t k) const { return list_of_.empty() ? 0 : list_of_[k]; }
};

// `spno` is the fenced page list ("," n ","), used when All Pages is not
// chosen; `diff_size` whether the file's pages differ in size; `file`
// names the file a refusal's page is of, where a run reads more than one.
split_layout plan_split(const split_settings& s, geometry::unit u, const geometry::rect_table& page_dim,
                        bool diff_size, const std::string& spno, std::string_view file = {});

}  // namespace orvane
