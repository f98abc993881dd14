#pragma once
// The album file: one PDF composed object by object and written forward into
// an atomic output, so an album that fails or stops half-way leaves nothing
// behind. Objects 1 to 7 are the catalog, the page tree (its page references
// predicted before any page exists), the sRGB colour space and profile and
// the description font; then each image's object followed by its selected
// pages, each a page object and its content stream. The output document
// numbers every object after the catalog and the tree.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_output.h"
#include "geometry/rect.h"
#include "geometry/units.h"
#include "pdf/object.h"
#include "pdf/page/page_writer.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane {

// One row of the album as the page tree prediction needs it.
struct album_row_pages {
    bool image = false;  // a row with a file (it takes an image object)
    int pages = 0;       // its album pages (the Split value)
    bool in_file = false;
};

// The page object numbers of the file, in page order: image objects take one
// number, each selected page two (page object and content stream).
std::vector<std::int64_t> album_page_refs(const std::vector<album_row_pages>& rows,
                                          const std::vector<std::string>& pdf_pages, bool logo);

// The geometry and settings of one album page, in points unless said.
struct album_page_geometry {
    double npg_width = 0, npg_height = 0;  // the whole image's placed size
    int parts = 1, part = 1;
    double bm = 0, bmd = 0, dm = 0, tdm = 0;
    double ssm = 0, sbm = 0;  // fit margins, in the preferred unit (converted here)
    geometry::unit unit = geometry::unit::mm;
    bool odd = true;  // an odd album page
    int file_no = 0;  // the row; the image is /Im<file_no + 1>
    bool has_image = true;
    // The turn of the stored picture into its upright one (Exif orientation,
    // images::exif_unit_transform), drawn right before the picture and
    // nothing else; the identity, which draws nothing, when upright.
    // npg_width and npg_height are the upright picture's.
    std::array<double, 6> orientation_matrix{1, 0, 0, 1, 0, 0};
    // Sheet and placement, exactly, in the preferred unit; nothing for a
    // field left empty (an empty margin centres the block).
    std::optional<double> sh_wd, sh_ht, left_margin, top_margin;
    double extend_image = 0;
    bool flood = false, centre_image = false;
    std::string fill_col = "0 0 0 1";
    bool fill_strips = false;  // "Fill Color" with a colour other than White or None
    std::string cut_marks;     // the page's cut mark text
    std::string description;   // the page's description text
    std::string opa;           // the OPA circles when the page carries them, else empty
    bool logo = false;         // the album has a logo (drawn only on pages with an image)
    double logo_width = 0, logo_height = 0;
};

// The logo picture: its bytes and frame header, read before any output.
struct album_logo {
    std::string bytes;
    int width = 0, height = 0, components = 3;
};

// The logo's drawing size: across the binding margin band (`bind_margin`
// points) it is 2 mm smaller than the band in every unit, in its proportions.
struct album_logo_size {
    double width = 0, height = 0;
};
album_logo_size album_logo_drawing_size(const album_logo& logo, double bind_margin, bool horizontal);

// The content stream text of one horizontal album page.
std::string album_page_content(const album_page_geometry& g);
// The same for an album that opens vertically: the image's parts stand one
// above the other, the description band at the left, the binding margin
// below or above the part.
std::string album_page_content_vertical(const album_page_geometry& g);

// The MediaBox of an image's pages and, with "Check Orientation", the
// turn that shows its picture upright. The page itself is never rotated: it
// takes the row's size, which the list gives in the upright picture's
// proportions, so the halves of a spread, the descriptions and the marks
// stand where they would for an upright photo.
struct album_box {
    geometry::rect box;
    std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};  // images::exif_unit_transform of the orientation
    double npg_width = 0, npg_height = 0;            // the row's placed size
};
// The sheet's sides are its exact lengths in `unit`, nothing for an empty
// field.
album_box album_page_box(double npg_width, double npg_height, int parts, double bm, double dm, double tdm,
                         std::optional<double> sh_wd, std::optional<double> sh_ht, geometry::unit unit,
                         int orient, bool check_orientation);

// The box of a vertical album's pages: the description band and the part's
// picture side by side, the binding margin above or below; or the sheet.
album_box album_page_box_vertical(double npg_width, double npg_height, int parts, double bm, double dm,
                                  std::optional<double> sh_wd, std::optional<double> sh_ht,
                                  geometry::unit unit, int orient, bool check_orientation);

class album_file {
public:
    explicit album_file(const std::filesystem::path& target);
    bool ok() const { return file_.ok(); }
    // Header, catalog, page tree, colour space, profile and font.
    // With a logo, its image object is object 8.
    void open(const std::vector<std::int64_t>& page_refs, const album_logo* logo = nullptr, bool srgb = true);
    // The grid album's head: as open, but the page tree is written later,
    // after the images, by page_tree.
    void open_without_tree(const album_logo* logo = nullptr, bool srgb = true);
    void page_tree(const std::vector<std::int64_t>& page_refs);
    void page_tree(std::span<const pdf::reference> pages);
    void page_tree(const pdf::reference_run& pages);
    // Numbers for `count` pages, each followed by its content stream, for
    // a tree written before them.
    pdf::object_numbers::sheet_numbers reserve_pages(std::size_t count) { return out_.reserve_sheets(count); }
    // A page object showing the XObjects given, and its content stream,
    // under numbers reserve_pages gave.
    void page_with(pdf::reference at, pdf::reference contents, const geometry::rect& box,
                   pdf::pdf_object xobjects, std::string_view content);
    // The image object of a JPEG; returns its number.
    std::int64_t image(std::string_view bytes, int width, int height, int components, bool srgb);
    // A page object and its content stream.
    void page(const geometry::rect& box, int file_no, std::optional<std::int64_t> image,
              std::string_view content, bool logo = false);
    // Closes the output document and commits; a message naming the file on
    // failure.
    std::optional<std::string> close();
    void abandon() { file_.abandon(); }

private:
    void write_fixed(const album_logo* logo, bool srgb);
    pdf::new_page page_object(pdf::reference at, pdf::reference contents, const geometry::rect& box,
                              std::optional<pdf::pdf_object> xobjects) const;

    std::filesystem::path target_;
    base::atomic_output file_;
    pdf::pdf_output out_;
    pdf::reference colour_space_, font_;
    std::optional<pdf::reference> logo_;
};

}  // namespace orvane
