/*
 * Supplies the fixed facts of the tool: the description the run frame reads, the sheet turn for
 * duplex, and the text reporting a written file.
 */
#include "tools/imposition/single_copy/single_copy_output.h"

#include <algorithm>

#include "base/text_compare.h"
#include "pdf/lexer.h"

namespace orvane {

tool_description single_copy_tool_description() {
    tool_description t;
    t.key = "single_copy";
    t.title = "Impose Single Copy";
    t.caption = "Impose Single Copy";
    t.prompt = "Select PDF files to be imposed for Single Copy";
    t.suffix = "_single.pdf";
    t.plural_text = " files imposed for single copy.";
    t.help_key = "help_single";
    t.drag = drag_test::first_dots;
    return t;
}

sheet_turn single_copy_turn(const single_copy_settings& s) {
    return s.duplex ? sheet_turn::side : sheet_turn::none;
}

std::string single_copy_created_text(std::string_view output_name) {
    // The name goes in unchanged, so the caller passes it with the suffix already on.
    return "Single Copy " + std::string(output_name) + " file created.";
}

}  // namespace orvane
