/*
 * Parses a TrueType program into the metrics the generator needs and builds a smaller program that
 * holds only chosen outlines. A ttf indexes its table directory on construction, and later reads
 * go through its bounds check, so malformed offsets end in a thrown failure. read_program collects
 * metrics, character map and names; subset_program expands the wanted glyphs with glyph_closure,
 * rebuilds glyf and loca and writes a new file around them. check_subset then parses both programs
 * again and compares them, so it relies on the same readers and the same closure as the subsetter.
 */
#include "truetype.h"

#include <fstream>
#include <iterator>

namespace font_gen {

// Reads raw bytes with no whitespace skipping or newline translation, since table offsets count
// from the first byte. An empty file gives an empty string, which the ttf constructor then
// rejects.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw failure("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the 16-byte directory records that follow the 12-byte header. Both the record and the
// range it names are checked here, so a stored table always lies inside the buffer. If a tag
// occurs twice, the later record wins.
ttf::ttf(std::string bytes, std::string path) : b_(std::move(bytes)), path_(std::move(path)) {
    const unsigned count = u16(4);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t rec = 12 + 16 * static_cast<std::size_t>(i);
        const std::string tag = b_.substr(at(rec, 16), 4);
        const std::uint32_t off = u32(rec + 8), len = u32(rec + 12);
        at(off, len);
        tables_[tag] = {off, len};
    }
}

std::size_t ttf::table(const std::string& tag) const {
    auto it = tables_.find(tag);
    if (it == tables_.end()) throw failure(path_ + ": no " + tag + " table");
    return it->second.first;
}

std::size_t ttf::table_length(const std::string& tag) const {
    // Called for its failure alone: a missing tag is reported with path and tag instead of the
    // bare exception of map::at.
    table(tag);
    return tables_.at(tag).second;
}

std::size_t ttf::at(std::size_t off, std::size_t len) const {
    // The length is compared with the bytes left, not added to the offset, because a sum could
    // wrap and pass. With 100 bytes, offset 90 and length 20, 20 exceeds the 10 left and it
    // throws.
    if (off > b_.size() || len > b_.size() - off) throw failure(path_ + ": table data out of range");
    return off;
}

int ttf::glyph_count() const { return static_cast<int>(u16(table("maxp") + 4)); }

// A glyph's length is not stored: it is the distance to the next loca entry, so loca holds one
// entry more than there are glyphs. Short entries hold half the byte offset (50 means byte 100),
// long ones the offset itself. Two equal entries mean an empty glyph.
std::pair<std::size_t, std::size_t> ttf::glyph_data(int glyph) const {
    if (glyph < 0 || glyph >= glyph_count()) throw failure(path_ + ": glyph out of range");
    const bool long_loca = s16(table("head") + 50) != 0;
    const std::size_t loca = table("loca"), g = static_cast<std::size_t>(glyph);
    const std::size_t from = long_loca ? u32(loca + 4 * g) : 2 * std::size_t{u16(loca + 2 * g)};
    const std::size_t to = long_loca ? u32(loca + 4 * g + 4) : 2 * std::size_t{u16(loca + 2 * g + 2)};
    if (to < from || to > table_length("glyf")) throw failure(path_ + ": bad loca entry");
    return {table("glyf") + from, to - from};
}

namespace {

// Picks one format 4 subtable and expands its segments into m.cmap. Characters that map to glyph 0
// are left out, so a failed lookup means the program has no glyph for that character.
void read_cmap(const ttf& f, program_metrics& m) {
    const std::size_t cmap = f.table("cmap");
    const int n = f.u16(cmap + 2);
    std::size_t sub = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t rec = cmap + 4 + 8 * static_cast<std::size_t>(i);
        const unsigned platform = f.u16(rec), encoding = f.u16(rec + 2);
        const std::size_t off = cmap + f.u32(rec + 4);
        if (f.u16(off) != 4) continue;
        // A Windows Unicode subtable replaces whatever was chosen before; a platform 0 one is
        // taken only while nothing has been chosen. Zero can stand for "none" because a subtable
        // cannot start at the start of the file.
        if ((platform == 3 && encoding == 1) || (platform == 0 && sub == 0)) sub = off;
    }
    if (sub == 0) throw failure(f.path() + ": no Unicode cmap of format 4");
    const int seg_x2 = f.u16(sub + 6);
    // Four parallel arrays of seg_x2 bytes follow one another; the extra 2 skips a padding word
    // after the end codes.
    const std::size_t ends = sub + 14, starts = ends + seg_x2 + 2, deltas = starts + seg_x2,
                      ranges = deltas + seg_x2;
    for (int s = 0; s < seg_x2 / 2; ++s) {
        const std::size_t k = 2 * static_cast<std::size_t>(s);
        const unsigned end = f.u16(ends + k), start = f.u16(starts + k);
        const unsigned delta = f.u16(deltas + k), range = f.u16(ranges + k);
        // 0xFFFF is the code of the closing segment, not a character to map.
        for (unsigned c = start; c <= end && c != 0xFFFF; ++c) {
            unsigned glyph;
            if (range == 0) {
                // The sum wraps at 16 bits, which is how a delta lowers a code: 65 with delta
                // 65476 gives 65541, which is glyph 5.
                glyph = (c + delta) & 0xFFFF;
            } else {
                // The range offset counts from the position of its own entry in the ranges array,
                // hence ranges + k in the sum. The delta applies only to a nonzero result, as zero
                // already means no glyph.
                glyph = f.u16(ranges + k + range + 2 * (c - start));
                if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph != 0) m.cmap[c] = static_cast<int>(glyph);
        }
    }
}

// The name record of the given id, preferring Windows Unicode English.
std::string read_name(const ttf& f, unsigned id) {
    const std::size_t name = f.table("name");
    const int count = f.u16(name + 2);
    const std::size_t strings = name + f.u16(name + 4);
    std::string mac;
    for (int i = 0; i < count; ++i) {
        const std::size_t rec = name + 6 + 12 * static_cast<std::size_t>(i);
        const unsigned platform = f.u16(rec), encoding = f.u16(rec + 2), lang = f.u16(rec + 4);
        if (f.u16(rec + 6) != id) continue;
        const std::size_t len = f.u16(rec + 8), off = strings + f.u16(rec + 10);
        // Checked explicitly because substr below would quietly shorten a string that runs past
        // the end of the buffer.
        f.at(off, len);
        if (platform == 3 && encoding == 1 && lang == 0x409) {
            std::string out;
            // The text is big-endian UTF-16. Units of 128 and above become '?', so the result is
            // plain ASCII, and an odd last byte is ignored.
            for (std::size_t k = 0; k + 1 < len; k += 2) {
                const unsigned c = f.u16(off + k);
                out += c < 128 ? static_cast<char>(c) : '?';
            }
            return out;
        }
        // Kept only as a fallback; the search goes on because a Windows record may still follow.
        if (platform == 1 && encoding == 0 && mac.empty()) mac = f.bytes().substr(off, len);
    }
    if (mac.empty()) throw failure(f.path() + ": no name record " + std::to_string(id));
    return mac;
}

// Top of a glyph's outline, for programs whose OS/2 table predates the cap
// and x heights.
std::optional<int> glyph_top(const ttf& f, int glyph) {
    const auto [off, len] = f.glyph_data(glyph);
    // An empty glyph has no 10-byte header to read a top from. The height then stays unset, and
    // the caller has to deal with that.
    if (len < 10) return std::nullopt;
    return f.s16(off + 8);
}

}  // namespace

program_metrics read_program(const ttf& f) {
    program_metrics m;
    const std::size_t head = f.table("head");
    m.units_per_em = static_cast<int>(f.u16(head + 18));
    if (m.units_per_em <= 0) throw failure(f.path() + ": zero units per em");
    m.x_min = f.s16(head + 36);
    m.y_min = f.s16(head + 38);
    m.x_max = f.s16(head + 40);
    m.y_max = f.s16(head + 42);

    const int glyphs = static_cast<int>(f.u16(f.table("maxp") + 4));
    const int long_metrics = static_cast<int>(f.u16(f.table("hhea") + 34));
    // Zero long metrics would make the index below -1.
    if (long_metrics == 0 || long_metrics > glyphs) throw failure(f.path() + ": bad hhea");
    const std::size_t hmtx = f.table("hmtx");
    for (int g = 0; g < glyphs; ++g) {
        // Glyphs past the last long metric share its advance: with 3 long metrics and 5 glyphs,
        // glyphs 3 and 4 use record 2.
        const int from = g < long_metrics ? g : long_metrics - 1;
        m.advances.push_back(static_cast<int>(f.u16(hmtx + 4 * static_cast<std::size_t>(from))));
    }
    // Must come before the height fallback below, which looks up 'H' and 'x' in m.cmap.
    read_cmap(f, m);

    const std::size_t os2 = f.table("OS/2");
    m.weight = static_cast<int>(f.u16(os2 + 4));
    // The two heights fill bytes 86 to 89, so both the version and the length must allow for them.
    if (f.u16(os2) >= 2 && f.table_length("OS/2") >= 90) {
        m.x_height = f.s16(os2 + 86);
        m.cap_height = f.s16(os2 + 88);
    } else {
        // The count test keeps operator[] from inserting a mapping to glyph 0 for a character the
        // program lacks.
        if (m.cmap.count('H')) m.cap_height = glyph_top(f, m.cmap['H']);
        if (m.cmap.count('x')) m.x_height = glyph_top(f, m.cmap['x']);
    }
    // A signed 16.16 fixed-point number: 0xFFF40000 is -786432, and divided by 65536 that is -12
    // degrees.
    const std::int32_t angle = static_cast<std::int32_t>(f.u32(f.table("post") + 4));
    m.italic_angle = angle / 65536.0;
    m.family = read_name(f, 1);
    m.postscript_name = read_name(f, 6);
    return m;
}

namespace {

// Overwrites bytes in place, high byte first, without a bounds check: the caller must have sized
// the string already.
void put_u16(std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v >> 8 & 0xFF);
    b[at + 1] = static_cast<char>(v & 0xFF);
}

void put_u32(std::string& b, std::size_t at, std::uint32_t v) {
    put_u16(b, at, v >> 16);
    put_u16(b, at + 2, v & 0xFFFF);
}

// Adds the data as big-endian 32-bit words modulo 2^32, with missing bytes of the last word taken
// as zero. The bytes 00 00 00 01 02 give 1 + 0x02000000 = 0x02000001. Zero padding after a table
// therefore does not change its sum.
std::uint32_t checksum(const std::string& b, std::size_t from, std::size_t len) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < len; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < len ? static_cast<unsigned char>(b[from + i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// The glyphs a composite glyph is built from.
std::vector<int> components(const ttf& f, int glyph) {
    const auto [off, len] = f.glyph_data(glyph);
    // A negative contour count marks a composite; simple and empty glyphs have no components.
    if (len < 10 || f.s16(off) >= 0) return {};
    std::vector<int> out;
    std::size_t at = off + 10;
    const std::size_t end = off + len;
    for (;;) {
        if (at + 4 > end) throw failure(f.path() + ": composite glyph runs past its end");
        const unsigned flags = f.u16(at);
        out.push_back(static_cast<int>(f.u16(at + 2)));
        // Records vary in length, so the flags must be decoded exactly to find the next one. Word
        // arguments with one scale take 4 + 4 + 2 = 10 bytes.
        at += 4 + ((flags & 0x0001) ? 4 : 2);  // arguments as words or bytes
        if (flags & 0x0008)
            at += 2;  // one scale
        else if (flags & 0x0040)
            at += 4;  // x and y scales
        else if (flags & 0x0080)
            at += 8;                   // two-by-two matrix
        if (!(flags & 0x0020)) break;  // no more components
    }
    return out;
}

// What PDF readers use to draw a TrueType font, plus the hinting that keeps
// small text sharp.
const char* const kept_tables[] = {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                   "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};

}  // namespace

// Works through a list of glyphs still to be expanded, since a component may itself be composite.
// A glyph joins the list only when it is new to the set, so shared or circular references still
// end.
std::set<int> glyph_closure(const ttf& f, std::set<int> keep) {
    keep.insert(0);  // the missing-character glyph
    std::vector<int> todo(keep.begin(), keep.end());
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        for (int c : components(f, g))
            if (keep.insert(c).second) todo.push_back(c);
    }
    return keep;
}

std::string subset_program(const ttf& f, const std::set<int>& wanted) {
    const int glyphs = f.glyph_count();
    const std::set<int> keep = glyph_closure(f, wanted);
    std::string glyf, loca;
    for (int g = 0; g < glyphs; ++g) {
        loca.resize(loca.size() + 4);
        // Written for dropped glyphs too, which keeps glyph numbers unchanged. A dropped glyph
        // adds no data, so its entry equals the next one and its length reads as zero.
        put_u32(loca, loca.size() - 4, static_cast<std::uint32_t>(glyf.size()));
        if (keep.count(g)) {
            const auto [off, len] = f.glyph_data(g);
            glyf += f.bytes().substr(off, len);
            // Pads with zero bytes to a multiple of 4: a 13-byte outline takes 16, and 16 is the
            // length loca then reports.
            glyf.resize((glyf.size() + 3) & ~std::size_t{3});
        }
    }
    // The closing entry, which gives the last glyph its end.
    loca.resize(loca.size() + 4);
    put_u32(loca, loca.size() - 4, static_cast<std::uint32_t>(glyf.size()));

    std::map<std::string, std::string> tables;
    for (const char* tag : kept_tables) {
        if (!f.has(tag)) continue;
        tables[tag] = f.bytes().substr(f.table(tag), f.table_length(tag));
    }
    tables["glyf"] = glyf;
    tables["loca"] = loca;
    std::string& head = tables.at("head");
    if (head.size() < 54) throw failure(f.path() + ": short head table");
    // Has to be zero before the table checksums and the file checksum are computed.
    put_u32(head, 8, 0);   // checkSumAdjustment, set below
    // Must agree with the 4-byte entries written to loca above, whatever the source used.
    put_u16(head, 50, 1);  // long loca offsets

    // Table directory, tags in ascending order as the format requires.
    const unsigned count = static_cast<unsigned>(tables.size());
    // Finds the largest power of two not above the table count, for the directory's search fields.
    // With 14 tables, power is 8 and log2 is 3, so the fields are 128, 3 and 224 - 128 = 96.
    unsigned power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    // The directory is reserved first so that table offsets are final as soon as data is appended;
    // its size is a multiple of 4, so the first table is aligned.
    std::string out(12 + 16 * std::size_t{count}, '\0');
    put_u32(out, 0, 0x00010000);
    put_u16(out, 4, count);
    put_u16(out, 6, power * 16);
    put_u16(out, 8, log2);
    put_u16(out, 10, count * 16 - power * 16);
    std::size_t rec = 12, head_at = 0;
    for (const auto& [tag, data] : tables) {
        if (tag == "head") head_at = out.size();
        out.replace(rec, 4, tag);
        put_u32(out, rec + 4, checksum(data, 0, data.size()));
        put_u32(out, rec + 8, static_cast<std::uint32_t>(out.size()));
        // Records the length without the padding added below.
        put_u32(out, rec + 12, static_cast<std::uint32_t>(data.size()));
        rec += 16;
        out += data;
        out.resize((out.size() + 3) & ~std::size_t{3});
    }
    // The sum is taken while the adjustment is still zero. Storing the difference makes the
    // finished file sum to 0xB1B0AFBA, which works because head starts on a 4-byte boundary.
    put_u32(out, head_at + 8, 0xB1B0AFBAu - checksum(out, 0, out.size()));
    return out;
}

void check_subset(const ttf& source, const ttf& subset, const std::set<int>& wanted) {
    const std::string name = source.path() + " subset: ";
    if (subset.glyph_count() != source.glyph_count()) throw failure(name + "glyph count changed");
    const program_metrics a = read_program(source), b = read_program(subset);
    if (a.advances != b.advances || a.cmap != b.cmap) throw failure(name + "metrics changed");
    const std::set<int> keep = glyph_closure(source, wanted);
    for (int g = 0; g < source.glyph_count(); ++g) {
        const auto [at, len] = subset.glyph_data(g);
        const auto [source_at, source_len] = source.glyph_data(g);
        // Mirrors the padding in subset_program: a kept outline may be up to 3 bytes longer than
        // its source, and a dropped one must be empty. Only the source's own bytes are compared.
        const std::size_t padded = keep.count(g) ? (source_len + 3) & ~std::size_t{3} : 0;
        if (len != padded || (keep.count(g) && subset.bytes().compare(at, source_len, source.bytes(),
                                                                      source_at, source_len) != 0))
            throw failure(name + "outline of glyph " + std::to_string(g) + " wrong");
    }
    for (std::size_t i = 0; i < subset.tables().size(); ++i) {
        const std::size_t rec = 12 + 16 * i;
        std::string data = subset.bytes().substr(subset.u32(rec + 8), subset.u32(rec + 12));
        // The directory checksum of head was taken with the adjustment at zero, so the copy is put
        // back into that state before summing.
        if (subset.bytes().compare(rec, 4, "head") == 0) put_u32(data, 8, 0);
        if (checksum(data, 0, data.size()) != subset.u32(rec + 4))
            throw failure(name + "bad checksum of table " + subset.bytes().substr(rec, 4));
    }
    if (checksum(subset.bytes(), 0, subset.bytes().size()) != 0xB1B0AFBAu)
        throw failure(name + "bad file checksum");
}

}  // namespace font_gen
