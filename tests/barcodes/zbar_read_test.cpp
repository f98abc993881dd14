// Each symbol is drawn as a plain bitmap and read back by an independent
// reader (zbar's zbarimg): the bars must scan as the value that was asked
// for, not just match the tables they were built from.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "barcodes/encoders.h"
#include "barcodes/symbol_tables.h"
#include "base/text_streams.h"
#include "support/pdf_tools.h"

namespace orvane::barcodes {

namespace {

constexpr int quiet_modules = 10;
constexpr int module_pixels = 3;
constexpr int bar_pixels = 120;

// A PBM of the module text: each module `module_pixels` wide, bars
// `bar_pixels` tall, with a light quiet zone of ten modules on every side.
std::string pbm_of(std::string_view modules) {
    const int margin = quiet_modules * module_pixels;
    const int width = static_cast<int>(modules.size()) * module_pixels + 2 * margin;
    const int height = bar_pixels + 2 * margin;
    std::string bars_row;
    for (char m : modules) bars_row.append(module_pixels, m);
    bars_row = std::string(static_cast<std::size_t>(margin), '0') + bars_row +
               std::string(static_cast<std::size_t>(margin), '0');
    const std::string light_row(static_cast<std::size_t>(width), '0');

    std::string out = "P1\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        const bool in_bars = y >= margin && y < margin + bar_pixels;
        // Plain PBM lines should stay under 70 characters.
        const std::string& row = in_bars ? bars_row : light_row;
        for (std::size_t x = 0; x < row.size(); x += 64) out += row.substr(x, 64) + "\n";
    }
    return out;
}

bool zbarimg_missing() {
    static const bool missing = test::run_program({"zbarimg", "--version"}).exit_code == 127;
    return missing;
}

// The symbols zbarimg reads, one "TYPE:value" line each, with only the
// symbology of `kind` switched on (and no minimum length where the reader
// has one), so a symbol cannot be taken for another kind.
std::vector<std::string> zbar_read(const std::filesystem::path& image, symbology kind) {
    std::vector<std::string> argv = {"zbarimg", "-q", "--nodbus", "-Sdisable"};
    switch (kind) {
        case symbology::code_39: argv.insert(argv.end(), {"-Scode39.enable", "-Scode39.min-length=0"}); break;
        case symbology::code_128:
            argv.insert(argv.end(), {"-Scode128.enable", "-Scode128.min-length=0"});
            break;
        case symbology::interleaved_2_of_5:
            argv.insert(argv.end(), {"-Si25.enable", "-Si25.min-length=0"});
            break;
        case symbology::ean_13: argv.push_back("-Sean13.enable"); break;
        // The reader finds UPC-A symbols through its EAN-13 decoder.
        case symbology::upc_a: argv.insert(argv.end(), {"-Sean13.enable", "-Supca.enable"}); break;
    }
    argv.push_back(image.string());
    return ::orvane::base::split_lines(test::run_program(argv).output);
}

struct scan_case {
    symbology kind;
    std::string value;
    std::string read;  // what the reader reports
};

std::string printable_ascii() {
    std::string s;
    for (char c = ' '; c <= '~'; ++c) s += c;
    return s;
}

}  // namespace

TEST(barcode_scan, zbarimg_reads_the_value_asked_for) {
    if (zbarimg_missing()) GTEST_SKIP() << "zbarimg is not installed";

    std::vector<scan_case> cases = {
        {symbology::code_39, "A", "CODE-39:A"},
        {symbology::code_39, "a", "CODE-39:A"},
        {symbology::code_39, "Orvane-39", "CODE-39:ORVANE-39"},
        {symbology::code_39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
         "CODE-39:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
        {symbology::code_128, "Hi", "CODE-128:Hi"},
        {symbology::code_128, "01-1", "CODE-128:01-1"},
        {symbology::code_128, printable_ascii(), "CODE-128:" + printable_ascii()},
        // Code point 131 is value 99, the change to code set C: the values
        // after it read as digit pairs (12 as "12", 2 as "02").
        {symbology::code_128, "A\xc2\x83,\"", "CODE-128:A1202"},
        {symbology::interleaved_2_of_5, "12", "I2/5:12"},
        {symbology::interleaved_2_of_5, "12345", "I2/5:012345"},
        {symbology::interleaved_2_of_5, "0123456789", "I2/5:0123456789"},
        {symbology::interleaved_2_of_5, "9876543210", "I2/5:9876543210"},
        {symbology::ean_13, "400638133393", "EAN-13:4006381333931"},
        {symbology::ean_13, "5901234123457", "EAN-13:5901234123457"},
        {symbology::upc_a, "03600029145", "UPC-A:036000291452"},
        {symbology::upc_a, "012345678905", "UPC-A:012345678905"},
    };
    // Every leading digit, so every parity row is read back; the check digit
    // the encoder adds is checked by the reader.
    for (char lead = '1'; lead <= '9'; ++lead) {
        const std::string value = std::string(1, lead) + "98765432109";
        const barcode_result r = encode_ean_13(value);
        ASSERT_TRUE(r.ok()) << value;
        cases.push_back({symbology::ean_13, value, "EAN-13:" + r.value});
    }

    test::temp_folder folder;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(symbology_name(c.kind)) + " \"" + c.value + "\"");
        const barcode_result r = encode(c.kind, c.value);
        ASSERT_TRUE(r.ok());
        const auto image = folder / ("symbol" + std::to_string(n++) + ".pbm");
        test::write_bytes(image, pbm_of(r.modules));
        EXPECT_EQ(zbar_read(image, c.kind), std::vector<std::string>{c.read});
    }
}

// The reader is a fair judge: a symbol with one module flipped in a
// character is not read as the value.
TEST(barcode_scan, zbarimg_refuses_a_damaged_symbol) {
    if (zbarimg_missing()) GTEST_SKIP() << "zbarimg is not installed";
    test::temp_folder folder;
    struct damaged {
        symbology kind;
        std::string value;
        std::size_t module;
    };
    const damaged cases[] = {
        {symbology::ean_13, "400638133393", 10},
        {symbology::code_128, "Hi", 14},
        {symbology::code_39, "AB", 16},
    };
    for (const auto& c : cases) {
        std::string modules = encode(c.kind, c.value).modules;
        modules[c.module] = modules[c.module] == '1' ? '0' : '1';
        const auto image = folder / "damaged.pbm";
        test::write_bytes(image, pbm_of(modules));
        const auto read = zbar_read(image, c.kind);
        for (const auto& line : read) EXPECT_EQ(line.find(c.value), std::string::npos) << line;
    }
}

// Why the Code 39 encoder refuses "*" in a value: the symbol built with it
// as a data character scans as nothing.
TEST(barcode_scan, code_39_star_inside_the_data_is_unreadable) {
    if (zbarimg_missing()) GTEST_SKIP() << "zbarimg is not installed";
    const std::string star(c39_code[43]);
    const std::string modules =
        star + "0" + std::string(c39_code[10]) + "0" + star + "0" + std::string(c39_code[11]) + "0" + star;
    EXPECT_EQ(encode_code_39("A*B").refused, refusal::no_pattern);
    test::temp_folder folder;
    test::write_bytes(folder / "star.pbm", pbm_of(modules));
    EXPECT_EQ(zbar_read(folder / "star.pbm", symbology::code_39), std::vector<std::string>{});
}

}  // namespace orvane::barcodes
