/*
 * Builds the table that leads from a step word to the code that runs the tool. Two kinds of entry
 * go into it. A frame tool is entered as a small function that takes the shared state and returns
 * the tool's description and engine; a whole-run tool is entered as its own step function, with no
 * engine handed over. The table is returned by value, so each call gives its caller a new one.
 */
#include "tools/tool_engines.h"

#include "tools/album/album_engine.h"
#include "tools/document/bookmarks/bookmarks_engine.h"
#include "tools/document/page_labels/page_labels_engine.h"
#include "tools/imposition/centre_pin/centre_pin_engine.h"
#include "tools/imposition/gang/gang_run.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/imposition/single_copy/single_copy_engine.h"
#include "tools/imposition/ss_perfect/ss_perfect_engine.h"
#include "tools/imposition/tile/tile_engine.h"
#include "tools/imposition/ups/ups_engine.h"
#include "tools/marks/color_strip/color_strip_engine.h"
#include "tools/marks/opa_marks/opa_marks_engine.h"
#include "tools/pages/add_text/add_text_engine.h"
#include "tools/pages/blank_pages/blank_pages_engine.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "tools/pages/combine/combine_engine.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "tools/pages/duplicate/duplicate_engine.h"
#include "tools/pages/join/join_engine.h"
#include "tools/pages/opacity/opacity_engine.h"
#include "tools/pages/pagebox/pagebox_engine.h"
#include "tools/pages/resize/resize_engine.h"
#include "tools/pages/rotate/rotate_engine.h"
#include "tools/pages/scale/scale_engine.h"
#include "tools/pages/shapes/shapes_engine.h"
#include "tools/pages/split/split_engine.h"
#include "tools/pages/variable_data/variable_data_engine.h"

namespace orvane::tools {

namespace {

// A tool run by the frame, from its engine factory (a function of the
// shared state giving the tool's description and engine).
template <auto make>
void add(scripts::tool_registry& tools, std::string_view word) {
    // The factory is a template argument, not a captured value, so the lambda carries no state and
    // add<make_tile_engine> gets a function of its own. The factory runs when that function is
    // called, with the state of that call, not while the table is filled.
    tools.add_frame_tool(word, [](app_state& s) {
        auto t = make(s);
        return scripts::frame_tool{std::move(t.description), std::move(t.engine)};
    });
}

}  // namespace

// One line per tool whose engine exists, under its step word.
scripts::tool_registry builtin_tools() {
    scripts::tool_registry tools;
    // The words below, whole-run ones included, are also keys in the window table, so both
    // spellings must stay alike.
    add<make_add_text_engine>(tools, "add_text");
    add<make_blank_pages_engine>(tools, "blank_page");
    add<make_bookmarks_engine>(tools, "bookmarks");
    add<make_centre_pin_engine>(tools, "centre_pin");
    add<make_color_strip_engine>(tools, "color_strip");
    add<make_duplicate_engine>(tools, "duplicate");
    add<make_join_engine>(tools, "join");
    add<make_opa_marks_engine>(tools, "opa_marks");
    add<make_opacity_engine>(tools, "opacity");
    // The word is "page", not the "document_pages" of the factory's name.
    add<make_document_pages_engine>(tools, "page");
    add<make_page_labels_engine>(tools, "page_labels");
    add<make_pagebox_engine>(tools, "pagebox");
    add<make_resize_engine>(tools, "resize");
    add<make_rotate_engine>(tools, "rotate");
    add<make_scale_engine>(tools, "scale");
    add<make_shapes_engine>(tools, "shapes");
    add<make_signature_engine>(tools, "signature");
    add<make_single_copy_engine>(tools, "single_copy");
    add<make_split_engine>(tools, "split");
    add<make_ss_perfect_engine>(tools, "ss_perfect");
    add<make_tile_engine>(tools, "tile");
    add<make_ups_engine>(tools, "ups");
    add<make_variable_data_engine>(tools, "variable_data");
    tools.add_whole_run_tool("blank_pdf", blank_pdf_step);
    tools.add_whole_run_tool("combine", run_combine_step);
    tools.add_whole_run_tool("gang", run_gang_step);
    // Likewise the album step goes under "jpeg_pdf".
    tools.add_whole_run_tool("jpeg_pdf", run_album_step);
    return tools;
}

}  // namespace orvane::tools
