#pragma once
// The small uncompressed content streams that page tools write for their new
// pages. "stream" is followed by CR LF: readers accept CR LF or LF there,
// never CR alone.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::pdf {

// "N 0 obj" CR "<</Length L>>" CR "stream" CR LF, the data, `after_data`
// (a line end /Length does not count), "endstream" CR "endobj". No line end
// after "endobj": the output adds it.
std::string stream_object_text(std::int64_t number, std::string_view data, std::string_view after_data = {});

}  // namespace orvane::pdf
