#pragma once
// What every page list of every tool takes, written out here by hand from
// what each field means to its user, not read from the settings tables the
// walks prove: a walk that took its expected refusals from a row's
// declaration would prove only that the row agrees with itself. A field a
// table adds, or declares otherwise than here, fails the walks until this
// table says so.

#include <string>
#include <string_view>

namespace orvane::test {

enum class page_input {
    one_pdf,   // one eight-page file
    two_pdfs,  // two eight-page files: the first one's pages are counted
    photos,    // two photos, one album page each
};

struct page_field_by_hand {
    std::string_view word, key, caption;
    // The items a line sets before the field so that the tool reads it
    // (the choice beside the list), and what makes the tool write at all.
    std::string_view before;
    page_input input = page_input::one_pdf;
    bool empty = false;   // an empty field means something (every page)
    bool words = true;    // "Odd", "Even", "All" name pages
    bool ranges = true;   // "5-7" names pages
    bool several = true;  // more than one item
    bool zero = false;    // page 0 is in front of the first page
    // A list the field reads whole, to write an output the refused runs
    // must leave as it is.
    std::string_view good = "1-2";
};

inline constexpr bool takes = true;
inline constexpr bool refuses = false;
inline constexpr page_field_by_hand page_fields_by_hand[] = {
    {"add_text", "pg_no", "Selected", "odd_even~0,0,0,1|"},
    {"blank_page", "pg_after", "After pages", "ablanks~1|", page_input::one_pdf, refuses, refuses, refuses,
     takes, takes, "0,2"},
    {"combine", "after", "Insert Second PDF after", "last_insert~1|", page_input::two_pdfs, refuses, refuses,
     refuses, refuses, takes, "2"},
    {"combine", "replace_page", "Replace page", "last_replace~1|", page_input::two_pdfs, refuses, refuses,
     takes, refuses, refuses, "2-3"},
    {"duplicate", "pg_no", "Duplicate pages", "", page_input::one_pdf, takes},
    {"jpeg_pdf", "ex_pages", "OPA Select Pages", "sh_wd~300|sh_ht~300|opa~1|", page_input::photos, refuses,
     takes, takes, takes, refuses, "1"},
    {"jpeg_pdf", "select_pages", "Select Pages", "", page_input::photos, refuses, takes, takes, takes,
     refuses, "1"},
    {"join", "mpages", "to pages", "template~1|", page_input::one_pdf, takes},
    {"opa_marks", "ex_pages", "Select Pages", "", page_input::one_pdf, takes},
    {"opacity", "ex_pages", "Select Pages", "sides~0,0,0,1|"},
    {"page", "ex_pages", "Page list", "even_odd~1,0,0,0,0,0,0,0,0|"},
    {"pagebox", "ex_pages", "Select Pages", "trimbox~1|sides~0,0,0,1|"},
    {"resize", "pg_no", "Selected", "sides~0,0,0,1|"},
    {"rotate", "ex_pages", "Select Pages", "sides~0,0,0,1,0,0|"},
    {"scale", "pg_no", "Selected", "values~1|s_width~200|s_height~300|sides~0,0,0,1|"},
    {"shapes", "pg_no", "Selected", "odd_even~0,0,0,1|"},
    {"split", "pg_no", "Selected", "sides~0,0,0,1|"},
    {"variable_data", "pg_no", "Selected",
     "variable_box~Text^10^10^Left^0^0^4^Hello^1^10^0 0 0 1,0 0 0 0,.25,100,100|odd_even~0,0,0,1|"},
};

inline const page_field_by_hand* page_field_of(std::string_view word, std::string_view key) {
    for (const auto& f : page_fields_by_hand)
        if (f.word == word && f.key == key) return &f;
    return nullptr;
}

// The texts typed into every page list: letters, no page, a range that
// runs backwards, a page past the end of the file, nothing, an empty item,
// a number with a letter after it and a page below the first.
inline constexpr std::string_view page_list_texts[] = {"abc", "0", "5-2", "9999", "", "2,,3", "3x", "-1"};

// What a field must say of one of those texts, on a file of `pages` pages:
// empty where the field takes it.
inline std::string page_refusal_by_hand(const page_field_by_hand& f, std::string_view text, int pages) {
    const std::string name(f.caption);
    const std::string typed = name + " \"" + std::string(text) + "\": ";
    if (text.empty()) return f.empty ? std::string() : name + " is empty.";
    if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos)
        return typed + "\"" + std::string(text) + "\" is not a page number" +
               (f.ranges ? " or a range of pages." : ".");
    if (text == "0") return f.zero ? std::string() : typed + "there is no page 0.";
    if (text == "3x")
        return typed + "\"3x\" is not a page number" + (f.ranges ? " or a range of pages." : ".");
    // Where a "-" makes a range, one with no first page; else a number
    // below the first page.
    if (text == "-1")
        return typed +
               (f.ranges ? "\"-1\" is not a page number or a range of pages." : "there is no page -1.");
    if (text == "5-2")
        return typed + (f.ranges ? "the range 5-2 runs backwards." : "\"5-2\" is not a page number.");
    // A run of two files names the first, whose pages it counts.
    if (text == "9999")
        return typed + (f.input == page_input::two_pdfs ? "a.pdf" : "this file") +
               " has no page 9999 (it has " + std::to_string(pages) + (pages == 1 ? " page)." : " pages).");
    if (text == "2,,3") {
        if (!f.several)
            return typed + (f.ranges ? "one page or one range is asked for." : "one page is asked for.");
        return typed + "an item between two commas is empty.";
    }
    return {};
}

}  // namespace orvane::test
