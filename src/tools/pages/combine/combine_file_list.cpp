/*
 * Keeps the ordered rows of input files, turning each incoming file into a name and an absolute
 * path. Drops, clicks and the move buttons share crow_, an index that may name no row, so the
 * edits test it with names_row first. The rows are read out in list order, as entries for a script
 * or as plain paths.
 */
#include "tools/pages/combine/combine_file_list.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace orvane {

namespace fs = std::filesystem;

// If no absolute path can be formed, the path is kept as given. Normalising works on the text
// alone: "/x/../a.pdf" becomes "/a.pdf".
combine_row row_for(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    return {file.filename().string(), absolute.lexically_normal().string(), false, false};
}

void combine_file_list::drop(const std::vector<fs::path>& files, bool sort) {
    for (const auto& f : files) rows_.push_back(row_for(f));
    if (!files.empty()) crow_ = static_cast<int>(rows_.size()) - 1;
    if (sort) sort_by_name();
}

void combine_file_list::add_chosen(const std::vector<fs::path>& files, bool sort) {
    for (const auto& f : files) rows_.push_back(row_for(f));
    if (sort) sort_by_name();
}

void combine_file_list::sort_by_name() {
    // Stable, so files of one name from different folders keep their order; names compare by
    // character code, which puts "10.pdf" before "2.pdf".
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const combine_row& a, const combine_row& b) { return a.name < b.name; });
}

void combine_file_list::click(int row, int column, bool constant_ticked) {
    crow_ = row;
    if (!constant_ticked || !names_row(row)) return;
    bool& mark = column == 0 ? rows_[static_cast<std::size_t>(row)].constant
                             : rows_[static_cast<std::size_t>(row)].path_marked;
    mark = !mark;
    file_count_ += mark ? 1 : -1;
}

void combine_file_list::remove_current() {
    // crow_ keeps its value, so the row that followed becomes current; once the last row is
    // removed, it names none.
    if (names_row(crow_)) rows_.erase(rows_.begin() + crow_);
}

void combine_file_list::move_up() {
    if (!names_row(crow_) || crow_ == 0) return;
    std::swap(rows_[static_cast<std::size_t>(crow_)], rows_[static_cast<std::size_t>(crow_) - 1]);
    --crow_;
}

void combine_file_list::move_down() {
    if (!names_row(crow_) || !names_row(crow_ + 1)) return;
    std::swap(rows_[static_cast<std::size_t>(crow_)], rows_[static_cast<std::size_t>(crow_) + 1]);
    ++crow_;
}

std::vector<std::string> combine_file_list::recorded_entries() const {
    std::vector<std::string> out;
    for (const auto& r : rows_) out.push_back(r.constant ? r.name + "^" + r.path : "^^");
    return out;
}

std::vector<fs::path> combine_file_list::paths() const {
    std::vector<fs::path> out;
    for (const auto& r : rows_) out.emplace_back(r.path);
    return out;
}

}  // namespace orvane
