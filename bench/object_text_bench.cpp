// Times the object-text searches on buffers full of near misses (text that
// matches all but the last byte of the keyword, or matches but fails the
// delimiter test), and the parse of a dictionary of them, at 16 MB and
// 64 MB, to show time grows with size alone.
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "pdf/object.h"
#include "pdf/object_text.h"

namespace {

std::string near_misses(std::size_t size) {
    // "streax" misses on the last byte; "xstream" is a hit the delimiter test rejects.
    static const std::string pattern = "streax xstreamx /Lengt ";
    std::string buffer;
    buffer.reserve(size + pattern.size());
    while (buffer.size() < size) buffer += pattern;
    buffer.resize(size);
    return buffer;
}

template <typename F>
double milliseconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    using namespace orvane::pdf;
    for (std::size_t mb : {16, 64}) {
        const std::string buffer = near_misses(mb << 20);
        const std::string dictionary = "<< " + buffer + " /Length 5 >>";
        std::int64_t r1 = 0, r2 = 0, r3 = 0, r4 = 0;
        const double forward = milliseconds([&] { r1 = string_search(buffer, "stream", 0); });
        const double backward = milliseconds([&] { r2 = string_search_rev(buffer, "stream", 0); });
        const double plain = milliseconds([&] { r3 = string_search_nodelimit(buffer, "streamz", 0); });
        const double key = milliseconds([&] {
            const pdf_object parsed = pdf_object::parse(dictionary);
            r4 = parsed.get("Length")->as_int().value_or(-1);
        });
        std::printf(
            "%3zu MB  string_search %8.1f ms  string_search_rev %8.1f ms  nodelimit %8.1f ms  "
            "object parse %8.1f ms  (results %lld %lld %lld %lld)\n",
            mb, forward, backward, plain, key, static_cast<long long>(r1), static_cast<long long>(r2),
            static_cast<long long>(r3), static_cast<long long>(r4));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
