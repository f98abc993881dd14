/*
 * Builds the file in one string, noting each object's byte offset as it is appended, then turns
 * those offsets into the cross-reference rows.
 */
#include "support/numbered_objects.h"

#include <cstdio>

namespace orvane::test {

numbered_file numbered_objects(const std::map<int, std::string>& objects) {
    numbered_file f;
    f.bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    for (const auto& [n, body] : objects) {
        f.at[n] = f.bytes.size();
        f.bytes += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    // The map must not be empty. Keys 1, 2 and 5 give size 6: rows 0 to 5, with 3 and 4 free.
    const int size = objects.rbegin()->first + 1;
    const std::size_t table = f.bytes.size();
    f.bytes += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
        const auto it = f.at.find(n);
        if (it == f.at.end()) {
            f.bytes += "0000000000 65535 f \n";
            continue;
        }
        char row[24];
        // Each row must be exactly 20 bytes, hence the space before the newline.
        std::snprintf(row, sizeof row, "%010zu 00000 n \n", it->second);
        f.bytes += row;
    }
    f.bytes += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(table) + "\n%%EOF\n";
    return f;
}

}  // namespace orvane::test
