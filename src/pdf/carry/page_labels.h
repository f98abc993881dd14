#pragma once
// Page labels (the catalog's /PageLabels number tree) carried onto an output
// whose pages are the source's in another order, repeated or with pages
// inserted: every page from the source keeps the label it had, and an
// inserted page takes an empty label rather than the next page's. Copying
// the tree word for word would shift every label after the first change.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ports.h"
#include "pdf/object.h"
#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// One page's label: its style (a name, "/r"; none for the prefix alone), its
// prefix's bytes and its number.
struct page_label {
    std::optional<std::string> style;
    std::optional<std::string> prefix;
    long long number = 1;

    // Whether this label is the one that follows `before` in one range.
    bool follows(const page_label& before) const {
        return style == before.style && prefix == before.prefix && (!style || number == before.number + 1);
    }
};

// The indices at which a list of labels starts a new range: the first, and
// each whose label does not follow the one before.
std::vector<std::size_t> label_range_starts(const std::vector<page_label>& labels);

// Each source page's label, by page index; nullopt when the catalog has no
// /PageLabels. A page before the tree's first range shows its page number.
std::optional<std::vector<page_label>> read_page_labels(reader_state& state);

// The /PageLabels value ("<</Nums [0 <</S /D>> ...]>>") for output pages
// that show the source pages `shown` in order (a page index, or -1 for an
// inserted page); nullopt when the source has no labels.
std::optional<pdf_object> carried_page_labels(reader_state& state, const std::vector<std::int64_t>& shown);

}  // namespace orvane::pdf
