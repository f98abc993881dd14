#pragma once
// A file of numbered objects as a plain producer writes it: the header, each
// object whole in number order, then the classic table and the trailer.

#include <cstddef>
#include <map>
#include <string>

namespace orvane::test {

struct numbered_file {
    std::string bytes;
    std::map<int, std::size_t> at;  // where each object's header stands
};

// Numbers the objects do not hold are free in the table; object 1 is the
// catalog.
numbered_file numbered_objects(const std::map<int, std::string>& objects);

}  // namespace orvane::test
