#pragma once
// The few TrueType tables the font generator reads, and the subsetter that
// trims a program to the glyphs a font's codes reach. Build-time only.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace font_gen {

struct failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string read_file(const std::string& path);

// A TrueType program held as its bytes. Every read is checked against the
// buffer, so a damaged program stops the build with a message.
class ttf {
public:
    ttf(std::string bytes, std::string path);

    bool has(const std::string& tag) const { return tables_.count(tag) != 0; }
    std::size_t table(const std::string& tag) const;
    std::size_t table_length(const std::string& tag) const;
    const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>& tables() const { return tables_; }

    std::size_t at(std::size_t off, std::size_t len) const;
    unsigned u8(std::size_t off) const { return static_cast<unsigned char>(b_[at(off, 1)]); }
    unsigned u16(std::size_t off) const { return u8(off) << 8 | u8(off + 1); }
    int s16(std::size_t off) const { return static_cast<std::int16_t>(u16(off)); }
    std::uint32_t u32(std::size_t off) const {
        return static_cast<std::uint32_t>(u16(off)) << 16 | u16(off + 2);
    }
    const std::string& bytes() const { return b_; }
    const std::string& path() const { return path_; }

    int glyph_count() const;
    // Offset and length of a glyph's outline in the glyf table (length 0 for
    // an empty glyph).
    std::pair<std::size_t, std::size_t> glyph_data(int glyph) const;

private:
    std::string b_;
    std::string path_;
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> tables_;
};

struct program_metrics {
    int units_per_em = 0;
    int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    std::vector<int> advances;          // per glyph
    std::map<std::uint32_t, int> cmap;  // Unicode to glyph
    int weight = 400;
    std::optional<int> cap_height, x_height;
    double italic_angle = 0;
    std::string family, postscript_name;
};

program_metrics read_program(const ttf& f);

// The program with the outlines of every glyph outside `keep` (and the
// glyphs their composites use) emptied. Glyph numbers, the character map and
// the metrics stay as they are, so widths and mappings read from the whole
// program hold for the subset; tables that PDF readers do not use for
// drawing (layout, kerning, device metrics, signatures) are left out.
std::string subset_program(const ttf& f, const std::set<int>& keep);

// `keep`, glyph 0 and every glyph their composites are built from.
std::set<int> glyph_closure(const ttf& f, std::set<int> keep);

// Checks a subset against its source: same glyph count, advances and
// character map, the kept outlines byte for byte, the others empty, and
// sound checksums.
void check_subset(const ttf& source, const ttf& subset, const std::set<int>& keep);

}  // namespace font_gen
