#include "pdf/reader/page_tree_loops.h"

#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

bool drop_kids(reader_state& state, pdf_object& node, const std::vector<std::size_t>& positions) {
    const pdf_object* kids = node.get("Kids");
    if (!kids || positions.empty()) return false;
    const pdf_object& list = resolved(state, *kids);
    if (!list.is_array()) return false;
    // Written in the node itself: an array of its own that another node
    // names is left as it stands.
    pdf_object kept = pdf_object::array(made_blanks::between, list.items().size());
    std::size_t p = 0;
    for (std::size_t k = 0; k < list.items().size(); ++k) {
        if (p < positions.size() && positions[p] == k) {
            ++p;
            continue;
        }
        kept.push_back(list.items()[k]);
    }
    node.set("Kids", std::move(kept));
    return true;
}

}  // namespace orvane::pdf
