#pragma once
// The viewer's document: its reader profile, the working copy (every object
// the pages reach, the catalog pointing at object last_obj + 1, each page
// rewritten for a one-kid tree under that number with what it inherited
// from its old ancestors made its own) and the one-page file of any page.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ports.h"
#include "pdf/copy_writer.h"
#include "pdf/reader_state.h"

namespace orvane::inspect {

// The short analysis: page walk only, every missing object reported,
// encrypted files refused, a document without pages read as 0 pages.
pdf::reader_options viewer_options();

struct working_copy {
    std::string bytes;                            // header and objects, no table
    std::vector<pdf::pdf_output::entry> objects;  // where each object stands
    std::string root_reference;                   // from the trailer
    std::int64_t last_obj = 0;
};

// Built from the state of a successful reading.
working_copy make_working_copy(pdf::reader_state& state, base::user_port& user);

// The whole one-page file showing page `page` (1 to the page count); nullopt
// outside that range.
std::optional<std::string> one_page_file(const working_copy& copy, const pdf::reader_state& state,
                                         std::int64_t page);

// "PDF Loaded - 1 page", "PDF Loaded - N pages".
std::string loaded_caption(std::size_t pages);

}  // namespace orvane::inspect
