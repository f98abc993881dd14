/*
 * Turns text into a string operand by converting UTF-8 to Windows-1252 first and escaping after,
 * so the escaping works byte by byte.
 */
#include "pdf/page/page_text.h"

#include "pdf/page/fonts.h"

namespace orvane::pdf {

std::string escape_page_char(char byte_1252) {
    if (byte_1252 == '\\' || byte_1252 == '(' || byte_1252 == ')') return std::string{'\\', byte_1252};
    return std::string(1, byte_1252);
}

std::string escape_page_text(std::string_view bytes_1252) {
    std::string out;
    // Room for two escapes: "(x)" grows from three bytes to five; more only make the string
    // reallocate.
    out.reserve(bytes_1252.size() + 2);
    for (char ch : bytes_1252) {
        if (ch == '\\' || ch == '(' || ch == ')') out += '\\';
        out += ch;
    }
    return out;
}

std::string page_text_string(std::string_view utf8) {
    return "(" + escape_page_text(to_windows_1252(utf8)) + ")";
}

}  // namespace orvane::pdf
