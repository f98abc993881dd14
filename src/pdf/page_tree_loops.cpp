#include "pdf/page_tree_loops.h"

#include <unordered_set>

#include "base/limits.h"
#include "pdf/object_cache.h"

namespace orvane::pdf {

namespace {

// The kids of node `n` by number (0 where a kid is no reference).
std::vector<std::int64_t> kid_numbers(reader_state& state, std::int64_t n) {
    std::vector<std::int64_t> numbers;
    const pdf_object* kids = resolved_entry(state, cached_object(state, n), "Kids");
    if (!kids || !kids->is_array()) return numbers;
    numbers.reserve(kids->items().size());
    for (const pdf_object& kid : kids->items()) numbers.push_back(kid.is_reference() ? kid.ref_number() : 0);
    return numbers;
}

}  // namespace

looping_kids kids_that_loop(reader_state& state, const std::function<bool(std::int64_t)>& is_node) {
    looping_kids loops;
    const pdf_object* root = catalog_object(state).get("Pages");
    if (!root || !root->is_reference() || !is_node(root->ref_number())) return loops;
    struct frame {
        std::int64_t node;
        std::vector<std::int64_t> kids;
        std::size_t next = 0;
    };
    // Walked without recursion, as a damaged tree may be deep: the nodes on
    // the path down to the one walked, and those walked whole.
    std::vector<frame> path;
    std::unordered_set<std::int64_t> on_path, walked;
    path.push_back({root->ref_number(), kid_numbers(state, root->ref_number())});
    on_path.insert(root->ref_number());
    while (!path.empty()) {
        frame& top = path.back();
        if (top.next == top.kids.size()) {
            on_path.erase(top.node);
            walked.insert(top.node);
            path.pop_back();
            continue;
        }
        // `top` is not read once a kid's frame is pushed after it.
        const std::size_t at = top.next++;
        const std::int64_t kid = top.kids[at];
        if (kid <= 0 || !is_node(kid)) continue;
        if (on_path.count(kid) != 0) {
            loops[top.node].push_back(at);
            continue;
        }
        if (walked.count(kid) != 0 || path.size() > static_cast<std::size_t>(base::limits::max_tree_depth))
            continue;
        on_path.insert(kid);
        path.push_back({kid, kid_numbers(state, kid)});
    }
    return loops;
}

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
