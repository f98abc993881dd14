#pragma once
// The named colours of the colour popups and the texts and preview of the
// custom CMYK colour. A CMYK text is four ink fractions from 0 to 1 (cyan,
// magenta, yellow, black) separated by single blanks, "0 0 0 1" being black.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace orvane::geometry {

struct color_row {
    std::string_view name;
    std::string_view cmyk;
};

// The rows of every colour popup, in their order. "Custom" carries a
// placeholder: its value is the user's custom colour. "None" carries the text
// of "White"; windows that treat it as no colour test the row's name.
inline constexpr std::array<color_row, 12> color_rows{{
    {"Black", "0 0 0 1"},
    {"White", "0 0 0 0"},
    {"Red", "0 1 1 0"},
    {"Green", "1 0 1 0"},
    {"Blue", "1 1 0 0"},
    {"Cyan", "1 0 0 0"},
    {"Magenta", "0 1 0 0"},
    {"Yellow", "0 0 1 0"},
    {"Gray 20", "0 0 0 .2"},
    {"Gray 50", "0 0 0 .5"},
    {"Custom", "0 0 0 0"},
    {"None", "0 0 0 0"},
}};

inline constexpr int black_row = 0;
inline constexpr int custom_row = 10;
inline constexpr int none_row = 11;

// The custom colour before the user has confirmed one.
inline constexpr std::string_view default_custom_cmyk = "0 0 0 1";

// Index of the row named `name`, letter case ignored; Black for a name that
// is no row, since stored presets and scripts may carry any text and an
// unknown colour falls back to Black throughout the system.
int color_row_index(std::string_view name);

// The CMYK text of a fixed row. An index that is no row (-1 after a failed
// selection) gives Black rather than failing. The custom row gives its
// placeholder; the popup answers that row itself.
std::string_view color_row_cmyk(int index);

// The colour text a popup gives for row `index`, as its windows' forms keep
// it: the row's CMYK text; for "Custom" what `custom` answers (the CMYK
// dialog in a window), the empty text without one (during replay and with
// no window); the empty text for an index that is no row.
std::string color_row_value(int index, const std::function<std::string()>& custom);

// A colour popup selected by row name (Black for a name that is no row), for
// a form that keeps the row's name and its colour text: as a popup raises
// nothing when set to the row it shows, only a change of row rewrites them.
void choose_named_color(std::string_view name, std::string& row_name, std::string& cmyk,
                        const std::function<std::string()>& custom);

// The cut mark colour popup chosen by the user, for a form whose
// set_cut_color(row) acts only when the row changes and settings that keep
// the row in `cut_color_picker` and its text in `cut_mark_color`. "Custom"
// chosen again is no change of row, yet it opens the CMYK dialog anew each
// time, so its answer replaces the text.
template <typename Form, typename Settings>
void choose_cut_color(Form& form, Settings& s, int row, const std::function<std::string()>& custom) {
    if (row == s.cut_color_picker && row == custom_row)
        s.cut_mark_color = color_row_value(row, custom);
    else
        form.set_cut_color(row);
}

// One ink of a custom colour, given in percent, as it is stored: 0 and 1 as
// single characters, any other fraction with two decimals and no leading
// zero (".65", ".05"). Percentages outside 0 to 100 are held to that range,
// since a stored fraction above 1 or below 0 is no ink a printer can lay.
std::string cmyk_ink_text(double percent);

// The four inks, in percent, as one CMYK text.
std::string cmyk_text(double cyan, double magenta, double yellow, double black);

// A fraction read from a CMYK text, shown as a percentage: the product by
// 100 rounded to seven significant digits, as a plain decimal without
// trailing zeros (0.2 gives "20", 0.655 gives "65.5", 1 gives "100").
std::string percent_text(double fraction);

// The four field texts with which the CMYK dialog opens on `cmyk`: each
// blank-separated item read by its leading number (a missing or unreadable
// item counts as 0).
std::array<std::string, 4> cmyk_percent_texts(std::string_view cmyk);

// A percentage typed into a CMYK field as a whole number (truncated toward
// zero), held to the range a slider can show: 0 to 100.
int slider_percent(double percent);

struct rgb {
    int red = 255;
    int green = 255;
    int blue = 255;
    friend bool operator==(const rgb&, const rgb&) = default;
};

// The indicative screen colour of four ink percentages, each first truncated
// toward zero to a whole number: each channel 255 minus 2.55 x (its ink +
// black), the product rounded half away from zero, kept within 0 to 255.
rgb cmyk_preview(double cyan, double magenta, double yellow, double black);

// Whether confirming these inks first asks "Black is 100%. Ok to proceed ?":
// black at exactly 100 with any cyan, magenta or yellow besides.
bool black_question_needed(double cyan, double magenta, double yellow, double black);

// A colour text written into a content stream or a function as it stands:
// the text itself when it holds exactly four numbers separated by blanks,
// else Black ("0 0 0 1"), so that a typed or stored colour of another form
// never breaks the operator or the function it goes into.
std::string cmyk_or_black(std::string_view text);

}  // namespace orvane::geometry
