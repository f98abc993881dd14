// The build-time font generator on damaged programs: it must stop with a
// message and exit status 1, never crash, read out of bounds or emit texts.
#include <filesystem>
#include <gtest/gtest.h>

#include "font_texts.h"
#include "support/pdf_tools.h"

namespace orvane {
namespace {

// Font files store numbers with the high byte first: 0x1234 is written as 12 34. The bytes are
// overwritten in place, so at + 1 must lie inside the string and the file keeps its length.
void put_u16(std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xFF);
}
void put_u32(std::string& b, std::size_t at, std::uint32_t v) {
    put_u16(b, at, v >> 16);
    put_u16(b, at + 2, v & 0xFFFF);
}
unsigned get_u16(const std::string& b, std::size_t at) {
    // The casts matter where char is signed: a byte of 0xFF would otherwise become -1 and its sign
    // bits would flood the result.
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t get_u32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(get_u16(b, at)) << 16 | get_u16(b, at + 2);
}
// Offset of a table's directory record.
std::size_t record_of(const std::string& b, const std::string& tag) {
    // The header takes 12 bytes, with the table count at byte 4, and each record takes 16: tag,
    // checksum, offset, length. The third record thus starts at 12 + 32 = 44. Callers add 8 to
    // reach the table's offset and 12 to reach its length.
    const unsigned count = get_u16(b, 4);
    for (unsigned i = 0; i < count; ++i)
        if (b.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    // ADD_FAILURE marks the test as failed but lets it run on, so a value still has to be
    // returned.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Runs the generator with the damaged program in the given slots and the
// installed programs in the others.
test::run_result run_generator(const test::temp_folder& t, const std::string& program, int first_slot = 0,
                               int last_slot = fonts_generated::font_count - 1) {
    test::write_bytes(t / "damaged.ttf", program);
    std::vector<std::string> argv = {ORVANE_FONT_GEN, (t / "out.cpp").string(), (t / "out.h").string()};
    // The generator takes its two output paths, then one program per slot in a fixed order. Slots
    // outside the inclusive range get intact programs, so a refusal can only come from the damaged
    // one.
    for (int i = 0; i < fonts_generated::font_count; ++i)
        argv.push_back(i >= first_slot && i <= last_slot ? (t / "damaged.ttf").string()
                                                         : fonts_generated::program_files[i]);
    return test::run_program(argv);
}

TEST(font_gen, refuses_damaged_programs_with_a_message) {
    const std::string good = test::read_bytes(fonts_generated::program_files[0]);
    // Guarantees that the cuts below remove real content; on a tiny file, substr could return the
    // whole program.
    ASSERT_GT(good.size(), 1000u);
    struct row {
        const char* what;
        std::string bytes;
    };
    std::vector<row> rows;
    rows.push_back({"empty file", ""});
    rows.push_back({"header only", good.substr(0, 12)});
    // 40 bytes end inside the second record: 12 for the header, 16 for the first record and 12 of
    // the next.
    rows.push_back({"cut in the table directory", good.substr(0, 40)});
    rows.push_back({"cut in the middle", good.substr(0, good.size() / 2)});
    rows.push_back({"missing last byte", good.substr(0, good.size() - 1)});
    {
        std::string b = good;
        put_u16(b, 4, 0xFFFF);  // more tables than the file holds
        rows.push_back({"table count too large", b});
    }
    {
        std::string b = good;
        // An offset near the top of 32 bits also catches a bounds check that overflows: 0xFFFFFFF0
        // + 0x20 wraps to 0x10, which would look like a place inside the file.
        put_u32(b, record_of(good, "cmap") + 8, 0xFFFFFFF0u);
        rows.push_back({"cmap offset past the end", b});
    }
    {
        std::string b = good;
        const std::size_t cmap = get_u32(good, record_of(good, "cmap") + 8);
        // The subtable records start 4 bytes into cmap, take 8 bytes each and keep their offset in
        // the last 4. Every one is damaged, so there is no intact subtable to fall back on.
        for (unsigned i = 0; i < get_u16(good, cmap + 2); ++i) put_u32(b, cmap + 4 + 8 * i + 4, 0x7FFFFFF0u);
        rows.push_back({"cmap subtables past the end", b});
    }
    {
        std::string b = good;
        const std::size_t hhea = get_u32(good, record_of(good, "hhea") + 8);
        put_u16(b, hhea + 34, 0xFFFF);  // more metrics than glyphs
        rows.push_back({"too many horizontal metrics", b});
    }
    {
        std::string b = good;
        const std::size_t head = get_u32(good, record_of(good, "head") + 8);
        // Bytes 18 and 19 of head hold the units per em, by which glyph measures are scaled; a
        // zero there would mean dividing by zero.
        put_u16(b, head + 18, 0);
        rows.push_back({"zero units per em", b});
    }
    {
        std::string b = good;
        const std::size_t name = get_u32(good, record_of(good, "name") + 8);
        put_u16(b, name + 4, 0xFFFF);  // string storage past the end
        rows.push_back({"name strings past the end", b});
    }
    {
        std::string b = good;
        // The new tag is as long as the old one, so no offset moves and only the lookup by name
        // fails.
        b.replace(record_of(good, "OS/2"), 4, "XXXX");
        rows.push_back({"no OS/2 table", b});
    }
    for (const auto& r : rows) {
        // A new folder for each row keeps one run's output from being taken for the next one's.
        test::temp_folder t;
        const auto result = run_generator(t, r.bytes);
        EXPECT_EQ(result.exit_code, 1) << r.what << ":\n" << result.output;
        EXPECT_NE(result.output.find("font_gen: "), std::string::npos) << r.what << ":\n" << result.output;
        EXPECT_FALSE(std::filesystem::exists(t / "out.cpp")) << r.what;
    }
}

// The serif and fixed-width programs go through the subsetter, which reads
// every outline.
TEST(font_gen, refuses_a_subset_program_with_a_damaged_glyph_index) {
    for (const int slot : {4, fonts_generated::font_count - 1}) {
        SCOPED_TRACE(fonts_generated::program_files[slot]);
        const std::string good = test::read_bytes(fonts_generated::program_files[slot]);
        const std::size_t head = get_u32(good, record_of(good, "head") + 8);
        const std::size_t loca = get_u32(good, record_of(good, "loca") + 8);
        // loca has one entry more than there are glyphs: entry n is where outline n starts and
        // outline n - 1 ends, so the entry numbered glyphs closes the last outline.
        const unsigned glyphs = get_u16(good, get_u32(good, record_of(good, "maxp") + 8) + 4);
        // Zero at byte 50 of head means short entries, 16 bits holding half the byte offset;
        // otherwise entries are 32 bits holding the full offset.
        const bool long_loca = get_u16(good, head + 50) != 0;
        const std::uint32_t glyf_length = get_u32(good, record_of(good, "glyf") + 12);
        // Byte offsets into the glyph table written into one loca entry.
        struct row {
            const char* what;
            unsigned entry;
            std::uint32_t offset;
        };
        // The first row makes the last outline end 64 bytes past the table. The second moves the
        // start of outline 10 to the table's end while its own end, entry 11, stays where it was.
        const row rows[] = {
            {"last outline past the glyph table", glyphs, glyf_length + 64},
            {"outline ending before it starts", 10, glyf_length},
        };
        for (const auto& r : rows) {
            std::string b = good;
            if (long_loca)
                put_u32(b, loca + 4 * r.entry, r.offset);
            else
                put_u16(b, loca + 2 * r.entry, r.offset / 2);
            test::temp_folder t;
            const auto result = run_generator(t, b, slot, slot);
            EXPECT_EQ(result.exit_code, 1) << r.what << ":\n" << result.output;
            EXPECT_NE(result.output.find("font_gen: "), std::string::npos) << r.what << ":\n"
                                                                           << result.output;
            EXPECT_FALSE(std::filesystem::exists(t / "out.cpp")) << r.what;
        }
    }
}

// A build that passes one program too few or too many gets no texts.
TEST(font_gen, refuses_a_wrong_number_of_programs) {
    for (const int count : {fonts_generated::font_count - 1, fonts_generated::font_count + 1}) {
        test::temp_folder t;
        std::vector<std::string> argv = {ORVANE_FONT_GEN, (t / "out.cpp").string(), (t / "out.h").string()};
        // The remainder wraps the index, so the one program too many is the first one again. All
        // the programs are intact, which leaves their number as the only thing to refuse.
        for (int i = 0; i < count; ++i)
            argv.emplace_back(fonts_generated::program_files[i % fonts_generated::font_count]);
        const auto result = test::run_program(argv);
        // A wrong number of arguments gives status 2, apart from the 1 of a damaged program.
        EXPECT_EQ(result.exit_code, 2) << count << ":\n" << result.output;
        EXPECT_FALSE(std::filesystem::exists(t / "out.cpp")) << count;
    }
}

TEST(font_gen, writes_the_same_texts_as_the_build) {
    test::temp_folder t;
    std::vector<std::string> argv = {ORVANE_FONT_GEN, (t / "out.cpp").string(), (t / "out.h").string()};
    for (const char* f : fonts_generated::program_files) argv.emplace_back(f);
    const auto result = test::run_program(argv);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string cpp = test::read_bytes(t / "out.cpp");
    // The built texts appear verbatim: generation is deterministic.
    for (int i = 0; i < 3 * fonts_generated::font_count; i += 3) {
        // The texts lie three to a font, and the first of each three is looked up here: i = 6 is
        // the first text of font 2, hence names[i / 3].
        const std::string_view dict = fonts_generated::texts[i];
        EXPECT_NE(cpp.find(dict), std::string::npos) << fonts_generated::names[i / 3];
    }
}

}  // namespace
}  // namespace orvane
