#pragma once
// The image list of the album window: one row per JPEG or blank album page,
// in album order, with the shared file list kept in step, the page map and
// the auto-size pass with its proportion and resolution checks. Pure data
// and rules; the window shows the rows and forwards the user's actions.
//
// A row has ten text cells: 0 the file name (empty for a blank page), 1 and
// 2 the placed width and height in the list unit, 3 the resolution at the
// placed size, 4 the Split value ("1" one page, "2" a spread), 5 the page
// numbers, 6 to 8 the image's own width, height and resolution, 9 the file's
// absolute path (empty for a blank page).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "geometry/held_number.h"
#include "geometry/length.h"

namespace orvane {

// What the list needs of a picture: its pixel size and the resolutions it
// states (0 when none), as stored, and its Exif orientation.
struct album_picture {
    int width = 0;
    int height = 0;
    int x_res = 0;
    int y_res = 0;
    int orient = 1;
};

// The picture as the page shows it: its sides and resolutions exchanged
// where `turned` (its Exif turn followed).
album_picture album_shown_picture(const album_picture& picture, bool turned);

// Where the run draws a picture (as the page shows it) in its row's cell of
// cw x ch in the list unit: under "Fit to Page" over the whole cell, so a
// picture out of the cell's proportions is stretched; under "Fill Color"
// (`fill`) in its own proportions, as large as the cell holds and centred,
// the gap `ssm` left and right of it or `sbm` under and over it.
struct album_placement {
    double width = 0, height = 0;  // the size drawn, in the list unit
    double ssm = 0, sbm = 0;
};
album_placement album_place_picture(double cw, double ch, const album_picture& shown, bool fill,
                                    geometry::unit unit);

// The resolution a picture is drawn at in that placement, in pixels per
// inch: across and down, and the lower of the two, which the list shows
// and warns of. Nothing for a picture or placement without a size.
struct album_drawn_resolution {
    double across = 0, down = 0;
    double lower() const { return across < down ? across : down; }
};
std::optional<album_drawn_resolution> album_resolution_drawn(const album_placement& placed,
                                                             const album_picture& shown, geometry::unit unit);

struct album_row {
    std::array<std::string, 10> cells;
    // The exact length behind a Width or Height cell (1, 2, 6 and 7) that
    // shows it to two decimals, beside the text it was shown as: a unit
    // switch shows two decimals and keeps the length, so switching back
    // shows what was typed. A cell written since holds its own text.
    std::array<geometry::held_length, 10> held;
    // A length cell's length in the list unit `u`: the one read of a cell
    // (its exact length where it still shows it); nothing for a text that
    // is no length.
    std::optional<double> length(int column, geometry::unit u) const;
    bool bold = false;
    // The warning lines the list showed for the row while marking it, by
    // number (a photo out of proportion and of low resolution has two);
    // the rows of one line that tells of many ("20 images not in
    // Proportion.") share its number.
    std::vector<std::uint64_t> warning_lines;
    // The picture the row lists, as stored (none for a blank page): the
    // run draws its pixels over the row's size.
    album_picture picture;
    // The picture's Exif orientation, and whether the sizes of cells 6 and 7
    // are those of the turned picture (the list shows it as a viewer does).
    int orient = 1;
    bool turned = false;
    // The user typed the row's placed size: a later fit of the list leaves it.
    bool typed = false;
    // The user typed the row's Split; a fit may write it again since.
    bool split_typed = false;
    // Which row this is, wherever the list moves it (given as it is listed).
    std::uint64_t id = 0;
    bool blank() const { return cells[0].empty(); }
};

// A row the user typed into, as a recorded step carries it: its place in
// the list (from 0) and its Width, Height, Res and Split cells as the run
// read them; `sized` false when only the Split was typed (the other cells
// empty).
struct album_typed_row {
    int row = 0;
    bool sized = true;
    std::array<std::string, 4> cells;
    bool operator==(const album_typed_row&) const = default;
};

// The typed rows of a list as one settings item: each row's number (from 1,
// as the list's messages count them) and its four cells, or its Split alone
// where only that was typed, joined by tabs; the rows joined by "^". A cell
// is kept up to anything the step line would read otherwise ("|", "~", "^",
// a tab, the "{" of a script variable), which ends the number the run reads
// from it.
std::string album_typed_rows_text(const std::vector<album_row>& rows);
// The rows such an item gives; a part without a row number is passed over.
std::vector<album_typed_row> album_typed_rows_from(std::string_view text);

// The picture facts of a JPEG file, or nothing when the file cannot be read,
// holds no frame header or is cut off before its picture data ends.
std::optional<album_picture> read_album_picture(const std::filesystem::path& file);

// The room an album page leaves its picture on the sheet, in the list unit:
// a picture (one page's part of a spread) fits when it is no wider than
// `width` and no higher than `height`, its descriptions, binding margin and
// cut marks on the sheet with it.
struct album_page_room {
    double width = 0, height = 0;
    bool operator==(const album_page_room&) const = default;
};

// Whether a row's placed size fits the room its pages leave it.
bool album_row_fits(const album_row& row, const album_page_room& room, bool horizontal, geometry::unit u);

// The settings the list reads, as the window's controls hold them.
struct album_list_options {
    std::string unit = "mm";  // the list unit, "mm", "in" or "cm"
    std::string alb_wd, alb_ht;
    bool horizontal = true;  // opening "Hor", else "Ver"
    int blanks = 0;          // 0 none, 1 front and back, 2 front, 3 back
    int auto_size = 0;       // 0 off, 1 "1+2+1", 2 "1+1+1", 3 "2+2+2", 4 "R+R+R"
    bool split = false;      // "Split JPEGS"
    geometry::held_count min_res = "150";
    bool name_sort = false;
    // "Check Orientation": a picture turned by its Exif orientation is
    // listed, fitted and placed in the size a viewer shows.
    bool check_orientation = false;
    // "Fill Color": a picture keeps its proportions inside its row's size,
    // so its resolution is the one it is drawn at there.
    bool fill = false;
    // The sheet's room for a picture; none without a sheet, where each page
    // takes its row's size.
    std::optional<album_page_room> room;
    // The answer to "Do you want to maintain Album size ?" when it is given
    // (a replayed step's, or a fit of the rows already listed); asked when
    // none.
    std::optional<bool> keep_album_size;
    // A replayed step's typed rows, counted as the rows stand once sorted:
    // the intake gives a row whose size was typed its recorded cells before
    // it fits the rest, and a row whose Split alone was typed its Split after
    // the fit, as the window's user typed it after the fit that listed it.
    std::vector<album_typed_row> typed;
    // A replayed step's orders (album_list::order_text, fit_order_text): the
    // intake meets the rows in `fit_order` as it fits them and lists them in
    // `order`, so rows the user moved come where the user put them, with
    // the pages they took; empty, the intake's own order (and its sort).
    std::string order, fit_order;
};

// What an intake tells the window besides the rows.
struct album_intake_result {
    std::optional<int> flagged;  // the first row a check flagged
    int selected = 0;            // the row to select
    std::optional<int> hor_ver;  // the opening the rows show, when detected
    bool split_ticked = false;   // the intake ticked "Split JPEGS"
    // The answer the proportion question took, when it came up.
    std::optional<bool> kept_album_size;
};

class album_list {
public:
    const std::vector<album_row>& rows() const { return rows_; }
    // Entry k belongs to row k: the row's file, an empty path for a blank row.
    const std::vector<std::filesystem::path>& files() const { return files_; }
    const std::filesystem::path& parent_folder() const { return parent_folder_; }
    std::int64_t total_pages() const { return total_pages_; }
    const std::vector<std::int64_t>& pgi() const { return pgi_; }
    const std::vector<std::int64_t>& pgs() const { return pgs_; }
    std::int64_t crow() const { return crow_; }
    void set_crow(std::int64_t row) { crow_ = row; }

    // The album page size and the spread size in the list unit.
    double cor_wd() const { return cor_wd_; }
    double cor_ht() const { return cor_ht_; }
    double cor_wd2() const { return cor_wd2_; }
    double cor_ht2() const { return cor_ht2_; }

    // Adds the JPEG files as rows: the drop appends to the list and makes
    // the last appended row current; the file dialog (`replace`) empties the
    // list first and makes the selected row current. A file that holds no
    // readable JPEG gets no row and is named in one message after the rest
    // are listed. Runs the auto-size pass and the page numbering.
    album_intake_result intake(const std::vector<std::filesystem::path>& jpegs,
                               const album_list_options& options, base::user_port& user,
                               bool replace = false);
    // The same with the picture facts given (tests and callers that have
    // read the files already); a nullopt picture is an unreadable file.
    album_intake_result intake_pictures(
        const std::vector<std::pair<std::filesystem::path, std::optional<album_picture>>>& jpegs,
        const album_list_options& options, base::user_port& user, bool replace = false);

    // The auto-size pass over all rows; returns the first flagged row. A row
    // whose size the user typed keeps it; every other row that is larger
    // than the sheet's room is fitted into it, whatever the mode.
    std::optional<int> auto_size_rows(const album_list_options& options, base::user_port& user);
    // The answer the proportion question took in the last pass, when it came
    // up and was answered (given or asked).
    std::optional<bool> proportion_answer() const { return proportion_answer_; }
    // The album size, the sheet, the margins, the auto-size mode, the opening
    // or the orientation check changed since the rows were fitted: every row
    // the user typed no size into is fitted again from its own size as the
    // intake fits it, quietly, the proportion question taking the answer the
    // options give (the proportions kept meanwhile when none). A change of
    // the blank pages puts them before and after the photos as one intake of
    // them does and fits the rows again; the sort ticked sorts the rows as
    // the intake does. False when nothing the list reads changed.
    bool refit(const album_list_options& options);
    // A quiet fit flagged rows the user has not been told of (the warnings,
    // and the proportion question when no answer was given).
    bool unreported() const { return unreported_; }
    // Tells them: the rows are fitted again as the intake fits them, its
    // messages and its question going to `user`, once.
    void report_fit(const album_list_options& options, base::user_port& user);
    // Numbers the album pages from the Split cells.
    void show_pages();
    // The arrows: move the current row one place; nothing at either end.
    void move_up();
    void move_down();
    // The list's order as a recorded step carries it: each row in list
    // order, "b" for a blank page or the place (from 1) of its photo among
    // the listed photos in the order they were taken in (the order a replay
    // takes its files in), joined by ","; empty when an intake of those
    // files with `options` lists them so.
    std::string order_text(const album_list_options& options) const;
    // The same for the order the last fit met the rows in; empty when an
    // intake of those files fits them in that order.
    std::string fit_order_text(const album_list_options& options) const;
    void clear();

    // Editing, as the list editing and tests use it.
    void append_row(album_row row, std::filesystem::path file);
    void remove_row(int row);
    void set_cell(int row, int column, std::string text);
    // "Reset sizes to original ?" answered Yes: the placed size and
    // resolution become the row's own again.
    void reset_row(int row);
    // Return in an edited Width (1), Height (2) or Res (3) cell: the other two
    // follow through the row's own size and resolution; the edited cell keeps
    // its text. A zero or missing divisor leaves the cell it would give.
    void rescale(int row, int column);
    // A user's edit of a cell: the row loses its warning mark, and a Split
    // edit renumbers the pages.
    void edit_cell(int row, int column, std::string text);
    // The end of a finished run: no row carries a warning mark any more, so
    // the next run on the same rows asks no warning question.
    void clear_marks();
    // "Split JPEGS": every row takes "2" (ticked) or "1" and the pages are
    // renumbered; ticked, the opening the first two rows show is returned.
    std::optional<int> set_split(bool on);
    // The opening rows 0 and 1 show when row 1 is a spread: 0 "Hor" when it
    // is twice as wide, 1 "Ver" when twice as high.
    std::optional<int> detect_opening() const;
    // A unit change: columns 1, 2, 6 and 7 of every row from one unit into
    // another.
    void change_unit(std::string_view from, std::string_view to);
    // "Check Orientation" ticked or unticked after the intake: the own size
    // of each picture whose turn changes its sides follows the turn, and so
    // does its placed size where the row still shows the own size. A size
    // typed or fitted is the album page's and stays.
    void set_check_orientation(bool on);

private:
    void set_page_sizes(const album_list_options& options);
    // Fits every row the user typed no size into from its own size; quietly
    // without a `user`.
    void fit_rows(const album_list_options& options, base::user_port* user);
    // The typed rows of `sized` kind given their cells, counted as the rows
    // stand in `listed` (ids), or once sorted.
    void take_typed(const std::vector<album_typed_row>& typed,
                    const std::optional<std::vector<std::uint64_t>>& listed, bool sorted, bool sized);
    // The row ids an order text names, blank rows and photos taken as
    // order_text counts them; nothing when it does not name every row once.
    std::optional<std::vector<std::uint64_t>> ids_in_order(std::string_view text) const;
    std::string order_text_of(const std::vector<std::uint64_t>& ids, const album_list_options& options,
                              bool sorted) const;
    // Puts the rows, with their files, in the order of `ids`; rows it does
    // not name follow in their order.
    void order_rows(const std::vector<std::uint64_t>& ids);
    std::vector<std::uint64_t> row_ids() const;
    void place_blanks(int mode);
    void sort_by_name();
    album_row blank_row() const;
    void rebuild_files();

    std::vector<album_row> rows_;
    std::vector<std::filesystem::path> files_;
    std::filesystem::path parent_folder_;
    std::vector<std::int64_t> pgi_{-1}, pgs_{-1};
    std::int64_t total_pages_ = 0;
    std::int64_t crow_ = 0;
    // The options the rows were last fitted with.
    std::optional<album_list_options> fitted_;
    std::optional<bool> proportion_answer_;
    bool unreported_ = false;
    // The number the next warning line shown takes.
    std::uint64_t next_warning_line_ = 1;
    // The rows in the order the last fit met them.
    std::vector<std::uint64_t> fit_order_;
    std::uint64_t next_id_ = 1;
    double cor_wd_ = 0, cor_ht_ = 0, cor_wd2_ = 0, cor_ht2_ = 0;
};

// The first Width or Height cell of the rows that is no length above 0 in
// the list unit, named by its row and heading: "Row 2 Width "5abc" is not a
// number.". A row that fills no page is passed over, as the run passes it.
std::optional<std::string> album_row_length_refusal(const std::vector<album_row>& rows, geometry::unit u);

// The album pages a row fills: its Split cell read as a number, cut to a
// whole number from 0 up to the list's bound on typed counts.
int album_split_pages(const album_row& row);

// The row of an image: its name, printed size in the unit and resolution;
// with `turn`, the size of the picture a viewer shows.
album_row album_image_row(std::string name, const album_picture& picture, std::string_view unit,
                          std::string_view split, std::string path, bool turn = false);

}  // namespace orvane
