#include "pdf/carry/page_labels.h"

#include <algorithm>
#include <utility>

#include "pdf/object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/reader/tree_walk.h"

namespace orvane::pdf {

namespace {

// `key`'s value in `dictionary`, opened when it is a reference; null when
// absent. Read from the reader's cache.
const pdf_object& entry_of(reader_state& state, const pdf_object& dictionary, std::string_view key) {
    static const pdf_object none;
    const pdf_object* value = resolved_entry(state, dictionary, key);
    return value ? *value : none;
}

// The (page index, label dictionary) entries of a number tree's nodes, by
// the one tree walk. The dictionaries stay in the reader's cache or in the
// tree's values.
std::vector<std::pair<std::int64_t, const pdf_object*>> gather_entries(reader_state& state,
                                                                       const pdf_object& root) {
    std::vector<std::pair<std::int64_t, const pdf_object*>> entries;
    walk_tree(
        root, 0, [&](const pdf_object& item) { return &resolved(state, item); },
        [&](const pdf_object& node) -> const pdf_object& { return entry_of(state, node, "Kids"); },
        [&](const pdf_object& node, std::int64_t, const std::vector<pdf_object>&) {
            const std::vector<pdf_object>& items = entry_of(state, node, "Nums").items();
            for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
                const auto index = resolved(state, items[i]).as_int();
                if (!index || *index < 0) continue;
                entries.emplace_back(*index, &resolved(state, items[i + 1]));
            }
        });
    return entries;
}

page_label label_at(reader_state& state, const pdf_object& value) {
    page_label label;
    // A style is the name as it reads: "/#52" is /R.
    if (const pdf_object& style = entry_of(state, value, "S"); style.is_name())
        label.style = "/" + std::string(style.name_text());
    if (const pdf_object& prefix = entry_of(state, value, "P"); prefix.is_string())
        label.prefix = string_bytes(&prefix);
    if (const auto start = entry_of(state, value, "St").as_int()) label.number = *start;
    return label;
}

// A prefix as a string token: the literal a reader reads most plainly
// where every byte is printable ASCII, else its bytes in hexadecimal (a
// UTF-16 prefix, its byte order mark first).
pdf_object prefix_string(const std::string& bytes) {
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (plain) return pdf_object::string_of(bytes);
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return pdf_object::string_text(out + ">");
}

}  // namespace

std::vector<std::size_t> label_range_starts(const std::vector<page_label>& labels) {
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        if (k == 0 || !labels[k].follows(labels[k - 1])) starts.push_back(k);
    }
    return starts;
}

std::optional<std::vector<page_label>> read_page_labels(reader_state& state) {
    const pdf_object& catalog = catalog_object(state);
    const pdf_object* entry = catalog.get("PageLabels");
    if (!entry) return std::nullopt;
    const pdf_object& root = resolved(state, *entry);
    if (!root.is_dictionary()) return std::nullopt;
    std::vector<std::pair<std::int64_t, const pdf_object*>> entries = gather_entries(state, *entry);
    // A tree keeps its keys in order; one that does not is read as if it did,
    // the first of two entries for one page winning.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<page_label> labels(state.pages.size());
    std::size_t next = 0;
    std::optional<std::pair<std::int64_t, page_label>> range;  // start index, its label
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const auto index = static_cast<std::int64_t>(k);
        while (next < entries.size() && entries[next].first <= index) {
            if (next == 0 || entries[next - 1].first != entries[next].first)
                range = std::make_pair(entries[next].first, label_at(state, *entries[next].second));
            ++next;
        }
        if (!range) {
            labels[k].style = "/D";
            labels[k].number = index + 1;
            continue;
        }
        labels[k] = range->second;
        labels[k].number += index - range->first;
    }
    return labels;
}

pdf_object page_labels_tree(const std::vector<page_label_range>& ranges) {
    pdf_object nums = pdf_object::array(made_blanks::between, 2 * ranges.size());
    for (const page_label_range& range : ranges) {
        const page_label& label = range.label;
        pdf_object entry = pdf_object::dictionary(made_blanks::between);
        if (label.style) entry.add("S", pdf_object::name(std::string_view(*label.style).substr(1)));
        if (label.prefix) entry.add("P", prefix_string(*label.prefix));
        if (label.number != 1) entry.add("St", pdf_object::integer(label.number));
        nums.push_back(pdf_object::integer(range.start));
        nums.push_back(std::move(entry));
    }
    pdf_object value = pdf_object::dictionary(made_blanks::between);
    value.add("Nums", std::move(nums));
    return value;
}

pdf_object page_labels_tree(const std::vector<page_label>& labels) {
    std::vector<page_label_range> ranges;
    for (const std::size_t k : label_range_starts(labels)) {
        page_label label = labels[k];
        // A range without a style shows no number: its start says nothing.
        if (!label.style) label.number = 1;
        ranges.push_back({static_cast<std::int64_t>(k), std::move(label)});
    }
    return page_labels_tree(ranges);
}

std::optional<pdf_object> carried_page_labels(reader_state& state, const std::vector<std::int64_t>& shown) {
    const auto source = read_page_labels(state);
    if (!source) return std::nullopt;
    std::vector<page_label> labels;
    labels.reserve(shown.size());
    for (const std::int64_t k : shown) {
        if (k >= 0 && static_cast<std::size_t>(k) < source->size())
            labels.push_back((*source)[static_cast<std::size_t>(k)]);
        else
            labels.emplace_back();  // an inserted page: no style, no prefix
    }
    return page_labels_tree(labels);
}

std::optional<pdf_object> carried_page_labels(const std::vector<std::optional<std::vector<page_label>>>& read,
                                              const std::vector<labelled_page>& shown) {
    if (std::none_of(read.begin(), read.end(), [](const auto& labels) { return labels.has_value(); }))
        return std::nullopt;
    std::vector<page_label> labels;
    labels.reserve(shown.size());
    for (const labelled_page& at : shown) {
        const auto* list = at.source < read.size() && read[at.source] ? &*read[at.source] : nullptr;
        if (list && at.page >= 0 && static_cast<std::size_t>(at.page) < list->size()) {
            labels.push_back((*list)[static_cast<std::size_t>(at.page)]);
        } else {
            // A page without a label shows its page number.
            page_label number;
            number.style = "/D";
            number.number = at.page + 1;
            labels.push_back(std::move(number));
        }
    }
    return page_labels_tree(labels);
}

}  // namespace orvane::pdf
