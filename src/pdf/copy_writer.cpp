#include "pdf/copy_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "base/file_io.h"
#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"

namespace orvane::pdf {

namespace {

constexpr char cr = '\r';
// The progress bar moves every this many index entries.
constexpr std::size_t progress_interval = 50;

std::optional<std::int64_t> leading_number(std::string_view text) {
    const std::size_t start = skip_white_space(text, 0);
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return as_integer(text.substr(start, end - start));
}

// A cross-reference stream or a linearization dictionary describes the
// source's byte layout; a copy in the output would mislead a reader that
// rebuilds a damaged table by scanning, or that trusts a /Linearized
// dictionary near the start of the file.
bool describes_source_layout(std::string_view text) {
    const auto type = dict_value(text, "Type");
    return (type && *type == "/XRef") || dict_value(text, "Linearized").has_value();
}

std::string ten_digits(std::int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%010lld", static_cast<long long>(value));
    return buffer;
}

std::string five_digits(std::int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%05lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

void pdf_output::register_object(std::int64_t number, std::int64_t generation) {
    entries_.push_back({number, generation, file_.position()});
}

void pdf_output::write_object(std::int64_t number, std::string_view text, std::int64_t generation) {
    register_object(number, generation);
    file_.write(text);
    file_.write(std::string_view(&cr, 1));
}

std::string trailer_root(std::string_view trailer) {
    const std::size_t at = trailer.find("/Root");
    if (at == std::string_view::npos) return {};
    std::size_t end = at + 5;
    while (end < trailer.size() && trailer[end] != '/' && trailer[end] != '>') ++end;
    return single_space(trailer.substr(at + 5, end - at - 5));
}

std::optional<std::string> write_closing(base::atomic_output& file, std::vector<pdf_output::entry> entries,
                                         std::string_view root_reference) {
    std::sort(entries.begin(), entries.end(),
              [](const pdf_output::entry& a, const pdf_output::entry& b) { return a.number < b.number; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].number <= 0 || (i > 0 && entries[i].number == entries[i - 1].number)) {
            return "Object " + std::to_string(entries[i].number) + " was written twice.";
        }
    }
    const std::int64_t highest = entries.empty() ? 0 : entries.back().number;
    if (highest > base::limits::max_output_object_number) {
        return "Object number " + std::to_string(highest) + " is too large for the output file.";
    }
    const std::int64_t size = highest + 1;
    const std::int64_t xref_offset = file.position();
    file.write("xref\r0 " + std::to_string(size) + "\n");

    std::string chunk;
    chunk.reserve(20 * 4096);
    chunk += "0000000000 65535 f \r";
    std::size_t c = 0;
    for (std::int64_t k = 1; k <= highest; ++k) {
        if (c < entries.size() && entries[c].number == k) {
            const auto& e = entries[c++];
            // Generations above five digits cannot be listed; such a header
            // is no valid PDF object and the reader never hands one over.
            chunk += ten_digits(e.offset) + ' ' + five_digits(std::clamp<std::int64_t>(e.generation, 0, 65535)) +
                     " n \r";
        } else {
            chunk += "0000000000 00000 f \r";
        }
        if (chunk.size() >= 20 * 4096) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    file.write("trailer\r<</Size " + std::to_string(size) + " /Root " + std::string(root_reference) +
               ">>\rstartxref\r" + std::to_string(xref_offset) + "\r%%EOF");
    return std::nullopt;
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const page_attribute_lookup& inherited,
                       const tool_phase& phase, base::user_port& user, bool& filter_warning) {
    copy_result result;
    auto fail = [&](std::string message) {
        user.message(message);
        result.error = std::move(message);
        return result;
    };

    base::atomic_output file(pdf_out);
    if (!file.ok()) {
        return fail(base::io_error_message("Unable to create " + pdf_out.filename().string(), file.status()));
    }
    pdf_output out(file);
    file.write("%PDF-1.4\r");

    std::string root_reference = trailer_root(state.trailer_object);
    std::optional<std::int64_t> catalog = leading_number(state.root_object);
    if (!catalog) {
        if (const auto ref = as_reference(root_reference)) catalog = ref->number;
    }
    if (root_reference.empty() && catalog) root_reference = std::to_string(*catalog) + " 0 R";

    std::unordered_map<std::int64_t, std::size_t> page_index;
    page_index.reserve(state.pages.size());
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        if (const auto n = leading_number(state.pages[i])) page_index.emplace(*n, i);
    }
    std::unordered_set<std::int64_t> content_streams;
    if (options.pages == page_handling::form_object && options.leave_out_content_streams) {
        content_streams.insert(state.cstream.begin(), state.cstream.end());
    }

    std::vector<form_geometry> forms(state.pages.size());
    std::vector<bool> page_written(state.pages.size(), false);
    form_geometry last_form;
    const std::int64_t page_tree = state.last_obj + options.catalog.page_tree_offset;

    user.set_caption("Writing Objects");
    user.repaint();
    user.set_progress_value(0);
    user.set_progress_maximum(state.entries.empty() ? 0 : static_cast<int>(std::min<std::size_t>(
                                                              state.entries.size() - 1, INT32_MAX)));

    for (std::size_t i = 0; i < state.entries.size(); ++i) {
        if (i % progress_interval == 0) {
            user.set_progress_value(static_cast<int>(std::min<std::size_t>(i, INT32_MAX)));
            user.repaint();
        }
        const xref_entry& entry = state.entries[i];
        if (entry.type == 'f' || entry.number <= 0) continue;
        // An older section's row for a number a newer section holds.
        if (const auto it = state.index.find(entry.number); it == state.index.end() || it->second != i) continue;
        const std::int64_t n = entry.number;

        if (catalog && n == *catalog) {
            const std::string text = new_root(state, n, options.catalog, options.ignore_bookmarks, user);
            if (text.empty()) continue;
            const auto header = read_object_header(text, skip_white_space(text, 0));
            out.write_object(n, text, header ? header->generation : 0);
            continue;
        }

        if (const auto page = page_index.find(n); page != page_index.end()) {
            const std::size_t p = page->second;
            if (options.keep_page && !options.keep_page(p)) continue;
            if (options.keep_object && !options.keep_object(n)) continue;
            if (options.pages == page_handling::form_object) {
                form_result form = newc_xobj(state, n, p, inherited, options.forms, user, filter_warning);
                if (!form.ok) return fail(form.error);
                out.write_object(n, form.text);
                forms[p] = form.geometry;
                last_form = form.geometry;
                page_written[p] = true;
                continue;
            }
            const std::string_view source = get_object(state, n, user);
            if (source.empty()) continue;
            const auto header = read_object_header(source, 0);
            const std::int64_t generation = header ? header->generation : 0;
            if (options.pages == page_handling::copy) {
                std::optional<std::string> rewritten;
                if (options.rewrite_page) rewritten = options.rewrite_page(p, n, source);
                out.write_object(n, rewritten ? std::string_view(*rewritten) : source, generation);
            } else {
                page_rewrite_input input;
                input.parent = page_tree;
                input.box = p < state.page_dim.size() ? std::string_view(state.page_dim[p]) : std::string_view();
                input.inherited = inherited;
                input.page = n;
                input.box_exchanged = state.options.rotation_swap;
                out.write_object(n,
                                 new_object(source, input,
                                            options.pages == page_handling::page_full
                                                ? page_object_form::full
                                                : page_object_form::parent_only),
                                 generation);
            }
            page_written[p] = true;
            continue;
        }

        if (content_streams.count(n) != 0) continue;
        if (options.keep_object && !options.keep_object(n)) continue;
        const std::string_view text = get_object(state, n, user);
        // An object the reader could not deliver stays a free entry.
        if (text.empty()) continue;
        if (describes_source_layout(text)) continue;
        const auto header = read_object_header(text, 0);
        const std::int64_t generation = header ? header->generation : 0;
        if (options.copy_object) {
            if (const auto carried = options.copy_object(n, text)) {
                out.write_object(n, *carried, generation);
                if (!file.ok()) break;
                continue;
            }
        }
        out.write_object(n, text, generation);
        if (!file.ok()) break;
    }

    // A page tree may list one page object twice; both places show its form.
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        const auto n = leading_number(state.pages[i]);
        const auto first = n ? page_index.find(*n) : page_index.end();
        if (first == page_index.end() || first->second == i) continue;
        forms[i] = forms[first->second];
        page_written[i] = page_written[first->second];
    }

    if (file.ok() && phase) {
        user.set_caption(options.tool_caption);
        user.repaint();
        tool_phase_context context{out, state, forms, page_written, last_form, user};
        if (auto message = phase(context)) return fail(std::move(*message));
    }

    if (file.ok()) {
        user.set_caption("Writing Cross Reference Table");
        user.repaint();
        if (auto message = write_closing(file, out.entries(), root_reference)) return fail(std::move(*message));
    }
    const std::int64_t size = file.position();
    const base::io_status committed = file.commit();
    if (!committed.ok) {
        return fail(base::io_error_message("Unable to write " + pdf_out.filename().string(), committed));
    }
    result.written = true;
    result.size = size;
    return result;
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const tool_phase& phase, base::user_port& user,
                       bool& filter_warning) {
    return write_copy(pdf_out, state, options, reader_attributes(state, user), phase, user, filter_warning);
}

}  // namespace orvane::pdf
