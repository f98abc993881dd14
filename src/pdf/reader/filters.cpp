#include "pdf/reader/filters.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <zlib.h>

#include "base/text_compare.h"
#include "pdf/lexer.h"

namespace orvane::pdf {
namespace {

constexpr std::size_t chunk_size = 64 * 1024;

decode_result failed(std::string bytes, std::string why) {
    return decode_result{std::move(bytes), false, std::move(why)};
}

// What a decoder gives when its output would pass `max_size`: the bytes
// up to it, stopped there.
decode_result too_large(std::string bytes, std::size_t max_size) {
    decode_result result =
        failed(std::move(bytes), "The decoded stream is larger than " + std::to_string(max_size) + " bytes.");
    result.stopped = true;
    return result;
}

}  // namespace

// ---------------------------------------------------------------- Flate

namespace {

// Inputs up to this size go to the compressors of a small hash table.
constexpr std::size_t short_input = 16 * 1024;

// One thread's zlib states and output chunk, kept between streams: starting
// a compressor allocates some 300 KB, which the allocator takes fresh from
// the system (zero-filled pages) on every call otherwise. One compressor per
// effort and input size: each is set up once, and only reset after.
struct flate_buffers {
    z_stream inflater{};
    bool inflater_ready = false;
    struct deflater_slot {
        z_stream stream{};
        bool ready = false;
    };
    deflater_slot deflaters[2][2];                        // [effort][short input]
    std::unique_ptr<char[]> chunk{new char[chunk_size]};  // never zero-filled

    ~flate_buffers() {
        if (inflater_ready) inflateEnd(&inflater);
        for (auto& by_effort : deflaters)
            for (deflater_slot& slot : by_effort)
                if (slot.ready) deflateEnd(&slot.stream);
    }
    z_stream* start_inflate() {
        if (inflater_ready) return inflateReset(&inflater) == Z_OK ? &inflater : nullptr;
        inflater = z_stream{};
        inflater_ready = inflateInit(&inflater) == Z_OK;
        return inflater_ready ? &inflater : nullptr;
    }
    z_stream* start_deflate(flate_effort effort, std::size_t size) {
        // The best effort keeps zlib's own table, so its streams stay the
        // bytes they always were.
        const bool small = effort != flate_effort::best && size <= short_input;
        deflater_slot& slot = deflaters[static_cast<int>(effort)][small];
        if (slot.ready) return deflateReset(&slot.stream) == Z_OK ? &slot.stream : nullptr;
        slot.stream = z_stream{};
        // Level 3 is zlib's fastest matcher at its longest chains: on the
        // content of a filled form's pages it takes a third less work than
        // level 6 for a stream 3 % longer; level 1 is no quicker and longer.
        const int level = effort == flate_effort::quick ? 3 : Z_BEST_COMPRESSION;
        // A hash table of 2^(memLevel + 7) entries, cleared by every reset:
        // 2,048 serve an input of a few kilobytes as well as zlib's 32,768.
        const int mem_level = small ? 4 : 8;
        slot.ready =
            deflateInit2(&slot.stream, level, Z_DEFLATED, MAX_WBITS, mem_level, Z_DEFAULT_STRATEGY) == Z_OK;
        return slot.ready ? &slot.stream : nullptr;
    }
};

flate_buffers& thread_flate() {
    thread_local flate_buffers buffers;
    return buffers;
}

}  // namespace

decode_result inflate(std::string_view data, std::size_t max_size) {
    decode_result result;
    flate_buffers& buffers = thread_flate();
    z_stream* zsp = buffers.start_inflate();
    if (zsp == nullptr) return failed({}, "The decompressor could not start.");
    z_stream& zs = *zsp;
    // Content streams compress three to five times; a guess saves most of
    // the regrowth without reserving much for a stream that is all image.
    result.bytes.reserve(std::min(max_size, std::min<std::size_t>(data.size(), std::size_t{1} << 26) * 4));

    // zlib counts in 32 bits; larger inputs are fed in pieces.
    std::size_t fed = 0;
    auto feed = [&] {
        const std::size_t piece = std::min<std::size_t>(data.size() - fed, UINT_MAX);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
        zs.avail_in = static_cast<uInt>(piece);
        fed += piece;
    };
    feed();

    char* const out = buffers.chunk.get();
    for (;;) {
        // One byte past the cap is asked for, so that reaching it is noticed.
        const std::size_t room = std::min(max_size - result.bytes.size(), chunk_size - 1) + 1;
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = static_cast<uInt>(room);
        const int ret = ::inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = room - zs.avail_out;
        result.bytes.append(out, produced);
        if (result.bytes.size() > max_size) {
            result.bytes.resize(max_size);
            return too_large(std::move(result.bytes), max_size);
        }
        if (ret == Z_STREAM_END) break;
        if (ret == Z_OK) {
            if (zs.avail_in == 0 && fed < data.size()) feed();
            continue;
        }
        if (ret == Z_BUF_ERROR && zs.avail_in == 0 && fed < data.size()) {
            feed();
            continue;
        }
        if (ret == Z_BUF_ERROR) {
            return failed(std::move(result.bytes), "The compressed stream ends early.");
        }
        return failed(std::move(result.bytes), "The compressed stream is damaged.");
    }
    return result;
}

std::string deflate(std::string_view data, flate_effort effort) {
    flate_buffers& buffers = thread_flate();
    z_stream* zsp = buffers.start_deflate(effort, data.size());
    // zlib fails to start only when memory runs out.
    if (zsp == nullptr) throw std::bad_alloc();
    z_stream& zs = *zsp;
    std::string result;
    result.reserve(deflateBound(&zs, static_cast<uLong>(std::min<std::size_t>(data.size(), ULONG_MAX))));
    std::size_t fed = 0;
    char* const out = buffers.chunk.get();
    int ret = Z_OK;
    do {
        if (zs.avail_in == 0 && fed < data.size()) {
            const std::size_t piece = std::min<std::size_t>(data.size() - fed, UINT_MAX);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
            zs.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        const int flush = (fed == data.size()) ? Z_FINISH : Z_NO_FLUSH;
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = static_cast<uInt>(chunk_size);
        ret = ::deflate(&zs, flush);
        result.append(out, chunk_size - zs.avail_out);
    } while (ret == Z_OK || ret == Z_BUF_ERROR);
    return result;
}

// ---------------------------------------------------------------- ASCIIHex

namespace {

// What each byte is in hexadecimal data: a digit's value (0 to 15), or one
// of the kinds below. Looked up once a byte: the build's font programs are
// decoded from some hundred kilobytes of digits on every run that sets text.
constexpr std::uint8_t hex_blank = 16, hex_close = 17, hex_other = 18;
const std::array<std::uint8_t, 256>& hex_kinds() {
    static const std::array<std::uint8_t, 256> kinds = [] {
        std::array<std::uint8_t, 256> k{};
        for (int c = 0; c < 256; ++c) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= '0' && b <= '9')
                k[b] = static_cast<std::uint8_t>(b - '0');
            else if (b >= 'a' && b <= 'f')
                k[b] = static_cast<std::uint8_t>(b - 'a' + 10);
            else if (b >= 'A' && b <= 'F')
                k[b] = static_cast<std::uint8_t>(b - 'A' + 10);
            else if (is_pdf_white_space(b))
                k[b] = hex_blank;
            else
                k[b] = b == '>' ? hex_close : hex_other;
        }
        return k;
    }();
    return kinds;
}

}  // namespace

decode_result ascii_hex_decode(std::string_view data, std::size_t max_size) {
    const std::array<std::uint8_t, 256>& kinds = hex_kinds();
    decode_result result;
    // Written in place, at most one byte for each two digits and one for a
    // last odd digit, and cut to what was written.
    std::string& bytes = result.bytes;
    bytes.resize(std::min(data.size() / 2 + 1, max_size));
    char* const out = bytes.data();
    std::size_t written = 0;
    int high = -1;  // the first digit of a pair, while waiting for the second
    for (const char ch : data) {
        const std::uint8_t digit = kinds[static_cast<unsigned char>(ch)];
        if (digit < hex_blank) {
            if (high < 0) {
                high = digit;
                continue;
            }
            if (written >= max_size) {
                bytes.resize(written);
                return too_large(std::move(bytes), max_size);
            }
            out[written++] = static_cast<char>(high * 16 + digit);
            high = -1;
            continue;
        }
        if (digit == hex_blank) continue;
        if (digit == hex_close) break;
        bytes.resize(written);
        return failed(std::move(bytes), "The hexadecimal stream holds a character that is not a digit.");
    }
    // A last odd digit stands for the high half of a byte whose low half is 0.
    if (high >= 0) {
        if (written >= max_size) {
            bytes.resize(written);
            return too_large(std::move(bytes), max_size);
        }
        out[written++] = static_cast<char>(high * 16);
    }
    bytes.resize(written);
    return result;
}

// ---------------------------------------------------------------- ASCII85

namespace {

void put_group(std::string& out, std::uint32_t v, std::size_t count) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, count);
}

std::string encode85(std::string_view data, bool write_z) {
    std::string out;
    out.reserve(data.size() / 4 * 5 + 5);
    for (std::size_t i = 0; i < data.size(); i += 4) {
        const std::size_t n = std::min<std::size_t>(4, data.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            v = (v << 8) | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
        }
        if (write_z && n == 4 && v == 0) {
            out.push_back('z');
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>(v % 85 + 33);
            v /= 85;
        }
        out.append(digits, n + 1);
    }
    return out;
}

// Both decoders: "z" outside a group, groups of five digits, a short last
// group completed with "u". The newer one also skips white space and stops
// at "~>"; the older one takes bare digits only.
decode_result decode85(std::string_view text, bool lenient, std::size_t max_size) {
    decode_result result;
    result.bytes.reserve(std::min(text.size() / 5 * 4 + 4, max_size));
    std::uint64_t value = 0;
    int count = 0;
    auto emit = [&](std::uint64_t v, std::size_t n) -> bool {
        if (result.bytes.size() + n > max_size) return false;
        put_group(result.bytes, static_cast<std::uint32_t>(v), n);
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (lenient && is_pdf_white_space(c)) continue;
        if (lenient && c == '~' && i + 1 < text.size() && text[i + 1] == '>') break;
        if (c == 'z' && count == 0) {
            if (!emit(0, 4)) return too_large(std::move(result.bytes), max_size);
            continue;
        }
        if (c < '!' || c > 'u') {
            return failed(std::move(result.bytes),
                          "The ASCII85 text holds a character outside its alphabet.");
        }
        value = value * 85 + (c - 33);
        if (++count < 5) continue;
        if (value > 0xFFFFFFFFu) {
            return failed(std::move(result.bytes), "An ASCII85 group is larger than 32 bits.");
        }
        if (!emit(value, 4)) return too_large(std::move(result.bytes), max_size);
        value = 0;
        count = 0;
    }
    if (count > 0) {
        const int missing = 5 - count;
        for (int k = 0; k < missing; ++k) value = value * 85 + 84;
        if (value > 0xFFFFFFFFu) {
            return failed(std::move(result.bytes), "An ASCII85 group is larger than 32 bits.");
        }
        if (!emit(value, static_cast<std::size_t>(count - 1))) {
            return too_large(std::move(result.bytes), max_size);
        }
    }
    return result;
}

}  // namespace

std::string ascii85_encode(std::string_view data) { return encode85(data, false); }

std::string ascii85_encode_old(std::string_view data) { return encode85(data, true); }

decode_result ascii85_decode(std::string_view text, std::size_t max_size) {
    if (text.substr(0, 2) == "<~") text.remove_prefix(2);
    if (text.size() >= 2 && text.substr(text.size() - 2) == "~>") text.remove_suffix(2);
    return decode85(text, true, max_size);
}

decode_result ascii85_decode_old(std::string_view text, std::size_t max_size) {
    return decode85(text, false, max_size);
}

// ---------------------------------------------------------------- LZW

namespace {

constexpr unsigned clear_table = 256;
constexpr unsigned end_of_data = 257;
constexpr unsigned last_entry = 4094;  // no entry is added past this index

class bit_reader {
public:
    explicit bit_reader(std::string_view data) : data_(data) {}
    // The next code of the given width, most significant bit first; false
    // when fewer bits than that remain.
    bool read(int width, unsigned& code) {
        if (position_ + static_cast<std::uint64_t>(width) > std::uint64_t{data_.size()} * 8) return false;
        code = 0;
        for (int k = 0; k < width; ++k, ++position_) {
            const auto byte = static_cast<unsigned char>(data_[position_ / 8]);
            code = (code << 1) | ((byte >> (7 - position_ % 8)) & 1u);
        }
        return true;
    }

private:
    std::string_view data_;
    std::uint64_t position_ = 0;
};

// Entries are kept as (prefix code, last byte), so a table of 4095 entries
// of up to 4095 bytes each costs a few kilobytes, not megabytes.
class lzw_table {
public:
    lzw_table() { reset(); }
    void reset() {
        for (unsigned k = 0; k < 256; ++k) {
            prefix_[k] = 0;
            last_byte_[k] = first_byte_[k] = static_cast<unsigned char>(k);
            length_[k] = 1;
        }
        last_ = end_of_data;
    }
    unsigned last() const { return last_; }
    bool full() const { return last_ >= last_entry; }
    unsigned char first_byte(unsigned code) const { return first_byte_[code]; }
    std::size_t length(unsigned code) const { return length_[code]; }
    void add(unsigned prefix, unsigned char byte) {
        ++last_;
        prefix_[last_] = static_cast<std::uint16_t>(prefix);
        last_byte_[last_] = byte;
        first_byte_[last_] = first_byte_[prefix];
        length_[last_] = static_cast<std::uint16_t>(length_[prefix] + 1);
    }
    // Appends the entry's bytes, filled from its end back along the prefixes.
    void write(unsigned code, std::string& out) const {
        const std::size_t n = length_[code];
        out.resize(out.size() + n);
        std::size_t at = out.size();
        for (std::size_t k = 0; k < n; ++k) {
            out[--at] = static_cast<char>(last_byte_[code]);
            code = prefix_[code];
        }
    }
    // Early change: the width grows one code before the table needs it;
    // without it, when the table does.
    int width(bool early_change) const {
        const unsigned last = early_change ? last_ + 1 : last_;
        if (last >= 2047) return 12;
        if (last >= 1023) return 11;
        if (last >= 511) return 10;
        return 9;
    }

private:
    std::array<std::uint16_t, 4096> prefix_{};
    std::array<unsigned char, 4096> last_byte_{};
    std::array<unsigned char, 4096> first_byte_{};
    std::array<std::uint16_t, 4096> length_{};
    unsigned last_ = end_of_data;
};

}  // namespace

decode_result lzw_decode(std::string_view data, std::size_t max_size, bool early_change) {
    decode_result result;
    // LZW seldom more than triples text; the guess saves most regrowth.
    result.bytes.reserve(std::min(max_size, std::min<std::size_t>(data.size(), std::size_t{1} << 26) * 3));
    lzw_table table;
    bit_reader bits(data);
    constexpr unsigned none = 0xFFFF;
    unsigned previous = none;  // none at the start and after a clear-table code
    unsigned code = 0;
    while (bits.read(table.width(early_change), code)) {
        if (code == end_of_data) break;
        if (code == clear_table) {
            table.reset();
            previous = none;
            continue;
        }
        if (previous == none) {
            // A stream may start without a clear-table code; either way the
            // first code must be a single byte.
            if (code > 255) {
                return failed(std::move(result.bytes), "The LZW stream starts with code " +
                                                           std::to_string(code) + ", which has no entry.");
            }
        } else if (code > table.last() + 1) {
            return failed(std::move(result.bytes),
                          "The LZW stream holds code " + std::to_string(code) + " beyond its table.");
        }
        const bool ahead = code > table.last();  // the entry this very code creates
        const std::size_t length = ahead ? table.length(previous) + 1 : table.length(code);
        if (result.bytes.size() + length > max_size) {
            return too_large(std::move(result.bytes), max_size);
        }
        if (previous != none && !table.full()) {
            table.add(previous, ahead ? table.first_byte(previous) : table.first_byte(code));
        }
        if (ahead && code > table.last()) {
            // The table is full, so the entry was not made: write it out by hand.
            table.write(previous, result.bytes);
            result.bytes.push_back(static_cast<char>(table.first_byte(previous)));
        } else {
            table.write(code, result.bytes);
        }
        previous = code;
    }
    return result;
}

decode_result run_length_decode(std::string_view data, std::size_t max_size) {
    decode_result result;
    std::size_t at = 0;
    while (at < data.size()) {
        const unsigned length = static_cast<unsigned char>(data[at++]);
        if (length == 128) break;
        const bool literal = length < 128;
        const std::size_t count = literal ? length + 1u : 257u - length;
        const std::size_t needs = literal ? count : 1;
        if (data.size() - at < needs) {
            result.bytes.append(data.substr(at));
            return failed(std::move(result.bytes), "The RunLength stream ends inside a run.");
        }
        if (result.bytes.size() + count > max_size) {
            return too_large(std::move(result.bytes), max_size);
        }
        if (literal)
            result.bytes.append(data.substr(at, count));
        else
            result.bytes.append(count, data[at]);
        at += needs;
    }
    return result;
}

std::string binx(std::uint64_t value, int width) {
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + (value & 1u)));
        value >>= 1;
    } while (value != 0);
    if (width > 0 && digits.size() < static_cast<std::size_t>(width)) {
        digits.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// ---------------------------------------------------------------- dispatch

bool decodable_filter(std::string_view filter_name) {
    return base::same_text(filter_name, "FlateDecode") || base::same_text(filter_name, "ASCIIHexDecode") ||
           base::same_text(filter_name, "ASCII85Decode") || base::same_text(filter_name, "LZWDecode") ||
           base::same_text(filter_name, "RunLengthDecode");
}

std::optional<decode_result> decode_named(std::string_view data, std::string_view filter_name,
                                          std::size_t max_size) {
    if (base::same_text(filter_name, "FlateDecode")) return inflate(data, max_size);
    if (base::same_text(filter_name, "ASCIIHexDecode")) return ascii_hex_decode(data, max_size);
    if (base::same_text(filter_name, "ASCII85Decode")) return ascii85_decode(data, max_size);
    if (base::same_text(filter_name, "LZWDecode")) return lzw_decode(data, max_size);
    if (base::same_text(filter_name, "RunLengthDecode")) return run_length_decode(data, max_size);
    return std::nullopt;
}

bool decodable_parms(const filter_parms& p) {
    const bool predictor = p.predictor == 1 || p.predictor == 2 || (p.predictor >= 10 && p.predictor <= 15);
    const bool bits = p.bits == 1 || p.bits == 2 || p.bits == 4 || p.bits == 8 || p.bits == 16;
    return predictor && bits && p.colors >= 1 && p.colors <= 32 && p.columns >= 1 &&
           p.columns <= static_cast<std::int64_t>(base::limits::max_decoded_stream);
}

namespace {

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// TIFF rows of samples narrower than a byte: each sample, read most
// significant bit first, plus the one of its colour before it.
void undo_tiff_bits(std::string& row, const filter_parms& p) {
    const auto bits = static_cast<unsigned>(p.bits);
    const unsigned mask = (1u << bits) - 1;
    const std::size_t samples = static_cast<std::size_t>(p.columns * p.colors);
    const auto colors = static_cast<std::size_t>(p.colors);
    auto at = [&](std::size_t k) {
        const std::size_t bit = k * bits;
        const unsigned byte = static_cast<unsigned char>(row[bit / 8]);
        return (byte >> (8 - bits - bit % 8)) & mask;
    };
    auto put = [&](std::size_t k, unsigned v) {
        const std::size_t bit = k * bits;
        const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
        unsigned byte = static_cast<unsigned char>(row[bit / 8]);
        byte = (byte & ~(mask << shift)) | ((v & mask) << shift);
        row[bit / 8] = static_cast<char>(byte);
    };
    for (std::size_t k = colors; k < samples && (k * bits + bits) <= row.size() * 8; ++k)
        put(k, at(k) + at(k - colors));
}

}  // namespace

decode_result undo_predictor(std::string_view data, const filter_parms& p) {
    decode_result result;
    if (p.predictor == 1 || !decodable_parms(p)) {
        result.bytes.assign(data);
        return result;
    }
    const auto bits_per_pixel = static_cast<std::size_t>(p.colors * p.bits);
    const std::size_t pixel = (bits_per_pixel + 7) / 8;  // the bytes back to the left neighbour
    const std::size_t row = (static_cast<std::size_t>(p.columns) * bits_per_pixel + 7) / 8;
    if (p.predictor == 2) {
        result.bytes.assign(data);
        for (std::size_t start = 0; start < result.bytes.size(); start += row) {
            const std::size_t end = std::min(result.bytes.size(), start + row);
            if (p.bits == 8) {
                for (std::size_t i = start + pixel; i < end; ++i)
                    result.bytes[i] = static_cast<char>(static_cast<unsigned char>(result.bytes[i]) +
                                                        static_cast<unsigned char>(result.bytes[i - pixel]));
            } else if (p.bits == 16) {
                const std::size_t step = static_cast<std::size_t>(p.colors) * 2;
                for (std::size_t i = start + step; i + 1 < end; i += 2) {
                    const auto v = [&](std::size_t k) {
                        return static_cast<unsigned>(static_cast<unsigned char>(result.bytes[k]) << 8 |
                                                     static_cast<unsigned char>(result.bytes[k + 1]));
                    };
                    const unsigned sum = (v(i) + v(i - step)) & 0xFFFFu;
                    result.bytes[i] = static_cast<char>(sum >> 8);
                    result.bytes[i + 1] = static_cast<char>(sum & 0xFFu);
                }
            } else {
                std::string one = result.bytes.substr(start, end - start);
                undo_tiff_bits(one, p);
                result.bytes.replace(start, one.size(), one);
            }
        }
        return result;
    }
    // PNG: every row is a tag byte and `row` bytes, undone against the row
    // above (zeros above the first).
    result.bytes.reserve(data.size() / (row + 1) * row + row);
    std::string above(row, '\0');
    for (std::size_t at = 0; at < data.size(); at += row + 1) {
        const int tag = static_cast<unsigned char>(data[at]);
        if (tag > 4)
            return failed(std::move(result.bytes),
                          "A predicted row has the tag " + std::to_string(tag) + ".");
        const std::string_view in = data.substr(at + 1, row);
        const std::size_t start = result.bytes.size();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const int left = i >= pixel ? static_cast<unsigned char>(result.bytes[start + i - pixel]) : 0;
            const int up = static_cast<unsigned char>(above[i]);
            const int upper_left = i >= pixel ? static_cast<unsigned char>(above[i - pixel]) : 0;
            int add = 0;
            switch (tag) {
                case 1: add = left; break;
                case 2: add = up; break;
                case 3: add = (left + up) / 2; break;
                case 4: add = paeth(left, up, upper_left); break;
                default: break;
            }
            result.bytes.push_back(static_cast<char>(static_cast<unsigned char>(in[i]) + add));
        }
        above.replace(0, in.size(), std::string_view(result.bytes).substr(start));
    }
    return result;
}

}  // namespace orvane::pdf
