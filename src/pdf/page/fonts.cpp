/*
 * Serves the built-in fonts from the generated tables: their names, labels, object texts and
 * metrics, and measures text set in them. A face is first turned into its position in those tables
 * by index_of, and every table is read at that position. Text goes from UTF-8 to Windows-1252
 * bytes before it is measured, since widths are kept by byte. unprintable_characters uses the same
 * conversion to collect what comes out as a substitute.
 */
#include "pdf/page/fonts.h"

#include <array>

#include "base/list_text.h"
#include "base/utf8_text.h"
#include "font_texts.h"
#include "pdf/page/font_view.h"

namespace orvane::pdf {

namespace {

// Entry i labels the face at generated_order[i], whatever that face's enum value, so both lists
// must change order together.
constexpr std::array<std::string_view, font_face_count> labels = {
    "OpenSans-Regular",
    "OpenSans-Bold",
    "OpenSans-Italic",
    "OpenSans-Bold Italic",
    "TimesRoman-Regular",
    "TimesRoman-Bold",
    "TimesRoman-Italic",
    "TimesRoman-Bold Italic",
    "",  // the fixed-width face is no tool's choice
};

// Order of font_face in the generated tables.
constexpr std::array<font_face, font_face_count> generated_order = {
    font_face::open_sans,
    font_face::open_sans_bold,
    font_face::open_sans_italic,
    font_face::open_sans_bold_italic,
    font_face::times_roman,
    font_face::times_roman_bold,
    font_face::times_roman_italic,
    font_face::times_roman_bold_italic,
    font_face::mono,
};
// This compares the counts only; a change of order in the generated tables would still compile and
// pair faces with the wrong texts.
static_assert(font_face_count == fonts_generated::font_count, "one face for each generated font");

int index_of(font_face face) {
    for (int i = 0; i < font_face_count; ++i)
        if (generated_order[static_cast<std::size_t>(i)] == face) return i;
    // A value missing from the list falls back to the first face, so the result can index every
    // table.
    return 0;
}

// Codes below 0x80 and from 0xA0 to 0xFF equal their Windows-1252 byte. The 32 bytes between are
// searched: the euro sign, U+20AC, is found at 0x80.
char to_1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (unsigned byte = 0x80; byte < 0xA0; ++byte)
        if (base::windows_1252_character(static_cast<unsigned char>(byte)) == c)
            return static_cast<char>(byte);
    return '?';
}

}  // namespace

std::string_view font_name(font_face face) { return fonts_generated::names[index_of(face)]; }

std::optional<font_face> font_by_name(std::string_view name) {
    for (int i = 0; i < font_face_count; ++i)
        if (name == fonts_generated::names[i]) return generated_order[static_cast<std::size_t>(i)];
    return std::nullopt;
}

std::string_view font_label(font_face face) { return labels[static_cast<std::size_t>(index_of(face))]; }

std::optional<font_face> font_by_label(std::string_view label) {
    // The fixed-width face has an empty label in the table, so without this test an empty text
    // would match it.
    if (label.empty()) return std::nullopt;
    for (int i = 0; i < font_face_count; ++i)
        if (label == labels[static_cast<std::size_t>(i)]) return generated_order[static_cast<std::size_t>(i)];
    return std::nullopt;
}

std::string_view font_text(font_face face, int part) {
    if (part < 1 || part > 3) return {};
    // Each face has three texts in a row: position 1, part 2 is entry 1 * 3 + 2 - 1 = 4.
    return fonts_generated::texts[index_of(face) * 3 + part - 1];
}

int font_metrics::width_of(unsigned char code) const {
    const int i = static_cast<int>(code) - first_char;
    // With first_char 32, code 20 gives -12 and is refused here before it can index the widths.
    if (i < 0 || static_cast<std::size_t>(i) >= widths.size()) return 0;
    return widths[static_cast<std::size_t>(i)];
}

double font_metrics::width_1252(std::string_view text, double size) const {
    long long total = 0;
    for (char c : text) total += width_of(static_cast<unsigned char>(c));
    // The sum stays in whole thousandths and is scaled once: widths 500 and 250 at 12 points make
    // 750 * 12 / 1000 = 9 points.
    return static_cast<double>(total) * size / 1000.0;
}

std::optional<font_metrics> read_font_metrics(std::string_view dictionary, std::string_view descriptor) {
    // With no reader state nothing is resolved, so the texts must hold their numbers and the
    // Widths array directly.
    return simple_font_metrics(nullptr, pdf_object::parse(dictionary), pdf_object::parse(descriptor));
}

// All faces are read together on the first call, and the returned reference stays good until the
// program ends.
const font_metrics& metrics_of(font_face face) {
    // The generator checks these texts, so reading them cannot fail.
    static const std::array<font_metrics, font_face_count> all = [] {
        std::array<font_metrics, font_face_count> m{};
        for (int i = 0; i < font_face_count; ++i) {
            if (auto read =
                    read_font_metrics(fonts_generated::texts[i * 3], fonts_generated::texts[i * 3 + 1]))
                m[static_cast<std::size_t>(i)] = std::move(*read);
        }
        return m;
    }();
    return all[static_cast<std::size_t>(index_of(face))];
}

std::string to_windows_1252(std::string_view utf8) {
    if (base::is_ascii(utf8)) return std::string(utf8);
    std::string out;
    // Each step takes at least one byte and adds exactly one, so the result is never longer than
    // the input.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const base::utf8_step step = base::read_utf8(utf8, i);
        out += step.valid ? to_1252(step.code) : '?';
        i += step.length;
    }
    return out;
}

void unprintable_characters::note(std::string_view utf8) {
    // ASCII is Windows-1252 as it stands: nothing of it goes unprinted.
    if (base::is_ascii(utf8)) return;
    for (std::size_t i = 0; i < utf8.size();) {
        const base::utf8_step step = base::read_utf8(utf8, i);
        i += step.length;
        // to_1252 also returns '?' for a real question mark, so that character is told apart first
        // and not reported as missing.
        if (step.valid && (step.code == U'?' || to_1252(step.code) != '?')) continue;
        // A byte that was no text in its file's encoding is no character the
        // font lacks: the file's reader names its line instead.
        if (!step.valid || step.code == U'\uFFFD') continue;
        const char32_t code = step.code;
        // The set answers whether a character was met before; the string keeps the order, which
        // the set does not.
        if (seen_.insert(code).second) found_ += code;
    }
}

std::string unprintable_characters::notice() const {
    // A text in another script can bring thousands of characters: the
    // notice shows the first few and counts the rest.
    std::vector<std::string> characters;
    // Each character becomes its own list entry, so the cut list counts what it leaves out in
    // characters, not UTF-8 bytes.
    characters.reserve(found_.size());
    for (const char32_t code : found_) {
        std::string character;
        base::append_utf8(character, code);
        characters.push_back(std::move(character));
    }
    const base::cut_list cut =
        base::cut_list_text(characters, " ", characters.size(), base::limits::max_listed_chars);
    std::string text = "These characters are not in the font and were printed as \"?\": " + cut.text;
    if (cut.left_out > 0) text += " and " + std::to_string(cut.left_out) + " more";
    return text;
}

double text_width(font_face face, std::string_view utf8, double size) {
    // Converted first, so that "é", two bytes in UTF-8, is measured as the one byte it prints as.
    return metrics_of(face).width_1252(to_windows_1252(utf8), size);
}

}  // namespace orvane::pdf
