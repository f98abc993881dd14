#pragma once
// A small LZW encoder for tests: early change, 9 to 12 bit codes, most
// significant bit first, the way PDF writers make LZWDecode streams. It
// tracks the decoder's table, which trails its own by one entry, to choose
// each code's width.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

struct lzw_options {
    // Emit a clear-table code once the table is full (else keep going with
    // the full table, as the decoder allows).
    bool clear_when_full = true;
    // Start with a clear-table code.
    bool leading_clear = true;
    bool end_code = true;
    // Widen the codes one entry before the table needs it (/EarlyChange 1),
    // else when it does.
    bool early_change = true;
};

class lzw_bit_writer {
public:
    void put(unsigned code, int width) {
        for (int k = width - 1; k >= 0; --k) {
            acc_ = static_cast<unsigned char>((acc_ << 1) | ((code >> k) & 1u));
            if (++bits_ == 8) {
                out_.push_back(static_cast<char>(acc_));
                acc_ = 0;
                bits_ = 0;
            }
        }
    }
    std::string finish() {
        if (bits_ > 0) out_.push_back(static_cast<char>(acc_ << (8 - bits_)));
        bits_ = 0;
        acc_ = 0;
        return out_;
    }

private:
    std::string out_;
    unsigned char acc_ = 0;
    int bits_ = 0;
};

// The width the decoder uses when its table's last index is `last`.
inline int lzw_width(unsigned last) { return last >= 2046 ? 12 : last >= 1022 ? 11 : last >= 510 ? 10 : 9; }

struct lzw_encoded {
    std::string bytes;
    unsigned highest_entry = 0;  // highest table index the decoder reaches
    int clears = 0;              // clear-table codes written after the first
};

inline lzw_encoded lzw_encode(std::string_view data, const lzw_options& options = {}) {
    lzw_encoded result;
    lzw_bit_writer w;
    std::map<std::string, unsigned> dict;
    unsigned next = 258;          // encoder's next entry
    unsigned decoder_last = 257;  // decoder's last index when it reads the next code
    bool first_after_clear = true;
    auto reset = [&] {
        dict.clear();
        for (unsigned k = 0; k < 256; ++k) dict[std::string(1, static_cast<char>(k))] = k;
        next = 258;
        decoder_last = 257;
        first_after_clear = true;
    };
    const auto width = [&](unsigned last) { return lzw_width(options.early_change ? last : last - 1); };
    auto emit = [&](unsigned code) {
        w.put(code, width(decoder_last));
        if (!first_after_clear && decoder_last < 4094) ++decoder_last;
        if (decoder_last > result.highest_entry) result.highest_entry = decoder_last;
        first_after_clear = false;
    };
    reset();
    if (options.leading_clear) w.put(256, 9);
    std::string current;
    for (char c : data) {
        std::string extended = current + c;
        if (dict.count(extended)) {
            current = std::move(extended);
            continue;
        }
        emit(dict[current]);
        if (next <= 4094) dict[extended] = next++;
        current = std::string(1, c);
        if (options.clear_when_full && next > 4094 && decoder_last == 4094) {
            w.put(dict[current], width(decoder_last));
            w.put(256, 12);
            ++result.clears;
            reset();
            current.clear();
        }
    }
    if (!current.empty()) emit(dict[current]);
    if (options.end_code) w.put(257, width(decoder_last));
    result.bytes = w.finish();
    return result;
}

}  // namespace orvane::test
