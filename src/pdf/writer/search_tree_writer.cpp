/*
 * Builds a name or number tree from the bottom up as pairs stream in. Text gathers in the open
 * leaf, close_leaf turns a full one into an object through make_ and keeps its reference and end
 * keys, and finish stacks parents over those until one root can hold them. split_number_list sends
 * an existing flat list down the same path. Keys must arrive in order: add does not check them,
 * and /Limits are simply the first and last key of a leaf.
 */
#include "pdf/writer/search_tree_writer.h"

#include <optional>
#include <utility>

namespace orvane::pdf {

search_tree_writer::search_tree_writer(keyed keys, tree_node_maker make)
    : make_(std::move(make)), list_key_(keys == keyed::by_name ? "Names" : "Nums") {}

void search_tree_writer::add(std::string_view key, std::string_view value) {
    const std::size_t pair_size = key.size() + value.size() + 2;
    // A pair that would take a full leaf past its bytes begins the next:
    // one long pair still stands in a leaf of its own.
    if (leaf_count_ == leaf_pairs || (leaf_count_ > 0 && leaf_.size() + pair_size > leaf_bytes)) close_leaf();
    if (leaf_count_ == 0) first_.assign(key);
    last_.assign(key);
    if (leaf_count_ > 0) leaf_ += ' ';
    leaf_ += key;
    leaf_ += ' ';
    leaf_ += value;
    ++leaf_count_;
    ++pairs_;
}

void search_tree_writer::add(const pdf_object& key, const pdf_object& value) {
    std::string key_text, value_text;
    key.write_to(key_text);
    value.write_to(value_text);
    add(key_text, value_text);
}

std::size_t search_tree_writer::bytes() const {
    std::size_t held = sizeof *this + leaf_.capacity() + first_.capacity() + last_.capacity() +
                       leaves_.capacity() * sizeof(made_node);
    for (const made_node& leaf : leaves_) held += leaf.first.capacity() + leaf.last.capacity();
    return held;
}

void search_tree_writer::close_leaf() {
    std::string text = "<</Limits [";
    text += first_;
    text += ' ';
    text += last_;
    text += "] /";
    text += list_key_;
    text += " [";
    text += leaf_;
    text += "]>>";
    // first_ can be moved out because the next add, finding leaf_count_ at 0, sets it afresh.
    leaves_.push_back({make_(pdf_object::parse_owned_unread(std::move(text))), std::move(first_), last_});
    first_.clear();
    leaf_.clear();
    leaf_count_ = 0;
}

// With limits set, count must be at least 1 and the kids in key order, as the span is read from
// the first and last kid alone.
pdf_object search_tree_writer::node_of(const made_node* kids, std::size_t count, bool limits) const {
    std::string text = "<<";
    if (limits) {
        text += "/Limits [";
        text += kids[0].first;
        text += ' ';
        text += kids[count - 1].last;
        text += "] ";
    }
    text += "/Kids [";
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) text += ' ';
        kids[k].reference.write_to(text);
    }
    text += "]>>";
    return pdf_object::parse_owned_unread(std::move(text));
}

pdf_object search_tree_writer::finish() {
    // No leaf made yet means that all pairs, if any, are still in leaf_, which becomes the root
    // itself without a call to make_.
    if (leaves_.empty()) {
        std::string text = "<</";
        text += list_key_;
        text += " [";
        text += leaf_;
        text += "]>>";
        leaf_.clear();
        leaf_count_ = 0;
        return pdf_object::parse_owned_unread(std::move(text));
    }
    if (leaf_count_ > 0) close_leaf();
    // Each level above the leaves parts its nodes evenly among as few
    // parents as hold them, up to the root's kids.
    std::vector<made_node> level = std::move(leaves_);
    leaves_.clear();
    while (level.size() > node_kids) {
        const std::size_t parents = (level.size() + node_kids - 1) / node_kids;
        std::vector<made_node> above;
        above.reserve(parents);
        std::size_t from = 0;
        for (std::size_t p = 0; p < parents; ++p) {
            // The remainder goes one kid each to the first parents: 65 leaves under 2 parents
            // split 33 and 32, not 64 and 1.
            const std::size_t count = level.size() / parents + (p < level.size() % parents ? 1 : 0);
            above.push_back(
                {make_(node_of(&level[from], count, true)), level[from].first, level[from + count - 1].last});
            from += count;
        }
        level = std::move(above);
    }
    return node_of(level.data(), level.size(), false);
}

bool split_number_list(pdf_object& holder, std::string_view key, const tree_node_maker& make,
                       const std::function<bool()>& kept) {
    const pdf_object* tree = holder.get(key);
    if (!tree || !tree->is_dictionary() || tree->entries().size() != 1) return false;
    const pdf_object* list = tree->get("Nums");
    if (!list || !list->is_array()) return false;
    const std::vector<pdf_object>& items = list->items();
    // Keys and values alternate, so 64 pairs are 128 items and a list is parted from 130 items on.
    if (items.size() <= 2 * search_tree_writer::leaf_pairs || items.size() % 2 != 0) return false;
    // A list out of order would read otherwise once its pairs are parted.
    std::optional<std::int64_t> last;
    for (std::size_t k = 0; k < items.size(); k += 2) {
        const auto number = items[k].as_int();
        if (!number || (last && *number <= *last)) return false;
        last = number;
    }
    // Asked before the first call of make, so a refusal leaves no new objects behind.
    if (kept && kept()) return false;
    search_tree_writer written(search_tree_writer::keyed::by_number, make);
    for (std::size_t k = 0; k < items.size(); k += 2) written.add(items[k], items[k + 1]);
    // The entry is replaced last, since items refers into the old one until the final pair is
    // written.
    holder.set(key, written.finish());
    return true;
}

}  // namespace orvane::pdf
