#pragma once
// The nine fonts that the system embeds in the files it writes, as the
// texts of the three PDF objects that embed each one, and the widths that
// place every text written in them.
//
// Each font F has three texts: F_1 the font dictionary (it refers to its
// descriptor as "*FX1* 0 R"), F_2 the font descriptor (it refers to the font
// file as "*FX2* 0 R") and F_3 the font file object's body (stream and
// closing "endobj") in upper-case hexadecimal. A writer reads F_1 and F_2 as
// values, sets the entry that holds the placeholder to the object it names
// and writes them as objects, and writes the bytes decoded from F_3
// unchanged after the object's header line.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvane::pdf {

enum class font_face {
    open_sans,
    open_sans_bold,
    open_sans_italic,
    open_sans_bold_italic,
    times_roman,
    times_roman_bold,
    times_roman_italic,
    times_roman_bold_italic,
    // Fixed-width, for form fields whose own font is fixed-width (Courier
    // and the like); no tool offers it for its own texts.
    mono,
};
inline constexpr int font_face_count = 9;

// "OpenSans", "OpenSans_Bold", ... "TimesRoman_BoldItalic", "Mono": F in the
// names of the texts.
std::string_view font_name(font_face face);
std::optional<font_face> font_by_name(std::string_view name);

// "OpenSans-Regular", "OpenSans-Italic", "OpenSans-Bold", "OpenSans-Bold Italic",
// "TimesRoman-Regular", ...: the labels the text tools show and scripts store.
// The fixed-width face, which no tool offers, has none: an empty label, and
// no label finds it.
std::string_view font_label(font_face face);
std::optional<font_face> font_by_label(std::string_view label);

// part 1: font dictionary, 2: font descriptor, 3: font file body in hex.
// Any other part gives an empty text.
std::string_view font_text(font_face face, int part);

// What text placement reads from a font's objects, in thousandths of the em.
struct font_metrics {
    int first_char = 0;
    std::vector<int> widths;  // widths[i] is the width of code first_char + i
    int ascent = 0;
    int descent = 0;

    // 0 for a code the font does not cover.
    int width_of(unsigned char code) const;
    // Width in points of Windows-1252 bytes set at `size` points.
    double width_1252(std::string_view text, double size) const;
};

// Reads FirstChar, LastChar and Widths from a font dictionary text and
// Ascent and Descent from a descriptor text, as simple_font_metrics
// (font_view.h) reads a source font's values. Nothing when a value is
// missing or malformed or the width count disagrees with FirstChar and
// LastChar.
std::optional<font_metrics> read_font_metrics(std::string_view dictionary, std::string_view descriptor);

// The metrics of one of the fonts, read from its texts once.
const font_metrics& metrics_of(font_face face);

// UTF-8 to Windows-1252; a character that Windows-1252 lacks, and each byte
// of a malformed sequence, becomes '?'.
std::string to_windows_1252(std::string_view utf8);

// The characters of the texts a run prints that Windows-1252 lacks, which
// to_windows_1252 writes as '?' ("Łódź" prints "?ód?"), each kept once in
// the order first met; a malformed byte counts as U+FFFD. The run says once
// at its end which characters could not be printed.
class unprintable_characters {
public:
    // Notes the characters of a UTF-8 text that print as '?'.
    void note(std::string_view utf8);
    bool empty() const { return found_.empty(); }
    void clear() {
        found_.clear();
        seen_.clear();
    }
    // The run's notice: "These characters are not in the font and were
    // printed as \"?\": " and the list, a long one cut with a count.
    std::string notice() const;

private:
    std::u32string found_;  // in the order first met
    std::unordered_set<char32_t> seen_;
};

// Width in points of a UTF-8 text in the font at `size` points, with each
// character outside Windows-1252 measured as '?'.
double text_width(font_face face, std::string_view utf8, double size);

}  // namespace orvane::pdf
