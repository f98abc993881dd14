/*
 * Collects books by page count and reports them as a text grouped by that count, which write saves
 * as book_list.txt. Each add updates two parallel vectors, page counts and how often each
 * occurred, and stores one sortable name entry. With nothing added, the report holds just a total
 * of 0.
 */
#include "tools/imposition/centre_pin/centre_pin_book_list.h"

#include <algorithm>
#include <cstdio>

#include "base/file_io.h"

namespace orvane {

void centre_pin_book_list::clear() {
    book_pages_.clear();
    book_count_.clear();
    names_.clear();
}

void centre_pin_book_list::add(std::int64_t pages, std::string name) {
    const auto at = std::find(book_pages_.begin(), book_pages_.end(), pages);
    if (at == book_pages_.end()) {
        book_pages_.push_back(pages);
        book_count_.push_back(1);
    } else {
        ++book_count_[static_cast<std::size_t>(at - book_pages_.begin())];
    }
    char count[32];
    // Zero padding makes the text sort follow the numbers: 8 and 16 become "000008" and "000016",
    // whereas unpadded "16" would sort before "8". This holds up to six digits.
    std::snprintf(count, sizeof count, "%06lld", static_cast<long long>(pages));
    names_.push_back(std::string(count) + "~" + std::move(name));
}

std::string centre_pin_book_list::text() const {
    std::vector<std::string> names = names_;
    std::sort(names.begin(), names.end());
    std::string t;
    long long previous = 0;
    bool first = true;
    for (const std::string& entry : names) {
        // The first tilde is the separator, so tildes within a name survive.
        const auto tilde = entry.find('~');
        const long long n = std::stoll(entry.substr(0, tilde));
        // The first flag gives even a leading group of 0 pages its heading, though previous starts
        // at 0.
        if (first || n != previous) {
            if (!first) t += "\r\n";
            const auto at = std::find(book_pages_.begin(), book_pages_.end(), n);
            const std::int64_t books =
                at == book_pages_.end() ? 0 : book_count_[static_cast<std::size_t>(at - book_pages_.begin())];
            t += std::to_string(n) + " page books : " + std::to_string(books) + " Nos\r\n";
            previous = n;
            first = false;
        }
        t += "     " + entry.substr(tilde + 1) + "\r\n";
    }
    t += "\r\nTotal number of books : " + std::to_string(names.size()) + "\r\n";
    return t;
}

void centre_pin_book_list::write(const std::filesystem::path& folder, base::user_port& user) const {
    const std::filesystem::path target = folder / "book_list.txt";
    const base::io_status written = base::write_file_atomic(target, text());
    if (!written.ok) {
        user.message("Unable to create book_list.txt\r I/O Error Code : " +
                     std::to_string(written.error_code));
        return;
    }
    user.message("Book list file book_list.txt created.");
}

}  // namespace orvane
