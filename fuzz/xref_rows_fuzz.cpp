// Feeds arbitrary bytes to the stream test window's cross-reference decoder:
// as a whole file (startxref and the object it names) and as an object text
// whose stream data is the input compressed, so that rows are reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/reader/filters.h"
#include "tools/inspect/stream_test.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto offset = inspect::startxref_offset(input)) inspect::decode_xref_at(input, *offset);
    inspect::decode_xref_rows(input);
    // The first bytes choose the dictionary; the rest are the rows.
    const std::size_t split = size == 0 ? 0 : std::min<std::size_t>(data[0], size - 1) + 1;
    const std::string object = "1 0 obj << " + std::string(input.substr(0, split)) + " >>\nstream\r\n" +
                               pdf::deflate(input.substr(split)) + "\nendstream\n";
    inspect::decode_xref_rows(object);
    return 0;
}
