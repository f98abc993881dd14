// Fitting the album's rows to the page room: each row's size fitted into
// its pages (the auto-size modes), the blanks placed, the typed rows taken,
// the refit when the options change and the warnings it reports.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/fitting.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "tools/album/album_list.h"
#include "tools/album/album_list_cells.h"

namespace orvane {

using album_cells::number;
using album_cells::set_size;
using album_cells::two_decimals;

namespace {

std::string whole(double v) { return geometry::fixed_number(std::fabs(v), 0); }

// A row's placed size in the list unit, exactly.
double size_of(const album_row& row, int c, geometry::unit u) { return row.length(c, u).value_or(0); }

// A pass's warning lines, the first flagged row and the count of one check.
struct warnings {
    std::string text;
    std::optional<int> first;
    int count = 0;
    std::uint64_t& next_line;
    // The rows this check has flagged, each by one line.
    std::vector<album_row*> flagged;

    void flag(album_row& row, int r, const std::string& line) {
        if (!first) first = r;
        if (!text.empty()) text += '\r';
        text += line;
        row.bold = true;
        row.warning_lines.push_back(next_line++);
        flagged.push_back(&row);
        ++count;
    }
    // What this check shows: its lines, or, from `many` lines on, one line
    // `told_as_one` that the rows it flagged share.
    std::string shown(int many, const std::string& told_as_one) {
        if (count < many) return text;
        const std::uint64_t one = next_line++;
        for (album_row* row : flagged) row->warning_lines.back() = one;
        return told_as_one;
    }
    // The next check starts with no line of its own.
    void next_check() {
        count = 0;
        flagged.clear();
    }
};

// The order "Sort by File name" gives the rows.
bool before_by_name(const album_row& a, const album_row& b) { return a.cells[0] < b.cells[0]; }

// Fits a row's placed size into a target, keeping its proportion: the
// picture becomes as large as fits inside, and its resolution follows from
// its own size and resolution. False when the row or the target has no size.
bool fit_into(album_row& row, double tw, double th, geometry::unit u) {
    auto& c = row.cells;
    const double wd = size_of(row, 1, u), ht = size_of(row, 2, u);
    if (wd == 0 || ht == 0 || tw <= 0 || th <= 0) return false;
    const bool to_width = wd != tw ? th >= ht * (tw / wd) : !(tw >= wd * (th / ht));
    if (to_width) {
        set_size(row, 2, ht * tw / wd);
        c[3] = whole(number(c[8]) * number(c[6]) / tw);
        set_size(row, 1, tw);
    } else {
        set_size(row, 1, wd * th / ht);
        c[3] = whole(number(c[8]) * number(c[7]) / th);
        set_size(row, 2, th);
    }
    return true;
}

// The resolution a row's picture is drawn at over the row's size, by the
// placement the run draws it with: under "Fit to Page" a picture stretched
// to its cell by "Do you want to maintain Album size ?" is drawn coarser
// across or down than its proportional fit. None for a blank page, a row
// without a size or a picture the list holds no pixels of.
std::optional<double> drawn_resolution(const album_row& row, bool fill, geometry::unit u) {
    if (row.blank()) return std::nullopt;
    const album_picture shown = album_shown_picture(row.picture, row.turned);
    const auto drawn = album_resolution_drawn(
        album_place_picture(size_of(row, 1, u), size_of(row, 2, u), shown, fill, u), shown, u);
    if (!drawn) return std::nullopt;
    return drawn->lower();
}

// The size a row of `parts` pages may take in the room.
std::pair<double, double> room_for(const album_page_room& room, int parts, bool horizontal) {
    return horizontal ? std::pair{room.width * parts, room.height}
                      : std::pair{room.width, room.height * parts};
}

// What a fit of the rows reads; the rest of the options (unit, blanks, the
// sort, the resolution) changes no row's size.
bool same_fit(const album_list_options& a, const album_list_options& b) {
    return a.alb_wd == b.alb_wd && a.alb_ht == b.alb_ht && a.horizontal == b.horizontal &&
           a.auto_size == b.auto_size && a.room == b.room && a.check_orientation == b.check_orientation &&
           a.fill == b.fill;
}

}  // namespace

bool album_row_fits(const album_row& row, const album_page_room& room, bool horizontal, geometry::unit u) {
    const int parts = album_split_pages(row);
    if (parts == 0) return true;
    // A fitted size is the room's exactly; a typed one of two decimals may
    // stand half a hundredth of the unit above a room that shows as it.
    const double slack = std::max(0.005 + 1e-9, geometry::fit_slack_in(u));
    const auto [tw, th] = room_for(room, parts, horizontal);
    return geometry::fits_within(size_of(row, 1, u), tw, slack) &&
           geometry::fits_within(size_of(row, 2, u), th, slack);
}

std::optional<int> album_list::auto_size_rows(const album_list_options& options, base::user_port& user) {
    const int mode = options.auto_size;
    const geometry::unit u = geometry::unit_from_text(options.unit);
    proportion_answer_.reset();
    if (rows_.empty()) return std::nullopt;
    // The lines of this pass are the ones a row is counted by; a row it
    // does not mark again keeps its mark, as one warning.
    for (album_row& row : rows_) row.warning_lines.clear();
    const bool auto_sized = mode >= 1 && mode <= 4;
    const int last = static_cast<int>(rows_.size()) - 1;
    warnings w{{}, std::nullopt, 0, next_warning_line_, {}};

    auto one_page = [&](int r) { return (mode == 1 && (r == 0 || r == last)) || mode == 2; };
    const double alb_wd = geometry::length_in(options.alb_wd, u).value_or(0),
                 alb_ht = geometry::length_in(options.alb_ht, u).value_or(0);

    if (auto_sized && mode == 1) {
        if (!rows_[0].typed) rows_[0].cells[4] = "1";
        if (!rows_[last].typed) rows_[last].cells[4] = "1";
    }
    for (int r = 0; auto_sized && r <= last; ++r) {
        auto& c = rows_[r].cells;
        if (rows_[r].typed) continue;
        double tw = 0, th = 0;
        if (mode <= 3) {
            const bool one = one_page(r);
            c[4] = one ? "1" : "2";
            tw = one ? cor_wd_ : cor_wd2_;
            th = one ? cor_ht_ : cor_ht2_;
        } else {
            const double album = options.horizontal ? alb_wd : alb_ht;
            // Without an album size there is no ratio: the row stays as it is.
            if (album == 0) continue;
            const double ratio = size_of(rows_[r], options.horizontal ? 1 : 2, u) / album;
            const bool one = ratio < 1.5;
            c[4] = one ? "1" : "2";
            tw = one ? cor_wd_ : cor_wd2_;
            th = one ? cor_ht_ : cor_ht2_;
        }
        const double wd = size_of(rows_[r], 1, u), ht = size_of(rows_[r], 2, u);
        if (wd == tw && ht == th) continue;
        // A row or target without a size cannot be fitted: it stays as it is.
        if (!fit_into(rows_[r], tw, th, u)) continue;
        if (c[1] == two_decimals(tw) && c[2] == two_decimals(th)) continue;
        if (std::fabs(number(c[2]) - th) > 0 || std::fabs(number(c[1]) - tw) > 0) {
            w.flag(rows_[r], r, "WARNING : " + c[0] + " not in Proportion.");
        }
    }
    if (!w.text.empty()) {
        user.message(w.shown(20, std::to_string(w.count) + " images not in Proportion."));
        const bool keep = options.keep_album_size ? *options.keep_album_size
                                                  : user.question("Do you want to maintain Album size ?");
        proportion_answer_ = keep;
        if (keep) {
            // Every row takes the album size, the first one included.
            for (int r = 0; r <= last; ++r) {
                if (rows_[r].typed) continue;
                auto& c = rows_[r].cells;
                const bool one = mode <= 3 ? one_page(r) : c[4] == "1";
                set_size(rows_[r], 1, one ? cor_wd_ : cor_wd2_);
                set_size(rows_[r], 2, one ? cor_ht_ : cor_ht2_);
            }
        }
        // Kept, the album size answers the lines; declined, the rows stay
        // out of proportion, and the closing message repeats their lines
        // ahead of what the resolution check adds.
        if (keep) w.text.clear();
    }
    // A row larger than the sheet's room would lose its edges, its marks and
    // its description off the page: it is fitted into the room, in every mode.
    if (options.room) {
        for (album_row& row : rows_) {
            if (row.typed || album_row_fits(row, *options.room, options.horizontal, u)) continue;
            const auto [tw, th] = room_for(*options.room, album_split_pages(row), options.horizontal);
            fit_into(row, tw, th, u);
        }
    }
    // The figure is the resolution the picture is drawn at, across and down,
    // whatever fit gave the row its size: the lower of the two is the one
    // that prints coarse.
    for (album_row& row : rows_) {
        if (row.typed) continue;
        if (const auto res = drawn_resolution(row, options.fill, u)) row.cells[3] = whole(*res);
    }
    if (!auto_sized) return std::nullopt;
    w.next_check();
    const double min_res = options.min_res.number();
    for (int r = 0; r <= last; ++r) {
        auto& c = rows_[r].cells;
        if (c[0].empty()) continue;
        if (min_res > number(c[3])) {
            w.flag(rows_[r], r, "WARNING : " + c[0] + " has a Low Resolution of " + c[3]);
        }
    }
    if (!w.text.empty()) {
        user.message(w.shown(20, std::to_string(w.count) + " images have Low Resolution."));
    }
    return w.first;
}

void album_list::place_blanks(int mode) {
    // The intake's blank pages stand before and after the photos; a blank
    // page the user typed a size into stays where it is.
    std::erase_if(rows_, [](const album_row& row) { return row.blank() && !row.typed; });
    const bool front = mode == 1 || mode == 2, back = mode == 1 || mode == 3;
    auto blank = [&] {
        album_row row = blank_row();
        row.id = next_id_++;
        return row;
    };
    if (front && (rows_.empty() || !rows_.front().blank())) rows_.insert(rows_.begin(), blank());
    if (back && !rows_.back().blank()) rows_.push_back(blank());
}

void album_list::sort_by_name() { std::stable_sort(rows_.begin(), rows_.end(), before_by_name); }

void album_list::take_typed(const std::vector<album_typed_row>& typed,
                            const std::optional<std::vector<std::uint64_t>>& listed, bool sorted,
                            bool sized) {
    if (std::none_of(typed.begin(), typed.end(), [&](const album_typed_row& t) { return t.sized == sized; }))
        return;
    // The step counted the rows as the list showed them, in the order it
    // recorded or after the sort that follows this fit.
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (listed) {
        std::unordered_map<std::uint64_t, std::size_t> at;
        for (std::size_t r = 0; r < rows_.size(); ++r) at.emplace(rows_[r].id, r);
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = at.at((*listed)[k]);
    } else if (sorted) {
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return before_by_name(rows_[a], rows_[b]); });
    }
    for (const album_typed_row& t : typed) {
        if (t.sized != sized || t.row < 0 || t.row >= std::ssize(rows_)) continue;
        album_row& row = rows_[order[static_cast<std::size_t>(t.row)]];
        if (sized) {
            for (std::size_t c = 0; c < t.cells.size(); ++c) row.cells[c + 1] = t.cells[c];
            row.typed = true;
        } else {
            row.cells[4] = t.cells[3];
            row.split_typed = true;
        }
    }
}

bool album_list::refit(const album_list_options& options) {
    const bool fit = !fitted_ || !same_fit(*fitted_, options);
    // Blanks and the sort chosen after the intake shape the list as the
    // intake would have: the same rows a replay of the run builds.
    const bool blanks = fitted_ && fitted_->blanks != options.blanks;
    const bool sort = fitted_ && options.name_sort && !fitted_->name_sort;
    fitted_ = options;
    if (rows_.empty() || (!fit && !blanks && !sort)) return false;
    set_page_sizes(options);
    if (blanks) place_blanks(options.blanks);
    if (fit || blanks) fit_rows(options, nullptr);
    if (options.name_sort && (blanks || sort)) sort_by_name();
    if (blanks || sort) {
        rebuild_files();
        crow_ = std::clamp<std::int64_t>(crow_, 0, std::max<std::int64_t>(0, std::ssize(rows_) - 1));
    }
    return true;
}

void album_list::report_fit(const album_list_options& options, base::user_port& user) {
    if (!unreported_ || rows_.empty()) return;
    // The rows are met in the order the quiet fit met them (a sort may have
    // moved them since), so each takes the pages it took then; a Split the
    // user typed since stays.
    const std::vector<std::uint64_t> shown = row_ids();
    std::vector<std::pair<std::uint64_t, std::string>> splits;
    for (const album_row& row : rows_)
        if (row.split_typed && !row.typed) splits.emplace_back(row.id, row.cells[4]);
    order_rows(fit_order_);
    set_page_sizes(options);
    fit_rows(options, &user);
    order_rows(shown);
    for (album_row& row : rows_) {
        for (const auto& [id, split] : splits)
            if (row.id == id) row.cells[4] = split;
    }
    show_pages();
}

void album_list::fit_rows(const album_list_options& options, base::user_port* user) {
    fit_order_ = row_ids();
    for (album_row& row : rows_) {
        if (row.typed) continue;
        auto& c = row.cells;
        // A blank page takes the album size as the intake gives it one.
        if (row.blank()) {
            c = blank_row().cells;
            row.held = {};
        }
        c[1] = c[6];
        c[2] = c[7];
        c[3] = c[8];
        row.held[1] = row.held[6];
        row.held[2] = row.held[7];
        // Without an auto-size mode a row takes the pages the intake gives it.
        if (!row.blank() && (options.auto_size < 1 || options.auto_size > 4))
            c[4] = options.split ? "2" : "1";
        row.bold = false;
        row.warning_lines.clear();
    }
    if (user) {
        auto_size_rows(options, *user);
        unreported_ = false;
    } else {
        // Until the user answers the proportion question (at the run, with
        // the warnings) the rows keep their proportions.
        album_list_options given = options;
        given.keep_album_size = options.keep_album_size.value_or(false);
        base::silent_user_port quiet;
        unreported_ = auto_size_rows(given, quiet).has_value();
        if (!options.keep_album_size) proportion_answer_.reset();
    }
    show_pages();
}

}  // namespace orvane
