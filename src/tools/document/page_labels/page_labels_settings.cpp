/*
 * Holds the editing rules of the label table and the table's text form in scripts. Writing and
 * reading both go through the single label_box entry of page_labels_settings_table, whose two
 * lambdas must keep the same separators and cell order, or a written line would load as different
 * rows. Cells stay as typed text here; whether they make sense is decided by check_label_rows.
 */
#include "tools/document/page_labels/page_labels_settings.h"

#include <cmath>

#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "tools/document/page_labels/page_labels_tree.h"

namespace orvane {

label_row new_label_row(const std::vector<label_row>& rows, std::string_view type) {
    label_row row;
    std::int64_t start = 1;
    // Only the last row counts, not the highest page: rows at 9 and then 5 give a new row at 6.
    if (!rows.empty()) {
        // A cell that is no page of a label (too large, below 1, no whole
        // number) counts as holding none, as the run reads it.
        if (const auto last = label_whole_number(rows.back().start_page)) start = *last + 1;
    }
    row.start_page = std::to_string(start);
    row.type = std::string(type);
    row.start_num = base::same_text(type, "Prefix") ? "" : "1";
    return row;
}

// The index is checked here, so a caller may pass a remembered row that the table no longer has.
bool delete_label_row(std::vector<label_row>& rows, std::int64_t crow) {
    if (crow < 0 || crow >= static_cast<std::int64_t>(rows.size())) return false;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(crow));
    return true;
}

const scripts::settings_table<page_labels_settings, scripts::no_form>& page_labels_settings_table() {
    using t = scripts::setting_rows<page_labels_settings, scripts::no_form>;
    using S = page_labels_settings;
    using scripts::setting_kind;
    static const scripts::settings_table<page_labels_settings, scripts::no_form> rows{{
        // The rows joined by "^", their four cells by tabs.
        t::custom(
            "label_box", setting_kind::list, &S::rows,
            [](const S& settings) {
                std::string value;
                for (std::size_t i = 0; i < settings.rows.size(); ++i) {
                    const label_row& r = settings.rows[i];
                    if (i) value += '^';
                    value += r.start_page + '\t' + r.type + '\t' + r.prefix + '\t' + r.start_num;
                    if (!r.extra.empty()) value += '\t' + r.extra;
                }
                return value;
            },
            [](scripts::no_form&, S& settings, const std::string& value) {
                settings.rows.clear();
                // One row of blank cells is still written as three tabs, so an empty value can
                // only mean a table without rows.
                if (value.empty()) return;
                for (const std::string_view row_text : base::split_text(value, '^')) {
                    const auto cells = base::split_text(row_text, '\t');
                    label_row row;
                    std::string* fields[] = {&row.start_page, &row.type, &row.prefix, &row.start_num};
                    // A short row leaves its missing cells empty: "5" alone gives Start Page "5"
                    // and a blank Type.
                    for (std::size_t c = 0; c < cells.size() && c < 4; ++c) fields[c]->assign(cells[c]);
                    if (cells.size() > 4) {
                        // The cells are views into row_text, so the fifth one's offset marks where
                        // the surplus begins. Taking the rest whole keeps the tabs between surplus
                        // cells; the writer puts back the tab before them.
                        const std::size_t at = static_cast<std::size_t>(cells[4].data() - row_text.data());
                        row.extra.assign(row_text.substr(at));
                    }
                    settings.rows.push_back(std::move(row));
                }
            }),
    }};
    return rows;
}

std::string page_labels_settings_line(const page_labels_settings& settings) {
    return page_labels_settings_table().line(settings);
}

void apply_page_labels_line(page_labels_settings& settings, std::string_view line,
                            const std::function<std::string(std::string_view)>& decode) {
    page_labels_settings_table().apply(settings, line, decode);
}

void write_page_labels_step(base::line_writer& script, const page_labels_settings& settings) {
    script.write_line("page_labels");
    script.write_line(page_labels_settings_line(settings));
}

}  // namespace orvane
