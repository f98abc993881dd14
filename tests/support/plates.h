#pragma once
// The plates a CMYK press prints of a file, as two separating renderers
// make them: Ghostscript (`tiffsep`, overprint simulated) and MuPDF
// (`mutool draw -c cmyk`). Both draw without antialiasing, so two files that
// print alike give the same plates pixel for pixel at a low resolution.
//
// Ghostscript draws an annotation whatever its layer says (/OC), so its
// plates are of the page content alone; MuPDF, which follows the layers of
// annotations, prints them with their annotations.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace orvane::test {

enum class plate_ink { cyan = 0, magenta = 1, yellow = 2, black = 3 };

struct plate_page {
    int width = 0, height = 0;  // pixels
    int dpi = 0;
    // Ink per pixel, 0 (none) to 255 (solid), rows from the top, one plate
    // per process ink in plate_ink order.
    std::array<std::string, 4> plates;

    // The four inks under a point given in PDF units (origin at the lower
    // left of the page as drawn).
    std::array<int, 4> at_point(double x, double y) const;
    // How many pixels carry each ink within `tolerance` of `inks`.
    std::size_t pixels_like(const std::array<int, 4>& inks, int tolerance) const;
};

enum class plate_printer { ghostscript, mupdf };
const char* printer_name(plate_printer printer);

// The pages of every file, in the order given: Ghostscript separates all of
// them in one run (it starts slowly), MuPDF one file after the other. A
// file a renderer cannot draw has no pages.
std::vector<std::vector<plate_page>> print_plates(const std::vector<std::filesystem::path>& files,
                                                  plate_printer printer, int dpi);

// Where two files' plates differ by more than `tolerance` in any ink: how
// many pixels, and the first of them named ("page 2, magenta at 14,30:
// 200 against 12"); also a different count or size of pages. Empty when
// they print alike.
struct plate_difference {
    std::size_t pixels = 0;
    std::string first;
    bool alike() const { return first.empty(); }
};
plate_difference compare_plates(const std::vector<plate_page>& got, const std::vector<plate_page>& expected,
                                int tolerance);

}  // namespace orvane::test
