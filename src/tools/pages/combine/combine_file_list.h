#pragma once
// The combine tool's own list of input files: rows of a file's name and
// absolute path, in the order the run takes them; the current row that
// "-", "^" and "v" act on; and the constant marks that keep a file in a
// recorded script. The window shows this model and hands it every click.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

struct combine_row {
    std::string name;          // the file's name, shown and sorted on
    std::string path;          // its absolute path, which the run opens
    bool constant = false;     // the name cell is marked (bold)
    bool path_marked = false;  // the path cell is marked; it makes no constant file
};

class combine_file_list {
public:
    const std::vector<combine_row>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    int current() const { return crow_; }
    // Marks made by clicks less marks cleared by clicks, for the window's
    // lifetime: the script step records its constant files while it is above 0.
    int marks() const { return file_count_; }

    // A drop adds its files at the end and makes the last one current
    // (its index before a sort); the open dialog adds without moving it.
    // Either sorts the whole list by name afterwards when `sort` is set.
    void drop(const std::vector<std::filesystem::path>& files, bool sort);
    void add_chosen(const std::vector<std::filesystem::path>& files, bool sort);
    void add_row(combine_row row) { rows_.push_back(std::move(row)); }
    void sort_by_name();

    // A click on a cell makes its row current and, while "Constant Files" is
    // ticked, toggles the mark of that cell.
    void click(int row, int column, bool constant_ticked);
    // "-", "^" and "v": act on the current row only when it names a row. A
    // moved row takes its mark along.
    void remove_current();
    void move_up();
    void move_down();
    void clear() { rows_.clear(); }
    // Marks the row's name cell (the with-last mode marks every row it works).
    void mark(std::size_t row) { rows_[row].constant = true; }

    // The rows as a recorded script keeps them: "name^path" for a constant
    // row, "^^" for any other.
    std::vector<std::string> recorded_entries() const;
    std::vector<std::filesystem::path> paths() const;

private:
    bool names_row(int row) const { return row >= 0 && static_cast<std::size_t>(row) < rows_.size(); }

    std::vector<combine_row> rows_;
    int crow_ = 0;
    int file_count_ = 0;
};

combine_row row_for(const std::filesystem::path& file);

}  // namespace orvane
