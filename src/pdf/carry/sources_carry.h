#pragma once
// What the carry of several sources shares, for the library's document
// pages and combine: pages are placed one by one, so whatever points at a
// page (bookmarks, links, named destinations) would otherwise point at the
// source's page objects, which the output does not hold. Once every page is
// placed, each structure's module rebuilds its part from the sources
// through this context: each destination whose page is in the output leads
// to that page's first copy, and each whose page is not is left out, never
// left dangling. The first input's document information and /ID go with
// the output, and so do the form fields and the page labels of the pages
// placed.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/number_table.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/library_output.h"
#include "pdf/fields/field_view.h"
#include "pdf/lexer.h"
#include "pdf/reader/object_cache.h"

namespace orvane::pdf {

// One output page: page `page` (from 0) of source `source`, written under
// the output's number `object` (held by the output as a value). A million
// pages take 16 bytes each.
struct carry_page {
    std::uint32_t source = 0;
    int page = 0;
    std::int64_t object = 0;
};

// Where the widgets of one source stand in the output, by the widget's
// object number there: its copy on the first page that shows it, and its
// copies on the pages placed again. A table by number, as a long form has
// hundreds of thousands of widgets and most are placed once.
class widget_places {
public:
    // The widget's first copy; nullopt for a widget on no page placed.
    std::optional<std::int64_t> first(std::int64_t number) const {
        if (is_read_name(number)) {
            const auto it = read_named_.find(number);
            if (it == read_named_.end()) return std::nullopt;
            return it->second;
        }
        const auto at = static_cast<std::size_t>(number);
        if (number < 0 || at >= first_.size() || first_[at] == 0) return std::nullopt;
        return first_[at];
    }
    // Its copies on the pages placed again.
    const std::vector<std::int64_t>& extra(std::int64_t number) const {
        static const std::vector<std::int64_t> none;
        const auto it = extra_.find(number);
        return it == extra_.end() ? none : it->second;
    }
    void place_first(std::int64_t number, std::int64_t copy) {
        // A widget the reader made (for a page listed again) is named past
        // the file's numbers, which the table is sized by.
        if (is_read_name(number)) {
            read_named_[number] = copy;
            return;
        }
        if (number < 0) return;
        const auto at = static_cast<std::size_t>(number);
        if (at >= first_.size()) first_.resize(at + 1, 0);
        first_[at] = copy;
    }
    void place_extra(std::int64_t number, std::int64_t copy) { extra_[number].push_back(copy); }
    // Room for numbers up to `last`, the source's last object.
    void reserve(std::int64_t last) {
        first_.reserve(static_cast<std::size_t>(std::max<std::int64_t>(last, 0)) + 1);
    }
    // The numbers of the widgets placed, in order.
    std::vector<std::int64_t> placed() const {
        std::vector<std::int64_t> numbers;
        for (std::size_t n = 0; n < first_.size(); ++n)
            if (first_[n] != 0) numbers.push_back(static_cast<std::int64_t>(n));
        for (const auto& [number, copy] : read_named_) numbers.push_back(number);
        std::sort(numbers.end() - static_cast<std::ptrdiff_t>(read_named_.size()), numbers.end());
        return numbers;
    }

private:
    std::vector<std::int64_t> first_;  // 0: none (the output's numbers start at 1)
    std::unordered_map<std::int64_t, std::int64_t> read_named_;
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> extra_;
};

// The highest object number a table of `source` by object number holds
// flat: its last, where its numbers are not spread far past as many as it
// holds objects (a damaged or hostile file naming one object 2,000,000,000).
inline std::int64_t flat_numbers_to(const reader_state& source) {
    const auto filled = static_cast<std::int64_t>(source.entries.size()) * 4 + 4096;
    return std::max<std::int64_t>(std::min(source.last_obj, filled), 0);
}

// Where one source's pages stand in the output: each page object's index
// (its first listing) and each page's first copy, by object number (flat
// to flat_numbers_to, the numbers past it kept apart) and by page index,
// as a million pages take a few bytes each. What only a
// page the tree lists again needs (its later listings lead to the first
// showing the output keeps) is built only for a source that has one.
class source_page_places {
public:
    source_page_places() = default;
    // `placed` holds the output pages; those of source `s` are noted.
    source_page_places(const reader_state& source, std::size_t s, const std::vector<carry_page>& placed);

    // The page index of page object `number` (its first listing).
    std::optional<int> index_of(std::int64_t number) const;
    // The output page of page `index`'s first copy.
    std::optional<std::size_t> first_copy(int index) const;
    // The output page of the first kept showing of page object `number`
    // (the first copy of the first of its listings the output keeps; a
    // later listing, an object of its own, counts as the page it shows).
    std::optional<std::size_t> first_showing(std::int64_t number) const;
    // How many entries these tables hold in hash tables: none but for a
    // page the tree lists again or a number past the file's.
    std::size_t hashed_entries() const { return by_number_.apart_count() + showing_.size(); }

private:
    static constexpr std::uint32_t none = 0xffffffffu;
    // Page index + 1 (0: no page); a number past the flat ones (one the
    // reader gave apart) keeps its index apart.
    base::number_table<std::uint32_t, int> by_number_;
    std::vector<std::uint32_t> first_copy_;                  // by page index; `none`: not placed
    bool listed_again_ = false;                              // showings are by listing
    std::unordered_map<std::int64_t, std::size_t> showing_;  // built only then
};

struct carry_context {
    carry_context(library_output& output, std::vector<std::string_view> files, std::vector<carry_page> placed,
                  std::vector<std::string> file_names = {}, std::size_t kept_catalog = 0);

    library_output& out;
    // The sources' files, for the appearance writer; the sources stand in
    // the order their pages first appear in the output.
    std::vector<std::string_view> bytes;
    // Their names, for what the user is told of them.
    std::vector<std::string> names;
    // The source whose catalog, /Info and /ID the output keeps (the file
    // the output is made of, though another's page may come first).
    std::size_t first = 0;
    // That source, then the others in order.
    std::vector<std::size_t> catalog_order() const;
    std::vector<carry_page> pages;
    // Makes output page k's object (`pages[k].object`, held by the output
    // from then on), called just before the carry gives it its
    // annotations. Empty: the pages are held already.
    std::function<void(std::size_t k)> make_page;
    // Per source: its carry plan, made once for the run. What of each
    // source's catalog the output carries (its labels, its names and
    // destinations, its opening action) is what its plan says.
    std::vector<carry_plan> plans;
    // Per source: where its pages stand in the output (indices into `pages`).
    std::vector<source_page_places> page_places;
    // How many entries the per-page tables hold in hash tables, over every source.
    std::size_t hashed_page_entries() const;
    // The output page that shows source `s`'s page of object number `page`,
    // or (without `page`) its listing `index`, by the rule above.
    std::optional<std::size_t> shown_at(std::size_t s, std::optional<std::int64_t> page,
                                        std::optional<int> index) const;
    // Per source: whether its catalog holds a form with fields; and each
    // of its widgets' placements, by the widget's object number.
    std::vector<bool> form;
    std::vector<widget_places> widgets;
    // The article beads each output page stands under (its /B), by output
    // page: the thread carry makes them before the pages are written. A
    // page not listed holds none.
    std::unordered_map<std::size_t, std::vector<std::int64_t>> page_beads;
};

// Whether `value` is the name `name`.
inline bool is_name_of(const pdf_object* value, std::string_view name) {
    return value && value->is_name(name);
}

// The catalog entries an output takes from its sources, by their numbers in the output.
struct carried_catalog {
    std::optional<std::int64_t> outlines, dests, names, acro_form, page_labels;
    std::optional<std::int64_t> info;
    std::string id_first;  // the kept source's first /ID string as written; empty when it has none
    std::optional<pdf_object> extensions;
    std::optional<pdf_object> optional_content;
    // The article threads, each of the beads whose pages the output shows.
    std::optional<pdf_object> threads;
    // The kept catalog's entries that nothing above rebuilds (its
    // output intents, metadata, language, viewer settings, associated
    // files, ...) as it holds them; its /Names without the trees rebuilt.
    pdf_object kept = pdf_object::dictionary(made_blanks::between);
    pdf_object kept_names = pdf_object::dictionary(made_blanks::between);
    // The kept catalog's open action, its destination leading to the
    // output's page; nullopt when it has none or its page is gone.
    std::optional<pdf_object> open_action;
    // The attachments (/Names /EmbeddedFiles) of every source.
    std::optional<pdf_object> embedded_files;
    // What the user is told beside the written file: another source that
    // names another output condition than the output keeps.
    std::vector<std::string> notes;
};

}  // namespace orvane::pdf
