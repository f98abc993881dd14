#include "pdf/joined_copy.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/pdf_version.h"

namespace orvane::pdf {

namespace {

std::int64_t leading(std::string_view text) {
    const std::size_t start = skip_white_space(text, 0);
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return as_integer(text.substr(start, end - start)).value_or(0);
}

// Serves the output's graft map: input i's objects under key (i, n), with
// their references in i's numbers; a page placed again under key
// (inputs + i, k), the k-th copy of input i's pages. Number `alias` of each
// input (one above every object it holds) stands for the new page tree.
class joined_server : public graft_server {
public:
    joined_server(std::vector<reader_state>& inputs, bool planned, base::user_port& user)
        : written(inputs.size()), tree_nodes(inputs.size()), page_index(inputs.size()), old_root(inputs.size()),
          old_catalog(inputs.size()), inputs_(inputs), planned_(planned), user_(user) {}

    std::uint32_t copy_space(std::size_t input) const {
        return static_cast<std::uint32_t>(inputs_.size() + input);
    }
    static std::int64_t alias(const reader_state& state) { return state.last_obj + 1; }
    // The k-th page placed again of `input`: its page index there.
    std::int64_t add_copy(std::size_t input, std::int64_t page) {
        copies_.resize(inputs_.size());
        copies_[input].push_back(page);
        return static_cast<std::int64_t>(copies_[input].size() - 1);
    }

    graft_text serve(graft_key key, std::string& room) override {
        if (key.source >= inputs_.size()) {
            const std::size_t i = key.source - inputs_.size();
            reader_state& state = inputs_[i];
            const std::int64_t n = copies_[i][static_cast<std::size_t>(key.number)];
            room = new_object(state, n, rewrite(i, n), page_object_form::parent_only, user_);
            return {room, std::nullopt, static_cast<std::uint32_t>(i), nullptr};
        }
        const std::size_t i = key.source;
        const std::int64_t n = key.number;
        reader_state& state = inputs_[i];
        graft_text text{get_object(state, n, user_), std::nullopt, key.source, &state.mb};
        if (planned_ && page_index[i].count(n)) {
            // The old tree is gone: the page names the new one (through its
            // old root's number, which stands for it) and takes what it
            // inherited as its own.
            room = new_object(state, n, rewrite(i, n), page_object_form::parent_only, user_);
            text.text = room;
            text.file = nullptr;
            return text;
        }
        if ((n == old_catalog[i] && i == 0) || (!planned_ && n == old_root[i])) {
            object_text_parts parts = cached_parts(state, n, text.text);
            make_turn_whole(state, parts.value);
            parts.value.set(n == old_catalog[i] ? "Pages" : "Parent", pdf_object::reference_to(alias(state)));
            std::string edited = parts.write();
            room = std::move(edited);
            text.text = room;
            text.file = nullptr;
            return text;
        }
        // A page or tree node carried as it stands takes its turn as a whole
        // number.
        if (auto whole = with_whole_turn(state, n, text.text)) {
            room = std::move(*whole);
            text.text = room;
            text.file = nullptr;
        }
        return text;
    }

    std::optional<graft_key> target(std::uint32_t source, std::int64_t number) override {
        const reader_state& state = inputs_[source];
        if (written[source].count(number) || (planned_ && tree_nodes[source].count(number)) ||
            number == alias(state))
            return graft_key{source, number};
        return std::nullopt;
    }

    std::vector<std::unordered_set<std::int64_t>> written, tree_nodes;
    std::vector<std::unordered_map<std::int64_t, std::size_t>> page_index;
    std::vector<std::int64_t> old_root, old_catalog;

private:
    page_rewrite_input rewrite(std::size_t i, std::int64_t n) {
        page_rewrite_input input;
        input.parent = old_root[i];  // stands for the new tree
        input.inherited = reader_attributes(inputs_[i], user_);
        input.page = n;
        return input;
    }

    std::vector<reader_state>& inputs_;
    bool planned_;
    base::user_port& user_;
    std::vector<std::vector<std::int64_t>> copies_;
};

}  // namespace

copy_result write_joined_copy(const std::filesystem::path& pdf_out, std::vector<reader_state>& inputs,
                              const std::optional<std::vector<joined_page>>& plan, base::user_port& user) {
    copy_result result;
    auto fail = [&](std::string message) {
        user.message(message);
        result.error = std::move(message);
        return result;
    };
    if (inputs.empty()) return fail("There is no file to combine.");

    const bool planned = plan.has_value();

    base::atomic_output file(pdf_out);
    if (!file.ok())
        return fail(base::io_error_message("Unable to create " + pdf_out.filename().string(), file.status()));
    pdf_output out(file);
    output_version version;
    for (reader_state& input : inputs) version.add_input(input.mb.view(), catalog_object(input));
    file.write(version.header() + "\r");

    // What is written of each input is decided before any reference is
    // mapped, so a reference to an object left out becomes null; the
    // objects are numbered in the order the inputs list them.
    joined_server from(inputs, planned, user);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        reader_state& state = inputs[i];
        from.old_root[i] = leading(state.pages_object);
        from.old_catalog[i] = leading(state.root_object);
        for (std::size_t k = 0; k < state.pages.size(); ++k) from.page_index[i].emplace(state.pages[k].number, k);
        for (std::size_t e = 0; e < state.entries.size(); ++e) {
            if (!live_row(state, e)) continue;
            const xref_entry& entry = state.entries[e];
            const std::string_view text = get_object(state, entry.number, user);
            if (text.empty()) continue;
            pdf_object own;
            const pdf_object& value = object_once(state, entry.number, text, own);
            const pdf_object* type = value.get("Type");
            if (type && (type->is_name("XRef") || type->is_name("ObjStm"))) continue;
            if (value.has("Linearized")) continue;
            if (entry.number == from.old_catalog[i] && i > 0) continue;
            if (type && type->is_name("Pages")) {
                from.tree_nodes[i].insert(entry.number);
                if (planned) continue;
            }
            from.written[i].insert(entry.number);
            out.graft({static_cast<std::uint32_t>(i), entry.number});
        }
    }
    if (from.written[0].count(from.old_catalog[0]) == 0) return fail("Not a valid PDF.");
    const reference catalog = out.graft({0, from.old_catalog[0]});
    const reference root = out.reserve();
    std::vector<reference> kids;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        out.bind({static_cast<std::uint32_t>(i), joined_server::alias(inputs[i])}, root);
        if (planned) {
            for (const std::int64_t node : from.tree_nodes[i]) out.bind({static_cast<std::uint32_t>(i), node}, root);
        } else if (const auto kid = out.grafted({static_cast<std::uint32_t>(i), from.old_root[i]})) {
            kids.push_back(*kid);
            count += static_cast<std::int64_t>(inputs[i].pages.size());
        }
    }
    out.write_grafts(from);

    if (planned) {
        std::vector<std::unordered_set<std::size_t>> placed(inputs.size());
        for (const auto& p : *plan) {
            reader_state& state = inputs[p.input];
            if (p.page >= state.pages.size())
                return fail("Page " + std::to_string(p.page + 1) + " is out of range.");
            const std::int64_t n = state.pages[p.page].number;
            ++count;
            if (placed[p.input].insert(p.page).second) {
                kids.push_back(out.graft({static_cast<std::uint32_t>(p.input), n}));
                continue;
            }
            // One object cannot stand twice in the tree: a copy of the page
            // as written, under a number of its own.
            kids.push_back(out.graft({from.copy_space(p.input), from.add_copy(p.input, n)}));
        }
        out.write_grafts(from);
    }
    out.add_page_tree(root, kids, count);
    if (file.ok()) {
        if (auto message = out.close(catalog)) return fail(*message);
    }
    const std::int64_t size = file.position();
    const base::io_status committed = file.commit();
    if (!committed.ok)
        return fail(
            base::output_error_message("Unable to write " + pdf_out.filename().string(), pdf_out, committed));
    result.written = true;
    result.size = size;
    return result;
}

}  // namespace orvane::pdf
