#pragma once
// Page labels (the catalog's /PageLabels number tree), read and written by
// one module for every copy: the copying tools, the library's document
// pages and combine, and the page labels tool. The tree is read as values
// (a style by its decoded name, a prefix by its bytes, a start by its
// number) and written by one writer, re-based on the output's pages:
// every page from a source keeps the label it had, and an inserted page
// takes an empty label rather than the next page's. Copying the tree word
// for word would shift every label after the first change.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// One page's label: its style (the decoded name with its "/", "/r"; none
// for the prefix alone), its prefix's bytes and its number.
struct page_label {
    std::optional<std::string> style;
    std::optional<std::string> prefix;
    long long number = 1;

    // Whether this label is the one that follows `before` in one range.
    bool follows(const page_label& before) const {
        return style == before.style && prefix == before.prefix && (!style || number == before.number + 1);
    }
};

// One entry of a number tree: the page index its range starts at and what
// the range's dictionary holds (its /St is written where `number` is not 1).
struct page_label_range {
    std::int64_t start = 0;
    page_label label;
};

// The indices at which a list of labels starts a new range: the first, and
// each whose label does not follow the one before.
std::vector<std::size_t> label_range_starts(const std::vector<page_label>& labels);

// Each source page's label, by page index; nullopt when the catalog has no
// /PageLabels. A page before the tree's first range shows its page number.
std::optional<std::vector<page_label>> read_page_labels(reader_state& state);

// The one writer of a /PageLabels value, "<</Nums [0 <</S /D>> ...]>>", from
// its ranges in ascending order: the style as a name (escaped where a byte
// needs it), a prefix of printable ASCII as a literal string and any other
// as a hexadecimal one.
pdf_object page_labels_tree(const std::vector<page_label_range>& ranges);

// The /PageLabels value of output pages whose labels are `labels`, one per
// page in order: a range for each run of labels that follow each other.
pdf_object page_labels_tree(const std::vector<page_label>& labels);

// The /PageLabels value for output pages that show the source pages
// `shown` in order (a page index, or -1 for an inserted page); nullopt when
// the source has no labels.
std::optional<pdf_object> carried_page_labels(reader_state& state, const std::vector<std::int64_t>& shown);

// One output page of a file made of several sources: page `page` (from 0)
// of source `source`.
struct labelled_page {
    std::size_t source = 0;
    std::int64_t page = 0;
};

// The same for output pages taken from several sources (combine, document
// pages), each source's labels as read_page_labels gives them (its carry
// plan asks): a page of a source without labels shows its page number
// there; nullopt when no source has labels.
std::optional<pdf_object> carried_page_labels(const std::vector<std::optional<std::vector<page_label>>>& read,
                                              const std::vector<labelled_page>& shown);

struct carry_context;

// The output's page labels: each output page keeps the label it had in its
// source (a page of a source without labels, its page number there). No
// labels when no source placed has any.
std::optional<std::int64_t> carry_page_labels(carry_context& context);

}  // namespace orvane::pdf
