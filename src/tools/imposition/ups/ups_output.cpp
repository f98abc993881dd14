#include "tools/imposition/ups/ups_output.h"

#include "base/list_text.h"

namespace orvane {

std::string ups_suffix(bool back_side) { return back_side ? "_back_ups.pdf" : "_ups.pdf"; }

tool_description ups_tool_description() {
    tool_description t;
    t.key = "ups";
    t.title = "MULTIPLE COPIES";
    t.caption = "Impose Pages";
    t.prompt = "Select PDF files to be modified";
    t.suffix = ups_suffix(false);
    t.plural_text = " files imposed.";
    t.help_key = "help_ups";
    t.drag = drag_test::first_dots;
    t.failure_ends_run = true;
    return t;
}

std::string ups_created_text(std::string_view output_name, std::int64_t ocol, std::int64_t orow, char pmode) {
    const bool upright = pmode == 'P' || pmode == 'p';
    return std::string(output_name) + " file created with " +
           base::counted(upright ? ocol : orow, "column", "columns") + " and " +
           base::counted(upright ? orow : ocol, "row", "rows") + ".";
}

std::string ups_cards_text(std::string_view output_name, std::int64_t total) {
    return std::string(output_name) + " file created with " + base::counted(total, "card", "cards") + ".";
}

std::string ups_odd_pages_text(std::string_view file_name) {
    return "Number of pages in " + std::string(file_name) + " is not even.";
}

}  // namespace orvane
