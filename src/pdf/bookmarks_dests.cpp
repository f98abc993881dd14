// Named destinations (get_dests): the /Dests name tree under the catalog's
// /Names, and the older /Dests dictionary of the catalog.

#include <climits>
#include <unordered_set>

#include "base/limits.h"
#include "pdf/bookmarks.h"
#include "pdf/destination_value.h"
#include "pdf/lexer.h"
#include "pdf/object_lookup.h"

namespace orvane::pdf {

namespace {

// A value that is a reference is replaced by the referenced object's value;
// an inline value stays as it is.
std::string direct_value(reader_state& state, std::string_view value, base::user_port& user) {
    if (const auto ref = as_reference(value))
        return std::string(object_value(get_object(state, ref->number, user)));
    return std::string(value);
}

bool is_string_token(std::string_view item) {
    return !item.empty() && (item.front() == '(' || (item.front() == '<' && item.substr(0, 2) != "<<"));
}

}  // namespace

void carry_over::add_dest(std::string name, std::string reference) {
    dest_index_.emplace(name, dest_names.size());
    dest_names.push_back(std::move(name));
    dest_objects.push_back(std::move(reference));
}

void carry_over::read_name_tree(std::string_view root, bool progress_bar) {
    // Leaves in left-to-right order: a depth-first walk with its own stack.
    // A node met a second time (a cycle, or a node listed twice) is passed
    // over, and nodes deeper than any real tree are not followed.
    std::vector<std::string> leaves;
    std::unordered_set<std::int64_t> visited;
    struct pending {
        std::string value;
        int depth;
    };
    std::vector<pending> stack{{std::string(root), 0}};
    while (!stack.empty()) {
        pending node = std::move(stack.back());
        stack.pop_back();
        std::string text;
        if (const auto ref = as_reference(node.value)) {
            if (!visited.insert(ref->number).second) continue;
            text = std::string(get_object(state_, ref->number, user_));
        } else {
            text = std::move(node.value);
        }
        if (text.empty()) continue;
        const std::string kids = direct_value(state_, dict_value(text, "Kids").value_or(""), user_);
        const std::vector<std::string_view> items = array_items(kids);
        if (items.empty()) {
            // A node without kids is a leaf; so is a root that holds /Names itself.
            leaves.push_back(std::move(text));
            continue;
        }
        if (node.depth >= base::limits::max_tree_depth) continue;
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            stack.push_back({std::string(*it), node.depth + 1});
    }

    if (progress_bar) {
        const std::size_t top = leaves.empty() ? 0 : leaves.size() - 1;
        user_.set_progress_maximum(top > INT_MAX ? INT_MAX : static_cast<int>(top));
        user_.set_progress_value(0);
        user_.set_progress_visible(true);
        user_.repaint();
    }
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        if (progress_bar && i % 50 == 0 && i <= INT_MAX) {
            user_.set_progress_value(static_cast<int>(i));
            user_.repaint();
        }
        const std::string names = direct_value(state_, dict_value(leaves[i], "Names").value_or(""), user_);
        const std::vector<std::string_view> items = array_items(names);
        for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
            if (!is_string_token(items[k])) continue;
            // The table holds references to destination objects only. A
            // destination written in place in the leaf follows its page when
            // the leaf itself is copied (new_object), and an outline item or
            // link that names it keeps the name.
            const auto ref = as_reference(items[k + 1]);
            if (!ref) continue;
            add_dest(destination_name_key(items[k]), std::to_string(ref->number) + " 0 R");
        }
    }
}

void carry_over::read_old_dests(std::string_view dests) {
    // The older form: a dictionary whose keys are the names (/chap1).
    const std::string dict = direct_value(state_, dests, user_);
    if (dict.size() < 2 || dict.compare(0, 2, "<<") != 0) return;
    value_reader values(dict);
    std::size_t j = 2;
    while (true) {
        j = skip_white_space(dict, j);
        if (j >= dict.size() || dict.compare(j, 2, ">>") == 0 || dict[j] != '/') return;
        std::size_t name_end = j + 1;
        while (name_end < dict.size() && !is_pdf_white_space(static_cast<unsigned char>(dict[name_end])) &&
               !is_pdf_delimiter(static_cast<unsigned char>(dict[name_end])))
            ++name_end;
        const std::size_t v = skip_white_space(dict, name_end);
        const std::size_t v_end = values.value_end(v);
        if (v_end <= v) return;
        if (const auto ref = as_reference(std::string_view(dict).substr(v, v_end - v)))
            add_dest(destination_name_key(std::string_view(dict).substr(j, name_end - j)),
                     std::to_string(ref->number) + " 0 R");
        j = v_end;
    }
}

void carry_over::get_dests(bool progress_bar) {
    dest_names.clear();
    dest_objects.clear();
    dest_index_.clear();
    const std::string_view catalog = state_.root_object;
    std::string tree_root;
    if (const auto names = dict_value(catalog, "Names")) {
        const std::string names_dict = direct_value(state_, *names, user_);
        tree_root = std::string(dict_value(names_dict, "Dests").value_or(""));
    }
    user_.set_caption("Reading Destinations");
    user_.repaint();
    if (!tree_root.empty()) {
        read_name_tree(tree_root, progress_bar);
    } else if (progress_bar) {
        user_.set_progress_maximum(0);
        user_.set_progress_value(0);
        user_.set_progress_visible(true);
        user_.repaint();
    }
    if (const auto old = dict_value(catalog, "Dests")) read_old_dests(*old);
}

}  // namespace orvane::pdf
