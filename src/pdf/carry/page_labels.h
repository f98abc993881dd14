#pragma once
// Page labels (the catalog's /PageLabels number tree), read and written by
// one module for every copy: the copying tools, the library's document
// pages and combine, and the page labels tool. The tree is read as values
// (a style by its decoded name, a prefix by its bytes, a start by its
// number) and written by one writer, re-based on the output's pages:
// every page from a source keeps the label it had, and an inserted page
// takes an empty label rather than the next page's. Copying the tree word
// for word would shift every label after the first change.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/search_tree_writer.h"

namespace orvane::pdf {

// One page's label: its style (the decoded name with its "/", "/r"; none
// for the prefix alone), its prefix's bytes and its number.
struct page_label {
    std::optional<std::string> style;
    std::optional<std::string> prefix;
    long long number = 1;
};

// One entry of a number tree: the page index its range starts at and what
// the range's dictionary holds (its /St is written where `number` is not 1).
struct page_label_range {
    std::int64_t start = 0;
    page_label label;
};

// A source's labels as its tree lists them: each range once, by its start,
// in ascending order (of two entries for one page the first, as a tree
// that does not keep its keys in order is read as if it did). What it
// holds grows with the tree, never with the pages: a page's label is
// counted from its range.
class source_labels {
public:
    // Nullopt when the catalog has no /PageLabels dictionary.
    static std::optional<source_labels> read(reader_state& state);

    // The ranges that start on a page of the source.
    const std::vector<page_label_range>& ranges() const { return ranges_; }
    std::size_t pages() const { return pages_; }
    // Where no range holds a page (one before the tree's first range), it
    // shows its page number.
    static constexpr std::size_t no_range = static_cast<std::size_t>(-1);
    // The range that holds page `page` (below pages()), or no_range.
    std::size_t range_of(std::int64_t page) const;
    // Page `page`'s number in range `range` (its start's number counted on).
    long long number_of(std::size_t range, std::int64_t page) const;
    // Page `page`'s label.
    page_label label(std::int64_t page) const;
    // The bytes it holds.
    std::size_t bytes() const;

private:
    std::vector<page_label_range> ranges_;
    std::size_t pages_ = 0;
};

// Each source page's label, by page index; nullopt when the catalog has no
// /PageLabels. A page before the tree's first range shows its page number.
std::optional<std::vector<page_label>> read_page_labels(reader_state& state);

// The one writer of a /PageLabels value, "<</Nums [0 <</S /D>> ...]>>", its
// text written as its ranges come and held as the value's own text, never
// as a value for each range: the style as a name (escaped where a byte
// needs it), a prefix of printable ASCII as a literal string and any other
// as a hexadecimal one. A range is a few dozen bytes of text; a page that
// continues the range before it adds none. Given a maker of the output's
// objects, it writes the ranges as a number tree (search_tree_writer), its
// leaves made as they fill; else as one /Nums list, for an output that
// sets the value in its catalog.
class page_labels_writer {
public:
    explicit page_labels_writer(tree_node_maker make_node = {});

    // The one id of a style (the decoded name with its "/") and prefix:
    // a range's text is written from its look's, made once.
    using look_id = std::uint32_t;
    look_id look(const std::optional<std::string>& style, const std::optional<std::string>& prefix);
    look_id look(const page_label& label) { return look(label.style, label.prefix); }

    // The next page shows number `number` of `look`: a range of its own
    // unless it follows the page before (the same look, and with a style
    // the next number). A range without a style shows no number: its
    // start says nothing.
    void add_page(look_id look, long long number);
    // A range of its own from page index `start`, its /St written where
    // `number` is not 1, as a table of ranges in ascending order lists it.
    void add_range(std::int64_t start, look_id look, long long number);

    // The pages added.
    std::int64_t pages() const { return pages_; }
    // The ranges written.
    std::size_t ranges() const { return ranges_; }
    // The bytes it holds: its text and its looks.
    std::size_t bytes() const;
    // The value, which holds the text written and reads it no further
    // than asked: the tree's root, given a maker.
    pdf_object finish();

private:
    struct look_text {
        bool styled = false;
        std::string text;  // "/S /r /P (x)"
    };
    void begin_range(std::int64_t start, const look_text& look, long long number);

    std::map<std::pair<std::optional<std::string>, std::optional<std::string>>, look_id> ids_;
    std::vector<look_text> looks_;
    std::string text_;
    std::optional<search_tree_writer> tree_;
    std::string key_, range_;  // a range's key and value, for the tree
    std::int64_t pages_ = 0;
    std::size_t ranges_ = 0;
    look_id last_look_ = 0;
    long long last_number_ = 0;
};

// How many bytes the carries of labels have held at their most, summed over
// the carries made since the program began (the source's ranges, the
// output's text and what writes it): a count for the tests that guard what
// a carry holds for each page, never a clock. Added to by a load and a
// store, as carried_bytes_read is.
inline std::atomic<std::uint64_t> page_label_bytes_held{0};

// The /PageLabels value from its ranges in ascending order.
pdf_object page_labels_tree(const std::vector<page_label_range>& ranges);

// The source page that output page `k` shows: a page index, or -1 for an
// inserted page.
using shown_page = std::function<std::int64_t(std::size_t k)>;

// The /PageLabels value for `count` output pages that show the source
// pages `shown` gives in order; nullopt when the source has no labels.
std::optional<pdf_object> carried_page_labels(reader_state& state, std::size_t count,
                                              const shown_page& shown);
// The same for the pages of a list (a page index, or -1).
std::optional<pdf_object> carried_page_labels(reader_state& state, const std::vector<std::int64_t>& shown);

// One output page of a file made of several sources: page `page` (from 0)
// of source `source`.
struct labelled_page {
    std::size_t source = 0;
    std::int64_t page = 0;
};

// The same for output pages taken from several sources (combine, document
// pages), each source's labels as source_labels reads them (its carry plan
// asks), `shown` giving output page `k`: a page of a source without labels
// shows its page number there; nullopt when no source has labels.
// Written as a number tree whose nodes below the root `make_node` makes.
std::optional<pdf_object> carried_page_labels(const std::vector<std::optional<source_labels>>& read,
                                              std::size_t count,
                                              const std::function<labelled_page(std::size_t k)>& shown,
                                              const tree_node_maker& make_node);

struct carry_context;

// The output's page labels: each output page keeps the label it had in its
// source (a page of a source without labels, its page number there). No
// labels when no source placed has any.
std::optional<std::int64_t> carry_page_labels(carry_context& context);

}  // namespace orvane::pdf
