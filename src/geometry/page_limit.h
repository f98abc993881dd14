#pragma once
// The page size PDF readers show, as every tool that makes a page or sheet
// of its own size checks it before writing: a page past
// base::limits::max_page_side_points on a side is refused by name rather
// than written at that size. A page a tool redraws at the size of its
// source (a banner measured in large units) is written in units of its own
// instead (page_user_unit), its boxes, content, annotations and
// destinations all in those units.

#include <optional>
#include <string>

#include "geometry/units.h"

namespace orvane::geometry {

// Whether a page of `width` by `height` points lies within what readers
// show (to a hundredth of a point).
bool readers_show(double width, double height);

// The points one unit of a new page of `width` by `height` points measures
// (its /UserUnit): 1 where readers show the page in points, else the
// least whole number that brings each side within what they show.
double page_user_unit(double width, double height);

// A page's size in unit `u` to two decimals: "3000 x 5000 mm".
std::string page_size_text(double width, double height, unit u);

// The limit in unit `u`, as a refusal ends: "at most 5080 mm a side".
std::string readers_most_text(unit u);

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

}  // namespace orvane::geometry
