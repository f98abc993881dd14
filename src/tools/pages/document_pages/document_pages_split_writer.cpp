/*
 * Splits one PDF into several files in a folder beside it. The input is read and analyzed once,
 * the text is turned into named page lists without touching the disk, and the parts are then
 * written one after another from the same reader state. The first failed part ends the run with ok
 * still false, while written lists the files finished before it.
 */
#include "tools/pages/document_pages/document_pages_split_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "pdf/copy_writer.h"
#include "pdf/page_reader.h"
#include "pdf/page_rewrite.h"
#include "pdf/page_tree_writer.h"
#include "pdf/reader_state.h"
#include "tools/frame/tool_run.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Clamps before any cast to an integer, which would be undefined for a value out of range. The
// fraction stays until cut drops it.
double number(std::string_view text) {
    const double bound = static_cast<double>(base::limits::max_document_pages) + 1;
    return std::clamp(geometry::read_number(text), -bound, bound);
}
std::int64_t cut(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

std::string page_name(std::string_view base, std::int64_t first_index) {
    char digits[32];
    // Pads to at least four digits and counts from 1: index 0 gives "0001", and longer numbers are
    // not shortened.
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(first_index + 1));
    return std::string(base) + "page_" + digits + ".pdf";
}

// The pieces are views into the caller's text, so that text must outlive them. An empty piece
// between two commas is kept.
std::vector<std::string_view> items_of(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto comma = text.find(',');
        out.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

// A part from first to last index (from 0), cut at the last page; a part
// that starts outside the file or holds no page is left out.
void add_run(std::vector<split_file>& out, std::string name, std::int64_t first, std::int64_t last,
             std::int64_t step, std::int64_t n) {
    // A negative start comes from an item that names a page below 1, and it drops the part instead
    // of moving it to page 1.
    if (first < 0 || first >= n) return;
    split_file f{std::move(name), {}};
    for (std::int64_t i = first; i <= std::min(last, n - 1); i += step) f.pages.push_back(i + 1);
    if (!f.pages.empty()) out.push_back(std::move(f));
}

}  // namespace

// Tries the forms in a fixed order: sections or "O,E", then a list with a comma or dash, then a
// plain page count. A newer text starting with S is taken as sections even if it also holds a
// dash.
std::vector<split_file> split_writer_parts(std::string_view text, std::int64_t n, std::string_view base,
                                           split_writer_form form) {
    std::vector<split_file> out;
    const std::string b(base);
    const bool newer = form == split_writer_form::newer;
    const bool sections = newer && !text.empty() && (text[0] == 'S' || text[0] == 's');
    const bool odd_even = !newer && base::same_text(text, "O,E");
    if (sections || odd_even) {
        const std::int64_t count = odd_even ? 2 : cut(number(text.substr(1)));
        for (std::int64_t i = 0; i < count && i < n; ++i) {
            // Two sections are the odd and the even pages, so "S2" gets the same file names as
            // "O,E"; other counts are numbered from 1.
            std::string name = count == 2 ? b + (i == 0 ? "_odd_pages.pdf" : "_even_pages.pdf")
                                          : b + "_" + std::to_string(i + 1) + ".pdf";
            add_run(out, std::move(name), i, n - 1, count, n);
        }
        return out;
    }
    if (text.find(',') != std::string_view::npos || text.find('-') != std::string_view::npos) {
        std::int64_t previous_end = 0;
        for (const auto item : items_of(text)) {
            const auto dash = item.find('-');
            std::int64_t first = 0, last = 0;
            if (dash != std::string_view::npos) {
                std::string_view end = item.substr(dash + 1);
                end = end.substr(0, end.find('-'));
                first = cut(number(item.substr(0, dash)) - 1);
                last = cut(number(end) - 1);
                // Moves on even when add_run drops the part, so a plain number after it continues
                // from the end as typed.
                previous_end = cut(number(end));
            } else if (newer) {
                first = previous_end;
                last = cut(number(item) - 1);
                previous_end = cut(number(item));
            } else {
                // An item without "-" names no pages in the older form.
                continue;
            }
            add_run(out, page_name(b, first), first, last, 1, n);
        }
        return out;
    }
    const double size = number(text);
    // A count below 1 never moves on: it would make parts without end.
    if (cut(size) < 1) return out;
    // The fraction of a size is lost at each cut: 2.5 starts parts at index 0, 2 and 4, two pages
    // each.
    for (std::int64_t k = 0; k < n;) {
        add_run(out, page_name(b, k), k, cut(static_cast<double>(k) + size - 1), 1, n);
        k = cut(static_cast<double>(k) + size);
    }
    return out;
}

fs::path split_writer_folder(const fs::path& pdf_in) {
    const std::string name = pdf_in.filename().string();
    return pdf_in.parent_path() / ("Pages from " + name.substr(0, name.find('.')));
}

split_writer_result write_split_files(const fs::path& pdf_in, std::string_view text, split_writer_form form,
                                      base::user_port& user) {
    split_writer_result result;
    auto bytes = base::read_file(pdf_in);
    if (!bytes) {
        result.message = "Unable to open " + pdf_in.filename().string();
        user.message(result.message);
        return result;
    }
    pdf::reader_state state;
    state.mb = std::move(*bytes);
    pdf::blank(state);
    // The page count comes from this analysis, so it must succeed before the text can be turned
    // into parts.
    if (!pdf::analyze(state, user)) {
        result.message = "Not a valid PDF.";
        return result;
    }
    const std::string base = output_name(pdf_in, "").filename().string();
    const auto parts = split_writer_parts(text, static_cast<std::int64_t>(state.pages.size()), base, form);
    const fs::path folder = split_writer_folder(pdf_in);
    // The folder is made before the parts are looked at. A text that gives no parts still leaves
    // the folder, with ok true and written empty.
    if (const auto made = base::make_folder(folder); !made.ok) {
        result.message = base::io_error_message("Unable to create " + folder.filename().string(), made);
        user.message(result.message);
        return result;
    }
    const pdf::page_attribute_lookup lookup = pdf::reader_attributes(state, user);
    for (const auto& part : parts) {
        std::vector<std::size_t> order;
        // add_run stores only pages from 1 up, so taking 1 away cannot wrap the unsigned index.
        for (const std::int64_t p : part.pages) order.push_back(static_cast<std::size_t>(p - 1));
        const auto copied = pdf::write_page_order_copy(folder / part.name, state, order, lookup, user);
        if (!copied.written) {
            result.message = copied.error;
            return result;
        }
        // Recorded only after the copy succeeded, so the list never names a part that failed.
        result.written.push_back(folder / part.name);
    }
    result.ok = true;
    return result;
}

}  // namespace orvane
