#include "tools/imposition/ups/ups_output.h"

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
    return std::string(output_name) + " file created with " + std::to_string(upright ? ocol : orow) +
           " columns and " + std::to_string(upright ? orow : ocol) + " rows.";
}

std::string ups_cards_text(std::string_view output_name, std::int64_t total) {
    return std::string(output_name) + " file created with " + std::to_string(total) + " cards.";
}

std::string ups_odd_pages_text(std::string_view file_name) {
    return "Number of pages in " + std::string(file_name) + " is not even.";
}

}  // namespace orvane
