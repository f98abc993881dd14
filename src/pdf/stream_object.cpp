/*
 * Joins a stream object's header, bytes and closing keywords into one string, data unaltered.
 */
#include "pdf/stream_object.h"

namespace orvane::pdf {

// Reserving 20 extra bytes covers the 16-byte ending, so appending doesn't reallocate.
std::string stream_object_text(std::int64_t number, std::string_view data, std::string_view after_data) {
    std::string t = std::to_string(number) + " 0 obj\r<</Length " + std::to_string(data.size()) + ">>\rstream\r\n";
    t.reserve(t.size() + data.size() + after_data.size() + 20);
    t += data;
    t += after_data;
    t += "endstream\rendobj";
    return t;
}

}  // namespace orvane::pdf
