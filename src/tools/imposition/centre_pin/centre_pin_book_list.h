#pragma once
// The list of books a run made, grouped by page count, written as
// "book_list.txt" beside the run's last input when Auto blanks is ticked.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ports.h"

namespace orvane {

class centre_pin_book_list {
public:
    void clear();
    // A book written: its page count (blank pages included) and the input's
    // name as the file field shows it.
    void add(std::int64_t pages, std::string name);
    std::int64_t books() const { return static_cast<std::int64_t>(names_.size()); }
    // The text of the list, every line ended by CR LF.
    std::string text() const;
    // Writes `folder`/book_list.txt atomically (an existing list is
    // replaced only when the new one is complete) and says so.
    void write(const std::filesystem::path& folder, base::user_port& user) const;

private:
    std::vector<std::int64_t> book_pages_;
    std::vector<std::int64_t> book_count_;
    std::vector<std::string> names_;  // "000024~name.pdf"
};

}  // namespace orvane
