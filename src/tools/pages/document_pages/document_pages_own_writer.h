#pragma once
// The document pages tool's older output path on the application's own
// reader and copy-writer: one output per file in the order of
// own_writer_order, the pages rewritten under a new page tree (a page placed
// twice written again as a copy under a new number), and only the objects
// the kept pages and the catalog reach. No window, button or script step
// reaches it; the live tool writes through the PDF library.

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/ports.h"

namespace orvane {

struct own_writer_request {
    int ex_index = 0;
    std::string ex_pages{};
    bool back = false;
    std::string inter_pages = "2";
    bool last_page = false;
};

struct own_writer_result {
    bool written = false;
    std::filesystem::path output;
    std::string message;  // why nothing was written; shown to the user as well
};

// Reads pdf_in and writes beside it, named by the frame's rule with the
// operation's suffix. A refused order or an unreadable file writes nothing.
own_writer_result write_own_selection(const std::filesystem::path& pdf_in, const own_writer_request& request,
                                      base::user_port& user);

}  // namespace orvane
