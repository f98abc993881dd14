// Feeds arbitrary bytes to the inspection windows' commands: both readers'
// profiles, the page summaries, the searches and block reads at positions
// in and around the file, the index listing, All Objects, the image and
// font inventories, Page Objects, Labels, Get Obj, Decode and the standard
// copy's object texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ports.h"
#include "pdf/reader/page_reader.h"
#include "tools/inspect/pdf_analysis/pdf_analysis.h"
#include "tools/inspect/pdf_info/pdf_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    base::silent_user_port user;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const bool information : {true, false}) {
        pdf::reader_state state;
        state.options =
            information ? inspect::information_options(geometry::unit::in) : inspect::analysis_options();
        state.mb = base::file_bytes(bytes);
        const inspect::reading r = inspect::read_document(state, user);
        inspect::information_summary(state, geometry::unit::cm, r.encrypted);
        inspect::analysis_summary(state, geometry::unit::mm, r.encrypted);
        inspect::list_images(state, user);
        inspect::list_fonts(state, user);
        inspect::xrefs_listing(state);
        inspect::labels_text(state, user);
        for (const char* n : {"0", "1", "2", "3", "7", "-1", "99999999999999999999"}) {
            inspect::decode_object(state, inspect::get_obj(state, n, user).content);
        }
        if (!state.pages.empty()) pdf::get_page_objects(state, state.pages.front().number, user);
    }
    const std::string_view mb = bytes;
    inspect::all_objects(mb);
    pdf::reader_state none;
    pdf::blank(none);
    inspect::decode_object(none, mb);
    for (const char* text : {"xref", "obj", "startxref", "/Type", ""}) {
        inspect::all_hits(mb, text);
        inspect::search_backward(mb, text, 0);
        inspect::search_backward(mb, text, static_cast<std::int64_t>(size) / 2);
        for (const std::int64_t at : {std::int64_t{-1}, std::int64_t{0}, static_cast<std::int64_t>(size) / 2,
                                      static_cast<std::int64_t>(size), static_cast<std::int64_t>(size) + 5}) {
            inspect::read_block(mb, std::to_string(at), "", text);
            inspect::read_block(mb, std::to_string(at), "7", text);
        }
    }
    return 0;
}
