#include "tools/pages/combine/combine_settings.h"

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"

namespace orvane {

namespace {

constexpr combine_box all_boxes[] = {combine_box::odd_even, combine_box::last_interleave,
                                     combine_box::last_pdf, combine_box::last_insert,
                                     combine_box::last_replace};

void untick(combine_settings& s, combine_box b) {
    s.box(b) = false;
    if (b == combine_box::last_insert) {
        s.after.clear();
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
                                          : "Two files should be selected.";
    }
    s.box(b) = true;
    for (combine_box other : all_boxes)
        if (other != b && s.box(other)) untick(s, other);
    if (b == combine_box::last_insert) s.after_enabled = true;
    if (b == combine_box::last_replace) s.replace_enabled = true;
    return std::nullopt;
}

std::string combine_step_line(const combine_settings& s, const std::vector<std::string>& recorded_rows,
                              int marks) {
    base::settings_line line;
    line.add_flag("name_sort", s.name_sort);
    if (marks > 0) {
        std::string rows;
        for (std::size_t i = 0; i < recorded_rows.size(); ++i) rows += (i ? "@" : "") + recorded_rows[i];
        line.add("file_list", rows);
    }
    line.add_flag("odd_even", s.odd_even)
        .add_flag("last_interleave", s.last_interleave)
        .add_flag("last_pdf", s.last_pdf)
        .add_flag("last_insert", s.last_insert)
        .add("after", s.after)
        .add_flag("last_replace", s.last_replace)
        .add("replace_page", s.replace_page);
    return line.text();
}

void apply_combine_line(combine_settings& s, combine_file_list& list, std::string_view text,
                        const std::vector<std::filesystem::path>& files,
                        const std::function<std::string(std::string_view)>& decode) {
    list.clear();
    std::size_t next = 0;
    const base::settings_line line = base::settings_line::parse(text);
    for (const auto& item : line.items()) {
        const std::string value = decode(item.value);
        const auto is = [&](std::string_view key) { return base::same_text(item.key, key); };
        if (is("name_sort"))
            s.name_sort = base::true_false(value);
        else if (is("odd_even"))
            s.odd_even = base::true_false(value);
        else if (is("last_interleave"))
            s.last_interleave = base::true_false(value);
        else if (is("last_pdf"))
            s.last_pdf = base::true_false(value);
        else if (is("last_insert"))
            s.last_insert = base::true_false(value);
        else if (is("last_replace"))
            s.last_replace = base::true_false(value);
        else if (is("after"))
            s.after = value;
        else if (is("replace_page"))
            s.replace_page = value;
        else if (is("file_list")) {
            std::string_view rest = value;
            while (!rest.empty()) {
                const auto at = rest.find('@');
                const std::string_view entry = rest.substr(0, at);
                const auto caret = entry.find('^');
                const std::string_view name = entry.substr(0, caret);
                if (name.empty()) {
                    // A placeholder past the shared files adds no row.
                    if (next < files.size()) list.add_row(row_for(files[next++]));
                } else {
                    std::string_view path;
                    if (caret != std::string_view::npos) {
                        path = entry.substr(caret + 1);
                        path = path.substr(0, path.find('^'));
                    }
                    list.add_row({std::string(name), std::string(path), false, false});
                }
                if (at == std::string_view::npos) break;
                rest.remove_prefix(at + 1);
            }
        }
    }
    for (; next < files.size(); ++next) list.add_row(row_for(files[next]));
    if (s.name_sort) list.sort_by_name();
    // Replayed boxes stand as loaded; their fields take typing.
    s.after_enabled = s.replace_enabled = true;
}

}  // namespace orvane
