#pragma once
// Rendered pages as pixels, for tests that check where marks are drawn:
// poppler (pdftoppm, whose default output is PPM) renders a page, which is read back here.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "support/pdf_tools.h"

namespace orvane::test {

struct rgb {
    int r = 0, g = 0, b = 0;
};

struct rendered_page {
    int width = 0, height = 0;  // pixels
    int dpi = 72;
    std::string pixels;   // rows top to bottom, three bytes a pixel
    std::string message;  // what pdftoppm printed (warnings, errors)

    // The pixel under a point given in PDF units (origin at the lower left).
    rgb at_point(double x, double y) const;
    // The darkest pixel (smallest r + g + b) within `radius` pixels of a point.
    rgb darkest_near(double x, double y, int radius) const;
    // How many pixels carry ink (are not near white): the area of what the
    // page shows, so a piece cut off by the page's edge shows as less.
    std::int64_t inked_pixels() const;
};

// Renders one page (1-based) with `pdftoppm -r dpi`; nullopt when pdftoppm
// fails or writes something that is no PPM picture.
std::optional<rendered_page> render_page(const std::filesystem::path& file, int page, int dpi = 72);
// The same without anti-aliasing, so that a filled area's edge falls on a
// pixel and every pixel shows one colour of the page.
std::optional<rendered_page> render_page_sharp(const std::filesystem::path& file, int page, int dpi);

// The same page rendered by MuPDF (`mutool draw` to a PPM picture).
std::optional<rendered_page> mutool_render_page(const std::filesystem::path& file, int page, int dpi = 72);

// The share of pixels that differ clearly (by more than 60 in a channel)
// between two renderings of equal size.
double differing_share(const rendered_page& a, const rendered_page& b);

// Every word of every page as MuPDF draws it (`mutool draw -F stext`), in
// the form words_of gives poppler's: points from each page's top left
// corner, a word's box around its characters. A second viewer beside
// poppler, for what the two draw apart.
file_words mutool_words_of(const std::filesystem::path& pdf);

// `mutool draw` of every page to a throwaway picture; a non-zero exit code or
// a line with "error" in the output means MuPDF could not render the file.
run_result mutool_draw(const std::filesystem::path& file);

// The lines of MuPDF's output that warn or report an error about the file,
// joined by LF; empty for a file MuPDF drew without a complaint. The notice
// of a MuPDF built without colour management, printed for every file, is
// not about the file and is left out.
std::string mutool_complaints(const std::string& output);

}  // namespace orvane::test
