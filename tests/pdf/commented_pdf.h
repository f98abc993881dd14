#pragma once
// A one-page file whose dictionaries carry comment lines, as some producers
// write them: the catalog, the page tree node (inside its inherited
// /MediaBox too), the page, its resource dictionary, the font resources, the
// font and the trailer. The page's strings hold "%" that is no comment.
//
// Three forms, all hand-made: a classic table; a cross-reference stream with
// the objects plain; and the objects in an object stream. qpdf drops every
// comment when it rewrites a file, so its own forms of this file carry none.

#include <string>
#include <utility>
#include <vector>

#include "pdf/hand_pdf.h"

namespace orvane::test {

// The words the page shows.
inline constexpr const char* commented_page_words = "Commented page words";

enum class commented_form { classic, xref_stream, object_stream };

inline const char* commented_form_name(commented_form form) {
    switch (form) {
        case commented_form::classic: return "classic";
        case commented_form::xref_stream: return "xref stream";
        default: return "object stream";
    }
}

// The objects other than the content stream (4), by number.
inline std::vector<std::pair<int, std::string>> commented_objects() {
    return {
        {1, "<< /Type /Catalog % the root, whose /Pages 9 0 R is gone\n/Pages 2 0 R\n>>"},
        {2, "<< /Type /Pages /Kids [3 0 R] % one page\n/Count 1\n/MediaBox [0 0 % lower left\n300 200]\n>>"},
        {3,
         "<< /Type /Page\n% the tree above\n/Parent 2 0 R\n/Resources <<\n/Font 7 0 R\n%ProcSet 8 0 R\n>>\n"
         "/Contents 4 0 R % the words\n/Note (100% sure \\) (and 50%) nested) /Mark <2531>\n>>"},
        {5, "<< /Type /Font\n/Subtype /Type1 % one of the standard fonts\n/BaseFont /Helvetica\n>>"},
        {7, "<<\n/F1 5 0 R\n%/F2 6 0 R\n>>"},
        {8, "[/PDF /Text]"},
    };
}

// Compressed, with a comment between /Filter and its name.
inline std::string commented_content() {
    const std::string data = orvane::pdf::deflate("% the page's only text\nBT /F1 18 Tf 20 100 Td (" +
                                                  std::string(commented_page_words) + ") Tj ET\n");
    return "<< /Length " + std::to_string(data.size()) + " /Filter % packed\n/FlateDecode\n>>\nstream\n" +
           data + "\nendstream";
}

inline std::string commented_page_pdf(commented_form form) {
    hand_pdf h;
    if (form == commented_form::classic) {
        h.bytes = "%PDF-1.4\n%comment after the header\n";
        std::vector<std::int64_t> offsets(9, 0);
        for (const auto& [n, body] : commented_objects())
            offsets[static_cast<std::size_t>(n)] = h.add(n, body);
        offsets[4] = h.add(4, commented_content());
        const auto table = static_cast<std::int64_t>(h.bytes.size());
        h.bytes += "xref\n0 9\n";
        char row[32];
        for (std::size_t n = 0; n < offsets.size(); ++n) {
            const bool used = offsets[n] != 0;
            std::snprintf(row, sizeof row, "%010lld %05d %c \n", static_cast<long long>(offsets[n]),
                          used ? 0 : (n == 0 ? 65535 : 0), used ? 'n' : 'f');
            h.bytes += row;
        }
        h.bytes += "trailer\n<< /Size 9 % nine numbers\n/Root 1 0 R % the catalog\n>>\n";
        h.startxref(table);
        return h.bytes;
    }
    std::vector<xref_row> rows(11, xref_row{0, 0, 0});
    rows[0] = {0, 0, 65535};
    if (form == commented_form::xref_stream) {
        for (const auto& [n, body] : commented_objects())
            rows[static_cast<std::size_t>(n)] = {1, h.add(n, body), 0};
        rows[4] = {1, h.add(4, commented_content()), 0};
        rows.resize(10);
        const auto xref = static_cast<std::int64_t>(h.bytes.size());
        rows[9] = {1, xref, 0};
        h.add_xref_stream(9, rows, "/Size 10 /Root 1 0 R % the catalog\n");
        h.startxref(xref);
        return h.bytes;
    }
    const auto objects = commented_objects();
    const auto stream = h.add_object_stream(9, objects, true);
    for (std::size_t k = 0; k < objects.size(); ++k)
        rows[static_cast<std::size_t>(objects[k].first)] = {2, 9, static_cast<std::int64_t>(k)};
    rows[4] = {1, h.add(4, commented_content()), 0};
    rows[9] = {1, stream, 0};
    const auto xref = static_cast<std::int64_t>(h.bytes.size());
    rows[10] = {1, xref, 0};
    h.add_xref_stream(10, rows, "/Size 11 /Root 1 0 R % the catalog\n");
    h.startxref(xref);
    return h.bytes;
}

}  // namespace orvane::test
