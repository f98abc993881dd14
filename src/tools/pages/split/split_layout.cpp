#include "tools/pages/split/split_layout.h"

#include <algorithm>
#include <cmath>

#include "base/distinct_values.h"
#include "base/list_text.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"
#include "geometry/page_list.h"
#include "pdf/writer/form_object.h"

namespace orvane {

namespace {

double points_of(double length, geometry::unit u) { return geometry::to_points(length, u); }

// The pages whose lengths the values miss, told in one message: a file of
// mixed sizes would otherwise ask for a box per page.
std::string uncovered_text(const base::numbered_texts& uncovered) {
    const base::cut_list cut = uncovered.lines("page", "pages", base::limits::max_listed_lines_chars);
    return base::with_left_out_line(cut, " more page length differs.", " more page lengths differ.");
}

// The field that sets part k's length, as a refusal names it: the count
// of parts, or the part's own value.
std::string part_field(const split_settings& s, std::size_t k) {
    if (s.val_type == split_values::parts) return geometry::field_and_typed(split_into_caption, s.split_into);
    return geometry::field_and_typed("Part " + std::to_string(k + 1), k < s.parts.size() ? s.parts[k] : "");
}

// The refusal of part k of page i, `length` points along the cut and
// `across` points the other way with `overlap` points of it added, where
// no page can be written of that size, or where it is narrower than a
// point (a count of thousands of parts, a length typed in the wrong unit):
// no printer cuts so thin, and such a page comes out as a sliver no reader
// measures. Empty where the part stands.
std::string part_refusal(const split_settings& s, geometry::unit u, std::size_t k, std::string_view page,
                         double length, double across, double overlap) {
    if (!geometry::format_holds(length, across)) {
        const bool by_overlap = overlap > 0 && geometry::format_holds(length - overlap, across);
        const std::string field =
            by_overlap ? geometry::field_and_typed("Overlap", s.olap.as_typed()) : part_field(s, k);
        const double w = s.horizontal ? length : across, h = s.horizontal ? across : length;
        return field + " makes a part of " + std::string(page) + " of " +
               geometry::past_format_text(w, h, u) + ".";
    }
    if (length < 1)
        return part_field(s, k) + " cuts " + std::string(page) + " into parts narrower than a point (" +
               geometry::fixed_number(length, 2) + " points).";
    // An overlap longer than the part it is added to makes parts that are
    // mostly the neighbours' (and past the page, blank): a typing slip.
    if (overlap > 0 && overlap > length - overlap)
        return geometry::field_and_typed("Overlap", s.olap.as_typed()) + " is longer than part " +
               std::to_string(k + 1) + " of " + std::string(page) + " (" +
               geometry::fixed_number(geometry::from_points(length - overlap, u), 2) + " " +
               geometry::unit_text(u) + ") that it is added to.";
    return {};
}

}  // namespace

std::span<const page_part> split_layout::parts(std::size_t k) const {
    const part_list& l = lists_[list_at(k)];
    return std::span<const page_part>(parts_).subspan(l.from, l.to - l.from);
}

void split_layout::add(std::size_t index, bool whole, std::span<const page_part> parts) {
    const auto same = [&](const part_list& l) {
        if (l.whole != whole || l.to - l.from != parts.size()) return false;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const page_part& p = parts_[l.from + k];
            if (!base::same_bits(p.length, parts[k].length) || !base::same_bits(p.shift, parts[k].shift))
                return false;
        }
        return true;
    };
    // The last few lists are looked through, newest first: pages of one
    // size, or chosen pages between whole ones, take one they share.
    constexpr std::size_t recent = 16;
    std::size_t at = lists_.size();
    for (std::size_t k = lists_.size(); k > 0 && k + recent > lists_.size(); --k)
        if (same(lists_[k - 1])) {
            at = k - 1;
            break;
        }
    if (at == lists_.size()) {
        const auto from = static_cast<std::uint32_t>(parts_.size());
        parts_.insert(parts_.end(), parts.begin(), parts.end());
        lists_.push_back({from, static_cast<std::uint32_t>(parts_.size()), whole});
    }
    if (at != 0 || !list_of_.empty()) {
        if (list_of_.empty()) list_of_.resize(pages_, 0);
        list_of_.push_back(static_cast<std::uint32_t>(at));
    }
    if (index != pages_ || !index_.empty()) {
        if (index_.empty()) {
            index_.reserve(pages_ + 1);
            for (std::size_t k = 0; k < pages_; ++k) index_.push_back(static_cast<std::uint32_t>(k));
        }
        index_.push_back(static_cast<std::uint32_t>(index));
    }
    ++pages_;
}

split_layout plan_split(const split_settings& s, geometry::unit u, const geometry::rect_table& page_dim,
                        bool diff_size, const std::string& spno, std::string_view file) {
    split_layout r;
    const bool all = s.sides == split_sides::all;
    const bool horizontal = s.horizontal;
    std::vector<double> values;
    double sum = 0;
    bool blank_row = false;
    for (const auto& row : s.parts) {
        // As split_parts_refusal read it whole; a blank cell is 0.
        const double v = geometry::whole_number(row).value_or(0);
        values.push_back(v);
        sum += v;
        if (v == 0) blank_row = true;
    }
    if (s.val_type == split_values::percentage && sum != 100)
        r.warnings.push_back("Warning : Split value covers only " + geometry::default_number(sum) + " %");
    if (s.val_type == split_values::parts && sum == 0) {
        r.message = "The parts add up to 0: there is nothing to split by.";
        return r;
    }
    const double overlap = horizontal ? points_of(s.olap.number(u), u) : 0;

    // The part to write first and the step, by the order boxes.
    const bool forward = horizontal ? s.direction[0] : !s.direction[0];

    // The parts of the page being laid out, and of the last one split,
    // which pages of its size share.
    std::vector<page_part> parts, written;
    std::vector<bool> left_out;
    bool have_geometry = false;
    base::numbered_texts uncovered;
    const auto tell_uncovered = [&] {
        if (!uncovered.empty()) r.warnings.push_back(uncovered_text(uncovered));
    };
    const geometry::page_selection selection(spno);
    for (std::size_t i = 0; i < page_dim.size(); ++i) {
        const bool chosen = all || selection.selects(static_cast<std::int64_t>(i) + 1);
        if (!chosen && s.ignore_other_pages) continue;
        const double pg_width = page_dim[i].width();
        const double pg_height = page_dim[i].height();
        const double axis = horizontal ? pg_width : pg_height;
        if (!chosen) {
            const page_part whole{axis, 0};
            r.add(i, true, std::span(&whole, 1));
            ++r.part_pages;
        } else if (have_geometry && !diff_size && all) {
            // Pages of one size share the first split page's geometry.
            if (!written.empty()) r.add(i, false, written);
            r.part_pages += written.size();
        } else {
            double remainder = 0;
            if (s.val_type == split_values::lengths) {
                if (blank_row) {
                    remainder = axis;
                    for (double v : values) remainder -= points_of(v, u);
                } else if (std::fabs(points_of(sum, u) - axis) > 1) {
                    std::string warning = "Warning : Split value covers only " +
                                          geometry::fixed_number(sum, 2) + " " + geometry::unit_text(u) +
                                          " out of " +
                                          geometry::fixed_number(geometry::pref_units(axis, u), 2);
                    // Pages of one size share the warning, which then
                    // needs no pages named.
                    if (!diff_size && all)
                        r.warnings.push_back(std::move(warning));
                    else
                        uncovered.add(warning, static_cast<std::int64_t>(i) + 1);
                }
            }
            parts.clear();
            left_out.clear();
            double total = 0;
            for (std::size_t k = 0; k < values.size(); ++k) {
                const double v = values[k];
                double length = 0;
                switch (s.val_type) {
                    case split_values::parts: length = v / sum * axis; break;
                    case split_values::percentage: length = v / 100 * axis; break;
                    case split_values::lengths: length = v > 0 ? points_of(v, u) : remainder; break;
                }
                const bool blank = s.ignore_blanks && v == 0;
                left_out.push_back(blank);
                if (horizontal) {
                    parts.push_back({length + overlap, k == 0 ? total : total - overlap});
                    total += length;
                } else {
                    // Part 1 is topmost: each lower edge lies a part below
                    // the one before, fractions kept.
                    total += length;
                    parts.push_back({length, axis - total});
                }
            }
            // Blank parts left out take no part page.
            written.clear();
            for (std::size_t k = 0; k < parts.size(); ++k) {
                if (left_out[k]) continue;
                const page_part& p = parts[k];
                // Of several files, the one whose page it is is named.
                const std::string page_named = "page " + std::to_string(i + 1) +
                                               (file.empty() ? std::string() : " of " + std::string(file));
                if (!(std::isfinite(p.length) && p.length > 0)) {
                    r.message = "A part of " + page_named + " would have no length: the file is not split.";
                    tell_uncovered();
                    return r;
                }
                r.message = part_refusal(s, u, k, page_named, p.length, horizontal ? pg_height : pg_width,
                                         horizontal ? overlap : 0);
                if (!r.message.empty()) {
                    tell_uncovered();
                    return r;
                }
                written.push_back(p);
            }
            if (!forward) std::reverse(written.begin(), written.end());
            if (!written.empty()) r.add(i, false, written);
            r.part_pages += written.size();
            have_geometry = true;
        }
    }
    tell_uncovered();
    if (r.part_pages == 0) {
        r.message = "These settings give no part page for this file.";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace orvane
