// One fuzz target per decoder: seeded mutations of valid streams and plain
// noise, run under AddressSanitizer by every test run. A decoder must stay
// inside its buffers, stop at the cap, and say why whenever it fails.
#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "pdf/lzw_encoder.h"
#include "pdf/reader/filters.h"
#include "pdf/run_length_encoder.h"

namespace orvane::pdf {
namespace {

// Runs each decoder on thousands of broken inputs and checks only its result's size and its error
// report, not the decoded bytes. A table row pairs a decoder, bound to this cap, with an encoder
// that makes valid seeds. The test body encodes the seeds once, then decodes either a mutated copy
// of one or pure noise. One engine feeds every draw, so adding or reordering a draw changes all
// later inputs.
constexpr std::size_t fuzz_cap = 200'000;

std::string mutate(std::string s, std::mt19937& engine) {
    std::uniform_int_distribution<int> byte(0, 255);
    const int edits = std::uniform_int_distribution<int>(1, 8)(engine);
    for (int k = 0; k < edits; ++k) {
        // Drawn afresh for each edit because the length changes. An empty string gives 0, since
        // size() - 1 would wrap around; only the insertion then has an effect.
        const std::size_t at =
            s.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, s.size() - 1)(engine);
        switch (std::uniform_int_distribution<int>(0, 4)(engine)) {
            case 0:
                if (!s.empty()) s[at] = static_cast<char>(s[at] ^ (1 << (byte(engine) % 8)));
                break;
            case 1:
                s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(byte(engine)));
                break;
            case 2:
                if (!s.empty()) s.erase(at, 1);
                break;
            // The position is below the size, so a non-empty string loses at least its last byte
            // and may become empty.
            case 3: s.resize(at); break;  // truncation
            case 4:
                if (!s.empty()) s[at] = static_cast<char>(byte(engine));
                break;
        }
    }
    return s;
}

struct fuzz_target {
    const char* name;
    std::function<decode_result(std::string_view)> decode;
    std::function<std::string(std::string_view)> encode;
};

class filter_fuzz : public ::testing::TestWithParam<fuzz_target> {};

TEST_P(filter_fuzz, survives_mutated_and_random_input) {
    const auto& target = GetParam();
    // The fixed seed lets a failure repeat on the next run.
    std::mt19937 engine(20261217);
    std::vector<std::string> seeds;
    for (int k = 0; k < 6; ++k) {
        // Sizes grow fourfold from 50 to 51,200 bytes, so every plain text fits under the cap.
        std::string plain(static_cast<std::size_t>(50 << (2 * k)), '\0');
        // Odd seeds use all byte values, even ones only 0 to 3, which gives repetitive data.
        std::uniform_int_distribution<int> d(0, k % 2 ? 255 : 3);
        for (auto& c : plain) c = static_cast<char>(d(engine));
        seeds.push_back(target.encode(plain));
    }
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        if (round % 5 == 0) {
            input.resize(std::uniform_int_distribution<std::size_t>(0, 300)(engine));
            for (auto& c : input) c = static_cast<char>(byte(engine));
        } else {
            // Six seeds against a noise round in every five: the two share no factor, so every
            // seed gets mutated.
            input = mutate(seeds[static_cast<std::size_t>(round) % seeds.size()], engine);
        }
        const auto r = target.decode(input);
        ASSERT_LE(r.bytes.size(), fuzz_cap) << target.name;
        // Checks both ways: a failure needs a message, and a success must carry none.
        ASSERT_EQ(r.ok, r.error.empty()) << target.name;
    }
}

// The last lambda names each instance, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    decoders, filter_fuzz,
    ::testing::Values(
        fuzz_target{"inflate", [](std::string_view s) { return inflate(s, fuzz_cap); },
                    [](std::string_view s) { return deflate(s); }},
        fuzz_target{"ascii_hex", [](std::string_view s) { return ascii_hex_decode(s, fuzz_cap); },
                    [](std::string_view s) {
                        std::string hex;
                        // Unsigned, so that bytes from 0x80 up give an index of 8 to 15 rather
                        // than a negative one.
                        for (unsigned char c : s) {
                            hex += "0123456789abcdef"[c >> 4];
                            hex += "0123456789abcdef"[c & 15];
                        }
                        return hex + ">";
                    }},
        fuzz_target{"ascii85", [](std::string_view s) { return ascii85_decode(s, fuzz_cap); },
                    [](std::string_view s) { return "<~" + ascii85_encode(s) + "~>"; }},
        fuzz_target{"ascii85_old", [](std::string_view s) { return ascii85_decode_old(s, fuzz_cap); },
                    [](std::string_view s) { return ascii85_encode_old(s); }},
        fuzz_target{"lzw", [](std::string_view s) { return lzw_decode(s, fuzz_cap); },
                    [](std::string_view s) { return test::lzw_encode(s).bytes; }},
        fuzz_target{"run_length", [](std::string_view s) { return run_length_decode(s, fuzz_cap); },
                    [](std::string_view s) { return test::run_length_encode(s); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::pdf
