#pragma once
// The album run: from the image list and the settings to one combined album
// or one file per image. The first phase checks, asks for the album name,
// fixes the output and the selected pages; the second reads and checks every
// image before any output is opened, then writes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "geometry/units.h"
#include "tools/album/album_list.h"
#include "tools/album/album_settings.h"
#include "tools/album/album_writer.h"

namespace orvane {

struct album_pixel_size {
    int width = 0;
    int height = 0;
    bool operator==(const album_pixel_size&) const = default;
};

struct album_run_ports {
    base::user_port& user;
    // The album name dialog: the name typed, or "" after CANCEL.
    std::function<std::string(const std::string& proposed)> ask_album_name;
    // The date the descriptions print ("dd-mm-yyyy"); today when empty.
    std::string date{};
    // The variable input form: given its title and a text naming variables
    // in braces, the text with the values typed (unchanged after Cancel).
    // Without it the description keeps its braces.
    std::function<std::string(const std::string& title, const std::string& text)> fill_variables{};
    // The pixel size of the picture a JPEG decoder makes of the file, when it
    // can decode it. Without a decoder the frame header's size stands.
    std::function<std::optional<album_pixel_size>(const std::filesystem::path&)> decoded_size{};
};

// The frame header's size checked against the decoded picture's: when one
// side agrees and the other does not, the picture's size is the one to write
// and the user is warned; nothing when the header stands (equal sizes, the
// sizes swapped, or neither side agreeing).
std::optional<album_pixel_size> album_checked_size(album_pixel_size header, album_pixel_size decoded);

// One image read and checked before anything is written.
struct album_image {
    std::optional<base::file_bytes> bytes;
    int width = 0, height = 0, components = 3, orient = 1;
    int x_res = 72, y_res = 72;
};

// Reads the JPEG at `file` for a run: nothing, with the message shown, when
// it is no readable JPEG; its frame header checked against the decoded
// picture and its colour space against the three a page can show, each
// with its warning and the value corrected.
std::optional<album_image> album_read_image(const std::filesystem::path& file, const album_run_ports& ports);

// Reads the images of the rows listed in `rows` (the others stay empty) into
// a list of `count`, each by album_read_image: nothing when one is no
// readable JPEG, or when a row has no file and blank rows are not kept
// (`keep_blanks` false).
std::optional<std::vector<album_image>> album_read_images(std::size_t count, const std::vector<int>& rows,
                                                          const std::vector<std::filesystem::path>& files,
                                                          bool keep_blanks, const album_run_ports& ports);

// The fill colour as four CMYK numbers from 0 to 1; anything else is black.
std::string album_fill_colour(const std::string& fill_col);

// Reads and checks the logo picture at `path` (none when empty); false,
// with the message shown, when it is no readable JPEG.
bool album_read_logo(const std::string& path, std::optional<album_logo>& logo, base::user_port& user);

// The run's job data: a description naming variables in braces is filled in
// through the variable input form, and the filled text replaces it for good.
void album_fill_job_data(album_settings& settings, const album_run_ports& ports);

struct album_run_result {
    bool finished = false;                       // the run reached its end
    std::vector<std::filesystem::path> written;  // the files completed
    // Per list row, the file a script's next step takes for it in per-image
    // mode: the row's own output, or the one written last before it; the
    // row's image while nothing was written yet.
    std::vector<std::filesystem::path> row_outputs;
};

// `unit` is the preferred unit the lengths are typed in; `saved` the pages
// earlier runs of the window wrote (the run adds to it). The pages to write
// are chosen first (album_select_pages), before the warnings and the album
// name are asked about, unless the caller gives them as `selected`.
album_run_result album_run(album_settings& settings, const album_list& list, const std::string& unit,
                           std::vector<std::string>& saved, const album_run_ports& ports,
                           std::optional<std::vector<std::string>> selected = std::nullopt);

// The album's name asked for (the settings' name proposed), kept in the
// settings, and the file it gives beside the list's first image; nothing,
// with the message where one is due, after CANCEL or for a name that makes
// no file name.
std::optional<std::filesystem::path> album_output_file(album_settings& settings, const album_list& list,
                                                       const album_run_ports& ports);

// The margins of an album page in points: the description bands under
// (dm) and over (tdm) the picture and the binding margin (bm), which takes
// the description when it stands in the binding margin.
struct album_margins {
    double dm = 0, tdm = 0, bm = 0;
    bool in_binding = false;
};
album_margins album_page_margins(const album_settings& settings, geometry::unit unit);

// The room the sheet leaves a page's picture, in the list unit, with the
// page's margins, bands and cut marks placed as the page content places
// them; none without a sheet. Floored to the list's two decimals.
std::optional<album_page_room> album_page_room_of(const album_settings& settings, geometry::unit unit);

// The refusal of a run whose rows do not all fit their pages, naming them,
// or, first, of a row whose Width or Height is no length
// (album_row_length_refusal); nothing when every row fits (always without a
// sheet).
std::optional<std::string> album_off_page_refusal(const album_settings& settings, const album_list& list,
                                                  geometry::unit unit);

// The warning marks of the list asked about ("There is one warning.
// Proceed ?"); false when the user declines to go on.
bool album_confirm_warnings(const std::vector<album_row>& rows, base::user_port& user);

// A run's progress: a bar over the list's files while there are two or more,
// and the caption shown while a file's cross-reference table is written.
class album_progress {
public:
    album_progress(base::user_port& user, std::size_t files);
    // The bar at the list row `row` (0-based).
    void at_row(std::size_t row);
    // Closes `out` under its caption and puts the bar away; the error, if any.
    std::optional<std::string> close(album_file& out);

private:
    base::user_port& user_;
    bool several_;
};

// The album pages a run writes, in selection order, after the questions
// about pages saved by earlier runs (which it records); nothing when the
// user ends the run.
std::optional<std::vector<std::string>> album_select_pages(const std::string& select_pages,
                                                           std::int64_t total_pages,
                                                           std::vector<std::string>& saved,
                                                           base::user_port& user);

// The pages a run records as saved stay recorded only when the run
// finishes: a run stopped before its file was written saved nothing.
class album_saved_pages {
public:
    explicit album_saved_pages(std::vector<std::string>& saved) : saved_(saved), before_(saved) {}
    ~album_saved_pages() {
        if (!kept_) saved_ = std::move(before_);
    }
    album_saved_pages(const album_saved_pages&) = delete;
    album_saved_pages& operator=(const album_saved_pages&) = delete;
    void keep() { kept_ = true; }

private:
    std::vector<std::string>& saved_;
    std::vector<std::string> before_;
    bool kept_ = false;
};

// The name of a combined album: the album name, "_" and the page selection
// with "," as "_" and ":" as " to ", ".pdf"; nothing when it would not be a
// plain file name in the images' folder.
std::optional<std::string> album_file_name(const std::string& album_name, const std::string& select_pages);

// A per-image file name: the image's name cut at its first ".jp" (any case)
// with ".pdf" added.
std::string album_image_file_name(const std::string& jpeg_name);

}  // namespace orvane
