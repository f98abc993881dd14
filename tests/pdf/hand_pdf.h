/*
 * Builds PDF text by appending to one string, so that each object's offset is the string's length
 * just before it is added. The class hands those offsets back, and the caller puts them into
 * cross-reference rows and the closing startxref, which is why objects come first and the table
 * after them. Nothing checks numbers, offsets or references, so a test can write a wrong one on
 * purpose. The free function instead works out its own table from a map of bodies.
 */
#pragma once
// Writes small PDF files byte by byte for reader tests that need what the
// PDF builder and qpdf never write: cross-reference streams with chosen
// field widths and PNG row tags, hybrid files, object streams without
// compression, broken offsets and cycles.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pdf/reader/filters.h"

namespace orvane::test {

// By the PDF format, type 1 is an object at offset field2 with generation field3, type 2 an object
// in stream field2 at index field3, and type 0 a free number.
struct xref_row {
    int type = 1;
    std::int64_t field2 = 0;
    std::int64_t field3 = 0;
};

// The bytes are public, so a test may add or alter text between calls; inserting before an object
// makes the offsets already returned for it and later ones stale.
class hand_pdf {
public:
    std::string bytes = "%PDF-1.5\n";

    std::int64_t add(int number, const std::string& body, int generation = 0) {
        const auto offset = static_cast<std::int64_t>(bytes.size());
        bytes += std::to_string(number) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
        return offset;
    }

    // An object stream holding `objects` ("N" and body), compressed or not.
    std::int64_t add_object_stream(int number, const std::vector<std::pair<int, std::string>>& objects,
                                   bool compress) {
        std::string head, body;
        for (const auto& [n, text] : objects) {
            // Offsets count from the start of the bodies, which /First places right after the
            // head. Objects 5 "<<>>" and 6 "12" give the head "5 0 6 5 ", so /First is 8.
            head += std::to_string(n) + " " + std::to_string(body.size()) + " ";
            body += text + "\n";
        }
        const std::string data = head + body;
        // /Length below must count the stored bytes, not the plain ones.
        const std::string stored = compress ? orvane::pdf::deflate(data) : data;
        return add(number, "<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
                               std::to_string(head.size()) + " /Length " + std::to_string(stored.size()) +
                               (compress ? " /Filter /FlateDecode" : "") + " >>\nstream\n" + stored +
                               "\nendstream");
    }

    // A cross-reference stream. `tags` (one per row, cycled) selects PNG
    // predictor tags; empty means no predictor.
    std::int64_t add_xref_stream(int number, const std::vector<xref_row>& rows, const std::string& extra,
                                 std::vector<int> widths = {1, 4, 2}, const std::vector<int>& tags = {},
                                 bool compress = true) {
        // Exactly these three widths are read, so the list needs at least three entries.
        const int width = widths[0] + widths[1] + widths[2];
        std::string data;
        std::vector<unsigned char> above(static_cast<std::size_t>(width), 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::vector<unsigned char> row;
            // Writes the high byte first: 300 in four bytes is 0 0 1 44. A width of 0 writes
            // nothing, and a value too large loses its high bytes. Bytes past the eighth are 0,
            // since shifting a 64-bit value that far is undefined.
            auto put = [&](std::int64_t v, int w) {
                for (int i = w - 1; i >= 0; --i)
                    row.push_back(i >= 8 ? 0 : static_cast<unsigned char>((v >> (8 * i)) & 0xff));
            };
            put(rows[r].type, widths[0]);
            put(rows[r].field2, widths[1]);
            put(rows[r].field3, widths[2]);
            if (tags.empty()) {
                data.append(row.begin(), row.end());
                continue;
            }
            const int tag = tags[r % tags.size()];
            data += static_cast<char>(tag);
            for (int i = 0; i < width; ++i) {
                // The neighbours are bytes before prediction, taken as 0 left of the row and above
                // the first one.
                const int left = i > 0 ? row[i - 1] : 0, up = above[i], ul = i > 0 ? above[i - 1] : 0;
                int predicted = 0;
                if (tag == 1) predicted = left;
                if (tag == 2) predicted = up;
                if (tag == 3) predicted = (left + up) / 2;
                if (tag == 4) {
                    // Paeth: the neighbour closest to left + up - ul wins, ties going to left,
                    // then up. Left 10, up 20 and ul 12 give 18, so up is chosen.
                    const int p = left + up - ul, pa = std::abs(p - left), pb = std::abs(p - up),
                              pc = std::abs(p - ul);
                    predicted = (pa <= pb && pa <= pc) ? left : (pb <= pc ? up : ul);
                }
                // The difference wraps modulo 256: 3 less a predicted 5 is stored as 254.
                data += static_cast<char>(static_cast<unsigned char>(row[i] - predicted));
            }
            above = row;
        }
        const std::string stored = compress ? orvane::pdf::deflate(data) : data;
        // The extra text goes in as it stands; /Size, /Root and the like must come from there.
        std::string dict = "<< /Type /XRef /W [" + std::to_string(widths[0]) + " " +
                           std::to_string(widths[1]) + " " + std::to_string(widths[2]) + "] /Length " +
                           std::to_string(stored.size()) + " " + extra;
        if (compress) dict += " /Filter /FlateDecode";
        // Predictor 12 announces PNG rows, but each row's own tag decides how it is undone.
        // Columns leaves out the tag byte.
        if (!tags.empty()) dict += " /DecodeParms << /Predictor 12 /Columns " + std::to_string(width) + " >>";
        return add(number, dict + " >>\nstream\n" + stored + "\nendstream");
    }

    void startxref(std::int64_t offset) { bytes += "startxref\n" + std::to_string(offset) + "\n%%EOF\n"; }
};

// A classic file of the given objects (number -> body) with /Root `root`.
inline std::string classic_pdf(const std::map<int, std::string>& objects, int root) {
    std::string out = "%PDF-1.4\n";
    std::map<int, long> offsets;
    for (const auto& [n, body] : objects) {
        offsets[n] = static_cast<long>(out.size());
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    // The map is sorted, so its last key is the highest number. An empty map still leaves entry 0.
    const int size = objects.empty() ? 1 : objects.rbegin()->first + 1;
    const long xref = static_cast<long>(out.size());
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    char line[32];
    for (int n = 1; n < size; ++n) {
        const auto found = offsets.find(n);
        // Numbers absent from the map become free entries: objects 1 and 3 give a size of 4 with
        // entry 2 marked "f". Each entry must be 20 bytes, hence the blank before the line end.
        std::snprintf(line, sizeof line, "%010ld 00000 %c \n", found == offsets.end() ? 0L : found->second,
                      found == offsets.end() ? 'f' : 'n');
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root " + std::to_string(root) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace orvane::test
