/*
 * Matches a script line against fixed tables of words and hands back the table's own spelling, so
 * results stay valid after the line is gone. The script window's lookup tries the control words
 * before the tools, while the gang lookup has its own shorter table. Both are linear scans that
 * keep no state.
 */
#include "frame/step_words.h"

#include <array>

#include "base/text_compare.h"

namespace orvane::scripts {

namespace {

// The stated size must match the list: a larger one still compiles and leaves empty words at the
// end.
constexpr std::array<std::string_view, 27> all_tools = {
    "opa_marks", "ups",         "centre_pin", "single_copy", "combine",       "split",      "join",
    "tile",      "add_text",    "scale",      "resize",      "page",          "blank_page", "signature",
    "duplicate", "rotate",      "ss_perfect", "gang",        "page_labels",   "bookmarks",  "pagebox",
    "shapes",    "color_strip", "jpeg_pdf",   "opacity",     "variable_data", "blank_pdf",
};

// The first 21 entries of all_tools, so "shapes" is a tool step there but gives nullopt here.
constexpr std::array<std::string_view, 21> gang_tools = {
    "opa_marks", "ups",      "centre_pin", "single_copy", "combine",     "split",      "join",
    "tile",      "add_text", "scale",      "resize",      "page",        "blank_page", "signature",
    "duplicate", "rotate",   "ss_perfect", "gang",        "page_labels", "bookmarks",  "pagebox",
};

struct fixed_word {
    std::string_view word;
    step_kind kind;
};

constexpr std::array<fixed_word, 7> fixed_words = {{
    {"info", step_kind::info},
    {"wait", step_kind::wait},
    {"save", step_kind::save},
    {"recall", step_kind::recall},
    {"base", step_kind::base},
    {"new", step_kind::new_file},
    {"continue", step_kind::continue_script},
}};

}  // namespace

std::span<const std::string_view> tool_words() { return all_tools; }

std::optional<step_word> classify_step(std::string_view line) {
    for (const auto& f : fixed_words) {
        if (base::same_text(line, f.word)) return step_word{f.kind, f.word};
    }
    for (std::string_view t : all_tools) {
        if (base::same_text(line, t)) return step_word{step_kind::tool, t};
    }
    return std::nullopt;
}

std::optional<std::string_view> classify_gang_step(std::string_view line) {
    // An alias in no table: "Impose" gives "centre_pin" here but nullopt from classify_step.
    if (base::same_text(line, "impose")) return std::string_view("centre_pin");
    for (std::string_view t : gang_tools) {
        if (base::same_text(line, t)) return t;
    }
    return std::nullopt;
}

// Unknown words also give true, so classify the line first.
bool takes_parameter_line(std::string_view word) {
    return !(base::same_text(word, "save") || base::same_text(word, "recall") ||
             base::same_text(word, "base") || base::same_text(word, "new"));
}

}  // namespace orvane::scripts
