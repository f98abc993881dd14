#pragma once
// RunLength in literal runs only, the simplest stream a producer writes,
// for tests that need such a stream; the decoder's own cases hold the
// repeats.

#include <string>
#include <string_view>

namespace orvane::test {

inline std::string run_length_encode(std::string_view data) {
    std::string out;
    for (std::size_t at = 0; at < data.size(); at += 128) {
        const std::string_view run = data.substr(at, 128);
        out += static_cast<char>(run.size() - 1);
        out += run;
    }
    return out + "\x80";
}

}  // namespace orvane::test
