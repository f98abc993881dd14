#include "tools/pages/combine/combine_settings.h"

#include "base/list_text.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/length.h"

namespace orvane {

namespace {

constexpr combine_box all_boxes[] = {combine_box::odd_even, combine_box::last_interleave,
                                     combine_box::last_pdf, combine_box::last_insert,
                                     combine_box::last_replace};

void untick(combine_settings& s, combine_box b) {
    s.box(b) = false;
    if (b == combine_box::last_insert) {
        s.after = "";
        s.after_enabled = false;
    } else if (b == combine_box::last_replace) {
        s.replace_page.clear();
        s.replace_enabled = false;
    }
}

}  // namespace

bool& combine_settings::box(combine_box b) {
    switch (b) {
        case combine_box::odd_even: return odd_even;
        case combine_box::last_interleave: return last_interleave;
        case combine_box::last_pdf: return last_pdf;
        case combine_box::last_insert: return last_insert;
        default: return last_replace;
    }
}

int combine_choice(const combine_settings& s) {
    int choice = 0;
    if (s.odd_even) choice = 1;
    if (s.last_interleave) choice = 2;
    if (s.last_pdf) choice = 3;
    if (s.last_insert) choice = 4;
    if (s.last_replace) choice = 5;
    return choice;
}

std::optional<std::string> set_mode_box(combine_settings& s, combine_box b, bool ticked, std::size_t rows) {
    if (!ticked) {
        untick(s, b);
        return std::nullopt;
    }
    if (b == combine_box::last_pdf ? rows < 2 : (rows != 2 && !s.last_pdf)) {
        untick(s, b);
        return b == combine_box::last_pdf ? "At least two files should be selected."
                                          : std::string(combine_two_files_text);
    }
    s.box(b) = true;
    for (combine_box other : all_boxes)
        if (other != b && s.box(other)) untick(s, other);
    if (b == combine_box::last_insert) s.after_enabled = true;
    if (b == combine_box::last_replace) s.replace_enabled = true;
    return std::nullopt;
}

namespace {

// The recorded rows, each placeholder taking the next shared file (none once
// they are used up).
void apply_file_list(combine_replay& replay, const std::string& value) {
    std::string_view rest = value;
    while (!rest.empty()) {
        const auto at = rest.find('@');
        const std::string_view entry = rest.substr(0, at);
        const auto caret = entry.find('^');
        const std::string_view name = entry.substr(0, caret);
        if (name.empty()) {
            // A placeholder past the shared files adds no row.
            if (replay.next < replay.files.size()) replay.list.add_row(row_for(replay.files[replay.next++]));
        } else {
            std::string_view path;
            if (caret != std::string_view::npos) {
                path = entry.substr(caret + 1);
                path = path.substr(0, path.find('^'));
            }
            replay.list.add_row({std::string(name), std::string(path), false, false});
        }
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
}

}  // namespace

std::optional<std::string> combine_page_refusal(const combine_settings& s, int choice) {
    if (choice == 4) {
        // An empty field or 0 puts the second file in front of page 1.
        auto r = geometry::read_whole_number(insert_after_caption, s.after.text(), geometry::zero_or_more);
        if (r.refusal.empty()) return std::nullopt;
        return std::move(r.refusal);
    }
    if (choice != 5) return std::nullopt;
    // A page, or a range "2-4" whose ends are pages; what is wrong is told
    // of the text as typed.
    const std::string_view pages = s.replace_page;
    const auto first_char = pages.find_first_not_of(' ');
    const auto dash =
        first_char == std::string_view::npos ? std::string_view::npos : pages.find('-', first_char + 1);
    if (dash == std::string_view::npos || pages.find('-', dash + 1) != std::string_view::npos) {
        auto r = geometry::read_whole_number(replace_page_caption, pages, geometry::above_zero);
        if (r.refusal.empty()) return std::nullopt;
        return std::move(r.refusal);
    }
    const std::string named = geometry::field_and_typed(replace_page_caption, pages);
    std::optional<double> ends[2];
    for (int k = 0; k < 2; ++k) {
        const auto r = geometry::read_whole_number(replace_page_caption,
                                                   k == 0 ? pages.substr(0, dash) : pages.substr(dash + 1),
                                                   geometry::above_zero);
        if (r.fault == geometry::length_fault::not_above_zero) return named + " is not more than 0.";
        if (!r.refusal.empty()) return named + " is not a whole number.";
        ends[k] = r.value;
    }
    if (*ends[1] < *ends[0]) return named + " ends before it begins.";
    return std::nullopt;
}

std::string combine_past_last_page(const combine_settings& s, int choice, int pages, std::string_view file) {
    const std::string named = choice == 4 ? geometry::field_and_typed(insert_after_caption, s.after.text())
                                          : geometry::field_and_typed(replace_page_caption, s.replace_page);
    return named + " is past the last page of " + std::string(file) + ", which has " +
           base::counted(pages, "page", "pages") + ".";
}

const scripts::settings_table<combine_settings, combine_replay>& combine_settings_table() {
    using t = scripts::setting_rows<combine_settings, combine_replay>;
    using S = combine_settings;
    static const scripts::settings_table<combine_settings, combine_replay> rows{{
        t::tick("name_sort", &S::name_sort),
        // The file list is no setting: the step writes its recorded rows
        // here when constant marks were made (combine_step_line).
        t::fixed("file_list", scripts::setting_kind::list, "", &apply_file_list).read_only(),
        t::tick("odd_even", &S::odd_even),
        t::tick("last_interleave", &S::last_interleave),
        t::tick("last_pdf", &S::last_pdf),
        t::tick("last_insert", &S::last_insert),
        // Read only by the insert, where an empty field is page 0 (the
        // second file goes in front), by combine_page_refusal.
        t::number("after", &S::after).read_by_tool(insert_after_caption),
        t::tick("last_replace", &S::last_replace),
        // A page or a range of pages, read by combine_page_refusal.
        t::text("replace_page", &S::replace_page),
        // Not in the step: replayed boxes stand as loaded, and their fields
        // take typing.
        t::kept_out("after_enabled", &S::after_enabled),
        t::kept_out("replace_enabled", &S::replace_enabled),
    }};
    return rows;
}

std::string combine_step_line(const combine_settings& s, const std::vector<std::string>& recorded_rows,
                              int marks) {
    if (marks <= 0) return combine_settings_table().line(s);
    std::string rows;
    for (std::size_t i = 0; i < recorded_rows.size(); ++i) rows += (i ? "@" : "") + recorded_rows[i];
    return combine_settings_table().line(s, {{"file_list", rows}});
}

void apply_combine_line(combine_settings& s, combine_file_list& list, std::string_view text,
                        const std::vector<std::filesystem::path>& files,
                        const std::function<std::string(std::string_view)>& decode) {
    list.clear();
    combine_replay replay{list, files};
    combine_settings_table().apply(replay, s, text, geometry::unit::mm, decode);
    for (; replay.next < files.size(); ++replay.next) list.add_row(row_for(files[replay.next]));
    if (s.name_sort) list.sort_by_name();
    // Replayed boxes stand as loaded; their fields take typing.
    s.after_enabled = s.replace_enabled = true;
}

}  // namespace orvane
