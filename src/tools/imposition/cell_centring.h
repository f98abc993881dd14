#pragma once
// Pages a rounding apart are one paper size (geometry::one_paper_size): A4
// as one producer writes it (595.28 x 841.89) and as another does (595 x
// 842) meet in one file when a cover and a body are merged. The tools that
// lay every page in a cell of one size take such a file as one size and
// lay each page centred in its cell.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "geometry/rect.h"
#include "geometry/rect_table.h"
#include "geometry/units.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"

namespace orvane {

// How a refusal of a file whose pages are not one size begins, and what it
// goes on to say.
inline constexpr std::string_view different_sizes_text = "Cannot impose file with different page sizes.";
inline constexpr std::string_view resize_pages_text =
    "Please use Scale or Resize module to set all pages to maximum or minimum size.";

// The cell of a file every page of which is laid at one size: the page
// whose box it is (geometry::cell_page), and where a page is of another
// paper size (geometry::first_page_off), the refusal naming the first such
// page and both sizes in unit `u`: "Cannot impose file with different page
// sizes: page 3 is 210.71 x 297 mm, the others 210 x 297 mm.", CR and
// resize_pages_text. Where several pages are off, the cell is named by its
// page ("..., page 1 210 x 297 mm."). The one check of every tool that lays a file's
// pages in cells of one size (single copy, signatures, centre pin).
struct one_size_cell {
    std::size_t page = 0;
    std::string refusal;  // empty where every page is of the cell's size
};
one_size_cell one_size_cell_of(const geometry::rect_table& boxes, geometry::unit u);

// Where each page lies in a cell of `cell_w` x `cell_h` points, the size
// of the pages as the layout reads it: centred. A page of the cell's size
// (nearly every one) lies at the cell's corner and is held by no entry.
class cell_centring {
public:
    cell_centring() = default;
    // `pages` are the page objects in page order and `box(k)` page k's box
    // as the tool lays it (its form's).
    template <typename Box>
    cell_centring(std::span<const pdf::reference> pages, Box&& box, double cell_w, double cell_h)
        : cell_w_(cell_w), cell_h_(cell_h) {
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const geometry::rect& b = box(k);
            note(pages[k].number, (cell_w - b.width()) / 2, (cell_h - b.height()) / 2);
        }
    }
    // The move of page object `form` from the cell's corner, in the cell's
    // own space (before any scale or turn the cell takes).
    pdf::placement shift(std::int64_t form) const;
    // The same as content text, "1 0 0 1 0.14 -0.055 cm "; empty for none.
    std::string shift_text(std::int64_t form) const;

    // What draws page object `form` in its cell's space, leaving the state
    // as it found it: "/P7 Do" for a page of the cell's size; a page of
    // another size centred, and one that passes the cell on a side clipped
    // to it, so that it prints only in its own place, never over a
    // neighbour: "q 0 0 595.28 841.89 re W n 1 0 0 1 0.14 -0.055 cm /P7 Do Q".
    std::string draw_text(std::int64_t form) const;
    // The clip draw_text sets, on the sheet: the cell placed by `cell` (its
    // space to the sheet's); nothing for a page inside its cell.
    std::optional<geometry::rect> clip(std::int64_t form, const pdf::placement& cell) const;

private:
    void note(std::int64_t form, double dx, double dy);
    struct offset {
        double x = 0, y = 0;
        bool passes = false;  // the page passes its cell on a side
    };
    double cell_w_ = 0, cell_h_ = 0;
    std::unordered_map<std::int64_t, offset> offsets_;
};

}  // namespace orvane
