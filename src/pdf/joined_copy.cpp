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

// The object text under `number`: references before the stream data
// renumbered through `map`; one whose target is not written becomes null.
std::string renumbered(std::string_view text, std::int64_t number,
                       const std::function<std::optional<std::int64_t>(std::int64_t)>& map) {
    const auto header = read_object_header(text, skip_white_space(text, 0));
    if (!header) return {};
    std::size_t head_end = text.size();
    if (const auto data = find_stream_data(text)) head_end = data->keyword;
    const std::string_view head = text.substr(header->body, head_end - header->body);
    std::string out = std::to_string(number) + " " + std::to_string(header->generation) + " obj";
    std::size_t copied = 0;
    for_each_reference_at(head, [&](std::int64_t n, std::size_t start, std::size_t end) {
        out.append(head.substr(copied, start - copied));
        if (const auto to = map(n)) {
            out += std::to_string(*to);
            copied = end;
        } else {
            // The whole reference goes: up to and including its "R".
            std::size_t r = head.find('R', end);
            out += "null";
            copied = r == std::string_view::npos ? head.size() : r + 1;
        }
    });
    out.append(head.substr(copied));
    out.append(text.substr(head_end));
    return out;
}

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

    std::vector<std::int64_t> base(inputs.size(), 0);
    std::int64_t next = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        base[i] = next;
        next += inputs[i].last_obj;
    }
    const std::int64_t root = ++next;
    const bool planned = plan.has_value();

    base::atomic_output file(pdf_out);
    if (!file.ok())
        return fail(base::io_error_message("Unable to create " + pdf_out.filename().string(), file.status()));
    pdf_output out(file);
    output_version version;
    for (reader_state& input : inputs) version.add_input(input.mb.view(), catalog_object(input));
    file.write(version.header() + "\r");

    std::vector<reference> kids;
    std::int64_t count = 0;
    std::int64_t catalog = 0;
    // What is written of each input, decided before any reference is
    // renumbered, so a reference to an object left out becomes null.
    std::vector<std::unordered_set<std::int64_t>> written(inputs.size()), tree_nodes(inputs.size());
    const auto map_for = [&](std::size_t i) {
        return [&, i](std::int64_t n) -> std::optional<std::int64_t> {
            if (planned && tree_nodes[i].count(n)) return root;
            if (written[i].count(n)) return base[i] + n;
            return std::nullopt;
        };
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        reader_state& state = inputs[i];
        const std::int64_t old_root = leading(state.pages_object);
        const std::int64_t old_catalog = leading(state.root_object);
        std::unordered_map<std::int64_t, std::size_t> page_index;
        for (std::size_t k = 0; k < state.pages.size(); ++k) page_index.emplace(state.pages[k].number, k);

        for (std::size_t e = 0; e < state.entries.size(); ++e) {
            const xref_entry& entry = state.entries[e];
            if (entry.type == 'f' || entry.number <= 0) continue;
            if (const auto it = state.index.find(entry.number); it == state.index.end() || it->second != e)
                continue;
            const std::string_view text = get_object(state, entry.number, user);
            if (text.empty()) continue;
            pdf_object own;
            const pdf_object& value = object_once(state, entry.number, text, own);
            const pdf_object* type = value.get("Type");
            if (type && (type->is_name("XRef") || type->is_name("ObjStm"))) continue;
            if (value.has("Linearized")) continue;
            if (entry.number == old_catalog && i > 0) continue;
            if (type && type->is_name("Pages")) {
                tree_nodes[i].insert(entry.number);
                if (planned) continue;
            }
            written[i].insert(entry.number);
        }
        const std::int64_t b = base[i];
        const auto map = map_for(i);
        const page_attribute_lookup inherited = reader_attributes(state, user);

        for (std::size_t e = 0; e < state.entries.size(); ++e) {
            const xref_entry& entry = state.entries[e];
            const std::int64_t n = entry.number;
            if (!written[i].count(n)) continue;
            if (const auto it = state.index.find(n); it == state.index.end() || it->second != e) continue;
            std::string_view text = get_object(state, n, user);
            // A page or tree node carried as it stands takes its turn as a
            // whole number.
            const std::optional<std::string> whole = with_whole_turn(state, n, text);
            if (whole) text = *whole;
            std::string rewritten;
            if (planned && page_index.count(n)) {
                // The old tree is gone: the page names the new one (through
                // its old root's number, which maps there) and takes what
                // it inherited as its own.
                page_rewrite_input input;
                input.parent = old_root;
                input.inherited = inherited;
                input.page = n;
                rewritten = renumbered(new_object(text, input, page_object_form::parent_only), b + n, map);
            } else {
                rewritten = renumbered(text, b + n, map);
            }
            if (rewritten.empty()) continue;
            if (n == old_catalog && i == 0) {
                catalog = b + n;
                rewritten =
                    with_entry(rewritten, "Pages", pdf_object::reference_to(root), blanks_after::dropped);
            } else if (!planned && n == old_root) {
                rewritten =
                    with_entry(rewritten, "Parent", pdf_object::reference_to(root), blanks_after::dropped);
            }
            const auto header = read_object_header(rewritten, 0);
            out.write_object(b + n, rewritten, header ? header->generation : 0);
            if (!file.ok()) break;
        }
        if (!planned) {
            kids.push_back({b + old_root, 0});
            count += static_cast<std::int64_t>(state.pages.size());
        }
    }
    if (catalog == 0) return fail("Not a valid PDF.");

    if (planned) {
        std::vector<std::unordered_set<std::size_t>> placed(inputs.size());
        for (const auto& p : *plan) {
            reader_state& state = inputs[p.input];
            if (p.page >= state.pages.size())
                return fail("Page " + std::to_string(p.page + 1) + " is out of range.");
            const std::int64_t n = state.pages[p.page].number;
            ++count;
            if (placed[p.input].insert(p.page).second) {
                kids.push_back({base[p.input] + n, 0});
                continue;
            }
            // One object cannot stand twice in the tree: a copy of the page
            // as written, under a number of its own.
            const std::int64_t copy = ++next;
            page_rewrite_input input;
            input.parent = leading(state.pages_object);  // maps to the new tree
            input.inherited = reader_attributes(state, user);
            input.page = n;
            const std::string page =
                new_object(get_object(state, n, user), input, page_object_form::parent_only);
            out.write_object(copy, renumbered(page, copy, map_for(p.input)));
            kids.push_back({copy, 0});
        }
    }
    out.add_page_tree({root, 0}, kids, count);
    if (file.ok()) {
        if (auto message = out.close({catalog, 0})) return fail(*message);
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
