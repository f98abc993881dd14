#pragma once
// What every count, angle, percentage and text size a tool window edits
// holds and allows, written out here by hand from what each field means
// to its user, not read from the settings tables the walks prove: a walk
// that took its expected refusals from a row's declaration would prove
// only that the row agrees with itself. A field a table adds, or declares
// otherwise than here, fails the walks until this table says so.

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "geometry/length.h"

namespace orvane::test {

enum class holds {
    count,          // a whole number
    count_or_list,  // a whole number, or a list of pages its tool reads ("2,5")
    number,         // any plain number
};

struct number_field_by_hand {
    std::string_view word, key, caption;
    holds what;
    bool empty = false;     // an empty field means something (none, the default, no text)
    bool zero = false;      // 0 means something
    bool negative = false;  // below 0 means something
    // What the tool says of 0 where it reads the number by a rule of its
    // own beside what the field allows.
    std::string_view zero_said = {};
    // The items a line sets before the field where the tool reads it only
    // in one of its modes (the sections of an interleave).
    std::string_view before = {};
    // The most it may be, where it means nothing past a most of its own (a
    // percentage's 100); 0 where a plain number may be as large as a PDF
    // page is long in points, either way, and a count as large as it likes.
    double most = 0;
};

// A percentage from 0 (nothing shows) to 100: never empty, never below 0.
inline constexpr double percent = 100;

// Counts of pages, copies, rows and folds: 0 and an empty field are none;
// a start number may stand below 0; a percentage is never left empty. A
// text size prints at its size: 0 prints nothing, and is never allowed; an
// empty one means the writer's own size or no text, where it may be left
// empty.
inline constexpr bool allowed = true;
inline constexpr number_field_by_hand number_fields_by_hand[] = {
    {"add_text", "field", "Field", holds::count, allowed, allowed},
    {"add_text", "d_page", "Pages", holds::count, allowed, allowed},
    {"add_text", "num_start", "Number Start", holds::count, allowed, allowed, allowed},
    {"add_text", "digits", "Min. Digits", holds::count, allowed, allowed},
    {"add_text", "rot", "Rotate", holds::number, allowed, allowed, allowed},
    {"add_text", "text_size", "Size", holds::number, false, false, false,
     "Size \"0\" prints no text: a text size must be more than 0."},
    {"add_text", "increase_by", "Increase by", holds::number, allowed, allowed},
    {"add_text", "fill_opacity", "Text Opacity", holds::number, false, allowed, false, {}, {}, percent},
    {"add_text", "stroke_opacity", "Stroke Opacity", holds::number, false, allowed, false, {}, {}, percent},
    {"add_text", "stroke_width", "Width", holds::number, allowed, allowed},
    {"add_text", "pg_qty", "Qty", holds::count, allowed, allowed},
    // A run that adds no blank page is refused: 0 at the beginning is
    // typed beside a page added at the end,
    {"blank_page",
     "fblanks",
     "Blank pages at the beginning",
     holds::count,
     allowed,
     allowed,
     false,
     {},
     "lblanks~1|"},
    // and each other count the same, beside a page added at the beginning
    // (a count that adds none alone is refused by its own name).
    {"blank_page", "lblanks", "Pages at the end", holds::count, allowed, allowed, false, {}, "fblanks~1|"},
    {"blank_page", "ablanks", "Pages after", holds::count, allowed, allowed, false, {}, "fblanks~1|"},
    {"blank_page", "vblanks", "Pages after every", holds::count, allowed, allowed, false, {}, "fblanks~1|"},
    // The interval is read in the interval mode alone: none, or 0 pages,
    // would put the blanks nowhere.
    {"blank_page", "vpage", "Every", holds::count, false, false, false, {}, "vblanks~1|"},
    // A file of no pages is no file; one of more pages than a count may
    // make is a number typed wrong.
    {"blank_pdf", "page_nos", "Pages", holds::count, false, false, false, {}, {}, 100000},
    {"centre_pin", "sec_pages", "Pages / section", holds::count, allowed, allowed},
    {"centre_pin", "min_pages", "Min. pages in the odd section", holds::count, allowed, allowed},
    {"centre_pin", "odd_sec_no", "Section before last", holds::count, allowed, allowed},
    {"duplicate", "times", "times", holds::count},
    {"gang", "job_desc_size", "Job description size", holds::number, allowed},
    {"gang", "plate_desc_size", "Plate description size", holds::number, allowed},
    {"join", "jpages", "Pages to join", holds::count_or_list, allowed, allowed, false,
     "Pages to join \"0\" must be a number from 1 to 100000."},
    {"jpeg_pdf", "font_size", "Font Size", holds::number, allowed},
    {"jpeg_pdf", "min_res", "Min. Resolution", holds::count, allowed, allowed},
    {"jpeg_pdf", "rows", "Rows", holds::count, allowed, allowed},
    {"jpeg_pdf", "columns", "Columns", holds::count, allowed, allowed},
    {"opa_marks", "batch_no", "Batch Start", holds::count, allowed, allowed, allowed},
    {"opacity",
     "stroke_opacity_value",
     "Stroke Opacity %",
     holds::number,
     false,
     allowed,
     false,
     {},
     {},
     percent},
    {"opacity",
     "fill_opacity_value",
     "Fill Opacity %",
     holds::number,
     false,
     allowed,
     false,
     {},
     {},
     percent},
    // The sections of an interleave without "Last Page": none interleave
    // no page.
    {"page", "inter_pages", "Sections", holds::count, false, false, false, {}, "even_odd~0,0,0,0,1,0,0,0,0|"},
    {"shapes", "r_n", "Repeat", holds::count, allowed, allowed},
    {"shapes", "stroke_opacity", "Stroke Opacity", holds::number, false, allowed, false, {}, {}, percent},
    {"shapes", "fill_opacity", "Fill Opacity", holds::number, false, allowed, false, {}, {}, percent},
    {"shapes", "p_t", "Thick", holds::number, allowed, allowed},
    {"signature", "sides", "Sides", holds::count, allowed, allowed},
    {"signature", "rows", "Rows", holds::count, allowed, allowed},
    {"signature", "columns", "Columns", holds::count, allowed, allowed},
    {"signature", "job_desc_size", "Job description size", holds::number, allowed},
    {"signature", "plate_desc_size", "Plate description size", holds::number, allowed},
    {"single_copy", "fold_h", "Folds H", holds::count, allowed, allowed},
    {"single_copy", "fold_v", "Folds V", holds::count, allowed, allowed},
    {"single_copy", "rows", "Rows", holds::count, allowed, allowed},
    {"single_copy", "columns", "Columns", holds::count, allowed, allowed},
    {"single_copy", "job_desc_size", "Job description size", holds::number, allowed},
    {"single_copy", "no_pg", "Fit to", holds::count, allowed, allowed},
    {"split", "font_size", "Font Size", holds::number, allowed},
    {"ups", "fold_h", "Folds H", holds::count, allowed, allowed},
    {"ups", "fold_v", "Folds V", holds::count, allowed, allowed},
    {"ups", "rows", "Rows", holds::count, allowed, allowed},
    {"ups", "columns", "Columns", holds::count, allowed, allowed},
    {"ups", "job_desc_size", "Job description size", holds::number, allowed},
    {"ups", "plate_desc_size", "Plate description size", holds::number, allowed},
    {"variable_data", "num_start", "Start", holds::count, allowed, allowed, allowed},
    {"variable_data", "digits", "Min. Digits", holds::count, allowed, allowed},
    {"variable_data", "fill_opacity", "Text Opacity", holds::number, false, allowed, false, {}, {}, percent},
    {"variable_data", "stroke_width", "Width", holds::number, allowed, allowed},
    {"variable_data",
     "stroke_opacity",
     "Stroke Opacity",
     holds::number,
     false,
     allowed,
     false,
     {},
     {},
     percent},
    {"variable_data", "pg_qty", "Qty", holds::count, allowed, allowed},
};

inline const number_field_by_hand* number_field_of(std::string_view word, std::string_view key) {
    for (const auto& f : number_fields_by_hand)
        if (f.word == word && f.key == key) return &f;
    return nullptr;
}

// What a field must say of a text typed into it: empty where the text
// reads as what the field holds and the field allows it. `text` is one of
// the walk's texts or plain digits ("25" of "2,5" in a field that takes
// only digits).
inline std::string refusal_by_hand(const number_field_by_hand& f, std::string_view text) {
    const std::string name(f.caption);
    const std::string typed = name + " \"" + std::string(text) + "\"";
    const bool whole = f.what != holds::number;
    if (text.empty()) return f.empty ? std::string() : name + " is empty.";
    // A text holding "," is a list of pages its tool reads ("2,5": pages 2
    // and 5).
    if (f.what == holds::count_or_list && text.find_first_of(",;") != std::string_view::npos) return {};
    std::size_t digits = 0, points = 0, at = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool zero = true, fraction = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            zero = zero && c == '0';
            fraction = fraction || (points > 0 && c != '0');
        } else {
            digits = 0;
            break;
        }
    }
    if (digits == 0 || points > 1 || (whole && fraction))
        return typed + (whole ? " is not a whole number." : " is not a number.");
    if (zero && !f.zero_said.empty()) return std::string(f.zero_said);
    if (zero && !f.zero) return typed + " is not more than 0.";
    if (text[0] == '-' && !zero && !f.negative)
        return typed + (f.zero ? " is less than 0." : " is not more than 0.");
    const double v = std::strtod(std::string(text).c_str(), nullptr);
    const auto plain = [](double n) {
        std::ostringstream o;
        o << std::setprecision(17) << n;
        return o.str();
    };
    if (f.most > 0 && v > f.most) return typed + " is more than " + plain(f.most) + ".";
    // The longest a PDF page can be: 14,400 units of 75,000 points.
    constexpr double longest = 14'400.0 * 75'000.0;
    if (f.most == 0 && f.what == holds::number && std::fabs(v) > longest)
        return typed + (v < 0 ? " is less than -" : " is more than ") + plain(longest) + ".";
    return {};
}

}  // namespace orvane::test
