// The annotations each page lists, read once from every page's /Annots.

#include "pdf/carry/annotation_listing.h"

#include <algorithm>
#include <utility>

#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_view.h"
#include "pdf/writer/copy_writer.h"

namespace orvane::pdf {

void annotation_listing::annotation_page_table::assign(std::vector<pair> found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const pair& a, const pair& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const pair& a, const pair& b) { return a.first == b.first; }),
                found.end());
    found.shrink_to_fit();
    pairs_ = std::move(found);
}

annotation_listing::annotation_page_table::const_iterator annotation_listing::annotation_page_table::find(
    std::int64_t annotation) const {
    const auto at = std::lower_bound(pairs_.begin(), pairs_.end(), annotation,
                                     [](const pair& a, std::int64_t n) { return a.first < n; });
    return at != pairs_.end() && at->first == annotation ? at : pairs_.end();
}

const annotation_listing::annotation_page_table& annotation_listing::annotation_pages() {
    if (annotation_pages_) return *annotation_pages_;
    annotation_pages_.emplace();
    annotation_items_.clear();
    annotation_in_place_.clear();
    annotation_starts_.assign(source_.state.pages.size() + 1, 0);
    // Listed first and put in the table at once: a long form's table is then
    // made at its size, not grown annotation by annotation.
    std::vector<std::pair<std::int64_t, std::int64_t>> found;
    for (std::size_t k = 0; k < source_.state.pages.size(); ++k) {
        annotation_starts_[k] = annotation_items_.size();
        // Read for this list alone, not kept: a long file's every page
        // held parsed would outweigh the file.
        const std::int64_t number = source_.state.pages[k].number;
        if (source_.object_text(number).empty()) continue;
        const auto array =
            page_view(source_.state, list_page{k, page_reading::apart}, source_.user).annotations();
        if (!array) continue;
        for (const pdf_object& item : array->items()) {
            if (item.is_reference()) {
                annotation_items_.push_back({item.ref_number(), item.ref_generation(), -1});
                found.emplace_back(item.ref_number(), static_cast<std::int64_t>(k));
                continue;
            }
            // An annotation written in place goes on one line, as the
            // array it joins is written; an item that is none stays out.
            auto carried = carried_annotation_item(item);
            if (!carried) continue;
            annotation_items_.push_back({0, 0, static_cast<std::int64_t>(annotation_in_place_.size())});
            annotation_in_place_.push_back(pdf_object::parse_owned(single_space(carried->source())));
        }
    }
    annotation_starts_[source_.state.pages.size()] = annotation_items_.size();
    // A file whose pages list none holds no start for each.
    if (annotation_items_.empty()) std::vector<std::size_t>().swap(annotation_starts_);
    // The first page that lists an annotation keeps it.
    annotation_pages_->assign(std::move(found));
    annotation_items_.shrink_to_fit();
    return *annotation_pages_;
}

std::span<const annotation_listing::annotation_item> annotation_listing::annotation_items(std::size_t page) {
    annotation_pages();
    if (page + 1 >= annotation_starts_.size()) return {};
    return std::span<const annotation_item>(annotation_items_)
        .subspan(annotation_starts_[page], annotation_starts_[page + 1] - annotation_starts_[page]);
}

pdf_object annotation_listing::item_value(const annotation_item& item) const {
    if (item.is_reference()) return pdf_object::reference_to(item.number, item.generation);
    return annotation_in_place_[static_cast<std::size_t>(item.in_place)];
}

}  // namespace orvane::pdf
