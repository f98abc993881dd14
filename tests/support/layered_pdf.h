#pragma once
// Files printed in layers (optional content groups), built in code: each
// layer draws one shape in a colour of its own inside `/OC /ocN BDC ... EMC`,
// named from the page's /Resources /Properties, and the catalog's
// /OCProperties turns each layer on or off in its default configuration.
// A render tells by colour which layers print.

#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_render.h"
#include "support/qpdf_json.h"

namespace orvane::test {

struct layer_group {
    std::string name;
    bool shown = true;  // in the default configuration
    rgb colour;         // every channel 0 or 255
};

struct layered_file {
    std::vector<layer_group> layers;
    int pages = 4;
    // /BaseState /OFF, the shown layers listed in /ON; otherwise the
    // hidden ones are listed in /OFF.
    bool base_off = false;
    bool by_reference = false;  // /OCProperties an object of its own
    bool order = true;          // /Order lists the layers (without, the viewer orders them)
    // No /OCProperties at all: the content is marked all the same.
    bool properties = true;
};

// Pure colours the layers draw in.
inline constexpr rgb layer_blue{0, 0, 255}, layer_magenta{255, 0, 255}, layer_cyan{0, 255, 255},
    layer_yellow{255, 255, 0};

// A PDF 1.5 file of A4 pages; layer k draws a shape of its colour at a
// place of its own (a filled square, then a wide frame, then bands), and
// a small black square outside every layer stands on each page.
std::string layered_pdf(const layered_file& layered);

// "Artwork" shown in blue and "Dieline" hidden in magenta.
layered_file artwork_and_hidden_dieline();

// How many pixels of `page` show `colour`: each channel within 60 levels,
// so the edges antialiased towards white do not count.
long coloured_pixels(const rendered_page& page, rgb colour);

// A written file as the other readers see it: every page as poppler and
// MuPDF draw it, at 18 dpi, and its layers as qpdf reads them.
struct layered_look {
    std::vector<rendered_page> poppler, mupdf;
    file_layers layers;
    bool read = false;  // qpdf read the file
};
layered_look look_at_layers(const std::filesystem::path& file);

// The pixels of `colour` on every page of `pages`.
long coloured_pixels(const std::vector<rendered_page>& pages, rgb colour);

}  // namespace orvane::test
