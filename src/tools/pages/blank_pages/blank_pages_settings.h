#pragma once
// The six fields of the blank pages tool, the rules that keep the interval
// mode apart from the other three kinds, the settings line of its step, and
// the pure new order of source and blank pages.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "geometry/rect.h"
#include "pdf/lexer.h"
#include "pdf/page/page_writer.h"

namespace orvane {

struct blank_pages_settings {
    geometry::held_count fblanks;  // blank pages at the front
    geometry::held_count lblanks;  // at the end
    geometry::held_count ablanks;  // after each page of pg_after
    std::string pg_after;          // the page list "10,20,25"
    geometry::held_count vblanks;  // after every vpage pages; above 0 selects the interval mode
    geometry::held_count vpage;
    // The two labels of the interval row, singular or plural.
    std::string vlabel1 = "pages after every";
    std::string vlabel2 = "pages";

    bool operator==(const blank_pages_settings&) const = default;
};

enum class blank_field { fblanks, lblanks, ablanks, pg_after, vblanks, vpage };

// Sets a field's text and runs its rule, which may empty other fields and
// run theirs: a count above 0 in the front, end or after fields empties the
// interval count; an interval count above 0 empties those three and the page
// list and sets the interval to "1"; an after count not above 0 empties the
// page list.
void set_blank_field(blank_pages_settings& s, blank_field field, std::string_view text);

// "fblanks~..|lblanks~..|ablanks~..|pg_after~..|vblanks~..|vpage~..".
std::string blank_pages_settings_line(const blank_pages_settings& s);
const scripts::settings_table<blank_pages_settings, scripts::no_form>& blank_pages_settings_table();
void apply_blank_pages_line(blank_pages_settings& s, std::string_view line,
                            const std::function<std::string(std::string_view)>& decode = {});
void write_blank_pages_step(base::line_writer& script, const blank_pages_settings& s);

// The refusal of counts that add no blank page (every one 0 or empty:
// `Blank pages at the beginning "0": no count asks for a blank page.`) or
// more than the limit, quoting the count as typed (`Pages after
// "99999999999999999999" is larger than 100000.`); nothing where they read.
std::optional<std::string> blank_pages_count_refusal(const blank_pages_settings& s);

// The new order: each entry a source page index (from 0) or -1 for a blank.
struct blank_order {
    std::vector<std::int64_t> kids;
    std::int64_t blanks = 0;
    std::string error;  // a page of the list outside the file, or a count too large
};
blank_order blank_pages_order(const blank_pages_settings& s, std::int64_t pages);

// A blank page under `tree`: the first page's box and turn (0, 90, 180 or
// 270; 0 writes no /Rotate), an empty /Contents and no resources.
pdf::new_page blank_page(pdf::reference tree, const geometry::rect& box, int turn);

}  // namespace orvane
