#include "pdf/joined_copy.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "pdf/carried_object.h"
#include "pdf/field_view.h"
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
// (inputs + i, k), the k-th copy of input i's pages; the new page tree under
// key (2 * inputs, 0), for which number `alias` of each input (one above
// every object it holds) and, with a page plan, its old tree nodes stand.
class joined_server : public graft_server {
public:
    joined_server(std::vector<reader_state>& inputs, bool planned, base::user_port& user)
        : page_index(inputs.size()),
          old_root(inputs.size()),
          old_catalog(inputs.size()),
          inputs_(inputs),
          planned_(planned),
          user_(user) {}

    std::uint32_t copy_space(std::size_t input) const {
        return static_cast<std::uint32_t>(inputs_.size() + input);
    }
    graft_key new_tree() const { return {static_cast<std::uint32_t>(2 * inputs_.size()), 0}; }
    static std::int64_t alias(const reader_state& state) { return state.last_obj + 1; }
    // The k-th page placed again of `input`: its page index there.
    std::int64_t add_copy(std::size_t input, std::int64_t page) {
        copies_.resize(inputs_.size());
        copies_[input].push_back(page);
        return static_cast<std::int64_t>(copies_[input].size() - 1);
    }

    served_object serve(graft_key key) override {
        current_.reset();
        if (key.source >= inputs_.size()) {
            const std::size_t i = key.source - inputs_.size();
            return serve_page(i, copies_[i][static_cast<std::size_t>(key.number)]);
        }
        const std::size_t i = key.source;
        const std::int64_t n = key.number;
        reader_state& state = inputs_[i];
        // The old tree is gone: a placed page names the new one (through its
        // old root's number, which stands for it) and takes what it inherited
        // as its own.
        if (planned_ && page_index[i].count(n)) return serve_page(i, n);
        const std::string_view text = get_object(state, n, user_);
        if (text.empty()) return served_object::nothing();
        current_.emplace(text);
        carried_object& object = *current_;
        if (n == old_catalog[i] || (!planned_ && n == old_root[i])) {
            object.value().set(n == old_catalog[i] ? "Pages" : "Parent",
                               pdf_object::reference_to(alias(state)));
            object.mark_edited();
        }
        // A form whose /Fields is no array lists the fields its pages hold.
        if (n == old_catalog[i]) {
            bool changed = false;
            form_object_ = mend_catalog_form(state, object.value(), changed);
        } else if (i == 0 && n == form_object_ && mend_form_fields(state, object.value())) {
            object.mark_edited();
        }
        // A page or tree node carried as it stands takes its turn as a whole
        // number.
        make_turn_whole(state, object);
        return served(object, i);
    }

    std::optional<graft_key> target(std::uint32_t source, std::int64_t number,
                                    std::int64_t generation) override {
        reader_state& state = inputs_[source];
        if (number == alias(state)) return new_tree();
        if (!names_current_object(state, number, generation)) return std::nullopt;
        // The other inputs' catalogs are not copied.
        if (number == old_catalog[source] && source > 0) return std::nullopt;
        if (planned_ && !page_index[source].count(number) && is_tree_node(state, number)) return new_tree();
        return graft_key{source, number};
    }

    std::vector<std::unordered_map<std::int64_t, std::size_t>> page_index;
    std::vector<std::int64_t> old_root, old_catalog;

private:
    bool is_tree_node(reader_state& state, std::int64_t n) {
        if (n == old_root[&state - inputs_.data()]) return true;
        const std::string_view text = find_object(state, n);
        // A name may be written with escapes ("/P#61ges").
        if (text.find("Pages") == std::string_view::npos && text.find('#') == std::string_view::npos) return false;
        pdf_object own;
        const pdf_object* type = object_once(state, n, text, own).get("Type");
        return type && type->is_name("Pages");
    }

    served_object serve_page(std::size_t i, std::int64_t n) {
        reader_state& state = inputs_[i];
        page_rewrite_input input;
        input.parent = old_root[i];  // stands for the new tree
        input.inherited = reader_attributes(state, user_);
        input.page = n;
        auto parts = rewritten_page_object(state, n, input, page_object_form::parent_only, user_);
        if (!parts) return served_object::nothing();
        current_.emplace(find_object(state, n), std::move(*parts), true);
        return served(*current_, i);
    }

    served_object served(const carried_object& object, std::size_t i) {
        return served_object::of(object, static_cast<std::uint32_t>(i), &inputs_[i].mb);
    }

    std::vector<reader_state>& inputs_;
    bool planned_;
    base::user_port& user_;
    std::vector<std::vector<std::int64_t>> copies_;
    std::optional<carried_object> current_;
    std::int64_t form_object_ = 0;  // the first input's form, when an object of its own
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

    joined_server from(inputs, planned, user);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        reader_state& state = inputs[i];
        from.old_root[i] = leading(state.pages_object);
        from.old_catalog[i] = leading(state.root_object);
        for (std::size_t k = 0; k < state.pages.size(); ++k)
            from.page_index[i].emplace(state.pages[k].number, k);
    }
    if (find_object(inputs[0], from.old_catalog[0]).empty()) return fail("Not a valid PDF.");
    // What is written is what the first input's catalog and the new page
    // tree reach, numbered in that order.
    const reference catalog = out.graft({0, from.old_catalog[0]});
    const reference root = out.reserve();
    out.bind(from.new_tree(), root);
    std::vector<reference> kids;
    std::int64_t count = 0;
    if (!planned) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (find_object(inputs[i], from.old_root[i]).empty()) continue;
            kids.push_back(out.graft({static_cast<std::uint32_t>(i), from.old_root[i]}));
            count += static_cast<std::int64_t>(inputs[i].pages.size());
        }
    } else {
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
    }
    out.write_grafts(from);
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
