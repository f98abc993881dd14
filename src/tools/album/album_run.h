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

#include "base/ports.h"
#include "geometry/units.h"
#include "tools/album/album_list.h"
#include "tools/album/album_settings.h"
#include "tools/album/album_writer.h"

namespace orvane {

struct album_run_ports {
    base::user_port& user;
    // The album name dialog: the name typed, or "" after CANCEL.
    std::function<std::string(const std::string& proposed)> ask_album_name;
    // The date the descriptions print ("dd-mm-yyyy"); today when empty.
    std::string date;
    // The variable input form: given its title and a text naming variables
    // in braces, the text with the values typed (unchanged after Cancel).
    // Without it the description keeps its braces.
    std::function<std::string(const std::string& title, const std::string& text)> fill_variables;
};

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
// earlier runs of the window wrote (the run adds to it).
album_run_result album_run(album_settings& settings, const album_list& list, const std::string& unit,
                           std::vector<std::string>& saved, const album_run_ports& ports);

// The album pages a run writes, in selection order, after the questions
// about pages saved by earlier runs (which it records); nothing when the
// user ends the run.
std::optional<std::vector<std::string>> album_select_pages(const std::string& select_pages,
                                                           std::int64_t total_pages,
                                                           std::vector<std::string>& saved,
                                                           base::user_port& user);

// The fill margins of "Fill Color": the gap above and below (sbm) or left
// and right (ssm) of a picture fitted into a cell of cw × ch in the list unit.
struct album_fill_margins {
    double ssm = 0, sbm = 0;
};
album_fill_margins album_fill_margins_of(double cw, double ch, int width, int height, int x_res, int y_res,
                                         geometry::unit unit);

// The name of a combined album: the album name, "_" and the page selection
// with "," as "_" and ":" as " to ", ".pdf"; nothing when it would not be a
// plain file name in the images' folder.
std::optional<std::string> album_file_name(const std::string& album_name, const std::string& select_pages);

// A per-image file name: the image's name cut at its first ".jp" (any case)
// with ".pdf" added.
std::string album_image_file_name(const std::string& jpeg_name);

}  // namespace orvane
