#pragma once
// The page size PDF readers show, as every tool that makes a page or sheet
// of its own size checks it before writing: a page past
// base::limits::max_page_side_points on a side is refused by name rather
// than written at that size. A page a tool redraws at the size of its
// source (a banner measured in large units) is written in units of its own
// instead (page_user_unit), its boxes, content, annotations and
// destinations all in those units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/units.h"

namespace orvane::geometry {

// Whether a page of `width` by `height` points lies within what readers
// show (to a hundredth of a point).
bool readers_show(double width, double height);

// The points one unit of a new page of `width` by `height` points measures
// (its /UserUnit): 1 where readers show the page in points, else the
// least whole number that brings each side within what they show, at most
// base::limits::max_user_unit (format_holds tells whether that is enough).
double page_user_unit(double width, double height);

// Whether a page of `width` by `height` points can be written at its size:
// each side finite and, in the unit page_user_unit gives it, within what
// readers show (so no side past max_page_side_points units of
// max_user_unit points: 381 km), and neither side so short beside the
// other that its box would give it no length (0 to a thousandth of a
// unit). A tool refuses a page that fails this, by name, before it writes.
bool format_holds(double width, double height);

// Whether a page of these sides can show anything: both finite and above 0
// as its box writes them, with three decimals (a side of 0.0001 pt is
// written "0.000"). The reader refuses a source page that fails it ("Page 2
// of b.pdf has no width or height."), so no tool draws, copies or keeps one.
bool page_has_size(double width, double height);

// A source page as a refusal of it begins, naming its file where one is
// known, so a run of several files tells which: "Page 2 of b.pdf" (page
// from 1), "Page 2" for a file of no name.
std::string source_page_text(std::int64_t page, std::string_view file);

// The page's size and what keeps it from being written, as a refusal goes
// on after naming the page: "4e+08 x 297 mm, larger than a PDF page can
// be (at most 381000000 mm a side)", or "..., too narrow for a PDF page of
// its length".
std::string past_format_text(double width, double height, unit u);
// The same in points, the size a page read from a file gives:
// "100000000000000000000 x 100 points, larger than ...".
std::string past_format_points_text(double width, double height);

// A page's size in unit `u` to two decimals: "3000 x 5000 mm".
std::string page_size_text(double width, double height, unit u);

// The limit in unit `u`, as a refusal ends: "at most 5080 mm a side".
std::string readers_most_text(unit u);
// The same of what the format holds in a unit of its own (format_holds):
// "at most 381000000 mm a side".
std::string format_most_text(unit u);

// The page's size and the limit, as a refusal goes on after naming the
// page: "2099802.22 x 297 mm, larger than a PDF reader shows (at most 5080
// mm a side)".
std::string past_readers_text(double width, double height, unit u);

// The refusal of a sheet no reader shows, empty where readers show it:
// "The sheet would be 6010 x 5010 mm, larger than ...", or with the pages
// it is made for (`pages`, their size in points): "The sheet for pages of
// 3000 x 5000 mm would be ...".
struct page_size {
    double width = 0, height = 0;
};
std::string sheet_past_readers(double width, double height, unit u, std::optional<page_size> pages = {});
// The same refusal of a sheet no unit can write at its size
// (format_holds), empty where one can: "The sheet for pages of ... would
// be ..., larger than a PDF page can be (at most 381000000 mm a side).".
std::string sheet_past_format(double width, double height, unit u, std::optional<page_size> pages = {});

}  // namespace orvane::geometry
