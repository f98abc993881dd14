/*
 * Holds the rules of the combine settings: which mode box may be ticked, which mode a set of boxes
 * means, and how settings and file rows travel through a script line. In the window, set_mode_box
 * keeps the boxes exclusive; a replayed line sets them directly through the table, so
 * combine_choice must settle several ticked at once. combine_step_line and apply_combine_line are
 * the two directions of the script line and must agree on the "@" and "^" separators.
 */
#include "tools/pages/combine/combine_settings.h"

#include "base/list_text.h"
#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/length.h"

namespace orvane {

namespace {

// set_mode_box clears the other modes through this list; a box missing here would stay ticked
// beside the new one.
constexpr combine_box all_boxes[] = {combine_box::odd_even, combine_box::last_interleave,
                                     combine_box::last_pdf, combine_box::last_insert,
                                     combine_box::last_replace};

// The field of insert or replace is emptied and disabled with its box, so an old page number does
// not return when the box is ticked again.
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

// Returns a reference, so callers both read and set the box through it. The default stands for
// last_replace, which means a new box needs its own case.
bool& combine_settings::box(combine_box b) {
    switch (b) {
        case combine_box::odd_even: return odd_even;
        case combine_box::last_interleave: return last_interleave;
        case combine_box::last_pdf: return last_pdf;
        case combine_box::last_insert: return last_insert;
        default: return last_replace;
    }
}

// Later tests overwrite earlier ones: odd_even and last_insert together give 4, and no box gives
// 0. The table's read_while conditions compare with 4 and 5, so renumbering the modes means
// changing them too.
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
    // With 3 rows last_pdf is accepted and odd_even refused, unless last_pdf is ticked at that
    // moment; the test therefore has to run before the loop below clears it. A refusal unticks
    // only the box asked for and leaves the others as they were.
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
    // With "a.pdf^/x/a.pdf@^^" the first entry gives the name "a.pdf" and the path "/x/a.pdf"; the
    // second has an empty name and takes the next shared file. An empty value adds no row.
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
        // The last entry has no "@". Without this break, npos + 1 would wrap to 0, nothing would
        // be removed and the loop would never end.
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
}

}  // namespace

std::optional<std::string> combine_page_refusal(const combine_settings& s,
                                                std::optional<std::int64_t> first_pages,
                                                std::string_view first_file) {
    return scripts::page_list_refusal_of(combine_settings_table(), s, first_pages, first_file);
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
        // Read only by the insert: one page of the first file, 0 putting
        // the second file in front.
        t::number("after", &S::after)
            .read_by_tool(insert_after_caption)
            .page_list(insert_after_caption, insert_after_takes)
            .read_while([](const S& s) { return combine_choice(s) == 4; }),
        t::tick("last_replace", &S::last_replace),
        // Read only by the replace: one page or one range of the first file.
        t::text("replace_page", &S::replace_page)
            .page_list(replace_page_caption, replace_page_takes)
            .read_while([](const S& s) { return combine_choice(s) == 5; }),
        // Not in the step: replayed boxes stand as loaded, and their fields
        // take typing.
        t::kept_out("after_enabled", &S::after_enabled),
        t::kept_out("replace_enabled", &S::replace_enabled),
    }};
    return rows;
}

std::string combine_step_line(const combine_settings& s, const std::vector<std::string>& recorded_rows,
                              int marks) {
    // Without marks no rows are recorded, and a replay then builds its list from the shared files
    // alone.
    if (marks <= 0) return combine_settings_table().line(s);
    std::string rows;
    for (std::size_t i = 0; i < recorded_rows.size(); ++i) rows += (i ? "@" : "") + recorded_rows[i];
    return combine_settings_table().line(s, {{"file_list", rows}});
}

void apply_combine_line(combine_settings& s, combine_file_list& list, std::string_view text,
                        const std::vector<std::filesystem::path>& files,
                        const std::function<std::string(std::string_view)>& decode) {
    // Rows are only ever appended during a replay, so the list has to start empty.
    list.clear();
    combine_replay replay{list, files};
    combine_settings_table().apply(replay, s, text, geometry::unit::mm, decode);
    // Shared files that no placeholder took follow the recorded rows: one constant row, one "^^"
    // and two shared files make three rows.
    for (; replay.next < files.size(); ++replay.next) list.add_row(row_for(files[replay.next]));
    // Sorting waits until the line has set name_sort and the leftover files are in, so that they
    // are sorted too.
    if (s.name_sort) list.sort_by_name();
    // Replayed boxes stand as loaded; their fields take typing.
    s.after_enabled = s.replace_enabled = true;
}

}  // namespace orvane
