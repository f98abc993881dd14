/*
 * Keeps the album's list of pictures and blank pages: rows of ten text cells beside a parallel
 * list of file paths that must stay in step with them. An intake reads JPEG headers, appends rows,
 * has them fitted and then puts them in a recorded order or sorts them by name; show_pages derives
 * the page numbering from row order and page counts. Sizes exist twice, as two-decimal text and as
 * an exact held length, and the exact one counts only while its text still equals the cell. Row
 * ids grow in the order of appending, which lets an order be written as text and matched again on
 * an intake of the same files.
 */
#include "tools/album/album_list.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "base/file_io.h"
#include "base/limits.h"
#include "base/list_text.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "images/exif_orientation.h"
#include "images/jpeg_header.h"
#include "tools/album/album_list_cells.h"

namespace orvane {

using album_cells::number;
using album_cells::set_size;
using album_cells::two_decimals;

namespace {

// Inches into the list unit.
double from_inches(double inches, std::string_view unit) {
    if (base::same_text(unit, "mm")) return inches * 25.4;
    if (base::same_text(unit, "cm")) return inches * 2.54;
    return inches;
}

// A typed cell as a step line carries it whole.
std::string_view carried_cell(std::string_view cell) {
    // Cuts at the first table separator or "{", so "210{x" is carried as "210".
    std::size_t end = 0;
    while (end < cell.size() && !base::is_table_separator(cell[end]) && cell[end] != '{') ++end;
    return cell.substr(0, end);
}

}  // namespace

// Writes the rows the user changed as text: "^" between rows, tabs between fields, the one-based
// row number first. The number of fields tells the cases apart when read back: a row with typed
// sizes carries cells 1 to 4, one with only its page count typed carries cell 4 alone, as "3",
// tab, "2" for row 3.
std::string album_typed_rows_text(const std::vector<album_row>& rows) {
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].typed && !rows[r].split_typed) continue;
        if (!out.empty()) out += '^';
        out += std::to_string(r + 1);
        for (int c = rows[r].typed ? 1 : 4; c <= 4; ++c) {
            out += '\t';
            // A size shown to two decimals is carried as the length it holds.
            const auto& h = rows[r].held[static_cast<std::size_t>(c)];
            const std::string& shown = rows[r].cells[static_cast<std::size_t>(c)];
            // The held length is used only while it still matches the cell; after a change to the
            // text, the text is what counts.
            out += !h.empty() && h.text() == shown ? h.line_text() : std::string(carried_cell(shown));
        }
    }
    return out;
}

// Reads the text of album_typed_rows_text back. An entry with an unusable row number is dropped
// and the others are kept.
std::vector<album_typed_row> album_typed_rows_from(std::string_view text) {
    std::vector<album_typed_row> out;
    if (text.empty()) return out;
    for (const std::string_view part : base::split_text(text, '^')) {
        const auto cells = base::split_text(part, '\t');
        const double row = std::trunc(number(cells.front()));
        // The range is tested on the double, before the cast to int below. Rows count from 1 in
        // the text and from 0 in the result.
        if (cells.front().empty() || row < 1 || row > base::limits::max_user_count) continue;
        album_typed_row t;
        t.row = static_cast<int>(row) - 1;
        // Exactly two fields mean a row number and a page count, with no sizes.
        t.sized = cells.size() != 2;
        if (!t.sized) t.cells[3] = std::string(cells[1]);
        // Field c + 1 goes to cell c, as field 0 is the row number. Fields missing at the end
        // leave their cells empty.
        for (std::size_t c = 0; t.sized && c < t.cells.size() && c + 1 < cells.size(); ++c)
            t.cells[c] = std::string(cells[c + 1]);
        out.push_back(std::move(t));
    }
    return out;
}

// Reads only what the header gives; no pixels are decoded here. An empty result makes
// intake_pictures name the file as unreadable.
std::optional<album_picture> read_album_picture(const std::filesystem::path& file) {
    const auto bytes = base::map_file(file);
    if (!bytes) return std::nullopt;
    const images::jpeg_header header = images::read_jpeg_header(bytes->view());
    if (!header.frame || header.frame->width <= 0 || header.frame->height <= 0 || !header.scan_complete)
        return std::nullopt;
    album_picture p;
    p.width = header.frame->width;
    p.height = header.frame->height;
    // Resolutions are kept as whole numbers, so anything below 0.5 becomes 0, which the size
    // calculations replace by 72.
    p.x_res = static_cast<int>(std::lround(header.x_resolution));
    p.y_res = static_cast<int>(std::lround(header.y_resolution));
    p.orient = header.orientation;
    return p;
}

// The resolutions change places with the sides they belong to, so a side's length in inches
// survives the turn. The orientation value is kept as it was.
album_picture album_shown_picture(const album_picture& picture, bool turned) {
    if (!turned) return picture;
    return {picture.height, picture.width, picture.y_res, picture.x_res, picture.orient};
}

// Finds the part of a cell that a picture covers when its proportions are kept. Without fill the
// picture takes the whole cell. Otherwise the smaller of the two scales decides and the other
// direction gets equal margins: a picture of 200 x 100 in a cell of 100 x 100 has scales 0.5 and
// 1, so it is placed 100 x 50 with 25 above and below.
album_placement album_place_picture(double cw, double ch, const album_picture& shown, bool fill,
                                    geometry::unit unit) {
    album_placement placed{cw, ch, 0, 0};
    if (!fill) return placed;
    const double Wn = geometry::between_units(
        static_cast<double>(shown.width) / (shown.x_res > 0 ? shown.x_res : 72), geometry::unit::in, unit);
    const double Hn = geometry::between_units(
        static_cast<double>(shown.height) / (shown.y_res > 0 ? shown.y_res : 72), geometry::unit::in, unit);
    // A picture without a size would be a divisor of 0 below; it gets the whole cell.
    if (Wn <= 0 || Hn <= 0) return placed;
    // The scales are exact: a scale of two decimals drew a 3000 x 4000
    // photo at 72 dpi 3.5 % out of its proportions.
    const double sx = cw / Wn, sy = ch / Hn;
    if (sx == sy) return placed;
    if (sy > sx) {
        placed.sbm = (ch - Hn * sx) / 2;
    } else {
        placed.ssm = (cw - Wn * sy) / 2;
    }
    // At most one of the two margins differs from 0 here, so one side keeps the full cell length.
    placed.width = cw - 2 * placed.ssm;
    placed.height = ch - 2 * placed.sbm;
    return placed;
}

// Pixels per inch as placed, separately for width and height: 3000 pixels over 254 mm, which is 10
// in, give 300. An empty result stands for a placement or picture without a size, which has no
// resolution.
std::optional<album_drawn_resolution> album_resolution_drawn(const album_placement& placed,
                                                             const album_picture& shown,
                                                             geometry::unit unit) {
    const double wd = geometry::between_units(placed.width, unit, geometry::unit::in);
    const double ht = geometry::between_units(placed.height, unit, geometry::unit::in);
    if (wd <= 0 || ht <= 0 || shown.width <= 0 || shown.height <= 0) return std::nullopt;
    return album_drawn_resolution{shown.width / wd, shown.height / ht};
}

album_row album_image_row(std::string name, const album_picture& picture, std::string_view unit,
                          std::string_view split, std::string path, bool turn) {
    // Sides are swapped only for an orientation that exchanges them; one that merely mirrors or
    // turns by 180 degrees leaves the row as it is.
    const bool turned = turn && images::exif_swaps_sides(picture.orient);
    // The fallback of 72 goes into the cells and sizes, while row.picture keeps the resolution as
    // read.
    int x_res = picture.x_res > 0 ? picture.x_res : 72;
    int y_res = picture.y_res > 0 ? picture.y_res : 72;
    // Each side is divided by its own resolution before any swap; 3000 pixels at 300 give 10 in,
    // or 254 mm.
    double width = from_inches(static_cast<double>(picture.width) / x_res, unit);
    double height = from_inches(static_cast<double>(picture.height) / y_res, unit);
    if (turned) {
        std::swap(width, height);
        std::swap(x_res, y_res);
    }
    album_row row;
    row.picture = picture;
    row.orient = picture.orient;
    row.turned = turned;
    // Cells 1 to 3 are the current width, height and resolution, and 6 to 8 their original values
    // for reset_row and rescale. Cell 4 is the page count, cell 5 is filled by show_pages, and
    // cell 9 is the path rebuild_files reads.
    row.cells = {std::move(name),       two_decimals(width),  two_decimals(height),
                 std::to_string(x_res), std::string(split),   "",
                 two_decimals(width),   two_decimals(height), std::to_string(x_res),
                 std::move(path)};
    // The picture's own size, exactly (0.635 cm shown as 0.64).
    for (const std::size_t c : {1u, 6u}) row.held[c] = geometry::held_length::exactly(std::fabs(width));
    for (const std::size_t c : {2u, 7u}) row.held[c] = geometry::held_length::exactly(std::fabs(height));
    return row;
}

// Stores the album page size and the size of a spread of two pages, which is twice as wide for a
// horizontal album and twice as high otherwise: 210 x 297 becomes 420 x 297 or 210 x 594. A length
// that cannot be read counts as 0.
void album_list::set_page_sizes(const album_list_options& options) {
    const geometry::unit u = geometry::unit_from_text(options.unit);
    cor_wd_ = geometry::length_in(options.alb_wd, u).value_or(0);
    cor_ht_ = geometry::length_in(options.alb_ht, u).value_or(0);
    cor_wd2_ = options.horizontal ? 2 * cor_wd_ : cor_wd_;
    cor_ht2_ = options.horizontal ? cor_ht_ : 2 * cor_ht_;
}

// Takes the sizes set_page_sizes stored last, so that must run first for the current options to
// count. Current and original sizes are set alike, which makes reset_row harmless on the row.
album_row album_list::blank_row() const {
    album_row row;
    row.cells = {"", "", "", "72", "1", "", "", "", "72", ""};
    // The album size, exactly behind its two decimals.
    for (const std::size_t c : {1u, 6u}) set_size(row, c, cor_wd_);
    for (const std::size_t c : {2u, 7u}) set_size(row, c, cor_ht_);
    return row;
}

void album_list::append_row(album_row row, std::filesystem::path file) {
    // The album goes beside the first image the list takes.
    if (parent_folder_.empty() && !file.empty()) parent_folder_ = file.parent_path();
    // Ids keep growing even after the list is cleared, so two rows never share one. Sorting by id
    // gives back the order of appending, on which order_text_of and ids_in_order rely.
    row.id = next_id_++;
    rows_.push_back(std::move(row));
    files_.push_back(std::move(file));
}

void album_list::remove_row(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // Row and file go at the same index, since the two lists are matched by position only. The
    // pages behind the removed row then get new numbers.
    rows_.erase(rows_.begin() + row);
    files_.erase(files_.begin() + row);
    show_pages();
}

// Replaces a cell without counting it as typed by the user, and without renumbering pages;
// edit_cell does both where they apply. The held length is dropped because it belonged to the old
// text.
void album_list::set_cell(int row, int column, std::string text) {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= 10) return;
    rows_[row].cells[column] = std::move(text);
    rows_[row].held[column].clear();
}

void album_list::clear() {
    fitted_.reset();
    unreported_ = false;
    rows_.clear();
    files_.clear();
    parent_folder_.clear();
    show_pages();
}

// Derives the paths anew from cell 9 of the rows. The parent folder becomes that of the first
// image in list order, which after a sort may differ from the first image taken in.
void album_list::rebuild_files() {
    files_.clear();
    parent_folder_.clear();
    for (const album_row& row : rows_) {
        if (row.blank()) {
            files_.emplace_back();
            continue;
        }
        std::filesystem::path file(row.cells[9]);
        if (parent_folder_.empty()) parent_folder_ = file.parent_path();
        files_.push_back(std::move(file));
    }
}

// Keeps unreadable files in the list with an empty picture, so that intake_pictures can report
// them together.
album_intake_result album_list::intake(const std::vector<std::filesystem::path>& jpegs,
                                       const album_list_options& options, base::user_port& user,
                                       bool replace) {
    std::vector<std::pair<std::filesystem::path, std::optional<album_picture>>> pictures;
    pictures.reserve(jpegs.size());
    for (const auto& file : jpegs) pictures.emplace_back(file, read_album_picture(file));
    return intake_pictures(pictures, options, user, replace);
}

// Takes pictures already read into the list. The order of the steps matters: rows are appended,
// put in fitting order, fitted and numbered, and only then arranged for display, because fitting
// may depend on the order it meets.
album_intake_result album_list::intake_pictures(
    const std::vector<std::pair<std::filesystem::path, std::optional<album_picture>>>& jpegs,
    const album_list_options& given, base::user_port& user, bool replace) {
    album_intake_result result;
    // A copy, as the split switch may be ticked below; fitted_ later records the options as they
    // were given.
    album_list_options options = given;
    // The id counter is not reset, and the parent folder is put right by rebuild_files at the end.
    if (replace) {
        rows_.clear();
        files_.clear();
    }
    if ((options.auto_size == 1 || options.auto_size == 3 || options.auto_size == 4) && !options.split) {
        // Ticking the switch turns the rows already listed into spreads, as
        // the switch itself does.
        options.split = true;
        result.split_ticked = true;
        for (album_row& row : rows_) row.cells[4] = "2";
    }
    const std::string split = options.split ? "2" : "1";
    total_pages_ = 0;
    int last_appended = -1;
    std::vector<std::string> unreadable;
    if (!jpegs.empty()) {
        // Must come before the first blank_row, which takes its size from here.
        set_page_sizes(options);
        // The value 1 asks for a blank page at both ends, 2 for one in front only and 3 for one at
        // the back only.
        if (options.blanks == 1 || options.blanks == 2) {
            append_row(blank_row(), {});
            last_appended = static_cast<int>(rows_.size()) - 1;
        }
        for (const auto& [file, picture] : jpegs) {
            const std::string name = file.filename().string();
            if (!picture) {
                unreadable.push_back(name);
                continue;
            }
            // The same absolute path goes into cell 9 and into the file list, so rebuild_files
            // arrives at an equal list.
            const std::filesystem::path absolute = std::filesystem::absolute(file);
            append_row(album_image_row(name, *picture, options.unit, split, absolute.string(),
                                       options.check_orientation),
                       absolute);
            last_appended = static_cast<int>(rows_.size()) - 1;
        }
    }
    // Stands outside the test for pictures, so an intake without files can still add the closing
    // blank page.
    if (options.blanks == 1 || options.blanks == 3) {
        append_row(blank_row(), {});
        last_appended = static_cast<int>(rows_.size()) - 1;
    }
    if (!unreadable.empty()) {
        // One box for the files dropped, however many of them are unreadable.
        std::vector<std::string> lines;
        lines.reserve(unreadable.size());
        for (const std::string& name : unreadable) lines.push_back(name + " is not a readable JPEG file.");
        const base::cut_list cut = base::cut_list_text(lines, "\r", base::limits::max_listed_lines,
                                                       base::limits::max_listed_lines_chars);
        user.message(base::with_left_out_line(cut, " more file is not a readable JPEG file.",
                                              " more files are not readable JPEG files."));
    }
    // A replayed step's rows are fitted in the order its run's rows were
    // last fitted in, and listed as its run listed them.
    const auto listed = ids_in_order(options.order);
    // Without a usable recorded order the rows stay as appended. Ids do not change when rows move,
    // so the display order resolved just before remains valid for use after the fit.
    if (const auto fitted = ids_in_order(options.fit_order)) order_rows(*fitted);
    // Taken after the reordering and before the fit, so it records the order in which the rows are
    // fitted.
    fit_order_ = row_ids();
    take_typed(options.typed, listed, options.name_sort, true);
    result.flagged = auto_size_rows(options, user);
    take_typed(options.typed, listed, options.name_sort, false);
    unreported_ = false;
    result.kept_album_size = proportion_answer_;
    fitted_ = given;
    show_pages();
    result.selected = result.flagged.value_or(0);
    // After a replacement the current row is the flagged one, or row 0; after an addition it is
    // the last row appended, or -1 when nothing was.
    crow_ = replace ? result.selected : last_appended;
    // A recorded order takes precedence over sorting by name. Either way the pages are numbered
    // again, as the numbers given above followed the old order.
    if (listed) {
        order_rows(*listed);
        show_pages();
    } else if (options.name_sort) {
        sort_by_name();
        show_pages();
    }
    if (split == "2") result.hor_ver = detect_opening();
    // Runs last because it reads the rows in their final order.
    rebuild_files();
    return result;
}

// Writes an order of rows as text, a photo as its one-based place in the order of intake and a
// blank page as "b". Photos A and B listed as B, blank, A give "2,b,1". The result is empty when
// an intake with these options would list the rows that way by itself, so nothing needs recording.
std::string album_list::order_text_of(const std::vector<std::uint64_t>& ids,
                                      const album_list_options& options, bool sorted) const {
    // The photos in the order they were taken in: the replay's files.
    std::vector<const album_row*> photos, blanks;
    for (const album_row& row : rows_) (row.blank() ? blanks : photos).push_back(&row);
    std::stable_sort(photos.begin(), photos.end(),
                     [](const album_row* a, const album_row* b) { return a->id < b->id; });
    std::unordered_map<std::uint64_t, std::string> token;
    for (std::size_t k = 0; k < photos.size(); ++k) token.emplace(photos[k]->id, std::to_string(k + 1));
    std::unordered_map<std::uint64_t, const album_row*> by_id;
    for (const album_row& row : rows_) by_id.emplace(row.id, &row);
    std::vector<std::uint64_t> seen;
    std::vector<std::string> shown;
    for (const std::uint64_t id : ids) {
        const auto at = by_id.find(id);
        // The ids may come from an earlier state of the list: those of removed rows are passed
        // over, and a repeated id counts once.
        if (at == by_id.end() || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        shown.push_back(at->second->blank() ? "b" : token.at(id));
    }
    // Rows the order did not meet follow in list order, as order_rows puts them.
    for (const album_row& row : rows_)
        if (std::find(seen.begin(), seen.end(), row.id) == seen.end())
            shown.push_back(row.blank() ? "b" : token.at(row.id));
    // What an intake of the same files lists: its blank pages around the
    // photos, then its sort.
    const bool front = options.blanks == 1 || options.blanks == 2,
               back = options.blanks == 1 || options.blanks == 3;
    std::vector<std::pair<std::string, std::string>> intake;  // token, name
    if (front) intake.emplace_back("b", "");
    for (std::size_t k = 0; k < photos.size(); ++k)
        intake.emplace_back(std::to_string(k + 1), photos[k]->cells[0]);
    if (back) intake.emplace_back("b", "");
    // Blank pages have an empty name, so sorting brings them to the front; the stable sort keeps
    // photos of equal name in intake order.
    if (sorted)
        std::stable_sort(intake.begin(), intake.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    std::string text;
    // The size comparison also protects the loop below: once same is false, intake[k] is no longer
    // read.
    bool same = intake.size() == shown.size() && blanks.size() == std::size_t{front} + std::size_t{back};
    for (std::size_t k = 0; k < shown.size(); ++k) {
        same = same && intake[k].first == shown[k];
        if (k) text += ',';
        text += shown[k];
    }
    return same ? std::string() : text;
}

std::string album_list::order_text(const album_list_options& options) const {
    return order_text_of(row_ids(), options, options.name_sort);
}

// Passes no sorting, whatever the options say, because an intake fits its rows before it sorts
// them by name.
std::string album_list::fit_order_text(const album_list_options& options) const {
    return order_text_of(fit_order_, options, false);
}

// Turns the text of order_text_of into ids of the present rows: "2,b,1" gives the second photo by
// id, the first blank page, then the first photo. The whole text must fit the list; a bad or
// repeated number, too many blanks or a missing row gives no order at all, not a partial one.
std::optional<std::vector<std::uint64_t>> album_list::ids_in_order(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    std::vector<std::uint64_t> photos, blanks;
    for (const album_row& row : rows_) (row.blank() ? blanks : photos).push_back(row.id);
    std::sort(photos.begin(), photos.end());
    std::sort(blanks.begin(), blanks.end());
    std::vector<std::uint64_t> ids;
    std::vector<bool> used(photos.size(), false);
    std::size_t next_blank = 0;
    for (const std::string_view part : base::split_text(text, ',')) {
        if (part == "b") {
            if (next_blank >= blanks.size()) return std::nullopt;
            ids.push_back(blanks[next_blank++]);
            continue;
        }
        const double k = number(part);
        // Refuses 0, fractions and places beyond the photos, so the cast and the index below stay
        // in range.
        if (part.empty() || k < 1 || k > static_cast<double>(photos.size()) || k != std::trunc(k))
            return std::nullopt;
        const auto at = static_cast<std::size_t>(k) - 1;
        if (used[at]) return std::nullopt;
        used[at] = true;
        ids.push_back(photos[at]);
    }
    // Another set of files than the step's: the intake's own order stands.
    if (ids.size() != rows_.size()) return std::nullopt;
    return ids;
}

std::vector<std::uint64_t> album_list::row_ids() const {
    std::vector<std::uint64_t> ids;
    ids.reserve(rows_.size());
    for (const album_row& row : rows_) ids.push_back(row.id);
    return ids;
}

// Arranges rows and files by one common permutation, so they stay matched. Rows whose id is not in
// the list go to the end in their present order.
void album_list::order_rows(const std::vector<std::uint64_t>& ids) {
    std::unordered_map<std::uint64_t, std::size_t> place;
    for (std::size_t k = 0; k < ids.size(); ++k) place.emplace(ids[k], k);
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto rank = [&](std::size_t r) {
        // An id not found ranks behind all listed ones, and the stable sort keeps such rows in
        // sequence.
        const auto at = place.find(rows_[r].id);
        return at == place.end() ? ids.size() : at->second;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    std::vector<album_row> rows;
    std::vector<std::filesystem::path> files;
    rows.reserve(rows_.size());
    files.reserve(files_.size());
    // Rows may be moved out only now, after sorting, since rank reads their ids from rows_.
    for (const std::size_t r : order) {
        rows.push_back(std::move(rows_[r]));
        if (r < files_.size()) files.push_back(std::move(files_[r]));
    }
    rows_ = std::move(rows);
    files_ = std::move(files);
}

std::optional<double> album_row::length(int column, geometry::unit u) const {
    const auto c = static_cast<std::size_t>(column);
    // The exact length is used only while the cell still shows its text. Once the cell says
    // something else, the text is read instead, and the result is empty if it is no length.
    if (!held[c].empty() && held[c].text() == cells[c]) return held[c].value(u);
    return geometry::length_in(cells[c], u);
}

// Checks the current width and height and returns the first refusal, worded with the one-based row
// number. An empty result means that no checked size was refused.
std::optional<std::string> album_row_length_refusal(const std::vector<album_row>& rows, geometry::unit u) {
    static constexpr std::pair<int, std::string_view> columns[] = {{1, "Width"}, {2, "Height"}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A row with a page count of 0 has no page in the album, so its sizes are not checked.
        if (album_split_pages(rows[r]) == 0) continue;
        for (const auto& [c, heading] : columns) {
            const auto& h = rows[r].held[static_cast<std::size_t>(c)];
            const std::string& shown = rows[r].cells[static_cast<std::size_t>(c)];
            const std::string typed = !h.empty() && h.text() == shown ? h.line_text() : shown;
            const std::string name = "Row " + std::to_string(r + 1) + " " + std::string(heading);
            if (auto read = geometry::read_length(name, typed, u); !read.refusal.empty())
                return std::move(read.refusal);
        }
    }
    return std::nullopt;
}

// Reads the page count of cell 4 as a whole number from 0 up to the bound: "2.9" gives 2 and "-1"
// gives 0.
int album_split_pages(const album_row& row) {
    const double n = std::clamp(number(row.cells[4]), 0.0, static_cast<double>(base::limits::max_user_count));
    return static_cast<int>(std::trunc(n));
}

// Numbers the album pages from 1 in row order and rebuilds the maps from a page to its row and to
// its part within that row. Two rows with page counts 1 and 2 give the cells "1" and "2,3", with
// pgi_ as -1, 0, 1, 1 and pgs_ as -1, 1, 1, 2. Must follow a change of row order or page count, or
// the maps point at the wrong rows.
void album_list::show_pages() {
    // Index 0 is a filler, so that page n is found at index n.
    pgi_.assign(1, -1);
    pgs_.assign(1, -1);
    std::int64_t counter = 0;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // A typed page count beyond the list's bound counts as the bound.
        const int n = album_split_pages(rows_[r]);
        std::string pages;
        for (std::int64_t j = 1; j <= n; ++j) {
            ++counter;
            if (!pages.empty()) pages += ',';
            pages += std::to_string(counter);
            pgi_.push_back(static_cast<std::int64_t>(r));
            pgs_.push_back(j);
        }
        rows_[r].cells[5] = std::move(pages);
    }
    total_pages_ = counter;
}

// Does nothing on the first row or without a current one. The file moves with its row and crow_
// follows, so repeated calls carry the same row further up.
void album_list::move_up() {
    if (crow_ < 1 || crow_ >= static_cast<std::int64_t>(rows_.size())) return;
    std::swap(rows_[crow_], rows_[crow_ - 1]);
    std::swap(files_[crow_], files_[crow_ - 1]);
    --crow_;
    show_pages();
}

void album_list::move_down() {
    // The size is made signed before 1 is subtracted; for an empty list the unsigned result would
    // wrap to a huge number.
    if (crow_ < 0 || crow_ >= static_cast<std::int64_t>(rows_.size()) - 1) return;
    std::swap(rows_[crow_], rows_[crow_ + 1]);
    std::swap(files_[crow_], files_[crow_ + 1]);
    ++crow_;
    show_pages();
}

// Infers the opening direction from the first two rows: a second row exactly twice as wide gives
// 0, exactly twice as high gives 1, so widths 210 and 420 give 0. Width is tested first, and the
// numbers compared are the two-decimal ones shown.
std::optional<int> album_list::detect_opening() const {
    if (rows_.size() < 2) return std::nullopt;
    if (number(rows_[1].cells[1]) == 2 * number(rows_[0].cells[1])) return 0;
    if (number(rows_[1].cells[2]) == 2 * number(rows_[0].cells[2])) return 1;
    return std::nullopt;
}

// Puts back the original width, height and resolution together with the held lengths, so the text
// and the exact value still agree. The page count stays as it is, and so does split_typed.
void album_list::reset_row(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    auto& c = rows_[row].cells;
    c[1] = c[6];
    c[2] = c[7];
    c[3] = c[8];
    rows_[row].held[1] = rows_[row].held[6];
    rows_[row].held[2] = rows_[row].held[7];
    rows_[row].typed = false;
}

// Adapts the other two of width, height and resolution to the one just changed, always starting
// from the originals in cells 6 to 8, so repeated edits do not add up rounding errors.
void album_list::rescale(int row, int column) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    auto& c = rows_[row].cells;
    for (const int k : {1, 2}) {
        // The lengths behind the cells about to be rewritten are dropped; the one in the changed
        // column is kept.
        if (k != column) rows_[row].held[static_cast<std::size_t>(k)].clear();
    }
    const double w0 = number(c[6]), h0 = number(c[7]), r0 = number(c[8]);
    // A divisor of 0 (a cell emptied or typed without a number) gives no
    // value: the cell it would have written keeps its text.
    auto write = [](std::string& cell, double top, double divisor, double factor, int decimals) {
        if (divisor == 0) return;
        cell = geometry::fixed_number(top / divisor * factor, decimals);
    };
    switch (column) {
        case 1:
            // The resolution is written first, as a whole number, and the other side is computed
            // from that rounded cell. For an original of 100 x 50 at 300, a width of 200 gives 100
            // / 200 * 300 = 150, then a height of 300 / 150 * 50 = 100.
            write(c[3], w0, number(c[1]), r0, 0);
            write(c[2], r0, number(c[3]), h0, 2);
            break;
        case 2:
            write(c[3], h0, number(c[2]), r0, 0);
            write(c[1], r0, number(c[3]), w0, 2);
            break;
        case 3:
            write(c[1], r0, number(c[3]), w0, 2);
            write(c[2], r0, number(c[3]), h0, 2);
            break;
        default: break;
    }
}

// Takes what the user typed: the row loses its mark and warnings, and is flagged so that
// album_typed_rows_text carries it. The other size cells are not adapted here; that is left to
// rescale.
void album_list::edit_cell(int row, int column, std::string text) {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= 10) return;
    rows_[row].cells[column] = std::move(text);
    rows_[row].held[column].clear();
    rows_[row].bold = false;
    rows_[row].warning_lines.clear();
    if (column >= 1 && column <= 3) rows_[row].typed = true;
    if (column == 4) {
        // A new page count shifts the numbers of the pages behind it, so they are rebuilt at once.
        rows_[row].split_typed = true;
        show_pages();
    }
}

void album_list::clear_marks() {
    for (album_row& row : rows_) {
        row.bold = false;
        row.warning_lines.clear();
    }
}

// Overwrites the page count of all rows, typed ones included, and leaves their flags alone. An
// opening direction can be reported only when the switch goes on.
std::optional<int> album_list::set_split(bool on) {
    if (rows_.empty()) return std::nullopt;
    for (album_row& row : rows_) row.cells[4] = on ? "2" : "1";
    show_pages();
    return on ? detect_opening() : std::nullopt;
}

void album_list::change_unit(std::string_view from, std::string_view to) {
    const auto u_from = geometry::unit_from_text(from), u_to = geometry::unit_from_text(to);
    for (album_row& row : rows_) {
        // Current and original sizes are both converted. The resolution cells stay, as they count
        // pixels per inch in any unit. A size that cannot be read becomes 0.
        for (const std::size_t c : {1u, 2u, 6u, 7u}) {
            // The length held, not the two decimals shown, goes into the new
            // unit, so a switch there and back shows the sizes as they were.
            const auto v = row.length(static_cast<int>(c), u_from);
            geometry::held_length h =
                geometry::held_length::exactly(v ? std::fabs(geometry::between_units(*v, u_from, u_to)) : 0);
            // The text is copied before h is moved away, which leaves cell and held length in
            // agreement.
            row.cells[c] = h.text();
            row.held[c] = std::move(h);
        }
    }
}

// Turns the rows whose orientation exchanges the sides to match the switch; blank rows and rows
// already in the wanted state are skipped, so a repeated call changes nothing.
void album_list::set_check_orientation(bool on) {
    for (album_row& row : rows_) {
        if (row.blank() || row.turned == on || !images::exif_swaps_sides(row.orient)) continue;
        auto& c = row.cells;
        // Only sizes still equal to the originals are swapped; a size that was fitted or typed
        // stays. The comparison has to come before the originals themselves change places. An
        // untouched 100 x 50 becomes 50 x 100.
        if (c[1] == c[6] && c[2] == c[7]) {
            std::swap(c[1], c[2]);
            std::swap(row.held[1], row.held[2]);
        }
        std::swap(c[6], c[7]);
        std::swap(row.held[6], row.held[7]);
        row.turned = on;
    }
}

}  // namespace orvane
