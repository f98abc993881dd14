// A number glued to a cut "endobj" ("48endob"), the whole value of the
// object a content stream's /Length names: the page is read whole, its
// data to their "endstream", as qpdf, poppler and MuPDF draw it (qpdf
// reads the value as the string "48endob", MuPDF as no object): with a
// table and without, at the end of a file cut after it, with the next
// object on its line, any line end, a generation other than 0.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pdf/reader/object_lookup.h"
#include "pdf/reader_test_support.h"

namespace orvane::pdf {
namespace {

using test::read_result;

const std::string content = "BT /F1 24 Tf 72 700 Td (Hello glued world) Tj ET";

struct glued_shape {
    std::string name;
    std::string length_object;  // object 7's text after its header, "\n48endob\n"
    std::string eol = "\n";
    int generation = 0;
    bool table = true;
    bool last = false;  // object 7 ends the file (before any table)
};

// One page whose content (4) takes its /Length from object 7, its font 6.
std::string glued_file(const glued_shape& s) {
    const std::string& eol = s.eol;
    const std::string length = std::to_string(content.size());
    std::vector<std::pair<int, std::string>> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>" + eol + "endobj" + eol},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>" + eol + "endobj" + eol},
        {3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 6 0 R >> >> >>" + eol +
                "endobj" + eol},
        {4, "<< /Length 7 " + std::to_string(s.generation) + " R >>\nstream\n" + content + "\nendstream" +
                eol + "endobj" + eol},
        {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>" + eol + "endobj" + eol},
    };
    std::string seven = s.length_object;
    seven.replace(seven.find("48"), 2, length);
    objects.insert(s.last ? objects.end() : objects.begin() + 4, {7, seven});
    std::string out = "%PDF-1.4" + eol + "%\xE2\xE3\xCF\xD3" + eol;
    std::vector<std::size_t> offsets(8, 0);
    for (const auto& [n, text] : objects) {
        offsets[static_cast<std::size_t>(n)] = out.size();
        out += std::to_string(n) + " " + std::to_string(n == 7 ? s.generation : 0) + " obj" +
               (text.front() == ' ' || text.front() == '\r' || text.front() == '\n' ? "" : eol) + text;
    }
    if (!s.table) return out;
    const std::size_t xref = out.size();
    out += "xref" + eol + "0 8" + eol + "0000000000 65535 f\r\n";
    char row[24];
    for (std::size_t n = 1; n < 8; ++n) {
        std::snprintf(row, sizeof row, "%010zu %05d %c\r\n", offsets[n], n == 7 ? s.generation : 0,
                      offsets[n] ? 'n' : 'f');
        out += row;
    }
    return out + "trailer" + eol + "<< /Size 8 /Root 1 0 R >>" + eol + "startxref" + eol +
           std::to_string(xref) + eol + "%%EOF" + eol;
}

TEST(glued_keyword, a_length_glued_to_a_cut_endobj_leaves_the_page_whole) {
    const std::vector<glued_shape> shapes = {
        {"spaced, whole keyword", "\n48 endobj\n"},
        {"glued, whole keyword", "\n48endobj\n"},
        {"glued, endob", "\n48endob\n"},
        {"glued, endo", "\n48endo\n"},
        {"glued, end", "\n48end\n"},
        {"spaced, endob", "\n48 endob\n"},
        {"glued, the header on its line", " 48endob\n"},
        {"glued, CR", "\r48endob\r", "\r"},
        {"glued, CR LF", "\r\n48endob\r\n", "\r\n"},
        {"glued, generation 1", "\n48endob\n", "\n", 1},
        {"glued, no table", "\n48endob\n", "\n", 0, false},
        {"glued, generation 1, no table", "\n48endob\n", "\n", 1, false},
        {"glued, the last object, a table", "\n48endob\n", "\n", 0, true, true},
        {"glued, the last object, no table", "\n48endob\n", "\n", 0, false, true},
        {"glued, the file cut after it", "\n48endob", "\n", 0, false, true},
        {"glued whole keyword, the file cut after it", "\n48endobj", "\n", 0, false, true},
    };
    for (const glued_shape& s : shapes) {
        SCOPED_TRACE(s.name);
        read_result r;
        test::analyze_file(r, glued_file(s));
        ASSERT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
        EXPECT_EQ(r.state.pages.size(), 1U);
        // Its data whole, the length as written or mended to them.
        const std::string_view stream = find_object(r.state, 4);
        const std::size_t data = stream.find(content);
        ASSERT_NE(data, std::string_view::npos) << stream;
        const std::string_view after = stream.substr(data + content.size());
        EXPECT_TRUE(after.starts_with("\nendstream") || after.starts_with("\r\nendstream")) << stream;
        EXPECT_TRUE(stream.find("/Length 7 ") != std::string_view::npos ||
                    stream.find("/Length " + std::to_string(content.size())) != std::string_view::npos)
            << stream;
    }
}

// The next object on the same line as the glued number: both are read.
TEST(glued_keyword, the_next_object_on_its_line_is_read_too) {
    glued_shape s{"", "\n48endob 6 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>\nendobj\n"};
    for (const bool table : {true, false}) {
        s.table = table;
        std::string file = glued_file(s);
        // The font's own object stands no more: the one on the glued line is 6.
        const std::size_t own = file.find("6 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica");
        file.erase(own, file.find("endobj\n", own) + 7 - own);
        read_result r;
        test::analyze_file(r, file);
        ASSERT_TRUE(r.ok) << (r.port.messages.empty() ? "" : r.port.messages.front());
        EXPECT_NE(find_object(r.state, 4).find(content), std::string_view::npos) << table;
        EXPECT_NE(find_object(r.state, 6).find("/Courier"), std::string_view::npos) << table;
    }
}

}  // namespace
}  // namespace orvane::pdf
