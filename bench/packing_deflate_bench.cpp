// What zlib and libdeflate make of a packed output's own streams: the
// object streams and the cross-reference stream of a file (a step's output,
// say), inflated and compressed again at levels 1 to 6 by each library,
// the bytes printed as one markdown table.
//
//   packing_deflate_bench FILE.pdf                 every library and level
//   packing_deflate_bench FILE.pdf CODEC LEVEL     one of them (zlib or libdeflate)
//
// The one-of-them form is for instruction counts: under valgrind
// --tool=callgrind, callgrind_annotate --inclusive=yes gives the object
// streams' compression as compress_objects and the table's as
// compress_tables, each with a compressor set up once a file as the
// writer sets up its own, so the figures are what the library costs a run.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

#include "base/file_io.h"
#include "base/ports.h"
#include "pdf/reader/filters.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/stream_coding.h"
#include "pdf/reader/xref_reader.h"

namespace {

struct sizes {
    std::size_t objects_in = 0, objects_out = 0, table_in = 0, table_out = 0;
};

// The streams of the file as the writer compressed them: each object
// stream's values, and the cross-reference stream's predicted rows (the
// bytes its Flate held, before the predictor is undone).
struct written_streams {
    std::vector<std::string> objects;
    std::vector<std::string> tables;
};

written_streams read_streams(const char* path) {
    using namespace orvane;
    written_streams found;
    pdf::reader_state state;
    state.mb = base::read_file(path).value_or(std::string{});
    base::silent_user_port user;
    pdf::blank(state);
    if (!pdf::read_xref_index(state, user)) {
        std::fprintf(stderr, "%s: no table\n", path);
        std::exit(1);
    }
    std::set<std::int64_t> packing;
    std::vector<std::int64_t> plain;
    for (std::size_t k = 0; k < state.entries.size(); ++k) {
        const pdf::xref_entry& e = state.entries[k];
        if (!state.index.holds_at(e.number, k)) continue;
        if (e.type == 'c') packing.insert(e.loc);
        if (e.type == 'n') plain.push_back(e.number);
    }
    for (const std::int64_t number : packing) found.objects.push_back(pdf::open_stream(state, number).bytes);
    for (const std::int64_t number : plain) {
        if (packing.count(number)) continue;
        const std::string_view text = pdf::get_object(state, number, user);
        if (text.find("/XRef") == std::string_view::npos) continue;
        const auto rows = pdf::inflate(pdf::get_stream_data(state, text));
        found.tables.push_back(rows.bytes);
    }
    return found;
}

std::size_t zlib_size(z_stream& zs, std::string_view data, std::string& out) {
    deflateReset(&zs);
    out.resize(deflateBound(&zs, static_cast<uLong>(data.size())));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    if (::deflate(&zs, Z_FINISH) != Z_STREAM_END) std::abort();
    return out.size() - zs.avail_out;
}

std::size_t libdeflate_size(libdeflate_compressor* c, std::string_view data, std::string& out) {
    out.resize(libdeflate_zlib_compress_bound(c, data.size()));
    const std::size_t n = libdeflate_zlib_compress(c, data.data(), data.size(), out.data(), out.size());
    if (n == 0) std::abort();
    return n;
}

// One library at one level over a list of streams, its compressor made
// once; the object streams and the table apart, so that a profile shows
// each.
[[gnu::noinline]] std::size_t compress_list(const std::vector<std::string>& list, bool zlib, int level) {
    std::size_t made = 0;
    std::string out;
    if (zlib) {
        z_stream zs{};
        if (deflateInit2(&zs, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
        for (const std::string& data : list) made += zlib_size(zs, data, out);
        deflateEnd(&zs);
    } else {
        libdeflate_compressor* c = libdeflate_alloc_compressor(level);
        if (c == nullptr) std::abort();
        for (const std::string& data : list) made += libdeflate_size(c, data, out);
        libdeflate_free_compressor(c);
    }
    return made;
}

[[gnu::noinline]] std::size_t compress_objects(const written_streams& s, bool zlib, int level) {
    return compress_list(s.objects, zlib, level);
}

[[gnu::noinline]] std::size_t compress_tables(const written_streams& s, bool zlib, int level) {
    return compress_list(s.tables, zlib, level);
}

sizes compress_all(const written_streams& streams, bool zlib, int level) {
    sizes s;
    for (const std::string& d : streams.objects) s.objects_in += d.size();
    for (const std::string& d : streams.tables) s.table_in += d.size();
    s.objects_out = compress_objects(streams, zlib, level);
    s.table_out = compress_tables(streams, zlib, level);
    return s;
}

void print_row(const char* name, int level, const sizes& s) {
    std::printf("| %-10s | %d | %10zu | %10zu | %10zu | %10zu |\n", name, level, s.objects_in, s.objects_out,
                s.table_in, s.table_out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE.pdf [zlib|libdeflate LEVEL]\n", argv[0]);
        return 2;
    }
    const written_streams streams = read_streams(argv[1]);
    std::printf("%zu object streams, %zu cross-reference streams\n\n", streams.objects.size(),
                streams.tables.size());
    std::printf("| library    | level | object streams in | out | table in | out |\n");
    std::printf("|---|---|---|---|---|---|\n");
    if (argc == 4) {
        const bool zlib = std::strcmp(argv[2], "zlib") == 0;
        const int level = std::atoi(argv[3]);
        print_row(argv[2], level, compress_all(streams, zlib, level));
        return 0;
    }
    for (const bool zlib : {true, false})
        for (int level = 1; level <= 6; ++level)
            print_row(zlib ? "zlib" : "libdeflate", level, compress_all(streams, zlib, level));
    return 0;
}
